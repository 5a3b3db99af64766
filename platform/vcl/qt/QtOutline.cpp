// The outline's widget: a surface that paints the rows through the control, reports mouse
// presses and double clicks, and scrolls by rows with the wheel.
#include <QPaintEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

#include "vcl/Forms.h"
#include "vcl/Outline.h"
#include "vcl/qt/QtCanvas.h"
#include "vcl/qt/QtMirror.h"

namespace vcl {

namespace {

TMouseButton OutlineButtonOf(Qt::MouseButton button) {
  if (button == Qt::RightButton) return mbRight;
  if (button == Qt::MiddleButton) return mbMiddle;
  // Any button other than right and middle, the side buttons included, counts as left.
  return mbLeft;
}

class OutlineWidget : public QWidget {
public:
  OutlineWidget(TCustomOutline& outline, QWidget* parent) : QWidget(parent), m_outline(outline) {
    // A plain QWidget takes no focus by default; this lets both Tab and a click give it, without
    // which no keys would arrive.
    setFocusPolicy(Qt::StrongFocus);
    // Qt erases nothing before the paint, so pixels that PaintRows leaves untouched keep what they
    // showed.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    if (m_outline.IsDestroying() || HiddenByFillingWidgets(*this, event->region())) return;
    QPainter painter(this);
    TCanvas& canvas = *m_outline.Canvas();
    // Declared after the painter, so the scope ends while the painter still exists.
    PaintScope scope(canvas, painter, size());
    Application().BeginPaint();
    CallHandler([&] { m_outline.PaintRows(canvas); });
    Application().EndPaint();
  }
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    CallHandler([&] { m_outline.MouseDown(OutlineButtonOf(e->button()), ShiftStateOf(e->modifiers()), p.x(), p.y()); });
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    CallHandler([&] { m_outline.DblClick(p.x(), p.y()); });
  }
  void wheelEvent(QWheelEvent* e) override {
    // Whole notches of 120 count, three rows each: 120 gives 3 and lowers TopRow by 3, -240 gives
    // -6 and raises it by 6.
    const int rows = e->angleDelta().y() / 120 * 3;
    CallHandler([&] { m_outline.SetTopRow(m_outline.TopRow() - rows); });
  }

private:
  TCustomOutline& m_outline;
};

}  // namespace

std::unique_ptr<WidgetMirror> TCustomOutline::CreateMirror() {
  // The plain mirror is enough, as the rows are drawn from the control at each paint and no copy
  // of them needs syncing.
  return std::make_unique<QtMirror>(*this, new OutlineWidget(*this, ParentWidget(*this)));
}

}  // namespace vcl
