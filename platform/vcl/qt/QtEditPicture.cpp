#include "vcl/qt/QtEditPicture.h"

#include <QColor>
#include <QFont>
#include <QHashFunctions>
#include <QImage>
#include <QLineEdit>
#include <QMargins>
#include <QPaintEvent>
#include <QRect>
#include <QSize>
#include <QString>
#include <utility>

#include "vcl/qt/QtMirror.h"
#include "vcl/qt/QtWidgetPicture.h"

namespace vcl {

namespace {

struct EditLook {
  QSize size;
  QRect part;  // of the edit, that the picture holds
  QString shown;
  QRect caret;  // where the text's scroll offsets put the caret
  int cursor = 0;
  int alignment = 0;
  QMargins margins;
  bool frame = false;
  bool readOnly = false;
  int echo = 0;
  QFont font;
  qint64 palette = 0;
  bool enabled = false;
  bool active = false;
  bool hover = false;
  int direction = 0;
  QRgb fill = 0;
  int imageFormat = 0;
  int dpi = 0;
  bool operator==(const EditLook&) const = default;
};

size_t qHash(const EditLook& look, size_t seed = 0) {
  return qHashMulti(seed, look.size.width(), look.size.height(), look.part.x(), look.part.y(), look.part.width(),
                    look.part.height(), look.shown, look.caret.x(), look.caret.y(), look.font, look.palette, look.fill,
                    look.alignment, look.enabled, look.imageFormat);
}

// A few screens of edits, counted in kilobytes.
constexpr qsizetype kEditStoreKilobytes = 8 * 1024;

PictureStore<EditLook>& EditStore() {
  // For the process: widgets may outlive statics.
  static auto* store = new PictureStore<EditLook>(kEditStoreKilobytes);
  return *store;
}

// The opaque colour every pixel of the edit starts from, or none (invalid): the fill of its
// paint event.
QColor FilledWith(const QLineEdit& edit) { return FillsInItsPaint(edit) ? OpaqueBackground(edit) : QColor(); }

// What the toolkit draws beyond the text and the frame: a caret, a selection, a placeholder.
bool ShowsMoreThanItsText(const QLineEdit& edit) {
  return edit.hasFocus() || edit.hasSelectedText() || !edit.placeholderText().isEmpty() || !edit.isVisible();
}

EditLook LookOf(const QLineEdit& edit, const QRect& caret, const QColor& fill, const QImage& target, const QRect& part) {
  return EditLook{edit.size(),
                  part,
                  edit.displayText(),
                  caret,
                  edit.cursorPosition(),
                  static_cast<int>(edit.alignment()),
                  edit.textMargins(),
                  edit.hasFrame(),
                  edit.isReadOnly(),
                  static_cast<int>(edit.echoMode()),
                  edit.font(),
                  edit.palette().cacheKey(),
                  edit.isEnabled(),
                  edit.isActiveWindow(),
                  edit.underMouse(),
                  static_cast<int>(edit.layoutDirection()),
                  fill.rgba(),
                  static_cast<int>(target.format()),
                  edit.logicalDpiY()};
}

}  // namespace

bool PictureLineEdit::ShownBefore(const QString& text) {
  // Zero stands for no text yet.
  const size_t hash = qHash(text) | 1;
  for (const size_t recent : m_recent)
    if (recent == hash) return true;
  m_recent[m_nextRecent] = hash;
  m_nextRecent = (m_nextRecent + 1) % kRecentTexts;
  return false;
}

void PictureLineEdit::paintEvent(QPaintEvent* event) {
  const auto paint = [&] { QLineEdit::paintEvent(event); };
  const QColor fill = FilledWith(*this);
  if (!fill.isValid() || size().isEmpty() || ShowsMoreThanItsText(*this) || !ShownBefore(displayText()))
    return paint();
  PaintFromPicture(
      *this, EditStore(),
      [&](const QImage& target, const QRect& part) { return LookOf(*this, cursorRect(), fill, target, part); },
      // A paint that scrolled the text leaves the edit in another state than the one its look
      // was taken in: a copy would not.
      [&](const EditLook& look) { return cursorRect() == look.caret; }, paint);
}

}  // namespace vcl
