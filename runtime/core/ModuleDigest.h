// The digest of a program file's module library: SHA-256 (libsodium's) of its bytes. kvjet
// writes it beside the module, and the reader compares it before the module is written out,
// so that a damaged module is refused instead of being handed to the dynamic loader.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace kv {

using ModuleDigest = std::array<std::uint8_t, 32>;

ModuleDigest DigestOfModule(std::span<const std::uint8_t> module);

}  // namespace kv
