// The designer's mouse: an application-wide event filter that takes the mouse events of a
// designed form's widgets, so that a click selects a control instead of pressing it.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <map>

#include "vcl/DesignSurface.h"
#include "vcl/qt/QtMirror.h"

namespace vcl {

namespace {

// Mouse events of the whole application pass DesignFilter, which finds the hooked form holding the
// receiving widget, tells its hook the control hit and the place in the form's coordinates, and
// swallows the event. SetDesignMouseHook fills the filter's map; DragOnForm sends synthetic events
// down the same path.
QWidget* WidgetOf(const TControl& c) { return c.HasHandle() ? static_cast<QtMirror&>(c.Mirror()).Widget() : nullptr; }

// The control of the form (the form included) whose widget is w, or null.
TControl* ControlWithWidget(TControl& control, const QWidget* w) {
  // w must not be null, or a control without a handle would match.
  if (WidgetOf(control) == w) return &control;
  if (auto* win = dynamic_cast<TWinControl*>(&control))
    for (int i = 0; i < win->ControlCount(); ++i)
      if (TControl* found = ControlWithWidget(*win->Controls(i), w)) return found;
  return nullptr;
}

class DesignFilter : public QObject {
public:
  // Keys are plain addresses that eventFilter dereferences, so a form's hook must be removed
  // before the form dies.
  std::map<TCustomForm*, std::function<void(const DesignMouse&)>> hooks;

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
      return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    for (auto& [form, hook] : hooks) {
      QWidget* formWidget = WidgetOf(*form);
      if (!formWidget || (widget != formWidget && !formWidget->isAncestorOf(widget))) continue;
      DesignMouse mouse;
      // Qt sends a double click in place of the second press, so it counts as Press.
      mouse.phase = type == QEvent::MouseMove           ? DesignMousePhase::Move
                    : type == QEvent::MouseButtonRelease ? DesignMousePhase::Release
                                                          : DesignMousePhase::Press;
      // A widget inside a control, such as a scroll area's viewport, has no control of its own;
      // climbing the parents ends at the form at the latest.
      for (const QWidget* w = widget; w && !mouse.control; w = w->parentWidget()) mouse.control = ControlWithWidget(*form, w);
      const QPointF at = formWidget->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition());
      mouse.x = static_cast<int>(at.x());
      mouse.y = static_cast<int>(at.y());
      auto call = hook;  // the hook may remove itself
      call(mouse);
      // Returns without touching the map again, since the call may have changed it under the loop.
      return true;
    }
    return false;
  }
};

DesignFilter& Filter() {
  static DesignFilter* filter = [] {
    // Must come first: qApp is null until the application object exists.
    Application().Initialize();
    auto* f = new DesignFilter();
    qApp->installEventFilter(f);
    return f;
  }();
  return *filter;
}

void Send(QWidget* formWidget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QWidget* target = formWidget->childAt(at);
  if (!target) target = formWidget;
  const QPointF local = target->mapFrom(formWidget, QPointF(at));
  const QPointF global = formWidget->mapToGlobal(QPointF(at));
  // By Qt's convention a move names no button of its own; the held ones are in buttons.
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

}  // namespace

void SetDesignMouseHook(TCustomForm& form, std::function<void(const DesignMouse&)> hook) {
  if (hook)
    Filter().hooks[&form] = std::move(hook);
  else
    Filter().hooks.erase(&form);
}

// Points count from the form widget's corner. Each event goes to the child under its own point, so
// the move and release reach the widget at the end point, not the one pressed.
void DragOnForm(TCustomForm& form, int fromX, int fromY, int toX, int toY) {
  QWidget* formWidget = WidgetOf(form);
  if (!formWidget) return;
  Send(formWidget, QEvent::MouseButtonPress, QPoint(fromX, fromY), Qt::LeftButton);
  Send(formWidget, QEvent::MouseMove, QPoint(toX, toY), Qt::LeftButton);
  Send(formWidget, QEvent::MouseButtonRelease, QPoint(toX, toY), Qt::NoButton);
}

}  // namespace vcl
