// Queries with live results: edits, new rows and deletes through the table's row identity,
// the record locks of table cursors, and the queries that stay read-only; on every driver.
#include "platform/db/EngineFixture.h"

#include "db/Fields.h"
#include "db/QueryCursor.h"

namespace dbtest {
namespace {

using db::Value;

// The text expected word for word when a result refuses Edit, Append or Delete; a refused single
// column puts its own name in front, as with DOPPELT below.
const char* const kReadOnly = "Die Abfrage liefert eine nur lesbare Ergebnismenge";

// Each test starts from the same three rows in KUNDEN: numbers 1 and 3 in Köln, number 2 in Bonn.
// The counts and cursor positions expected below rest on them.
class LiveQueryTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A skip inside the base SetUp returns from that function only, so without this check the
    // inserts would still run for a skipped driver.
    if (IsSkipped()) return;
    CreateCustomers();
    AddCustomer(1, "Müller", "Köln");
    AddCustomer(2, "Meier", "Bonn");
    AddCustomer(3, "Schmitz", "Köln");
  }

  // Opens the query with a live result requested and leaves the cursor on its first row, so tests
  // call Edit or Next without First. The request is no guarantee: CanModify tells whether the
  // result really is live.
  std::unique_ptr<db::QueryCursor> Live(const std::string& sql, std::vector<Value> params = {}) {
    auto q = std::make_unique<db::QueryCursor>(*session, "TESTDB");
    q->SetRequestLive(true);
    q->SetSql(sql);
    q->SetParams(std::move(params));
    q->Open();
    return q;
  }

  // The stored row of that number, as another program reads it.
  std::string Stored(int nr, const std::string& field) {
    // A second session sees what has reached the table, not what is still waiting in the edit
    // buffer of the cursor under test.
    auto other = NewSession();
    db::TableCursor t(*other, "TESTDB", "KUNDEN");
    t.Open();
    // A missing row gets a text of its own, so a deleted row cannot be mistaken for an empty
    // field.
    if (!t.FindKey({Value::Int(nr)})) return "<none>";
    return Text(t.FieldByName(field));
  }
};

TEST_P(LiveQueryTest, EditAndPostIsSeenByATableCursor) {
  // Rows 1 and 3 match, so the single Next below lands on row 3.
  auto q = Live("SELECT NR, NAME, ORT FROM KUNDEN WHERE ORT = ? ORDER BY NR", {Value::Text("Köln")});
  ASSERT_TRUE(q->CanModify());
  q->Next();
  q->Edit();
  EXPECT_EQ(q->State(), db::CursorState::Edit);
  // Field names are found whatever their case: "ort" here sets the column read as "ORT" on the
  // next line.
  q->SetFieldByName("ort", Value::Text("Bonn"));
  EXPECT_EQ(q->FieldByName("ORT").AsText(), "Bonn");
  EXPECT_EQ(Stored(3, "ORT"), "Köln");  // nothing written before Post
  q->Post();
  EXPECT_EQ(q->State(), db::CursorState::Browse);
  // Row 3 now says Bonn and no longer meets the WHERE, yet the cursor still stands on it.
  EXPECT_EQ(q->FieldByName("NR").AsInt(), 3);
  EXPECT_EQ(q->FieldByName("ORT").AsText(), "Bonn");
  EXPECT_EQ(Stored(3, "ORT"), "Bonn");
  EXPECT_EQ(Stored(3, "NAME"), "Schmitz");  // fields the query does not show stay
  EXPECT_EQ(Stored(1, "ORT"), "Köln");
  EXPECT_EQ(q->RecordCount(), 2);  // the result stays as read
}

TEST_P(LiveQueryTest, FieldsOfALiveResultWriteAndMovingPostsTheEdit) {
  auto q = Live("SELECT NR, NAME, UMSATZ FROM KUNDEN ORDER BY NR");
  // The field objects follow the cursor: the same list writes row 1 here and reads it again after
  // Next and Prior.
  db::FieldList fields(*q);
  EXPECT_EQ(ErrorCode([&] { fields.FieldByName("NAME").SetAsString("x"); }), db::DbErrorCode::InvalidState);
  q->Edit();
  // Text is read with a decimal comma, so "12,50" becomes 12.5.
  fields.FieldByName("UMSATZ").SetAsString("12,50");
  q->Next();  // posts
  EXPECT_EQ(q->State(), db::CursorState::Browse);
  EXPECT_EQ(q->FieldByName("NR").AsInt(), 2);
  q->Prior();
  EXPECT_DOUBLE_EQ(fields.FieldByName("UMSATZ").AsFloat(), 12.5);
  EXPECT_EQ(Stored(1, "UMSATZ"), std::to_string(12.5));
}

TEST_P(LiveQueryTest, AppendAndInsertWriteNewRowsWithBoundValues) {
  auto q = Live("SELECT * FROM KUNDEN ORDER BY NR");
  // Pasted into the statement, this text would close the literal and empty the table. Bound as a
  // value it is stored as it stands, and row 1 still being there at the end of this part shows
  // that nothing of it ran.
  const std::string hostile = "x'); DELETE FROM KUNDEN; --";
  q->Append();
  EXPECT_EQ(q->State(), db::CursorState::Insert);
  EXPECT_TRUE(q->FieldByName("NAME").IsNull());
  q->SetFieldByName("NR", Value::Int(9));
  q->SetFieldByName("NAME", Value::Text(hostile));
  q->Post();
  EXPECT_EQ(q->FieldByName("NR").AsInt(), 9);
  EXPECT_EQ(q->FieldByName("NAME").AsText(), hostile);
  EXPECT_EQ(q->RecordCount(), 4);
  q->Prior();
  EXPECT_EQ(q->FieldByName("NR").AsInt(), 3);  // appended after the last row
  EXPECT_EQ(Stored(9, "NAME"), hostile);
  EXPECT_EQ(Stored(1, "NAME"), "Müller");

  // KNAME is only another name for the field NAME and can be written; DOPPELT is computed and has
  // no field behind it. The WHERE leaves out row 9 added above, so this result starts with rows 1,
  // 2 and 3.
  auto a = Live("SELECT k.NR, k.NAME AS KNAME, k.NR * 2 AS DOPPELT FROM KUNDEN k WHERE k.NR < 9 ORDER BY k.NR");
  a->Next();
  // The cursor stands on row 2, so the result becomes 1, 7, 2, 3: the new row stays where it was
  // inserted, whatever the ORDER BY says.
  a->Insert();
  a->SetFieldByName("NR", Value::Int(7));
  a->SetFieldByName("KNAME", Value::Text("Neu"));
  EXPECT_EQ(ErrorText([&] { a->SetFieldByName("DOPPELT", Value::Int(1)); }), std::string("Feld 'DOPPELT': ") + kReadOnly);
  a->Post();
  EXPECT_EQ(a->FieldByName("KNAME").AsText(), "Neu");
  a->Prior();
  EXPECT_EQ(a->FieldByName("NR").AsInt(), 1);  // inserted before the row it stood on
  a->Next();
  a->Next();
  EXPECT_EQ(a->FieldByName("NR").AsInt(), 2);
  EXPECT_EQ(Stored(7, "NAME"), "Neu");
  // Number 7 was posted a moment ago, so the primary key refuses a second one.
  EXPECT_EQ(ErrorCode([&] {
              a->Append();
              a->SetFieldByName("NR", Value::Int(7));
              a->Post();
            }),
            db::DbErrorCode::KeyViolation);
  EXPECT_EQ(a->State(), db::CursorState::Insert);  // the refused row stays in the buffer
  // Dropping the refused row leaves the four rows 1, 7, 2 and 3.
  a->Cancel();
  EXPECT_EQ(a->RecordCount(), 4);
}

TEST_P(LiveQueryTest, DeleteRemovesTheRowAndMovesOn) {
  auto q = Live("SELECT NR, NAME FROM KUNDEN ORDER BY NR");
  // Deleting a row moves the cursor to the one after it, here from 1 to 2.
  q->Delete();
  EXPECT_EQ(q->FieldByName("NR").AsInt(), 2);
  EXPECT_EQ(Stored(1, "NAME"), "<none>");
  q->Last();
  // Row 3 has no successor, so the cursor falls back to row 2 and reports Eof at the same time.
  q->Delete();
  EXPECT_TRUE(q->Eof());
  EXPECT_EQ(q->FieldByName("NR").AsInt(), 2);  // the row before the deleted last one
  q->Delete();
  EXPECT_TRUE(q->IsEmpty());
  EXPECT_TRUE(q->Bof() && q->Eof());
  EXPECT_EQ(ErrorCode([&] { q->Delete(); }), db::DbErrorCode::InvalidState);
  // A table cursor counts the rows in the table itself, since the result alone could be empty
  // while rows remained.
  db::TableCursor t(*session, "TESTDB", "KUNDEN");
  t.Open();
  EXPECT_EQ(t.RecordCount(), 0);
}

TEST_P(LiveQueryTest, CancelDropsTheEditAndLocksWorkBothWays) {
  auto q = Live("SELECT NR, ORT FROM KUNDEN ORDER BY NR");
  auto other = NewSession();
  // Both cursors stand on row 1 but belong to different sessions, so each meets the other's record
  // lock.
  db::TableCursor t(*other, "TESTDB", "KUNDEN");
  t.Open();
  q->Edit();
  q->SetFieldByName("ORT", Value::Text("Bonn"));
  EXPECT_EQ(ErrorText([&] { t.Edit(); }), "Tabelle \"KUNDEN\": Datensatz ist von einem anderen Benutzer gesperrt");
  q->Cancel();
  EXPECT_EQ(q->State(), db::CursorState::Browse);
  EXPECT_EQ(q->FieldByName("ORT").AsText(), "Köln");
  EXPECT_EQ(Stored(1, "ORT"), "Köln");
  t.Edit();  // released by Cancel
  // Now the table cursor holds the lock, and the query must fail for Edit and Delete alike and
  // stay in Browse.
  EXPECT_EQ(ErrorCode([&] { q->Edit(); }), db::DbErrorCode::RecordLocked);
  EXPECT_EQ(ErrorCode([&] { q->Delete(); }), db::DbErrorCode::RecordLocked);
  EXPECT_EQ(q->State(), db::CursorState::Browse);
  t.Cancel();
  q->Edit();
  q->Close();  // drops the edit and its lock
  // This Edit would raise an error if Close had left the lock behind.
  t.Edit();
  t.Cancel();
  EXPECT_EQ(Stored(1, "ORT"), "Köln");
}

TEST_P(LiveQueryTest, EditReadsTheRowAnotherProgramChangedOrDeleted) {
  auto q = Live("SELECT NR, NAME, ORT FROM KUNDEN ORDER BY NR");
  {
    // The other session changes row 1 and deletes row 2 after the query has read both; the block
    // ends that session before the query edits.
    auto other = NewSession();
    db::TableCursor t(*other, "TESTDB", "KUNDEN");
    t.Open();
    t.Edit();
    t.SetFieldByName("ORT", Value::Text("Aachen"));
    t.Post();
    t.Next();
    t.Delete();
  }
  EXPECT_EQ(q->FieldByName("ORT").AsText(), "Köln");  // the result as read
  // Edit fetches the stored row again, so the buffer starts from Aachen and not from the Köln read
  // at Open.
  q->Edit();
  EXPECT_EQ(q->FieldByName("ORT").AsText(), "Aachen");
  q->SetFieldByName("NAME", Value::Text("Müller-Lüdenscheidt"));
  q->Post();
  EXPECT_EQ(Stored(1, "ORT"), "Aachen");  // the other program's change is kept
  EXPECT_EQ(Stored(1, "NAME"), "Müller-Lüdenscheidt");
  q->Next();
  // Row 2 is still in the result, and its deletion comes to light only when Edit looks for the
  // stored row.
  EXPECT_EQ(ErrorCode([&] { q->Edit(); }), db::DbErrorCode::RecordDeleted);
  EXPECT_EQ(q->State(), db::CursorState::Browse);
}

TEST_P(LiveQueryTest, AnEmptyResultGetsANewRecordOnEdit) {
  auto q = Live("SELECT NR, NAME FROM KUNDEN WHERE NR > ?", {Value::Int(100)});
  ASSERT_TRUE(q->IsEmpty());
  // With no row to edit, Edit starts a new one, hence the state Insert.
  q->Edit();
  EXPECT_EQ(q->State(), db::CursorState::Insert);
  q->SetFieldByName("NR", Value::Int(101));
  q->Post();
  EXPECT_FALSE(q->IsEmpty());
  EXPECT_EQ(Stored(101, "NR"), "101");
}

TEST_P(LiveQueryTest, QueriesThatCannotBeLiveRefuseEveryWrite) {
  CreatePositions();
  // Order number 1 matches customer 1, which gives both joins a row; without it they would be
  // empty and fail the IsEmpty check below.
  Db().ExecSql("INSERT INTO POSTEN (AUFTRAG, POS, ARTIKEL) VALUES (1, 1, 'A')");
  // The last case could be live but does not ask for it, and must refuse writes just like those
  // whose form rules it out.
  struct Case {
    const char* sql;
    bool live;
  } cases[] = {
      {"SELECT K.NR, P.ARTIKEL FROM KUNDEN K JOIN POSTEN P ON P.AUFTRAG = K.NR", true},
      {"SELECT K.NR, P.ARTIKEL FROM KUNDEN K, POSTEN P WHERE P.AUFTRAG = K.NR", true},
      {"SELECT ORT, COUNT(NR) AS ANZAHL FROM KUNDEN GROUP BY ORT", true},
      {"SELECT COUNT(*) AS ANZAHL FROM KUNDEN", true},
      {"SELECT DISTINCT ORT FROM KUNDEN", true},
      {"SELECT NR FROM KUNDEN UNION SELECT AUFTRAG FROM POSTEN", true},
      {"SELECT NR, NAME FROM KUNDEN", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    db::QueryCursor q(*session, "TESTDB");
    q.SetRequestLive(c.live);
    q.SetSql(c.sql);
    q.Open();
    EXPECT_FALSE(q.IsEmpty());
    EXPECT_FALSE(q.CanModify());
    EXPECT_EQ(ErrorText([&] { q.Edit(); }), kReadOnly);
    EXPECT_EQ(ErrorText([&] { q.Append(); }), kReadOnly);
    EXPECT_EQ(ErrorText([&] { q.Delete(); }), kReadOnly);
    // No edit was ever begun, so setting a field fails on the cursor's state and not with the
    // read-only text.
    EXPECT_EQ(ErrorCode([&] { q.SetField(0, Value::Int(1)); }), db::DbErrorCode::InvalidState);
    EXPECT_EQ(q.State(), db::CursorState::Browse);
  }
  db::TableCursor t(*session, "TESTDB", "KUNDEN");
  t.Open();
  EXPECT_EQ(t.RecordCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Drivers, LiveQueryTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
