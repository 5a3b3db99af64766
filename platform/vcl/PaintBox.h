// Controls that paint themselves on a canvas: TGraphicControl (a control without a window
// of its own whose Paint draws it) and TPaintBox (whose OnPaint handler draws it). The
// canvas draws only while the control paints. Their widget is qt/QtPaintBox.cpp.
#pragma once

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
