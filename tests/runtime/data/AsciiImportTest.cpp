// The ASCII import: the record reader's cases, then files written by the export read back
// into the table on both drivers, all records or none.
#include "core/KeywordList.h"
#include "data/AsciiExport.h"
#include "data/AsciiImport.h"
#include "data/AsciiRecords.h"
#include "data/DataFile.h"
#include "runtime/data/RecordFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using datatest::ErrorText;
using kv::TKVAsciiImport;
using Records = std::vector<std::vector<std::string>>;

namespace {

Records ReadAll(const std::string& bytes, const std::string& separator, const std::string& delimiter) {
  kv::AsciiRecordReader reader(bytes, separator, delimiter);
  Records records;
  std::vector<std::string> values;
  while (reader.Next(values)) records.push_back(values);
  return records;
}

TEST(AsciiRecordReader, ReadsWhatTheExportWrites) {
  struct Case {
    const char* bytes;
    const char* separator;
    const char* delimiter;
    Records records;
  } cases[] = {
      {"\"1\";\"Meier\";\"1500,5\"\r\n\"2\";\"K\";\"0\"\r\n", "\"", ";", {{"1", "Meier", "1500,5"}, {"2", "K", "0"}}},
      {"\"1\";\"a\"", "\"", ";", {{"1", "a"}}},                    // no final line end: kept
      {"\"1\";;\"x\"\r\n\"2\";\"\";\"y\"\n", "\"", ";", {{"1", "", "x"}, {"2", "", "y"}}},  // empty values count
      {"\"a\"\"b\";\"c;d\"\r\n", "\"", ";", {{"a\"b", "c;d"}}},   // a doubled separator, a delimiter inside
      {"'x\r\ny'|'z'\r", "'", "|", {{"x\r\ny", "z"}}},            // a line break inside the separators
      {"\r\n\r\n1;2\r\r3;4\n", "", ";", {{"1", "2"}, {"3", "4"}}},  // empty lines hold no record
      {"''a'';b", "''", ";", {{"''a''", "b"}}},                    // longer than one character: never matches
      {"a;;b", "\"", ";;", {{"a;;b"}}},
      {"", "\"", ";", {}},
      {"\"offen;bis zum Ende", "\"", ";", {{"offen;bis zum Ende"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(c.bytes, c.separator, c.delimiter), c.records) << c.bytes;
}

class AsciiImport : public datatest::DriverRecordFixture {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  void SetUp() override {
    DriverRecordFixture::SetUp();
    if (IsSkipped()) return;
    kv::SetEngineSession(session.get());
    file = SetUpCustomerFile().file;
    importer = new TKVAsciiImport(defs);
    importer->SetAsciiDatabase("TESTDB");
    importer->SetAsciiFilename("KUNDEN.TXT");
    importer->SetDataFileName("Kunden_Datei");
    importer->SetSeparator("\"");
    importer->SetDelimiter(";");
    importer->m_onBeforeImport = vcl::TNotifyEvent([this](vcl::TObject*) { events.push_back("before"); });
    importer->m_onNextRecord = vcl::TNotifyEvent([this](vcl::TObject*) { events.push_back("next"); });
    importer->m_onAfterImport = vcl::TNotifyEvent([this](vcl::TObject*) { events.push_back("after"); });
  }
  void TearDown() override {
    kv::SetEngineSession(nullptr);
    RecordFixture::TearDown();
  }
  void WriteFile(const std::string& bytes) {
    std::ofstream out(dir + "/KUNDEN.TXT", std::ios::binary);
    out << bytes;
  }
  // Every row as "NR|NAME|UMSATZ" in key order.
  std::vector<std::string> DumpRows() {
    std::vector<std::string> rows;
    db::TableCursor t(*session, "TESTDB", "KUNDEN");
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      rows.push_back(std::to_string(t.FieldByName("NR").AsInt()) + "|" + t.FieldByName("NAME").AsText() + "|" +
                     (t.FieldByName("UMSATZ").IsNull() ? "null" : std::to_string(t.FieldByName("UMSATZ").AsFloat())));
    return rows;
  }

  kv::TDatenDatei* file = nullptr;
  TKVAsciiImport* importer = nullptr;
  std::vector<std::string> events;
};

TEST_P(AsciiImport, WhatTheExportWroteComesBackEqual) {
  for (const bool unix : {false, true}) {
    const std::vector<std::string> before = DumpRows();
    auto* exporter = new kv::TKVAsciiExport(defs);
    exporter->SetAsciiDatabase("TESTDB");
    exporter->SetAsciiFilename("KUNDEN.TXT");
    exporter->SetDataFileName("Kunden_Datei");
    exporter->SetSeparator("\"");
    exporter->SetDelimiter(";");
    exporter->SetFieldNamesAsFirstRecord(unix);
    exporter->SetAsciiNewLine(unix ? kv::UNIX : kv::PC);
    exporter->SetState("export");
    importer->SetFieldNamesAsFirstRecord(unix);
    importer->SetOverwrite(true);
    events.clear();
    importer->SetState("Import");
    EXPECT_EQ(DumpRows(), before) << unix;
    // OnNextRecord before the first record and after each, the names' record too.
    std::vector<std::string> expected{"before"};
    expected.insert(expected.end(), unix ? 6 : 5, "next");
    expected.push_back("after");
    EXPECT_EQ(events, expected);
    delete exporter;
  }
}

TEST_P(AsciiImport, EmptyValuesFillTheirFieldsAndTheLastRecordIsKept) {
  WriteFile("\"5\";;\"7\"\r\n\"6\";\"Sechs\";\"\"\r\n\"8\";\"Acht\";\"2,5\"");
  importer->SetState("import");
  EXPECT_EQ(DumpRows(), (std::vector<std::string>{"1|Meier|10.000000", "2|Meier Hans|20.000000", "3|Schmidt|30.000000",
                                                 "4|Zander|40.000000", "5||7.000000", "6|Sechs|null",
                                                 "8|Acht|2.500000"}));
  EXPECT_EQ(events, (std::vector<std::string>{"before", "next", "next", "next", "next", "after"}));
}

TEST_P(AsciiImport, AFailedImportLeavesTheTableAsItWasAndNamesTheRecord) {
  const std::vector<std::string> before = DumpRows();
  importer->SetOverwrite(true);
  WriteFile("\"7\";\"Sieben\";\"1\"\r\n\"7\";\"Doppelt\";\"2\"\r\n");
  std::string error = ErrorText([&] { importer->SetState("import"); });
  EXPECT_NE(error.find("Satz 2"), std::string::npos) << error;
  EXPECT_EQ(DumpRows(), before);
  WriteFile("\"9\";\"Neun\";\"1\";\"zu viel\"\r\n");
  error = ErrorText([&] { importer->SetState("import"); });
  EXPECT_NE(error.find("Satz 1: 4 Werte f\xFC" "r 3 Felder"), std::string::npos) << error;
  EXPECT_EQ(DumpRows(), before);
  importer->SetAsciiFilename("FEHLT.TXT");
  EXPECT_NE(ErrorText([&] { importer->SetState("import"); }).find("FEHLT.TXT"), std::string::npos);
  EXPECT_EQ(ErrorText([&] { importer->SetState("export"); }), "unbekannter Befehl");
  EXPECT_EQ(ErrorText([&] { (void)importer->NewField(); }), "Eigenschaft kann nicht ausgelesen werden");
  importer->SetAsciiFilename("KUNDEN.TXT");
  importer->SetDataFileName("Fehlt");
  EXPECT_EQ(ErrorText([&] { importer->SetState("import"); }), "Komponente Fehlt nicht gefunden");
}

INSTANTIATE_TEST_SUITE_P(Drivers, AsciiImport, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
