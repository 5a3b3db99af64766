#include "vcl/DragDrop.h"

namespace vcl {
namespace {

struct DragSession {
  TControl* source = nullptr;
  bool active = false;
  TControl* over = nullptr;
  int lastX = 0, lastY = 0;
};

DragSession& Session() {
  static DragSession session;
  return session;
}

void EndSession(TObject* target, int x, int y) {
  DragSession& s = Session();
  TControl* source = s.source;
  const bool active = s.active;
  s = DragSession{};
  if (source && active) source->DoEndDrag(target, x, y);
}

}  // namespace

TControl* DragSource() { return Session().source; }
bool DragActive() { return Session().active; }

void StartDragFrom(TControl& source, bool immediate) {
  DragSession& s = Session();
  if (s.source) CancelDrag();
  s.source = &source;
  if (immediate) DragThresholdPassed();
}

void DragThresholdPassed() {
  DragSession& s = Session();
  if (!s.source || s.active) return;
  s.active = true;
  TObject* dragObject = nullptr;
  s.source->DoStartDrag(dragObject);
}

bool DragMoveTo(TControl* target, int x, int y) {
  DragSession& s = Session();
  if (!s.active) return false;
  if (s.over && s.over != target) s.over->DragOver(s.source, s.lastX, s.lastY, dsDragLeave);
  const TDragState state = s.over == target ? dsDragMove : dsDragEnter;
  s.over = target;
  s.lastX = x;
  s.lastY = y;
  return target && target->DragOver(s.source, x, y, state);
}

void DragDropAt(TControl* target, int x, int y) {
  DragSession& s = Session();
  if (!s.active) {
    s = DragSession{};
    return;
  }
  TControl* source = s.source;
  const bool takes = DragMoveTo(target, x, y);
  if (takes) target->DragDrop(source, x, y);
  EndSession(takes ? target : nullptr, x, y);
}

void CancelDrag() { EndSession(nullptr, 0, 0); }

void ForgetDragControl(TControl& control) {
  DragSession& s = Session();
  if (s.over == &control) s.over = nullptr;
  if (s.source == &control) s = DragSession{};
}

}  // namespace vcl
