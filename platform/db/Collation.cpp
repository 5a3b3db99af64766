// The engine's order is the code page's own (base/AnsiCase.h) with trailing blanks ignored
// and, in the case-sensitive order, the bytes as the last level. No allocation: SQLite calls
// the comparison for every index step.
#include "db/Collation.h"

#include "base/AnsiCase.h"

namespace db {
namespace {

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

int CompareText(std::string_view a, std::string_view b, bool caseInsensitive) {
  a = TrimRight(a);
  b = TrimRight(b);
  // Texts equal without case are exactly those that fold equal, so no further level is needed.
  if (caseInsensitive) return Sign(base::AnsiCompareText(a, b));
  if (int r = base::AnsiCompareStr(a, b)) return Sign(r);
  return Sign(a.compare(b));
}

bool SameText(std::string_view a, std::string_view b) { return base::AnsiSameText(a, b); }

char UpperChar(char c) { return base::AnsiUpperChar(c); }
char LowerChar(char c) { return base::AnsiLowerChar(c); }
std::string UpperText(std::string_view text) { return base::AnsiUpperCase(text); }
std::string LowerText(std::string_view text) { return base::AnsiLowerCase(text); }

bool LikeMatch(std::string_view text, std::string_view pattern, char escape) {
  // Iterative match with one backtracking point for the last "%".
  std::size_t t = 0, p = 0;
  std::size_t starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size()) {
      const char pc = pattern[p];
      if (escape && pc == escape && p + 1 < pattern.size()) {
        if (pattern[p + 1] == text[t]) { p += 2; ++t; continue; }
      } else if (pc == '%') {
        starP = p++;
        starT = t;
        continue;
      } else if (pc == '_' || pc == text[t]) {
        ++p; ++t;
        continue;
      }
    }
    if (starP == std::string_view::npos) return false;
    p = starP + 1;
    t = ++starT;
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  return p == pattern.size();
}

}  // namespace db
