// Mouse input to a form while it is being designed: presses, moves and releases over the
// form and its controls go to a hook (with the control under the mouse and the position in
// the form's coordinates) instead of to the controls. The toolkit side is in
// qt/QtDesignSurface.cpp.
#pragma once

#include <functional>

#include "vcl/Forms.h"

namespace vcl {

enum class DesignMousePhase { Press, Move, Release };

struct DesignMouse {
  DesignMousePhase phase = DesignMousePhase::Press;
  TControl* control = nullptr;  // the deepest control under the mouse; the form itself
  int x = 0, y = 0;             // in the form's client coordinates
};

// Null gives the form its mouse back. The form must exist while its hook is set.
void SetDesignMouseHook(TCustomForm& form, std::function<void(const DesignMouse&)> hook);

// A user's drag on the shown form (for tests): press at from, move to to, release there.
void DragOnForm(TCustomForm& form, int fromX, int fromY, int toX, int toY);

}  // namespace vcl
