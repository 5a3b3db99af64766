// Writes project and program files from the structure that core/ProjectFile.h reads, so
// that reading what was written gives the same structure back. Short-string fields get
// their unused bytes zeroed; lines are separated by CR LF; a module goes behind its digest.
// The layout is in ProjectFile.h.
// Raises JetError for what the format cannot hold or would read back otherwise (a name
// too long, lines that split differently, a stream without "TPF0", a size beyond 32 bits).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/ProjectFile.h"

namespace kv::jet {

std::vector<std::uint8_t> WriteProjectFile(const ProjectFile& project);

// A resource record around a component stream, named as given in upper case.
std::vector<std::uint8_t> MakeResourceRecord(std::string_view name, std::span<const std::uint8_t> stream);
// A record named after the stream's root component, as the class library names it.
ResourceRecord RecordForStream(std::vector<std::uint8_t> stream);

}  // namespace kv::jet
