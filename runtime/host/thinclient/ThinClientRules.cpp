// The thin-client server's rules over bytes: AUTH, CharSet and the event lines.
#include "host/thinclient/ThinClientRules.h"

#include <limits>

#include "base/Errors.h"

namespace kv::thinclient {

namespace {

// The separator belongs to the word, so "AUTH" followed by anything else does not match and the
// token starts at the sixth byte.
constexpr std::string_view kAuthWord = "AUTH\x01";

// substr cuts at the end of the text, so a text shorter than the start compares unequal and does
// not raise.
bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

struct ScrollWord {
  std::string_view word;
  vcl::TScrollCode code;
};
// Searched for anywhere in the line. The order of this table, not that of the line, is the order
// in which the codes are carried out.
constexpr ScrollWord kScrollWords[] = {{"INC", vcl::scLineDown}, {"DEC", vcl::scLineUp},     {"PAGERIGHT", vcl::scPageDown},
                                       {"PAGELEFT", vcl::scPageUp}, {"TOP", vcl::scTop}, {"BOTTOM", vcl::scBottom}};

// Splits at the first field separator: before, and after it (none without one).
std::pair<std::string_view, std::optional<std::string_view>> SplitField(std::string_view text) {
  // No separator and nothing after it are told apart: "a" has no second part, "a" 0x01 has an
  // empty one.
  const std::size_t at = text.find(kFieldSeparator);
  if (at == std::string_view::npos) return {text, std::nullopt};
  return {text.substr(0, at), text.substr(at + 1)};
}

// As in the other line readers here, the kind is set only after the checks, so an early return
// yields a Skip line. A caret that is present must be a number; an empty one rejects the line.
EventLine SetFocusLine(std::string_view rest) {
  EventLine e;
  const auto [name, caret] = SplitField(rest);
  if (name.empty()) return e;
  if (caret) {
    e.caret = ParseWireNumber(*caret);
    if (!e.caret) return e;
  }
  e.kind = EventKind::SetFocus;
  e.name = name;
  return e;
}

EventLine CaretLine(std::string_view rest) {
  EventLine e;
  const auto [x, y] = SplitField(rest);
  const auto px = ParseWireNumber(x);
  const auto py = y ? ParseWireNumber(*y) : std::nullopt;
  if (!px || !py) return e;
  e.kind = EventKind::Caret;
  e.x = *px;
  e.y = *py;
  return e;
}

// "12_30" 0x01 "Edit_1" gives x 12, y 30 and the name Edit_1. The separator is split off first, so
// underscores in the name do no harm.
EventLine DoubleClickLine(std::string_view rest) {
  EventLine e;
  const auto [position, name] = SplitField(rest);
  const std::size_t underscore = position.find('_');
  if (!name || name->empty() || underscore == std::string_view::npos) return e;
  const auto x = ParseWireNumber(position.substr(0, underscore));
  const auto y = ParseWireNumber(position.substr(underscore + 1));
  if (!x || !y) return e;
  e.kind = EventKind::DoubleClick;
  e.x = *x;
  e.y = *y;
  e.name = *name;
  return e;
}

// A line without a known word still counts as Scroll with no codes; ReceiveModel then just focuses
// the control.
EventLine ScrollLine(std::string_view line) {
  EventLine e;
  const auto [words, name] = SplitField(line);
  if (!name || name->empty()) return e;
  e.kind = EventKind::Scroll;
  e.name = *name;
  e.horizontal = words.find("_HOR_") != std::string_view::npos;
  for (const ScrollWord& w : kScrollWords)
    if (words.find(w.word) != std::string_view::npos) e.scrolls.push_back(w.code);
  return e;
}

EventLine KeyLine(std::string_view line) {
  EventLine e;
  // The caller has already found "KEY_" in the line, so find succeeds here and 4 skips past it.
  const auto [code, modifier] = SplitField(line.substr(line.find("KEY_") + 4));
  const auto number = ParseWireNumber(code);
  // The key is kept in 16 bits; a number outside them would be cut to some other key.
  if (!number || *number < 0 || *number > 0xFFFF) return e;
  e.kind = EventKind::Key;
  e.key = *number == 10 ? 13 : *number == 17 ? 107 : static_cast<std::uint16_t>(*number);
  e.shifted = modifier && *modifier == "Shift";
  return e;
}

}  // namespace

bool IsAuthLine(std::string_view line, std::string_view token) {
  // A short token is turned down before any comparison, so an empty token setting lets nobody in.
  if (token.size() < kMinTokenLength || !StartsWith(line, kAuthWord)) return false;
  const std::string_view given = line.substr(kAuthWord.size());
  // Every byte of the token is looked at whatever the given text holds.
  unsigned char differ = given.size() == token.size() ? 0 : 1;
  // The loop runs over the token's length, with 0 standing in for bytes the given text lacks.
  // Surplus bytes are not read; the length test has already marked the texts as different.
  for (std::size_t i = 0; i < token.size(); ++i) {
    const unsigned char g = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
    differ |= static_cast<unsigned char>(g ^ static_cast<unsigned char>(token[i]));
  }
  return differ == 0;
}

void ReadCharSet(const vcl::TStrings& lines, CharTables& tables) {
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string line = lines.Get(i);
    if (line.empty() || line[0] == '|') continue;
    // A line of one character has no code; the bound keeps substr within the line and leaves an
    // empty text for StrToInt to reject.
    const std::string_view code = Trimmed(std::string_view(line).substr(line.size() < 2 ? line.size() : 2));
    const std::int32_t n = base::StrToInt(code);
    if (n < 0 || n > 255) throw base::ConvertError("'" + std::string(code) + "' ist kein gültiger Zeichencode (0 bis 255)");
    const auto c = static_cast<unsigned char>(line[0]);
    // One line fills both directions: "A 66" sets outgoing[65] to 66 and incoming[66] to 65. A
    // later line for the same character or code overwrites the earlier entry.
    tables.outgoing[c] = static_cast<std::uint8_t>(n);
    tables.incoming[static_cast<std::size_t>(n)] = c;
  }
}

// Works byte by byte in a single pass: the length stays the same and a replaced byte is not mapped
// again.
std::string MapText(const std::array<std::uint8_t, 256>& table, std::string text) {
  for (char& c : text)
    if (const std::uint8_t to = table[static_cast<unsigned char>(c)]; to != 0) c = static_cast<char>(to);
  return text;
}

std::optional<std::int32_t> ParseWireNumber(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // Ten digits are enough for any 32-bit value and cannot overflow the 64-bit sum. Leading zeros
  // count towards the limit.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // The sign is applied before the range test, so -2147483648 passes while 2147483648 does not.
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

EventLine ParseEventLine(std::string_view line) {
  if (line.empty()) return {};
  if (StartsWith(line, "SETFOCUS\x01")) return SetFocusLine(line.substr(9));
  if (StartsWith(line, "CLOSEWINDOW") || StartsWith(line, "TALKING")) {
    EventLine ignored;
    ignored.kind = EventKind::Ignored;
    return ignored;
  }
  if (StartsWith(line, "CARET\x01")) return CaretLine(line.substr(6));
  if (StartsWith(line, "DBLCLICK_")) return DoubleClickLine(line.substr(9));
  if (StartsWith(line, "SCROLL")) return ScrollLine(line);
  // Searches the whole line, so it must follow the tests on the start; otherwise a SETFOCUS line
  // for a control with "KEY_" in its name would be read as a key.
  if (line.find("KEY_") != std::string_view::npos) return KeyLine(line);
  EventLine e;
  // Only the first separator splits, so the value may contain more of them. A name without a
  // separator carries an empty value, which empties an edit.
  const auto [name, value] = SplitField(line);
  if (name.empty()) return e;
  e.kind = EventKind::Value;
  e.name = name;
  e.value = value.value_or(std::string_view());
  return e;
}

}  // namespace kv::thinclient
