// The rules of article labels (ArticleLabelRules.h).
#include "library/labels/ArticleLabelRules.h"

#include <cmath>

namespace kvmod::labels {

namespace {

// Turns settings into usable layout values and packs a document's positions into rows. Both
// packers use one scheme, a column counter that opens a row at 0 and wraps at the clamped width;
// LabelSlots keeps the same count without holding any rows.
int Clamped(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

int ArticleLabelLayout(double setting) {
  const int layout = static_cast<int>(std::trunc(setting));
  return layout == 2 || layout == 3 ? layout : 1;
}

int LabelsPerPosition(double setting) {
  const double whole = std::trunc(setting);
  // The limits are checked on the double, so a huge setting becomes 999 before any cast to int;
  // 0.5 is cut to 0 and gives 1.
  return whole <= 0 ? 1 : whole > 999 ? 999 : static_cast<int>(whole);
}

bool SkipCountAccepted(double count) { return count >= 0 && count <= 99; }

int StripLineDistance(double stripHeight) { return stripHeight < 35 ? 8 : 10; }

std::string TwoDigitYear(std::string_view date) {
  return date.size() >= 10 ? std::string(date.substr(8, 2)) : std::string();
}

std::string LabelDescription(std::string_view description) { return std::string(description.substr(0, 40)); }

// A strip of more than seven labels or of none would lose positions: the count is kept to 1..7.
std::vector<LabelStrip> StripsOf(const std::vector<LabelPosition>& positions, int perStrip) {
  const int per = Clamped(perStrip, 1, 7);
  std::vector<LabelStrip> strips;
  int column = 0;
  for (const LabelPosition& position : positions) {
    // A strip is opened only when a position needs it: no positions give no strips, and 8
    // positions at 7 per strip give two.
    if (column == 0) strips.emplace_back();
    strips.back().text[static_cast<std::size_t>(column)] = "Art.Nr. " + position.article;
    strips.back().price[static_cast<std::size_t>(column)] = position.price;
    if (++column == per) column = 0;
  }
  return strips;
}

LabelSlots::LabelSlots(int perRow, int limit) : perRow_(Clamped(perRow, 1, limit < 1 ? 1 : limit)) {}

bool LabelSlots::Placed() {
  if (++slot_ < perRow_) return false;
  slot_ = 0;
  return true;
}

std::vector<ArticleRow> ArticleRowsOf(const std::vector<LabelPosition>& positions, int perRow, int copies) {
  const int per = Clamped(perRow, 1, 3);
  std::vector<ArticleRow> rows;
  int column = 0;
  for (const LabelPosition& position : positions)
    for (int copy = 0; copy < copies; ++copy) {
      // The column runs on across positions: A and B with two copies at three per row give A A B,
      // then B. Copies of 0 or less add nothing.
      if (column == 0) rows.emplace_back();
      rows.back()[static_cast<std::size_t>(column)] = {true, position.article, LabelDescription(position.description),
                                                       position.quantity, position.price};
      if (++column == per) column = 0;
    }
  return rows;
}

}  // namespace kvmod::labels
