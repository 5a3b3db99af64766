#include "vcl/qt/QtLabelPicture.h"

#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTextDocument>
#include <algorithm>
#include <utility>

#include "vcl/qt/QtButtonPicture.h"
#include "vcl/qt/QtMirror.h"

namespace vcl {

namespace {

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
  if (!label.autoFillBackground() && !FillsInItsPaint(label)) return {};
  const QBrush& fill = label.palette().brush(label.backgroundRole());
  if (fill.style() != Qt::SolidPattern || fill.color().alpha() != 255) return {};
  return fill.color();
}

// A panel with controls on it: the toolkit leaves the opaque ones out of its paint, so it
// never paints whole, and its look would only be asked for to no end.
bool HoldsShownWidgets(const QLabel& label) {
  for (const QObject* child : label.children())
    if (child->isWidgetType() && !static_cast<const QWidget*>(child)->isHidden()) return true;
  return false;
}

}  // namespace

LabelPicture::Look LabelPicture::LookOf(const QLabel& label, const QColor& fill, const QImage& target) {
  return Look{label.size(),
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
              static_cast<int>(target.format())};
}

void LabelPicture::Paint(QLabel& label, const std::function<void()>& paint) {
  const QColor fill = FilledWith(label);
  if (!fill.isValid() || label.size().isEmpty() || HoldsShownWidgets(label) || !ShowsPlainText(label)) return paint();
  QPainter painter(&label);
  const QImage* target = PictureTarget(painter);
  if (target == nullptr || !CopiesLikeADrawing(painter)) {
    painter.end();
    return paint();
  }
  Look look = LookOf(label, fill, *target);
  auto kept = std::find_if(m_pictures.begin(), m_pictures.end(), [&](const Picture& p) { return p.look == look; });
  if (kept != m_pictures.end()) {
    std::rotate(kept, kept + 1, m_pictures.end());
    painter.setCompositionMode(QPainter::CompositionMode_Source);  // the very pixels the paint left
    painter.drawImage(QPoint(0, 0), m_pictures.back().pixels);
    return;
  }
  const QRect device = painter.deviceTransform().mapRect(QRect(QPoint(0, 0), label.size()));
  const QRegion painted = painter.paintEngine()->systemClip();
  const QImage* image = target;
  painter.end();
  paint();
  // Only a paint of the whole label, nothing held out of it, leaves the look in the image.
  if (painted.isEmpty() || !(QRegion(device) - painted).isEmpty() || !image->rect().contains(device)) return;
  if (m_pictures.size() == kKept) m_pictures.erase(m_pictures.begin());
  m_pictures.push_back({std::move(look), image->copy(device)});
}

}  // namespace vcl
