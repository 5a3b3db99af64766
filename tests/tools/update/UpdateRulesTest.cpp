// The update's start rule, the date check, without a run.
#include <gtest/gtest.h>

#include <string>

#include "UpdateRules.h"
#include "base/DateTime.h"

namespace {

TEST(UpdateRules, TheNinthCharacterOfTheDateTimeTellsATwoDigitYear) {
  EXPECT_TRUE(tovupd::TwoDigitYear("17.12.26 09:10:00"));
  EXPECT_FALSE(tovupd::TwoDigitYear("17.12.2026 09:10:00"));
  EXPECT_FALSE(tovupd::TwoDigitYear("17.12.2"));
}

// What the System's DateTime gives under each date format, at the turns of the century: only
// a blank 9th character counts, so a short day or month moves a two-digit year past the test.
TEST(UpdateRules, TheStartCheckReadsTheNinthCharacterOfEveryDateTimeFormat) {
  struct Case {
    const char* format;
    int year, month, day;
    const char* text;
    bool twoDigits;
  };
  const Case cases[] = {
      {"dd.mm.yyyy hh:nn:ss", 2026, 12, 17, "17.12.2026 09:05:07", false},
      {"dd.mm.yy hh:nn:ss", 2026, 12, 17, "17.12.26 09:05:07", true},
      {"dd.mm.yy hh:nn:ss", 1999, 12, 31, "31.12.99 09:05:07", true},
      {"dd.mm.yy hh:nn:ss", 2000, 1, 1, "01.01.00 09:05:07", true},
      {"dd.mm.yy", 2049, 6, 30, "30.06.49", false},
      {"d.m.yy h:nn:ss", 2026, 1, 5, "5.1.26 9:05:07", false},
      {"d.mm.yy hh:nn:ss", 2026, 1, 5, "5.01.26 09:05:07", false},
      {"dd.mm.yy  hh:nn:ss", 2026, 1, 5, "05.01.26  09:05:07", true},
      {"yyyy-mm-dd hh:nn:ss", 2026, 12, 17, "2026-12-17 09:05:07", false},
      {"dd.mm.yyyy", 1900, 1, 1, "01.01.1900", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const base::TDateTime at = base::EncodeDate(c.year, c.month, c.day) + base::EncodeTime(9, 5, 7, 0);
    const std::string text = base::FormatDateTime(c.format, at);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(tovupd::TwoDigitYear(text), c.twoDigits);
  }
  // The run-time's own DateTime has four digits, so the update goes on.
  EXPECT_FALSE(tovupd::TwoDigitYear(base::DateTimeToStr(base::Now())));
}

}  // namespace
