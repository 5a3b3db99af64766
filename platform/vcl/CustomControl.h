// TCustomControl: a windowed control that draws its whole content itself on its canvas
// (Paint), takes the focus, every key (Tab and the arrows included) and the mouse. The base
// of controls with a screen of their own, such as the 5250 display. Its widget is
// qt/QtCustomControl.cpp.
#pragma once

#include <memory>

#include "vcl/Canvas.h"
#include "vcl/Controls.h"

namespace vcl {

class TCustomControl : public TWinControl {
public:
  KV_CLASS(TCustomControl)
  explicit TCustomControl(TComponent* owner);
  ~TCustomControl() override;
  // Draws while the control paints (brush and font set to the control's colour and font).
  TCanvas* Canvas() const { return m_canvas.get(); }
  virtual void Paint() {}
  // The widget calls them; a pressed button keeps the mouse until it is released.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void DblClick() { m_onDblClick(this); }
  virtual void FocusChanged(bool focused) { (void)focused; }

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;

private:
  std::unique_ptr<TCanvas> m_canvas;
};

}  // namespace vcl
