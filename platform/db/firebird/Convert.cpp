// Dates count days since 17.11.1858 (the modified Julian day), times 1/10000 seconds
// since midnight; both on the proleptic Gregorian calendar.
#include "db/firebird/Convert.h"

#include "db/firebird/Error.h"

#include <cstdint>

namespace db::fb::convert {

namespace {

// Days since 1.1.1970 of a civil date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

Date CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

constexpr std::int64_t kMjdEpochFrom1970 = -40587;  // 17.11.1858

bool ValidDate(const Date& d) {
  if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  return d.day <= kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
}

}  // namespace

ISC_DATE ToIscDate(const Date& d) {
  if (!ValidDate(d))
    throw Error("Ungültiges Datum " + std::to_string(d.day) + "." + std::to_string(d.month) + "." +
                std::to_string(d.year));
  return static_cast<ISC_DATE>(DaysFromCivil(d.year, static_cast<unsigned>(d.month),
                                             static_cast<unsigned>(d.day)) -
                               kMjdEpochFrom1970);
}

Date FromIscDate(ISC_DATE d) { return CivilFromDays(static_cast<std::int64_t>(d) + kMjdEpochFrom1970); }

ISC_TIME ToIscTime(const Time& t) {
  if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59 ||
      t.fraction < 0 || t.fraction >= ISC_TIME_SECONDS_PRECISION)
    throw Error("Ungültige Uhrzeit");
  return static_cast<ISC_TIME>(((t.hour * 60 + t.minute) * 60 + t.second) * ISC_TIME_SECONDS_PRECISION +
                               t.fraction);
}

Time FromIscTime(ISC_TIME t) {
  const auto fraction = static_cast<int>(t % ISC_TIME_SECONDS_PRECISION);
  const auto seconds = static_cast<int>(t / ISC_TIME_SECONDS_PRECISION);
  return {seconds / 3600, seconds / 60 % 60, seconds % 60, fraction};
}

}  // namespace db::fb::convert
