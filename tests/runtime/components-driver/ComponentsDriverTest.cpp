// The components of the tree, paint box and DDE Parts as a module drives them: the test
// program "cmp" (kvcomponents) run by the test driver on alias TESTDB, once on SQLite and once
// on the Firebird test server. The script writes and reads properties through the module's
// SetProperty and GetProperty, and captures the windows that pixels are checked on.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "runtime/data/DriverProgramFixture.h"
#include "support/ProgramRun.h"
#include "vcl/Picture.h"

namespace {

using kvtest::ProgramRun;

class ComponentsThroughTheDriver : public datatest::DriverProgramFixture {
protected:
  void SetUp() override {
    DriverProgramFixture::SetUp();
    if (IsSkipped()) return;
    CreateCustomers();
    AddCustomer(1, "Meier", 10);
    AddCustomer(2, "Schmidt", 30);
    WriteEngineConfig();
  }

  ProgramRun Run(const std::string& script) { return RunOnTestDb(KV_COMPONENTS, script); }

  static std::string Vars(const std::string& target, const std::string& property) {
    return "set var v_ziel " + target + "\nset var v_eigenschaft " + property + "\n";
  }
  static std::string Put(const std::string& target, const std::string& property, const std::string& value) {
    return Vars(target, property) + "set var v_wert " + value + "\nclick cmp_main___b_setzen\n";
  }
  static std::string Read(const std::string& target, const std::string& property) {
    return Vars(target, property) + "set var v_gelesen -\nclick cmp_main___b_lesen\ndump var v_gelesen\n";
  }
  static std::string Value(const std::string& value) { return "var v_gelesen = " + value + "\n"; }
  static std::string Unread() { return "var v_gelesen = -\n"; }

  static std::unique_ptr<vcl::TBitmap> Png(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    auto bitmap = std::make_unique<vcl::TBitmap>();
    bitmap->SetBytes({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    return bitmap;
  }
};

TEST_P(ComponentsThroughTheDriver, TreeTextListAndGaugeEdgeCases) {
  std::string script, expected;
  script += Put("baum", "NeuerEintrag", "A") + Put("baum", "NeuerEintrag", "\tB");
  script += Put("baum", "EintragIndex", "2") + Read("baum", "EintragIndex");
  expected += Value("1");  // B is hidden under A: its visible parent
  script += Put("baum", "Befehl", "Baumöffnen") + Put("baum", "EintragIndex", "2");
  script += Read("baum", "Eintrag") + Read("baum", "Knoten");
  expected += Value("\tB") + Value("0");
  script += Put("baum", "Befehl", "OPENTREE");
  expected += "error: Befehl unbekannt\n";
  script += Put("baum", "Knoten", "1");
  expected += "error: Eigenschaft kann nicht gesetzt werden\n";
  script += Put("liste", "NeuerEintrag", "a") + Put("liste", "NeuerEintrag", "b") + Put("liste", "Eintrag", "b");
  script += Read("liste", "EintragIndex");
  expected += Value("1");
  script += Put("liste", "EintragZahl", "5") + Read("liste", "EintragZahl");
  expected += Value("2");
  script += Put("liste", "EintragZahl", "1") + Put("liste", "EintragIndex", "0") + Read("liste", "Eintrag");
  expected += Value("a");
  script += Put("anzeige", "Progress", "150") + Read("anzeige", "Progress");
  expected += Value("100");
  script += Put("anzeige", "MinValue", "200");
  expected += "error: Wert muß zwischen -2147483647 und 99 liegen\n";
  // The printer fills its bins from the queue: a written list is refused, by text too.
  script += Put("drucker", "Bins", "Schacht 9") + Read("drucker", "Bins");
  expected += "error: Kann nicht gesetzt werden.\n" + Value("");
  script += "click cmp_main___b_ende\n";
  ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected) << run.errors;
}

TEST_P(ComponentsThroughTheDriver, DdeManagerRecordsItsErrors) {
  std::string script, expected;
  script += Put("dde", "Befehl", "senden") + Read("dde", "ErrorMessage") + Read("dde", "ErrorMessage");
  expected += Value("Es besteht keine DDE-Verbindung") + Value("");
  script += Put("dde", "Befehl", "xyz");
  expected += "error: Unbekannter Befehl \"XYZ\"\n";
  script += Read("dde", "Befehl");
  expected += "error: Befehl unbekannt\n" + Unread();
  script += Put("dde", "ErrorMessage", "x");
  expected += "error: Die Fehlermeldung kann nicht gesetzt werden.\n";
  script += Put("dde", "Dienst", "Stumm") + Put("dde", "Verbindung", "True") + Read("dde", "Verbindung") +
            Read("dde", "ErrorMessage");
  expected += Value("False") + Value("Die DDE-Verbindung konnte nicht hergestellt werden");
  script += "click cmp_main___b_ende\n";
  ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected) << run.errors;
}

// The program's DDE manager talks to the test server, which its Server property starts
// through the program table of the run's settings file: the server's data reach the item
// memo at once, a send comes back advised into the module's OnChange handler, an execute's
// answer arrives later (the driver waits for the handler's count), and the errors of a
// conversation are recorded. A server the program table lacks starts nothing.
TEST_P(ComponentsThroughTheDriver, DdeConversationWithTheTestServerBothWays) {
  std::ofstream(dir + "/kvwin32.cfg", std::ios::binary) << "[PROGRAMS]\nDDESERVER.EXE=\"" << KV_DDE_TEST_SERVER << "\"\n";
  std::string script, expected;
  script += Put("dde", "Dienst", "KVDRV") + Put("dde", "Server", "DDESERVER.EXE KVDRV");
  script += Put("dde", "Verbindung", "True") + Read("dde", "Verbindung") + Read("dde", "ErrorMessage");
  expected += Value("True") + Value("");
  script += "dump prop cmp_main___eintraege Lines\n";
  expected += "prop cmp_main___eintraege Lines = Hallo\\r\\n\n";
  script += Put("eintraege", "Lines", "Erste") + Put("dde", "Befehl", "senden") + "wait var v_geaendert 1\n";
  script += Put("eintraege", "Lines", "anders") + Put("dde", "Aktualisierung", "False") + Put("dde", "Aktualisierung", "True");
  script += "dump prop cmp_main___eintraege Lines\n";
  expected += "prop cmp_main___eintraege Lines = Erste\\r\\n\n";
  script += Put("makros", "Lines", "[Drucke]") + Put("dde", "Befehl", "Ausführen") + "wait var v_geaendert 2\n";
  script += "dump prop cmp_main___eintraege Lines\n" + Read("dde", "ErrorMessage");
  expected += "prop cmp_main___eintraege Lines = Makro: [Drucke]\\r\\n\n" + Value("");
  script += Put("dde", "EintragMemo", "") + Put("dde", "Befehl", "send") + Read("dde", "ErrorMessage");
  expected += Value("Die Daten konnten nicht übertragen werden");
  script += Put("dde", "MakroMemo", "fehlt") + Put("dde", "Befehl", "execute") + Read("dde", "ErrorMessage");
  expected += Value("Der Makro-Aufruf konnte nicht ausgeführt werden");
  script += Put("dde", "Verbindung", "False") + Put("dde", "Befehl", "send") + Read("dde", "ErrorMessage");
  expected += Value("Es besteht keine DDE-Verbindung");
  script += Put("dde", "Dienst", "KVFEHLT") + Put("dde", "Server", "FEHLT.EXE KVFEHLT");
  script += Put("dde", "Verbindung", "True") + Read("dde", "Verbindung") + Read("dde", "ErrorMessage");
  expected += Value("False") + Value("Die DDE-Verbindung konnte nicht hergestellt werden");
  script += "dump var v_geaendert\nclick cmp_main___b_ende\n";
  expected += "var v_geaendert = 2\n";
  kvtest::RunOptions options;
  options.environment = {{"XDG_RUNTIME_DIR", dir}};  // the sockets in the test's own directory
  ProgramRun run = RunOnTestDb(KV_COMPONENTS, script, options);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected) << run.errors;
}

TEST_P(ComponentsThroughTheDriver, GraphCommandsAndPicturesOfThePaintBoxAndTree) {
  const std::string paint = dir + "/bild.png", tree = dir + "/baum.png";
  const std::string bare = dir + "/leer.png", bars = dir + "/balken.png";
  std::string script, expected;
  script += Put("datei", "Active", "True") + "capture cmp_main___grafik " + bare + "\n";
  script += Put("grafik", "Befehl", "autolayout") + Put("grafik", "Befehl", "Auffrischen");
  script += "capture cmp_main___grafik " + bars + "\n";
  script += Put("grafik", "Befehl", "layout");
  expected += "error: unbekannter Befehl\n";
  script += Put("baum", "NeuerEintrag", "Frei") + Put("baum", "NeuerEintrag", "Gesperrt");
  script += Put("baum", "EintragIndex", "1");
  script += "capture cmp_main___bild " + paint + "\ncapture cmp_main___baum " + tree + "\n";
  script += "click cmp_main___b_ende\n";
  ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected) << run.errors;
  auto shot = Png(paint);
  ASSERT_EQ(shot->Width(), 120);
  EXPECT_EQ(shot->Canvas()->Pixel(10, 10), vcl::clBlack);  // "line 0 0 10.5 10" ends at (10, 10)
  EXPECT_EQ(shot->Canvas()->Pixel(11, 10), vcl::clWhite);
  // "autolayout" gave the number fields their columns: bars where the empty graph had none.
  auto before = Png(bare), after = Png(bars);
  ASSERT_GT(after->Width(), 0);
  ASSERT_EQ(after->Width(), before->Width());
  int changed = 0;
  for (int y = 0; y < after->Height(); y += 2)
    for (int x = 0; x < after->Width(); x += 2) changed += after->Canvas()->Pixel(x, y) != before->Canvas()->Pixel(x, y);
  EXPECT_GT(changed, 50);
  auto rows = Png(tree);
  EXPECT_EQ(rows->Canvas()->Pixel(17, 16 + 1), vcl::clRed);  // "Gesperrt", not selected
  EXPECT_NE(rows->Canvas()->Pixel(17, 1), vcl::clRed);
}

// The navigator's buttons as a person presses them, on the opened customer file: the next
// record, a delete that the driver's answer refuses, then one it confirms.
TEST_P(ComponentsThroughTheDriver, NavigatorButtonsMoveAndDelete) {
  AddCustomer(3, "Weber", 20);
  std::string script, expected;
  script += Put("datei", "Active", "True") + Put("datei", "Field", "NR");
  script += "click button cmp_main___nav nbNext\n" + Read("datei", "FieldValue");
  expected += Value("2");
  script += "answer message Abbrechen\nclick button cmp_main___nav nbDelete\n";
  expected += "message Bestätigen: Datensatz löschen? -> Abbrechen\n";
  script += "answer message OK\nclick button cmp_main___nav nbDelete\n" + Read("datei", "FieldValue");
  expected += "message Bestätigen: Datensatz löschen? -> OK\n" + Value("3");
  script += "dump rows TESTDB KUNDEN\n";
  expected += "rows TESTDB KUNDEN\n  NR|NAME|UMSATZ\n  1|Meier|10\n  3|Weber|20\n";
  script += "click cmp_main___b_ende\n";
  ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected) << run.errors;
}

// A button that is hidden, and a control that is no navigator, end the script with the
// driver's error.
TEST_P(ComponentsThroughTheDriver, NavigatorButtonErrors) {
  struct Row {
    const char* step;
    const char* error;
  };
  const Row rows[] = {
      {"click button cmp_main___nav nbDelete", "Schalter \"nbDelete\" von \"nav\" ist nicht sichtbar"},
      {"click button cmp_main___baum nbNext", "Komponente \"baum\" ist kein Navigator"},
  };
  for (const Row& row : rows) {
    ProgramRun run = Run(Put("nav", "VisibleButtons", "[nbFirst,nbNext]") + row.step + "\n");
    EXPECT_NE(run.status, 0) << row.step;
    EXPECT_NE((run.output + run.errors).find(row.error), std::string::npos) << run.output << run.errors;
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, ComponentsThroughTheDriver, ::testing::ValuesIn(datatest::DriverNames()),
                         datatest::DriverName);

}  // namespace
