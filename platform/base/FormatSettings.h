// The German format settings that every number and date text of the system uses, whatever
// the Linux locale says. The values are those the class library reads from a German Windows;
// the application was written against them (decimal comma, "dd.mm.yyyy", 24-hour clock).
#pragma once

namespace base::german {

inline constexpr char kDecimalSeparator = ',';
inline constexpr char kThousandSeparator = '.';
inline constexpr char kDateSeparator = '.';
inline constexpr char kTimeSeparator = ':';

// "/" and ":" in these formats stand for the date and time separators above.
inline constexpr const char* kShortDateFormat = "dd.mm.yyyy";
inline constexpr const char* kLongDateFormat = "dddd, d. mmmm yyyy";
inline constexpr const char* kShortTimeFormat = "hh:nn";
inline constexpr const char* kLongTimeFormat = "hh:nn:ss";
// A German Windows has no AM/PM designators; "ampm" in a format writes nothing.
inline constexpr const char* kTimeAMString = "";
inline constexpr const char* kTimePMString = "";

// Two-digit years fall into the hundred years that begin this many years before today.
inline constexpr int kTwoDigitYearCenturyWindow = 50;

// Index 1 = January / Sunday, as the class library counts; index 0 is unused.
inline constexpr const char* kShortMonthNames[13] = {"",    "Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                                     "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
inline constexpr const char* kLongMonthNames[13] = {"",     "Januar",    "Februar", "März",     "April",
                                                    "Mai",  "Juni",      "Juli",    "August",   "September",
                                                    "Oktober", "November", "Dezember"};
inline constexpr const char* kShortDayNames[8] = {"", "So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
inline constexpr const char* kLongDayNames[8] = {"",         "Sonntag", "Montag",  "Dienstag",
                                                 "Mittwoch", "Donnerstag", "Freitag", "Samstag"};

}  // namespace base::german
