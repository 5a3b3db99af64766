// Hebrew text (code page 1255) in display order for host screens and fields. The layout
// (direction of each character, visual order) comes from base/BidiLayout.h; the walk over
// runs and the bracket mirroring are the run-time's own.
//
// A text of any length is reordered whole: the placement buffers of 1,024 characters that
// once limited it belonged to the platform, and cutting a text there would lose characters.
#include "core/StrUtils.h"

#include "base/BidiLayout.h"

#include <algorithm>
#include <array>

namespace kv {
namespace {

constexpr unsigned char kFirstHebrewLetter = 224;
constexpr unsigned char kLastHebrewLetter = 250;

// Characters that stay in left-to-right order inside right-to-left text.
constexpr std::array<bool, 256> BuildRunCharacters() {
  std::array<bool, 256> run{};
  for (unsigned char c : std::string_view("#$%,./:")) run[c] = true;
  for (int c = '0'; c <= '9'; ++c) run[c] = true;
  for (int c = 'A'; c <= 'Z'; ++c) run[c] = run[c + 32] = true;
  // euro, florin, per mille, cent, pound, sheqel, yen, plus-minus, superscripts 2 3 1,
  // the fractions, left-to-right mark
  for (int c : {0x80, 0x83, 0x89, 0xA2, 0xA3, 0xA4, 0xA5, 0xB1, 0xB2, 0xB3, 0xB9, 0xBC, 0xBD, 0xBE, 0xFD})
    run[c] = true;
  return run;
}
constexpr std::array<bool, 256> kRunCharacter = BuildRunCharacters();

bool IsRunCharacter(char c) { return kRunCharacter[static_cast<unsigned char>(c)]; }

char Mirror(char c) {
  switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    default: return c;
  }
}

}  // namespace

bool ContainsHebrew(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= kFirstHebrewLetter && b <= kLastHebrewLetter;
  });
}

// From the last character to the first: a run of left-to-right run characters is appended in
// its own order, every other character alone, mirrored.
std::string HebrewToVisual(std::string_view text) {
  if (text.empty()) return {};
  const base::BidiLayout layout = base::LayOutCp1255(text);
  auto gathers = [&](std::size_t i) { return !layout.rightToLeft[i] && IsRunCharacter(text[i]); };

  std::string result;
  result.reserve(text.size());
  for (std::size_t end = text.size(); end > 0;) {
    const std::size_t pos = end - 1;
    if (!gathers(pos)) {
      result += Mirror(text[pos]);
      end = pos;
      continue;
    }
    std::size_t start = pos;
    while (start > 0 && gathers(start - 1)) --start;
    result.append(text.substr(start, end - start));
    end = start;
  }
  return result;
}

// The visual order of the layout, unmirrored, up to the first zero byte.
std::string ReorderVisual(std::string_view text) {
  const base::BidiLayout layout = base::LayOutCp1255(text);
  std::string result;
  result.reserve(text.size());
  for (std::uint32_t logical : layout.logical) {
    if (text[logical] == '\0') break;
    result += text[logical];
  }
  return result;
}

}  // namespace kv
