// A push button's drawn looks kept as pictures: the card repaints its buttons at every fresh
// sheet and page change, and laying out and shaping the caption was most of each paint. A
// click alone paints two looks (pressed, released), focus two more: the last few are kept.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>
#include <cstddef>
#include <vector>

class QPushButton;
class QPainter;

namespace vcl {

class ButtonPicture {
public:
  // Draws the button as the style does with option, from a picture drawn before for the
  // same look (size, state, palette, caption, font, features).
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
    bool operator==(const Look&) const = default;
  };

  struct Picture {
    Look look;
    QPixmap pixels;
  };
  static constexpr std::size_t kKept = 4;

  std::vector<Picture> m_pictures;  // the one used last at the back
};

}  // namespace vcl
