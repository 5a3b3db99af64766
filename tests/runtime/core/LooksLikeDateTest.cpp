#include "core/StrUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LooksLikeDate, NeedsTwoPeriodsAndAConvertibleDate) {
  const struct {
    const char* text;
    bool date;
  } rows[] = {
      {"01.02.1999", true},
      {"\"01.02.1999\"", true},
      {"1.2.3", true},
      {"01.02.1999 12:00", true},
      {" 3.01.2003", true},
      {"1.5", false},       // one period: a number
      {"1,5", false},
      {"1.2", false},       // a date to the converter, but only one period
      {"31.02.2020", false},
      {"a.b.c", false},
      {"1.2.3.4", false},
      {"...", false},
      {"", false},
      {"\"", false},
      {"01.02.1999>02.01.1999", false},
  };
  for (const auto& row : rows) EXPECT_EQ(kv::LooksLikeDate(row.text), row.date) << row.text;
}

TEST(LooksLikeDate, NeverRaisesOnLongOrOddTexts) {
  EXPECT_FALSE(kv::LooksLikeDate(std::string(10000, '.')));
  EXPECT_FALSE(kv::LooksLikeDate(std::string(5000, '9') + ".1.2000"));
  EXPECT_FALSE(kv::LooksLikeDate(std::string("1.\0.2000", 8)));
}

}  // namespace
