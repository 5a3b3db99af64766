#include "vcl/TextForm.h"

#include <gtest/gtest.h>

#include "TestComponents.h"
#include "vcl/Filer.h"

namespace {

using namespace vcltest;

// Written the way the converter writes it, so that text -> binary -> text is identical.
constexpr const char* kForm =
    "object Form1: TTestForm\n"
    "  Caption = 'Kunden ''Übersicht'''#13#10'zweite Zeile'\n"
    "  Width = 423\n"
    "  Height = -282\n"
    "  Big = 9000000000\n"
    "  Ratio = 2.75\n"
    "  Scale = 0.5s\n"
    "  Price = 12.3456c\n"
    "  When = 36526.5d\n"
    "  Visible = False\n"
    "  Align = baClient\n"
    "  Options = [boShadow, boRound]\n"
    "  Empty = []\n"
    "  Buddy = nil\n"
    "  OnClick = FormClick\n"
    "  Font.Name = 'Arial'\n"
    "  Items.Strings = (\n"
    "    'eins'\n"
    "    ''\n"
    "    'drei')\n"
    "  Nested = (\n"
    "    1\n"
    "    (\n"
    "      True\n"
    "      'x'))\n"
    "  Blob = {\n"
    "    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\n"
    "    FF80}\n"
    "  Columns = <\n"
    "    item\n"
    "      Title = 'Nummer'\n"
    "      Width = 40\n"
    "    end\n"
    "    item [3]\n"
    "    end>\n"
    "  object Panel1: TBox\n"
    "    object Button1: TBox\n"
    "      Caption = '&OK'\n"
    "    end\n"
    "  end\n"
    "  inherited Old: TBox [2]\n"
    "  end\n"
    "  inline Frame1: TBox\n"
    "  end\n"
    "end\n";

TEST(TextForm, TextToBinaryAndBackIsIdentical) {
  auto bytes = ObjectTextToBinary(kForm);
  EXPECT_EQ(ObjectBinaryToText(bytes), kForm);
  EXPECT_EQ(ObjectTextToBinary(ObjectBinaryToText(bytes)), bytes);
}

TEST(TextForm, QuotesCanAlsoBeWrittenAsCharacterCodes) {
  auto a = ObjectTextToBinary("object A: TBox\n  Caption = 'a '#39'b'#39\nend\n");
  auto b = ObjectTextToBinary("object A: TBox\n  Caption = 'a ''b'''\nend\n");
  EXPECT_EQ(a, b);
}

TEST(TextForm, BinaryHoldsTheSmallestValueTypes) {
  auto bytes = ObjectTextToBinary(
      "object A: TBox\n  P = 127\n  Q = 128\n  R = -32769\n  S = 'x'\n  T = True\nend\n");
  const std::vector<std::uint8_t> expected = {
      'T', 'P', 'F', '0', 4, 'T', 'B', 'o', 'x', 1, 'A',
      1, 'P', 2, 127,
      1, 'Q', 3, 128, 0,
      1, 'R', 4, 0xFF, 0x7F, 0xFF, 0xFF,
      1, 'S', 6, 1, 'x',
      1, 'T', 9,
      0, 0};
  EXPECT_EQ(bytes, expected);
}

TEST(TextForm, LongStringsJoinedWithPlusBecomeOneValue) {
  std::string text = "object A: TBox\n  Caption = '" + std::string(200, 'a') + "' +\n    '" + std::string(100, 'b') +
                     "'\nend\n";
  auto bytes = ObjectTextToBinary(text);
  auto back = ObjectBinaryToText(bytes);
  EXPECT_NE(back.find(std::string(200, 'a') + std::string(100, 'b')), std::string::npos);
  // Longer than 255 bytes: the long string type.
  RegisterTestClasses();
  std::unique_ptr<TComponent> c(ReadComponentStream(bytes));
  EXPECT_EQ(static_cast<TBox*>(c.get())->Caption().size(), 300u);
}

TEST(TextForm, CrLfLinesAndCaseOfKeywordsAreAccepted) {
  auto a = ObjectTextToBinary("OBJECT A: TBox\r\n  Width = 5\r\nEND\r\n");
  auto b = ObjectTextToBinary("object A: TBox\n  Width = 5\nend\n");
  EXPECT_EQ(a, b);
}

TEST(TextForm, ErrorsNameTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"object A: TBox\n  Width 5\nend\n", "'=' erwartet in Zeile 2"},
      {"object A: TBox\n  Caption = 'offen\nend\n", "Ungültige Stringkonstante in Zeile 2"},
      {"object A: TBox\n  Width = 5\n", "end erwartet in Zeile 3"},
      {"object : TBox\nend\n", "Bezeichner erwartet in Zeile 1"},
      {"object A: TBox\n  Blob = {0G}\nend\n", "Ungültiger Binärwert in Zeile 2"},
      {"object A: TBox\n  S = [a, ]\nend\n", "Bezeichner erwartet in Zeile 2"},
      {"thing A: TBox\nend\n", "object erwartet in Zeile 1"},
      {"object A: TBox\nend\nobject", "Dateiende erwartet in Zeile 3"},
  };
  for (auto [text, message] : cases) {
    try {
      ObjectTextToBinary(text);
      ADD_FAILURE() << text;
    } catch (const EParserError& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
}

TEST(TextForm, TruncatedBinaryFailsAtEveryOffset) {
  auto bytes = ObjectTextToBinary(kForm);
  for (std::size_t n = 0; n < bytes.size(); ++n)
    EXPECT_THROW(ObjectBinaryToText(std::span(bytes).first(n)), EReadError) << n;
}

TEST(TextForm, WideAndUtf8StringsBecomeWindows1252) {
  // vaWString "Ä€" and vaUTF8String "ß".
  std::vector<std::uint8_t> bytes = {'T', 'P', 'F', '0', 4, 'T', 'B', 'o', 'x', 1, 'A',
                                     1, 'W', 18, 2, 0, 0, 0, 0xC4, 0x00, 0xAC, 0x20,
                                     1, 'U', 20, 2, 0, 0, 0, 0xC3, 0x9F,
                                     0, 0};
  EXPECT_EQ(ObjectBinaryToText(bytes), "object A: TBox\n  W = 'Ä€'\n  U = 'ß'\nend\n");
}

}  // namespace
