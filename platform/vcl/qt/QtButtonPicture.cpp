#include "vcl/qt/QtButtonPicture.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <utility>

#include "vcl/qt/QtMirror.h"

namespace vcl {

const QImage* PictureTarget(QPainter& painter) {
  QPaintEngine* engine = painter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster || engine->paintDevice() == nullptr ||
      engine->paintDevice()->devType() != QInternal::Image)
    return nullptr;
  return static_cast<const QImage*>(engine->paintDevice());
}

bool CopiesLikeADrawing(const QPainter& painter) {
  const QTransform t = painter.deviceTransform();
  return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy()) &&
         painter.opacity() == 1.0 && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

void ButtonPicture::Paint(const QPushButton& button, QPainter& painter, const QStyleOptionButton& option) {
  QStyle* const style = button.style();
  const QBrush& fill = button.palette().brush(button.backgroundRole());
  const QImage* target = PictureTarget(painter);
  // Without its own plain fill underneath the button shows its parent at the corners, and an
  // icon's look is not in the key: those buttons are drawn each time.
  if (target == nullptr || !FillsInItsPaint(button) || fill.style() != Qt::SolidPattern || fill.color().alpha() != 255 ||
      !option.icon.isNull() || option.rect.isEmpty() || !CopiesLikeADrawing(painter)) {
    style->drawControl(QStyle::CE_PushButton, &option, &painter, &button);
    return;
  }
  const qreal ratio = target->devicePixelRatio();
  Look look{option.rect.size(),
            static_cast<int>(option.state),
            static_cast<int>(option.direction),
            option.palette.cacheKey(),
            static_cast<int>(option.features),
            option.text,
            painter.font(),
            ratio,
            fill.color().rgba(),
            static_cast<int>(target->format())};
  auto kept = std::find_if(m_pictures.begin(), m_pictures.end(), [&](const Picture& p) { return p.look == look; });
  if (kept != m_pictures.end()) {
    std::rotate(kept, kept + 1, m_pictures.end());
  } else {
    QImage pixels(option.rect.size() * ratio, target->format());
    pixels.setDevicePixelRatio(ratio);
    {
      QPainter p(&pixels);
      p.setCompositionMode(QPainter::CompositionMode_Source);  // as the widget's fill
      p.fillRect(QRect(QPoint(0, 0), option.rect.size()), fill);
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      p.setFont(painter.font());
      p.setPen(painter.pen());
      p.setBrush(painter.brush());
      p.setRenderHints(painter.renderHints());
      p.setLayoutDirection(painter.layoutDirection());
      QStyleOptionButton atOrigin(option);
      atOrigin.rect.moveTo(0, 0);
      style->drawControl(QStyle::CE_PushButton, &atOrigin, &p, &button);
    }
    if (m_pictures.size() == kKept) m_pictures.erase(m_pictures.begin());
    m_pictures.push_back({std::move(look), std::move(pixels)});
  }
  painter.drawImage(option.rect.topLeft(), m_pictures.back().pixels);
}

}  // namespace vcl
