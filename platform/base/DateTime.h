// The class library's date and time: a TDateTime counts days since 30.12.1899, the fraction
// is the time of day. Texts use the German short formats ("dd.mm.yyyy", "hh:nn:ss").
#pragma once

#include <string>
#include <string_view>

namespace base {

using TDateTime = double;

[[nodiscard]] bool TryEncodeDate(int year, int month, int day, TDateTime& value);
TDateTime EncodeDate(int year, int month, int day);  // throws ConvertError
TDateTime EncodeTime(int hour, int minute, int second, int msec);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);
bool IsLeapYear(int year);

TDateTime Now();
TDateTime Date();

int DayOfWeek(TDateTime value);  // 1 = Sunday .. 7 = Saturday

std::string FormatDateTime(std::string_view format, TDateTime value);
std::string DateToStr(TDateTime value);
std::string TimeToStr(TDateTime value);
std::string DateTimeToStr(TDateTime value);

[[nodiscard]] bool TryStrToDateTime(std::string_view text, TDateTime& value);
TDateTime StrToDate(std::string_view text);      // throws ConvertError
TDateTime StrToTime(std::string_view text);      // throws ConvertError
TDateTime StrToDateTime(std::string_view text);  // throws ConvertError

}  // namespace base
