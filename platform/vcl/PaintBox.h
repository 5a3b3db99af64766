// Controls that paint themselves on a canvas: TGraphicControl (a control without a window
// of its own whose Paint draws it) and TPaintBox (whose OnPaint handler draws it). The
// canvas draws while the control paints; DrawOutsidePaint lets it draw at other times onto
// an overlay that the control's next repaint drops, as drawing on a window's device context
// lasts until the window paints again. Their widget is qt/QtPaintBox.cpp.
#pragma once

#include <functional>

#include "vcl/Canvas.h"
#include "vcl/Controls.h"

namespace vcl {

class TGraphicControl : public TControl {
public:
  KV_CLASS(TGraphicControl)
  explicit TGraphicControl(TComponent* owner);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return m_canvas.get(); }
  // The widget calls it while it paints, with the canvas's brush and font set to the
  // control's colour and font.
  virtual void Paint() {}
  // Runs draw with the canvas on the surface: the widget's painter while the control paints,
  // else an overlay over what it showed last, shown at once. Without a widget the drawing
  // goes nowhere.
  void DrawOutsidePaint(const std::function<void()>& draw);

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;

private:
  std::unique_ptr<TCanvas> m_canvas;
};

class TPaintBox : public TGraphicControl {
public:
  KV_CLASS(TPaintBox)
  explicit TPaintBox(TComponent* owner);
  void Paint() override { m_onPaint(this); }
  TNotifyEvent& OnPaint() { return m_onPaint; }

private:
  TNotifyEvent m_onPaint;
};

}  // namespace vcl
