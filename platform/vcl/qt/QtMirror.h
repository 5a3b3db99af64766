// The Qt side of a control: a widget that mirrors the control's state. Replay sets every
// property; Sync one aspect. Events of the widget go back to the control through
// CallHandler, so no exception crosses Qt. Only files under qt/ include this.
#pragma once

#include <optional>

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QWidget>

#include "vcl/Controls.h"

namespace vcl {

QColor ToQtColor(TColor color);
// The shape of a cursor; none for crDefault (and cursors without a shape).
std::optional<Qt::CursorShape> QtCursorShape(TCursor cursor);
QFont ToQtFont(const TFont& font);
// The Windows virtual-key code of a Qt key, or 0 when it has none.
std::uint16_t VirtualKeyOf(int qtKey);
// The Qt key of a Windows virtual-key code, or 0 when it has none.
int QtKeyOf(std::uint16_t vk);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);

class QtMirror : public WidgetMirror {
public:
  // Takes the widget; it is deleted with the mirror.
  QtMirror(TControl& control, QWidget* widget);
  ~QtMirror() override;
  QtMirror(const QtMirror&) = delete;
  QtMirror& operator=(const QtMirror&) = delete;

  QWidget* Widget() const { return m_widget; }
  // Applies what the widget holds back until the event loop runs, before it is looked at.
  virtual void Flush() {}
  // Where the widgets of child controls go: the widget itself, or an inner area (below a
  // form's menu bar, inside a scroll box).
  virtual QWidget* ClientWidget() const { return m_widget; }
  void Replay() override;
  void Sync(Aspect aspect) override;
  void SetFocus() override { m_widget->setFocus(Qt::OtherFocusReason); }
  bool Focused() const override { return m_widget->hasFocus(); }
  void Invalidate(bool now) override {
    QWidget* w = ClientWidget();
    if (now) {
      w->repaint();
    } else {
      w->update();
    }
  }
  void SetUpdatesLocked(bool locked) override { m_widget->setUpdatesEnabled(!locked); }

protected:
  virtual void SyncText() {}
  virtual void SyncSpecific() {}
  virtual QPalette::ColorRole BackgroundRole() const { return QPalette::Window; }
  // Whether the widget paints its Color under itself; a transparent one shows its parent.
  virtual bool FillsBackground() const { return true; }
  // Whether it fills its Color in its own paint rather than by the toolkit's fill, which
  // makes it opaque: the toolkit takes each opaque sibling's rectangle out of the region it
  // paints below them, work that grows with the square of a form's controls. For widgets
  // that hold no controls and raise no paint handler.
  virtual bool FillsInPaint() const { return false; }
  virtual void SyncBounds();
  virtual void SyncVisible();
  void SyncColor();
  void SyncFont();
  void SyncFontAndColor();
  void SyncFill();

  TControl& m_control;
  QWidget* m_widget;

private:
  bool InheritsItsFont(const QFont& font) const;
  void SetTextColors(QPalette& palette) const;
  class KeyFilter;
  KeyFilter* m_keys = nullptr;
};

// The object name of the line a single-bordered panel draws around itself.
inline constexpr const char* kSingleBorderName = "kvSingleBorder";

// Whether the region (in the widget's coordinates) lies under widgets above it that fill in
// their own paint (FillsInPaint): the part the toolkit would have left out of the widget's
// paint, had they been opaque. A paint that raises a handler skips such a region, so that
// the handler runs as often as under opaque widgets.
bool HiddenByFillingWidgets(const QWidget& widget, const QRegion& region);

// Whether the widget's paint starts with its Color filled over the painted rectangle.
bool FillsInItsPaint(const QWidget& widget);

// The widget of the control's parent, or null for a top-level control.
QWidget* ParentWidget(const TControl& control);
// The control whose mirror made this widget or the nearest of its parents; null for none.
TControl* ControlOfWidget(const QWidget* widget);

}  // namespace vcl
