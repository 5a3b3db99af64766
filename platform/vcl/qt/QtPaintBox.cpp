// The widget of a graphic control: it paints by calling the control's Paint on its canvas,
// then the overlay of what was drawn outside painting, until the control asks to repaint.
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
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

  // The overlay, transparent where nothing was drawn, in the widget's size.
  QImage& Overlay() {
    if (m_overlay.size() != size()) {
      m_overlay = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
      m_overlay.fill(Qt::transparent);
    }
    return m_overlay;
  }
  void DropOverlay() { m_overlay = QImage(); }

protected:
  void paintEvent(QPaintEvent* event) override {
    if (m_control.IsDestroying() || HiddenByFillingWidgets(*this, event->region())) return;
    QPainter painter(this);
    TCanvas& canvas = *m_control.Canvas();
    {
      PaintScope scope(canvas, painter, size());
      Application().BeginPaint();
      CallHandler([&] {
        canvas.Brush()->SetColor(m_control.Color());
        canvas.Font()->Assign(*m_control.Font());
        m_control.Paint();
      });
      Application().EndPaint();
    }
    if (!m_overlay.isNull()) painter.drawImage(0, 0, m_overlay);
  }
  void resizeEvent(QResizeEvent* event) override {
    DropOverlay();
    QWidget::resizeEvent(event);
  }

private:
  TGraphicControl& m_control;
  QImage m_overlay;
};

class PaintMirror : public QtMirror {
public:
  PaintMirror(TGraphicControl& control, PaintWidget* widget) : QtMirror(control, widget), m_paint(*widget) {}
  PaintWidget& Paint() const { return m_paint; }
  // A repaint the control asks for ends what was drawn outside painting.
  void Invalidate(bool now) override {
    m_paint.DropOverlay();
    QtMirror::Invalidate(now);
  }

private:
  PaintWidget& m_paint;
};

}  // namespace

std::unique_ptr<WidgetMirror> TGraphicControl::CreateMirror() {
  return std::make_unique<PaintMirror>(*this, new PaintWidget(*this, ParentWidget(*this)));
}

void TGraphicControl::DrawOutsidePaint(const std::function<void()>& draw) {
  TCanvas& canvas = *Canvas();
  if (canvas.CanDraw()) return draw();
  if (Parent() != nullptr) HandleNeeded();  // a graphic control gets its widget when first needed
  auto* mirror = HasHandle() ? dynamic_cast<PaintMirror*>(&Mirror()) : nullptr;
  QImage scratch;
  QImage* target = &scratch;
  if (mirror != nullptr) {
    target = &mirror->Paint().Overlay();
  } else {
    scratch = QImage(std::max(1, Width()), std::max(1, Height()), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
  }
  {
    QPainter painter(target);
    PaintScope scope(canvas, painter, target->size());
    draw();
  }
  if (mirror != nullptr) mirror->Paint().update();
}

}  // namespace vcl
