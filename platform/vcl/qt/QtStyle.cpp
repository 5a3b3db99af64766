// A card repaints its edits and its page tabs after every read and page change, and the
// style's antialiased rounded frames cost most of their paint. An edit's panel and a tab's
// shape depend only on what their option holds (size, state, palette, frame width, the tab's
// place in the row), so each is drawn once per such look into a pixmap, and the pixmap is
// copied at the repaints after that; so are the circles and squares of radio buttons and check
// boxes, which their antialiased outlines make as dear; those are drawn over the one colour
// their widget fills itself with, so that the copy has the very pixels of a direct drawing. A
// tab's shape reaches past its rectangle (into the neighbour's overlap and below the bar), so
// its pixmap has a margin around it; an indicator's gets a small one for its outline's edge.
// A scroll bar's look is copied too: the toolkit splits the fill of a tall bar's groove over
// worker threads, and each new preview shows a bar of the same look.
#include "vcl/qt/QtStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyleOption>
#include <cmath>
#include <initializer_list>

#include "vcl/qt/QtMirror.h"
#include "vcl/qt/QtWidgetPicture.h"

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

// Every colour of a palette, in each of its groups, as key characters.
QString PaletteColours(const QPalette& palette) {
  QString key;
  key.reserve(static_cast<qsizetype>(QPalette::NColorGroups) * QPalette::NColorRoles * 2);
  for (int group = 0; group < QPalette::NColorGroups; ++group)
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const QRgb rgba = palette.color(static_cast<QPalette::ColorGroup>(group), static_cast<QPalette::ColorRole>(role)).rgba();
      key.append(QChar(static_cast<char16_t>(rgba >> 16))).append(QChar(static_cast<char16_t>(rgba & 0xFFFF)));
    }
  return key;
}

// The device pixel ratio to a thousandth, enough to tell the ratios apart.
qint64 RatioKey(qreal ratio) { return std::llround(ratio * 1000); }

class CachingStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    const QColor under = FilledUnder(widget);
    if ((element == PE_IndicatorRadioButton || element == PE_IndicatorCheckBox) && button != nullptr &&
        under.isValid() && CopyableLook(button->rect, *painter)) {
      const QString key =
          LookKey(element == PE_IndicatorRadioButton ? u'r' : u'c',
                  {button->rect.width(), button->rect.height(), static_cast<qint64>(button->state),
                   static_cast<qint64>(button->direction), button->palette.cacheKey(),
                   static_cast<qint64>(under.rgba()), RatioKey(painter->device()->devicePixelRatio())});
      return DrawCopy(key, button->rect, kIndicatorMargin, under, *painter, [&](QPainter& p, const QRect& atOrigin) {
        QStyleOptionButton moved(*button);
        moved.rect = atOrigin;
        QProxyStyle::drawPrimitive(element, &moved, &p, widget);
      });
    }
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

  // A scroll bar's groove is a gradient over its whole rectangle, and the toolkit splits the
  // fill of a tall one over worker threads at each paint; a preview shows a new bar of the same
  // look each time. The groove covers the rectangle, so an opaque copy has the very pixels of
  // a drawing and is copied without blending. Keyed by the palette's colours, not its cache
  // key: each new bar's palette has a key of its own.
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr || !(bar->subControls & SC_ScrollBarGroove) ||
        bar->palette.button().color().alpha() != 255 || !CopyableLook(bar->rect, *painter))
      return QProxyStyle::drawComplexControl(control, option, painter, widget);
    const QString key =
        LookKey(u's', {bar->rect.width(), bar->rect.height(), static_cast<qint64>(bar->state),
                       static_cast<qint64>(bar->direction), static_cast<qint64>(bar->orientation), bar->minimum,
                       bar->maximum, bar->sliderPosition, bar->sliderValue, bar->singleStep, bar->pageStep,
                       bar->upsideDown ? 1 : 0, static_cast<qint64>(bar->subControls),
                       static_cast<qint64>(bar->activeSubControls), RatioKey(painter->device()->devicePixelRatio())}) +
        PaletteColours(bar->palette);
    DrawCopy(key, bar->rect, 0, Qt::black, *painter, [&](QPainter& p, const QRect& atOrigin) {
      QStyleOptionSlider moved(*bar);
      moved.rect = atOrigin;
      QProxyStyle::drawComplexControl(control, &moved, &p, widget);
    });
  }

private:
  // What a tab's shape may draw beyond its rectangle on each side.
  static constexpr int kTabMargin = 6;
  // The same for a radio button's circle or a check box's square (antialiased edges).
  static constexpr int kIndicatorMargin = 2;

  static bool CopyableLook(const QRect& rect, const QPainter& painter) {
    return !rect.isEmpty() && painter.worldTransform().type() <= QTransform::TxTranslate &&
           painter.opacity() == 1.0 && painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter.device() != nullptr;
  }
  static bool CopyableTab(const QStyleOptionTab& tab, const QPainter& painter) {
    return CopyableLook(tab.rect, painter);
  }

  // The one colour a button's background fill leaves under its indicator, or none (invalid):
  // an indicator drawn over it in a pixmap blends exactly as it does in the widget. Only a
  // button's own: a view's rows (a selected one, say) lie between its fill and their boxes.
  static QColor FilledUnder(const QWidget* widget) {
    if (qobject_cast<const QAbstractButton*>(widget) == nullptr) return {};
    if (!(widget->autoFillBackground() || FillsInItsPaint(*widget))) return {};
    return OpaqueBackground(*widget);
  }

  // Draws a look from the picture under key, made first by draw at (margin, margin) in a
  // pixmap of rect's size plus the margin on each side, filled with under.
  template <class Draw>
  static void DrawCopy(const QString& key, const QRect& rect, int margin, const QColor& under, QPainter& painter,
                       Draw&& draw) {
    const qreal ratio = painter.device()->devicePixelRatio();
    QPixmap look;
    if (!QPixmapCache::find(key, &look)) {
      look = QPixmap((rect.size() + QSize(2 * margin, 2 * margin)) * ratio);
      look.setDevicePixelRatio(ratio);
      look.fill(under);
      QPainter p(&look);
      draw(p, QRect(QPoint(margin, margin), rect.size()));
      p.end();
      QPixmapCache::insert(key, look);
    }
    painter.drawPixmap(rect.topLeft() - QPoint(margin, margin), look);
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
