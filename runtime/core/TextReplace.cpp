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

// Replaces `compared` matches of pattern in the framed text. With feedBack the replacement is
// searched again together with its neighbours; without it the search goes on after it.
std::string Rewrite(std::string_view text, std::string_view pattern, std::string_view replacement,
                    bool foldText, bool feedBack) {
  const Matcher matcher(pattern);
  const std::uint32_t m = matcher.Length();
  std::string out;
  std::vector<std::uint32_t> states;  // matcher state after each character of out
  std::vector<Unit> pending;          // fed-back replacement characters, last one first
  out.reserve(text.size() + 2);
  states.reserve(text.size() + 2);

  std::size_t next = 0;  // position in the framed text: frame, text, frame
  const std::size_t framedSize = text.size() + 2;
  auto take = [&](Unit& u) {
    if (!pending.empty()) {
      u = pending.back();
      pending.pop_back();
      return true;
    }
    if (next >= framedSize) return false;
    const std::size_t i = next++;
    const char c = (i == 0 || i == framedSize - 1) ? kFrame : text[i - 1];
    u = Unit{c, foldText ? base::AnsiUpperChar(c) : c};
    return true;
  };

  std::uint32_t state = 0;
  for (Unit u; take(u);) {
    state = matcher.Advance(state, u.compared);
    out.push_back(u.raw);
    states.push_back(state);
    if (state < m) continue;
    out.resize(out.size() - m);
    states.resize(states.size() - m);
    // A replacement text that keeps growing without end would exhaust memory; past the limit
    // the rest is replaced without feeding back, as a single pass would.
    if (feedBack && pending.size() + replacement.size() <= kMaxPending) {
      for (auto it = replacement.rbegin(); it != replacement.rend(); ++it) pending.push_back(Unit{*it, *it});
      state = states.empty() ? 0 : states.back();
      continue;
    }
    out.append(replacement);
    states.insert(states.end(), replacement.size(), 0);
    state = 0;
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
