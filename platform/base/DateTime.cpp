// TDateTime arithmetic, FormatDateTime and the date and time readers, with the class
// library's rules and the German settings of FormatSettings.h. The rules are in DateTime.h.
#include "base/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "base/Errors.h"
#include "base/FormatSettings.h"

namespace base {

namespace {

constexpr std::int64_t kMSecsPerDay = 86400000;
// Day number of 30.12.1899 when 01.01.0001 is day 1.
constexpr std::int64_t kDateDelta = 693594;
constexpr std::int64_t kMinDay = 1;        // 01.01.0001
constexpr std::int64_t kMaxDay = 3652059;  // 31.12.9999

// A TDateTime split as the class library splits it: the value is rounded to whole
// milliseconds first, then the day is cut towards zero and the time counts from midnight
// for negative values too.
struct TimeStamp {
  std::int64_t day = 0;  // 1 = 01.01.0001; 0 when the value is out of range
  int msec = 0;          // milliseconds since midnight
};

TimeStamp ToTimeStamp(TDateTime value) {
  TimeStamp stamp;
  if (!std::isfinite(value)) return stamp;
  const double ms = std::nearbyint(value * static_cast<double>(kMSecsPerDay));
  if (std::fabs(ms) > static_cast<double>(kMaxDay + kDateDelta) * kMSecsPerDay) return stamp;
  const auto total = static_cast<std::int64_t>(ms);
  const std::int64_t magnitude = total < 0 ? -total : total;
  const std::int64_t days = magnitude / kMSecsPerDay;
  stamp.msec = static_cast<int>(magnitude % kMSecsPerDay);
  stamp.day = (total < 0 ? -days : days) + kDateDelta;
  return stamp;
}

bool IsValidDay(std::int64_t day) { return day >= kMinDay && day <= kMaxDay; }

struct CivilDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// Proleptic Gregorian calendar, counted from 01.01.0001 = day 1.
CivilDate CivilFromDay(std::int64_t dayNumber) {
  // Shift to an era-based count that starts on 1 March of year 0.
  const std::int64_t z = dayNumber + 305;  // day 1 (01.01.0001) is day 306 after 01.03.0000
  const std::int64_t era = z / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  CivilDate date;
  date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  date.year = static_cast<int>(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

std::int64_t DayFromCivil(int year, int month, int day) {
  static constexpr int kDaysBefore[2][13] = {
      {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
      {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}};
  const std::int64_t y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400 + kDaysBefore[IsLeapYear(year) ? 1 : 0][month] + day;
}

int CurrentYear() {
  int year = 0, month = 0, day = 0;
  DecodeDate(Date(), year, month, day);
  return year;
}

// The class library's text scanner: every number, separator and word may have blanks
// before it.
class Scanner {
public:
  explicit Scanner(std::string_view text) : m_text(text) {}

  bool AtEnd() const { return m_pos >= m_text.size(); }
  void SkipBlanks() {
    while (m_pos < m_text.size() && m_text[m_pos] == ' ') ++m_pos;
  }
  bool Number(int& number, int& digits) {
    SkipBlanks();
    std::size_t i = m_pos;
    int n = 0;
    // A number ends once it reaches 1000, so a long run of digits cannot overflow.
    while (i < m_text.size() && m_text[i] >= '0' && m_text[i] <= '9' && n < 1000) n = n * 10 + (m_text[i++] - '0');
    if (i == m_pos) return false;
    digits = static_cast<int>(i - m_pos);
    number = n;
    m_pos = i;
    return true;
  }
  bool Char(char c) {
    SkipBlanks();
    if (m_pos >= m_text.size() || m_text[m_pos] != c) return false;
    ++m_pos;
    return true;
  }
  // ASCII case-insensitive, as the designators "AM" and "PM" are.
  bool Word(std::string_view word) {
    if (word.empty()) return false;
    SkipBlanks();
    if (m_text.size() - m_pos < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
      if (Upper(m_text[m_pos + i]) != Upper(word[i])) return false;
    m_pos += word.size();
    return true;
  }
  bool AtEndAfterBlanks() {
    SkipBlanks();
    return AtEnd();
  }

private:
  static char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

  std::string_view m_text;
  std::size_t m_pos = 0;
};

int ExpandTwoDigitYear(int year) {
  const int centuryBase = CurrentYear() - german::kTwoDigitYearCenturyWindow;
  year += centuryBase / 100 * 100;
  if (german::kTwoDigitYearCenturyWindow > 0 && year < centuryBase) year += 100;
  return year;
}

// German order: day, month, year.
bool ScanDate(Scanner& in, TDateTime& date) {
  int day = 0, month = 0, dayDigits = 0, monthDigits = 0;
  if (!in.Number(day, dayDigits) || !in.Char(german::kDateSeparator) || !in.Number(month, monthDigits))
    return false;
  int year = 0;
  if (in.Char(german::kDateSeparator)) {
    int yearDigits = 0;
    if (!in.Number(year, yearDigits)) return false;
    if (yearDigits <= 2) year = ExpandTwoDigitYear(year);
  } else {
    year = CurrentYear();
  }
  return TryEncodeDate(year, month, day, date);
}

bool ScanDesignator(Scanner& in, int& baseHour) {
  if (in.Word(german::kTimeAMString) || in.Word("AM")) {
    baseHour = 0;
    return true;
  }
  if (in.Word(german::kTimePMString) || in.Word("PM")) {
    baseHour = 12;
    return true;
  }
  return false;
}

bool ScanTime(Scanner& in, TDateTime& time) {
  int baseHour = -1;
  ScanDesignator(in, baseHour);
  int hour = 0, minute = 0, second = 0, msec = 0, digits = 0;
  if (!in.Number(hour, digits)) return false;
  if (in.Char(german::kTimeSeparator) && !in.Number(minute, digits)) return false;
  if (in.Char(german::kTimeSeparator) && !in.Number(second, digits)) return false;
  if (in.Char(german::kDecimalSeparator) && !in.Number(msec, digits)) return false;
  if (baseHour < 0) ScanDesignator(in, baseHour);
  if (baseHour >= 0) {
    if (hour == 0 || hour > 12) return false;
    if (hour == 12) hour = 0;
    hour += baseHour;
  }
  in.SkipBlanks();
  return TryEncodeTime(hour, minute, second, msec, time);
}

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted += text;
  quoted += '\'';
  return quoted;
}

// ---- FormatDateTime ----

void AppendNumber(std::string& out, int number, int minDigits) {
  std::string digits = std::to_string(number < 0 ? -number : number);
  if (number < 0) out += '-';
  if (static_cast<int>(digits.size()) < minDigits) out.append(minDigits - digits.size(), '0');
  out += digits;
}

bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view word) {
  if (text.size() - pos < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = text[pos + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    char w = word[i];
    if (w >= 'a' && w <= 'z') w = static_cast<char>(w - 32);
    if (c != w) return false;
  }
  return true;
}

class DateTimeFormatter {
public:
  explicit DateTimeFormatter(TDateTime value) {
    DecodeDate(value, m_year, m_month, m_day);
    DecodeTime(value, m_hour, m_minute, m_second, m_msec);
    m_dayOfWeek = DayOfWeek(value);
  }

  std::string Format(std::string_view format) {
    if (format.empty())
      Append("C");
    else
      Append(format);
    return std::move(m_out);
  }

private:
  // A format may name another ("c", "ddddd", "t"), but only one level deep.
  void Append(std::string_view format) {
    if (m_level >= 2) return;
    ++m_level;
    char lastToken = ' ';
    bool use12HourClock = false;
    std::size_t i = 0;
    while (i < format.size()) {
      const char starter = format[i++];
      char token = starter >= 'a' && starter <= 'z' ? static_cast<char>(starter - 32) : starter;
      if (token >= 'A' && token <= 'Z') {
        // "m" right after an hour means minutes.
        if (token == 'M' && lastToken == 'H') token = 'N';
        lastToken = token;
      }
      // Letters repeat: "dddd" is one token of count 4 (the same character, same case).
      auto count = [&] {
        int n = 1;
        while (i < format.size() && format[i] == starter) {
          ++i;
          ++n;
        }
        return n;
      };
      switch (token) {
        case 'Y': {
          const int n = count();
          if (n <= 2)
            AppendNumber(m_out, m_year % 100, 2);
          else
            AppendNumber(m_out, m_year, 4);
          break;
        }
        case 'M': {
          const int n = count();
          if (n <= 2)
            AppendNumber(m_out, m_month, n);
          else
            m_out += n == 3 ? german::kShortMonthNames[m_month] : german::kLongMonthNames[m_month];
          break;
        }
        case 'D': {
          const int n = count();
          if (n <= 2)
            AppendNumber(m_out, m_day, n);
          else if (n == 3)
            m_out += german::kShortDayNames[m_dayOfWeek];
          else if (n == 4)
            m_out += german::kLongDayNames[m_dayOfWeek];
          else if (n == 5)
            Append(german::kShortDateFormat);
          else
            Append(german::kLongDateFormat);
          break;
        }
        case 'H': {
          const int n = count();
          if (TwelveHourClockAhead(format, i)) use12HourClock = true;
          int hour = m_hour;
          if (use12HourClock) {
            if (hour == 0)
              hour = 12;
            else if (hour > 12)
              hour -= 12;
          }
          AppendNumber(m_out, hour, n > 2 ? 2 : n);
          break;
        }
        case 'N': {
          const int n = count();
          AppendNumber(m_out, m_minute, n > 2 ? 2 : n);
          break;
        }
        case 'S': {
          const int n = count();
          AppendNumber(m_out, m_second, n > 2 ? 2 : n);
          break;
        }
        case 'Z': {
          const int n = count();
          AppendNumber(m_out, m_msec, n > 3 ? 3 : n);
          break;
        }
        case 'T': {
          const int n = count();
          Append(n == 1 ? german::kShortTimeFormat : german::kLongTimeFormat);
          break;
        }
        case 'A':
          i = AppendDesignator(format, i - 1, starter, use12HourClock);
          break;
        case 'C':
          count();
          Append(german::kShortDateFormat);
          if (m_hour != 0 || m_minute != 0 || m_second != 0) {
            m_out += ' ';
            Append(german::kLongTimeFormat);
          }
          break;
        case '/':
          m_out += german::kDateSeparator;
          break;
        case ':':
          m_out += german::kTimeSeparator;
          break;
        case '\'':
        case '"': {
          const std::size_t close = format.find(starter, i);
          const std::size_t end = close == std::string_view::npos ? format.size() : close;
          m_out.append(format.substr(i, end - i));
          i = close == std::string_view::npos ? end : end + 1;
          break;
        }
        default:
          m_out += starter;
          break;
      }
    }
    --m_level;
  }

  // After an "h": the next "a" outside quotes, before any further "h", decides whether the
  // hour is written on a 12-hour clock.
  static bool TwelveHourClockAhead(std::string_view format, std::size_t pos) {
    bool betweenQuotes = false;
    for (; pos < format.size(); ++pos) {
      const char c = format[pos];
      if ((c == 'a' || c == 'A') && !betweenQuotes)
        return StartsWithNoCase(format, pos, "AM/PM") || StartsWithNoCase(format, pos, "A/P") ||
               StartsWithNoCase(format, pos, "AMPM");
      if (c == 'h' || c == 'H') return false;
      if (c == '\'' || c == '"') betweenQuotes = !betweenQuotes;
    }
    return false;
  }

  // Returns the position after the token that starts with the "a" at pos.
  std::size_t AppendDesignator(std::string_view format, std::size_t pos, char starter, bool& use12HourClock) {
    if (StartsWithNoCase(format, pos, "AM/PM")) {
      m_out.append(format.substr(m_hour >= 12 ? pos + 3 : pos, 2));
      use12HourClock = true;
      return pos + 5;
    }
    if (StartsWithNoCase(format, pos, "A/P")) {
      m_out += format[m_hour >= 12 ? pos + 2 : pos];
      use12HourClock = true;
      return pos + 3;
    }
    if (StartsWithNoCase(format, pos, "AMPM")) {
      m_out += m_hour < 12 ? german::kTimeAMString : german::kTimePMString;
      use12HourClock = true;
      return pos + 4;
    }
    if (StartsWithNoCase(format, pos, "AAAA")) {
      m_out += german::kLongDayNames[m_dayOfWeek];
      return pos + 4;
    }
    if (StartsWithNoCase(format, pos, "AAA")) {
      m_out += german::kShortDayNames[m_dayOfWeek];
      return pos + 3;
    }
    m_out += starter;
    return pos + 1;
  }

  int m_year = 0, m_month = 0, m_day = 0;
  int m_hour = 0, m_minute = 0, m_second = 0, m_msec = 0;
  int m_dayOfWeek = 1;
  int m_level = 0;
  std::string m_out;
};

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& value) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return false;
  value = static_cast<TDateTime>(DayFromCivil(year, month, day) - kDateDelta);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime value = 0;
  if (!TryEncodeDate(year, month, day, value)) throw ConvertError("Ungültiges Argument für Datumskodierung");
  return value;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& value) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
    return false;
  const std::int64_t ms = ((hour * 60LL + minute) * 60 + second) * 1000 + msec;
  value = static_cast<TDateTime>(ms) / kMSecsPerDay;
  return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  TDateTime value = 0;
  if (!TryEncodeTime(hour, minute, second, msec, value)) throw ConvertError("Ungültiges Argument für Zeitkodierung");
  return value;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  const TimeStamp stamp = ToTimeStamp(value);
  if (!IsValidDay(stamp.day)) {
    year = month = day = 0;
    return;
  }
  const CivilDate date = CivilFromDay(stamp.day);
  year = date.year;
  month = date.month;
  day = date.day;
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec) {
  const int ms = ToTimeStamp(value).msec;
  hour = ms / 3600000;
  minute = ms / 60000 % 60;
  second = ms / 1000 % 60;
  msec = ms % 1000;
}

TDateTime Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  TDateTime date = 0, time = 0;
  if (!TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date)) return 0;
  // A leap second (tm_sec 60) counts as the last second of its minute.
  if (!TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<int>(ms), time))
    return date;
  return date + time;
}

TDateTime Date() { return std::floor(Now()); }

int DayOfWeek(TDateTime value) {
  const std::int64_t day = ToTimeStamp(value).day;
  // 01.01.0001 (day 1) was a Monday.
  return static_cast<int>((day % 7 + 7) % 7) + 1;
}

int DayOfTheWeek(TDateTime value) { return (DayOfWeek(value) + 5) % 7 + 1; }

int WeekOfYear(TDateTime value) {
  const std::int64_t day = ToTimeStamp(value).day;
  if (!IsValidDay(day)) return 0;
  // The week belongs to the year of its Thursday.
  const std::int64_t thursday = day - (DayOfTheWeek(value) - 1) + 3;
  const CivilDate thursdayDate = CivilFromDay(thursday);
  const std::int64_t firstOfYear = DayFromCivil(thursdayDate.year, 1, 1);
  return static_cast<int>((thursday - firstOfYear) / 7 + 1);
}

// The short date written directly: lists show a date per row, and the general formatter costs
// about a thousand instructions a date. The same text as the format's letters give.
std::string DateToStr(TDateTime value) {
  int year = 0, month = 0, day = 0;
  DecodeDate(value, year, month, day);
  std::string text = "00.00.0000";
  const auto two = [&text](std::size_t at, int number) {
    text[at] = static_cast<char>('0' + number / 10);
    text[at + 1] = static_cast<char>('0' + number % 10);
  };
  two(0, day);
  two(3, month);
  two(6, year / 100);
  two(8, year % 100);
  return text;
}

std::string FormatDateTime(std::string_view format, TDateTime value) {
  if (format == german::kShortDateFormat) return DateToStr(value);
  return DateTimeFormatter(value).Format(format);
}

std::string TimeToStr(TDateTime value) { return FormatDateTime(german::kLongTimeFormat, value); }
std::string DateTimeToStr(TDateTime value) { return FormatDateTime("c", value); }

bool TryStrToDate(std::string_view text, TDateTime& value) {
  Scanner in(text);
  TDateTime date = 0;
  if (!ScanDate(in, date) || !in.AtEndAfterBlanks()) return false;
  value = date;
  return true;
}

bool TryStrToTime(std::string_view text, TDateTime& value) {
  Scanner in(text);
  TDateTime time = 0;
  if (!ScanTime(in, time) || !in.AtEndAfterBlanks()) return false;
  value = time;
  return true;
}

bool TryStrToDateTime(std::string_view text, TDateTime& value) {
  Scanner in(text);
  TDateTime date = 0;
  if (!ScanDate(in, date)) return TryStrToTime(text, value);
  TDateTime time = 0;
  if (!in.AtEndAfterBlanks() && (!ScanTime(in, time) || !in.AtEndAfterBlanks())) return false;
  // Before 30.12.1899 the fraction still counts from midnight, towards zero.
  value = date >= 0 ? date + time : date - time;
  return true;
}

TDateTime StrToDate(std::string_view text) {
  TDateTime value = 0;
  if (!TryStrToDate(text, value)) throw ConvertError(Quoted(text) + " ist kein gültiges Datum");
  return value;
}

TDateTime StrToTime(std::string_view text) {
  TDateTime value = 0;
  if (!TryStrToTime(text, value)) throw ConvertError(Quoted(text) + " ist keine gültige Zeit");
  return value;
}

TDateTime StrToDateTime(std::string_view text) {
  TDateTime value = 0;
  if (!TryStrToDateTime(text, value)) throw ConvertError(Quoted(text) + " ist kein gültiges Datum und Zeit");
  return value;
}

}  // namespace base
