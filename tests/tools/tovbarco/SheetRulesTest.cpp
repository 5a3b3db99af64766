#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SheetRules.h"

namespace {

using namespace tovbarco;

TEST(TovbarcoCall, OptionsAndWrongWords) {
  const std::optional<Call> plain = ReadCall({});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->pdf, "");
  EXPECT_TRUE(plain->open);
  const std::optional<Call> both = ReadCall({"--nicht-oeffnen", "--pdf", "/tmp/a b.pdf"});
  ASSERT_TRUE(both);
  EXPECT_EQ(both->pdf, "/tmp/a b.pdf");
  EXPECT_FALSE(both->open);
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"--pdf"}, {"--pdf", ""}, {"x.pdf"}, {"--oeffnen"}})
    EXPECT_FALSE(ReadCall(wrong)) << wrong.front();
}

// The rows come in any order and are labelled in index order; skipped rows stay blank.
TEST(TovbarcoLabels, IndexOrderAndBlankLabels) {
  const std::vector<Label> labels = LabelsOf({{3, "A-1", "-100001", "4,50 EUR"},
                                              {1, "", "", ""},
                                              {4, "A-1", "-100001", "4,50 EUR"},
                                              {2, "", "", ""},
                                              {5, "B-2", "-100002", "3,00 USD"}});
  ASSERT_EQ(labels.size(), 5u);
  EXPECT_TRUE(labels[0].blank);
  EXPECT_TRUE(labels[1].blank);
  EXPECT_FALSE(labels[2].blank);
  EXPECT_EQ(labels[2].article, "A-1");
  EXPECT_EQ(labels[4].barcode, "-100002");
  EXPECT_EQ(labels[4].price, "3,00 USD");
  EXPECT_TRUE(LabelsOf({}).empty());
}

TEST(TovbarcoSheet, PlacesRowByRowAndPageByPage) {
  const struct {
    int n, page;
    double left, top;
  } cases[] = {{0, 0, 0, 0}, {1, 0, 70, 0}, {2, 0, 140, 0}, {3, 0, 0, 37}, {23, 0, 140, 259}, {24, 1, 0, 0}, {50, 2, 140, 0}};
  for (const auto& c : cases) {
    const Place place = PlaceOf(c.n);
    EXPECT_EQ(place.page, c.page) << c.n;
    EXPECT_DOUBLE_EQ(place.leftMm, c.left) << c.n;
    EXPECT_DOUBLE_EQ(place.topMm, c.top) << c.n;
  }
}

// A Code 128 symbol starts with the 2-module bar of its start character and ends with the
// 2-module bar of the stop pattern; its bars lie inside its width, left to right.
TEST(TovbarcoSymbol, Code128BarsOfABarcodeText) {
  const Symbol symbol = Code128("-100001");
  ASSERT_TRUE(symbol.error.empty()) << symbol.error;
  ASSERT_FALSE(symbol.bars.empty());
  EXPECT_DOUBLE_EQ(symbol.bars.front().left, 0);
  EXPECT_DOUBLE_EQ(symbol.bars.front().width, 2);
  EXPECT_DOUBLE_EQ(symbol.bars.back().width, 2);
  EXPECT_DOUBLE_EQ(symbol.bars.back().left + symbol.bars.back().width, symbol.width);
  // Every Code 128 character is 11 modules, the stop pattern 13.
  EXPECT_EQ(static_cast<int>(symbol.width - 13) % 11, 0);
  for (std::size_t i = 1; i < symbol.bars.size(); ++i)
    EXPECT_GT(symbol.bars[i].left, symbol.bars[i - 1].left + symbol.bars[i - 1].width - 1e-6) << i;
  const Symbol other = Code128("-100002");
  ASSERT_EQ(other.width, symbol.width);
  bool differs = false;
  for (std::size_t i = 0; i < other.bars.size() && i < symbol.bars.size(); ++i)
    differs = differs || other.bars[i].left != symbol.bars[i].left || other.bars[i].width != symbol.bars[i].width;
  EXPECT_TRUE(differs || other.bars.size() != symbol.bars.size());
  const Symbol empty = Code128("");
  EXPECT_TRUE(empty.bars.empty());
  EXPECT_TRUE(empty.error.empty());
  // An umlaut is encoded too (Code 128 takes Latin-1).
  EXPECT_TRUE(Code128("Gr\xC3\xB6\xC3\x9F" "e").error.empty());
}

}  // namespace
