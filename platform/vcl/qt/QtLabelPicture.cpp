#include "vcl/qt/QtLabelPicture.h"

#include <QColor>
#include <QFont>
#include <QHashFunctions>
#include <QImage>
#include <QLabel>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTextDocument>
#include <algorithm>
#include <utility>

#include "vcl/qt/QtWidgetPicture.h"
#include "vcl/qt/QtMirror.h"

namespace vcl {

namespace {

struct LabelLook {
  QSize size;
  QRect part;  // of the label, that the picture holds
  QString text;
  int format = 0;
  int alignment = 0;
  int margin = 0;
  int indent = 0;
  bool wordWrap = false;
  int frameStyle = 0;
  int lineWidth = 0;
  int midLineWidth = 0;
  QRect frameRect;
  QFont font;
  qint64 palette = 0;
  bool enabled = false;
  bool active = false;
  bool focus = false;
  int direction = 0;
  int foreground = 0;
  int interaction = 0;
  QRgb fill = 0;
  int imageFormat = 0;
  int dpi = 0;
  bool operator==(const LabelLook&) const = default;
};

size_t qHash(const LabelLook& look, size_t seed = 0) {
  return qHashMulti(seed, look.size.width(), look.size.height(), look.part.x(), look.part.y(), look.part.width(),
                         look.part.height(), look.text, look.font, look.palette, look.fill,
                         look.alignment, look.frameStyle, look.enabled, look.imageFormat);
}

// A few screens of labels, counted in kilobytes.
constexpr qsizetype kLabelStoreKilobytes = 8 * 1024;

PictureStore<LabelLook>& LabelStore() {
  // For the process: widgets may outlive statics.
  static auto* store = new PictureStore<LabelLook>(kLabelStoreKilobytes);
  return *store;
}

// Text that the label lays out as plain text, without an underlined accelerator.
bool ShowsPlainText(const QLabel& label) {
  const QString text = label.text();
  if (text.contains(u'&')) return false;
  if (label.textFormat() == Qt::PlainText) return true;
  return label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(text);
}

// The opaque colour every pixel of the label starts from, or none (invalid): its own fill,
// by the toolkit before the paint or by the fill of its paint event.
QColor FilledWith(const QLabel& label) {
  return label.autoFillBackground() || FillsInItsPaint(label) ? OpaqueBackground(label) : QColor();
}

// A panel with controls on it: the toolkit leaves the opaque ones out of its paint, so it
// never paints whole, and its look would only be asked for to no end.
bool HoldsShownWidgets(const QLabel& label) {
  for (const QObject* child : label.children())
    if (child->isWidgetType() && !static_cast<const QWidget*>(child)->isHidden()) return true;
  return false;
}

LabelLook LookOf(const QLabel& label, const QColor& fill, const QImage& target, const QRect& part) {
  return LabelLook{label.size(),
                   part,
                   label.text(),
                   static_cast<int>(label.textFormat()),
                   static_cast<int>(label.alignment()),
                   label.margin(),
                   label.indent(),
                   label.wordWrap(),
                   label.frameStyle(),
                   label.lineWidth(),
                   label.midLineWidth(),
                   label.frameRect(),
                   label.font(),
                   label.palette().cacheKey(),
                   label.isEnabled(),
                   label.isActiveWindow(),
                   label.hasFocus(),
                   static_cast<int>(label.layoutDirection()),
                   static_cast<int>(label.foregroundRole()),
                   static_cast<int>(label.textInteractionFlags()),
                   fill.rgba(),
                   static_cast<int>(target.format()),
                   label.logicalDpiY()};
}

}  // namespace

void PaintLabelFromPicture(QLabel& label, const std::function<void()>& paint) {
  const QColor fill = FilledWith(label);
  if (!fill.isValid() || label.size().isEmpty() || HoldsShownWidgets(label) || !ShowsPlainText(label)) return paint();
  // The part a paint covers: all of the label, or the contents a new text repaints inside a
  // frame.
  PaintFromPicture(
      label, LabelStore(),
      [&](const QImage& target, const QRect& part) { return LookOf(label, fill, target, part); },
      [](const LabelLook&) { return true; }, paint);
}

}  // namespace vcl
