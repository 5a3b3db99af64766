// The mouse of drags: one filter over the application's widgets turns a press on a control
// with dmAutomatic, the moves past the threshold and the release into the drag's calls, and
// Escape into its cancel. While a drag runs the source's widget sees none of it.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "vcl/DragDrop.h"
#include "vcl/qt/QtMirror.h"

namespace vcl {
namespace {

// The control under a screen point and the point in its coordinates.
TControl* ControlAtScreen(const QPoint& global, QPoint& local) {
  QWidget* widget = QApplication::widgetAt(global);
  TControl* control = ControlOfWidget(widget);
  if (!control || !control->HasHandle()) return nullptr;
  local = static_cast<QtMirror&>(control->Mirror()).Widget()->mapFromGlobal(global);
  return control;
}

class DragFilter : public QObject {
protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || DragSource()) return false;
        TControl* control = ControlOfWidget(qobject_cast<QWidget*>(watched));
        if (!control || control->DragMode() != dmAutomatic || !control->Enabled()) return false;
        m_pressed = mouse->globalPosition().toPoint();
        CallHandler([&] { control->BeginDrag(false); });
        return false;
      }
      case QEvent::MouseMove: {
        if (!DragSource()) return false;
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (!DragActive()) {
          if ((global - m_pressed).manhattanLength() < kDragThreshold) return false;
          CallHandler([] { DragThresholdPassed(); });
        }
        QPoint local;
        TControl* target = ControlAtScreen(global, local);
        bool takes = false;
        CallHandler([&] { takes = DragMoveTo(target, local.x(), local.y()); });
        if (TControl* source = DragSource())
          if (auto shape = QtCursorShape(takes ? source->DragCursor() : crNoDrop)) {
            if (m_cursorSet) QApplication::changeOverrideCursor(*shape);
            else QApplication::setOverrideCursor(*shape);
            m_cursorSet = true;
          }
        return true;
      }
      case QEvent::MouseButtonRelease: {
        if (!DragSource()) return false;
        const bool active = DragActive();
        QPoint local;
        TControl* target = active ? ControlAtScreen(static_cast<QMouseEvent*>(event)->globalPosition().toPoint(), local) : nullptr;
        RestoreCursor();
        CallHandler([&] { DragDropAt(target, local.x(), local.y()); });
        return active;
      }
      case QEvent::KeyPress:
        if (!DragActive() || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
        RestoreCursor();
        CallHandler([] { CancelDrag(); });
        return true;
      default: return false;
    }
  }

private:
  void RestoreCursor() {
    if (m_cursorSet) QApplication::restoreOverrideCursor();
    m_cursorSet = false;
  }
  QPoint m_pressed;
  bool m_cursorSet = false;
};

}  // namespace

void WatchMouseForDrags() {
  static DragFilter* filter = nullptr;
  if (filter || !qApp) return;
  filter = new DragFilter;
  qApp->installEventFilter(filter);
}

}  // namespace vcl
