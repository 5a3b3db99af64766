// Number formats in the class library's syntax, with the German separators:
//   sections   "positive;negative;zero" (an empty or missing section takes the first; a
//              negative section writes no minus sign of its own)
//   0  a digit, always written     #  a digit, written when significant
//   .  the decimal separator (","), the first one only
//   ,  anywhere before it: thousands grouped with "."
//   "text" or 'text'  written as it stands; any other character is written as it stands
// Text before the first digit placeholder is written before the number, text after the
// last one after it. Scientific formats ("0.00E+00") are not read.
#pragma once

#include <string>
#include <string_view>

namespace db {

std::string FormatFloat(std::string_view format, double value);

}  // namespace db
