// A label's drawn look kept as a picture: a card repaints its captions and its hint line at
// every read and page change, and laying out and shaping their text was most of each paint.
// The picture is what the toolkit's own paint left in the window's image the last time the
// label painted whole and unclipped, so its pixels are that paint's; it stands in while all
// that paint depends on stays the same (size, text and its format, alignment, frame, font,
// palette, state, the one opaque colour the label is filled with, the image's format). For
// labels that show plain text only (no picture, no movie, no accelerator) and hold no shown
// controls; others paint as the toolkit paints them. The pictures of all labels share one
// store of a bounded size, the ones used longest ago going first: a card's lines come back to
// texts they showed before (stock figures, hints), and labels of one look share a picture.
#pragma once

#include <functional>

class QLabel;

namespace vcl {

// Paints label for its paint event: from the picture of the same look, else by paint (the
// toolkit's own paint), whose result becomes the look's picture when it covered the label.
void PaintLabelFromPicture(QLabel& label, const std::function<void()>& paint);

}  // namespace vcl
