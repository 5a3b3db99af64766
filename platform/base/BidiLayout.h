// Bidirectional layout of one Windows-1255 text, in place of the platform's character
// placement with reordering: the resolved direction of every character and the visual order,
// as the Unicode bidirectional algorithm gives them for a left-to-right reading order.
// Texts of any length are laid out whole. No glyphs, no mirroring, no shaping.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace base {

struct BidiLayout {
  std::vector<bool> rightToLeft;       // per byte of the text: resolved level is odd
  std::vector<std::uint32_t> logical;  // per visual position: the byte shown there
};

BidiLayout LayOutCp1255(std::string_view text);

}  // namespace base
