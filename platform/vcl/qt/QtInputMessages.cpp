// Synthetic keys, clicks and scrolls as Qt events to the controls' widgets.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

#include <memory>
#include <utility>

#include "vcl/InputMessages.h"
#include "vcl/qt/QtMirror.h"

namespace vcl {

namespace {

// Null for a control without a handle: none is created for the sake of input, and the callers
// below then do nothing.
QWidget* InputWidgetOf(const TControl& control) {
  return control.HasHandle() ? static_cast<QtMirror&>(control.Mirror()).Widget() : nullptr;
}

// The text a key types, as the widgets expect it with the key.
QString KeyText(std::uint16_t vk) {
  // Letters go out in lower case because no Shift is sent with them: 0x41 gives "a".
  if (vk >= 'A' && vk <= 'Z') return QString(QChar(vk - 'A' + 'a'));
  if ((vk >= '0' && vk <= '9') || vk == ' ') return QString(QChar(vk));
  if (vk == 0x0D) return QStringLiteral("\r");
  if (vk == 0x09) return QStringLiteral("\t");
  if (vk == 0x6B) return QStringLiteral("+");
  return {};
}

// The caller owns the returned event: SendLeft deletes it after sending, while a posted one passes
// to Qt's queue. The held buttons are those after the event, so a release reports none.
QMouseEvent* LeftButton(QEvent::Type type, QWidget* widget, int x, int y) {
  const QPointF local(x, y);
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  return new QMouseEvent(type, local, widget->mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
}

void SendLeft(QEvent::Type type, TControl& target, int x, int y) {
  QWidget* widget = InputWidgetOf(target);
  if (widget == nullptr) return;
  std::unique_ptr<QMouseEvent> event(LeftButton(type, widget, x, y));
  // The widget handles the event before this returns, and sending leaves ownership here.
  QApplication::sendEvent(widget, event.get());
}

// Looks for the bar in three places: a scroll area's own bars, the widget itself if it is a bar of
// the wanted direction, then the first such bar among its descendants. Null when there is none.
QScrollBar* BarOf(const TControl& control, bool horizontal) {
  QWidget* widget = InputWidgetOf(control);
  if (widget == nullptr) return nullptr;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
    return horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
  const Qt::Orientation wanted = horizontal ? Qt::Horizontal : Qt::Vertical;
  if (auto* bar = qobject_cast<QScrollBar*>(widget); bar != nullptr && bar->orientation() == wanted) return bar;
  for (QScrollBar* bar : widget->findChildren<QScrollBar*>())
    if (bar->orientation() == wanted) return bar;
  return nullptr;
}

QAbstractSlider::SliderAction ActionOf(TScrollCode code) {
  switch (code) {
    case scLineUp: return QAbstractSlider::SliderSingleStepSub;
    case scLineDown: return QAbstractSlider::SliderSingleStepAdd;
    case scPageUp: return QAbstractSlider::SliderPageStepSub;
    case scPageDown: return QAbstractSlider::SliderPageStepAdd;
    case scTop: return QAbstractSlider::SliderToMinimum;
    case scBottom: return QAbstractSlider::SliderToMaximum;
  }
  // Reached for a code outside the cases above; the bar then does nothing.
  return QAbstractSlider::SliderNoAction;
}

}  // namespace

// The key is queued and handled by the event loop after this returns, so a caller can't see its
// effect yet. Qt deletes the event.
void PostKeyDown(TWinControl& target, std::uint16_t virtualKey, int repeat) {
  QWidget* widget = InputWidgetOf(target);
  if (widget == nullptr) return;
  // The numeric pad's plus has no key of its own in Qt: the plus of the pad.
  const bool padPlus = virtualKey == 0x6B;
  const int key = padPlus ? Qt::Key_Plus : QtKeyOf(virtualKey);
  const Qt::KeyboardModifiers modifiers = padPlus ? Qt::KeypadModifier : Qt::NoModifier;
  // A code that QtKeyOf maps to 0 still goes out, as an unknown key. A repeat of 0 or less counts
  // as 1, and the count travels in one event rather than in several.
  QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key != 0 ? key : Qt::Key_unknown, modifiers,
                                                    KeyText(virtualKey), false,
                                                    static_cast<quint16>(repeat < 1 ? 1 : repeat)));
}

// Queued like PostKeyDown, unlike the Send functions below, which return once the widget has
// handled the click. No release follows by itself.
void PostLeftButtonDown(TWinControl& target, int x, int y) {
  if (QWidget* widget = InputWidgetOf(target)) QCoreApplication::postEvent(widget, LeftButton(QEvent::MouseButtonPress, widget, x, y));
}

void SendLeftButtonDown(TControl& target, int x, int y) { SendLeft(QEvent::MouseButtonPress, target, x, y); }
void SendLeftButtonUp(TControl& target, int x, int y) { SendLeft(QEvent::MouseButtonRelease, target, x, y); }
// Sends the double click alone, without the press and release that come before it when a user
// clicks.
void SendLeftButtonDoubleClick(TControl& target, int x, int y) { SendLeft(QEvent::MouseButtonDblClick, target, x, y); }

// True means that a bar was found, not that it moved: one already at its end still gives true.
bool SendScroll(TControl& target, bool horizontal, TScrollCode code) {
  QScrollBar* bar = BarOf(target, horizontal);
  if (bar == nullptr) return false;
  // Takes the path of a user's click on the bar, so actionTriggered is emitted. A grid's widget
  // answers a line down there by stepping the grid by 1 and then setting the bar to where the grid
  // stands.
  bar->triggerAction(ActionOf(code));
  return true;
}

// Empty when the control has no such bar, which a caller can tell from a bar whose range is 0 to
// 0.
std::optional<TScrollRange> ScrollRangeOf(const TControl& control, bool horizontal) {
  const QScrollBar* bar = BarOf(control, horizontal);
  if (bar == nullptr) return std::nullopt;
  return TScrollRange{bar->minimum(), bar->maximum(), bar->value()};
}

// Leaves the application without a focused widget until another takes the focus; does nothing if
// none has it.
void ClearInputFocus() {
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
}

}  // namespace vcl
