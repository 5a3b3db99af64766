// Replacement of every occurrence, with and without case, and the search after a position.
//
// ReplaceAllText is defined as a loop that replaces the first match of the upper-cased
// searched text in an upper-cased copy and then searches again from the beginning, so a
// replacement together with its neighbours can form a new match (two blanks by one collapses
// every run of blanks). Restarting from the beginning is quadratic; the same results come from
// one left-to-right pass over a stack of output: every match has the searched length, so the
// first match is the one that ends first, and no match can end in the output left of it. Each
// character is pushed with its matcher state; on a match the searched length is popped and
// the replacement is fed back in front of the remaining input. Inserted characters are
// compared as they are, not upper-cased, as the copy of the loop holds them.
#include "core/StrUtils.h"

#include "base/AnsiCase.h"

#include <cstdint>
#include <vector>

namespace kv {
namespace {

constexpr char kFrame = '\x01';
// Beyond this much pending replacement text the feeding back stops (see Rewrite).
constexpr std::size_t kMaxPending = std::size_t{64} << 20;

struct Unit {
  char raw;      // the character of the result
  char compared; // the character the matcher sees
};

// Knuth-Morris-Pratt matcher over the compared characters.
class Matcher {
public:
  explicit Matcher(std::string_view pattern) : m_pattern(pattern), m_fail(pattern.size(), 0) {
    for (std::size_t i = 1, k = 0; i < pattern.size(); ++i) {
      while (k > 0 && pattern[i] != pattern[k]) k = m_fail[k - 1];
      if (pattern[i] == pattern[k]) ++k;
      m_fail[i] = static_cast<std::uint32_t>(k);
    }
  }
  std::uint32_t Length() const { return static_cast<std::uint32_t>(m_pattern.size()); }
  std::uint32_t Advance(std::uint32_t state, char c) const {
    while (state > 0 && m_pattern[state] != c) state = m_fail[state - 1];
    return m_pattern[state] == c ? state + 1 : 0;
  }

private:
  std::string_view m_pattern;
  std::vector<std::uint32_t> m_fail;
};

// Replaces the matches of pattern in the framed text. With feedBack the replacement is
// searched again together with its neighbours; without it the search goes on after it.
std::string Rewrite(std::string_view text, std::string_view pattern, std::string_view replacement,
                    bool foldText, bool feedBack) {
  const Matcher matcher(pattern);
  const std::uint32_t m = matcher.Length();
  std::string framed;
  framed.reserve(text.size() + 2);
  framed += kFrame;
  framed += text;
  framed += kFrame;
  const std::string compared = foldText ? base::AnsiUpperCase(framed) : framed;

  std::string out, outCompared;  // the result so far, and what the matcher saw of it
  out.reserve(framed.size());
  outCompared.reserve(framed.size());
  std::vector<Unit> pending;     // fed-back replacement characters, last one first
  std::size_t next = 0;          // next character of the framed text
  std::uint32_t state = 0;

  // The matcher state depends only on the last m - 1 characters, none of which ends a match.
  auto restoreState = [&] {
    state = 0;
    const std::size_t keep = m - 1;
    for (std::size_t i = outCompared.size() > keep ? outCompared.size() - keep : 0; i < outCompared.size(); ++i)
      state = matcher.Advance(state, outCompared[i]);
  };
  auto replaceMatch = [&] {
    out.resize(out.size() - m);
    outCompared.resize(outCompared.size() - m);
    // A replacement text that keeps growing without end would exhaust memory; past the
    // limit the rest is replaced without feeding back, as a single pass would.
    if (feedBack && pending.size() + replacement.size() > kMaxPending) feedBack = false;
    if (feedBack) {
      for (auto it = replacement.rbegin(); it != replacement.rend(); ++it) pending.push_back(Unit{*it, *it});
      restoreState();
      return;
    }
    out += replacement;
    outCompared += replacement;
    state = 0;
  };

  for (;;) {
    if (pending.empty() && state == 0) {
      // Nothing carried over: the next match lies wholly in the rest of the text.
      const std::size_t at = compared.find(pattern, next);
      const std::size_t stop = at == std::string::npos ? framed.size() : at + m;
      out.append(framed, next, stop - next);
      outCompared.append(compared, next, stop - next);
      next = stop;
      if (at == std::string::npos) break;
      replaceMatch();
      continue;
    }
    Unit u;
    if (!pending.empty()) {
      u = pending.back();
      pending.pop_back();
    } else if (next < framed.size()) {
      u = Unit{framed[next], compared[next]};
      ++next;
    } else {
      break;
    }
    state = matcher.Advance(state, u.compared);
    out += u.raw;
    outCompared += u.compared;
    if (state == m) replaceMatch();
  }
  if (out.size() < 2) return {};
  return out.substr(1, out.size() - 2);
}

}  // namespace

std::string ReplaceAllText(std::string_view text, std::string_view searched, std::string_view replacement) {
  const std::string upperSearched = base::AnsiUpperCase(searched);
  if (upperSearched.empty() || upperSearched == replacement) return std::string(text);
  // A replacement that holds the upper-cased searched text would be found again for ever;
  // callers must not pass one, and if one does it is replaced once, left to right.
  const bool feedBack = replacement.find(upperSearched) == std::string_view::npos;
  return Rewrite(text, upperSearched, replacement, true, feedBack);
}

std::string ReplaceAllExact(std::string_view text, std::string_view searched, std::string_view replacement) {
  if (searched.empty() || searched == replacement) return std::string(text);
  return Rewrite(text, searched, replacement, false, false);
}

int FindNextFrom(std::string_view searched, std::string_view text, int position) {
  if (searched.empty()) return 0;
  const std::size_t from = position < 0 ? 0 : static_cast<std::size_t>(position);
  if (from >= text.size()) return 0;
  const std::size_t at = text.find(searched, from);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace kv
