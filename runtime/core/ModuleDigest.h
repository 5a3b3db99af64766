// The digest of a program file's module library: BLAKE2b-256 of its bytes (libsodium's
// generic hash; over a module of some MB, read at every program start and chain, it takes
// under half of SHA-256's time). kvjet writes it beside the module, and the reader compares it
// before the module is written out, so that a damaged module is refused instead of being
// handed to the dynamic loader.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace kv {

using ModuleDigest = std::array<std::uint8_t, 32>;

ModuleDigest DigestOfModule(std::span<const std::uint8_t> module);

// Whether `module` is the module `digest` was made of. A module found so before in this
// process is compared byte for byte with the copy kept of it (a chain back to a program reads
// its file again), far cheaper than hashing some MB once more; the last few are kept.
bool ModuleMatchesDigest(std::span<const std::uint8_t> module, const ModuleDigest& digest);

}  // namespace kv
