// Definition lines of version-3 record layouts.
#include "data/v3/V3Definition.h"

#include "data/v3/V3Format.h"
#include "data/v3/V3Number.h"
#include "data/v3/V3Text.h"

#include <algorithm>
#include <cctype>

namespace kv {
namespace {

constexpr std::uint32_t kMaxCount = v3::kMaxRecordLength;  // more elements cannot fit a record

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// Reads the digit run at `at` (saturating at 65535) and moves `at` past it.
std::uint32_t ReadDigits(std::string_view text, std::size_t& at) {
  std::uint32_t value = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    value = std::min<std::uint32_t>(value * 10 + static_cast<std::uint32_t>(text[at] - '0'), 65535);
  }
  return value;
}

std::uint32_t ArrayCount(std::string_view line) {
  if (line.find('=') != std::string_view::npos) return 1;
  const auto open = line.find('(');
  if (open == std::string_view::npos) return 1;
  const auto close = line.find(')', open);
  if (close == std::string_view::npos) return 1;
  std::uint32_t count = 1;
  for (std::size_t at = open + 1; at < close;) {
    if (!IsDigit(line[at])) {
      ++at;
      continue;
    }
    count = std::min(count * ReadDigits(line.substr(0, close), at), kMaxCount);
  }
  return count;
}

}  // namespace

bool ParseDefinitionLine(std::string_view line, Kv3DefinitionLine& parsed) {
  parsed = {};
  const std::string_view trimmed = Trim(line);
  parsed.name = v3::AsciiUpper(Trim(trimmed.substr(0, trimmed.find(' '))));
  parsed.count = ArrayCount(trimmed);

  // The length is the first digit run after a blank, looked for behind the parentheses.
  std::size_t at = 0;
  const auto open = trimmed.find('(');
  if (open != std::string_view::npos) {
    const auto close = trimmed.find(')', open);
    if (close != std::string_view::npos) at = close + 1;
  }
  for (; at < trimmed.size(); ++at) {
    if (IsDigit(trimmed[at]) && at > 0 && trimmed[at - 1] == ' ') break;
  }
  if (at >= trimmed.size()) return false;
  const std::uint32_t length = ReadDigits(trimmed, at);
  while (at < trimmed.size() && trimmed[at] == ' ') ++at;

  const char type = at < trimmed.size() ? trimmed[at] : '\0';
  if (type == '\0' || type == '.' || type == ',' || type == 'A' || type == 'a') {
    parsed.length = static_cast<std::uint16_t>(length);
    return true;
  }
  if (type != 'N' && type != 'n') return false;
  ++at;
  while (at < trimmed.size() && trimmed[at] == ' ') ++at;
  const std::uint32_t decimals = ReadDigits(trimmed, at);
  parsed.isAlpha = false;
  parsed.decimals = static_cast<std::uint16_t>(decimals);
  parsed.length = static_cast<std::uint16_t>(length > decimals ? length - decimals : 0);
  return true;
}

std::uint32_t ElementSize(const Kv3DefinitionLine& line) {
  if (line.isAlpha) return line.length;
  return 2 + 2 * static_cast<std::uint32_t>(v3::IntegerGroups(line.length) + v3::DecimalGroups(line.decimals));
}

Kv3Layout BuildLayout(std::span<const std::string> lines, std::span<const std::uint16_t> keyOffsets) {
  Kv3Layout layout;
  std::uint64_t offset = 0;
  for (const std::string& text : lines) {
    Kv3DefinitionLine line;
    if (Trim(text).empty() || !ParseDefinitionLine(text, line)) continue;
    const std::uint32_t size = ElementSize(line);
    for (std::uint32_t k = 1; k <= line.count; ++k, offset += size) {
      TFieldDef field;
      field.isAlpha = line.isAlpha;
      field.length = line.length;
      field.decimals = line.decimals;
      field.name = line.count == 1 ? line.name : line.name + "_" + std::to_string(k);
      field.offset = static_cast<std::uint32_t>(std::min<std::uint64_t>(offset, UINT32_MAX));
      const auto index = std::find(keyOffsets.begin(), keyOffsets.end(), field.offset);
      field.isKey = index != keyOffsets.end();
      if (field.isKey) {
        layout.indexes.push_back({static_cast<std::uint16_t>(index - keyOffsets.begin() + 1), line.name});
      }
      layout.fields.push_back(std::move(field));
    }
  }
  return layout;
}

}  // namespace kv
