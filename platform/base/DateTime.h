// The class library's date and time: a TDateTime counts days since 30.12.1899, the fraction
// is the time of day. Before that day the value is negative and its fraction still counts
// from midnight: -1,25 is 29.12.1899 06:00. Texts use the German settings of
// FormatSettings.h ("dd.mm.yyyy", "hh:nn:ss") whatever the Linux locale.
//
// Reading (StrToDate, StrToTime, StrToDateTime and their Try forms):
//  - Date: day, ".", month and optionally ".", year; blanks may stand before every number
//    and separator. Without a year the current year is taken ("1.2" is 1 February), a
//    trailing "." without a year fails ("1.2."). A number takes digits while its value is
//    below 1000, so no run of digits can overflow; digits left over start the next number
//    ("1.1.10000" is no date, and as date and time it is 01.01.1000 at 0 o'clock).
//  - A year of one or two digits falls into the hundred years that begin 50 years before
//    the current year (in 2026: "76" is 1976, "75" is 2075, "03" is 2003). Three or four
//    digits are taken as written; the year must lie in 1..9999 and the day in its month.
//  - Time: hour, optionally ":" minute, optionally ":" second, optionally "," milliseconds
//    (read as a number: ",5" is 5 ms), with "AM"/"PM" (any case) before or after it, which
//    makes a 12-hour clock of hours 1..12. Hour < 24, minute and second < 60, ms < 1000.
//  - Date and time: a date, then optionally a time; a text without a date is read as a
//    time alone. Blanks may follow; anything else after the value fails (the class library
//    let trailing characters after the time pass unseen; we do not).
//
// FormatDateTime knows the class library's format letters (case does not matter):
//   c       short date, and when the time is not midnight a blank and the long time
//   d dd    day without / with leading zero;  ddd dddd  "Mo" / "Montag"
//   ddddd   short date;  dddddd  long date ("Montag, 1. Januar 2001")
//   m mm    month without / with leading zero, or the minute right after an h/hh
//   mmm mmmm "Jan" / "Januar"   (March is "Mrz" / "März")
//   yy yyyy two-digit / four-digit year
//   h hh, n nn, s ss  hour, minute, second without / with leading zero
//   z zzz   milliseconds without / with leading zeros
//   t tt    short / long time
//   am/pm a/p  write the letters of the format as they stand ("am" or "pm") and switch
//           the hours to a 12-hour clock; ampm writes the (empty) German designators
//   aaa aaaa  "Mo" / "Montag"
//   /  :    the date separator "." and the time separator ":"
//   "..." '...'  literal text;  any other character stands as it is.
// An empty format gives the form of "c".
#pragma once

#include <string>
#include <string_view>

namespace base {

using TDateTime = double;

[[nodiscard]] bool TryEncodeDate(int year, int month, int day, TDateTime& value);
// Throws ConvertError: "Ungültiges Argument für Datumskodierung".
TDateTime EncodeDate(int year, int month, int day);
[[nodiscard]] bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& value);
// Throws ConvertError: "Ungültiges Argument für Zeitkodierung".
TDateTime EncodeTime(int hour, int minute, int second, int msec);
// Values outside 01.01.0001 .. 31.12.9999 (and NaN) decode as 0, 0, 0.
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

TDateTime Now();   // local time, to the millisecond
TDateTime Date();  // today at midnight

int DayOfWeek(TDateTime value);     // 1 = Sunday .. 7 = Saturday
int DayOfTheWeek(TDateTime value);  // ISO 8601: 1 = Monday .. 7 = Sunday
// ISO 8601 week: weeks start on Monday and week 1 holds the year's first Thursday, so
// 1 January on a Friday belongs to the last week (52 or 53) of the year before.
int WeekOfYear(TDateTime value);

std::string FormatDateTime(std::string_view format, TDateTime value);
std::string DateToStr(TDateTime value);      // "dd.mm.yyyy"
std::string TimeToStr(TDateTime value);      // "hh:nn:ss"
std::string DateTimeToStr(TDateTime value);  // format "c"

[[nodiscard]] bool TryStrToDate(std::string_view text, TDateTime& value);
[[nodiscard]] bool TryStrToTime(std::string_view text, TDateTime& value);
[[nodiscard]] bool TryStrToDateTime(std::string_view text, TDateTime& value);
// Throw ConvertError with the class library's German messages:
TDateTime StrToDate(std::string_view text);      // "'<text>' ist kein gültiges Datum"
TDateTime StrToTime(std::string_view text);      // "'<text>' ist keine gültige Zeit"
TDateTime StrToDateTime(std::string_view text);  // "'<text>' ist kein gültiges Datum und Zeit"

}  // namespace base
