// The self-drawn windowed control (CustomControl.h).
#include "vcl/CustomControl.h"

namespace vcl {

// Registers the control without published properties, makes it a tab stop and turns the widget's
// mouse calls into events; a class that overrides a mouse method calls the inherited one or raises
// the event itself, or its handler stays silent.
const TMetaClass& TCustomControl::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TCustomControl, TWinControl>("TCustomControl");
  return meta;
}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), m_canvas(std::make_unique<TCanvas>()) {
  SetTabStop(true);
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  m_onMouseDown(this, button, shift, x, y);
}

void TCustomControl::MouseMove(TShiftState shift, int x, int y) { m_onMouseMove(this, shift, x, y); }

void TCustomControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  m_onMouseUp(this, button, shift, x, y);
}

}  // namespace vcl
