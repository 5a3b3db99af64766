// The thin-client server's rules over bytes: the AUTH line, CharSet, wire numbers and the
// event lines of receivemodel.
#include "host/thinclient/ThinClientRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Errors.h"
#include "vcl/Strings.h"

namespace {

using namespace kv::thinclient;
using namespace std::string_literals;

// Sixteen characters, the shortest length AuthLine still accepts, as its cases of 15 and 16 times
// 'x' show.
const std::string kToken = "0123456789abcdef";

TEST(ThinClientRules, AuthLine) {
  struct Case {
    std::string line;
    std::string token;
    bool matches;
  };
  // The literals are split after \x01 because a hex escape takes in every hex digit that follows
  // it; joined, "\x01" and "0123" would be read as one escape.
  const Case cases[] = {
      {"AUTH\x01" + kToken, kToken, true},
      {"AUTH\x01" + kToken + "x", kToken, false},
      {"AUTH\x01" + kToken.substr(1), kToken, false},
      {"AUTH\x01" "0123456789abcdeF", kToken, false},
      {"AUTH\x01", kToken, false},
      {"auth\x01" + kToken, kToken, false},
      {"AUTH " + kToken, kToken, false},
      {kToken, kToken, false},
      {"", kToken, false},
      // A token too short to be one never lets anybody in, not even with itself.
      {"AUTH\x01" "kurz", "kurz", false},
      {"AUTH\x01", "", false},
      {"AUTH\x01" + std::string(15, 'x'), std::string(15, 'x'), false},
      {"AUTH\x01" + std::string(16, 'x'), std::string(16, 'x'), true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsAuthLine(c.line, c.token), c.matches) << c.line;
}

// Keeps the order of the lines, which matters to ReadCharSet: later lines overwrite earlier ones,
// and a bad line ends the reading.
vcl::TStringList Lines(const std::vector<std::string>& lines) {
  vcl::TStringList list;
  for (const std::string& l : lines) list.Add(l);
  return list;
}

TEST(ThinClientRules, CharSetLinesFillBothTables) {
  CharTables t;
  // The first byte is the character, the second a separator (here '=', blank or ':'), the rest the
  // code, with blanks around it allowed. "\xE4=  132 " sets outgoing[0xE4] to 132 and
  // incoming[132] to 0xE4; the last line then changes outgoing[0xE4] to 228 and adds
  // incoming[228].
  ReadCharSet(Lines({"| Umlaute für den Client", "", "\xE4=  132 ", "\xF6 148", "A:65", "\xE4 228"}), t);
  EXPECT_EQ(t.outgoing[0xE4], 228);  // a later line overwrites
  EXPECT_EQ(t.incoming[132], 0xE4);  // and the earlier entry of the other table stays
  EXPECT_EQ(t.incoming[228], 0xE4);
  EXPECT_EQ(t.outgoing[0xF6], 148);
  EXPECT_EQ(t.incoming[148], 0xF6);
  EXPECT_EQ(t.outgoing['A'], 65);
  // The line starting with '|' is passed over, so it leaves no entry for '|' itself.
  EXPECT_EQ(t.outgoing['|'], 0);
  // 'x' has no entry, and a byte whose entry is 0 passes unchanged. 0xF6 becomes 148, which is
  // 0x94.
  EXPECT_EQ(MapText(t.outgoing, "\xE4\xF6x"), "\xE4\x94x");
  // 0x84 is 132, the code that was overwritten in the other table, so the two tables need not be
  // inverses of each other.
  EXPECT_EQ(MapText(t.incoming, "\x84\x94x"), "\xE4\xF6x");
}

TEST(ThinClientRules, ABadCharSetCodeIsAConversionErrorAndTheLinesBeforeStay) {
  // In turn: not a number, above 255, negative, nothing after the separator, and no separator
  // either.
  for (const char* bad : {"b x12", "b 256", "b -1", "b ", "b"}) {
    CharTables t;
    // Each line is stored as it is read, so the throw at the second line leaves 'a' filled and 'c'
    // never reached.
    EXPECT_THROW(ReadCharSet(Lines({"a 97", bad, "c 99"}), t), base::ConvertError) << bad;
    EXPECT_EQ(t.outgoing['a'], 97);
    EXPECT_EQ(t.outgoing['c'], 0);
  }
  CharTables t;
  // 0 and 255 are the ends of the accepted range; neither throws.
  ReadCharSet(Lines({"a 0", "z 255"}), t);
  EXPECT_EQ(t.outgoing['a'], 0);  // 0: no replacement
  EXPECT_EQ(t.outgoing['z'], 255);
}

TEST(ThinClientRules, WireNumbers) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // An empty {} is std::nullopt, not 0. The whole text must be an optional minus and decimal
  // digits that fit 32 bits: blanks, a plus sign and "$10" are refused, and 2147483648, one above
  // the maximum, gives no value instead of wrapping.
  const Case cases[] = {{"0", 0},          {"17", 17},        {"-5", -5},           {"2147483647", 2147483647},
                        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
                        {"2147483648", {}}, {"", {}},          {"-", {}},            {" 1", {}},
                        {"1 ", {}},         {"1a", {}},        {"+1", {}},           {"$10", {}},
                        {"99999999999", {}}};
  for (const Case& c : cases) EXPECT_EQ(ParseWireNumber(c.text), c.value) << c.text;
}

TEST(ThinClientRules, EventLines) {
  struct Case {
    std::string line;
    EventKind kind;
    std::string name = {};
    std::string value = {};
  };
  // A known keyword with a missing or malformed part gives Skip, while a line without a keyword is
  // a Value, even with no \x01 at all. Only the first \x01 splits a Value line; later control
  // bytes stay in the value. 70000 fails because a key has 16 bits.
  const Case cases[] = {
      {"", EventKind::Skip},
      {"SETFOCUS\x01" "feld", EventKind::SetFocus, "feld"},
      {"SETFOCUS\x01" "feld\x01" "3", EventKind::SetFocus, "feld"},
      {"SETFOCUS\x01" "feld\x01" "x", EventKind::Skip},
      {"SETFOCUS\x01", EventKind::Skip},
      {"CLOSEWINDOW", EventKind::Ignored},
      {"CLOSEWINDOW\x01" "egal", EventKind::Ignored},
      {"TALKING bla", EventKind::Ignored},
      {"CARET\x01" "10\x01" "20", EventKind::Caret},
      {"CARET\x01" "10", EventKind::Skip},
      {"CARET\x01" "a\x01" "20", EventKind::Skip},
      {"DBLCLICK_5_7\x01" "liste", EventKind::DoubleClick, "liste"},
      {"DBLCLICK_5\x01" "liste", EventKind::Skip},
      {"DBLCLICK_x_7\x01" "liste", EventKind::Skip},
      {"DBLCLICK_5_7", EventKind::Skip},
      {"SCROLL_HOR_INC\x01" "liste", EventKind::Scroll, "liste"},
      {"SCROLL_INC", EventKind::Skip},
      {"KEY_10\x01" "Shift", EventKind::Key},
      {"xKEY_13\x01", EventKind::Key},
      {"KEY_abc\x01" "Shift", EventKind::Skip},
      {"KEY_70000\x01", EventKind::Skip},
      {"name\x01" "wert", EventKind::Value, "name", "wert"},
      {"name\x01" "a\x01" "b\x02\x03", EventKind::Value, "name", "a\x01" "b\x02\x03"},
      {"name", EventKind::Value, "name", ""},
      {"\x01" "wert", EventKind::Skip},
      {std::string(5000, 'n') + "\x01" "w", EventKind::Value, std::string(5000, 'n'), "w"},
  };
  for (const Case& c : cases) {
    const EventLine e = ParseEventLine(c.line);
    EXPECT_EQ(e.kind, c.kind) << c.line;
    // A wrong kind is reported once, without two follow-up failures. Cases that give no name or
    // value also check that both stay empty.
    if (e.kind == c.kind) {
      EXPECT_EQ(e.name, c.name) << c.line;
      EXPECT_EQ(e.value, c.value) << c.line;
    }
  }
}

TEST(ThinClientRules, EventLineDetails) {
  // A missing position stays distinct from position 0.
  EXPECT_EQ(ParseEventLine("SETFOCUS\x01" "feld").caret, std::nullopt);
  EXPECT_EQ(ParseEventLine("SETFOCUS\x01" "feld\x01" "3").caret, 3);
  const EventLine caret = ParseEventLine("CARET\x01" "-4\x01" "20");
  EXPECT_EQ(caret.x, -4);
  EXPECT_EQ(caret.y, 20);
  // DBLCLICK carries its coordinates inside the keyword, CARET as parts after \x01.
  const EventLine dbl = ParseEventLine("DBLCLICK_5_7\x01" "liste");
  EXPECT_EQ(dbl.x, 5);
  EXPECT_EQ(dbl.y, 7);

  struct Key {
    const char* line;
    std::uint16_t key;
    bool shifted;
  };
  // Codes 10 and 17 are translated, to 13 and 107; 65, 13 and 9 pass as they are. Only the exact
  // text "Shift" sets shifted: lower case or a trailing blank does not.
  const Key keys[] = {{"KEY_10\x01" "Shift", 13, true},  {"KEY_17\x01", 107, false},   {"KEY_65\x01" "shift", 65, false},
                      {"KEY_13", 13, false},              {"KEY_9\x01" "Shift ", 9, false}};
  for (const Key& k : keys) {
    const EventLine e = ParseEventLine(k.line);
    EXPECT_EQ(e.key, k.key) << k.line;
    EXPECT_EQ(e.shifted, k.shifted) << k.line;
  }

  struct Scroll {
    const char* line;
    bool horizontal;
    std::vector<vcl::TScrollCode> codes;
  };
  // Only HOR makes a line horizontal; PAGELEFT and PAGERIGHT alone do not. Both directions share
  // the same codes, so HOR_DEC gives scLineUp. A bare SCROLL gives an empty list.
  const Scroll scrolls[] = {
      {"SCROLL_INC\x01" "l", false, {vcl::scLineDown}},
      {"SCROLL_HOR_DEC\x01" "l", true, {vcl::scLineUp}},
      // Each word on its own, in the fixed order, whatever the order in the line.
      {"SCROLL_BOTTOM_TOP_PAGELEFT_PAGERIGHT_DEC_INC\x01" "l", false,
       {vcl::scLineDown, vcl::scLineUp, vcl::scPageDown, vcl::scPageUp, vcl::scTop, vcl::scBottom}},
      {"SCROLL_HOR_BOTTOM\x01" "l", true, {vcl::scBottom}},
      {"SCROLL\x01" "l", false, {}},
  };
  for (const Scroll& s : scrolls) {
    const EventLine e = ParseEventLine(s.line);
    EXPECT_EQ(e.horizontal, s.horizontal) << s.line;
    EXPECT_EQ(e.scrolls, s.codes) << s.line;
  }
}

}  // namespace
