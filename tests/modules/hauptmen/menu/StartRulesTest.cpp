// The main menu's start rules on their own: the workstation's date text against the German
// short form, and the scan of TOV.INI's lines for the local directory and the two switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartRules.h"

namespace {

// Feeds tables of texts to DateFormatWarning and ScanStartLines and compares what comes back. A
// date that passes gives an empty optional. A date that fails gives one sentence, joined from
// kOpening, the word of the failed test, "= ", the date text and a closing. The scan's switches go
// through SwitchOn before they are compared, so a line that is absent counts by its default.
const std::string kClosingA =
    "). Damit das Programm korrekt arbeitet gehen Sie bitte jetzt in die Systemsteuerung -> L\xE4ndereinstellungen -> "
    "Datum und stellen bitte das Datumsformat auf TT.MM.JJJJ !";
const std::string kOpening = "Ihr WINDOWS ist auf ein falsches Datumsformat eingestellt (";

struct DateCase {
  std::string text;
  std::string word;  // empty: the date passes
};

// 2026-12-15 has the full ten characters, so it passes the length test and fails on its
// separators; 15.12.26 has eight and fails on length. The years 1980 and 2050 themselves still
// pass.
TEST(DateFormat, EachFailedTestNamesItsWordAndTheWholeDateText) {
  const std::vector<DateCase> cases = {
      {"15.12.2026", ""},          {"01.01.1980", ""},          {"31.12.2050", ""},
      {"15.12.26", "Datumsl\xE4nge"}, {"", "Datumsl\xE4nge"},    {"15.12.2026 ", "Datumsl\xE4nge"},
      {"15/12/2026", "Datumstrenner"}, {"2026-12-15", "Datumstrenner"}, {"00.12.2026", "Tagezahl"},
      {"32.12.2026", "Tagezahl"},  {"xx.12.2026", "Tagezahl"},  {"12.31.2026", "Monatszahl"},
      {"15.00.2026", "Monatszahl"}, {"01.01.1979", "Jahreszahl"}, {"01.01.2051", "Jahreszahl"},
  };
  for (const DateCase& c : cases) {
    const auto warning = hauptmen::DateFormatWarning(c.text);
    if (c.word.empty()) {
      EXPECT_FALSE(warning) << c.text;
      continue;
    }
    ASSERT_TRUE(warning) << c.text;
    // substr(3) drops the bracket, the point and the blank, and ")." puts the first two back, so
    // the day's sentence runs on as ").Damit".
    const std::string closing = c.word == "Tagezahl" ? ")." + kClosingA.substr(3) : kClosingA;
    EXPECT_EQ(*warning, kOpening + c.word + "= " + c.text + closing) << c.text;
  }
}

TEST(DateFormat, TheDayClosingLacksTheBlankAfterThePoint) {
  const auto warning = hauptmen::DateFormatWarning("00.01.2026");
  ASSERT_TRUE(warning);
  EXPECT_NE(warning->find("(Tagezahl= 00.01.2026).Damit das Programm"), std::string::npos) << *warning;
}

struct ScanCase {
  std::vector<std::string> lines;  // in capitals, as the string manager gives them
  std::string localDir;            // "-" for none
  bool zoom;
  bool background;
};

TEST(StartLines, KeysCountAtTheLineStartTheLastOneWinsAndValuesAreTrimmed) {
  const std::string longDir = "C:\\" + std::string(70, 'X');
  // A switch goes off for the exact value FALSCH alone; an empty value or FALSCHER leaves it on.
  // longDir has 73 characters and is cut to 60 before the backslash is added.
  const std::vector<ScanCase> cases = {
      {{}, "-", true, true},
      {{"HINTERGRUND=FALSCH"}, "-", true, false},
      {{"HINTERGRUND= FALSCH  "}, "-", true, false},
      {{"HINTERGRUND = FALSCH"}, "-", true, true},
      {{" HINTERGRUND=FALSCH"}, "-", true, true},
      {{"HINTERGRUND=FALSCH", "HINTERGRUND=WAHR"}, "-", true, true},
      {{"HINTERGRUND=", "ZOOM="}, "-", true, true},
      {{"ZOOM=FALSCH"}, "-", false, true},
      {{"ZOOM=FALSCHER"}, "-", true, true},
      {{"LOCAL_DIR=  C:\\LOKAL  "}, "C:\\LOKAL\\", true, true},
      {{"LOCAL_DIR=C:\\EINS", "LOCAL_DIR=C:\\ZWEI"}, "C:\\ZWEI\\", true, true},
      {{"LOCAL_DIR="}, "\\", true, true},
      {{"LOCAL_DIR=" + longDir}, longDir.substr(0, 60) + "\\", true, true},
      {{"[KORVANE TOV]", "SHARE_DIR=C:\\TOVDATEN", "LOCAL_DIRX=C:\\A"}, "-", true, true},
  };
  for (const ScanCase& c : cases) {
    const hauptmen::StartSwitches switches = hauptmen::ScanStartLines(c.lines);
    // front() on an empty vector is undefined, hence the fixed label.
    const std::string label = c.lines.empty() ? "(none)" : c.lines.front();
    EXPECT_EQ(switches.localDir.value_or("-"), c.localDir) << label;
    EXPECT_EQ(hauptmen::SwitchOn(switches.zoom), c.zoom) << label;
    EXPECT_EQ(hauptmen::SwitchOn(switches.background), c.background) << label;
  }
}

}  // namespace
