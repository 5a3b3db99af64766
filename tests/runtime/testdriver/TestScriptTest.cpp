// The test script reader: commands and their words, text arguments, comments, faults.
#include <gtest/gtest.h>

#include "base/Cp1252.h"
#include "testdriver/TestScript.h"

namespace {

using kv::ParseTestScript;
using kv::StepKind;
using kv::TestScriptError;

// Feeds script text to the parser and compares the steps it returns, or the message it throws,
// with tables of expected results. Good commands are checked one line at a time, then line
// counting over a mixed script, then the exact wording of each fault. No step is carried out here,
// so the names in the scripts need not exist.
TEST(TestScript, ReadsEveryCommandWithItsWords) {
  // The last word of a text command takes the rest of the line, trailing blanks included, and is
  // empty when nothing follows. Elsewhere a run of blanks separates like one: "raise  f___t1
  // Timer" gives two words. Numbers stay text.
  struct Case {
    const char* line;
    StepKind kind;
    std::vector<std::string> words;
  } cases[] = {
      {"set text f___e_name Müller & Söhne  ", StepKind::SetText, {"f___e_name", "Müller & Söhne  "}},
      {"set text f___e_name", StepKind::SetText, {"f___e_name", ""}},
      {"set var v_summe 2*3", StepKind::SetVar, {"v_summe", "2*3"}},
      {"click f___b_ok", StepKind::Click, {"f___b_ok"}},
      {"window f wsMinimized", StepKind::Window, {"f", "wsMinimized"}},
      {"raise  f___t1   Timer", StepKind::Raise, {"f___t1", "Timer"}},
      {"key f___e_name F12", StepKind::Key, {"f___e_name", "F12"}},
      {"answer message Nein", StepKind::AnswerMessage, {"Nein"}},
      {"answer file C:\\TOV\\daten dir\\a.txt", StepKind::AnswerFile, {"C:\\TOV\\daten dir\\a.txt"}},
      {"answer file", StepKind::AnswerFile, {""}},
      {"answer input 12.03.2026", StepKind::AnswerInput, {"12.03.2026"}},
      {"answer cancel", StepKind::AnswerCancel, {}},
      {"wait", StepKind::Wait, {}},
      {"wait var v_geaendert 2", StepKind::WaitVar, {"v_geaendert", "2"}},
      {"wait var v_text zwei Wörter", StepKind::WaitVar, {"v_text", "zwei Wörter"}},
      {"dump var v_summe", StepKind::DumpVar, {"v_summe"}},
      {"dump prop f___l_text Font_Grösse", StepKind::DumpProp, {"f___l_text", "Font_Grösse"}},
      {"dump rows TOVDATEN KUNDEN", StepKind::DumpRows, {"TOVDATEN", "KUNDEN"}},
      {"dump grid f___g", StepKind::DumpGrid, {"f___g"}},
      {"click cell f___g 2 3", StepKind::ClickCell, {"f___g", "2", "3"}},
      {"dblclick cell f___g 0 1", StepKind::DblClickCell, {"f___g", "0", "1"}},
      {"call fa_ak_lesen", StepKind::Call, {"fa_ak_lesen"}},
      {"order system Lade FA_ProvAbrechnung", StepKind::Order, {"system", "Lade FA_ProvAbrechnung"}},
      {"quit", StepKind::Quit, {}},
  };
  for (const Case& c : cases) {
    // Scripts are UTF-8; the steps hold the run-time's Windows-1252.
    const std::vector<kv::TestStep> steps = ParseTestScript(base::Cp1252ToUtf8(c.line));
    // Must stop the test here, since steps[0] below would be read from an empty vector.
    ASSERT_EQ(steps.size(), 1u) << c.line;
    EXPECT_EQ(steps[0].kind, c.kind) << c.line;
    EXPECT_EQ(steps[0].words, c.words) << c.line;
  }
}

TEST(TestScript, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
  const std::vector<kv::TestStep> steps = ParseTestScript("# Anfang\r\n\r\n   click a___b\r\n\t# noch\nquit");
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[0].words, std::vector<std::string>{"a___b"});
  EXPECT_EQ(steps[1].line, 5);
}

TEST(TestScript, FaultsNameTheLine) {
  // An unknown second word is quoted with its command, as in "set farbe". The encoding fault
  // carries no line number.
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"quit\nklick a___b\n", "Testskript Zeile 2: unbekannter Befehl \"klick\""},
      {"set farbe a___b rot\n", "Testskript Zeile 1: unbekannter Befehl \"set farbe\""},
      {"dump\n", "Testskript Zeile 1: unbekannter Befehl \"dump\""},
      {"click\n", "Testskript Zeile 1: zu wenige Angaben für \"click\""},
      {"raise a___b\n", "Testskript Zeile 1: zu wenige Angaben für \"raise\""},
      {"click a___b c___d\n", "Testskript Zeile 1: zu viele Angaben"},
      {"quit jetzt\n", "Testskript Zeile 1: zu viele Angaben"},
      {"set var v\xff\n", "Testskript: kein gültiges UTF-8"},
  };
  for (const Case& c : cases) {
    try {
      ParseTestScript(c.script);
      // Reached only if the parser accepts the script; the loop then goes on to the next case.
      ADD_FAILURE() << c.script;
    } catch (const TestScriptError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.script;
    }
  }
}

}  // namespace
