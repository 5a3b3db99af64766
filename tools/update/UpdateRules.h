// The update's start rule, decided from its text alone: the date check. The structure compare
// and the reading of a TOV.INI line are the shared library's (library/structure/).
#pragma once

#include <string_view>

namespace tovupd {

// A System DateTime whose 9th character is a blank shows a two-digit year.
bool TwoDigitYear(std::string_view dateTime);

}  // namespace tovupd
