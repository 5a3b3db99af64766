// The query components as a module drives them: the test program "qry" (kvqueries) run by
// the test driver on alias TESTDB, once on SQLite and once on the Firebird test server. The
// script writes properties of the query, the stored procedure, the ASCII export and import
// and the text file through the module's SetProperty and dumps what they hold and the tables.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "db/Driver.h"
#include "runtime/data/DriverProgramFixture.h"
#include "support/ProgramRun.h"

namespace {

using kvtest::ProgramRun;

// Each test concatenates one script and the transcript it should produce, runs the program once
// and compares the two, so the order of the steps is part of what is checked. Properties and
// selections set by one step stay in force for later steps of the same script, and a refused step
// prints an error line while the script goes on with exit status 0. The test parameter is the
// driver's name. Tables are prepared here through Db() before the program starts, because the
// program then works on the same database through alias TESTDB.
class QueriesThroughTheDriver : public datatest::DriverProgramFixture {
protected:
  // The base SetUp can mark the test as skipped, but that only returns from the base method, so it
  // has to be asked again here before the database is touched. The customers go in out of number
  // order, so a result sorted by NR cannot come from insertion order. 10.5 exercises the decimal
  // comma and the quotes in customer 2 exercise quoting in the export.
  void SetUp() override {
    DriverProgramFixture::SetUp();
    if (IsSkipped()) return;
    CreateCustomers();
    AddCustomer(3, "Schmidt", 30);
    AddCustomer(1, "Meier", 10.5);
    AddCustomer(4, "Zander", 40);
    AddCustomer(2, "Meier \"Hans\"", 20);
    // LEER stays empty and yields an export with nothing but the heading; ZIEL takes the import.
    // Both have the columns NR, NAME and UMSATZ that the exported heading names.
    for (const char* name : {"LEER", "ZIEL"}) {
      db::TableDef def;
      def.name = name;
      def.fields = {{"NR", db::ftInteger}, {"NAME", db::ftString, 30}, {"UMSATZ", db::ftFloat}};
      db::IndexDef primary;
      primary.primary = primary.unique = true;
      primary.fields = {"NR"};
      def.indexes = {primary};
      Db().CreateTable(def);
    }
    WriteEngineConfig();
  }

  // True for the one driver with stored procedures; the string must match a name that
  // DriverNames() delivers.
  bool OnServer() const { return GetParam() == "firebird"; }
  // The statement is stepped until it reports no further row, so one that returns no rows, such as
  // CREATE PROCEDURE, is carried out as well.
  void ServerSql(const std::string& sql) {
    auto st = Db().PrepareStatement(sql);
    while (st->Step()) {
    }
  }
  // The closing click sets v_ende, which ends the module's message loop. Scripts passed in
  // therefore leave it out and must end with a line break, or the click would be joined to their
  // last step.
  ProgramRun Run(const std::string& script) {
    return RunOnTestDb(KV_QUERIES, script + "click qry_main___b_ende\n");
  }
  // Binary mode keeps \r\n and \n apart, which the export checks depend on. A file that does not
  // exist gives an empty string, so the comparison fails instead of the read.
  std::string FileText(const std::string& name) const {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // One property written through the module's SetProperty.
  static std::string Put(const std::string& target, const std::string& property, const std::string& value) {
    // The click handler reads the three variables when it runs, so they are set first. The script
    // is read by lines, so a value must not contain a line break; an empty value is allowed and is
    // used to clear ParamName.
    return "set var v_ziel " + target + "\nset var v_eigenschaft " + property + "\nset var v_wert " + value +
           "\nclick qry_main___b_setzen\n";
  }
  // The driver reads the component itself here, without going through the module's variables.
  static std::string Dump(const std::string& component, const std::string& property) {
    return "dump prop " + component + " " + property + "\n";
  }
  // The transcript line that a Dump of the same component and property gives. Line ends inside a
  // value appear there as the characters \r\n, hence the doubled backslashes in the expected SQL
  // texts.
  static std::string Line(const std::string& component, const std::string& property, const std::string& value) {
    return "prop " + component + " " + property + " = " + value + "\n";
  }
  static std::string Query(const std::string& property, const std::string& value) {
    return Put("SQL_Query", property, value);
  }
  static std::string Order(const std::string& order) { return Query("Befehl", order); }
};

// Parameters bound as values, the statement kept as written, a refused value, the moves,
// the read-only result, the fields a row lacks, the words it does not know.
TEST_P(QueriesThroughTheDriver, ParametersMovesAndReadIn) {
  // ParamName selects the parameter that the next ParamValue sets, and "NR" reaches :nr despite
  // the case. name2 gets the text :nr, which must stay a value and not be taken for the other
  // parameter. Only NR = 4 matches, so the row is Zander.
  std::string script, expected;
  script += Query("SQL", "SELECT * FROM KUNDEN WHERE NR = :nr OR NAME = :name2") + Query("ParamName", "NR") +
            Query("ParamValue", "4") + Query("ParamName", "name2") + Query("ParamValue", "':nr'") +
            Query("Aktiv", "Wahr") + Order("LeseIn KundenSatz") + "dump var NAME\n" + Dump("SQL_Query", "EoF") +
            Query("Aktiv", "Falsch") + Dump("SQL_Query", "SQLSelect");
  // EoF is still False after the only row was read in, so LeseIn copies the current row without
  // moving on.
  expected += "var NAME = Zander\n" + Line("SQL_Query", "EoF", "False") +
              Line("SQL_Query", "SQLSelect", "SELECT * FROM KUNDEN WHERE NR = :nr OR NAME = :name2\\r\\n");
  // A value that is no single literal is refused, naming its parameter; the query stays
  // closed and keeps its statement.
  script += Query("ParamValue", "0 OR 1=1") + Query("Aktiv", "Wahr") + Dump("SQL_Query", "Aktiv") +
            Dump("SQL_Query", "SQLSelect");
  // name2 is still the selected parameter from the steps before, so it is the one the message
  // names. Setting the value and trying to open give one error line between them.
  expected += "error: Wert \"0 OR 1=1\" des Parameters \"name2\" ist keine Zahl, kein Text in Hochkommas, NULL, "
              "TRUE oder FALSE\n" +
              Line("SQL_Query", "Aktiv", "False") +
              Line("SQL_Query", "SQLSelect", "SELECT * FROM KUNDEN WHERE NR = :nr OR NAME = :name2\\r\\n");
  // "next" and "readin" down the rows; a result that is not live refuses writes.
  script += Query("SQLSelect", "SELECT * FROM KUNDEN ORDER BY NR") + Order("LeseIn KundenSatz") + "dump var NAME\n" +
            Order("Nächster") + Order("readin KundenSatz") + "dump var NAME\n" + Order("Letzter") + Order("next") +
            Dump("SQL_Query", "EoF") + Order("SchreibeAus KundenSatz") + Order("SchreibeNeuAus KundenSatz");
  // LeseIn delivers row 1 although no step sets Aktiv after the new statement. Nächster moves to
  // row 2, which the English form "readin" fetches; Letzter followed by "next" runs past the end.
  // The two write orders give one error each.
  expected += "var NAME = Meier\nvar NAME = Meier \"Hans\"\n" + Line("SQL_Query", "EoF", "True") +
              "error: Die Abfrage liefert eine nur lesbare Ergebnismenge\n"
              "error: Die Abfrage liefert eine nur lesbare Ergebnismenge\n";
  // A row without one of the buffer's fields: the data layer's message.
  script += Query("SQLSelect", "SELECT NR FROM KUNDEN") + Order("LeseIn KundenSatz");
  expected += "error: Feld 'NAME' nicht gefunden\n";
  script += Query("EoF", "Wahr") + Order("Unsinn 1") + Order("LeseIn FehltSatz");
  // The unknown order comes back in upper case and with its argument: "Unsinn 1" is reported as
  // "UNSINN 1".
  expected += "error: EoF kann nur gelesen werden\nerror: Befehl \"UNSINN 1\" unbekannt\nerror: Satz nicht gefunden\n";
  const ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected) << run.errors;
}

// RequestLive is set before the statement, since a result that is not live refuses these writes.
// SchreibeAus overwrites the current row, here number 1 with the name Meyer, while SchreibeNeuAus
// appends the buffer as number 9.
TEST_P(QueriesThroughTheDriver, ALiveResultTakesWritesAppendsAndDeletes) {
  const std::string script =
      Query("RequestLive", "Wahr") + Query("SQLSelect", "SELECT * FROM KUNDEN ORDER BY NR") +
      Order("LeseIn KundenSatz") + "set var NAME Meyer\n" + Order("SchreibeAus KundenSatz") +
      "set var NR 9\nset var NAME Neun\nset var UMSATZ 1,25\n" + Order("SchreibeNeuAus KundenSatz") +
      Order("Erster") + Order("Nächster") + Order("LöscheSatz") + Order("Auffrischen") + Order("LeseIn KundenSatz") +
      "dump var NAME\ndump rows TESTDB KUNDEN\n";
  // Erster and Nächster lead to row 2, which is deleted; the cursor then stands on row 3 and
  // Auffrischen keeps it there, so LeseIn gives Schmidt.
  const std::string expected = "var NAME = Schmidt\nrows TESTDB KUNDEN\n  NR|NAME|UMSATZ\n  1|Meyer|10,5\n"
                               "  3|Schmidt|30\n  4|Zander|40\n  9|Neun|1,25\n";
  const ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected) << run.errors;
}

// A failing "execsql": with HandleExceptions off the question, the statement with its value
// on the clipboard, the statement back as written; on, only ExceptionMessage.
TEST_P(QueriesThroughTheDriver, AFailingExecSqlAsksOrRaises) {
  // The answer is queued before the order because the question opens while the order runs. In the
  // last part the value 'x' is set before the new SQL text and still reaches its :nr, so customer
  // 4 ends up named x.
  const std::string script = Query("SQL", "UPDATE NICHTDA SET X = :nr") + Query("ParamName", "nr") +
                             Query("ParamValue", "3") + "answer message Ja\n" + Order("AusführenSQL") +
                             Dump("System", "Clipboard") + Dump("SQL_Query", "SQLSelect") +
                             Put("System", "HandleExceptions", "Wahr") + Order("execsql") +
                             Put("System", "HandleExceptions", "Falsch") + Query("ParamValue", "'x'") +
                             Query("SQL", "UPDATE KUNDEN SET NAME = :nr WHERE NR = 4") + Order("execsql") +
                             "dump rows TESTDB KUNDEN\n";
  const ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  // The text after "SQL-Fehler: " comes from the database and differs between drivers, so the
  // expected start stops there.
  const std::string question = "message Information: Es gibt ein Problem bei der Ausführung eines Statements. "
                               "Möchten Sie das Statement in die Zwischenablage kopieren -> Ja\nerror: SQL-Fehler: ";
  // Searching backwards from position 0 can match only at the very beginning of the output.
  ASSERT_EQ(run.output.rfind(question, 0), 0u) << run.output;
  // Clipboard holds the statement with 3 in place of :nr, while SQLSelect still shows the
  // parameter. The successful update afterwards shows that the failures left the query usable.
  const std::string rest = "prop System Clipboard = UPDATE NICHTDA SET X = 3\\r\\n\n" +
                           Line("SQL_Query", "SQLSelect", "UPDATE NICHTDA SET X = :nr\\r\\n") +
                           "rows TESTDB KUNDEN\n  NR|NAME|UMSATZ\n  1|Meier|10,5\n  2|Meier \"Hans\"|20\n"
                           "  3|Schmidt|30\n  4|x|40\n";
  EXPECT_NE(run.output.find(rest), std::string::npos) << run.output;
  // One error box only: the run with HandleExceptions on raised nothing.
  EXPECT_EQ(run.output.find("error:", question.size()), std::string::npos) << run.output;
}

// Without a server, naming the procedure is already refused, so the test ends there with that one
// message.
TEST_P(QueriesThroughTheDriver, AStoredProcedureRunsOnTheServerOnly) {
  std::string script = Put("Brutto_Proc", "ServProcName", "BRUTTO");
  if (!OnServer()) {
    const ProgramRun run = Run(script);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "error: Gespeicherte Prozedur \"BRUTTO\" nicht gefunden: lokale Tabellen kennen keine "
                          "gespeicherten Prozeduren\n");
    return;
  }
  // Created before the program starts, so that it exists when ServProcName looks it up.
  ServerSql("CREATE PROCEDURE BRUTTO (NETTO INTEGER, SATZ NUMERIC(9,2)) RETURNS (BETRAG NUMERIC(15,2)) AS "
            "BEGIN BETRAG = NETTO + NETTO * SATZ / 100; END");
  const auto param = [](const std::string& name, const std::string& value) {
    return Put("Brutto_Proc", "ParamName", name) + Put("Brutto_Proc", "Param", value);
  };
  // 200 + 200 * 7.5 / 100 = 215, with the rate passed with a decimal comma and the result read by
  // selecting the output parameter BETRAG. With an empty ParamName nothing is selected: writing 1
  // raises no error and reading gives an empty text.
  script += param("NETTO", "200") + param("SATZ", "7,5") + Put("Brutto_Proc", "Befehl", "execproc") +
            Put("Brutto_Proc", "ParamName", "BETRAG") + Dump("Brutto_Proc", "Param") +
            Put("Brutto_Proc", "ParamName", "") + param("", "1") + Dump("Brutto_Proc", "Param") +
            Put("Brutto_Proc", "Befehl", "Unsinn");
  const ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, Line("Brutto_Proc", "Param", "215") + Line("Brutto_Proc", "Param", "") +
                            "error: Befehl \"UNSINN\" unbekannt\n");
}

// Export files as other programs read them, and the import of one back into an empty table.
TEST_P(QueriesThroughTheDriver, ExportFilesAndTheirImport) {
  // Both components keep their settings between steps, so each export below states only what
  // changes from the one before. State is set last because it starts the work with the settings
  // made so far.
  const auto exp = [](const std::string& property, const std::string& value) { return Put("Export", property, value); };
  const auto imp = [](const std::string& property, const std::string& value) { return Put("Import", property, value); };
  std::string script = exp("AsciiDatabase", dir) + exp("DataFileName", "KundenDatei");
  script += exp("AsciiFilename", "pc.txt") + exp("FieldNamesAsFirstRecord", "Wahr") + exp("State", "export");
  script += exp("AsciiFilename", "unix.txt") + exp("AsciiNewLine", "UNIX") + exp("FieldNamesAsFirstRecord", "Falsch") +
            exp("State", "export");
  // The heading stays off from the previous export. The fields are chosen as name, then NR, yet
  // the file has NR first: the table's order counts, and the case of the name does not. "clear"
  // drops the choice, as the full heading of leer.txt shows.
  script += exp("AsciiFilename", "auswahl.txt") + exp("AsciiNewLine", "PC") + exp("NewField", "name") +
            exp("NewField", "NR") + exp("State", "export") + exp("State", "clear");
  script += exp("AsciiFilename", "leer.txt") + exp("DataFileName", "LeerDatei") + exp("FieldNamesAsFirstRecord", "Wahr") +
            exp("State", "export");
  // The heading of pc.txt must be declared here too, as it is a record of names and not a
  // customer.
  script += imp("AsciiDatabase", dir) + imp("AsciiFilename", "pc.txt") + imp("DataFileName", "ZielDatei") +
            imp("FieldNamesAsFirstRecord", "Wahr") + imp("State", "import") + "dump rows TESTDB ZIEL\n" +
            imp("State", "Unsinn");
  const ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  // The doubled quotes and the decimal comma come back as the original values, and the only error
  // is the one for the unknown State.
  EXPECT_EQ(run.output, "rows TESTDB ZIEL\n  NR|NAME|UMSATZ\n"
                        "  1|Meier|10,5\n  2|Meier \"Hans\"|20\n  3|Schmidt|30\n  4|Zander|40\n"
                        "error: unbekannter Befehl\n");
  // Numbers are quoted like texts, and a quote inside a value is doubled.
  EXPECT_EQ(FileText("pc.txt"), "\"NR\";\"NAME\";\"UMSATZ\"\r\n\"1\";\"Meier\";\"10,5\"\r\n"
                                "\"2\";\"Meier \"\"Hans\"\"\";\"20\"\r\n\"3\";\"Schmidt\";\"30\"\r\n\"4\";\"Zander\";\"40\"\r\n");
  EXPECT_EQ(FileText("unix.txt"), "\"1\";\"Meier\";\"10,5\"\n\"2\";\"Meier \"\"Hans\"\"\";\"20\"\n"
                                  "\"3\";\"Schmidt\";\"30\"\n\"4\";\"Zander\";\"40\"\n");
  EXPECT_EQ(FileText("auswahl.txt"), "\"1\";\"Meier\"\r\n\"2\";\"Meier \"\"Hans\"\"\"\r\n\"3\";\"Schmidt\"\r\n\"4\";\"Zander\"\r\n");
  EXPECT_EQ(FileText("leer.txt"), "\"NR\";\"NAME\";\"UMSATZ\"\r\n");
}

// The text file's cases as the export procedures meet them.
TEST_P(QueriesThroughTheDriver, TheTextFileReadsWhatItWrote) {
  const auto put = [](const std::string& property, const std::string& value) { return Put("Puffer", property, value); };
  const auto dump = [](const std::string& property) { return Dump("Puffer", property); };
  // The file holds a;bc. LeseBis stops in front of the separator, giving "a" and Pos 1, so Lese 1
  // then takes the ";" itself. With no further separator LeseBis reads to the end, and Lese 10
  // from Pos 2 returns just the two characters left.
  const std::string script = put("Befehl", "Lese 1") + dump("Pos") + put("KVFileName", dir + "/f.txt") +
                             put("FileMode", "dmKreieren") + put("Aktiv", "Wahr") + put("KVFileName", "x.txt") +
                             put("Buffer", "a;bc") + put("Befehl", "Schreibe") + dump("Pos") + dump("CharCount") +
                             put("Pos", "0") + put("Befehl", "LeseBis ;") + dump("Buffer") + dump("Pos") +
                             put("Befehl", "Lese 1") + dump("Buffer") + put("Befehl", "LeseBis ;") + dump("Buffer") +
                             put("Pos", "2") + put("Befehl", "Lese 10") + dump("Buffer") + put("CharCount", "1") +
                             put("Befehl", "Unsinn") + put("FileMode", "dmUnsinn") + dump("FileMode") +
                             put("Aktiv", "Falsch") + dump("Pos") + dump("CharCount");
  // Pos and CharCount are -1 whenever the file is not open, before as well as after. The refused
  // dmUnsinn leaves the mode at dmKreieren.
  const std::string expected =
      "error: Datei nicht geöffnet\n" + Line("Puffer", "Pos", "-1") + "error: Datei darf nicht aktiv sein\n" +
      Line("Puffer", "Pos", "4") + Line("Puffer", "CharCount", "4") + Line("Puffer", "Buffer", "a") +
      Line("Puffer", "Pos", "1") + Line("Puffer", "Buffer", ";") + Line("Puffer", "Buffer", "bc") +
      Line("Puffer", "Buffer", "bc") + "error: ZeichenZahl einer Datei kann nur gelesen werden\n"
      "error: Befehl unbekannt\nerror: ungültiger Dateimodus\n" + Line("Puffer", "FileMode", "dmKreieren") +
      Line("Puffer", "Pos", "-1") + Line("Puffer", "CharCount", "-1");
  const ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected) << run.errors;
  // Schreibe adds no line end, and the refused change to x.txt did not redirect the writing.
  EXPECT_EQ(FileText("f.txt"), "a;bc");
}

// Runs the tests above once for each driver name; that name is what GetParam returns in OnServer,
// and DriverName forms the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Drivers, QueriesThroughTheDriver, ::testing::ValuesIn(datatest::DriverNames()),
                         datatest::DriverName);

}  // namespace
