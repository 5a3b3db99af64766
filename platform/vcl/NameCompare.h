// Comparison of names (components, properties, classes, identifiers in streams) as the
// class library compares them: ASCII letters without regard to case, every other byte
// exactly. Not for user text (that folds the Windows-1252 letters too).
#pragma once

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

}  // namespace vcl
