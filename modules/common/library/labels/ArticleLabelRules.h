// The rules of price-marking labels for articles as functions of texts and numbers: the
// layout a setting selects, the labels per position, the skip count the dialog accepts, the
// line distance of a strip, the two-digit year of a price date, and the packing of a
// document's positions into print-field rows of the three layouts (strips of up to seven
// labels, one label a row, rows of up to three articles). Nothing here calls a service; the
// label runs write the rows and the record requests print them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kvmod::labels {

// PROTAB_ZAHL35: 2 and 3 select layouts 2 and 3, every other value layout 1.
int ArticleLabelLayout(double setting);
// PROTAB_ZAHL36: the labels per position of layout 3, its whole part; 0 or less is 1.
int LabelsPerPosition(double setting);
// The skip dialog takes 0 to 99.
bool SkipCountAccepted(double count);
// A strip lower than 35 puts its three lines 8 apart, else 10.
int StripLineDistance(double stripHeight);
// Characters 9 and 10 of a date written dd.mm.yyyy; empty when the text is shorter.
std::string TwoDigitYear(std::string_view date);

// A position as the labels read it.
struct LabelPosition {
  std::string article;
  std::string description;
  double price = 0;
  double quantity = 0;
};

// Layout 1: a strip of up to perStrip (1 to 7) labels, each "Art.Nr. " + article and its
// price; labels without a position empty, price 0.
struct LabelStrip {
  std::array<std::string, 7> text;
  std::array<double, 7> price{};
};
std::vector<LabelStrip> StripsOf(const std::vector<LabelPosition>& positions, int perStrip);

// Layout 3: rows of up to perRow (1 to 3) articles, each position copies times in succession;
// an article slot without a position is empty (present false).
struct ArticleSlot {
  bool present = false;
  std::string article;
  std::string description;  // the first 40 characters
  double quantity = 0;
  double price = 0;
};
using ArticleRow = std::array<ArticleSlot, 3>;
std::vector<ArticleRow> ArticleRowsOf(const std::vector<LabelPosition>& positions, int perRow, int copies);

// The slot counter of a label row of up to `limit` labels (layout 1: 7, layout 3: 3): a
// setting outside 1..limit would write no row or lose slots, so it is kept inside.
class LabelSlots {
 public:
  LabelSlots(int perRow, int limit);
  int PerRow() const { return perRow_; }
  // The slot the next label takes, from 0; 0 starts a new row.
  int Slot() const { return slot_; }
  bool RowOpen() const { return slot_ != 0; }
  // After a label was put into its slot: true when the row is full and is to be written.
  bool Placed();

 private:
  int perRow_;
  int slot_ = 0;
};

// The first 40 characters of a description.
std::string LabelDescription(std::string_view description);

}  // namespace kvmod::labels
