// The update's start rules, decided from texts alone: the date check and the reading of a
// TOV.INI line. The structure compare is the shared library's (library/structure/).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tovupd {

// A System DateTime whose 9th character is a blank shows a two-digit year.
bool TwoDigitYear(std::string_view dateTime);

// A TOV.INI key: the upper-cased line begins with it. The value is the piece of `source`
// (the line upper-cased or as read) after the key, cut to `length`, without surrounding
// blanks; nothing when the line does not begin with the key.
std::optional<std::string> IniValue(std::string_view upperLine, std::string_view source, std::string_view key,
                                    std::size_t length);

}  // namespace tovupd
