#include "core/KeywordList.h"
#include "data/AsciiExport.h"
#include "data/DataFile.h"
#include "data/Query.h"
#include "runtime/data/RecordFixture.h"
#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using datatest::ErrorText;
using kv::TKVAsciiExport;

namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AsciiExport : public datatest::DriverRecordFixture {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  void SetUp() override {
    DriverRecordFixture::SetUp();
    if (IsSkipped()) return;
    kv::SetEngineSession(session.get());
    CreateCustomers();
    file = new kv::TDatenDatei(defs);
    file->SetName("Kunden_Datei");
    file->SetDatabaseName("TESTDB");
    file->SetTableName("KUNDEN");
    exporter = new TKVAsciiExport(defs);
    exporter->SetName("Export1");
    exporter->SetAsciiDatabase("TESTDB");
    exporter->SetAsciiFilename("KUNDEN.TXT");
    exporter->SetDataFileName("Kunden_Datei");
    exporter->SetSeparator("\"");
    exporter->SetDelimiter(";");
    exporter->m_onBeforeExport = vcl::TNotifyEvent([this](vcl::TObject*) { events.push_back("before"); });
    exporter->m_onNextRecord = vcl::TNotifyEvent([this](vcl::TObject*) { events.push_back("next"); });
    exporter->m_onAfterExport = vcl::TNotifyEvent([this](vcl::TObject*) { events.push_back("after"); });
  }
  void TearDown() override {
    kv::SetEngineSession(nullptr);
    RecordFixture::TearDown();
  }
  void AddThree() {
    AddCustomer(1, "Meier", 1500.5);
    AddCustomer(2, "K\xF6hler", 0);  // Windows-1252, written as stored
    AddCustomer(3, "Bauer", 20);
  }
  std::string Written() const { return FileBytes(dir + "/KUNDEN.TXT"); }
  static std::string Expected(const std::string& name) {
    return FileBytes(std::string(KV_ASCII_FIXTURES) + "/" + name);
  }

  kv::TDatenDatei* file = nullptr;
  TKVAsciiExport* exporter = nullptr;
  std::vector<std::string> events;
};

TEST_P(AsciiExport, PcRecordsEndWithCrLf) {
  AddThree();
  exporter->SetState("export");
  EXPECT_EQ(Written(), Expected("kunden-pc.txt"));
  EXPECT_EQ(events, (std::vector<std::string>{"before", "next", "next", "next", "next", "after"}));
}

TEST_P(AsciiExport, UnixRecordsEndWithLineFeedAfterTheNames) {
  AddThree();
  exporter->SetAsciiNewLine(kv::UNIX);
  exporter->SetSeparator("'");
  exporter->SetDelimiter("|");
  exporter->SetFieldNamesAsFirstRecord(true);
  exporter->SetState("Export");
  EXPECT_EQ(Written(), Expected("kunden-unix.txt"));
}

TEST_P(AsciiExport, SelectionWritesItsFieldsInFieldOrder) {
  AddThree();
  exporter->SetNewField("name");
  exporter->SetNewField("Nr");
  exporter->SetState("export");
  EXPECT_EQ(Written(), Expected("kunden-nr-name.txt"));
  // "AllesLöschen" empties the selection: every field again.
  exporter->SetState("AllesL\xF6schen");
  exporter->SetState("export");
  EXPECT_EQ(Written(), Expected("kunden-pc.txt"));
}

TEST_P(AsciiExport, EmptySetWritesOnlyTheNames) {
  exporter->SetFieldNamesAsFirstRecord(true);
  exporter->SetState("export");
  EXPECT_EQ(Written(), Expected("leer-mit-namen.txt"));
  EXPECT_EQ(events, (std::vector<std::string>{"before", "next", "after"}));
}

TEST_P(AsciiExport, SeparatorInsideAValueIsDoubled) {
  AddCustomer(1, "Meier");
  AddCustomer(4, "Meier \"jun.\"");
  exporter->SetNewField("NR");
  exporter->SetNewField("NAME");
  exporter->SetState("export");
  EXPECT_EQ(Written(), Expected("trenner-im-wert.txt"));
}

TEST_P(AsciiExport, RefusesUnknownCommandsReadingNewFieldAndMissingDataFiles) {
  EXPECT_EQ(ErrorText([&] { exporter->SetState("import"); }), "unbekannter Befehl");
  EXPECT_EQ(ErrorText([&] { (void)exporter->NewField(); }), "Eigenschaft kann nicht ausgelesen werden");
  exporter->SetDataFileName("Fehlt");
  EXPECT_EQ(ErrorText([&] { exporter->SetState("export"); }), "Komponente Fehlt nicht gefunden");
  EXPECT_TRUE(events.empty() || events == std::vector<std::string>{"before"});
  // A directory in place of an alias.
  exporter->SetDataFileName("Kunden_Datei");
  exporter->SetAsciiDatabase(dir);
  exporter->SetAsciiFilename("ANDERS.TXT");
  exporter->SetState("export");
  EXPECT_EQ(FileBytes(dir + "/ANDERS.TXT"), "");
}

TEST_P(AsciiExport, AQueryAndARecordBufferAreExportedToo) {
  AddThree();
  auto* query = new kv::TKVQuery(defs);
  query->SetName("SQL_Query");
  query->SetDatabaseName("TESTDB");
  query->SQL()->SetText("SELECT * FROM KUNDEN ORDER BY NR");
  exporter->SetDataFileName("SQL_Query");
  exporter->SetState("export");
  EXPECT_EQ(Written(), Expected("kunden-pc.txt"));
  // A buffer holds one record.
  kv::TSatz* buffer = Buffer(defs, "KundenSatz", {"NR;Zahl;0;", "NAME;alpha;30;", "UMSATZ;num;0;"});
  query->SetOrder("first");  // the export left the query on its last row
  query->SetOrder("readin KundenSatz");
  events.clear();
  exporter->SetDataFileName("KundenSatz");
  exporter->SetState("export");
  EXPECT_EQ(Written(), "\"1\";\"Meier\";\"1500,5\"\r\n");
  EXPECT_EQ(events, (std::vector<std::string>{"before", "next", "next", "after"}));
  (void)buffer;
}

INSTANTIATE_TEST_SUITE_P(Drivers, AsciiExport, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
