// The data statements "r", "w" and "d" on alias TESTDB of each driver.
#include <gtest/gtest.h>

#include "data/DataFile.h"
#include "data/RecordServices.h"
#include "data/SystemCalls.h"
#include "data/VariableServices.h"
#include "db/TableCursor.h"
#include "interp/LineCode.h"
#include "runtime/data/RecordFixture.h"
#include "vcl/Forms.h"

namespace {

using Lines = std::vector<std::string>;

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
  void TearDown() override {
    vcl::Application().SetExceptionBox(nullptr);
    kv::SetEngineSession(nullptr);
    RecordFixture::TearDown();
  }
  void Run(const Lines& lines) {
    std::string result;
    std::size_t index = 0;
    kv::InterpretLines(*defs, lines, result, nullptr, index);
  }
  // Key values into the buffer, then the statement on Kunden_Datei and KundenSatz.
  void On(int nr, const std::string& name, const std::string& statement) {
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
  EXPECT_EQ(Now(), (Flags{true, true, false}));
  EXPECT_EQ(Text("NAME"), "Schmidt");
  On(9, "", "r_1");
  EXPECT_EQ(Now(), (Flags{false, false, false}));
}

TEST_P(DataStatements, WriteTwoUpdatesOrAppendsAndAnyOtherNumberAppends) {
  On(3, "Neu", "w_2");
  EXPECT_TRUE(Var("eindeutig"));
  EXPECT_FALSE(Var("EingabeEnde"));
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
  Run({"d_1", "Kunden_Datei", "$gesamt$", "z_0"});
  EXPECT_TRUE(Var("gefunden"));
  EXPECT_EQ(file->RecordCount(), 0);
}

TEST_P(DataStatements, DirectNextAndPriorWrapAround) {
  On(4, "", "r_1");
  Run({"r_1", "Kunden_Datei", "direkt", "N", "z_0"});
  EXPECT_EQ(file->Table()->Field(0).AsInt(), 1);
  Run({"r_1", "Kunden_Datei", "direkt", "P", "z_0"});
  EXPECT_EQ(file->Table()->Field(0).AsInt(), 4);
}

TEST_P(DataStatements, AMissingDataFileOrRecordIsNamed) {
  EXPECT_EQ(datatest::ErrorText([&] { Run({"r_1", "Fehlt_Datei", "KundenSatz"}); }),
            "Datendatei FEHLT_DATEI nicht gefunden");
  EXPECT_EQ(datatest::ErrorText([&] { Run({"w_2", "Kunden_Datei", "FehltSatz"}); }), "Satz FEHLTSATZ nicht gefunden");
}

INSTANTIATE_TEST_SUITE_P(Drivers, DataStatements, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
