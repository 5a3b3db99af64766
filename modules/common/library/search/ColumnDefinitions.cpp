// Column definition lines read by title and field (ColumnDefinitions.h).
#include "library/search/ColumnDefinitions.h"

#include <algorithm>

namespace kvlib::search {

namespace {

// Works on the unsigned value because char may be signed, and then a byte such as 0xE4 would be
// negative and miss the range tests. Bytes without a capital, such as 0xDF (ß), come back
// unchanged.
char UpperChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 0x20);
  // à…þ without ÷ have their capitals 0x20 below; š œ ž ÿ lie elsewhere.
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 0x20);
  switch (u) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    default: return c;
  }
}

bool AllBlanks(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

}  // namespace

// Each byte is replaced by exactly one byte, so a position found in the capitals is valid in the
// original text too; FieldOfTitle relies on this.
std::string UpperCp1252(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), UpperChar);
  return upper;
}

// KU_D_ORT;"Ort";"" gives Ort. Two delimiters side by side give an empty title, the same answer as
// for a line without them.
std::string TitleOf(std::string_view line, char delimiter) {
  const std::size_t first = line.find(delimiter);
  if (first == std::string_view::npos) return {};
  const std::size_t second = line.find(delimiter, first + 1);
  if (second == std::string_view::npos) return {};
  return std::string(line.substr(first + 1, second - first - 1));
}

std::vector<std::string> OfferedTitles(std::span<const std::string> lines, char delimiter) {
  std::vector<std::string> titles;
  for (const std::string& line : lines) {
    std::string title = TitleOf(line, delimiter);
    if (title.size() >= 2 && !AllBlanks(title)) titles.push_back(std::move(title));
  }
  return titles;
}

std::string FieldOfTitle(std::span<const std::string> lines, std::string_view title, char delimiter) {
  // The delimiters are part of the search text, so the title Ort does not match a line titled
  // "Ortsteil".
  const std::string quoted = UpperCp1252(std::string(1, delimiter) + std::string(title) + delimiter);
  for (const std::string& line : lines) {
    const std::size_t at = UpperCp1252(line).find(quoted);
    if (at == std::string::npos) continue;
    // In KU_D_ORT;"Ort" the quoted title starts at position 9, so the cut gives "KU_D_ORT;" and
    // the semicolon is dropped. The field keeps the line's own spelling, as only the comparison
    // uses capitals.
    std::string field = line.substr(0, at);
    if (!field.empty() && field.back() == ';') field.pop_back();
    // The first line with the title decides: if its field name is too short the answer is empty,
    // and later lines are not tried.
    return field.size() >= 2 ? field : std::string();
  }
  return {};
}

std::string TitleOfField(std::span<const std::string> lines, std::string_view field, char delimiter) {
  const std::string upperField = UpperCp1252(field);
  const std::string opening = std::string(";") + delimiter;
  const std::string closing = std::string(1, delimiter) + ";" + delimiter;
  constexpr std::size_t kLookedAt = 100;
  for (const std::string& line : lines) {
    // An empty field name would be found at the start of any line, hence the test for it. The name
    // may stand anywhere in the line, so the order of the lines decides when one name is part of
    // another.
    if (upperField.empty() || UpperCp1252(line).find(upperField) == std::string::npos) continue;
    const std::size_t open = line.find(opening);
    if (open == std::string::npos) return {};
    // The view points into line and copies nothing; substr shortens the count by itself near the
    // end. The closing mark has 3 characters and must lie within the 100, so a title may have up
    // to 97.
    const std::string_view rest = std::string_view(line).substr(open + opening.size(), kLookedAt);
    const std::size_t close = rest.find(closing);
    return close == std::string_view::npos ? std::string() : std::string(rest.substr(0, close));
  }
  return {};
}

}  // namespace kvlib::search
