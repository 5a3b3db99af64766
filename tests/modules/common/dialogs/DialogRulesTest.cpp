// The rules of the small shared dialogs, case by case; the dialogs themselves run through the
// test program in the other tests of this folder.
#include <gtest/gtest.h>

#include <string>

#include "library/DialogRules.h"

namespace {

using namespace kvmod::dialogs;

// Every fixed text ends in ":  " at the same column, so the values line up under each other.
TEST(DialogRules, SystemInfoTextsLineUpTheirColons) {
  for (int i = 0; i < kSystemInfoLines; ++i) {
    // The loop runs over kSystemInfoLines, so a line added to the enumeration is checked here
    // without any change to the test.
    const auto line = static_cast<SystemInfoLine>(i);
    const std::string text = SystemInfoText(line, "<WERT>");
    EXPECT_EQ(text.find(':'), 32u) << SystemInfoLabel(line);
    // The nine characters are ":  " plus the six of "<WERT>", so a unit such as " Bytes." after
    // the value does not matter here.
    EXPECT_EQ(text.substr(32, 9), ":  <WERT>") << SystemInfoLabel(line);
  }
}

TEST(DialogRules, SystemInfoTexts) {
  struct Case {
    SystemInfoLine line;
    const char* value;
    const char* label;
    const char* text;
  };
  // An empty value keeps its unit: the two blanks after the colon and the one that opens " Bytes."
  // give three in the Diskfrei row. The umlauts are single ANSI bytes; "\xf6" fills one column, so
  // 26 characters of text and 6 blanks put the colon at 32, where a two-byte form would move it to
  // 33.
  const Case cases[] = {
      {SystemInfoLine::WinVersion, "Linux 6.1", "sy_t_winversion", " aktuelle Windowsversion        :  Linux 6.1 "},
      {SystemInfoLine::Speicherfrei, "1024", "sy_t_speicherfrei", " Freier Hauptspeicher           :  1024 Bytes."},
      {SystemInfoLine::Diskfrei, "", "sy_t_diskfrei", " Freier Plattenspeicher         :   Bytes."},
      {SystemInfoLine::Aufloesung, "800 x 600", "sy_t_aufloesung",
       " aktuelle Monitoraufl\xf6sung      :  800 x 600 Punkte."},
      {SystemInfoLine::TovVersion, "4.2", "sy_t_tovversion", " installierte Programmversion   :  4.2"},
      {SystemInfoLine::AliasShare, "C:\\TOVDATEN\\", "sy_t_aliasshare", " gemeinsames Datenverzeichniss  :  C:\\TOVDATEN\\"},
      {SystemInfoLine::AliasLokal, "", "sy_t_aliaslokal", " Lokales Datenverzeichniss      :  "},
      {SystemInfoLine::WinwordPfad, "W", "sy_t_winwordpfad", " Textverarbeitungsverzeichniss  :  W"},
      {SystemInfoLine::User, "M\xfcller", "sy_t_user", " Zur Zeit angemeldeter Anwender :  M\xfcller"},
      {SystemInfoLine::Database, "NOSQL-PARADOX", "sy_t_database", " verwendete Datenbankeinstellung:  NOSQL-PARADOX"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(SystemInfoLabel(c.line), c.label);
    EXPECT_EQ(SystemInfoText(c.line, c.value), c.text);
  }
  EXPECT_EQ(Resolution(1024, 768), "1024 x 768");
}

TEST(DialogRules, LanguageChoiceWithoutChoiceIsGerman) {
  // Each pair is the index given and the index expected. A negative index, as a radio group
  // without a selection has, becomes 0; the others pass through unchanged.
  const int cases[][2] = {{-1, 0}, {-5, 0}, {0, 0}, {1, 1}, {3, 3}};
  for (const auto& c : cases) EXPECT_EQ(LanguageChoice(c[0]), c[1]) << c[0];
}

TEST(DialogRules, LanguageLetters) {
  EXPECT_EQ(LanguageLetter(0), 'D');
  EXPECT_EQ(LanguageLetter(1), 'E');
  EXPECT_EQ(LanguageLetter(2), 'F');
  EXPECT_EQ(LanguageLetter(3), 'N');
  // Outside 0 to 3 the answer is the zero character, on which b_tabelle in the test program
  // returns before it loads the editor.
  EXPECT_EQ(LanguageLetter(4), '\0');
  EXPECT_EQ(LanguageLetter(-1), '\0');
}

// Only "J" at position 3 keeps the date, and only while the line count is unchanged.
TEST(DialogRules, LastContactChanges) {
  struct Case {
    const char* einstellungen;
    int now;
    int atOpen;
    bool changes;
  };
  // "JJN" has its J only at positions 1 and 2, and "NNj" has a small letter, so both change the
  // date. Texts shorter than three characters count as having no J, and characters after the third
  // are ignored. With "NNJ" a smaller line count (2 after 3) changes the date just as a larger one
  // does.
  const Case cases[] = {
      {"NNJ", 3, 3, false}, {"NNJ", 4, 3, true}, {"NNJ", 2, 3, true}, {"JJN", 3, 3, true}, {"NNj", 3, 3, true},
      {"", 3, 3, true},     {"NJ", 3, 3, true},  {"NNJNNN", 0, 0, false}, {"NN ", 1, 1, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LastContactChanges(c.einstellungen, c.now, c.atOpen), c.changes)
        << c.einstellungen << " " << c.now << "/" << c.atOpen;
}

TEST(DialogRules, NumberInputClosesOnlyAboveOne) {
  const struct {
    double number;
    // The limit itself is excluded: 1 keeps the input open and 1.0001 closes it.
    bool closes;
  } cases[] = {{-3, false}, {0, false}, {0.99, false}, {1, false}, {1.0001, true}, {2, true}, {1e9, true}};
  for (const auto& c : cases) EXPECT_EQ(NumberInputCloses(c.number), c.closes) << c.number;
}

TEST(DialogRules, PriceScaleCaption) {
  EXPECT_EQ(PriceScaleCaption("A-100"), "Preis und Staffelinformation f\xfcr Artikel-Nummer : A-100");
  EXPECT_EQ(PriceScaleCaption(""), "Preis und Staffelinformation f\xfcr Artikel-Nummer : ");
}

}  // namespace
