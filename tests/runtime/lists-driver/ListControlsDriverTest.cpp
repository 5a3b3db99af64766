// The list controls as a module drives them: the test program "lst" (kvlists) run by the
// test driver on alias TESTDB, once on SQLite and once on the Firebird test server. It fills
// its list box, combo box, memo and radio group from the customer file, then the script
// writes list commands and item properties through the module's SetProperty and dumps
// what the controls hold.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/data/DriverProgramFixture.h"
#include "support/ProgramRun.h"

namespace {

using kvtest::ProgramRun;

class ListsThroughTheDriver : public datatest::DriverProgramFixture {
protected:
  void SetUp() override {
    DriverProgramFixture::SetUp();
    if (IsSkipped()) return;
    CreateCustomers();
    AddCustomer(3, "Schmidt", 30);
    AddCustomer(1, "Meier", 10);
    AddCustomer(4, "Zander", 40);
    AddCustomer(2, "Meier Hans", 20);
    WriteEngineConfig();
  }

  ProgramRun Run(const std::string& script) { return RunOnTestDb(KV_LISTS, script); }

  // One property written through the module's SetProperty.
  static std::string Put(const std::string& target, const std::string& property, const std::string& value) {
    return "set var v_ziel " + target + "\nset var v_eigenschaft " + property + "\nset var v_wert " + value +
           "\nclick lst_main___b_setzen\n";
  }
  static std::string Dump(const std::string& control, const std::string& property) {
    return "dump prop lst_main___" + control + " " + property + "\n";
  }
  static std::string Line(const std::string& control, const std::string& property, const std::string& value) {
    return "prop lst_main___" + control + " " + property + " = " + value + "\n";
  }
};

TEST_P(ListsThroughTheDriver, ListsFillFromTheDataFileAndTakeEveryListCommand) {
  const std::string saved = dir + "/liste.txt";
  std::string script = "click lst_main___b_fuellen\n", expected;
  for (const char* c : {"lb", "cb", "me", "rg"}) {
    script += Dump(c, "EintragZahl");
    expected += Line(c, "EintragZahl", "4");
  }
  script += Put("lb", "Eintrag", "Schmidt") + Dump("lb", "EintragIndex") + Dump("lb", "Eintrag");
  expected += Line("lb", "EintragIndex", "2") + Line("lb", "Eintrag", "Schmidt");
  script += Put("lb", "Befehl", "ErsetzeEintragText ' Schmidt & Co '") + Dump("lb", "Eintrag");
  expected += Line("lb", "Eintrag", " Schmidt & Co ");
  script += Put("lb", "Befehl", "SichereDatei  " + saved);
  // The platform's list keeps its index, now on the entry after the deleted one.
  script += Put("lb", "Befehl", "LöscheEintrag") + Dump("lb", "EintragZahl") + Dump("lb", "Eintrag");
  expected += Line("lb", "EintragZahl", "3") + Line("lb", "Eintrag", "Zander");
  script += Put("lb", "Befehl", "LadeDatei " + saved) + Dump("lb", "EintragZahl");
  expected += Line("lb", "EintragZahl", "4");
  // Through the data file's visible fields into the memo, and from the memo into the group.
  script += Put("lb", "Befehl", "SchreibeIn SichtbareFelder von KundenDatei");
  script += Put("me", "Befehl", "leeren") + Put("me", "Befehl", "LeseAus SichtbareFelder von KundenDatei");
  script += Put("me", "EintragIndex", "2") + Dump("me", "Eintrag");
  expected += Line("me", "Eintrag", " Schmidt & Co ");
  script += Put("rg", "Befehl", "LeseAus MemoText von lst_main___me") + Dump("rg", "EintragZahl");
  expected += Line("rg", "EintragZahl", "4");
  script += Put("rg", "EintragIndex", "7") + Dump("rg", "EintragIndex") + Dump("rg", "Eintrag");
  expected += Line("rg", "EintragIndex", "3") + Line("rg", "Eintrag", "Zander");
  // The names of the System component's properties (saved to look at them), and the
  // aliases a data file offers.
  const std::string names = dir + "/namen.txt";
  script += Put("lb", "Befehl", "LeseEigenschaften Eigenschaften von System") + Put("lb", "Befehl", "SichereDatei " + names);
  script += Put("lb", "Befehl", "LeseEigenschaften Alias von KundenDatei") + Dump("lb", "EintragZahl") +
            Put("lb", "EintragIndex", "0") + Dump("lb", "Eintrag");
  expected += Line("lb", "EintragZahl", "1") + Line("lb", "Eintrag", "TESTDB");
  // The whole text "ListeAufklappen" runs the module's drop-down handler.
  script += Put("cb", "Befehl", "ListeAufklappen") + "dump var v_aufgeklappt\n" + Dump("cb", "EintragZahl");
  expected += "var v_aufgeklappt = 1\n" + Line("cb", "EintragZahl", "5");
  script += Put("cb", "EintragZahl", "2") + Dump("cb", "EintragZahl") + Put("cb", "Eintrag", "Zander") +
            Dump("cb", "EintragIndex");
  expected += Line("cb", "EintragZahl", "2") + Line("cb", "EintragIndex", "-1");
  script += Put("lb", "Befehl", "Unsinn") + "click lst_main___b_ende\n";
  expected += "error: Befehl unbekannt\n";

  const ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected) << run.errors;
  std::ifstream in(saved, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "Meier\r\nMeier Hans\r\n Schmidt & Co \r\nZander\r\n");
  std::ifstream namesIn(names, std::ios::binary);
  const std::string nameBytes((std::istreambuf_iterator<char>(namesIn)), std::istreambuf_iterator<char>());
  EXPECT_NE(nameBytes.find("\r\nBefehl\r\n"), std::string::npos) << nameBytes;
  EXPECT_NE(nameBytes.find("\r\nFehlerMeldung\r\n"), std::string::npos) << nameBytes;
  EXPECT_EQ(nameBytes.find("\r\nOrder\r\n"), std::string::npos) << nameBytes;
}

TEST_P(ListsThroughTheDriver, TextGridCellsClicksAndClear) {
  std::string script = Put("gr", "EintragXY", "2 3 Summe") + Put("gr", "EintragXY", "1 0 Name") + Dump("gr", "Eintrag") +
                       "dump grid lst_main___gr\n" + "click cell lst_main___gr 2 3\n" + Dump("gr", "Spalte") +
                       Dump("gr", "Zeile") + Put("gr", "Befehl", "Leeren") + "dump grid lst_main___gr\n" +
                       Put("gr", "Befehl", "Sortieren") + "click lst_main___b_ende\n";
  const std::string empty = "  |||\n";
  const std::string expected = Line("gr", "Eintrag", "Name") + "grid lst_main___gr\n  |Name||\n" + empty + empty +
                               "  ||Summe|\n" + empty + empty + Line("gr", "Spalte", "2") + Line("gr", "Zeile", "3") +
                               "grid lst_main___gr\n" + empty + empty + empty + empty + empty + empty +
                               "error: unbekannter Befehl\n";
  const ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Drivers, ListsThroughTheDriver, ::testing::ValuesIn(datatest::DriverNames()),
                         datatest::DriverName);

}  // namespace
