// The record services as a module reaches them: the test program "rec" (kvrecords) run by
// the test driver on alias TESTDB, once on SQLite and once on the Firebird test server. Its
// buttons call KVRead, KVWrite, KVDelete and KVInput; the script sets the key through the
// buffer's fields and dumps the flag variables, the buffer and the table.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "runtime/data/DriverProgramFixture.h"
#include "support/CapturedImage.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

using kvtest::ProgramRun;

const char* Word(bool on) { return on ? "Wahr" : "Falsch"; }

struct Flags {
  bool gefunden, eindeutig, mehrdeutig;
};

constexpr const char* kDumpFlags = "dump var gefunden\ndump var eindeutig\ndump var mehrdeutig\n";

std::string FlagLines(const Flags& f) {
  return std::string("var gefunden = ") + Word(f.gefunden) + "\nvar eindeutig = " + Word(f.eindeutig) +
         "\nvar mehrdeutig = " + Word(f.mehrdeutig) + "\n";
}

std::string Rows(const std::vector<std::string>& rows) {
  std::string out = "rows TESTDB KUNDEN\n  NR|NAME|UMSATZ\n";
  for (const std::string& row : rows) out += "  " + row + "\n";
  return out;
}

// Customers 1 Meier, 2 Meier Hans, 3 Schmidt, 4 Zander, and an engine configuration with
// nothing but alias TESTDB on that database. A Firebird run logs in from the environment.
class RecordsThroughTheDriver : public datatest::DriverProgramFixture {
protected:
  void SetUp() override {
    DriverProgramFixture::SetUp();
    if (IsSkipped()) return;
    CreateCustomers();
    AddCustomer(1, "Meier", 10);
    AddCustomer(2, "Meier Hans", 20);
    AddCustomer(3, "Schmidt", 30);
    AddCustomer(4, "Zander", 40);
    WriteEngineConfig();
  }

  ProgramRun Run(const std::string& script) { return RunOnTestDb(KV_RECORDS, script); }
};

TEST_P(RecordsThroughTheDriver, KeySearchGivesTheFlagsBufferAndCursorOfEachCase) {
  struct Case {
    const char* index;
    const char* key;  // the buffer field and its text
    Flags flags;
    const char* bufferName;
    const char* cursorName;
  };
  const Case cases[] = {
      {"", "NR 3", {true, true, false}, "Schmidt", "Schmidt"},             // exact key, unique index
      {"NAME", "NAME Schm", {true, false, true}, "Schm", "Schmidt"},       // prefix of the nearest key
      {"NAME", "NAME Meier", {true, false, true}, "Meier", "Meier"},       // "Meier Hans" follows
      {"NAME", "NAME Zander", {true, true, false}, "Zander", "Zander"},    // found as the last record
      {"", "NR 4", {true, true, false}, "Zander", "Zander"},                // the last by number
      {"NAME", "NAME Xaver", {false, false, false}, "Xaver", "Zander"},    // nothing
  };
  std::string script, expected;
  for (const Case& c : cases) {
    script += std::string("set var v_index ") + c.index + "\nset var " + c.key + "\nclick rec_main___b_lesen\n" +
              kDumpFlags + "dump var NAME\ndump var v_aktuell\n";
    expected += FlagLines(c.flags) + "var NAME = " + c.bufferName + "\nvar v_aktuell = " + c.cursorName + "\n";
  }
  const ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected);
}

TEST_P(RecordsThroughTheDriver, StepsOnFromAnAmbiguousSearchAndRoundBothEnds) {
  struct Step {
    const char* button;
    Flags flags;
    const char* bufferName;
  };
  const Step steps[] = {
      {"b_lesen", {true, false, true}, "Schm"},        // the nearest key "Schmidt" only
      {"b_naechster", {true, true, false}, "Schmidt"}, // takes the record the search reached
      {"b_naechster", {true, true, false}, "Zander"},
      {"b_naechster", {false, false, false}, "Zander"}, // past the last record
      {"b_naechster", {true, true, false}, "Zander"},   // not unique: the current record again
      {"b_naechster", {true, true, false}, "Meier"},    // starts again at the first
      {"b_voriger", {true, true, false}, "Zander"},     // from the first round to the last
      {"b_voriger", {true, true, false}, "Schmidt"},
  };
  std::string script = "set var v_index NAME\nset var NAME Schm\n", expected;
  for (const Step& s : steps) {
    script += std::string("click rec_main___") + s.button + "\n" + kDumpFlags + "dump var NAME\n";
    expected += FlagLines(s.flags) + "var NAME = " + s.bufferName + "\n";
  }
  const ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected);
}

TEST_P(RecordsThroughTheDriver, WriteUpdatesAnExistingKeyAndAppendsANewOneWithZeroedNumbers) {
  struct Case {
    const char* fill;    // steps that fill the buffer
    const char* button;  // KundenSatz in full, or KurzSatz without UMSATZ
    Flags flags;
  };
  const Case cases[] = {
      {"set var NR 2\nclick rec_main___b_lesen\nset var NAME Meier Johann\n", "b_schreiben", {true, true, false}},
      {"set var NR 9\nset var NAME Neu\n", "b_kurz", {false, true, false}},
  };
  std::string script = "set var v_index\n", expected;
  for (const Case& c : cases) {
    script += std::string(c.fill) + "click rec_main___" + c.button + "\n" + kDumpFlags + "dump var EingabeEnde\n";
    expected += FlagLines(c.flags) + "var EingabeEnde = Falsch\n";
  }
  script += "dump rows TESTDB KUNDEN\n";
  expected += Rows({"1|Meier|10", "2|Meier Johann|20", "3|Schmidt|30", "4|Zander|40", "9|Neu|0"});
  const ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected);
}

TEST_P(RecordsThroughTheDriver, DeleteByKeyAndEmptyingWithANullBuffer) {
  struct Case {
    const char* step;
    const char* dumps;
    const char* flags;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"set var NR 2\nclick rec_main___b_loeschen\n", "dump var gefunden\ndump var eindeutig\ndump var EingabeEnde\n",
       "var gefunden = Wahr\nvar eindeutig = Wahr\nvar EingabeEnde = Falsch\n",
       {"1|Meier|10", "3|Schmidt|30", "4|Zander|40"}},
      {"set var NR 42\nclick rec_main___b_loeschen\n", "dump var gefunden\ndump var eindeutig\ndump var EingabeEnde\n",
       "var gefunden = Falsch\nvar eindeutig = Falsch\nvar EingabeEnde = Wahr\n",
       {"1|Meier|10", "3|Schmidt|30", "4|Zander|40"}},
      {"set var gefunden falsch\nclick rec_main___b_leeren\n", "dump var gefunden\n", "var gefunden = Wahr\n", {}},
  };
  std::string script = "set var v_index\n", expected;
  for (const Case& c : cases) {
    script += std::string(c.step) + c.dumps + "dump rows TESTDB KUNDEN\n";
    expected += c.flags + Rows(c.rows);
  }
  const ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected);
  // Emptying a table through a null buffer is said where it happens.
  EXPECT_NE(run.errors.find("KVDelete ohne Satz: Tabelle \"KUNDEN\" in \"TESTDB\" wird geleert"), std::string::npos)
      << run.errors;
}

// The loop runs inside the click: the steps after it are keys to the field in input, which
// alone is out of the tab order. Enter and Down move on (after the last to the first), Up
// moves back, Escape ends the loop with EingabeEnde.
TEST_P(RecordsThroughTheDriver, InputLoopMovesThroughTheFieldsUntilEscape) {
  struct Step {
    const char* key;      // pressed on the field in input; nullptr: the click that starts
    bool nameInInput;     // where the input is afterwards
  };
  const Step steps[] = {{nullptr, false}, {"Enter", true}, {"Enter", false}, {"Down", true}, {"Up", false}};
  std::string script, expected;
  bool inName = false;
  for (const Step& s : steps) {
    script += s.key ? std::string("key rec_main___") + (inName ? "e_name " : "e_nr ") + s.key + "\n"
                    : std::string("click rec_main___b_eingabe\n");
    script += "dump prop rec_main___e_nr TabStop\ndump prop rec_main___e_name TabStop\ndump var EingabeEnde\n";
    expected += std::string("prop rec_main___e_nr TabStop = ") + (s.nameInInput ? "True" : "False") +
                "\nprop rec_main___e_name TabStop = " + (s.nameInInput ? "False" : "True") +
                "\nvar EingabeEnde = Falsch\n";
    inName = s.nameInInput;
  }
  script += "dump var v_eingaben\nkey rec_main___e_nr Escape\n"
            "dump var v_eingaben\ndump var EingabeEnde\ndump prop rec_main___e_nr TabStop\n";
  expected += "var v_eingaben = 0\nvar v_eingaben = 1\nvar EingabeEnde = Wahr\nprop rec_main___e_nr TabStop = True\n";
  const ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected);
}

// In input mode a data-bound field hands Enter to the input loop alone, once: the input moves
// on to the next field and does not come back (the field in input is out of the tab order);
// Escape there ends the loop. Leaving the bound
// field wrote its text into its variable.
TEST_P(RecordsThroughTheDriver, InputModeHandsEnterOnABoundFieldToTheLoopOnce) {
  const ProgramRun run = Run(
      "click rec_main___b_eingabe_feld\ndump prop rec_main___NAME TabStop\n"
      "set text rec_main___NAME Zander\nkey rec_main___NAME Enter\n"
      "dump prop rec_main___NAME TabStop\ndump prop rec_main___e_name TabStop\ndump var EingabeEnde\n"
      "dump var NAME\nkey rec_main___e_name Escape\ndump var EingabeEnde\ndump var v_eingaben\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "prop rec_main___NAME TabStop = False\n"
            "prop rec_main___NAME TabStop = True\nprop rec_main___e_name TabStop = False\nvar EingabeEnde = Falsch\n"
            "var NAME = Zander\nvar EingabeEnde = Wahr\nvar v_eingaben = 1\n")
      << run.errors;
}

// The module starts the filter dialog of its dialog component on the customer file and counts
// what the file then holds; "FilterLeeren" gives it every customer again, and a cancelled
// dialog changes nothing.
TEST_P(RecordsThroughTheDriver, AFilterAndFilterLeerenChangeWhatTheModuleCounts) {
  const ProgramRun run = Run(
      "click rec_main___b_zaehlen\ndump var v_anzahl\n"
      "answer input NAME=meier\nclick rec_main___b_filter\ndump var v_aktuell\n"
      "click rec_main___b_zaehlen\ndump var v_anzahl\n"
      "click rec_main___b_filterleeren\nclick rec_main___b_zaehlen\ndump var v_anzahl\n"
      "answer input UMSATZ=30\nclick rec_main___b_filter\nclick rec_main___b_zaehlen\ndump var v_anzahl\n"
      "answer cancel\nclick rec_main___b_filter\ndump var v_aktuell\n"
      "click rec_main___b_zaehlen\ndump var v_anzahl\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "var v_anzahl = 4\n"
            "input Kunden filtern:  -> NAME=meier\nvar v_aktuell = daOK\nvar v_anzahl = 2\n"
            "var v_anzahl = 4\n"
            "input Kunden filtern:  -> UMSATZ=30\nvar v_anzahl = 1\n"
            "input Kunden filtern:  -> (abgebrochen)\nvar v_aktuell = daAbbruch\nvar v_anzahl = 1\n")
      << run.errors;
}

// The same on SQL rows: a data file's SQL text and a query component. The rows the dialog's
// criteria refuse are passed over as they come from the engine; a value with quotes is a
// value to compare, never SQL text.
TEST_P(RecordsThroughTheDriver, AFilterOnSqlRowsAndFilterLeerenChangeWhatTheModuleCounts) {
  struct Case {
    const char* component;
    int all, meier, umsatz30;
    const char* firstMeier;  // the record after the filter; a query component has no field text
  };
  const Case cases[] = {
      {"KundenSql", 4, 2, 1, "Meier"},
      {"KundenAbfrage", 3, 1, 1, nullptr},  // NR > 1, from the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    const std::string name = c.component;
    const std::string record = c.firstMeier ? "dump prop " + name + " fieldtext\n" : "";
    const ProgramRun run = Run("set var v_datei " + name + "\nclick rec_main___b_zaehlen\ndump var v_anzahl\n" +
                               "answer input NAME=meier\nclick rec_main___b_filter\ndump var v_aktuell\n" + record +
                               "click rec_main___b_zaehlen\ndump var v_anzahl\n"
                               "click rec_main___b_filterleeren\nclick rec_main___b_zaehlen\ndump var v_anzahl\n"
                               "answer input UMSATZ=30\nclick rec_main___b_filter\nclick rec_main___b_zaehlen\n"
                               "dump var v_anzahl\n"
                               "answer cancel\nclick rec_main___b_filter\nclick rec_main___b_zaehlen\ndump var v_anzahl\n"
                               "answer input NAME=x' OR '1'='1\nclick rec_main___b_filter\nclick rec_main___b_zaehlen\n"
                               "dump var v_anzahl\n"
                               "click rec_main___b_filterleeren\nclick rec_main___b_zaehlen\ndump var v_anzahl\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    const auto count = [](int n) { return "var v_anzahl = " + std::to_string(n) + "\n"; };
    const std::string shown = c.firstMeier ? "prop " + name + " fieldtext = " + c.firstMeier + "\n" : "";
    EXPECT_EQ(run.output, count(c.all) + "input Kunden filtern:  -> NAME=meier\nvar v_aktuell = daOK\n" + shown +
                              count(c.meier) + count(c.all) + "input Kunden filtern:  -> UMSATZ=30\n" +
                              count(c.umsatz30) + "input Kunden filtern:  -> (abgebrochen)\n" + count(c.umsatz30) +
                              "input Kunden filtern:  -> NAME=x' OR '1'='1\n" + count(0) + count(c.all))
        << run.errors;
  }
}

// The module's search dialog on the customer file's table (the nearest key of its index), on
// its SQL rows and on a query component's rows (the first row whose field begins with the
// characters): OK leaves the row found, a cancelled search the row it stood on, and
// characters with quotes are characters to seek, never SQL text: nothing begins with them.
TEST_P(RecordsThroughTheDriver, ASearchLeavesTheChosenRowOnATableAndOnSqlRows) {
  struct Step {
    const char* answer;  // "answer input <text>", or nullptr for "answer cancel"
    const char* result;
    const char* row;     // the component's NAME after the step
  };
  struct Case {
    const char* component;
    const char* searchBy;  // the first line of "Suche nach"
    const char* row;       // how the module shows the row
    const char* shown;     // and how the transcript writes it
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"KundenDatei", "NR", "dump prop KundenDatei fieldtext\n", "prop KundenDatei fieldtext = ",
       {{"4", "daOK", "Zander"}, {nullptr, "daAbbruch", "Zander"}, {"2", "daOK", "Meier Hans"}}},
      {"KundenSql", "NR", "dump prop KundenSql fieldtext\n", "prop KundenSql fieldtext = ",
       {{"3", "daOK", "Schmidt"}, {nullptr, "daAbbruch", "Schmidt"}, {"x' OR '1'='1", "daOK", "Schmidt"}}},
      {"KundenAbfrage", "NAME", "dump var NAME\n", "var NAME = ",  // NR > 1, from the last
       {{"meier", "daOK", "Meier Hans"}, {nullptr, "daAbbruch", "Meier Hans"}, {"SCHM", "daOK", "Schmidt"},
        {"z' OR '1'='1", "daOK", "Schmidt"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    const std::string name = c.component;
    std::string script = "set var v_datei " + name + "\n", expected;
    for (const Step& s : c.steps) {
      script += (s.answer ? std::string("answer input ") + s.answer : std::string("answer cancel")) +
                "\nclick rec_main___b_suchen\ndump var v_aktuell\n" + c.row;
      expected += std::string("input Kunden suchen: ") + c.searchBy + " -> " +
                  (s.answer ? s.answer : "(abgebrochen)") + "\nvar v_aktuell = " + s.result + "\n" + c.shown + s.row +
                  "\n";
    }
    const ProgramRun run = Run(script);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, expected) << run.errors;
  }
}

// The lookup combo's drop-down, captured as it shows on the open customer file: with titles
// its top row is the title row on the grid's fixed colour and the marked record's row comes
// below it; without them the marked row is the top one.
TEST_P(RecordsThroughTheDriver, ATitledDropDownShowsItsTitleRowAboveTheRows) {
  kvtest::ScratchDir scratch;
  const std::string titled = scratch.Path("mit.png"), plain = scratch.Path("ohne.png");
  const ProgramRun run = Run("click rec_main___b_zaehlen\nclick rec_main___b_aufklappen\n"
                             "capture rec_main___Wahl___LookupDropDown " + titled +
                             "\nset var v_titel Falsch\nclick rec_main___b_aufklappen\n"
                             "capture rec_main___Wahl___LookupDropDown " + plain + "\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  kvtest::CapturedImage withTitles(titled), without(plain);
  ASSERT_GT(withTitles.Width(), 100);
  ASSERT_EQ(without.Width(), withTitles.Width());
  ASSERT_EQ(without.Height(), withTitles.Height());
  const int right = withTitles.Width() / 2;
  const vcl::TColor titleGround = withTitles.CommonColor(2, 3, right, 9);
  const vcl::TColor markedRow = without.CommonColor(2, 3, right, 9);
  EXPECT_NE(titleGround, markedRow);
  EXPECT_NE(titleGround, vcl::clWhite);
  int markedTop = -1;
  for (int y = 0; y < withTitles.Height() && markedTop < 0; ++y)
    if (withTitles.CommonColor(2, y, right, y + 1) == markedRow) markedTop = y;
  EXPECT_GE(markedTop, 12) << "one title row above the marked record";
  EXPECT_LE(markedTop, 40);
}

// A script that ends while the module's loop still runs ends the process from the driver. A
// query the module opened and left unread, shown in no browser, still has its statement
// open then: the engine closes it and detaches before the client library shuts down, and
// the run ends with its own status.
TEST_P(RecordsThroughTheDriver, AScriptEndingWhileAQueryIsOpenEndsTheRunCleanly) {
  struct Case {
    const char* component;
    const char* end;  // the quit step, or the end of the script
  };
  const Case cases[] = {
      {"KundenAbfrage", "quit\n"},
      {"KundenAbfrage", ""},
      {"KundenSql", "quit\n"},
      {"KundenSql", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.component) + (*c.end ? " quit" : " end of script"));
    const ProgramRun run = Run(std::string("set var v_datei ") + c.component +
                               "\nanswer cancel\nclick rec_main___b_filter\ndump prop " + c.component + " eof\n" +
                               c.end);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "input Kunden filtern:  -> (abgebrochen)\nprop " + std::string(c.component) + " eof = False\n")
        << run.errors;
    EXPECT_EQ(run.errors.find("AddressSanitizer"), std::string::npos) << run.errors;
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, RecordsThroughTheDriver, ::testing::ValuesIn(datatest::DriverNames()),
                         datatest::DriverName);

}  // namespace
