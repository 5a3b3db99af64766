// Windows-1255 (Hebrew) to UTF-16, for the bidirectional layout of Hebrew screen texts. The
// system itself stores no 1255 text; only the reordering reads its bytes this way.
#pragma once

#include <string>
#include <string_view>

namespace base {

// One UTF-16 unit per byte; bytes that the code page leaves unassigned become U+FFFD.
std::u16string Cp1255ToUtf16(std::string_view text);

}  // namespace base
