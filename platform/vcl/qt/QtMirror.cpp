// Common part of every control's widget: parent, geometry, visibility, font, colour,
// hint, cursor, keys.
#include "vcl/qt/QtMirror.h"

#include <optional>
#include <vector>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QHash>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QPainter>
#include <QSet>

#include "vcl/DragDrop.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/qt/QtText.h"

namespace vcl {

namespace {

struct KeyName {
  int qt;
  std::uint16_t vk;
};
constexpr KeyName kKeys[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},      {Qt::Key_Backtab, 0x09},  {Qt::Key_Return, 0x0D},
    {Qt::Key_Enter, 0x0D},     {Qt::Key_Shift, 0x10},    {Qt::Key_Control, 0x11},  {Qt::Key_Alt, 0x12},
    {Qt::Key_Pause, 0x13},     {Qt::Key_Escape, 0x1B},   {Qt::Key_Space, 0x20},    {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},  {Qt::Key_End, 0x23},      {Qt::Key_Home, 0x24},     {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26},        {Qt::Key_Right, 0x27},    {Qt::Key_Down, 0x28},     {Qt::Key_Print, 0x2C},
    {Qt::Key_Insert, 0x2D},    {Qt::Key_Delete, 0x2E},   {Qt::Key_Help, 0x2F},
};

struct CursorShape {
  TCursor cursor;
  Qt::CursorShape shape;
};
constexpr CursorShape kCursors[] = {
    {crArrow, Qt::ArrowCursor},       {crCross, Qt::CrossCursor},       {crIBeam, Qt::IBeamCursor},
    {crSize, Qt::SizeAllCursor},      {crSizeNESW, Qt::SizeBDiagCursor}, {crSizeNS, Qt::SizeVerCursor},
    {crSizeNWSE, Qt::SizeFDiagCursor}, {crSizeWE, Qt::SizeHorCursor},    {crUpArrow, Qt::UpArrowCursor},
    {crHourGlass, Qt::WaitCursor},    {crDrag, Qt::DragCopyCursor},     {crNoDrop, Qt::ForbiddenCursor},
    {crHSplit, Qt::SplitHCursor},     {crVSplit, Qt::SplitVCursor},     {crMultiDrag, Qt::DragCopyCursor},
    {crSQLWait, Qt::WaitCursor},      {crNo, Qt::ForbiddenCursor},      {crAppStart, Qt::BusyCursor},
    {crHelp, Qt::WhatsThisCursor},    {crHandPoint, Qt::PointingHandCursor}, {crNone, Qt::BlankCursor},
};

}  // namespace

std::optional<Qt::CursorShape> QtCursorShape(TCursor cursor) {
  for (const CursorShape& s : kCursors)
    if (s.cursor == cursor) return s.shape;
  return std::nullopt;
}

std::uint16_t VirtualKeyOf(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<std::uint16_t>('A' + (qtKey - Qt::Key_A));
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<std::uint16_t>('0' + (qtKey - Qt::Key_0));
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<std::uint16_t>(0x70 + (qtKey - Qt::Key_F1));
  for (const KeyName& k : kKeys)
    if (k.qt == qtKey) return k.vk;
  return 0;
}

int QtKeyOf(std::uint16_t vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
  if (vk >= 0x70 && vk <= 0x87) return Qt::Key_F1 + (vk - 0x70);
  for (int k : {Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space, Qt::Key_PageUp,
                Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down,
                Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Pause})
    if (VirtualKeyOf(k) == vk) return k;
  return 0;
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers m) {
  TShiftState s;
  if (m & Qt::ShiftModifier) s.Include(ssShift);
  if (m & Qt::ControlModifier) s.Include(ssCtrl);
  if (m & Qt::AltModifier) s.Include(ssAlt);
  return s;
}

QColor ToQtColor(TColor color) {
  std::int32_t rgb = ColorToRGB(color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QFont ToQtFont(const TFont& font) {
  QFont f(ToQt(font.Name()));
  int h = font.Height();
  f.setPixelSize(h < 0 ? -h : (h > 0 ? h * 4 / 5 : 11));  // a positive height counts the leading
  TFontStyles s = font.Style();
  f.setBold(s.Contains(fsBold));
  f.setItalic(s.Contains(fsItalic));
  f.setUnderline(s.Contains(fsUnderline));
  f.setStrikeOut(s.Contains(fsStrikeOut));
  return f;
}

namespace {

// The widgets the mirrors made, for finding the control under the mouse.
QHash<const QWidget*, TControl*>& MirroredWidgets() {
  static QHash<const QWidget*, TControl*> widgets;
  return widgets;
}

// The widgets that fill their Color in their own paint, and the filter that fills it.
QSet<const QWidget*>& FillingWidgets() {
  static QSet<const QWidget*> widgets;
  return widgets;
}

class PaintFill : public QObject {
protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      auto* widget = static_cast<QWidget*>(watched);
      QPainter painter(widget);
      painter.setCompositionMode(QPainter::CompositionMode_Source);  // as the toolkit's fill
      painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), widget->palette().brush(widget->backgroundRole()));
    }
    return false;
  }
};

PaintFill& TheFill() {
  static auto* fill = new PaintFill;  // for the process; widgets may outlive statics
  return *fill;
}

bool IsShownFiller(const QObject* object) {
  const auto* w = qobject_cast<const QWidget*>(object);
  return w && FillingWidgets().contains(w) && !w->isHidden() && !w->isWindow();
}

}  // namespace

bool FillsInItsPaint(const QWidget& widget) { return FillingWidgets().contains(&widget); }

bool HiddenByFillingWidgets(const QWidget& widget, const QRegion& region) {
  if (FillingWidgets().isEmpty() || region.isEmpty()) return false;
  // Above the widget: its own children, and for it and each parent up to the window the
  // siblings after it; in the widget's coordinates.
  std::vector<QRect> above;
  for (const QObject* child : widget.children())
    if (IsShownFiller(child)) above.push_back(static_cast<const QWidget*>(child)->geometry());
  QPoint offset;  // from the level's coordinates to the widget's
  for (const QWidget* w = &widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
    offset -= w->pos();
    const QObjectList& siblings = w->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i)
      if (IsShownFiller(siblings[i])) above.push_back(static_cast<const QWidget*>(siblings[i])->geometry().translated(offset));
  }
  // They cannot cover more than their area; mostly that answers at once.
  const QRect bounds = region.boundingRect();
  qint64 area = 0, covered = 0;
  for (const QRect& r : region) area += qint64(r.width()) * r.height();
  for (const QRect& r : above) {
    const QRect part = r & bounds;
    covered += qint64(part.width()) * part.height();
  }
  if (covered < area) return false;
  QRegion left = region;
  for (const QRect& r : above) {
    if (!r.intersects(bounds)) continue;
    left -= r;
    if (left.isEmpty()) return true;
  }
  return false;
}

TControl* ControlOfWidget(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (TControl* control = MirroredWidgets().value(w, nullptr)) return control;
  return nullptr;
}

QWidget* ParentWidget(const TControl& control) {
  TWinControl* p = control.Parent();
  if (!p || !p->HasHandle()) return nullptr;
  return static_cast<QtMirror&>(p->Mirror()).ClientWidget();
}

// The key event last raised as control events, to tell it from the same event that Qt
// hands on to the parent widgets when the control's widget ignores it: the class library
// gives the parents nothing (the form sees keys only through KeyPreview). The record
// outlives its event and may outlive its widget (an editor closed by the key): the target is
// guarded, and a later event at the same address only compares against a live one.
struct SeenKey {
  const QEvent* event = nullptr;
  QPointer<const QObject> target;
  int key = 0;
  quint64 timestamp = 0;
};
thread_local SeenKey t_seen;
thread_local bool t_replaying = false;  // a changed character is being handed to the widget

bool IsHandedOn(const QObject* watched, const QKeyEvent* key) {
  if (key != t_seen.event || key->key() != t_seen.key || key->timestamp() != t_seen.timestamp) return false;
  auto* target = qobject_cast<const QWidget*>(t_seen.target.data());
  auto* parent = qobject_cast<const QWidget*>(watched);
  return target && parent && parent != target && parent->isAncestorOf(target);
}

// Keys of a windowed control: the form sees them first while KeyPreview is set, then the
// control; a handler that clears the key swallows it.
class QtMirror::KeyFilter : public QObject {
public:
  KeyFilter(TControl& control, QWidget* watched) : m_control(control), m_watched(watched) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
      FocusChanged(watched, static_cast<QFocusEvent&>(*event));
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* win = dynamic_cast<TWinControl*>(&m_control);
    if (!win || m_control.IsDestroying()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (t_replaying || IsHandedOn(watched, key)) return false;
    t_seen = SeenKey{event, watched, key->key(), key->timestamp()};
    bool swallow = false;
    char replacement = 0;
    CallHandler([&] {
      std::uint16_t vk = VirtualKeyOf(key->key());
      // The numeric pad's plus is a key of its own (VK_ADD), the other plus is none.
      if (vk == 0 && key->key() == Qt::Key_Plus && (key->modifiers() & Qt::KeypadModifier)) vk = 0x6B;
      TShiftState shift = ShiftStateOf(key->modifiers());
      TCustomForm* form = nullptr;
      for (TControl* c = &m_control; c; c = c->Parent()) form = dynamic_cast<TCustomForm*>(c) ? static_cast<TCustomForm*>(c) : form;
      bool preview = form && form != win && form->KeyPreview();
      if (vk) {
        if (preview) form->KeyDown(vk, shift);
        if (vk) win->KeyDown(vk, shift);
        if (!vk) swallow = true;
      }
      std::string text = FromQt(key->text());
      if (!swallow && text.size() == 1) {
        char c = text[0];
        if (preview) form->KeyPress(c);
        if (c) win->KeyPress(c);
        if (!c) swallow = true;
        if (c && c != text[0]) replacement = c;
      }
    });
    if (replacement && !swallow) {
      Replay(watched, *key, replacement);
      return true;
    }
    return swallow;
  }

  // A handler changed the character: the widget gets the new one instead, once, without
  // the handlers seeing it again (nor the parents, should the widget hand it on).
  static void Replay(QObject* watched, const QKeyEvent& key, char c) {
    QKeyEvent changed(QEvent::KeyPress, key.key(), key.modifiers(), ToQt(std::string(1, c)));
    t_seen = SeenKey{&changed, watched, changed.key(), changed.timestamp()};
    t_replaying = true;
    struct Reset {
      ~Reset() { t_replaying = false; }
    } reset;
    QCoreApplication::sendEvent(watched, &changed);
  }

private:
  // Entering and leaving, as the class library raises them: not when the window loses or
  // gains the activation or a popup opens. A failing exit keeps the focus where it was.
  void FocusChanged(QObject* watched, const QFocusEvent& focus) {
    auto* win = dynamic_cast<TWinControl*>(&m_control);
    if (!win || m_control.IsDestroying() || watched != m_watched) return;
    if (focus.reason() == Qt::ActiveWindowFocusReason || focus.reason() == Qt::PopupFocusReason) return;
    if (focus.gotFocus()) {
      if (m_entered || m_refocusing) return;
      m_entered = true;
      if (TCustomForm* form = GetParentForm(*win)) form->FocusEntered(*win);
      CallHandler([win] { win->DoEnter(); });
      return;
    }
    if (!m_entered) return;
    m_entered = false;
    try {
      win->DoExit();
    } catch (...) {
      m_entered = true;
      m_refocusing = true;
      m_watched->setFocus(Qt::OtherFocusReason);
      m_refocusing = false;
      Application().HandleException(std::current_exception());
    }
  }
  TControl& m_control;
  QWidget* m_watched;
  bool m_entered = false;
  bool m_refocusing = false;
};

QtMirror::QtMirror(TControl& control, QWidget* widget) : m_control(control), m_widget(widget) {
  MirroredWidgets().insert(m_widget, &m_control);
  if (control.DragMode() == dmAutomatic) WatchMouseForDrags();
  // A right click or the menu key, on a scroll area's viewport too, while the control has a
  // popup menu (SyncPopupMenu).
  QObject::connect(m_widget, &QWidget::customContextMenuRequested, m_widget, [this](const QPoint& at) {
    // A scroll area's point counts from its viewport.
    auto* area = qobject_cast<QAbstractScrollArea*>(m_widget);
    const QPoint global = (area ? area->viewport() : m_widget)->mapToGlobal(at);
    CallHandler([&] { m_control.ContextPopup(global.x(), global.y()); });
  });
  if (dynamic_cast<TWinControl*>(&control)) {
    m_keys = new KeyFilter(control, m_widget);
    m_widget->installEventFilter(m_keys);
  }
}

QtMirror::~QtMirror() {
  MirroredWidgets().remove(m_widget);
  FillingWidgets().remove(m_widget);
  // Nothing the widget does while it goes may reach the control, which is going too.
  m_widget->disconnect();
  if (m_keys) m_widget->removeEventFilter(m_keys);
  delete m_widget;
  delete m_keys;
}

void QtMirror::Replay() {
  if (QWidget* parent = ParentWidget(m_control)) m_widget->setParent(parent);
  SyncBounds();
  m_widget->setEnabled(m_control.Enabled());
  SyncFontAndColor();
  // Mostly there is no hint and the default cursor, which the widget has already: setting
  // them again would send it an event each.
  if (!m_control.Hint().empty() || !m_widget->toolTip().isEmpty()) Sync(Aspect::Hint);
  if (m_control.Cursor() != crDefault || m_widget->testAttribute(Qt::WA_SetCursor)) Sync(Aspect::Cursor);
  Sync(Aspect::Direction);
  Sync(Aspect::PopupMenu);
  SyncText();
  SyncSpecific();
  SyncVisible();
}

void QtMirror::Sync(Aspect aspect) {
  switch (aspect) {
    case Aspect::Bounds: return SyncBounds();
    case Aspect::Visible: return SyncVisible();
    case Aspect::Enabled: return m_widget->setEnabled(m_control.Enabled());
    case Aspect::Text: return SyncText();
    case Aspect::Font: return SyncFont();
    case Aspect::Color: return SyncColor();
    case Aspect::Hint: return m_widget->setToolTip(ToQt(m_control.Hint()));
    case Aspect::Cursor: {
      TCursor c = m_control.Cursor();
      if (c == crDefault) return m_widget->unsetCursor();
      for (const CursorShape& s : kCursors)
        if (s.cursor == c) return m_widget->setCursor(s.shape);
      return;
    }
    case Aspect::Parent:
      if (QWidget* parent = ParentWidget(m_control)) m_widget->setParent(parent);
      return SyncVisible();
    case Aspect::ZOrder: return m_widget->raise();
    case Aspect::Direction:
      return m_widget->setLayoutDirection(m_control.RightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    case Aspect::PopupMenu:
      return m_widget->setContextMenuPolicy(m_control.PopupMenu() ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    case Aspect::Specific: return SyncSpecific();
  }
}

void QtMirror::SyncBounds() {
  m_widget->setGeometry(m_control.Left(), m_control.Top(), m_control.Width(), m_control.Height());
}

void QtMirror::SyncVisible() { m_widget->setVisible(m_control.Visible()); }

void QtMirror::SyncColor() {
  QPalette p = m_widget->palette();
  p.setColor(BackgroundRole(), ToQtColor(m_control.Color()));
  m_widget->setPalette(p);
  SyncFill();
}

void QtMirror::SyncFill() {
  const bool fills = FillsBackground(), inPaint = fills && FillsInPaint();
  m_widget->setAutoFillBackground(fills && !inPaint);
  if (inPaint == FillingWidgets().contains(m_widget)) return;
  if (inPaint) {
    FillingWidgets().insert(m_widget);
    m_widget->installEventFilter(&TheFill());
  } else {
    FillingWidgets().remove(m_widget);
    m_widget->removeEventFilter(&TheFill());
  }
  m_widget->update();
}

void QtMirror::SyncFont() {
  m_widget->setFont(ToQtFont(*m_control.Font()));
  QPalette p = m_widget->palette();
  SetTextColors(p);
  m_widget->setPalette(p);
}

void QtMirror::SetTextColors(QPalette& p) const {
  const QColor text = ToQtColor(m_control.Font()->Color());
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::ButtonText, text);
}

namespace {

// The palettes last made for new widgets: siblings start from the same inherited palette and
// mostly take the same colours, and making a palette copies all its colours once more.
struct MadePalette {
  QPalette from;
  QPalette::ColorRole role;
  QRgb text, background;
  QPalette made;
};

const QPalette* FindMadePalette(const std::vector<MadePalette>& made, const QPalette& from,
                                QPalette::ColorRole role, QRgb text, QRgb background) {
  for (const MadePalette& m : made)
    if (m.role == role && m.text == text && m.background == background && m.from.resolveMask() == from.resolveMask() &&
        m.from == from)
      return &m.made;
  return nullptr;
}

}  // namespace

// Whether the widget already shows the control's font, inherited from the widget of the
// control's parent with no widget between them that sets a font of its own, while the
// control takes its parent's font: the control then hears of every change of it
// (SetParentFont(false) syncs the font), and setting the same font would resolve it and tell
// the widget once more.
bool QtMirror::InheritsItsFont(const QFont& font) const {
  const TWinControl* parent = m_control.Parent();
  if (!m_control.ParentFont() || !parent || !parent->HasHandle()) return false;
  const QWidget* parentWidget = static_cast<const QtMirror&>(parent->Mirror()).Widget();
  for (const QWidget* w = m_widget->parentWidget(); w != parentWidget; w = w->parentWidget())
    if (!w || w->testAttribute(Qt::WA_SetFont)) return false;
  return m_widget->font() == font;
}

// A new widget takes its font colour and background in one palette: each palette set
// resolves and hands the palette down to every child widget again.
void QtMirror::SyncFontAndColor() {
  const QFont font = ToQtFont(*m_control.Font());
  if (!InheritsItsFont(font)) m_widget->setFont(font);
  static std::vector<MadePalette> made;
  const QPalette& from = m_widget->palette();
  const QColor background = ToQtColor(m_control.Color());
  const QRgb text = ToQtColor(m_control.Font()->Color()).rgb();
  const QPalette* palette = FindMadePalette(made, from, BackgroundRole(), text, background.rgb());
  if (!palette) {
    QPalette p = from;
    SetTextColors(p);
    p.setColor(BackgroundRole(), background);
    constexpr std::size_t kKept = 8;
    if (made.size() == kKept) made.erase(made.begin());
    made.push_back({from, BackgroundRole(), text, background.rgb(), p});
    palette = &made.back().made;
  }
  m_widget->setPalette(*palette);
  SyncFill();
}

// A plain control and a plain windowed control: an empty widget (a container).
std::unique_ptr<WidgetMirror> TControl::CreateMirror() {
  return std::make_unique<QtMirror>(*this, new QWidget(ParentWidget(*this)));
}

std::unique_ptr<WidgetMirror> TWinControl::CreateMirror() {
  return std::make_unique<QtMirror>(*this, new QWidget(ParentWidget(*this)));
}

}  // namespace vcl
