#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/labels/ArticleLabelRules.h"

namespace {

using namespace kvmod::labels;

TEST(ArticleLabelRules, LayoutLabelsPerPositionSkipCountAndLineDistance) {
  const struct {
    double setting;
    int layout;
  } layouts[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {3.7, 3}, {4, 1}, {-2, 1}};
  for (const auto& c : layouts) EXPECT_EQ(ArticleLabelLayout(c.setting), c.layout) << c.setting;
  EXPECT_EQ(LabelsPerPosition(0), 1);
  EXPECT_EQ(LabelsPerPosition(-3), 1);
  EXPECT_EQ(LabelsPerPosition(3), 3);
  EXPECT_EQ(LabelsPerPosition(2.9), 2);
  for (double accepted : {0.0, 1.0, 99.0}) EXPECT_TRUE(SkipCountAccepted(accepted)) << accepted;
  for (double refused : {-1.0, 100.0, 1000.0}) EXPECT_FALSE(SkipCountAccepted(refused)) << refused;
  EXPECT_EQ(StripLineDistance(34), 8);
  EXPECT_EQ(StripLineDistance(34.9), 8);
  EXPECT_EQ(StripLineDistance(35), 10);
  EXPECT_EQ(TwoDigitYear("01.12.2026"), "26");
  EXPECT_EQ(TwoDigitYear("1.1.26"), "");
  EXPECT_EQ(TwoDigitYear(""), "");
  EXPECT_EQ(LabelDescription(std::string(45, 'x')), std::string(40, 'x'));
}

std::vector<LabelPosition> Positions(int count) {
  std::vector<LabelPosition> positions;
  for (int i = 1; i <= count; ++i)
    positions.push_back({"A-" + std::to_string(i), "Artikel " + std::to_string(i), i * 1.5, static_cast<double>(i)});
  return positions;
}

// Seven positions in strips of three: 1 to 3, 4 to 6 and 7 alone; the second label's price
// is the second position's; a strip count outside 1 to 7 keeps to it.
TEST(ArticleLabelRules, StripsOfLayoutOne) {
  const std::vector<LabelStrip> strips = StripsOf(Positions(7), 3);
  ASSERT_EQ(strips.size(), 3u);
  EXPECT_EQ(strips[0].text[0], "Art.Nr. A-1");
  EXPECT_EQ(strips[0].text[1], "Art.Nr. A-2");
  EXPECT_EQ(strips[0].price[1], 3.0);
  EXPECT_EQ(strips[0].text[3], "");
  EXPECT_EQ(strips[1].text[0], "Art.Nr. A-4");
  EXPECT_EQ(strips[2].text[0], "Art.Nr. A-7");
  EXPECT_EQ(strips[2].text[1], "");
  EXPECT_EQ(strips[2].price[1], 0.0);
  EXPECT_EQ(StripsOf(Positions(7), 9).size(), 1u);
  EXPECT_EQ(StripsOf(Positions(7), 0).size(), 7u);
  EXPECT_TRUE(StripsOf({}, 3).empty());
  EXPECT_EQ(StripsOf({{"", "ohne", 5, 1}}, 3)[0].text[0], "Art.Nr. ");
}

// Two labels a position, three articles a row: A, A, B and then B alone.
TEST(ArticleLabelRules, RowsOfLayoutThree) {
  const std::vector<ArticleRow> rows = ArticleRowsOf(Positions(2), 3, 2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0].article, "A-1");
  EXPECT_EQ(rows[0][1].article, "A-1");
  EXPECT_EQ(rows[0][2].article, "A-2");
  EXPECT_EQ(rows[1][0].article, "A-2");
  EXPECT_TRUE(rows[1][0].present);
  EXPECT_FALSE(rows[1][1].present);
  EXPECT_EQ(rows[1][1].article, "");
  EXPECT_EQ(rows[1][2].price, 0.0);
  EXPECT_EQ(rows[0][2].quantity, 2.0);
  EXPECT_EQ(ArticleRowsOf(Positions(3), 1, 1).size(), 3u);
  EXPECT_EQ(ArticleRowsOf(Positions(3), 0, 1).size(), 3u);
  EXPECT_EQ(ArticleRowsOf(Positions(1000), 3, 3).size(), 1000u);
}

}  // namespace

namespace {

// Which slot each label takes and after which labels a row is written.
struct SlotRun {
  std::vector<int> slots;
  std::vector<int> rowsWrittenAfter;
  bool openAtEnd = false;
};

SlotRun RunSlots(int perRow, int limit, int labels) {
  LabelSlots slots(perRow, limit);
  SlotRun run;
  for (int label = 1; label <= labels; ++label) {
    run.slots.push_back(slots.Slot());
    if (slots.Placed()) run.rowsWrittenAfter.push_back(label);
  }
  run.openAtEnd = slots.RowOpen();
  return run;
}

// Ten labels four to a row: rows after 4 and 8, labels 9 and 10 left in an open row; settings
// outside 1..limit are kept inside, so no label is lost and no row overflows.
TEST(ArticleLabelRules, LabelSlotsCountAndClamp) {
  const SlotRun four = RunSlots(4, 7, 10);
  EXPECT_EQ(four.slots, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1}));
  EXPECT_EQ(four.rowsWrittenAfter, (std::vector<int>{4, 8}));
  EXPECT_TRUE(four.openAtEnd);
  const struct {
    int perRow, limit, expected;
  } clamps[] = {{0, 7, 1}, {-5, 7, 1}, {1, 7, 1}, {7, 7, 7}, {8, 7, 7}, {40, 7, 7}, {4, 3, 3}, {3, 3, 3}, {2, 3, 2}};
  for (const auto& c : clamps) EXPECT_EQ(LabelSlots(c.perRow, c.limit).PerRow(), c.expected) << c.perRow << "/" << c.limit;
  const SlotRun eight = RunSlots(8, 7, 7);
  EXPECT_EQ(eight.rowsWrittenAfter, (std::vector<int>{7}));
  EXPECT_FALSE(eight.openAtEnd);
  EXPECT_EQ(RunSlots(0, 3, 2).rowsWrittenAfter, (std::vector<int>{1, 2}));
}

}  // namespace
