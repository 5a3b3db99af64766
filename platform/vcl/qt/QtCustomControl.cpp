// The widget of a self-drawn windowed control: it paints through the control's Paint,
// keeps the focus on Tab (the control takes every key) and hands on presses and focus.
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "vcl/CustomControl.h"
#include "vcl/Forms.h"
#include "vcl/qt/QtCanvas.h"
#include "vcl/qt/QtMirror.h"

namespace vcl {
namespace {

// Turns Qt's paint, mouse and focus events into calls on a TCustomControl, each made inside
// CallHandler. The widget holds only a reference to the control, which keeps the state and does
// the drawing. CreateMirror makes the widget under the parent's widget and wraps it in a mirror.
class CustomWidget : public QWidget {
public:
  CustomWidget(TCustomControl& control, QWidget* parent) : QWidget(parent), m_control(control) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer erases the background before a paint, so the control's Paint has to cover the
    // whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    if (m_control.IsDestroying()) return;
    QPainter painter(this);
    TCanvas& canvas = *m_control.Canvas();
    // Declared after painter, so it is destroyed first and the canvas lets go of the painter while
    // that still exists.
    PaintScope scope(canvas, painter, size());
    Application().BeginPaint();
    CallHandler([&] {
      // Brush colour and font start from the control's own at each paint, whatever the last Paint
      // left in them.
      canvas.Brush()->SetColor(m_control.Color());
      canvas.Font()->Assign(*m_control.Font());
      m_control.Paint();
    });
    Application().EndPaint();
  }
  static TMouseButton ButtonOf(const QMouseEvent* e) {
    return e->button() == Qt::RightButton ? mbRight : e->button() == Qt::MiddleButton ? mbMiddle : mbLeft;
  }
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    CallHandler([&] { m_control.MouseDown(ButtonOf(e), ShiftStateOf(e->modifiers()), p.x(), p.y()); });
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    CallHandler([&] { m_control.MouseMove(ShiftStateOf(e->modifiers()), p.x(), p.y()); });
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    CallHandler([&] { m_control.MouseUp(ButtonOf(e), ShiftStateOf(e->modifiers()), p.x(), p.y()); });
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    // Qt sends a double click in place of the second press, so the control sees MouseDown,
    // MouseUp, MouseDown, DblClick, MouseUp.
    mousePressEvent(e);
    CallHandler([&] { m_control.DblClick(); });
  }
  void focusInEvent(QFocusEvent* e) override {
    QWidget::focusInEvent(e);
    CallHandler([&] { m_control.FocusChanged(true); });
  }
  void focusOutEvent(QFocusEvent* e) override {
    QWidget::focusOutEvent(e);
    CallHandler([&] { m_control.FocusChanged(false); });
  }
  bool focusNextPrevChild(bool) override { return false; }

private:
  TCustomControl& m_control;
};

class CustomMirror : public QtMirror {
public:
  CustomMirror(TCustomControl& control, CustomWidget* widget) : QtMirror(control, widget) {}

protected:
  bool FillsInPaint() const override { return true; }
};

}  // namespace

std::unique_ptr<WidgetMirror> TCustomControl::CreateMirror() {
  return std::make_unique<CustomMirror>(*this, new CustomWidget(*this, ParentWidget(*this)));
}

}  // namespace vcl
