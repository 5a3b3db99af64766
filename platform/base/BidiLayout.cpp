// The layout through ICU's bidi over the text converted from code page 1255, one UTF-16
// unit per byte, so levels and the visual map index the bytes directly.
#include "base/BidiLayout.h"

#include "base/Cp1255.h"

#include <unicode/ubidi.h>

#include <climits>
#include <memory>
#include <numeric>

namespace base {
namespace {

struct BidiCloser {
  void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

// Left-to-right, unreordered: what a text gets when the layout cannot be computed.
BidiLayout Unordered(std::size_t size) {
  BidiLayout layout;
  layout.rightToLeft.assign(size, false);
  layout.logical.resize(size);
  std::iota(layout.logical.begin(), layout.logical.end(), 0u);
  return layout;
}

}  // namespace

BidiLayout LayOutCp1255(std::string_view text) {
  if (text.empty() || text.size() > static_cast<std::size_t>(INT32_MAX)) return Unordered(text.size());
  const std::u16string units = Cp1255ToUtf16(text);
  const auto length = static_cast<int32_t>(units.size());

  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_openSized(length, 0, &status));
  if (U_FAILURE(status)) return Unordered(text.size());
  ubidi_setPara(bidi.get(), units.data(), length, 0 /* left-to-right paragraphs */, nullptr, &status);
  const UBiDiLevel* levels = U_SUCCESS(status) ? ubidi_getLevels(bidi.get(), &status) : nullptr;
  if (U_FAILURE(status) || levels == nullptr || ubidi_getResultLength(bidi.get()) != length)
    return Unordered(text.size());

  std::vector<int32_t> map(units.size());
  ubidi_getVisualMap(bidi.get(), map.data(), &status);
  if (U_FAILURE(status)) return Unordered(text.size());

  BidiLayout layout;
  layout.rightToLeft.resize(units.size());
  layout.logical.resize(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    layout.rightToLeft[i] = (levels[i] & 1) != 0;
    layout.logical[i] = static_cast<std::uint32_t>(map[i]);
  }
  return layout;
}

}  // namespace base
