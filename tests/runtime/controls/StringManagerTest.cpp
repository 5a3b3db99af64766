// The string manager's commands and properties through the property binding, as the shared
// library's text procedures drive the definitions form's TextManager.
#include <gtest/gtest.h>

#include "controls/StringManager.h"
#include "core/KeywordList.h"
#include "core/PropertyBinding.h"

namespace {

// Checks the string manager as a small text machine with three pieces of state: the text, a part
// of it and a position. Set and Get go through the property binding by name, and ErrorOf runs one
// command and returns the exception's text, or an empty string on success. The translation lists
// are loaded once before the first test, ahead of any command. Each test gets a fresh manager, but
// the table tests share one across their rows and therefore set all three values again before each
// command.
class StringManager : public ::testing::Test {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  void Set(const std::string& property, const std::string& value) { kv::BindProperty(sm, property).SetValue(value); }
  std::string Get(const std::string& property) { return kv::BindProperty(sm, property).GetValue(); }
  std::string ErrorOf(const std::string& order) {
    try {
      Set("Befehl", order);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
  kv::TStringManager sm{nullptr};
};

// One command with the state before it and the whole state expected after it, so a row also shows
// what the command must leave alone.
struct Row {
  const char* text;
  const char* part;  // TextPart before the command
  int pos;
  const char* order;
  const char* textAfter;
  const char* partAfter;
  int posAfter;
};

// Positions count from 1 and lengths are cut at the end: "Lösche 5 99" on "abcdef" leaves "abcd".
// A start of 0 makes the delete do nothing, while the copy treats it as 1 and takes "ab".
// SchneideBis drops the separator it finds, SchneideBisText keeps it at the front of the rest, as
// in "--cd". KopiereBis on "ab-cd" stops with Pos 3, on the dash itself; run again from there it
// copies nothing and stays, so a caller must step Pos on.
TEST_F(StringManager, CommandsChangeTextPartAndPos) {
  const Row rows[] = {
      {"3.1.2003", "", 1, "Ersetze .1. .01.", "3.01.2003", "", 1},
      {"banana", "", 1, "replace a", "bnn", "", 1},
      {"banana", "", 1, "replace", "banana", "", 1},
      {"xa by", "", 1, "ErsetzeText 'a b' 'c'", "xcy", "", 1},
      {"a b", "", 1, "ErsetzeText 'a b'", "", "", 1},
      {"  name=value", "", 1, "SchneideBis =", "value", "name", 1},
      {"abc", "", 1, "SchneideBis =", "", "abc", 1},
      {"wort rest", "", 1, "SchneideBis", "rest", "wort", 1},
      {"ab--cd", "", 1, "SchneideBisText '--'", "--cd", "ab", 1},
      {"abcd", "alt", 1, "SchneideBisText 'xy'", "abcd", "", 1},
      {"abcdef", "", 1, "Lösche 2 3", "aef", "", 1},
      {"abcdef", "", 1, "Lösche 5 99", "abcd", "", 1},
      {"abcdef", "", 1, "Lösche 9 2", "abcdef", "", 1},
      {"abcdef", "", 1, "Lösche 0 2", "abcdef", "", 1},
      {"abcdef", "", 1, "copy 2 3", "abcdef", "bcd", 1},
      {"abcdef", "", 1, "copy 0 2", "abcdef", "ab", 1},
      {"abcdef", "", 1, "copy 5 99", "abcdef", "ef", 1},
      {"abcdef", "", 1, "copy 9 2", "abcdef", "", 1},
      {"abcd", "XY", 1, "insert 3", "abXYcd", "XY", 1},
      {"abcd", "XY", 1, "Einfügen 99", "abcdXY", "XY", 1},
      {"abcd", "XY", 1, "Einfügen -3", "XYabcd", "XY", 1},
      {"ab-cd", "", 1, "KopiereBis -", "ab-cd", "ab", 3},
      {"ab-cd", "", 3, "KopiereBis -", "ab-cd", "", 3},
      // Without the character the part runs to the end, Pos past it; Pos below 1 counts as 1.
      {"abcd", "", 1, "KopiereBis -", "abcd", "abcd", 5},
      {"abcd", "", 0, "copyuntil c", "abcd", "ab", 3},
      {"abcd", "", 7, "copyuntil c", "abcd", "", 7},
      {"abcd", "", 1, "copyuntil", "abcd", "abcd", 5},
      {"Straße", "", 1, "SCHREIBEGROSS", "STRAßE", "", 1},
      {"Öl", "", 1, "SchreibeGross", "ÖL", "", 1},
      {"ÄB", "", 1, "lowercase", "äb", "", 1},
      {" \t mitte \r\n", "", 1, "stutzen", "mitte", "", 1},
      {"Äß", "", 1, "AnsiInOem", "\x8E\xE1", "", 1},
      {"\x8E\xE1", "", 1, "OemInAnsi", "Äß", "", 1},
  };
  for (const Row& row : rows) {
    Set("Text", row.text);
    Set("TeilText", row.part);
    // Earlier rows leave Pos at 3, 5 or 7, so it is set anew for each row.
    sm.SetPos(row.pos);
    EXPECT_EQ(ErrorOf(row.order), "") << row.order;
    EXPECT_EQ(Get("Text"), row.textAfter) << row.order << " on " << row.text;
    EXPECT_EQ(Get("TeilText"), row.partAfter) << row.order << " on " << row.text;
    EXPECT_EQ(sm.Pos(), row.posAfter) << row.order << " on " << row.text;
    // The property returns the command exactly as it was given, not a translated or normalised
    // form.
    EXPECT_EQ(Get("Befehl"), row.order);
  }
}

// The German and the English word both work, letter case does not matter, and leading blanks are
// skipped.
TEST_F(StringManager, UpperCaseTakesEverySpellingOfTheWord) {
  for (const char* order : {"SCHREIBEGROSS", "SchreibeGross", "uppercase", "  UpperCase"}) {
    Set("Text", "abc");
    Set("Befehl", order);
    EXPECT_EQ(Get("Text"), "ABC") << order;
  }
}

TEST_F(StringManager, FailuresLeaveEverythingAsItWas) {
  struct Failure {
    const char* order;
    const char* message;
  };
  const Failure failures[] = {
      {"SchneideBis ab", "\"ab\" hat eine Länge größer 1"},
      {"Lösche x 2", "'x' ist kein gültiger Integerwert"},
      {"copy 2 y", "'y' ist kein gültiger Integerwert"},
      {"copy 2 99999999999", "'99999999999' ist kein gültiger Integerwert"},
      {"insert", "'' ist kein gültiger Integerwert"},
      {"Unsinn", "unbekannter Befehl"},
      {"", "unbekannter Befehl"},
  };
  // Pos 2 differs from both the initial 0 and the loaded 1, so a command that reset it before
  // failing would be noticed. The same holds for the non-empty part, which a successful cut or
  // copy would overwrite.
  for (const Failure& f : failures) {
    Set("Text", "a,b c");
    Set("TeilText", "teil");
    sm.SetPos(2);
    EXPECT_EQ(ErrorOf(f.order), f.message) << f.order;
    EXPECT_EQ(Get("Text"), "a,b c") << f.order;
    EXPECT_EQ(Get("TeilText"), "teil") << f.order;
    EXPECT_EQ(sm.Pos(), 2) << f.order;
  }
}

TEST_F(StringManager, PositionsLengthsAndFormulas) {
  Set("Text", "abcd");
  Set("TeilText", "CD");
  // The search ignores case: "CD" is found in "abcd" at position 3. An empty part and a part that
  // does not occur both give 0.
  EXPECT_EQ(Get("TeilTextPos"), "3");
  Set("TeilText", "");
  EXPECT_EQ(Get("TeilTextPos"), "0");
  Set("TeilText", "x");
  EXPECT_EQ(Get("TeilTextPos"), "0");
  EXPECT_THROW(Set("TeilTextPos", "1"), std::exception);
  // Setting the length shortens the text from its end or fills it up with blanks: "abcd" becomes
  // "ab" at 2, then "ab" and three blanks at 5.
  Set("TextLänge", "2");
  EXPECT_EQ(Get("Text"), "ab");
  Set("TextLänge", "5");
  EXPECT_EQ(Get("Text"), "ab   ");
  EXPECT_EQ(Get("TextLänge"), "5");

  Set("Text", "2*(3+4)");
  EXPECT_EQ(Get("FormelErgebnis"), "14");
  Set("Text", "2*(3+");
  try {
    (void)Get("FormelErgebnis");
    // Reached when the read does not throw; without it a missing error would pass unnoticed.
    ADD_FAILURE() << "kein Fehler";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Resultat kann nicht ermittelt werden, überprüfen Sie die Formel.");
  }
  try {
    Set("FormelErgebnis", "3");
    ADD_FAILURE() << "kein Fehler";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Resultat kann nicht gesetzt werden.");
  }
}

TEST_F(StringManager, PosIsOneAfterLoading) {
  EXPECT_EQ(sm.Pos(), 0);
  sm.Loaded();
  EXPECT_EQ(sm.Pos(), 1);
}

}  // namespace
