// A widget's paint served from a picture of its look, where the toolkit would lay out and
// shape the same text again (labels, edits): the picture is what the toolkit's own paint left
// in the window's image the last time it painted the same part of the widget, so its pixels
// are that paint's.
#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <utility>

#include "vcl/qt/QtButtonPicture.h"
#include "vcl/qt/QtPictureStore.h"

namespace vcl {

// The colour of the widget's background when it is one opaque colour, or none (invalid); a
// picture only stands in for a paint that starts from such a fill.
inline QColor OpaqueBackground(const QWidget& widget) {
  const QBrush& fill = widget.palette().brush(widget.backgroundRole());
  if (fill.style() != Qt::SolidPattern || fill.color().alpha() != 255) return {};
  return fill.color();
}

// Paints widget for its paint event from the picture of its look, else by paint (the
// toolkit's own paint), whose result becomes the look's picture. Only a paint of one
// rectangle of the widget inside the window's image is served; other shapes paint as the
// toolkit paints them. lookOf(target, part) gives the look of the part painted;
// stillSame(look), asked after paint, whether the widget is still in the state the look was
// taken in.
template <class Look, class LookOf, class StillSame, class Paint>
void PaintFromPicture(QWidget& widget, PictureStore<Look>& store, LookOf&& lookOf, StillSame&& stillSame,
                      Paint&& paint) {
  QPainter painter(&widget);
  const QImage* target = PictureTarget(painter);
  if (target == nullptr || !CopiesLikeADrawing(painter)) {
    painter.end();
    return paint();
  }
  const QRect device = painter.deviceTransform().mapRect(QRect(QPoint(0, 0), widget.size()));
  const QRegion painted = QRegion(device) & painter.paintEngine()->systemClip();
  if (painted.rectCount() != 1 || !target->rect().contains(painted.boundingRect())) {
    painter.end();
    return paint();
  }
  const QRect part = painted.boundingRect().translated(-device.topLeft());
  Look look = lookOf(*target, part);
  if (const QImage* kept = store.Find(look)) return DrawKeptPicture(painter, part.topLeft(), *kept);
  painter.end();
  paint();
  if (stillSame(look)) store.Keep(std::move(look), target->copy(painted.boundingRect()));
}

}  // namespace vcl
