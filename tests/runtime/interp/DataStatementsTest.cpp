// The data statements "r", "w" and "d" on alias TESTDB of each driver.
#include <gtest/gtest.h>

#include "data/DataFile.h"
#include "data/RecordServices.h"
#include "data/SystemCalls.h"
#include "data/V3DataFile.h"
#include "data/VariableServices.h"
#include "db/TableCursor.h"
#include "interp/LineCode.h"
#include "runtime/data/RecordFixture.h"
#include "runtime/data/V3CustomerFile.h"
#include "vcl/Forms.h"

namespace {

using Lines = std::vector<std::string>;

// The three result variables of a data statement taken together, so that one comparison checks
// them all and a failure prints them side by side.
struct Flags {
  bool gefunden, eindeutig, mehrdeutig;
  bool operator==(const Flags&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Flags& f) {
  return os << "gefunden=" << f.gefunden << " eindeutig=" << f.eindeutig << " mehrdeutig=" << f.mehrdeutig;
}

// Customers 1 Meier, 2 Meier Hans, 3 Schmidt, 4 Zander.
class DataStatements : public datatest::DriverRecordFixture {
protected:
  // A skip in the base SetUp only returns from that function, so it is tested again here before
  // the session is used. The line code state and the stop mark outlive a test and are set back
  // first.
  void SetUp() override {
    DriverRecordFixture::SetUp();
    if (IsSkipped()) return;
    kv::SetEngineSession(session.get());
    kv::PlugRecordServices();
    kv::ResetRecordServices();
    kv::TheLineCodeState() = {};
    kv::SetStopMark(false);
    file = SetUpCustomerFile().file;
    vcl::Application().SetExceptionBox([this](const std::string&, const std::string& text) { shown.push_back(text); });
  }
  // The exception box holds a lambda with a pointer to this fixture, and the engine was given a
  // plain pointer to the session. Both are let go before the base class is taken down.
  void TearDown() override {
    vcl::Application().SetExceptionBox(nullptr);
    kv::SetEngineSession(nullptr);
    RecordFixture::TearDown();
  }
  // The line result is dropped: a statement shows its effect in the variables and in the file. An
  // exception from the interpreter passes through to the caller, which the ErrorText checks rely
  // on.
  void Run(const Lines& lines) {
    std::string result;
    std::size_t index = 0;
    kv::InterpretLines(*defs, lines, result, nullptr, index);
  }
  // Key values into the buffer, then the statement on Kunden_Datei and KundenSatz.
  void On(int nr, const std::string& name, const std::string& statement) {
    // Each l_1 takes a target and an expression: the number goes in bare, the name in quotes as a
    // text. So On(3, "", "r_1") first puts 3 into NR and empties NAME, which means that a name
    // seen afterwards came from the file.
    Run({"l_1", "$nr$", std::to_string(nr), "l_1", "$name$", "\"" + name + "\"", statement, "Kunden_Datei",
         "KundenSatz", "z_0"});
  }
  bool Var(const char* name) { return kv::Variable(name).AsBool(); }
  Flags Now() { return {Var("gefunden"), Var("eindeutig"), Var("mehrdeutig")}; }
  std::string Text(const char* name) { return kv::Variable(name).AsText(); }

  kv::TDatenDatei* file = nullptr;
  std::vector<std::string> shown;
};

TEST_P(DataStatements, ReadByKeySetsTheFlags) {
  On(3, "", "r_1");
  // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
  EXPECT_EQ(Now(), (Flags{true, true, false}));
  EXPECT_EQ(Text("NAME"), "Schmidt");
  On(9, "", "r_1");
  EXPECT_EQ(Now(), (Flags{false, false, false}));
}

TEST_P(DataStatements, WriteTwoUpdatesOrAppendsAndAnyOtherNumberAppends) {
  On(3, "Neu", "w_2");
  EXPECT_TRUE(Var("eindeutig"));
  EXPECT_FALSE(Var("EingabeEnde"));
  // Key 3 exists, so w_2 changes that record and the count stays at 4. Key 7 below is new:
  // gefunden is false, yet the record is appended and the count becomes 5.
  EXPECT_EQ(file->RecordCount(), 4);
  On(7, "Sieben", "w_2");
  EXPECT_FALSE(Var("gefunden"));
  EXPECT_EQ(file->RecordCount(), 5);
  On(8, "Acht", "w_1");
  EXPECT_FALSE(Var("EingabeEnde"));
  EXPECT_EQ(file->RecordCount(), 6);
  On(3, "", "r_1");
  EXPECT_EQ(Text("NAME"), "Neu");
  On(7, "", "r_1");
  EXPECT_EQ(Text("UMSATZ"), "0") << "a new record's float fields start at 0";
}

TEST_P(DataStatements, DeleteByKeyAndTheWholeTable) {
  On(2, "", "d_1");
  EXPECT_EQ(file->RecordCount(), 3);
  On(9, "", "d_1");
  EXPECT_EQ(Now(), (Flags{false, false, false}));
  EXPECT_TRUE(Var("EingabeEnde"));
  // With $gesamt$ in place of the record name the statement empties the table, here of the three
  // customers left after 2 was deleted.
  Run({"d_1", "Kunden_Datei", "$gesamt$", "z_0"});
  EXPECT_TRUE(Var("gefunden"));
  EXPECT_EQ(file->RecordCount(), 0);
}

TEST_P(DataStatements, DirectNextAndPriorWrapAround) {
  // Customer 4 is the last in key order, so N goes round to 1, and P from there goes back to 4.
  On(4, "", "r_1");
  Run({"r_1", "Kunden_Datei", "direkt", "N", "z_0"});
  EXPECT_EQ(file->Table()->Field(0).AsInt(), 1);
  Run({"r_1", "Kunden_Datei", "direkt", "P", "z_0"});
  EXPECT_EQ(file->Table()->Field(0).AsInt(), 4);
}

TEST_P(DataStatements, DirectWithAnyOtherOperandSearchesTheCurrentRecordsKey) {
  file->SetIndexName("NAME");
  On(1, "Meier", "r_1");  // on "Meier": "Meier Hans" follows in the name index
  // A change of the name is left open. The search has to drop it and look for the stored "Meier",
  // which also matches "Meier Hans", so the result is ambiguous and the cursor is on 1.
  file->Table()->Edit();
  file->Table()->SetField(1, db::Value::Text("geändert"));
  Run({"r_1", "Kunden_Datei", "direkt", "S", "z_0"});
  EXPECT_EQ(file->Table()->State(), db::CursorState::Browse) << "the edit is cancelled first";
  EXPECT_EQ(Now(), (Flags{true, false, true}));
  EXPECT_EQ(file->Table()->Field(0).AsInt(), 1);
  // "r_3" steps through the matches as the record service does: the first one, then on.
  Run({"r_3", "Kunden_Datei", "direkt", "S", "z_0"});
  EXPECT_EQ(Now(), (Flags{true, true, false}));
  EXPECT_EQ(file->Table()->Field(0).AsInt(), 1);
  Run({"r_3", "Kunden_Datei", "direkt", "S", "z_0"});
  EXPECT_EQ(file->Table()->Field(0).AsInt(), 2);
  EXPECT_TRUE(Var("eindeutig"));
  // On the primary index the number is the key: exactly one.
  file->SetIndexName("");
  On(2, "", "r_1");
  Run({"r_1", "Kunden_Datei", "direkt", "N", "r_1", "Kunden_Datei", "direkt", "S", "z_0"});
  EXPECT_EQ(file->Table()->Field(0).AsInt(), 3);
  EXPECT_EQ(Now(), (Flags{true, true, false}));
}

TEST_P(DataStatements, SystemCallsOneHundredOneAndFourHundredNine) {
  auto* today = new kv::TDatenDatei(defs);
  today->SetName("Heute");
  // Under the database name kvsystem the table name is the number of a system call, and a read
  // runs that call with the record as its buffer.
  today->SetDatabaseName("kvsystem");
  today->SetTableName("101");
  Buffer(defs, "HeuteSatz", {"JAHR;Zahl;0;", "MONAT;Zahl;0;", "TAG;Zahl;0;"});
  Run({"r_1", "Heute", "HeuteSatz", "z_0"});
  int y = 0, m = 0, d = 0;
  base::DecodeDate(base::Date(), y, m, d);
  EXPECT_EQ(kv::Variable("JAHR").AsInt(), y);
  EXPECT_EQ(kv::Variable("MONAT").AsInt(), m);
  EXPECT_EQ(kv::Variable("TAG").AsInt(), d);
  // 409 sets the stop mark: the statements after it do not run.
  auto* stop = new kv::TDatenDatei(defs);
  stop->SetName("Abbruch");
  stop->SetDatabaseName("kvsystem");
  stop->SetTableName("409");
  Run({"r_1", "Abbruch", "HeuteSatz", "l_1", "$TAG$", "99", "z_0"});
  EXPECT_TRUE(kv::StopMark());
  // TAG still holds the day from the first call; 99 would show that the assignment after 409 had
  // run.
  EXPECT_EQ(kv::Variable("TAG").AsInt(), d);
  // The stop mark outlives the run that set it, so it is cleared before the next one.
  kv::SetStopMark(false);
  // A call that fails is shown and leaves the flags.
  kv::AssignVariableText(kv::Variable("gefunden"), "Wahr");
  stop->SetTableName("keine Zahl");
  Run({"r_1", "Abbruch", "HeuteSatz", "z_0"});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "KV Systemaufruf fehlgeschlagen. Überprüfen Sie die Nutzung bzw. Existenz des Befehls");
  EXPECT_TRUE(Var("gefunden"));
}

TEST_P(DataStatements, AVersionThreeFileIsReadByKeyAndStepped) {
  using namespace kv::v3::fixture;
  SaveFile(dir + "/kunden.dat", WriteFile(CustomerFileContent()));
  auto* v3 = new kv::TKV3DataFile(defs);
  v3->SetName("Kunden3");
  v3->SetDatabaseName("TESTDB");
  v3->SetTableName("kunden.dat");
  vcl::TStringList definition;
  for (const std::string& line : CustomerDefinition()) definition.Add(line);
  v3->SetKV3Definition(&definition);
  Buffer(defs, "Kunde3Satz", {"NR;Zahl;0;", "NAME;alpha;20;", "BETRAG;num;0;", "MENGE_1;num;0;", "MENGE_2;num;0;",
                              "ORT;alpha;10;"});
  // A read by key needs an index name, and none is set yet.
  EXPECT_EQ(datatest::ErrorText([&] { Run({"r_1", "Kunden3", "Kunde3Satz", "z_0"}); }),
            "IndexName muß für Schlüsselzugriff gesetzt sein.");
  v3->SetIndexName("NAME");
  Run({"l_1", "$NAME$", "\"MEIER\"", "r_1", "Kunden3", "Kunde3Satz", "z_0"});
  EXPECT_EQ(Now(), (Flags{true, true, false}));
  EXPECT_EQ(kv::Variable("NR").AsInt(), 123);
  // r_3 moves on from the record with NR 123 to the one with NR 7, with no new key assigned in
  // between.
  Run({"r_3", "Kunden3", "Kunde3Satz", "z_0"});
  EXPECT_EQ(kv::Variable("NR").AsInt(), 7);
  Run({"l_1", "$NAME$", "\"NIEMAND\"", "r_1", "Kunden3", "Kunde3Satz", "z_0"});
  EXPECT_EQ(Now(), (Flags{false, false, false}));
}

TEST_P(DataStatements, AMissingDataFileOrRecordIsNamed) {
  // The messages give the names in capitals. They leave the interpreter as exceptions, unlike the
  // failed system call, which is only shown.
  EXPECT_EQ(datatest::ErrorText([&] { Run({"r_1", "Fehlt_Datei", "KundenSatz"}); }),
            "Datendatei FEHLT_DATEI nicht gefunden");
  EXPECT_EQ(datatest::ErrorText([&] { Run({"w_2", "Kunden_Datei", "FehltSatz"}); }), "Satz FEHLTSATZ nicht gefunden");
}

INSTANTIATE_TEST_SUITE_P(Drivers, DataStatements, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
