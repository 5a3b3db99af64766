// The widget of a graphic control: it paints by calling the control's Paint on its canvas.
#include <QPainter>
#include <QWidget>

#include "vcl/Forms.h"
#include "vcl/PaintBox.h"
#include "vcl/qt/QtCanvas.h"
#include "vcl/qt/QtMirror.h"

namespace vcl {

namespace {

class PaintWidget : public QWidget {
public:
  PaintWidget(TGraphicControl& control, QWidget* parent) : QWidget(parent), m_control(control) {}

protected:
  void paintEvent(QPaintEvent*) override {
    if (m_control.IsDestroying()) return;
    QPainter painter(this);
    TCanvas& canvas = *m_control.Canvas();
    PaintScope scope(canvas, painter, size());
    Application().BeginPaint();
    CallHandler([&] {
      canvas.Brush()->SetColor(m_control.Color());
      canvas.Font()->Assign(*m_control.Font());
      m_control.Paint();
    });
    Application().EndPaint();
  }

private:
  TGraphicControl& m_control;
};

}  // namespace

std::unique_ptr<WidgetMirror> TGraphicControl::CreateMirror() {
  return std::make_unique<QtMirror>(*this, new PaintWidget(*this, ParentWidget(*this)));
}

}  // namespace vcl
