// A push button's drawn looks kept as pictures: the card repaints its buttons at every fresh
// sheet and page change, and laying out and shaping the caption was most of each paint. A
// click alone paints two looks (pressed, released), focus two more: the last few are kept.
// A picture is drawn on the button's own fill in the format of the image painted on, so
// that its pixels are those of a drawing in place (text blends by the target's format).
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStyleOptionButton>
#include <cstddef>
#include <vector>

class QPushButton;
class QPainter;

namespace vcl {

// The image a painter draws into, for a raster painter on an image (a widget's backing
// store) only; else none.
const QImage* PictureTarget(QPainter& painter);

// Whole pixels, no scaling, full opacity, plain drawing: a copy lands where a drawing would.
bool CopiesLikeADrawing(const QPainter& painter);

class ButtonPicture {
public:
  // Draws the button as the style does with option, from a picture drawn before for the
  // same look (size, state, palette, caption, font, features, fill, format).
  void Paint(const QPushButton& button, QPainter& painter, const QStyleOptionButton& option);

private:
  struct Look {
    QSize size;
    int state = 0;
    int direction = 0;
    qint64 palette = 0;
    int features = 0;
    QString text;
    QFont font;
    qreal ratio = 0;
    QRgb fill = 0;
    int format = 0;
    bool operator==(const Look&) const = default;
  };
  struct Picture {
    Look look;
    QImage pixels;
  };
  static constexpr std::size_t kKept = 4;

  std::vector<Picture> m_pictures;  // the one used last at the back
};

}  // namespace vcl
