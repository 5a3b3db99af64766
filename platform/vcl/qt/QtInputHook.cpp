// The application-wide message hook (InputHook.h) as an event filter on the application,
// which sees each event before the widget's own filters. An event handed on to the parents
// of its widget passes the filter once only.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include "vcl/Forms.h"
#include "vcl/InputHook.h"
#include "vcl/qt/QtMirror.h"
#include "vcl/qt/QtText.h"

namespace vcl {

namespace {

// An empty hook means none is set. The reference lets the setter below move the old hook out and
// the new one in.
TMessageHook& Hook() {
  static TMessageHook hook;
  return hook;
}

class HookFilter : public QObject {
protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
      return QObject::eventFilter(watched, event);
    // Without a hook nothing is recorded or stopped, so the filter may stay installed for good.
    if (!Hook() || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // The same event again on a parent widget: it passed already.
    const std::uint64_t stamp = static_cast<QInputEvent*>(event)->timestamp();
    // A later event can be allocated at the same address, so the time stamp must match too, and
    // the widget must be an ancestor of the one last seen. The first verdict then stands for the
    // parent as well.
    if (event == m_last && stamp == m_lastStamp && m_lastWidget != nullptr && widget->isAncestorOf(m_lastWidget))
      return m_lastHandled;
    m_last = event;
    m_lastStamp = stamp;
    m_lastWidget = widget;
    m_lastHandled = false;
    HookMessage message;
    message.target = ControlOfWidget(widget);
    bool handled = false;
    if (type == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      std::uint16_t vk = VirtualKeyOf(key->key());
      // Only the pad's plus becomes 0x6B, the code that PostKeyDown sends with the keypad
      // modifier; any other plus without a code goes on as a character only.
      if (vk == 0 && key->key() == Qt::Key_Plus && (key->modifiers() & Qt::KeypadModifier)) vk = 0x6B;
      message.shift = ShiftStateOf(key->modifiers());
      message.key = vk;
      message.keyData = static_cast<std::uint32_t>(key->count() < 1 ? 1 : key->count());
      // A SysKeyDown, from Alt or key 0x79, is never followed by a Char message.
      message.kind = (key->modifiers() & Qt::AltModifier) || vk == 0x79 ? HookMessageKind::SysKeyDown : HookMessageKind::KeyDown;
      if (vk != 0) Run(message, handled);
      const std::string text = FromQt(key->text());
      // The hook may have handled the key or removed itself during the first run, so both are
      // checked again. An unhandled "a" gives a second message with key 97; text of several bytes
      // gives none.
      if (!handled && message.kind == HookMessageKind::KeyDown && text.size() == 1 && Hook()) {
        message.kind = HookMessageKind::Char;
        message.key = static_cast<unsigned char>(text[0]);
        Run(message, handled);
      }
    } else {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      const QPoint p = mouse->position().toPoint();
      message.kind = type == QEvent::MouseButtonPress ? HookMessageKind::LeftButtonDown : HookMessageKind::LeftButtonDblClick;
      message.x = p.x();
      message.y = p.y();
      // The position is packed with y in the high half and x in the low: x 10, y 20 gives
      // 0x0014000A. The masks keep a negative x from spilling into y.
      message.keyData = (static_cast<std::uint32_t>(p.y() & 0xFFFF) << 16) | static_cast<std::uint32_t>(p.x() & 0xFFFF);
      message.shift = ShiftStateOf(mouse->modifiers());
      Run(message, handled);
    }
    // True keeps the event from the widget.
    m_lastHandled = handled;
    return handled;
  }

private:
  static void Run(HookMessage& message, bool& handled) {
    // The hook may replace itself while it runs: a copy runs.
    TMessageHook hook = Hook();
    CallHandler([&] { hook(message, handled); });
  }

  QEvent* m_last = nullptr;
  std::uint64_t m_lastStamp = 0;
  // Becomes null when the widget is deleted, so the ancestor test never meets a dangling pointer.
  QPointer<QWidget> m_lastWidget;
  bool m_lastHandled = false;
};

// Installs the filter at the first call only, which needs the application object to exist already;
// the filter is never deleted.
HookFilter& TheHookFilter() {
  static HookFilter* filter = [] {
    auto* f = new HookFilter;
    qApp->installEventFilter(f);
    return f;
  }();
  return *filter;
}

}  // namespace

// Returns the hook that was set before, so a caller can put it back; an empty hook switches
// hooking off.
TMessageHook SetApplicationMessageHook(TMessageHook hook) {
  if (hook) TheHookFilter();
  TMessageHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

bool HasApplicationMessageHook() { return static_cast<bool>(Hook()); }

}  // namespace vcl
