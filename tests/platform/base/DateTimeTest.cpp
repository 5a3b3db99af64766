#include "base/DateTime.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/Errors.h"

namespace {

int CurrentYear() {
  int year = 0, month = 0, day = 0;
  base::DecodeDate(base::Date(), year, month, day);
  return year;
}

std::string Text(base::TDateTime value) { return base::FormatDateTime("dd.mm.yyyy hh:nn:ss,zzz", value); }

TEST(DateTime, DaysCountFrom30December1899) {
  const struct {
    int year, month, day;
    double value;
  } rows[] = {
      {1899, 12, 30, 0},  {1899, 12, 29, -1},     {1900, 1, 1, 2},        {1900, 3, 1, 61},
      {2000, 1, 1, 36526}, {1, 1, 1, -693593},    {9999, 12, 31, 2958465}, {2024, 2, 29, 45351},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(base::EncodeDate(row.year, row.month, row.day), row.value) << row.year << '-' << row.month;
    int y = 0, m = 0, d = 0;
    base::DecodeDate(row.value, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, row.year * 10000 + row.month * 100 + row.day);
  }
}

TEST(DateTime, NegativeValuesCountTheTimeFromMidnight) {
  EXPECT_EQ(Text(-1.25), "29.12.1899 06:00:00,000");
  EXPECT_EQ(Text(-0.5), "30.12.1899 12:00:00,000");
  EXPECT_EQ(Text(-2.75), "28.12.1899 18:00:00,000");
  EXPECT_EQ(base::StrToDateTime("29.12.1899 06:00"), -1.25);
  EXPECT_EQ(base::StrToDateTime("30.12.1899 12:00"), 0.5);
}

TEST(DateTime, TimeRoundsToTheMillisecondAndCarriesIntoTheDay) {
  EXPECT_EQ(Text(0.99999999999), "31.12.1899 00:00:00,000");
  EXPECT_EQ(Text(base::EncodeTime(23, 59, 59, 999)), "30.12.1899 23:59:59,999");
  int h = 0, n = 0, s = 0, z = 0;
  base::DecodeTime(base::EncodeDate(2020, 5, 17) + base::EncodeTime(13, 45, 30, 250), h, n, s, z);
  EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + z, 134530250);
}

TEST(DateTime, ValuesOutOfRangeDecodeAsZero) {
  for (double value : {-693594.0, 2958466.0, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
    int y = 1, m = 1, d = 1;
    base::DecodeDate(value, y, m, d);
    EXPECT_EQ(y + m + d, 0) << value;
    EXPECT_NO_THROW(base::FormatDateTime("dddd d. mmmm yyyy c", value));
    const int dow = base::DayOfWeek(value);
    EXPECT_TRUE(dow >= 1 && dow <= 7);
  }
}

TEST(DateTime, LeapYears) {
  EXPECT_FALSE(base::IsLeapYear(1900));
  EXPECT_TRUE(base::IsLeapYear(2000));
  EXPECT_TRUE(base::IsLeapYear(2024));
  EXPECT_FALSE(base::IsLeapYear(2100));
  EXPECT_FALSE(base::IsLeapYear(2023));
  EXPECT_EQ(base::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(base::DaysInMonth(2000, 2), 29);
  base::TDateTime value = 0;
  EXPECT_FALSE(base::TryEncodeDate(1900, 2, 29, value));
  EXPECT_TRUE(base::TryEncodeDate(2000, 2, 29, value));
  EXPECT_THROW(base::StrToDate("29.02.1900"), base::ConvertError);
  EXPECT_EQ(base::DateToStr(base::StrToDate("29.02.2000")), "29.02.2000");
}

TEST(DateTime, EncodeRejectsWhatIsNoDateOrTime) {
  base::TDateTime value = 0;
  for (const auto& [y, m, d] : {std::tuple{0, 1, 1}, {10000, 1, 1}, {2020, 0, 1}, {2020, 13, 1}, {2020, 4, 31},
                                {2020, 1, 0}, {-5, 1, 1}})
    EXPECT_FALSE(base::TryEncodeDate(y, m, d, value)) << y << '-' << m << '-' << d;
  EXPECT_FALSE(base::TryEncodeTime(24, 0, 0, 0, value));
  EXPECT_FALSE(base::TryEncodeTime(0, 60, 0, 0, value));
  EXPECT_FALSE(base::TryEncodeTime(0, 0, 60, 0, value));
  EXPECT_FALSE(base::TryEncodeTime(0, 0, 0, 1000, value));
  EXPECT_FALSE(base::TryEncodeTime(-1, 0, 0, 0, value));
  try {
    base::EncodeDate(2020, 2, 30);
    FAIL() << "no exception";
  } catch (const base::ConvertError& e) {
    EXPECT_STREQ(e.what(), "Ungültiges Argument für Datumskodierung");
  }
  try {
    base::EncodeTime(25, 0, 0, 0);
    FAIL() << "no exception";
  } catch (const base::ConvertError& e) {
    EXPECT_STREQ(e.what(), "Ungültiges Argument für Zeitkodierung");
  }
}

TEST(DayOfWeek, CountsFromSundayAndIsoFromMonday) {
  EXPECT_EQ(base::DayOfWeek(0), 7);                               // 30.12.1899, a Saturday
  EXPECT_EQ(base::DayOfWeek(base::EncodeDate(2023, 1, 1)), 1);    // Sunday
  EXPECT_EQ(base::DayOfWeek(base::EncodeDate(2023, 1, 2)), 2);    // Monday
  EXPECT_EQ(base::DayOfTheWeek(base::EncodeDate(2023, 1, 1)), 7);
  EXPECT_EQ(base::DayOfTheWeek(base::EncodeDate(2023, 1, 2)), 1);
  EXPECT_EQ(base::DayOfWeek(-1.25), 6);                           // 29.12.1899, a Friday
  EXPECT_EQ(base::DayOfWeek(base::EncodeDate(1, 1, 1)), 2);       // Monday
}

TEST(WeekOfYear, FollowsIso8601) {
  const struct {
    int year, month, day, week;
  } rows[] = {
      {2021, 1, 1, 53},   // a Friday: last week of 2020
      {2026, 1, 1, 1},    // a Thursday
      {2027, 1, 1, 53},   // a Friday after a year that began on a Thursday
      {2022, 1, 1, 52},   // a Saturday
      {2024, 12, 30, 1},  // Monday of the week holding 2 January 2025
      {2025, 12, 29, 1},
      {2020, 12, 31, 53},
      {2019, 12, 30, 1},
      {2023, 6, 15, 24},
  };
  for (const auto& row : rows)
    EXPECT_EQ(base::WeekOfYear(base::EncodeDate(row.year, row.month, row.day) + 0.75), row.week)
        << row.day << '.' << row.month << '.' << row.year;
}

TEST(FormatDateTime, KnowsTheFormatLetters) {
  // Friday, 4 March 2005, 07:08:09,012
  const base::TDateTime morning = base::EncodeDate(2005, 3, 4) + base::EncodeTime(7, 8, 9, 12);
  const base::TDateTime evening = base::EncodeDate(2005, 3, 4) + base::EncodeTime(19, 5, 0, 0);
  const struct {
    const char* format;
    base::TDateTime value;
    const char* text;
  } rows[] = {
      {"c", morning, "04.03.2005 07:08:09"},
      {"", morning, "04.03.2005 07:08:09"},
      {"c", base::EncodeDate(2005, 3, 4), "04.03.2005"},
      {"c", base::EncodeDate(2005, 3, 4) + base::EncodeTime(0, 0, 0, 500), "04.03.2005"},
      {"d.m.yy", morning, "4.3.05"},
      {"dd/mm/yyyy", morning, "04.03.2005"},
      {"DD.MM.YYYY", morning, "04.03.2005"},
      {"ddd dddd", morning, "Fr Freitag"},
      {"mmm mmmm", morning, "Mrz März"},
      {"mmmmm", base::EncodeDate(2005, 12, 1), "Dezember"},
      {"ddddd", morning, "04.03.2005"},
      {"dddddd", morning, "Freitag, 4. März 2005"},
      {"y yyy", morning, "05 2005"},
      {"h:n:s", morning, "7:8:9"},
      {"hh:nn:ss", morning, "07:08:09"},
      {"hh:mm", morning, "07:08"},
      {"h 'Uhr' m", morning, "7 Uhr 8"},
      {"hhh nnn sss", morning, "07 08 09"},
      {"z zzz zzzz", morning, "12 012 012"},
      {"t", morning, "07:08"},
      {"tt", morning, "07:08:09"},
      {"hh am/pm", morning, "07 am"},
      {"hh am/pm", evening, "07 pm"},
      {"h AM/PM", evening, "7 PM"},
      {"h a/p", evening, "7 p"},
      {"hh:nn", evening, "19:05"},
      {"h ampm", evening, "7 "},
      {"aaa aaaa", morning, "Fr Freitag"},
      {"'dd' \"mm\" dd", morning, "dd mm 04"},
      {"'offen", morning, "offen"},
      {"x-q!", morning, "x-q!"},
      {"yyyy", base::EncodeDate(5, 6, 7), "0005"},
      {"dd.mm.yyyy", -1.25, "29.12.1899"},
  };
  for (const auto& row : rows) EXPECT_EQ(base::FormatDateTime(row.format, row.value), row.text) << row.format;
}

TEST(FormatDateTime, ShortFormsAreGerman) {
  const base::TDateTime value = base::EncodeDate(1999, 12, 31) + base::EncodeTime(23, 59, 58, 0);
  EXPECT_EQ(base::DateToStr(value), "31.12.1999");
  EXPECT_EQ(base::TimeToStr(value), "23:59:58");
  EXPECT_EQ(base::DateTimeToStr(value), "31.12.1999 23:59:58");
  EXPECT_EQ(base::DateTimeToStr(base::EncodeDate(1999, 12, 31)), "31.12.1999");
}

// The short date has a writer of its own: it must give what the format letters give, for
// every day, times of day, values before 1899 and those out of range.
TEST(FormatDateTime, ShortDateWriterMatchesTheFormatLetters) {
  std::vector<base::TDateTime> values = {0,    -1.25, -0.5, 0.99999999999, 36526.75, -693593, 2958465, 2958465.9999,
                                         -693594, 2958466, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                                         std::numeric_limits<double>::infinity()};
  for (double day = -693593; day <= 2958465; day += 997) values.push_back(day + 0.3);
  for (const base::TDateTime value : values) {
    const std::string general = base::FormatDateTime("dd/mm/yyyy", value);
    EXPECT_EQ(base::DateToStr(value), general) << value;
    EXPECT_EQ(base::FormatDateTime("dd.mm.yyyy", value), general) << value;
  }
  EXPECT_EQ(base::DateToStr(base::EncodeDate(5, 6, 7)), "07.06.0005");
  EXPECT_EQ(base::DateToStr(base::EncodeDate(2005, 3, 14) + 0.75), "14.03.2005");
  EXPECT_EQ(base::DateToStr(std::numeric_limits<double>::quiet_NaN()), "00.00.0000");
}

TEST(StrToDateTime, ReadsGermanDatesWithOptionalTime) {
  const int year = CurrentYear();
  const struct {
    const char* text;
    const char* expected;
  } rows[] = {
      {"30.12.1899", "30.12.1899 00:00:00,000"},
      {"24.12.1999", "24.12.1999 00:00:00,000"},
      {"1.2.2003", "01.02.2003 00:00:00,000"},
      {" 3.01.2003", "03.01.2003 00:00:00,000"},
      {"1. 2. 2003 ", "01.02.2003 00:00:00,000"},
      {"31.12.1999 23:59:59", "31.12.1999 23:59:59,000"},
      {"31.12.1999 8:05", "31.12.1999 08:05:00,000"},
      {"31.12.1999 12:30:15,500", "31.12.1999 12:30:15,500"},
      {"31.12.1999 12:30:15,5", "31.12.1999 12:30:15,005"},
      {"31.12.1999 1 PM", "31.12.1999 13:00:00,000"},
      {"31.12.1999 12 am", "31.12.1999 00:00:00,000"},
      {"31.12.1999 PM 3:00", "31.12.1999 15:00:00,000"},
      {"12:30", "30.12.1899 12:30:00,000"},
      {"5", "30.12.1899 05:00:00,000"},
      {"01.01.0001", "01.01.0001 00:00:00,000"},
      {"31.12.9999 23:59:59,999", "31.12.9999 23:59:59,999"},
      {"1.1.0100", "01.01.0100 00:00:00,000"},
  };
  for (const auto& row : rows) {
    base::TDateTime value = 0;
    ASSERT_TRUE(base::TryStrToDateTime(row.text, value)) << row.text;
    EXPECT_EQ(Text(value), row.expected) << row.text;
  }
  EXPECT_EQ(base::DateToStr(base::StrToDateTime("1.2")), "01.02." + std::to_string(year));
}

TEST(StrToDateTime, TwoDigitYearsFallIntoTheFiftyYearWindow) {
  // The hundred years from (this year - 50) on.
  const int base = CurrentYear() - 50;
  const auto twoDigits = [](int y) {
    std::string t = std::to_string(y % 100);
    return t.size() == 1 ? "0" + t : t;
  };
  int y = 0, m = 0, d = 0;
  base::DecodeDate(base::StrToDate("1.1." + twoDigits(base)), y, m, d);
  EXPECT_EQ(y, base);
  base::DecodeDate(base::StrToDate("1.1." + twoDigits(base - 1)), y, m, d);
  EXPECT_EQ(y, base + 99);
  base::DecodeDate(base::StrToDate("1.1.3"), y, m, d);
  EXPECT_EQ(y % 100, 3);
  EXPECT_TRUE(y >= base && y < base + 100);
  // Three and four digits stand as written.
  base::DecodeDate(base::StrToDate("1.1.099"), y, m, d);
  EXPECT_EQ(y, 99);
}

TEST(StrToDateTime, RejectsMalformedTexts) {
  for (const char* text : {"31.02.2020", "1.2.", "", " ", "abc", "29.02.1900", "32.1.2000", "0.1.2000", "1.13.2000",
                           "1.1.0000", "1.", ".", "..", "1..2000", "1.1.2000 x", "1.1.2000 12:",
                           "1.1.2000 12:3x", "1.1.2000 24:00", "1.1.2000 12:60", "1.1.2000 12:00:60",
                           "1.1.2000 13 PM", "1.1.2000 0 AM", "AM", "12.30", "1.2.3.4", "01.02.1999>02.01.1999",
                           "1.1.2000 12:00:00,1000", "-1.1.2000", "1,1,2000"}) {
    base::TDateTime value = 42;
    EXPECT_FALSE(base::TryStrToDateTime(text, value)) << '"' << text << '"';
    EXPECT_EQ(value, 42);
  }
}

TEST(StrToDateTime, LongDigitRunsAndTruncatedTextsNeverCrash) {
  const std::string digits(5000, '7');
  base::TDateTime value = 0;
  EXPECT_FALSE(base::TryStrToDateTime(digits, value));
  EXPECT_FALSE(base::TryStrToDateTime(digits + "." + digits + "." + digits, value));
  EXPECT_FALSE(base::TryStrToDateTime("1.1." + digits, value));
  EXPECT_FALSE(base::TryStrToDateTime("1.1.2000 " + digits + ":" + digits, value));
  // Leading zeros do not make a number large.
  EXPECT_TRUE(base::TryStrToDateTime(std::string(300, '0') + "1.1.2000", value));
  const std::string full = "24.12.1999 12:30:15,500";
  for (std::size_t n = 0; n <= full.size(); ++n) (void)base::TryStrToDateTime(full.substr(0, n), value);
}

TEST(StrToDateTime, FailuresCarryTheGermanMessages) {
  const auto message = [](auto convert, const char* text) {
    try {
      convert(text);
    } catch (const base::ConvertError& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  EXPECT_EQ(message(base::StrToDate, "31.02.2020"), "'31.02.2020' ist kein gültiges Datum");
  EXPECT_EQ(message(base::StrToTime, "25:00"), "'25:00' ist keine gültige Zeit");
  EXPECT_EQ(message(base::StrToDateTime, "abc"), "'abc' ist kein gültiges Datum und Zeit");
}

TEST(StrToDateTime, DateAndTimeAloneAreStrict) {
  base::TDateTime value = 0;
  EXPECT_FALSE(base::TryStrToDate("1.1.2000 12:00", value));
  EXPECT_FALSE(base::TryStrToDate("12:00", value));
  // A year takes digits up to 1000, so "1.1.10000" is 1.1.1000 and a time "0" after it.
  EXPECT_FALSE(base::TryStrToDate("1.1.10000", value));
  EXPECT_EQ(base::StrToDateTime("1.1.10000"), base::EncodeDate(1000, 1, 1));
  EXPECT_FALSE(base::TryStrToTime("1.1.2000", value));
  EXPECT_EQ(base::StrToTime(" 6:00 "), 0.25);
  EXPECT_EQ(base::StrToDate("2.1.1900 "), 3.0);
}

TEST(StrToDateTime, IgnoresTheLinuxLocale) {
  for (const char* locale : {"de_DE.UTF-8", "C"}) {
    ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale << " is missing; scripts/setup generates it";
    const base::TDateTime value = base::StrToDateTime("24.12.1999 12:30:15,500");
    EXPECT_EQ(base::FormatDateTime("dddd, d. mmmm yyyy hh:nn:ss,zzz", value), "Freitag, 24. Dezember 1999 12:30:15,500");
  }
  std::setlocale(LC_ALL, "C");
}

TEST(DateTime, NowIsTodayWithTheTime) {
  const base::TDateTime today = base::Date();
  const base::TDateTime now = base::Now();
  EXPECT_EQ(today, std::floor(today));
  EXPECT_GE(now, today);
  EXPECT_LT(now - today, 1.001);  // the day may turn between the two calls
  EXPECT_GT(today, base::EncodeDate(2020, 1, 1));
}

}  // namespace
