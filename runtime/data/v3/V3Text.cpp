// Version-3 files were written under DOS with code page 850.
#include "data/v3/V3Text.h"

#include "base/OemCodePage.h"

#include <algorithm>
#include <string_view>

namespace kv::v3 {

std::string OemFieldText(std::span<const std::uint8_t> bytes) {
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                              static_cast<std::size_t>(end - bytes.begin()));
  return base::OemToAnsi(text, base::OemCodePage::Cp850);
}

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace kv::v3
