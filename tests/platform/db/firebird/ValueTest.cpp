#include "db/firebird/Error.h"
#include "db/firebird/Procedure.h"
#include "db/firebird/Value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using db::fb::Decimal;

TEST(FbDecimal, TextsRoundTrip) {
  const struct {
    const char* text;
    Decimal value;
  } cases[] = {
      {"0", {0, 0}},
      {"12.5000", {125000, 4}},
      {"-0.0001", {-1, 4}},
      {"0.05", {5, 2}},
      {"999999999999999999", {999999999999999999, 0}},
      {"-99999999999999.9999", {-999999999999999999, 4}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Decimal::Parse(c.text), c.value) << c.text;
    EXPECT_EQ(c.value.ToString(), c.text) << c.text;
  }
}

TEST(FbDecimal, ParseKeepsTheWrittenScale) {
  EXPECT_EQ(Decimal::Parse("1."), (Decimal{1, 0}));
  EXPECT_EQ(Decimal::Parse(".5"), (Decimal{5, 1}));
  EXPECT_EQ(Decimal::Parse("000012.30"), (Decimal{1230, 2}));
}

TEST(FbDecimal, RefusesWhatIsNoDecimal) {
  for (const char* text : {"", "-", ".", "1,5", "1.2.3", "+1", " 1", "1e5", "1234567890123456789"}) {
    EXPECT_THROW(Decimal::Parse(text), db::fb::Error) << text;
  }
}

TEST(FbDecimal, SmallestInt64HasAText) {
  EXPECT_EQ((Decimal{std::numeric_limits<std::int64_t>::min(), 4}).ToString(), "-922337203685477.5808");
}

TEST(FbStoredName, UpperCasesPlainIdentifiers) {
  EXPECT_EQ(db::fb::StoredName("ku_gen"), "KU_GEN");
  EXPECT_EQ(db::fb::StoredName("Proc$1"), "PROC$1");
}

TEST(FbStoredName, RefusesAnythingThatCouldChangeTheStatement) {
  for (const char* name : {"", "1ABC", "A B", "A\"B", "A;DROP", "_A", "ÄRGER", "A-B",
                           "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"}) {
    EXPECT_THROW(db::fb::StoredName(name), db::fb::Error) << name;
  }
}

}  // namespace
