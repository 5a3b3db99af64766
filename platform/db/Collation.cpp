// Table-driven: each byte has its weights on the four levels; comparison walks both texts
// level by level without allocating, since SQLite calls it for every index step.
#include "db/Collation.h"

#include <array>
#include <cstdint>

namespace db {
namespace {

enum Accent : std::uint8_t {
  kNone, kGrave, kAcute, kCircumflex, kTilde, kDiaeresis, kRing, kCedilla, kStroke, kCaron,
  kLigature, kEth, kSharpS, kHook
};

constexpr std::uint16_t kDigitBase = 300;
constexpr std::uint16_t kLetterBase = 400;

struct Weights {
  std::uint16_t primary[2];  // the second is 0 unless the character counts as two letters
  std::uint8_t accent;
  std::uint8_t upper;
};

struct Letter {
  char base1;
  char base2;
  Accent accent;
};

// 0xE0..0xFF by lower-case form; 0xF7 (÷) is a symbol and marked by base 0.
constexpr Letter kLatin1[32] = {
    {'a', 0, kGrave}, {'a', 0, kAcute}, {'a', 0, kCircumflex}, {'a', 0, kTilde},
    {'a', 0, kDiaeresis}, {'a', 0, kRing}, {'a', 'e', kLigature}, {'c', 0, kCedilla},
    {'e', 0, kGrave}, {'e', 0, kAcute}, {'e', 0, kCircumflex}, {'e', 0, kDiaeresis},
    {'i', 0, kGrave}, {'i', 0, kAcute}, {'i', 0, kCircumflex}, {'i', 0, kDiaeresis},
    {'d', 0, kEth}, {'n', 0, kTilde}, {'o', 0, kGrave}, {'o', 0, kAcute},
    {'o', 0, kCircumflex}, {'o', 0, kTilde}, {'o', 0, kDiaeresis}, {0, 0, kNone},
    {'o', 0, kStroke}, {'u', 0, kGrave}, {'u', 0, kAcute}, {'u', 0, kCircumflex},
    {'u', 0, kDiaeresis}, {'y', 0, kAcute}, {'z' + 1, 0, kNone}, {'y', 0, kDiaeresis}};

constexpr std::uint16_t LetterWeight(char c) {
  return kLetterBase + static_cast<std::uint16_t>(c - 'a');
}

struct Tables {
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};
  std::array<Weights, 256> weights{};
};

constexpr void SetLetter(Tables& t, int lowerByte, int upperByte, Letter l) {
  const Weights w{{LetterWeight(l.base1), l.base2 ? LetterWeight(l.base2) : std::uint16_t{0}},
                  l.accent, 0};
  t.weights[lowerByte] = w;
  if (upperByte < 0) return;
  t.weights[upperByte] = w;
  t.weights[upperByte].upper = 1;
  t.upper[lowerByte] = static_cast<unsigned char>(upperByte);
  t.lower[upperByte] = static_cast<unsigned char>(lowerByte);
}

constexpr Tables MakeTables() {
  Tables t{};
  for (int b = 0; b < 256; ++b) {
    t.upper[b] = t.lower[b] = static_cast<unsigned char>(b);
    t.weights[b] = Weights{{static_cast<std::uint16_t>(b + 1), 0}, kNone, 0};
  }
  for (int d = 0; d < 10; ++d)
    t.weights['0' + d] = Weights{{static_cast<std::uint16_t>(kDigitBase + d), 0}, kNone, 0};
  for (char c = 'a'; c <= 'z'; ++c) SetLetter(t, c, c - 'a' + 'A', Letter{c, 0, kNone});
  for (int i = 0; i < 32; ++i) {
    if (kLatin1[i].base1 == 0) continue;
    const int lowerByte = 0xE0 + i;
    const int upperByte = lowerByte == 0xFF ? 0x9F : lowerByte - 0x20;
    SetLetter(t, lowerByte, upperByte, kLatin1[i]);
  }
  SetLetter(t, 0xDF, -1, Letter{'s', 's', kSharpS});  // ß has no upper case in the code page
  SetLetter(t, 0x9A, 0x8A, Letter{'s', 0, kCaron});
  SetLetter(t, 0x9E, 0x8E, Letter{'z', 0, kCaron});
  SetLetter(t, 0x9C, 0x8C, Letter{'o', 'e', kLigature});
  SetLetter(t, 0x83, -1, Letter{'f', 0, kHook});
  return t;
}

constexpr Tables kTables = MakeTables();

const Weights& W(char c) { return kTables.weights[static_cast<unsigned char>(c)]; }

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Walks the primary weights of a text, expansions included.
class PrimaryStream {
public:
  explicit PrimaryStream(std::string_view s) : m_s(s) {}
  // 0 at the end.
  std::uint16_t Next() {
    if (m_second) { const auto w = m_second; m_second = 0; return w; }
    if (m_pos >= m_s.size()) return 0;
    const Weights& w = W(m_s[m_pos++]);
    m_second = w.primary[1];
    return w.primary[0];
  }

private:
  std::string_view m_s;
  std::size_t m_pos = 0;
  std::uint16_t m_second = 0;
};

int Sign(int v) { return (v > 0) - (v < 0); }

int ComparePrimary(std::string_view a, std::string_view b) {
  PrimaryStream sa(a), sb(b);
  for (;;) {
    const auto wa = sa.Next();
    const auto wb = sb.Next();
    if (wa != wb) return wa < wb ? -1 : 1;
    if (wa == 0) return 0;
  }
}

template <typename Key>
int CompareLevel(std::string_view a, std::string_view b, Key key) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int ka = key(a[i]);
    const int kb = key(b[i]);
    if (ka != kb) return ka < kb ? -1 : 1;
  }
  return Sign(static_cast<int>(a.size()) - static_cast<int>(b.size()));
}

}  // namespace

int CompareText(std::string_view a, std::string_view b, bool caseInsensitive) {
  a = TrimRight(a);
  b = TrimRight(b);
  if (int r = ComparePrimary(a, b)) return r;
  if (int r = CompareLevel(a, b, [](char c) { return W(c).accent; })) return r;
  if (caseInsensitive)
    return CompareLevel(a, b, [](char c) { return static_cast<int>(static_cast<unsigned char>(LowerChar(c))); });
  if (int r = CompareLevel(a, b, [](char c) { return W(c).upper; })) return r;
  return CompareLevel(a, b, [](char c) { return static_cast<int>(static_cast<unsigned char>(c)); });
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerChar(a[i]) != LowerChar(b[i])) return false;
  return true;
}

char UpperChar(char c) { return static_cast<char>(kTables.upper[static_cast<unsigned char>(c)]); }
char LowerChar(char c) { return static_cast<char>(kTables.lower[static_cast<unsigned char>(c)]); }

std::string UpperText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperChar(c);
  return out;
}

std::string LowerText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerChar(c);
  return out;
}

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
