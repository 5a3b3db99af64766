// Writes the tail that the run-time reads from the end of its executable (layout in
// core/ExecutableTail.h): block B, its length, block A, its length, 255 zero bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kv::jet {

// The bytes to append to an executable. Raises JetError for a block beyond 32 bits.
std::vector<std::uint8_t> MakeExecutableTail(std::span<const std::uint8_t> keywordList,
                                             std::span<const std::uint8_t> project);

// Copies executable to output (keeping its permissions) and appends the tail. Raises
// JetError when a file cannot be read or written or output names the executable itself.
void AttachExecutableTail(const std::string& executable, const std::string& output,
                          std::span<const std::uint8_t> keywordList, std::span<const std::uint8_t> project);

}  // namespace kv::jet
