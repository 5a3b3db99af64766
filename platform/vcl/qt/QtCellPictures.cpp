#include "vcl/qt/QtCellPictures.h"

#include <QHashFunctions>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QSize>
#include <algorithm>
#include <utility>

#include "vcl/qt/QtButtonPicture.h"
#include "vcl/qt/QtPictureStore.h"

namespace vcl {

namespace {

struct CellLook {
  QSize size;
  QPoint textAt;  // in the cell
  QString text;
  QFont font;
  int dpi = 0;
  QRgb pen = 0;
  QRgb fill = 0;
  int format = 0;
  bool operator==(const CellLook&) const = default;
};

size_t qHash(const CellLook& look, size_t seed = 0) {
  return qHashMulti(seed, look.size.width(), look.size.height(), look.textAt.x(), look.textAt.y(), look.text,
                    look.font, look.dpi, look.pen, look.fill, look.format);
}

// A few screens of cells, counted in kilobytes.
constexpr qsizetype kStoreKilobytes = 8 * 1024;

PictureStore<CellLook>& Store() {
  static auto* store = new PictureStore<CellLook>(kStoreKilobytes);  // for the process; widgets may outlive statics
  return *store;
}

}  // namespace

void DrawTextCell(QPainter& painter, const QRect& cell, QPoint textAt, const QString& text, const QFont& font,
                  QColor pen, QColor fill, const std::function<void()>& draw) {
  const QImage* target = PictureTarget(painter);
  if (target == nullptr || cell.isEmpty() || fill.alpha() != 255 || !CopiesLikeADrawing(painter)) return draw();
  CellLook look{cell.size(),      textAt - cell.topLeft(), text,        font, painter.device()->logicalDpiY(),
                pen.rgba(),       fill.rgba(),             static_cast<int>(target->format())};
  if (const QImage* kept = Store().Find(look)) return DrawKeptPicture(painter, cell.topLeft(), *kept);
  const QRect device = painter.deviceTransform().mapRect(cell);
  QRegion painted = painter.paintEngine()->systemClip();
  if (painted.isEmpty()) painted = target->rect();  // no system clip: the whole image
  draw();
  // Only a drawing of the whole cell leaves its look in the image.
  if (!target->rect().contains(device) || !(QRegion(device) - painted).isEmpty()) return;
  Store().Keep(std::move(look), target->copy(device));
}

}  // namespace vcl
