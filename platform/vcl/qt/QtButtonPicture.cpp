#include "vcl/qt/QtButtonPicture.h"

#include <QPainter>
#include <QPushButton>
#include <QTransform>
#include <algorithm>
#include <utility>

namespace vcl {

void ButtonPicture::Paint(const QPushButton& button, QPainter& painter, const QStyleOptionButton& option) {
  QStyle* const style = button.style();
  // An icon's look is not in the key, and a scaled or faded painter would not land on the
  // pixels a drawing would: those buttons are drawn each time.
  if (!option.icon.isNull() || option.rect.isEmpty() || painter.worldTransform().type() > QTransform::TxTranslate ||
      painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
    style->drawControl(QStyle::CE_PushButton, &option, &painter, &button);
    return;
  }
  const qreal ratio = button.devicePixelRatioF();
  Look look{option.rect.size(),
            static_cast<int>(option.state),
            static_cast<int>(option.direction),
            option.palette.cacheKey(),
            static_cast<int>(option.features),
            option.text,
            painter.font(),
            ratio};
  auto kept = std::find_if(m_pictures.begin(), m_pictures.end(), [&](const Picture& p) { return p.look == look; });
  if (kept != m_pictures.end()) {
    std::rotate(kept, kept + 1, m_pictures.end());
  } else {
    QPixmap pixels(option.rect.size() * ratio);
    pixels.setDevicePixelRatio(ratio);
    pixels.fill(Qt::transparent);
    QStyleOptionButton atOrigin(option);
    atOrigin.rect.moveTo(0, 0);
    QPainter p(&pixels);
    p.setFont(painter.font());
    p.setPen(painter.pen());
    p.setBrush(painter.brush());
    p.setLayoutDirection(painter.layoutDirection());
    style->drawControl(QStyle::CE_PushButton, &atOrigin, &p, &button);
    p.end();
    if (m_pictures.size() == kKept) m_pictures.erase(m_pictures.begin());
    m_pictures.push_back({std::move(look), std::move(pixels)});
  }
  painter.drawPixmap(option.rect.topLeft(), m_pictures.back().pixels);
}

}  // namespace vcl
