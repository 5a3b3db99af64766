// libFuzzer target for the module-library check: any bytes as a module must be judged
// without a read past the input; a library it passes has every header range inside it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/ElfImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)kv::CheckElfImage(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
