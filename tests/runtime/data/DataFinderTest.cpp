// The data sources of data files and record buffers and the finder's data lookups, with
// several links on one source, on the real engine.
#include "data/DataFinder.h"
#include "data/DataFile.h"
#include "data/RecordBuffer.h"
#include "runtime/data/RecordFixture.h"

#include <string>
#include <vector>

namespace {

// One control's link: what it heard, "-1" for the record, a field number for a field.
struct HeardLink {
  db::DataSource link;
  std::vector<int> heard;
  int states = 0;
  explicit HeardLink(kv::BoundSource* source) {
    link.SetDataSet(source);
    link.OnDataChange = [this](int no) { heard.push_back(no); };
    link.OnStateChange = [this] { ++states; };
  }
};

class DataFinder : public datatest::DriverRecordFixture {
protected:
  void SetUp() override {
    DriverRecordFixture::SetUp();
    if (IsSkipped()) return;
    kv::SetEngineSession(session.get());
  }
  void TearDown() override {
    kv::SetEngineSession(nullptr);
    RecordFixture::TearDown();
  }
};

TEST_P(DataFinder, FindsTheSourcesAndDataSetsOfDataComponentsOnTheDefinitionsForm) {
  CustomerFile c = SetUpCustomerFile();
  auto* other = new vcl::TComponent(defs);
  other->SetName("Sonstiges");
  kv::TSatz* elsewhere = Buffer(sys, "NurSystem", {"A;alpha;5;"});

  EXPECT_EQ(kv::FindDataSource("$KundenSatz$"), &c.buffer->DataSourceOf());
  EXPECT_EQ(kv::FindDataSource("kunden_datei"), &c.file->DataSourceOf());
  EXPECT_EQ(&kv::FindDataSource("Kunden_Datei")->Owner(), c.file);
  EXPECT_EQ(kv::FindDataSet("KundenSatz"), &c.buffer->Records());
  EXPECT_EQ(kv::FindDataSet("Kunden_Datei"), nullptr);  // closed: no records to give
  c.file->SetActive(true);
  ASSERT_NE(kv::FindDataSet("Kunden_Datei"), nullptr);
  EXPECT_EQ(kv::FindDataSet("Kunden_Datei")->FindField("NAME"), 1);
  for (const char* none : {"Sonstiges", "NurSystem", "Fehlt", ""}) {
    SCOPED_TRACE(none);
    EXPECT_EQ(kv::FindDataSource(none), nullptr);
    EXPECT_EQ(kv::FindDataSet(none), nullptr);
  }
  (void)elsewhere;
}

TEST_P(DataFinder, EveryLinkOnABufferHearsFieldSetsAndOneNoticePerRecordCopy) {
  CustomerFile c = SetUpCustomerFile();
  HeardLink first(&c.buffer->DataSourceOf()), second(&c.buffer->DataSourceOf());
  EXPECT_EQ(kv::SourceOfLink(first.link), &c.buffer->DataSourceOf());

  c.buffer->DataSet().FieldByName("NAME").SetText("Meier");
  c.buffer->DataSet().FieldByName("UMSATZ").Clear();
  EXPECT_EQ(first.heard, (std::vector<int>{1, 2}));
  EXPECT_EQ(second.heard, first.heard);

  first.heard.clear();
  c.file->SetActive(true);
  c.buffer->ReadRecordFrom(c.file->Records(), false);
  EXPECT_EQ(first.heard, std::vector<int>{-1});
  EXPECT_EQ(c.buffer->DataSet().FieldByName("NAME").AsText(), "Meier");

  first.heard.clear();
  c.buffer->SetOrder("writestack");
  c.buffer->SetOrder("readstack");
  EXPECT_EQ(first.heard, std::vector<int>{-1});

  // Held back while disabled; the last enable tells of the record once.
  first.heard.clear();
  c.buffer->SetOrder("disablecontrols");
  c.buffer->DataSet().FieldByName("NR").SetText("7");
  EXPECT_TRUE(first.heard.empty());
  c.buffer->SetOrder("enablecontrols");
  EXPECT_EQ(first.heard, std::vector<int>{-1});

  // A new structure is one record notice, not one per default.
  first.heard.clear();
  c.buffer->SetFieldDescLines({"X;alpha;5;ab", "Y;alpha;5;cd"});
  EXPECT_EQ(first.heard, std::vector<int>{-1});
}

// A link that says which field it shows lets the notices of the other fields of those
// records pass; record notices reach it, and once the structure or the records changed it
// hears every field again.
TEST_P(DataFinder, ALinkHearingOneFieldLetsTheOtherFieldsOfItsRecordsPass) {
  CustomerFile c = SetUpCustomerFile();
  kv::BoundSource& source = c.buffer->DataSourceOf();
  HeardLink all(&source), name(&source);
  const kv::RecordDataSet& records = *source.Records();
  const int nameAt = records.FindField("NAME");
  name.link.HearOnlyField(nameAt, {source.RecordsIdentity(records), records.StructureStamp()});
  struct Row {
    const char* field;
    bool heardByName;
  } rows[] = {{"NR", false}, {"NAME", true}, {"UMSATZ", false}};
  for (const Row& r : rows) {
    all.heard.clear();
    name.heard.clear();
    c.buffer->DataSet().FieldByName(r.field).SetText("5");
    const int at = records.FindField(r.field);
    EXPECT_EQ(all.heard, std::vector<int>{at}) << r.field;
    EXPECT_EQ(name.heard, r.heardByName ? std::vector<int>{at} : std::vector<int>{}) << r.field;
  }
  name.heard.clear();
  c.buffer->SetOrder("writestack");
  c.buffer->SetOrder("readstack");
  EXPECT_EQ(name.heard, std::vector<int>{-1});

  // NAME moves to the front: the old number no longer names it.
  c.buffer->SetFieldDescLines({"NAME;alpha;30;", "NR;Zahl;0;"});
  name.heard.clear();
  c.buffer->DataSet().FieldByName("NR").SetText("7");
  EXPECT_EQ(name.heard, std::vector<int>{1});

  // The same on a data file's cursor, and on the cursor of its re-opening.
  c.file->SetActive(true);
  kv::BoundSource& fileSource = c.file->DataSourceOf();
  HeardLink umsatz(&fileSource);
  kv::RecordDataSet* rowsOfFile = fileSource.Records();
  const int umsatzAt = rowsOfFile->FindField("UMSATZ"), nameOfFileAt = rowsOfFile->FindField("NAME");
  umsatz.link.HearOnlyField(umsatzAt, {fileSource.RecordsIdentity(*rowsOfFile), rowsOfFile->StructureStamp()});
  rowsOfFile->Edit();
  umsatz.heard.clear();
  rowsOfFile->Set(nameOfFileAt, db::Value::Text("Neu"));
  rowsOfFile->Set(umsatzAt, db::Value::Float(5));
  EXPECT_EQ(umsatz.heard, std::vector<int>{umsatzAt});
  rowsOfFile->Cancel();
  c.file->SetActive(false);
  c.file->SetActive(true);
  rowsOfFile = fileSource.Records();
  rowsOfFile->Edit();
  umsatz.heard.clear();
  rowsOfFile->Set(nameOfFileAt, db::Value::Text("Neu"));
  EXPECT_EQ(umsatz.heard, std::vector<int>{nameOfFileAt});
  rowsOfFile->Cancel();
}

TEST_P(DataFinder, ADataFilesSourceFollowsItsCursorAcrossReopens) {
  CustomerFile c = SetUpCustomerFile();
  kv::BoundSource& source = c.file->DataSourceOf();
  HeardLink a(&source), b(&source);
  EXPECT_EQ(source.Records(), nullptr);

  c.file->SetActive(true);
  ASSERT_NE(source.Records(), nullptr);
  EXPECT_FALSE(a.heard.empty());
  EXPECT_EQ(source.Following(), c.file->Table());

  a.heard.clear();
  c.file->SetOrder("next");
  EXPECT_EQ(a.heard, std::vector<int>{-1});
  EXPECT_EQ(b.heard.back(), -1);

  c.file->SetActive(false);
  EXPECT_EQ(source.Records(), nullptr);
  EXPECT_EQ(source.Following(), nullptr);

  // The re-opened file has a new cursor; the same links hear it.
  c.file->SetActive(true);
  a.heard.clear();
  c.file->SetOrder("last");
  EXPECT_EQ(a.heard, std::vector<int>{-1});
  EXPECT_EQ(source.Records()->Get(1).AsText(), "Zander");
  EXPECT_GT(a.states, 1);
}

TEST_P(DataFinder, ALinkOnAFreedComponentIsUnbound) {
  CustomerFile c = SetUpCustomerFile();
  HeardLink a(&c.buffer->DataSourceOf());
  delete c.buffer;
  EXPECT_EQ(a.link.DataSet(), nullptr);
  EXPECT_EQ(kv::SourceOfLink(a.link), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Drivers, DataFinder, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
