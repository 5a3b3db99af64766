// The 5250 screen model and its interpreter, headless: records in, screen, fields and the
// replies out, as tables of cases where they share a shape.
#include "host/tn5250/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Ebcdic.h"
#include "support/fake5250/HexBytes.h"

namespace {

using kv::tn5250::Screen;
using kvtest::HexBytes;
using kvtest::ToHex;

struct Reply {
  std::string data;
  int opcode;
  int flags;
};

// A screen whose replies are kept.
struct Terminal {
  Screen s;
  std::vector<Reply> replies;
  std::vector<std::string> errors;
  Terminal() {
    s.OnPutGet = [this] { replies.push_back({s.InboundData, s.ReplyOpcode, s.RecordFlags}); };
  }
  void Record(const std::string& hex, int opcode = 3) {
    s.RecordFlags = 0;
    s.ProcessOpcode(static_cast<std::uint8_t>(opcode));
    s.ProcessDataStream(HexBytes(hex));
    for (auto& e : s.TakeErrors()) errors.push_back(e);
  }
  std::string Chars(int row, int col, int n) const {
    return std::string(reinterpret_cast<const char*>(s.ScreenChars.data()) + row * s.Cols() + col, static_cast<std::size_t>(n));
  }
  std::string LastReply() const { return replies.empty() ? std::string("-") : ToHex(replies.back().data); }
};

// Clear unit, then a write to display with the orders given.
std::string Screenful(const std::string& orders) { return "04 40 04 11 00 08 " + orders; }

TEST(Tn5250Interpreter, WritesAtTheBufferAddress) {
  Terminal t;
  t.Record("04 11 00 08 11 05 0A C1 C2");
  EXPECT_EQ(t.Chars(4, 9, 2), "\xC1\xC2");
  EXPECT_EQ(t.s.CursorLine(), 5);
  EXPECT_EQ(t.s.CursorColumn(), 12);
  EXPECT_TRUE(t.errors.empty());
  EXPECT_FALSE(t.s.KeyboardLocked);  // put/get invites input
}

TEST(Tn5250Interpreter, StartOfFieldWithAndWithoutFormatWord) {
  Terminal t;
  t.Record(Screenful("11 01 01 1D 20 00 05 11 02 01 1D 40 00 24 00 0A 11 03 01 1D 40 00 86 01 24 00 03"));
  ASSERT_EQ(t.s.FieldList.size(), 3u);
  auto& plain = *t.s.FieldList[0];
  EXPECT_EQ(plain.Row, 0);
  EXPECT_EQ(plain.Col, 1);
  EXPECT_EQ(plain.Len, 5);
  EXPECT_EQ(plain.Attr, 0x20);
  EXPECT_EQ(plain.FFW, 0);
  const auto& formatted = *t.s.FieldList[1];
  EXPECT_EQ(formatted.FFW, 0x4000);
  EXPECT_EQ(formatted.Attr, 0x24);
  EXPECT_EQ(formatted.Len, 10);
  EXPECT_EQ(formatted.FCW, 0);
  const auto& controlled = *t.s.FieldList[2];
  EXPECT_EQ(controlled.FCW, 0x8601);
  EXPECT_TRUE(controlled.Continued);
  // The attribute sits before the field, an attribute 0x20 after it.
  EXPECT_EQ(t.Chars(0, 0, 1), "\x20");
  EXPECT_EQ(t.Chars(0, 6, 1), "\x20");
  EXPECT_TRUE(plain.Own(1, 0) && plain.Pos == 1);
  EXPECT_FALSE(t.s.FieldList[0]->Own(6, 0));
}

TEST(Tn5250Interpreter, ContinuedFieldIsSentAsOneValue) {
  Terminal t;
  t.Record(Screenful("11 02 02 1D 40 00 86 01 24 00 03 11 03 02 1D 40 00 86 03 24 00 03 11 04 02 1D 40 00 86 02 24 00 03"
                     " 11 02 03 C1 C2 C3 11 03 03 C4 11 04 03 C5 C6"));
  ASSERT_EQ(t.s.FieldList.size(), 3u);
  EXPECT_EQ(t.s.FieldList[0]->NextContField, t.s.FieldList[1].get());
  EXPECT_EQ(t.s.FieldList[1]->NextContField, t.s.FieldList[2].get());
  EXPECT_EQ(t.s.FieldList[2]->NextContField, nullptr);
  t.s.SetCursor(3, 2);
  t.s.PressKey(kv::tn5250::kVkReturn, false);
  // One address, of the first segment, then the three segments' data.
  EXPECT_EQ(t.LastReply(), "02 03 F1 11 02 03 C1 C2 C3 C4 C5 C6");
}

TEST(Tn5250Interpreter, QueryReplyOfEitherMode) {
  for (bool advanced : {false, true}) {
    Terminal t;
    t.s.AdvancedMode = advanced;
    t.Record("04 F3 00 05 D9 70 00");
    ASSERT_EQ(t.replies.size(), 1u);
    EXPECT_EQ(t.replies[0].opcode, 3);
    EXPECT_EQ(t.replies[0].data.size(), advanced ? 64u : 61u);
    const std::string expected = advanced
        ? "00 00 88 00 3D D9 70 80 06 00 01 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 F3 F4 F7 F7 40 C6 C3 "
          "00 00 00 00 00 00 00 01 00 00 00 00 7F 31 C0 00 5F BC 00 00 00 00 00 00 00 00 00"
        : "00 00 88 00 3A D9 70 80 06 00 01 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 F3 F4 F7 F7 C6 C3 40 "
          "02 00 00 00 61 50 00 01 00 00 00 00 01 10 00 00 00 00 00 00 00 00 00 00";
    EXPECT_EQ(t.LastReply(), expected);
  }
}

TEST(Tn5250Interpreter, SaveAndRestoreScreen) {
  Terminal t;
  t.Record(Screenful("11 01 01 C1 11 03 01 1D 40 00 24 00 04"));
  t.Record("04 02");
  ASSERT_EQ(t.replies.size(), 1u);
  EXPECT_EQ(t.LastReply(), "04 12 00 00");
  EXPECT_EQ(t.replies[0].opcode, 4);
  t.Record(Screenful("11 01 01 C2"));
  EXPECT_TRUE(t.s.FieldList.empty());
  t.Record("04 12 00 00");
  EXPECT_EQ(t.Chars(0, 0, 1), "\xC1");
  EXPECT_EQ(t.s.FieldList.size(), 1u);
  // The saved screen was consumed: a second restore changes nothing.
  t.Record(Screenful("11 01 01 C3") + " 04 12 00 00");
  EXPECT_EQ(t.Chars(0, 0, 1), "\xC3");
}

TEST(Tn5250Interpreter, SavedScreensKeepTheirSlot) {
  Terminal t;
  for (int i = 0; i < 257; ++i) t.Record("04 02");
  EXPECT_EQ(t.replies[255].data, HexBytes("04 12 FF FF"));
  // All slots taken: the 257th overwrites the oldest, slot 0.
  EXPECT_EQ(t.replies[256].data, HexBytes("04 12 00 00"));
}

TEST(Tn5250Interpreter, ReportsWhatItDoesNotImplementAndGoesOn) {
  struct Case {
    const char* record;
    int opcode;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"", 0, {"No Operation"}},
      {"04 99 04 11 00 08 11 01 01 C1", 3, {"Unknown code $99"}},
      {"04 64", 3, {"Read Screen with extended Attributes"}},
      {"04 11 00 08 10 14", 3, {"Transparent Data order", "Move Cursor ?"}},
      {"04 11 00 08 15 00 04 D9 53 15 00 04 D9 77", 3, {"DEFINE SCROLL BAR FIELD", "unknown Structured Field"}},
      {"04 F3 00 04 D9 71", 3, {"Unknown WSF"}},
      {"04 F3 00 04 D9 30", 3, {}},
      {"", 7, {"Reserved"}},
      {"C1 C2", 3, {"Stream error (04) : 00C1"}},
  };
  for (const Case& c : cases) {
    Terminal t;
    t.Record(c.record, c.opcode);
    EXPECT_EQ(t.errors, c.errors) << c.record;
  }
  Terminal t;
  t.Record("04 99 04 11 00 08 11 01 01 C1");
  EXPECT_EQ(t.Chars(0, 0, 1), "\xC1");
}

TEST(Tn5250Interpreter, StreamErrorStillEndsTheRecord) {
  Terminal t;
  int endUpdates = 0;
  t.s.OnEndUpdate = [&] { ++endUpdates; };
  t.s.LockKeyboard();
  t.Record("04 11 00 08 11 01 01 C1 04 11 00 08 C2 FF", 3);
  t.Record("99", 3);
  EXPECT_EQ(t.errors, (std::vector<std::string>{"Stream error (04) : 0099"}));
  EXPECT_FALSE(t.s.KeyboardLocked);
  EXPECT_EQ(endUpdates, 1);  // only the record that wrote the screen
}

TEST(Tn5250Interpreter, AddressesNeverLeaveTheScreen) {
  Terminal t;
  // Repeat to an earlier address writes nothing; to an address off the screen neither.
  t.Record(Screenful("11 05 05 02 01 01 C1 02 63 63 C2 02 05 07 C3"));
  EXPECT_EQ(t.Chars(0, 0, 1), std::string(1, '\0'));
  EXPECT_EQ(t.Chars(4, 4, 4), "\xC3\xC3\xC3" + std::string(1, '\0'));
  // A field longer than the rest of the screen ends at its end.
  t.Record("04 11 00 08 11 19 4F 1D 20 FF FF");
  ASSERT_EQ(t.s.FieldList.size(), 1u);
  EXPECT_EQ(t.s.FieldList[0]->EndOffset, t.s.ScreenSize());
  // A roll beyond the last line, and structured fields whose lengths lie, are ignored.
  t.Record("04 23 01 00 30 04 11 00 08 15 00 01 04 11 00 08 15 00 0A D9 50 00 00 00 11 00 00 00 00");
  EXPECT_GE(t.s.CurCol, 0);
  EXPECT_LT(t.s.CurRow, t.s.Rows());
}

TEST(Tn5250Interpreter, RollMovesTheLines) {
  Terminal t;
  t.Record(Screenful("11 02 01 C1 11 03 01 C2 11 04 01 C3"));
  // Up by one from line 1 to line 4 (0-based): the bottom minus top minus count lines move.
  t.Record("04 23 01 01 04");
  EXPECT_EQ(t.Chars(1, 0, 1), "\xC2");
  EXPECT_EQ(t.Chars(2, 0, 1), "\xC3");
  t.Record("04 23 81 01 04");  // and down again
  EXPECT_EQ(t.Chars(2, 0, 1), "\xC2");
  EXPECT_EQ(t.Chars(3, 0, 1), "\xC3");
}

TEST(Tn5250Interpreter, WindowsAndSelectionFields) {
  Terminal t;
  t.Record(Screenful("11 05 05 15 00 16 D9 51 80 00 00 05 14 0D 10 00 00 00 00 C6 85 95 A2 A3 85 99"
                     " 11 08 08 15 00 26 D9 50 00 00 00 11 00 00 00 00 00 06 02 00 00 00 00 00"
                     " 09 10 40 00 00 00 C1 C2 C3 09 10 00 00 00 00 C4 C5 C6"));
  ASSERT_EQ(t.s.StrucList.size(), 2u);
  const auto& window = *t.s.StrucList[0];
  ASSERT_NE(window.Window(), nullptr);
  EXPECT_EQ(window.Row, 5);
  EXPECT_EQ(window.Col, 6);
  EXPECT_EQ(window.Window()->Height, 5);
  EXPECT_EQ(window.Window()->Width, 22);
  EXPECT_EQ(window.Window()->Title, "Fenster");
  const auto& select = *t.s.StrucList[1];
  ASSERT_NE(select.Selection(), nullptr);
  EXPECT_EQ(select.Selection()->Choices, "ABC\r\nDEF\r\n");
  EXPECT_EQ(select.Selection()->States, "10");
  EXPECT_EQ(select.Kind, 6 + 4);
  // Windows survive a saved screen, selection fields do not.
  auto copy = select.CopySF();
  EXPECT_EQ(copy->Selection(), nullptr);
  EXPECT_EQ(window.CopySF()->Window()->Title, "Fenster");
  // Enter sends the selection with its address and value.
  t.s.SetCursor(1, 1);
  t.s.PressKey(kv::tn5250::kVkReturn, false);
  EXPECT_EQ(t.LastReply(), "01 01 F1 11 08 09 00 20");
}

TEST(Tn5250Aid, UnchangedFieldSendsOnlyCursorAndAid) {
  Terminal t;
  t.Record(Screenful("11 03 0A 1D 40 00 24 00 05 13 03 0B"));
  t.s.PressKey(kv::tn5250::kVkReturn, false);
  EXPECT_EQ(t.LastReply(), "03 0B F1");
  EXPECT_EQ(t.replies.back().opcode, 3);
  EXPECT_TRUE(t.s.WaitingForHost);
  EXPECT_TRUE(t.s.KeyboardLocked);
}

TEST(Tn5250Aid, TypedFieldsAreSentWithTheirAddress) {
  struct Case {
    const char* ffw;
    const char* typed;
    const char* sent;
  };
  const Case cases[] = {
      {"40 00", "ab", "03 0D F1 11 03 0B 81 82"},
      {"40 20", "ab", "03 0D F1 11 03 0B C1 C2"},           // monocase
      {"47 00", "12-", "03 0E F1 11 03 0B 40 F1 D2"},       // signed numeric: negative zone on the last digit
      {"43 05", "12", "03 0D F1 11 03 0B F0 F0 F0 F1 F2"},  // numeric only, zero fill
      {"43 06", "7", "03 0C F1 11 03 0B 40 40 40 40 F7"},   // numeric only, blank fill
  };
  for (const Case& c : cases) {
    Terminal t;
    t.Record(Screenful(std::string("11 03 0A 1D ") + c.ffw + " 24 00 05 13 03 0B"));
    for (const char* p = c.typed; *p; ++p) t.s.TypeChar(*p);
    t.s.PressKey(kv::tn5250::kVkReturn, false);
    EXPECT_EQ(t.LastReply(), c.sent) << c.ffw << " " << c.typed;
  }
}

TEST(Tn5250Aid, AfterClearFormatTableEveryFieldPadded) {
  Terminal t;
  t.Record("04 50 04 11 00 08 11 01 02 1D 40 00 24 00 03 11 02 02 1D 40 00 24 00 02 13 01 03");
  t.s.TypeChar('a');
  t.s.PressKey(kv::tn5250::kVkReturn, false);
  // Every field padded to its length, without addresses, flags 0x8000.
  EXPECT_EQ(t.LastReply(), "01 04 F1 81 40 40 40 40");
  EXPECT_EQ(t.replies.back().flags, 0x8000);
  EXPECT_FALSE(t.s.FormatCleared);
}

TEST(Tn5250Keys, AttentionKeysAndTheirAids) {
  struct Case {
    std::uint16_t key;
    bool shifted;
    bool alt;
    int aid;
  };
  const Case cases[] = {
      {kv::tn5250::kVkReturn, false, false, 0xF1}, {kv::tn5250::kVkPause, false, false, 0xF6},
      {kv::tn5250::kVkPrior, false, false, 0xF4},  {kv::tn5250::kVkNext, false, false, 0xF5},
      {kv::tn5250::kVkF1, false, false, 0x31},     {kv::tn5250::kVkF1 + 2, true, false, 0xB3},
      {kv::tn5250::kVkF1, false, true, 0xF3},      {kv::tn5250::kVkF1, true, true, 0xB1},
      {kv::tn5250::kVkF12, false, false, 0x3C},    {kv::tn5250::kVkF10, false, false, 0x3A},
  };
  for (const Case& c : cases) {
    Terminal t;
    t.Record(Screenful("13 01 01"));
    t.s.AltFlag = c.alt;
    EXPECT_TRUE(t.s.PressKey(c.key, c.shifted));
    ASSERT_FALSE(t.replies.empty());
    EXPECT_EQ(static_cast<unsigned char>(t.replies.back().data[2]), c.aid) << c.key;
  }
}

TEST(Tn5250Keys, AttentionAndSystemRequest) {
  Terminal t;
  t.Record(Screenful("13 01 01"));
  t.s.PressKey(kv::tn5250::kVkEscape, false);
  ASSERT_EQ(t.replies.size(), 1u);
  EXPECT_EQ(t.replies[0].flags, 0x0040);
  EXPECT_EQ(t.replies[0].opcode, 0);
  EXPECT_TRUE(t.replies[0].data.empty());
  EXPECT_FALSE(t.s.KeyboardLocked);  // Esc unlocks again
  // A headless screen has no dialog: System Request is cancelled and sends nothing.
  t.s.PressKey(kv::tn5250::kVkEscape, true);
  EXPECT_EQ(t.replies.size(), 1u);
  // Locked, Esc still works; other keys do nothing.
  t.s.LockKeyboard();
  t.s.PressKey(kv::tn5250::kVkReturn, false);
  EXPECT_EQ(t.replies.size(), 1u);
  t.s.PressKey(kv::tn5250::kVkEscape, false);
  EXPECT_EQ(t.replies.size(), 2u);
}

TEST(Tn5250Keys, TypeAheadReplaysUpToTheAttentionKey) {
  Terminal t;
  t.Record(Screenful("11 03 0A 1D 40 00 24 00 05 13 03 0B"));
  t.s.LockKeyboard();
  // Typed while the host works: a, Enter, b.
  EXPECT_TRUE(t.s.QueueTypeAhead('A', false));
  t.s.QueueTypeAheadChar('a');
  EXPECT_TRUE(t.s.QueueTypeAhead(kv::tn5250::kVkReturn, false));
  t.s.QueueTypeAheadChar('\r');
  EXPECT_TRUE(t.s.QueueTypeAhead('B', false));
  t.s.QueueTypeAheadChar('b');
  t.Record("04 11 00 08");
  ASSERT_EQ(t.replies.size(), 1u);
  EXPECT_EQ(t.LastReply(), "03 0C F1 11 03 0B 81");
  EXPECT_EQ(t.s.TypeAheadCount, 3);
  EXPECT_EQ(t.s.TypeAheadIndex, 2);
  // The next screen ends the wait and unlocks: the third key comes.
  t.Record("04 11 00 20");
  EXPECT_EQ(t.s.TypeAheadCount, 0);
  EXPECT_EQ(t.Chars(2, 10, 2), "\x81\x82");
  // The queue holds at most 1024 keys.
  t.s.LockKeyboard();
  for (int i = 0; i < kv::tn5250::kTypeAheadSize; ++i) EXPECT_TRUE(t.s.QueueTypeAhead('C', false));
  EXPECT_FALSE(t.s.QueueTypeAhead('C', false));
}

TEST(Tn5250Fields, PutKeyAdvancesAtTheLastPosition) {
  Terminal t;
  t.Record(Screenful("11 02 02 1D 40 00 24 00 02 11 04 02 1D 40 00 24 00 03 13 02 03"));
  t.s.TypeChar('x');
  EXPECT_EQ(t.s.CursorColumn(), 4);  // inside the field the cursor stays after the character
  EXPECT_EQ(t.s.CursorLine(), 2);
  t.s.TypeChar('y');
  EXPECT_EQ(t.s.CursorLine(), 4);  // the last position moves on to the next input field
  EXPECT_EQ(t.s.CursorColumn(), 3);
  EXPECT_EQ(t.s.FieldList[0]->Text, "\xA7\xA8");
  EXPECT_TRUE(t.s.FieldList[0]->Modified);
  // A character whose host code is an attribute or a control is refused: the euro sign.
  t.s.TypeChar('\x80');
  EXPECT_EQ(t.s.FieldList[1]->Text, std::string(3, '\0'));
  // Outside every field a character is dropped.
  t.s.SetCursor(70, 10);
  t.s.TypeChar('z');
  EXPECT_EQ(t.Chars(9, 69, 1), std::string(1, '\0'));
}

TEST(Tn5250Fields, FieldExitBlanksTheRest) {
  Terminal t;
  t.Record(Screenful("11 02 02 1D 40 00 24 00 04 11 02 03 C1 C2 C3 C4 13 02 04"));
  t.s.InputFieldAt(t.s.CurCol, t.s.CurRow);
  t.s.CurrentField->EndOfField();
  EXPECT_EQ(t.s.FieldList[0]->Text, "\xC1\x40\x40\x40");
  EXPECT_EQ(t.Chars(1, 2, 4), "\xC1\x40\x40\x40");
  // PutChar of 0 stores the host blank.
  t.s.FieldList[0]->Own(2, 1);
  t.s.FieldList[0]->PutChar(0);
  EXPECT_EQ(t.s.FieldList[0]->Text[0], '\x40');
}

TEST(Tn5250Screen, WritingWrapsAtTheLineAndTheScreen) {
  Terminal t;
  t.Record(Screenful("11 01 01"));
  t.s.WriteText(std::string(81, '\xC1'));
  EXPECT_EQ(t.Chars(1, 0, 1), "\xC1");
  EXPECT_EQ(t.Chars(1, 1, 1), std::string(1, '\0'));
  t.s.SetCursor(80, 25);
  t.s.WriteText("\xC2");
  EXPECT_EQ(t.s.CursorLine(), 1);
  EXPECT_EQ(t.s.CursorColumn(), 1);
  // Writing the size empties the screen; a size off the screen is ignored by SetCursor.
  t.s.SetCols(80);
  EXPECT_EQ(t.Chars(0, 0, 1), std::string(1, '\0'));
  t.s.SetCursor(81, 1);
  EXPECT_EQ(t.s.CursorColumn(), 1);
  // A screen without input fields leaves the cursor where it is.
  t.s.SetCursor(5, 5);
  t.s.NextInputField();
  EXPECT_EQ(t.s.CursorColumn(), 5);
}

TEST(Tn5250Screen, NextFieldInReadingOrderAndMirrored) {
  Terminal t;
  // Fields at line 2 columns 10 and 40, line 5 column 20 (1-based addresses of their attributes).
  t.Record(Screenful("11 02 09 1D 20 00 03 11 02 27 1D 20 00 03 11 05 13 1D 20 00 03"));
  ASSERT_EQ(t.s.FieldList.size(), 3u);
  auto* a = t.s.FieldList[0].get();
  auto* b = t.s.FieldList[1].get();
  auto* c = t.s.FieldList[2].get();
  struct Case {
    kv::tn5250::TFieldC* from;
    bool backwards, rightToLeft;
    kv::tn5250::TFieldC* expected;
  };
  const Case cases[] = {
      {a, false, false, b}, {b, false, false, c}, {c, false, false, a},  // forwards, wrapping to the top
      {c, true, false, b},  {b, true, false, a},  {a, true, false, c},   // backwards, from the bottom
      {b, false, true, a},  {a, false, true, c},  {c, false, true, b},   // right to left: the line leftwards first
      {a, true, true, b},   {c, true, true, a},
  };
  for (const Case& k : cases) {
    t.s.RightToLeftFields = k.rightToLeft;
    EXPECT_EQ(t.s.NextField(k.from, k.backwards), k.expected) << k.from->Col << " " << k.backwards << k.rightToLeft;
  }
  Terminal one;
  one.Record(Screenful("11 02 09 1D 20 00 03"));
  EXPECT_EQ(one.s.NextField(one.s.FieldList[0].get(), false), one.s.FieldList[0].get());
}

TEST(Tn5250Screen, EachScreenHasItsOwnSize) {
  Terminal wide, narrow;
  wide.Record("04 20 00");
  narrow.Record("04 40");
  EXPECT_EQ(wide.s.Cols(), 132);
  EXPECT_EQ(wide.s.Rows(), 28);
  EXPECT_EQ(narrow.s.Cols(), 80);
  EXPECT_EQ(narrow.s.Rows(), 25);
}

TEST(Tn5250Screen, ReadScreenSendsAllButTheMessageLine) {
  Terminal t;
  t.Record(Screenful("11 01 01 C1"));
  t.Record("04 62");
  ASSERT_EQ(t.replies.size(), 1u);
  EXPECT_EQ(t.replies[0].data.size(), 24u * 80u);
  EXPECT_EQ(t.replies[0].data[0], '\xC1');
  EXPECT_EQ(t.replies[0].opcode, 0);
}

TEST(Tn5250Screen, HostTablesCanBeReplacedAndReset) {
  // The 297 letters the host texts use.
  const std::pair<const char*, unsigned char> letters[] = {
      {"A", 0xC1}, {"0", 0xF0}, {"@", 0x44}, {"{", 0x51}, {"\xE4", 0x43}, {"\xC4", 0x63}, {"\xD6", 0xEC},
      {"\xFC", 0xDC}, {"\xDC", 0xFC}, {"\xDF", 0x59}, {"\xE9", 0xC0}, {"\xA7", 0x5A}};
  for (const auto& [ascii, ebcdic] : letters) {
    EXPECT_EQ(base::AsciiToEbcdicByte(static_cast<unsigned char>(ascii[0])), ebcdic) << ascii;
    EXPECT_EQ(base::EbcdicToAsciiByte(ebcdic), static_cast<unsigned char>(ascii[0]));
  }
  base::HostTable identity{};
  for (int i = 0; i < 256; ++i) identity[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
  base::SetHostTables(identity, identity);
  Terminal t;
  t.Record(Screenful("11 01 01 41 42"));
  EXPECT_EQ(t.s.LineText(0).substr(0, 2), "AB");
  base::ResetHostTables();
  EXPECT_EQ(t.s.LineText(0).substr(0, 2), std::string("\xA0\xE2"));
}

}  // namespace
