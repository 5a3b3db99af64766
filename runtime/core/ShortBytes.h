// Equality of two short byte runs of one length by machine words, for the caches of the
// service calls: a name or an Order text of a few letters takes one or two loads a side
// instead of a call of memcmp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kv {

namespace detail {
template <class Word>
inline Word LoadWord(const char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}
}  // namespace detail

// Both runs must hold n bytes: the words read overlap, never beyond n.
[[gnu::always_inline]] inline bool SameShortBytes(const char* a, const char* b, std::size_t n) {
  using detail::LoadWord;
  if (n >= 8) {
    for (std::size_t at = 0; at + 8 < n; at += 8)
      if (LoadWord<std::uint64_t>(a + at) != LoadWord<std::uint64_t>(b + at)) return false;
    return LoadWord<std::uint64_t>(a + n - 8) == LoadWord<std::uint64_t>(b + n - 8);
  }
  if (n >= 4)
    return LoadWord<std::uint32_t>(a) == LoadWord<std::uint32_t>(b) &&
           LoadWord<std::uint32_t>(a + n - 4) == LoadWord<std::uint32_t>(b + n - 4);
  for (std::size_t at = 0; at < n; ++at)
    if (a[at] != b[at]) return false;
  return true;
}

}  // namespace kv
