// Windows-1252 case folding and comparison, table-driven: name lookups call these on every
// event and Order, so each byte costs one table read.
//
// Case pairs are those the platform's upper-casing of code page 1252 produces (it goes
// through Unicode): A-Z, the Latin-1 letters 0xC0..0xDE with 0xE0..0xFE (not × and ÷),
// and Š/š, Œ/œ, Ž/ž, Ÿ/ÿ. "ß", "ƒ", "µ", "ª" and "º" have no partner in the code page and
// stay as they are in both directions.
//
// Comparison is linguistic like the platform's, in three levels:
//   1. the base letter: symbols and controls (in byte order) < digits < a..z < þ; accented
//      letters count as their base letter (ä as a, ø as o, ð as d), æ and œ as "ae"/"oe",
//      ß as "ss";
//   2. the accent, only where level 1 is equal: none < grave < acute < circumflex < tilde
//      < diaeresis < ring < cedilla < stroke < caron < ligature < eth < sharp s < hook;
//   3. the case, only in AnsiCompareStr: lower case before upper case.
// So "a" < "Ä" < "b", "Muller" < "Müller" < "Mullerin", "ab" < "Ab" < "ac".
// Two texts compare equal in AnsiCompareText exactly when they are the same after folding.
// Not here: punctuation that the platform's word sort skips (hyphen, apostrophe) counts
// like any other symbol.
#include "base/AnsiCase.h"

#include <array>
#include <cstdint>

namespace base {
namespace {

enum Accent : std::uint8_t {
  kNone, kGrave, kAcute, kCircumflex, kTilde, kDiaeresis, kRing, kCedilla, kStroke, kCaron,
  kLigature, kEth, kSharpS, kHook
};

constexpr std::uint16_t kDigitBase = 300;
constexpr std::uint16_t kLetterBase = 400;
constexpr std::uint16_t kThorn = kLetterBase + 26;

struct Weights {
  std::uint16_t primary[2];  // second is 0 unless the character counts as two letters
  std::uint8_t accent;
  std::uint8_t upper;        // 1 for upper-case letters
};

struct Tables {
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};
  std::array<Weights, 256> weights{};
};

constexpr std::uint16_t Letter(char c) { return kLetterBase + static_cast<std::uint16_t>(c - 'a'); }

// The Latin-1 letters 0xC0..0xFF by their lower-case form: base letter(s) and accent.
struct Latin1Letter {
  char base1;
  char base2;
  Accent accent;
};
constexpr Latin1Letter kLatin1[32] = {
    {'a', 0, kGrave}, {'a', 0, kAcute}, {'a', 0, kCircumflex}, {'a', 0, kTilde},      // C0
    {'a', 0, kDiaeresis}, {'a', 0, kRing}, {'a', 'e', kLigature}, {'c', 0, kCedilla}, // C4
    {'e', 0, kGrave}, {'e', 0, kAcute}, {'e', 0, kCircumflex}, {'e', 0, kDiaeresis},  // C8
    {'i', 0, kGrave}, {'i', 0, kAcute}, {'i', 0, kCircumflex}, {'i', 0, kDiaeresis},  // CC
    {'d', 0, kEth}, {'n', 0, kTilde}, {'o', 0, kGrave}, {'o', 0, kAcute},             // D0
    {'o', 0, kCircumflex}, {'o', 0, kTilde}, {'o', 0, kDiaeresis}, {0, 0, kNone},     // D4 (×)
    {'o', 0, kStroke}, {'u', 0, kGrave}, {'u', 0, kAcute}, {'u', 0, kCircumflex},     // D8
    {'u', 0, kDiaeresis}, {'y', 0, kAcute}, {'?', 0, kNone}, {0, 0, kNone},         // DC (Þ; ß below)
};

constexpr void SetLetter(Tables& t, int lowerByte, int upperByte, std::uint16_t p1, std::uint16_t p2,
                         Accent accent) {
  t.weights[lowerByte] = Weights{{p1, p2}, accent, 0};
  if (upperByte < 0) return;
  t.weights[upperByte] = Weights{{p1, p2}, accent, 1};
  t.upper[lowerByte] = static_cast<unsigned char>(upperByte);
  t.lower[upperByte] = static_cast<unsigned char>(lowerByte);
}

constexpr Tables BuildTables() {
  Tables t;
  for (int b = 0; b < 256; ++b) {
    t.upper[b] = t.lower[b] = static_cast<unsigned char>(b);
    t.weights[b] = Weights{{static_cast<std::uint16_t>(1 + b), 0}, kNone, 0};
  }
  for (int d = 0; d < 10; ++d)
    t.weights['0' + d].primary[0] = static_cast<std::uint16_t>(kDigitBase + d);
  for (int c = 'a'; c <= 'z'; ++c) SetLetter(t, c, c - 32, Letter(static_cast<char>(c)), 0, kNone);
  for (int i = 0; i < 31; ++i) {
    const Latin1Letter& l = kLatin1[i];
    if (l.base1 == 0) continue;  // × and ÷ are symbols
    const std::uint16_t p1 = l.base1 == '?' ? kThorn : Letter(l.base1);
    const std::uint16_t p2 = l.base2 ? Letter(l.base2) : 0;
    SetLetter(t, 0xE0 + i, 0xC0 + i, p1, p2, l.accent);
  }
  SetLetter(t, 0xDF, -1, Letter('s'), Letter('s'), kSharpS);  // ß
  SetLetter(t, 0xFF, 0x9F, Letter('y'), 0, kDiaeresis);  // ÿ/Ÿ
  SetLetter(t, 0x9A, 0x8A, Letter('s'), 0, kCaron);      // š/Š
  SetLetter(t, 0x9E, 0x8E, Letter('z'), 0, kCaron);      // ž/Ž
  SetLetter(t, 0x9C, 0x8C, Letter('o'), Letter('e'), kLigature);  // œ/Œ
  SetLetter(t, 0x83, -1, Letter('f'), 0, kHook);         // ƒ
  return t;
}

constexpr Tables kTables = BuildTables();

static_assert(kTables.upper[0xE4] == 0xC4 && kTables.lower[0xD6] == 0xF6);
static_assert(kTables.upper[0xDF] == 0xDF && kTables.upper[0xF7] == 0xF7 && kTables.lower[0xD7] == 0xD7);
static_assert(kTables.upper[0xFF] == 0x9F && kTables.upper[0xB5] == 0xB5);

inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

// Walks the collation units of a text: one per character, two for æ, œ and ß.
class Units {
public:
  Units(std::string_view text, std::size_t from) : m_text(text), m_pos(from) {}
  bool AtEnd() const { return m_pos >= m_text.size(); }
  const Weights& Current() const { return kTables.weights[U(m_text[m_pos])]; }
  std::uint16_t Primary() const { return Current().primary[m_half]; }
  void Next() {
    if (m_half == 0 && Current().primary[1] != 0) {
      m_half = 1;
      return;
    }
    m_half = 0;
    ++m_pos;
  }

private:
  std::string_view m_text;
  std::size_t m_pos;
  int m_half = 0;
};

int Sign(int v) { return (v > 0) - (v < 0); }

// Compares one level over the unit streams starting at `from`; 0 when equal throughout.
template <typename Key>
int CompareLevel(std::string_view a, std::string_view b, std::size_t from, Key key) {
  Units ua(a, from), ub(b, from);
  for (; !ua.AtEnd() && !ub.AtEnd(); ua.Next(), ub.Next()) {
    const int d = key(ua) - key(ub);
    if (d != 0) return Sign(d);
  }
  return static_cast<int>(!ua.AtEnd()) - static_cast<int>(!ub.AtEnd());
}

// The folded common prefix has equal units on levels 1 and 2, so those levels start after it.
std::size_t FoldedPrefix(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  std::size_t i = 0;
  while (i < n && kTables.lower[U(a[i])] == kTables.lower[U(b[i])]) ++i;
  return i;
}

int Compare(std::string_view a, std::string_view b, bool withCase) {
  const std::size_t prefix = FoldedPrefix(a, b);
  if (prefix < a.size() || prefix < b.size()) {
    if (int r = CompareLevel(a, b, prefix, [](const Units& u) { return int{u.Primary()}; })) return r;
    if (int r = CompareLevel(a, b, prefix, [](const Units& u) { return int{u.Current().accent}; }))
      return r;
  }
  if (!withCase) return 0;
  return CompareLevel(a, b, 0, [](const Units& u) { return int{u.Current().upper}; });
}

}  // namespace

char AnsiUpperChar(char c) { return static_cast<char>(kTables.upper[U(c)]); }
char AnsiLowerChar(char c) { return static_cast<char>(kTables.lower[U(c)]); }

std::string AnsiUpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(kTables.upper[U(c)]);
  return out;
}

std::string AnsiLowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(kTables.lower[U(c)]);
  return out;
}

int AnsiCompareStr(std::string_view a, std::string_view b) { return Compare(a, b, true); }
int AnsiCompareText(std::string_view a, std::string_view b) { return Compare(a, b, false); }

bool AnsiSameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && FoldedPrefix(a, b) == a.size();
}

}  // namespace base
