// Comparison of names (components, properties, classes, identifiers in streams) as the
// class library compares them: ASCII letters without regard to case, every other byte
// exactly. Not for user text (that folds the Windows-1252 letters too).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vcl {

inline char NameFold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

inline bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (NameFold(a[i]) != NameFold(b[i])) return false;
  return true;
}

inline std::string LowerName(std::string_view a) {
  std::string s(a);
  for (char& c : s) c = NameFold(c);
  return s;
}

// Hash and equality of names as SameName compares them, for maps looked up by any spelling
// of a name without first making a lower-case copy of it.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const noexcept {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a over the folded bytes
    for (char c : name) h = (h ^ static_cast<unsigned char>(NameFold(c))) * 1099511628211ull;
    return static_cast<std::size_t>(h);
  }
};
struct NameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept { return SameName(a, b); }
};

}  // namespace vcl
