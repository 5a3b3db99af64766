#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "library/article/BillOfMaterialsRules.h"

namespace {

using namespace kvlib::article;

double Cents(double value) { return std::round(value * 100) / 100; }

TEST(BillOfMaterialsRules, TheKeyHoldsBothNumbersBetweenItsMarks) {
  EXPECT_EQ(BillOfMaterialsKey("4711", "A-12"), ">4711.A-12<");
  const std::string fifteen(15, 'X');
  EXPECT_EQ(BillOfMaterialsKey(fifteen, fifteen).size(), kBillOfMaterialsKeyLength);
  EXPECT_EQ(BillOfMaterialsKey("a'b", "c"), ">a'b.c<");
}

// 0 is stored as 1; the roll-up counts the stored quantity rounded half up.
TEST(BillOfMaterialsRules, QuantitiesStoredAndRolledUp) {
  const double cases[][3] = {
      {0, 1, 1}, {0.3, 0.3, 0}, {0.4, 0.4, 0}, {0.5, 0.5, 1}, {2.5, 2.5, 3},
      {2.49, 2.49, 2}, {3, 3, 3}, {-2.5, -2.5, -2}, {-0.6, -0.6, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    EXPECT_DOUBLE_EQ(StoredQuantity(c[0]), c[1]);
    EXPECT_DOUBLE_EQ(RolledUpQuantity(c[0]), c[2]);
  }
}

// 10.00 US$ (rate 2) into EUR (rate 1) three times gives 60.00; a rate of 0 counts as 1.
TEST(BillOfMaterialsRules, ComponentPricesInTheArticlesCurrency) {
  EXPECT_DOUBLE_EQ(ConvertedPrice(3, 10.00, 2, 1, &Cents), 60.00);
  EXPECT_DOUBLE_EQ(ConvertedPrice(0.5, 10.01, 1, 1, &Cents), 5.01);
  EXPECT_DOUBLE_EQ(ConvertedPrice(1, 10.00, 1, 3, &Cents), 3.33);
  EXPECT_DOUBLE_EQ(ConvertedPrice(2, 4.00, 0, 0, &Cents), 8.00);
  EXPECT_DOUBLE_EQ(ConvertedPrice(0, 99.99, 2, 1, &Cents), 0);
}

// A position of 0 pieces counts as 1; both quantities are cut.
TEST(BillOfMaterialsRules, ThePiecesAPositionNeeds) {
  const double cases[][3] = {{4, 3, 12}, {0, 3, 3}, {3, 2, 6}, {3, 2.5, 6}, {2.9, 0.3, 0}, {0.5, 2, 2}, {-2, 3, -6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c[0]) + " x " + std::to_string(c[1]));
    EXPECT_EQ(ComponentDemand(c[0], c[1]), static_cast<long long>(c[2]));
  }
  EXPECT_EQ(ComponentDemand(4, 3) + ComponentDemand(0, 3), 15);
}

PrintRow Component(int index, const char* number, long long pieces, const char* designation) {
  PrintRow row;
  row.index = index;
  row.alpha2 = number;
  row.zahl1 = pieces;
  row.alpha4 = designation;
  return row;
}

// The journal's block after running number 4: the article with its first component, the
// second component (2.9 cut to 2, gone from the article table), a number left out and the
// closing row.
TEST(BillOfMaterialsRules, AJournalBlockOfAnArticle) {
  const std::vector<ListedComponent> components{{"X-1", 3, "Rohteil X", 0, 0, "Normal"}, {"Y-1", 2.9, "", 0, 0, ""}};
  PrintRow first = Component(5, "X-1", 3, "Rohteil X");
  first.alphaIndex = "A-1";
  first.alpha1 = "Baugruppe";
  first.alpha3 = "L-7";
  PrintRow closing;
  closing.index = 8;
  EXPECT_EQ(ListBlock({"A-1", "Baugruppe", "L-7", std::nullopt}, components, 4),
            (std::vector<PrintRow>{first, Component(6, "Y-1", 2, ""), closing}));
  // Without components only the closing row, after the number the first row would have had.
  PrintRow only;
  only.index = 2;
  EXPECT_EQ(ListBlock({"A-1", "", "", std::nullopt}, {}, 0), std::vector<PrintRow>{only});
}

// With the article's order stock of 4: the pieces needed, and available = stock + ordered
// less them, except for the codes whose stock the confirmation books.
TEST(BillOfMaterialsRules, ARawPartsBlockWithTheStockFigures) {
  struct Case {
    const char* code;
    long long available;
  };
  for (const Case& c : {Case{"Normal", 10 + 5 - 8}, Case{"Auftragsbest\xE4tigung", 15}, Case{"Immer Buchen", 15}}) {
    SCOPED_TRACE(c.code);
    const auto rows = ListBlock({"A-1", "B", "", 4}, {{"X-1", 2.5, "Rohteil", 10, 5, c.code}}, 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].zahl1, 2);
    EXPECT_EQ(rows[0].zahl2, 10);
    EXPECT_EQ(rows[0].zahl3, 8);
    EXPECT_EQ(rows[0].zahl4, 5);
    EXPECT_EQ(rows[0].zahl5, c.available);
  }
}

}  // namespace
