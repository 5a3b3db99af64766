// An edit's drawn look kept as a picture, while the user is not in it: a card shows the same
// texts again in its fields (an emptied sheet, the stock figures of the next article, the
// fields of a document read again), and the toolkit shapes the text anew at each paint of an
// edit. The picture is what the toolkit's own paint left in the window's image the last time
// it painted the edit, so its pixels are that paint's; it stands in while all that paint
// depends on stays the same (size, shown text, scroll offset and caret place, alignment,
// margins, frame, font, palette, state, the one opaque colour the edit is filled with, the
// image's format). An edit with the focus, a selection or a placeholder paints as the
// toolkit paints it, and so does a paint that moves the text's scroll offset (the edit's own
// state, which a copy would leave behind). The pictures of all edits share one bounded store;
// only texts an edit comes back to are kept.
#pragma once

#include <QLineEdit>
#include <QString>
#include <cstddef>

class QPaintEvent;

namespace vcl {

// A line edit that paints from the picture of its look, else as QLineEdit paints, whose
// result becomes the look's picture when it covered the edit.
class PictureLineEdit : public QLineEdit {
public:
  using QLineEdit::QLineEdit;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  // Whether the text shown was shown before, of late; else it becomes one of those. A look
  // is only looked for, and kept, when its text comes again: most texts a card reads on to
  // are new, and for them the look would cost more than it saves.
  bool ShownBefore(const QString& text);

  static constexpr int kRecentTexts = 64;
  size_t m_recent[kRecentTexts] = {};  // hashes of the texts shown of late
  int m_nextRecent = 0;
};

}  // namespace vcl
