#include "data/V3DataFile.h"

#include "core/ServiceProtocol.h"
#include "core/ServiceTable.h"
#include "data/FieldHelpers.h"
#include "data/RecordServices.h"
#include "data/VariableServices.h"
#include "runtime/core/ServiceTestSupport.h"
#include "runtime/data/RecordFixture.h"
#include "runtime/data/V3CustomerFile.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/TextForm.h"
#include "vcl/PropAccess.h"

#include <filesystem>
#include <unistd.h>

using datatest::ErrorText;
using namespace kv::v3::fixture;

namespace {

using datatest::Flags;

// The customer file of version 3 as "kunden.dat" in the alias TESTDB's directory, a
// version-3 data file over it on the definitions form, a customer buffer and the flags.
class V3DataFile : public datatest::RecordFixture {
protected:
  void SetUp() override {
    RecordFixture::SetUp();
    kv::SetEngineSession(session.get());
    kv::PlugVariableServices();
    kv::PlugRecordServices();
    kv::ResetRecordServices();
    SaveFile(dir + "/kunden.dat", WriteFile(CustomerFileContent()));
    file = new kv::TKV3DataFile(defs);
    file->SetName("Kunden3");
    file->SetDatabaseName("TESTDB");
    file->SetTableName("KUNDEN.DAT");  // found without regard to case
    vcl::TStringList lines;
    for (const std::string& line : CustomerDefinition()) lines.Add(line);
    file->SetKV3Definition(&lines);
    buffer = Buffer(defs, "Kunde3Satz",
                    {"NR;Zahl;0;", "NAME;alpha;20;", "BETRAG;num;0;", "MENGE_1;num;0;", "MENGE_2;num;0;", "ORT;alpha;10;"});
    Buffer<kv::TSpeicher>(sys, "SystemMemory", {"gefunden;Wahrheit;0;Falsch", "eindeutig;Wahrheit;0;Falsch",
                                                "mehrdeutig;Wahrheit;0;Falsch", "EingabeEnde;Wahrheit;0;Falsch"});
  }
  void TearDown() override {
    kv::SetEngineSession(nullptr);
    RecordFixture::TearDown();
  }
  void Read(const char* mode) { s.KVRead(kv::HandleOfComponent(file), kv::HandleOfComponent(buffer), mode); }
  Flags Now() { return {Var("gefunden"), Var("eindeutig"), Var("mehrdeutig")}; }
  bool Var(const char* name) { return s.GetBoolField(name) != 0; }
  std::string Field(const char* name) { return buffer->DataSet().FieldByName(name).AsText(); }

  kvtest::CleanServices clean;
  const kv4::ServiceTable& s = kv::ServiceEntries();
  kv::TKV3DataFile* file = nullptr;
  kv::TSatz* buffer = nullptr;
};

TEST_F(V3DataFile, AModuleReadsByKeyAndStepsOnWithKVRead) {
  file->SetIndexName("NAME");
  buffer->DataSet().FieldByName("NAME").SetText("MEIER");
  Read(" ");
  EXPECT_EQ(Now(), (Flags{true, true, false}));
  EXPECT_EQ(Field("NR"), "123");
  EXPECT_DOUBLE_EQ(buffer->DataSet().FieldByName("BETRAG").AsFloat(), -1234.5);
  EXPECT_DOUBLE_EQ(buffer->DataSet().FieldByName("MENGE_1").AsFloat(), 2.5);
  EXPECT_EQ(Field("ORT"), "KÖLN      ");  // OEM text in Windows-1252
  EXPECT_EQ(s.GetIntField("NR"), 123);    // the named variable took the record too

  Read("N");
  EXPECT_TRUE(Var("gefunden"));
  EXPECT_EQ(Field("NR"), "7");
  EXPECT_EQ(Field("NAME"), "MEIERHOFER          ");
}

TEST_F(V3DataFile, AKeyThatIsMissingLeavesTheBufferAndClearsTheFlags) {
  file->SetIndexName("NAME");
  buffer->DataSet().FieldByName("NAME").SetText("MEIER");
  Read(" ");
  buffer->DataSet().FieldByName("NAME").SetText("KAISER");
  Read(" ");
  EXPECT_EQ(Now(), (Flags{false, false, false}));
  EXPECT_EQ(Field("NAME"), "KAISER");
  EXPECT_EQ(Field("NR"), "123");
}

TEST_F(V3DataFile, ReadsEveryRecordInKeyOrderUntilTheEnd) {
  file->SetIndexName("NR");
  buffer->DataSet().FieldByName("NR").SetText("-5");
  Read(" ");
  ASSERT_TRUE(Var("gefunden"));
  std::vector<std::string> numbers = {Field("NR")};
  for (int guard = 0; guard < 20; ++guard) {
    Read("N");
    if (!Var("gefunden")) break;
    numbers.push_back(Field("NR"));
  }
  const std::vector<std::string> expected = {"-5", "7", "8", "12", "45", "99", "123", "300", "9000"};
  EXPECT_EQ(numbers, expected);
}

TEST_F(V3DataFile, AKeyedReadWithoutIndexNameIsAFailure) {
  EXPECT_EQ(ErrorText([&] { Read(" "); }), "IndexName muß für Schlüsselzugriff gesetzt sein.");
}

TEST_F(V3DataFile, DateFieldsTakeTheirSixDigitsAsYearMonthDay) {
  // A file whose numeric date field holds 991231 and 50607 (as a number, without its zero).
  FileContent content;
  content.records = {Concat({Alpha("A", 4), PlainNumber(false, {99, 1231}, {})}),
                     Concat({Alpha("B", 4), PlainNumber(false, {5, 607}, {})})};
  content.indexes = {{0, 4}};
  SaveFile(dir + "/daten.dat", WriteFile(content));
  auto* dated = new kv::TKV3DataFile(defs);
  dated->SetDatabaseName("TESTDB");
  dated->SetTableName("daten.dat");
  vcl::TStringList lines;
  lines.Add("KEY 4");
  lines.Add("TAG 6 N");
  dated->SetKV3Definition(&lines);
  dated->SetIndexName("KEY");
  auto* b = Buffer(defs, "Datiert", {"KEY;alpha;4;", "TAG;Datum;0;"});
  b->DataSet().FieldByName("KEY").SetText("A");
  s.KVRead(kv::HandleOfComponent(dated), kv::HandleOfComponent(b), " ");
  EXPECT_EQ(b->DataSet().FieldByName("TAG").AsText(), "31.12.1999");
  s.KVRead(kv::HandleOfComponent(dated), kv::HandleOfComponent(b), "N");
  EXPECT_EQ(b->DataSet().FieldByName("TAG").AsText(), "07.06.2005");
}

TEST_F(V3DataFile, OpeningTwiceOpensOnceAndRecordCountComesFromTheHeader) {
  EXPECT_EQ(file->RecordCount(), 0);  // never opened
  file->SetActive(true);
  file->SetActive(true);
  EXPECT_TRUE(file->Active());
  EXPECT_TRUE(file->Reader().Active());
  EXPECT_EQ(file->RecordCount(), 9);
  EXPECT_EQ(file->Reader().FieldDefs().size(), 6u);  // the definition reached the reader
  file->SetActive(false);
  EXPECT_FALSE(file->Reader().Active());
  // Through the published property and as any data file, the same.
  kv::TDataFile& any = *file;
  vcl::SetOrdProp(*file, "Active", 1);
  EXPECT_TRUE(any.Active());
  EXPECT_TRUE(file->Reader().Active());
  EXPECT_EQ(vcl::GetOrdProp(*file, "RecordCount"), 9);
}

TEST_F(V3DataFile, WithoutAliasTheTableNameIsRelativeToTheCurrentDirectory) {
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  file->SetDatabaseName("");
  file->SetTableName("kunden.dat");
  const std::string error = ErrorText([&] { file->SetActive(true); });
  std::filesystem::current_path(before);
  EXPECT_EQ(error, "");
  EXPECT_TRUE(file->Reader().Active());
}

TEST_F(V3DataFile, FilesThatDoNotOpenRaiseTheReadersTextAndStayInactive) {
  std::filesystem::create_directory(dir + "/ordner.dat");
  Bytes damaged = WriteFile(CustomerFileContent());
  PutWord(damaged, 2, 0x1234);  // the header id
  SaveFile(dir + "/kaputt.dat", damaged);
  struct Case {
    const char* table;
    const char* error;
  };
  const Case cases[] = {
      {"fehlt.dat", "File not exists"},
      {"ordner.dat", "can not open file in readonly mode"},  // passed over once; now reported
      {"kaputt.dat", "wrong HDR ID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    file->SetTableName(c.table);
    EXPECT_EQ(ErrorText([&] { file->SetActive(true); }), c.error);
    EXPECT_FALSE(file->Active());
    EXPECT_FALSE(file->Reader().Active());
  }
  // KVRead reports it through the exception protocol too, and sets no flag.
  s.SetBoolField("gefunden", 1);
  file->SetIndexName("NAME");
  EXPECT_EQ(ErrorText([&] { Read(" "); }), "wrong HDR ID");
  EXPECT_TRUE(Var("gefunden"));
}

TEST_F(V3DataFile, StructureFromGivesABufferTheDefinitionsFields) {
  auto* copy = Buffer(defs, "Kopie", {});
  kv::PlugFieldHelpers();
  copy->SetOrder("structurefrom Kunden3");
  const std::vector<std::string> expected = {"NR;num;0",      "NAME;alpha;20", "BETRAG;num;0",
                                             "MENGE(2)_1;num;0", "MENGE(2)_2;num;0", "ORT;alpha;10"};
  EXPECT_EQ(copy->DataSet().FieldDesc(), expected);
  EXPECT_EQ(copy->DataFileName(), "kunden3");
}

TEST_F(V3DataFile, AFileLoadedFromAFormStartsClosedAndOpensOnTheFirstRead) {
  kv::RegisterVersion3DataFileClasses();
  vcl::RegisterClasses({&vcl::TForm::StaticClass()});
  const std::string text =
      "object Kunden3Form: TForm\n"
      "  object Geladen: TKV3DataFile\n"
      "    Active = True\n"
      "    DatabaseName = 'TESTDB'\n"
      "    TableName = 'kunden.dat'\n"
      "    IndexName = 'NAME'\n"
      "    KV3Definition.Strings = (\n"
      "      'NR 6 N'\n"
      "      'NAME 20')\n"
      "  end\n"
      "end\n";
  // "KV3Definition.Strings" is longer than 20 characters: a name, not a value type.
  std::unique_ptr<vcl::TComponent> form(vcl::ReadComponentStream(vcl::ObjectTextToBinary(text)));
  auto* loaded = dynamic_cast<kv::TKV3DataFile*>(form->FindComponent("Geladen"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_FALSE(loaded->Active());
  EXPECT_FALSE(loaded->Reader().Active());
  EXPECT_EQ(loaded->KV3Definition()->Count(), 2);
  auto* b = Buffer(defs, "Kurz", {"NR;Zahl;0;", "NAME;alpha;20;ABEL"});
  s.KVRead(kv::HandleOfComponent(loaded), kv::HandleOfComponent(b), " ");
  EXPECT_TRUE(Var("gefunden"));
  EXPECT_EQ(b->DataSet().FieldByName("NR").AsInt(), 8);
}

TEST_F(V3DataFile, WritingAndEmptyingAreRefusedAndTouchNoTable) {
  // A table of the engine with the file's name must stay as it is.
  CreateCustomers();
  AddCustomer(1, "Meier");
  file->SetTableName("KUNDEN");
  SaveFile(dir + "/KUNDEN", WriteFile(CustomerFileContent()));
  EXPECT_EQ(ErrorText([&] { s.KVDelete(kv::HandleOfComponent(file), nullptr, " "); }),
            "Operation bei geschlossener DatenDatei nicht ausführbar.");
  EXPECT_EQ(ErrorText([&] { s.KVWrite(kv::HandleOfComponent(file), kv::HandleOfComponent(buffer), " "); }),
            "Datendatei \"" + file->Name() + "\" ist eine Version-3-Datei und kann nur gelesen werden.");
  EXPECT_FALSE(ErrorText([&] { s.KVDelete(kv::HandleOfComponent(file), kv::HandleOfComponent(buffer), " "); }).empty());
  db::TableCursor customers(*session, "TESTDB", "KUNDEN");
  customers.Open();
  EXPECT_EQ(customers.RecordCount(), 1);
}

TEST_F(V3DataFile, StreamsNoStructureForAutoCreate) {
  file->SetAutoCreate(true);
  EXPECT_TRUE(file->StructureBytes().empty());
}

TEST_F(V3DataFile, FormStreamsKnowBothClasses) {
  kv::RegisterVersion3DataFileClasses();
  ASSERT_NE(vcl::GetClass("TKV3DataFile"), nullptr);
  ASSERT_NE(vcl::GetClass("TKv3DB"), nullptr);
  auto* reader = dynamic_cast<kv::TKv3DBComponent*>(vcl::GetClass("TKv3DB")->Create(defs));
  ASSERT_NE(reader, nullptr);
  reader->SetDataBaseName(dir + "/kunden.dat");
  reader->SetActive(true);
  EXPECT_TRUE(reader->Active());
  EXPECT_EQ(reader->Reader().RecordCount(), 9);
}

}  // namespace
