// A process-wide store of drawn looks as pictures, bounded in kilobytes, the ones used longest
// ago going first: shared by the painters that copy a look they drew before (cells, labels, edits).
#pragma once

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <utility>

namespace vcl {

template <class Look>
class PictureStore {
public:
  explicit PictureStore(qsizetype kilobytes) : m_pictures(kilobytes) {}

  const QImage* Find(const Look& look) { return m_pictures.object(look); }
  void Keep(Look look, QImage pixels) {
    auto* kept = new QImage(std::move(pixels));
    m_pictures.insert(std::move(look), kept, std::max<qsizetype>(1, kept->sizeInBytes() / 1024));
  }

private:
  QCache<Look, QImage> m_pictures;
};

// Draws a kept picture at `at` with the very pixels the drawing left (no blending).
inline void DrawKeptPicture(QPainter& painter, QPoint at, const QImage& picture) {
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(at, picture);
  painter.restore();
}

}  // namespace vcl
