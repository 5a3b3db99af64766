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
#include <cmath>
#include <initializer_list>

namespace vcl {

namespace {

// A pixmap cache key of a kind letter and the numbers of a look, their bytes taken as they
// are: formatting them as text cost more than the copy the key saves, at every repaint.
QString LookKey(char16_t kind, std::initializer_list<qint64> numbers) {
  QString key;
  key.reserve(1 + static_cast<qsizetype>(numbers.size() * (sizeof(qint64) / sizeof(QChar))));
  key.append(QChar(kind));
  for (const qint64 number : numbers)
    key.append(reinterpret_cast<const QChar*>(&number), static_cast<qsizetype>(sizeof(qint64) / sizeof(QChar)));
  return key;
}

// The device pixel ratio to a thousandth, enough to tell the ratios apart.
qint64 RatioKey(qreal ratio) { return std::llround(ratio * 1000); }

class CachingStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element != PE_PanelLineEdit || frame == nullptr || !Copyable(*frame, *painter))
      return QProxyStyle::drawPrimitive(element, option, painter, widget);
    const qreal ratio = painter->device()->devicePixelRatio();
    const QString key = LookKey(u'e', {frame->rect.width(), frame->rect.height(), static_cast<qint64>(frame->state),
                                       static_cast<qint64>(frame->direction), frame->palette.cacheKey(), frame->lineWidth,
                                       frame->midLineWidth, static_cast<qint64>(frame->features), RatioKey(ratio)});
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
    const QString key =
        LookKey(u't', {tab->rect.width(), tab->rect.height(), static_cast<qint64>(tab->state),
                       static_cast<qint64>(tab->direction), tab->palette.cacheKey(), static_cast<qint64>(tab->shape),
                       static_cast<qint64>(tab->position), static_cast<qint64>(tab->selectedPosition),
                       static_cast<qint64>(tab->cornerWidgets), static_cast<qint64>(tab->features),
                       tab->documentMode ? 1 : 0, tab->tabIndex, RatioKey(ratio)});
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
