// The update's start rules; see UpdateRules.h.
#include "UpdateRules.h"

namespace tovupd {

bool TwoDigitYear(std::string_view dateTime) { return dateTime.size() >= 9 && dateTime[8] == ' '; }

std::optional<std::string> IniValue(std::string_view upperLine, std::string_view source, std::string_view key,
                                    std::size_t length) {
  if (upperLine.substr(0, key.size()) != key) return std::nullopt;
  std::string_view piece = source.size() > key.size() ? source.substr(key.size(), length) : std::string_view();
  const std::size_t start = piece.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::string();
  piece = piece.substr(start);
  return std::string(piece.substr(0, piece.find_last_not_of(' ') + 1));
}

}  // namespace tovupd
