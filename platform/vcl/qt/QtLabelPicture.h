// A label's drawn look kept as a picture: a card repaints its captions and its hint line at
// every read and page change, and laying out and shaping their text was most of each paint.
// The picture is what the toolkit's own paint left in the window's image the last time the
// label painted whole and unclipped, so its pixels are that paint's; it stands in while all
// that paint depends on stays the same (size, text and its format, alignment, frame, font,
// palette, state, the one opaque colour the label is filled with, the image's format). For
// labels that show plain text only (no picture, no movie, no accelerator) and hold no shown
// controls; others paint as the toolkit paints them.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstddef>
#include <functional>
#include <vector>

class QLabel;

namespace vcl {

class LabelPicture {
public:
  // Paints label for its paint event: from the picture of the same look, else by paint (the
  // toolkit's own paint), whose result becomes the look's picture when it covered the label.
  void Paint(QLabel& label, const std::function<void()>& paint);

private:
  struct Look {
    QSize size;
    QString text;
    int format = 0;
    int alignment = 0;
    int margin = 0;
    int indent = 0;
    bool wordWrap = false;
    int frameStyle = 0;
    int lineWidth = 0;
    int midLineWidth = 0;
    QRect frameRect;
    QFont font;
    qint64 palette = 0;
    bool enabled = false;
    bool active = false;
    bool focus = false;
    int direction = 0;
    int foreground = 0;
    int interaction = 0;
    QRgb fill = 0;
    int imageFormat = 0;
    bool operator==(const Look&) const = default;
  };
  struct Picture {
    Look look;
    QImage pixels;
  };
  // A hint line that a step sets twice shows two texts in turn.
  static constexpr std::size_t kKept = 2;

  static Look LookOf(const QLabel& label, const QColor& fill, const QImage& target);

  std::vector<Picture> m_pictures;  // the one used last at the back
};

}  // namespace vcl
