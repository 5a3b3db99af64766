#include "data/v3/V3Definition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kv::BuildLayout;
using kv::Kv3DefinitionLine;
using kv::ParseDefinitionLine;

struct LineCase {
  const char* line;
  bool describesField;
  const char* name;
  std::uint32_t count;
  std::uint16_t length;
  bool isAlpha;
  std::uint16_t decimals;
};

TEST(V3Definition, ParsesLines) {
  const LineCase cases[] = {
      {"BETRAG 10 N 2", true, "BETRAG", 1, 8, false, 2},
      {"NAME 30", true, "NAME", 1, 30, true, 0},
      {"POS(3) 5 N", true, "POS(3)", 3, 5, false, 0},
      {"MATRIX(3,4) 2 A", true, "MATRIX(3,4)", 12, 2, true, 0},
      {"  ort 25 .", true, "ORT", 1, 25, true, 0},
      {"PLZ 5 ,", true, "PLZ", 1, 5, true, 0},
      {"MENGE 7 n3", true, "MENGE", 1, 4, false, 3},
      {"WERT(5) = 4 N", true, "WERT(5)", 1, 4, false, 0},
      {"X 5 Q", false, "X", 1, 0, true, 0},
      {"KOMMENTAR", false, "KOMMENTAR", 1, 0, true, 0},
      {"F(2)7 N", false, "F(2)7", 2, 0, true, 0},
  };
  for (const LineCase& c : cases) {
    Kv3DefinitionLine line;
    ASSERT_EQ(ParseDefinitionLine(c.line, line), c.describesField) << c.line;
    EXPECT_EQ(line.name, c.name) << c.line;
    EXPECT_EQ(line.count, c.count) << c.line;
    if (!c.describesField) continue;
    EXPECT_EQ(line.length, c.length) << c.line;
    EXPECT_EQ(line.isAlpha, c.isAlpha) << c.line;
    EXPECT_EQ(line.decimals, c.decimals) << c.line;
  }
}

TEST(V3Definition, ArrayLinesGiveNumberedFields) {
  const std::vector<std::string> lines = {"POS(3) 5 N", "X 5 Q", "", "NAME 30"};
  const kv::Kv3Layout layout = BuildLayout(lines, {});
  ASSERT_EQ(layout.fields.size(), 4u);
  EXPECT_EQ(layout.fields[0].name, "POS(3)_1");
  EXPECT_EQ(layout.fields[2].name, "POS(3)_3");
  EXPECT_EQ(layout.fields[3].name, "NAME");
  EXPECT_FALSE(layout.fields[0].isAlpha);
  EXPECT_TRUE(layout.fields[3].isAlpha);
}

TEST(V3Definition, OffsetsCountTheBytesFieldsOccupy) {
  // BETRAG 10 N 2: 2 integer groups and 1 decimal group, 8 bytes (not its 10 digits);
  // POS(3) 5 N: three fields of 2 + 2 x 2 bytes.
  const std::vector<std::string> lines = {"BETRAG 10 N 2", "NAME 20", "POS(3) 5 N", "ORT 10"};
  const kv::Kv3Layout layout = BuildLayout(lines, {});
  const std::uint32_t expected[] = {0, 8, 28, 34, 40, 46};
  ASSERT_EQ(layout.fields.size(), std::size(expected));
  for (std::size_t i = 0; i < layout.fields.size(); ++i) EXPECT_EQ(layout.fields[i].offset, expected[i]) << i;
}

TEST(V3Definition, KeyFieldsAreFoundByTheirRealOffset) {
  const std::vector<std::string> lines = {"BETRAG 10 N 2", "NAME 20", "POS(3) 5 N", "ORT 10"};
  // Index 1 on ORT (offset 46), index 2 on NAME (offset 8), index 3 on POS(3)_2.
  const std::uint16_t keyOffsets[] = {46, 8, 34};
  const kv::Kv3Layout layout = BuildLayout(lines, keyOffsets);
  ASSERT_EQ(layout.indexes.size(), 3u);
  EXPECT_EQ(layout.indexes[0].name, "NAME");
  EXPECT_EQ(layout.indexes[0].number, 2);
  EXPECT_EQ(layout.indexes[1].name, "POS(3)");
  EXPECT_EQ(layout.indexes[1].number, 3);
  EXPECT_EQ(layout.indexes[2].name, "ORT");
  EXPECT_EQ(layout.indexes[2].number, 1);
  EXPECT_FALSE(layout.fields[0].isKey);
  EXPECT_TRUE(layout.fields[1].isKey);
  EXPECT_FALSE(layout.fields[2].isKey);
  EXPECT_TRUE(layout.fields[3].isKey);
  EXPECT_TRUE(layout.fields[5].isKey);
}

}  // namespace
