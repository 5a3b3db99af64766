// A card repaints its edits and its page tabs after every read and page change, and the
// style's antialiased rounded frames cost most of their paint. An edit's panel and a tab's
// shape depend only on what their option holds (size, state, palette, frame width, the tab's
// place in the row), so each is drawn once per such look into a pixmap, and the pixmap is
// copied at the repaints after that. A tab's shape reaches past its rectangle (into the
// neighbour's overlap and below the bar), so its pixmap has a margin around it.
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

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (element != CE_TabBarTabShape || tab == nullptr || !CopyableTab(*tab, *painter))
      return QProxyStyle::drawControl(element, option, painter, widget);
    const qreal ratio = painter->device()->devicePixelRatio();
    const QString key = QStringLiteral("kv-tab-shape-%1x%2-%3-%4-%5-%6-%7-%8-%9")
                            .arg(tab->rect.width())
                            .arg(tab->rect.height())
                            .arg(static_cast<uint>(tab->state))
                            .arg(static_cast<int>(tab->direction))
                            .arg(tab->palette.cacheKey())
                            .arg(QStringLiteral("%1-%2-%3-%4-%5")
                                     .arg(static_cast<int>(tab->shape))
                                     .arg(static_cast<int>(tab->position))
                                     .arg(static_cast<int>(tab->selectedPosition))
                                     .arg(static_cast<int>(tab->cornerWidgets))
                                     .arg(static_cast<int>(tab->features)))
                            .arg(tab->documentMode ? 1 : 0)
                            .arg(tab->tabIndex)
                            .arg(ratio);
    const QSize size = tab->rect.size() + QSize(2 * kTabMargin, 2 * kTabMargin);
    QPixmap shape;
    if (!QPixmapCache::find(key, &shape)) {
      shape = QPixmap(size * ratio);
      shape.setDevicePixelRatio(ratio);
      shape.fill(Qt::transparent);
      QStyleOptionTab atOrigin(*tab);
      atOrigin.rect.moveTo(kTabMargin, kTabMargin);
      QPainter p(&shape);
      QProxyStyle::drawControl(element, &atOrigin, &p, widget);
      p.end();
      QPixmapCache::insert(key, shape);
    }
    painter->drawPixmap(tab->rect.topLeft() - QPoint(kTabMargin, kTabMargin), shape);
  }

private:
  // What a tab's shape may draw beyond its rectangle on each side.
  static constexpr int kTabMargin = 6;

  static bool CopyableTab(const QStyleOptionTab& tab, const QPainter& painter) {
    return !tab.rect.isEmpty() && painter.worldTransform().type() <= QTransform::TxTranslate &&
           painter.opacity() == 1.0 && painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter.device() != nullptr;
  }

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
