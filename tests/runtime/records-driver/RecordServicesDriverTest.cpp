// The record services as a module reaches them: the test program "rec" (kvrecords) run by
// the test driver on alias TESTDB, once on SQLite and once on the Firebird test server. Its
// buttons call KVRead, KVWrite, KVDelete and KVInput; the script sets the key through the
// buffer's fields and dumps the flag variables, the buffer and the table.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "runtime/data/DriverProgramFixture.h"
#include "support/ProgramRun.h"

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

INSTANTIATE_TEST_SUITE_P(Drivers, RecordsThroughTheDriver, ::testing::ValuesIn(datatest::DriverNames()),
                         datatest::DriverName);

}  // namespace
