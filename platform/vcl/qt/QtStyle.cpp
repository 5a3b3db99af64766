// A card repaints its edits after every read and page change, and the style's antialiased
// rounded frame costs most of an edit's paint. The panel depends only on what its option
// holds (size, state, palette, frame width), so it is drawn once per such look into a
// pixmap, and the pixmap is copied at the repaints after that.
#include "vcl/qt/QtStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyleOption>

namespace vcl {

namespace {

class CachingStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element != PE_PanelLineEdit || frame == nullptr || !Copyable(*frame, *painter))
      return QProxyStyle::drawPrimitive(element, option, painter, widget);
    const qreal ratio = painter->device()->devicePixelRatio();
    const QString key = QStringLiteral("kv-edit-panel-%1x%2-%3-%4-%5-%6-%7-%8-%9")
                            .arg(frame->rect.width())
                            .arg(frame->rect.height())
                            .arg(static_cast<uint>(frame->state))
                            .arg(static_cast<int>(frame->direction))
                            .arg(frame->palette.cacheKey())
                            .arg(frame->lineWidth)
                            .arg(frame->midLineWidth)
                            .arg(static_cast<int>(frame->features))
                            .arg(ratio);
    QPixmap panel;
    if (!QPixmapCache::find(key, &panel)) {
      panel = QPixmap(frame->rect.size() * ratio);
      panel.setDevicePixelRatio(ratio);
      panel.fill(Qt::transparent);
      QStyleOptionFrame atOrigin(*frame);
      atOrigin.rect.moveTo(0, 0);
      QPainter p(&panel);
      QProxyStyle::drawPrimitive(element, &atOrigin, &p, widget);
      p.end();
      QPixmapCache::insert(key, panel);
    }
    painter->drawPixmap(frame->rect.topLeft(), panel);
  }

private:
  // Only where a copy lands on the same pixels as the drawing: a plain base colour (a
  // pattern would start at the pixmap's corner), no scaling or rotation, full opacity.
  static bool Copyable(const QStyleOptionFrame& frame, const QPainter& painter) {
    return !frame.rect.isEmpty() && frame.palette.brush(QPalette::Base).style() == Qt::SolidPattern &&
           painter.worldTransform().type() <= QTransform::TxTranslate && painter.opacity() == 1.0 &&
           painter.device() != nullptr;
  }
};

}  // namespace

void InstallWidgetStyle() {
  // The style the toolkit chose (QT_STYLE_OVERRIDE included) goes under the cache.
  QApplication::setStyle(new CachingStyle(QApplication::style()->name()));
}

}  // namespace vcl
