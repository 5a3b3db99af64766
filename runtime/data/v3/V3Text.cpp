// Version-3 files were written under DOS with code page 850.
#include "data/v3/V3Text.h"

#if __has_include("base/OemCodePage.h")  // FIXME(dev): drop once base-text is merged
#include "base/OemCodePage.h"
#define KV_HAVE_OEM 1
#endif

#include <algorithm>
#include <string_view>

namespace kv::v3 {

std::string OemFieldText(std::span<const std::uint8_t> bytes) {
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                              static_cast<std::size_t>(end - bytes.begin()));
#ifdef KV_HAVE_OEM
  return base::OemToAnsi(text, base::OemCodePage::Cp850);
#else
  return std::string(text);
#endif
}

}  // namespace kv::v3
