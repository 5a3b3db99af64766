// The settings form's text rules as tables of cases: the TOV.INI lines, the row-5 switches,
// values found by key, and the keys that act only from the program directory's TOV.INI.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "library/SystemSettingsText.h"

namespace {

using kvlib::IniValueKind;
using Lines = std::vector<std::string>;

// OK writes the row-5 fields the forms show and no others: the switches and every DataField
// of the settings form and its label dialogs, so that a field added to a form is not lost.
TEST(SettingsText, RowFiveFieldsAreThoseTheFormsShow) {
  // The switches are seeded by hand, and the loop below adds the names the form texts carry. In a
  // set, a name found in several forms counts once.
  std::set<std::string> shown = {"PROTAB_EINSTELLUNGEN"};
  for (const char* form : {"gl_systemtabelle", "gl_systemtabelle_ak_etikett", "gl_systemtabelle_ak_etikett2",
                           "gl_systemtabelle_ak_etikett3"}) {
    // A form that can't be opened stops the test here with its name. Otherwise it would add no
    // names and show up only as a puzzling difference between the two sets.
    std::ifstream in(std::string(KV_COMMON_FORMS) + "/" + form + ".txt");
    ASSERT_TRUE(in) << form;
    const std::string key = "DataField = '";
    // Takes at most one name from a line: the text between the quote that ends the key and the
    // next quote. With the 13-character key found at 2 and the closing quote at 18, the name
    // starts at 15 and is 18 - 2 - 13 = 3 long.
    for (std::string line; std::getline(in, line);)
      if (const std::size_t at = line.find(key); at != std::string::npos)
        shown.insert(line.substr(at + key.size(), line.find('\'', at + key.size()) - at - key.size()));
  }
  // Compared as sets, so neither the order of the row fields nor a repeated one matters, but a
  // name missing on either side fails.
  EXPECT_EQ(std::set<std::string>(kvlib::kSettingsRowFields.begin(), kvlib::kSettingsRowFields.end()), shown);
}

TEST(SettingsText, DirectoriesLoseOneClosingBackslashInTheFileAndGetOneBack) {
  struct Case {
    const char* typed;
    const char* inFile;
    const char* afterwards;
  };
  const Case cases[] = {
      {"C:\\LOKAL", "C:\\LOKAL", "C:\\LOKAL\\"},
      {"C:\\LOKAL\\", "C:\\LOKAL", "C:\\LOKAL\\"},
      {"C:\\LOKAL\\\\", "C:\\LOKAL\\", "C:\\LOKAL\\\\"},
      {"\\", "", "\\"},
  };
  // Both functions get the typed text, so this is no round trip: of two closing backslashes the
  // file keeps one, while the second function leaves both and adds none.
  for (const Case& c : cases) {
    EXPECT_EQ(kvlib::IniLineValue(IniValueKind::Directory, c.typed), c.inFile) << c.typed;
    EXPECT_EQ(kvlib::WithClosingBackslash(c.typed), c.afterwards) << c.typed;
  }
}

TEST(SettingsText, ValuesAsTheirLinesWriteThem) {
  struct Case {
    IniValueKind kind;
    std::string value;
    const char* line;
  };
  // CR and LF each become a blank of their own, so "\r\n" gives two, and blanks at the end stay.
  // Only "1" is shown to be true, and a secret leaves nothing in its line.
  const Case cases[] = {
      {IniValueKind::Text, "SQL-INTERBASE", "SQL-INTERBASE"},
      {IniValueKind::Text, "zwei\r\nZeilen\n", "zwei  Zeilen "},
      {IniValueKind::Truth, "1", "WAHR"},
      {IniValueKind::Truth, "0", "FALSCH"},
      {IniValueKind::Truth, "", "FALSCH"},
      {IniValueKind::Secret, "geheim", ""},
      {IniValueKind::Directory, "C:\\A\r\\", "C:\\A "},
  };
  for (const Case& c : cases) EXPECT_EQ(kvlib::IniLineValue(c.kind, c.value), c.line) << c.value;
}

TEST(SettingsText, TheFileIsTheHeaderAndFortyLinesInTheirOrder) {
  std::vector<std::string> values(kvlib::kSettingsIniLineCount);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = "w" + std::to_string(i);
  values[0] = "C:\\LOKAL\\";
  values[12] = "geheim";  // the password
  values[15] = "1";       // MAILON_SYSTEM
  const Lines lines = kvlib::SettingsIniFile(values);
  ASSERT_EQ(lines.size(), 41u);
  EXPECT_EQ(lines[0], "[korvane TOV]");
  EXPECT_EQ(lines[1], "LOCAL_DIR=C:\\LOKAL");
  EXPECT_EQ(lines[13], "LOGINPASSWORT=");
  EXPECT_EQ(lines[16], "MAILON_SYSTEM=WAHR");
  // Its value is the marker "w16", which is not "1" and therefore written as false.
  EXPECT_EQ(lines[17], "MAILON_ZOR_VERSAND=FALSCH");
  EXPECT_EQ(lines[29], "LPT_BRIEFBOGEN=w28");
  EXPECT_EQ(lines[40], "USERNAME=w39");
  // Fewer values leave the remaining lines empty.
  EXPECT_EQ(kvlib::SettingsIniFile({}).back(), "USERNAME=");
}

TEST(SettingsText, SwitchesOfRowFive) {
  const std::array<bool, 9> choices = {true, false, true, false, false, false, false, false, true};
  const std::string fromEmpty = kvlib::SwitchesWithChoices("", choices);
  // An empty field grows to 150 letters: the nine choices and 141 times N. A stored text is not
  // padded like that: 12 letters keep their last three, and two letters grow only to nine.
  EXPECT_EQ(fromEmpty, "JNJNNNNNJ" + std::string(141, 'N'));
  EXPECT_EQ(kvlib::SwitchesWithChoices("NNNNNNNNNXYZ", choices), "JNJNNNNNJXYZ");
  EXPECT_EQ(kvlib::SwitchesWithChoices("JJ", choices), "JNJNNNNNJ");
  struct Case {
    const char* stored;
    std::size_t p;
    bool on;
  };
  // Positions count from 1. Position 0, a position past the end and a small "j" all read as off.
  const Case cases[] = {{"JNJ", 1, true}, {"JNJ", 2, false}, {"JNJ", 3, true}, {"JNJ", 4, false},
                        {"jJ", 1, false}, {"", 1, false},    {"J", 0, false}};
  for (const Case& c : cases) EXPECT_EQ(kvlib::SwitchOn(c.stored, c.p), c.on) << c.stored << " " << c.p;
}

TEST(SettingsText, AValueIsCutTrimmedAndTheLastLineWins) {
  const Lines typed = {"[korvane TOV]", "Web_Browser=  /usr/bin/Firefox  ", " NUR_FAX_SIGN=WAHR", "PAKET_QUER=WAHRHEIT",
                       "web_browser=C:\\Neu.exe"};
  Lines upper;
  // Each line is copied, so the typed lines keep their case and both lists stay parallel, line for
  // line.
  for (std::string line : typed) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    upper.push_back(line);
  }
  // The key is in capitals and matches the last typed line only through the capitals list; the
  // flag false then returns that line's value as typed, and true returns it in capitals.
  EXPECT_EQ(kvlib::SettingsValue(upper, typed, "WEB_BROWSER=", 100, false), "C:\\Neu.exe");
  EXPECT_EQ(kvlib::SettingsValue(Lines(upper.begin(), upper.end() - 1), typed, "WEB_BROWSER=", 100, true),
            "/USR/BIN/FIREFOX");
  // A blank before the key hides it; the cut comes before the trim.
  EXPECT_EQ(kvlib::SettingsValue(upper, typed, "NUR_FAX_SIGN=", 4, true), "");
  // Four characters are taken from WAHRHEIT, so it reads as WAHR.
  EXPECT_EQ(kvlib::SettingsValue(upper, typed, "PAKET_QUER=", 4, true), "WAHR");
  // A missing key and a key with nothing after it give the same empty result.
  EXPECT_EQ(kvlib::SettingsValue({}, {}, "PAKET_QUER=", 4, true), "");
  EXPECT_EQ(kvlib::SettingsValue({"PAKET_QUER="}, {"PAKET_QUER="}, "PAKET_QUER=", 4, true), "");
}

TEST(SettingsText, ProgramOnlyKeysThatDifferAreNamedInTheStartsOrder) {
  const Lines program = {"DATABASE=SQL-INTERBASE", "USERNAME=Meier", "WAEHRUNG=EUR", "SPRACHE=DEUTSCH",
                         "LOCAL_DIR=C:\\ANDERS"};
  const Lines programUpper = {"DATABASE=SQL-INTERBASE", "USERNAME=MEIER", "WAEHRUNG=EUR", "SPRACHE=DEUTSCH",
                              "LOCAL_DIR=C:\\ANDERS"};
  struct Case {
    Lines written;
    Lines writtenUpper;
    std::vector<std::string_view> keys;
  };
  // The user name differs by case alone (Meier, meier) and is named, while deutsch against DEUTSCH
  // is not: some keys compare as typed, others in capitals. MANDANT is absent from the program's
  // lines and so differs from empty.
  const Case cases[] = {
      // LOCAL_DIR is read from the local file as well: no difference that matters.
      {{"DATABASE=SQL-INTERBASE", "USERNAME=Meier", "WAEHRUNG=EUR", "SPRACHE=deutsch", "LOCAL_DIR=C:\\LOKAL"},
       {"DATABASE=SQL-INTERBASE", "USERNAME=MEIER", "WAEHRUNG=EUR", "SPRACHE=DEUTSCH", "LOCAL_DIR=C:\\LOKAL"},
       {}},
      {{"DATABASE=NOSQL-PARADOX", "USERNAME=meier", "WAEHRUNG=EUR", "SPRACHE=DEUTSCH", "MANDANT=2"},
       {"DATABASE=NOSQL-PARADOX", "USERNAME=MEIER", "WAEHRUNG=EUR", "SPRACHE=DEUTSCH", "MANDANT=2"},
       {"DATABASE=", "USERNAME=", "MANDANT="}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kvlib::ProgramOnlyKeysDiffering(programUpper, program, c.writtenUpper, c.written), c.keys);
  // Without the program directory's file every written value differs from the empty one.
  EXPECT_EQ(kvlib::ProgramOnlyKeysDiffering({}, {}, {"SPRACHE=DEUTSCH"}, {"SPRACHE=DEUTSCH"}),
            (std::vector<std::string_view>{"SPRACHE="}));
}

TEST(SettingsText, MemoLinesEndAtEveryLineBreak) {
  // "\r\n" is one break, as is a lone CR or LF. An empty line in the middle is kept, a break at
  // the very end adds none, and empty text gives no lines at all.
  EXPECT_EQ(kvlib::MemoTextLines("Firma\r\nAbt.\r\n\r\nOrt"), (Lines{"Firma", "Abt.", "", "Ort"}));
  EXPECT_EQ(kvlib::MemoTextLines("a\nb\rc\r\n"), (Lines{"a", "b", "c"}));
  EXPECT_TRUE(kvlib::MemoTextLines("").empty());
}

}  // namespace
