// Fields, their texts and formats, calculated fields, the data set's events and the
// notices its data sources hear; on every driver.
#include "platform/db/EngineFixture.h"

#include "base/DateTime.h"
#include "db/FieldFormat.h"
#include "db/Fields.h"
#include "db/QueryCursor.h"

namespace dbtest {
namespace {

using db::Value;
using V = std::vector<std::string>;

TEST(FieldFormat, NumbersInTheClassLibrarysSyntax) {
  const struct {
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      {"#,##0.00", 1234567.891, "1.234.567,89"},
      {"#,##0.00", 0.5, "0,50"},
      {"0.00", -3.14159, "-3,14"},
      {"#.##", 0.0, ""},
      {"#.##", 2.5, "2,5"},
      {"000", 7, "007"},
      {"0.00 €", 12.5, "12,50 €"},
      {"\"EUR \"#,##0", 1500, "EUR 1.500"},
      {"#,##0.00;(#,##0.00)", -1234.5, "(1.234,50)"},
      {"0.0;-0.0;'null'", 0.01, "null"},
      {"0.0;;'null'", -2, "-2,0"},
      {"0", 2.5, "3"},
  };
  for (const auto& c : cases) EXPECT_EQ(db::FormatFloat(c.format, c.value), c.text) << c.format << " " << c.value;
}

// Two customers stand in the table, and the tests lean on their difference: number 1 has a
// turnover, a date and a logical value, number 2 has no turnover. Counts such as RecordCount() ==
// 2 and texts such as "Meier, Bonn" depend on these rows.
class FieldsTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A skip or a fatal failure in the base SetUp leaves that function alone, not this one, so
    // both are asked for here before the tables are touched.
    if (IsSkipped()) return;
    if (IsSkipped() || HasFatalFailure()) return;
    CreateCustomers();
    AddCustomer(1, "Meier", "Bonn");
    AddCustomer(2, "Müller", "Köln");
    Db().ExecSql("UPDATE KUNDEN SET UMSATZ = 1234.5, SEIT = '2003-02-01', AKTIV = 'TRUE' WHERE NR = 1");
  }
};

TEST_P(FieldsTest, TextsFormatsAndDisplayProperties) {
  db::TableCursor t(*session, "TESTDB", "KUNDEN");
  t.Open();
  db::FieldList fields(t);
  ASSERT_EQ(fields.Count(), 8);
  // The name is found whatever its case. The references taken here are used to the end of the
  // test: they follow the cursor to the next record and survive the reordering by SetIndex.
  db::Field& umsatz = fields.FieldByName("umsatz");
  db::Field& seit = fields.FieldByName("SEIT");
  db::Field& aktiv = fields.FieldByName("AKTIV");
  db::Field& notiz = fields.FieldByName("NOTIZ");
  EXPECT_EQ(umsatz.Text(), "1234,5");
  EXPECT_EQ(umsatz.DisplayText(), "1234,5");
  umsatz.SetDisplayFormat("#,##0.00 €");
  EXPECT_EQ(umsatz.DisplayText(), "1.234,50 €");
  EXPECT_EQ(seit.Text(), "01.02.2003");
  seit.SetDisplayFormat("dd.mm.yy");
  EXPECT_EQ(seit.DisplayText(), "01.02.03");
  EXPECT_EQ(aktiv.Text(), "True");
  aktiv.SetDisplayFormat("Ja;Nein");
  EXPECT_EQ(aktiv.DisplayText(), "Ja");
  // A memo shows a marker in place of its content: small letters while it is empty, capitals once
  // text has been stored, as the check after the Post expects.
  EXPECT_EQ(notiz.DisplayText(), "(memo)");
  EXPECT_EQ(fields.FieldByName("NR").AsInteger(), 1);
  EXPECT_EQ(fields.FieldByName("NAME").DisplayWidth(), 30);
  EXPECT_EQ(fields.FieldByName("NAME").DisplayLabel(), "NAME");
  fields.FieldByName("NAME").SetDisplayLabel("Kundenname");
  fields.FieldByName("NAME").SetEditMask(">ccc");
  EXPECT_EQ(fields.FieldByName("NAME").DisplayLabel(), "Kundenname");
  EXPECT_EQ(fields.FieldByName("NAME").EditMask(), ">ccc");
  // Moving ORT to the front pushes the others back by one, so NR, first until now, is found at 1.
  fields.SetIndex(fields.FieldByName("ORT"), 0);
  EXPECT_EQ(fields.At(0).FieldName(), "ORT");
  EXPECT_EQ(fields.At(1).FieldName(), "NR");
  EXPECT_EQ(ErrorText([&] { fields.FieldByName("FEHLT"); }), "Feld 'FEHLT' nicht gefunden");

  // Customer 2 has no turnover, and a NULL shows as an empty text even though a display format
  // with a currency sign is still set.
  t.Next();
  EXPECT_TRUE(umsatz.IsNull());
  EXPECT_EQ(umsatz.DisplayText(), "");
  t.Edit();
  umsatz.SetAsString("99,95");
  seit.SetAsString("24.12.2001");
  aktiv.SetAsString("nein");
  // A text that cannot be read as the field's type raises and leaves the buffer as it was: the
  // "nein" set before is what Post stores, as AsBoolean shows below.
  EXPECT_EQ(ErrorCode([&] { aktiv.SetAsString("vielleicht"); }), db::DbErrorCode::InvalidValue);
  EXPECT_EQ(ErrorCode([&] { fields.FieldByName("NR").SetAsString("zwölf"); }), db::DbErrorCode::InvalidValue);
  {
    // The block ends the stream's life before Post. The first write is 9 bytes, seven characters
    // and the line break, which is why the later Seek(9) lands exactly on "Zeile 2".
    db::BlobStream out(notiz, db::BlobStream::Mode::Write);
    out.Write("Zeile 1\r\n", 9);
    out.Write("Zeile 2", 7);
  }
  t.Post();
  EXPECT_DOUBLE_EQ(umsatz.AsFloat(), 99.95);
  EXPECT_DOUBLE_EQ(seit.AsDateTime(), base::EncodeDate(2001, 12, 24));
  EXPECT_FALSE(aktiv.AsBoolean());
  EXPECT_EQ(notiz.AsString(), "Zeile 1\r\nZeile 2");
  EXPECT_EQ(notiz.DisplayText(), "(MEMO)");
  db::BlobStream in(notiz, db::BlobStream::Mode::Read);
  char buf[7];
  in.Seek(9);
  EXPECT_EQ(in.Read(buf, sizeof buf), 7u);
  EXPECT_EQ(std::string(buf, 7), "Zeile 2");
  EXPECT_EQ(ErrorCode([&] { db::BlobStream bad(notiz, db::BlobStream::Mode::Write); }),
            db::DbErrorCode::InvalidState);  // not in Edit
}

TEST_P(FieldsTest, CalculatedFieldsFollowEveryRecordAndEveryChange) {
  db::TableCursor t(*session, "TESTDB", "KUNDEN");
  t.Open();
  db::FieldList fields(t);
  db::Field& anschrift = fields.AddCalculated({"ANSCHRIFT", db::ftString, 60});
  int calls = 0;
  // The handler may set the calculated field, though the same SetAsString from outside it raises
  // InvalidState further down.
  fields.SetOnCalcFields([&](db::FieldList& f) {
    ++calls;
    f.FieldByName("ANSCHRIFT").SetAsString(f.FieldByName("NAME").AsString() + ", " + f.FieldByName("ORT").AsString());
  });
  EXPECT_TRUE(anschrift.Calculated());
  EXPECT_EQ(anschrift.Text(), "Meier, Bonn");
  t.Next();
  EXPECT_EQ(anschrift.Text(), "Müller, Köln");
  // The edit buffer counts, not the stored row: the address follows the new town before any Post,
  // and Cancel brings the old one back.
  t.Edit();
  fields.FieldByName("ORT").SetAsString("Aachen");
  EXPECT_EQ(anschrift.Text(), "Müller, Aachen");
  t.Cancel();
  EXPECT_EQ(anschrift.Text(), "Müller, Köln");
  EXPECT_EQ(ErrorCode([&] { anschrift.SetAsString("x"); }), db::DbErrorCode::InvalidState);
  // Held back from data sources, still computed for the record.
  t.DisableControls();
  t.First();
  EXPECT_EQ(anschrift.Text(), "Meier, Bonn");
  t.EnableControls();
  // A lower bound, not an exact count: five texts were expected in turn, each different from the
  // one before, so the handler ran at least five times.
  EXPECT_GT(calls, 4);
}

TEST_P(FieldsTest, DataSourcesHearRecordAndFieldNoticesUnlessHeldBack) {
  db::TableCursor t(*session, "TESTDB", "KUNDEN");
  db::DataSource source;
  source.SetDataSet(&t);
  std::vector<int> data;
  int states = 0;
  source.OnDataChange = [&](int field) { data.push_back(field); };
  source.OnStateChange = [&] { ++states; };
  t.Open();
  EXPECT_EQ(states, 1);
  EXPECT_EQ(data, std::vector<int>{-1});  // the first record, no field named
  t.Next();
  t.Next();  // at the end: no move, no notice
  EXPECT_EQ(data, (std::vector<int>{-1, -1}));
  data.clear();
  t.Edit();
  t.SetFieldByName("ORT", Value::Text("Bonn"));
  t.Post();
  EXPECT_EQ(data, (std::vector<int>{-1, 2, -1}));  // re-read on Edit, the field, the posted record
  // Opening gave the first state change, Edit and Post one each.
  EXPECT_EQ(states, 3);
  // Counted: only the last EnableControls tells, once, of the whole record.
  data.clear();
  t.DisableControls();
  t.DisableControls();
  t.First();
  t.Next();
  t.EnableControls();
  EXPECT_TRUE(data.empty());
  t.EnableControls();
  EXPECT_EQ(data, std::vector<int>{-1});
  // A disabled source hears nothing of the move, so the one notice from EnableControls remains
  // alone.
  source.SetEnabled(false);
  t.First();
  EXPECT_EQ(data.size(), 1u);
}

// Fields set for a post that follows at once are told with the posted record, not one by
// one; a post refused before it began tells of the record still being edited, once.
TEST_P(FieldsTest, FieldsWrittenForThePostAreToldWithTheRecord) {
  db::TableCursor t(*session, "TESTDB", "KUNDEN");
  db::DataSource source;
  source.SetDataSet(&t);
  std::vector<std::string> heard;  // the field named and ORT as the notice finds it
  // ORT is read inside the notice, which shows whether the record already holds the new values
  // when its listeners are told.
  source.OnDataChange = [&](int field) { heard.push_back(std::to_string(field) + ":" + t.FieldByName("ORT").AsText()); };
  t.Open();
  ASSERT_TRUE(t.FindKey({Value::Int(1)}));
  heard.clear();
  t.Edit();
  t.SetFieldUnheard(t.FieldNo("ORT"), Value::Text("Aachen"));
  t.SetFieldUnheard(t.FieldNo("UMSATZ"), Value::Int(3));
  EXPECT_EQ(t.FieldByName("UMSATZ").kind(), Value::Kind::Float);  // held as the field's type
  // The refused text leaves the 3 set before in place, and the Post below stores it.
  EXPECT_EQ(ErrorCode([&] { t.SetFieldUnheard(t.FieldNo("UMSATZ"), Value::Text("viel")); }),
            db::DbErrorCode::InvalidValue);
  t.Post();
  EXPECT_DOUBLE_EQ(t.FieldByName("UMSATZ").AsFloat(), 3);
  t.TellFieldsUnheard();  // told by the post already
  // The first notice comes from Edit, still with the old town, the second from Post; neither names
  // a field.
  EXPECT_EQ(heard, (std::vector<std::string>{"-1:Bonn", "-1:Aachen"}));
  t.SetBeforePost([](db::TableCursor&) { throw db::DbError(db::DbErrorCode::InvalidValue, "nicht jetzt"); });
  heard.clear();
  t.Append();
  t.SetFieldUnheard(t.FieldNo("NR"), Value::Int(9));
  t.SetFieldUnheard(t.FieldNo("ORT"), Value::Text("Essen"));
  // An unknown field number raises and adds no notice.
  EXPECT_EQ(ErrorCode([&] { t.SetFieldUnheard(99, Value::Int(1)); }), db::DbErrorCode::FieldNotFound);
  EXPECT_EQ(ErrorText([&] { t.Post(); }), "nicht jetzt");
  t.TellFieldsUnheard();
  t.TellFieldsUnheard();
  // Append tells of the empty record, then the two fields together give one notice, however often
  // TellFieldsUnheard is called.
  EXPECT_EQ(heard, (std::vector<std::string>{"-1:", "-1:Essen"}));
  // Cancel drops the new record and returns to customer 1, whose town has been Aachen since the
  // first Post.
  t.Cancel();
  EXPECT_EQ(heard.back(), "-1:Aachen");
  EXPECT_EQ(t.RecordCount(), 2);
}

TEST_P(FieldsTest, BeforePostAndOnNewRecord) {
  db::TableCursor t(*session, "TESTDB", "KUNDEN");
  t.Open();
  // These defaults are in the buffer as soon as Append returns, and they outlast the refused Post:
  // AKTIV is still true in the stored record.
  t.SetOnNewRecord([](db::TableCursor& c) {
    c.SetFieldByName("ORT", Value::Text("Bonn"));
    c.SetFieldByName("AKTIV", Value::Bool(true));
  });
  t.SetBeforePost([](db::TableCursor& c) {
    if (c.FieldByName("NAME").IsNull()) throw db::DbError(db::DbErrorCode::InvalidValue, "Name fehlt");
  });
  t.Append();
  EXPECT_EQ(t.FieldByName("ORT").AsText(), "Bonn");
  t.SetFieldByName("NR", Value::Int(3));
  EXPECT_EQ(ErrorText([&] { t.Post(); }), "Name fehlt");
  EXPECT_EQ(t.State(), db::CursorState::Insert);  // nothing written, the buffer kept
  EXPECT_EQ(t.RecordCount(), 2);
  t.SetFieldByName("NAME", Value::Text("Schmitz"));
  t.Post();
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 3);
  EXPECT_TRUE(t.FieldByName("AKTIV").AsBool());
  EXPECT_EQ(t.RecordCount(), 3);
  // A handler that raises on a new record cancels it.
  t.SetOnNewRecord([](db::TableCursor&) { throw db::DbError(db::DbErrorCode::InvalidState, "keine neuen"); });
  EXPECT_EQ(ErrorText([&] { t.Append(); }), "keine neuen");
  EXPECT_EQ(t.State(), db::CursorState::Browse);
}

TEST_P(FieldsTest, QueryFieldsReadAndRefuseWrites) {
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql("SELECT NR, NAME, UMSATZ FROM KUNDEN ORDER BY NR");
  db::DataSource source;
  int records = 0;
  source.OnDataChange = [&](int) { ++records; };
  source.SetDataSet(&q);
  q.Open();
  db::FieldList fields(q);
  EXPECT_EQ(fields.FieldByName("NAME").AsString(), "Meier");
  q.Next();
  EXPECT_EQ(fields.FieldByName("NAME").AsString(), "Müller");
  // One notice for the first record at Open, which is heard because the source was attached before
  // it, and one for Next.
  EXPECT_EQ(records, 2);
  EXPECT_EQ(ErrorCode([&] { fields.FieldByName("NAME").SetAsString("x"); }), db::DbErrorCode::InvalidState);
}

// The FieldsTest cases run once for each driver TestDrivers() names; the FieldFormat test needs no
// database and runs once.
INSTANTIATE_TEST_SUITE_P(Drivers, FieldsTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
