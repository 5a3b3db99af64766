// The SQL query builder and the page editor as a module opens them ("Bearbeite ... von ..."),
// driven by the test driver through their shown controls on alias TESTDB of either driver:
// tables and fields, conditions, "Erstellen", "Te&sten" into the grid, "Ausführen" of an
// UPDATE after its question, OK and abort; pages inserted, renamed, deleted (No keeps them)
// and moved. Both dialogs are captured offscreen.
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

class DesignDialogsThroughTheDriver : public datatest::DriverProgramFixture {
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

  // The System command through the program's "Setzen" button.
  static std::string Order(const std::string& command) {
    return "set var v_ziel system\nset var v_eigenschaft Befehl\nset var v_wert " + command + "\nclick cmp_main___b_setzen\n";
  }

  static std::unique_ptr<vcl::TBitmap> Png(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    auto bitmap = std::make_unique<vcl::TBitmap>();
    bitmap->SetBytes({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    return bitmap;
  }
};

TEST_P(DesignDialogsThroughTheDriver, TheSqlBuilderListsTestsRunsAndWritesTheDataFilesSqlOnOkOnly) {
  const std::string picture = dir + "/sql.png";
  const std::string script =
      Order("Bearbeite SQL von KundenDatei") +
      "dump prop MakeSQLForm___DataBaseName Text\n"
      "dump prop MakeSQLForm___TableListBox Items\n"
      "select MakeSQLForm___TableListBox 0\n"
      "dump prop MakeSQLForm___FieldListBox Items\n"
      "select MakeSQLForm___FieldListBox 0\n"
      "drag MakeSQLForm___FieldListBox 0 MakeSQLForm___FieldToInsertListBox 0\n"
      "select MakeSQLForm___FieldListBox 1\n"
      "drag MakeSQLForm___FieldListBox 1 MakeSQLForm___FieldToInsertListBox 9\n"
      "dump prop MakeSQLForm___FieldToInsertListBox Items\n"
      "select MakeSQLForm___Notebook 1\n"
      "dump prop MakeSQLForm___UsedTableListBox Items\n"
      "select MakeSQLForm___UsedTableListBox 0\n"
      "dblclick MakeSQLForm___UsedFieldListBox 0\n"
      "dblclick MakeSQLForm___OperatorListBox 2\n"
      "dump prop MakeSQLForm___RestrictEdit Text\n"
      "set text MakeSQLForm___RestrictEdit KUNDEN.NR > 1\n"
      "click MakeSQLForm___SpeedButton1\n"
      "click MakeSQLForm___BitBtn1\n"
      "dump prop MakeSQLForm___SQL Lines\n"
      "click MakeSQLForm___BitBtn2\n"
      "select MakeSQLForm___Notebook 2\n"
      "dump grid MakeSQLForm___DBGrid1\n"
      "capture MakeSQLForm " + picture + "\n"
      "set text MakeSQLForm___SQL update KUNDEN set UMSATZ = 99 where NR = 1\n"
      "answer message Ja\n"
      "click MakeSQLForm___Button1\n"
      "dump rows TESTDB KUNDEN\n"
      "click MakeSQLForm___BitBtn1\n"
      "click MakeSQLForm___BitBtn3\n"
      "dump prop KundenDatei SQL\n"
      "dump prop KundenDatei SQLFields\n"
      "dump prop KundenDatei SQLConditions\n" +
      Order("Bearbeite SQL von KundenDatei") +
      "click MakeSQLForm___BitBtn5\n"
      "click MakeSQLForm___BitBtn4\n"
      "dump prop KundenDatei SQL\n"
      "click cmp_main___b_ende\n";
  const ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "prop MakeSQLForm___DataBaseName Text = TESTDB\n"
            "prop MakeSQLForm___TableListBox Items = KUNDEN\\r\\n\n"
            "prop MakeSQLForm___FieldListBox Items = NR\\r\\nNAME\\r\\nUMSATZ\\r\\n\n"
            "prop MakeSQLForm___FieldToInsertListBox Items = KUNDEN.NR\\r\\nKUNDEN.NAME\\r\\n\n"
            "prop MakeSQLForm___UsedTableListBox Items = KUNDEN\\r\\n\n"
            "prop MakeSQLForm___RestrictEdit Text =  KUNDEN.NR >\n"
            "prop MakeSQLForm___SQL Lines = Select\\r\\n   KUNDEN.NR,\\r\\n   KUNDEN.NAME\\r\\nfrom\\r\\n   KUNDEN\\r\\nwhere\\r\\n"
            "   (KUNDEN.NR > 1)\\r\\n\n"
            "grid MakeSQLForm___DBGrid1\n"
            "  |NR|NAME\n"
            "  >|2|Schmidt\n"
            "message Bestätigen: Soll die Anweisung \"UPDATE\" wirklich ausgeführt werden? -> Ja\n"
            "rows TESTDB KUNDEN\n"
            "  NR|NAME|UMSATZ\n"
            "  1|Meier|99\n"
            "  2|Schmidt|30\n"
            "prop KundenDatei SQL = Select\\r\\n   KUNDEN.NR,\\r\\n   KUNDEN.NAME\\r\\nfrom\\r\\n   KUNDEN\\r\\nwhere\\r\\n"
            "   (KUNDEN.NR > 1)\\r\\n\n"
            "prop KundenDatei SQLFields = KUNDEN.NR\\r\\nKUNDEN.NAME\\r\\n\n"
            "prop KundenDatei SQLConditions = (KUNDEN.NR > 1)\\r\\n\n"
            "prop KundenDatei SQL = Select\\r\\n   KUNDEN.NR,\\r\\n   KUNDEN.NAME\\r\\nfrom\\r\\n   KUNDEN\\r\\nwhere\\r\\n"
            "   (KUNDEN.NR > 1)\\r\\n\n")
      << run.errors;
  const auto shot = Png(picture);
  EXPECT_EQ(shot->Width(), 569);
  EXPECT_EQ(shot->Height(), 440);
}

// The chosen fields' right-click menu: "Löschen" removes the selected lines, the others stay
// in their order; a list without a menu and an entry the menu lacks fail the script.
TEST_P(DesignDialogsThroughTheDriver, TheChosenFieldsPopupDeletesTheSelectedLines) {
  const std::string open = Order("Bearbeite SQL von KundenDatei") +
                           "select MakeSQLForm___TableListBox 0\n"
                           "select MakeSQLForm___FieldListBox 0\n"
                           "drag MakeSQLForm___FieldListBox 0 MakeSQLForm___FieldToInsertListBox 0\n"
                           "select MakeSQLForm___FieldListBox 1\n"
                           "drag MakeSQLForm___FieldListBox 1 MakeSQLForm___FieldToInsertListBox 9\n"
                           "select MakeSQLForm___FieldListBox 2\n"
                           "drag MakeSQLForm___FieldListBox 2 MakeSQLForm___FieldToInsertListBox 9\n";
  const ProgramRun run = Run(open +
                             "dump prop MakeSQLForm___FieldToInsertListBox Items\n"
                             "select MakeSQLForm___FieldToInsertListBox 0\n"
                             "toggle MakeSQLForm___FieldToInsertListBox 2\n"
                             "popup MakeSQLForm___FieldToInsertListBox Löschen\n"
                             "dump prop MakeSQLForm___FieldToInsertListBox Items\n"
                             "select MakeSQLForm___FieldToInsertListBox 0\n"
                             "popup MakeSQLForm___FieldToInsertListBox löschen\n"
                             "dump prop MakeSQLForm___FieldToInsertListBox Items\n"
                             "click MakeSQLForm___BitBtn4\n"
                             "click cmp_main___b_ende\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "prop MakeSQLForm___FieldToInsertListBox Items = KUNDEN.NR\\r\\nKUNDEN.NAME\\r\\nKUNDEN.UMSATZ\\r\\n\n"
            "prop MakeSQLForm___FieldToInsertListBox Items = KUNDEN.NAME\\r\\n\n"
            "prop MakeSQLForm___FieldToInsertListBox Items = \n")
      << run.errors;

  struct Case {
    const char* step;
    const char* fault;
  };
  const Case cases[] = {
      {"popup MakeSQLForm___FieldListBox Löschen", "Komponente \"FieldListBox\" hat kein Kontextmenü"},
      {"popup MakeSQLForm___FieldToInsertListBox Einfügen",
       "Kontextmenü von \"FieldToInsertListBox\" hat keinen Eintrag \"Einfügen\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const ProgramRun failed = Run(open + c.step + "\nclick MakeSQLForm___BitBtn4\nclick cmp_main___b_ende\n");
    EXPECT_EQ(failed.status, 2) << failed.errors;
    EXPECT_NE(failed.output.find(c.fault), std::string::npos) << failed.output;
  }
}

TEST_P(DesignDialogsThroughTheDriver, ThePageEditorInsertsRenamesDeletesAfterYesAndMovesPages) {
  const std::string picture = dir + "/pages.png";
  const std::string script = Order("Bearbeite Pages von seiten") +
                             "dump prop RegisterEditDlg___ListBox Items\n"
                             "select RegisterEditDlg___ListBox 1\n"
                             "answer input Neu\n"
                             "click RegisterEditDlg___BitBtn1\n"
                             "select RegisterEditDlg___ListBox 0\n"
                             "answer input Anschrift\n"
                             "click RegisterEditDlg___BitBtn3\n"
                             "select RegisterEditDlg___ListBox 2\n"
                             "answer message Nein\n"
                             "click RegisterEditDlg___BitBtn2\n"
                             "dump prop cmp_main___seiten Pages\n"
                             "answer message Ja\n"
                             "click RegisterEditDlg___BitBtn2\n"
                             "select RegisterEditDlg___ListBox 0\n"
                             "drag RegisterEditDlg___ListBox 0 RegisterEditDlg___ListBox 9\n"
                             "dump prop RegisterEditDlg___ListBox Items\n"
                             "capture RegisterEditDlg " + picture + "\n"
                             "click RegisterEditDlg___OKBtn\n"
                             "dump prop cmp_main___seiten Pages\n"
                             "click cmp_main___b_ende\n";
  const ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  const char* question = "message Bestätigen: Wollen Sie wirklich die Seite mit allen Elementen entfernen ? -> ";
  EXPECT_EQ(run.output, std::string("prop RegisterEditDlg___ListBox Items = Adresse\\r\\nNotizen\\r\\nKonto\\r\\n\n"
                                    "input Eingabe:  -> Neu\n"
                                    "input Eingabe:  -> Anschrift\n") +
                            question + "Nein\n" +
                            "prop cmp_main___seiten Pages = Anschrift\\r\\nNeu\\r\\nNotizen\\r\\nKonto\\r\\n\n" + question +
                            "Ja\n"
                            "prop RegisterEditDlg___ListBox Items = Neu\\r\\nKonto\\r\\nAnschrift\\r\\n\n"
                            "prop cmp_main___seiten Pages = Neu\\r\\nKonto\\r\\nAnschrift\\r\\n\n")
      << run.errors;
  const auto shot = Png(picture);
  EXPECT_EQ(shot->Width(), 305);
  EXPECT_EQ(shot->Height(), 200);
}

// An unattended run without a script has nobody to close either dialog: each takes its
// default answer (the builder OK with what it shows, the page editor "Schliessen") with the
// usual notice, in the order the commands open them, and the run goes on to its end.
TEST_P(DesignDialogsThroughTheDriver, UnattendedWithoutAScriptNeitherDialogWaits) {
  kvtest::RunOptions options;
  options.scripted = false;
  options.arguments = {"--unattended"};
  options.environment = {{"KV_CMP_BEFEHLE", "Bearbeite SQL von KundenDatei\nBearbeite Pages von seiten\n"}};
  const ProgramRun run = RunOnTestDb(KV_COMPONENTS, "", options);
  EXPECT_EQ(run.status, 0) << run.errors;
  std::size_t at = 0;
  for (const char* notice : {"kvwin32: Dialog \"SQL Abfrage erstellen\":  [OK]\n",
                             "cmp: erledigt: Bearbeite SQL von KundenDatei\n",
                             "kvwin32: Dialog \"Registerseiten\":  [Schliessen]\n",
                             "cmp: erledigt: Bearbeite Pages von seiten\n"}) {
    at = run.errors.find(notice, at);
    ASSERT_NE(at, std::string::npos) << notice << run.errors;
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, DesignDialogsThroughTheDriver, ::testing::ValuesIn(datatest::DriverNames()),
                         datatest::DriverName);

}  // namespace
