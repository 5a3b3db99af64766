// The names of a directory folded to lower case (Windows-1252), read once and kept while
// the directory is unchanged, so that looking up another spelling of a name does not read
// a large directory each time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

// The name on disk (UTF-8) in native directory dir that equals part (Windows-1252) but
// for case; the smallest in byte order when several do. None when nothing matches or the
// directory cannot be read. Names outside Windows-1252 never match.
std::optional<std::string> FindNameIgnoringCase(const std::string& dir, std::string_view part);

}  // namespace base
