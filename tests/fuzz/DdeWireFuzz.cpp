// libFuzzer target for the DDE readers: the input as a stream of messages (decoded until it
// ends or fails, each decoded message encoded again to the same bytes) and as paste-link
// data (a decoded link encodes to the input). Run: build-fuzz/bin/fuzz_dde_wire.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <span>
#include <vector>

#include "base/Errors.h"
#include "vcl/DdeWire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> rest(data, size);
  try {
    std::size_t consumed = 0;
    while (auto message = vcl::DecodeDdeMessage(rest, consumed)) {
      if (consumed == 0 || consumed > rest.size()) abort();
      const std::vector<std::uint8_t> again = vcl::EncodeDdeMessage(*message);
      if (!std::equal(again.begin(), again.end(), rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(consumed)))
        abort();
      rest = rest.subspan(consumed);
    }
  } catch (const base::FormatError&) {
  }
  if (auto link = vcl::DecodeDdeLink(std::span<const std::uint8_t>(data, size))) {
    const std::vector<std::uint8_t> again = vcl::EncodeDdeLink(*link);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) abort();
  }
  return 0;
}
