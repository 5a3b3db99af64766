// SQL statements and query cursors with bound values; on every driver.
#include "platform/db/EngineFixture.h"

#include "db/QueryCursor.h"

#include <functional>

namespace dbtest {
namespace {

using db::Value;

class QueryCursorTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    CreateCustomers();
    AddCustomer(1, "Müller", "Köln");
    AddCustomer(2, "Meier", "Bonn");
    AddCustomer(3, "Schmitz", "Köln");
    AddCustomer(4, "O'Neill", "Bonn");
  }
};

TEST_P(QueryCursorTest, CountAsAliasAndNavigation) {
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql("SELECT ORT, COUNT(NR) AS ANZAHL FROM KUNDEN GROUP BY ORT ORDER BY ORT");
  q.Open();
  ASSERT_EQ(q.FieldCount(), 2);
  EXPECT_EQ(q.FieldDefAt(0).name, "ORT");
  EXPECT_EQ(q.FieldDefAt(0).type, db::ftString);
  EXPECT_EQ(q.FieldByName("ORT").AsText(), "Bonn");
  EXPECT_EQ(q.FieldByName("anzahl").AsInt(), 2);
  EXPECT_TRUE(q.Bof());
  q.Next();
  EXPECT_EQ(q.FieldByName("ORT").AsText(), "Köln");
  q.Next();
  EXPECT_TRUE(q.Eof());
  EXPECT_EQ(q.FieldByName("ORT").AsText(), "Köln");
  q.Prior();
  EXPECT_EQ(q.FieldByName("ORT").AsText(), "Bonn");
  EXPECT_EQ(q.RecordCount(), 2);
  q.Last();
  EXPECT_TRUE(q.Eof());
  EXPECT_EQ(ErrorText([&] { q.FieldByName("XYZ"); }), "Feld 'XYZ' nicht gefunden");
}

TEST_P(QueryCursorTest, BoundValuesCannotChangeTheStatement) {
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql("SELECT NR FROM KUNDEN WHERE NAME = ?");
  q.SetParams({Value::Text("x' OR '1'='1")});
  q.Open();
  EXPECT_TRUE(q.IsEmpty());
  q.Close();
  q.SetParams({Value::Text("O'Neill")});
  q.Open();
  EXPECT_EQ(q.FieldByName("NR").AsInt(), 4);
  q.SetParams({});
  EXPECT_EQ(ErrorCode([&] { q.Close(), q.Open(); }), db::DbErrorCode::InvalidValue);
}

// A text opened again runs on the statement kept from its last close: it still reads what
// another program wrote meanwhile, its new parameters, and a field added since.
TEST_P(QueryCursorTest, ReopenedTextSeesNewRowsParametersAndFields) {
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql("SELECT * FROM KUNDEN WHERE ORT = ? ORDER BY NR");
  q.SetParams({Value::Text("Köln")});
  q.Open();
  EXPECT_EQ(q.RecordCount(), 2);
  const int fields = q.FieldCount();
  q.Close();
  const std::unique_ptr<db::Session> other = NewSession();
  other->OpenDatabase("TESTDB").ExecSql("INSERT INTO KUNDEN (NR, NAME, ORT) VALUES (5, 'Kaiser', 'Köln')");
  q.Open();
  EXPECT_EQ(q.RecordCount(), 3);
  q.Last();
  EXPECT_EQ(q.FieldByName("NAME").AsText(), "Kaiser");
  q.Close();
  q.SetParams({Value::Text("Bonn")});
  q.Open();
  EXPECT_EQ(q.FieldByName("NAME").AsText(), "Meier");
  EXPECT_EQ(q.RecordCount(), 2);
  q.Close();
  Db().AddField("KUNDEN", db::FieldDef{"RABATT", db::ftInteger, 0});
  q.Open();
  EXPECT_EQ(q.FieldCount(), fields + 1);
  EXPECT_GE(q.FieldIndex("RABATT"), 0);
  EXPECT_EQ(q.RecordCount(), 2);
}

// Each open has a number of its own, kept while the cursor stays open and 0 while closed, so
// that a reader of its rows knows when the fields may be others.
TEST_P(QueryCursorTest, EveryOpenHasANumberOfItsOwn) {
  db::QueryCursor q(*session, "TESTDB"), other(*session, "TESTDB");
  q.SetSql("SELECT NR, NAME FROM KUNDEN ORDER BY NR");
  other.SetSql("SELECT NR FROM KUNDEN");
  EXPECT_EQ(q.OpenSerial(), 0u);
  q.Open();
  const std::uint64_t first = q.OpenSerial();
  EXPECT_NE(first, 0u);
  q.Next();
  q.Last();
  EXPECT_EQ(q.OpenSerial(), first);
  other.Open();
  EXPECT_NE(other.OpenSerial(), first);
  q.Close();
  EXPECT_EQ(q.OpenSerial(), 0u);
  q.SetSql("SELECT NAME, NR FROM KUNDEN ORDER BY NR");
  q.Open();
  EXPECT_NE(q.OpenSerial(), 0u);
  EXPECT_NE(q.OpenSerial(), first);
  EXPECT_NE(q.OpenSerial(), other.OpenSerial());
}

// The current row's values, as Field gives them one by one; none while closed or on no row.
TEST_P(QueryCursorTest, TheCurrentRowsValuesInFieldOrder) {
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql("SELECT ORT, NAME, NR FROM KUNDEN ORDER BY NR");
  EXPECT_EQ(q.FieldValues(), nullptr);
  q.Open();
  for (int nr = 1; nr <= 4; ++nr, q.Next()) {
    const std::vector<Value>* row = q.FieldValues();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->size(), 3u);
    for (int col = 0; col < 3; ++col) EXPECT_EQ((*row)[static_cast<std::size_t>(col)].AsText(), q.Field(col).AsText());
    EXPECT_EQ((*row)[2].AsInt(), nr);
  }
  q.Close();
  EXPECT_EQ(q.FieldValues(), nullptr);
  q.SetSql("SELECT NR FROM KUNDEN WHERE NR > 99");
  q.Open();
  EXPECT_EQ(q.FieldValues(), nullptr);
}

// Each row read is its own: a text shorter than the one of the row before, a blank after a
// text, a text after a blank and a number after a text, read through the statement into one
// value of the caller's and through a query cursor.
TEST_P(QueryCursorTest, EachRowReadHoldsNothingOfTheRowBefore) {
  AddCustomer(5, "Schraubenzieherfabrik Nordwest", "Moenchengladbach");
  AddCustomer(6, "Nut", "");
  AddCustomer(7, "", "Bonn");
  AddCustomer(8, "Mutter", "Au");
  using Rows = std::vector<std::vector<std::string>>;
  const Rows expected = {{"5", "Schraubenzieherfabrik Nordwest", "Moenchengladbach"},
                         {"6", "Nut", "-"},
                         {"7", "-", "Bonn"},
                         {"8", "Mutter", "Au"}};
  const auto shown = [](const Value& v) {
    if (v.IsNull()) return std::string("-");
    return v.kind() == Value::Kind::Int ? std::to_string(v.AsInt()) : v.AsText();
  };
  const std::string sql = "SELECT NR, NAME, ORT FROM KUNDEN WHERE NR > 4 ORDER BY NR";
  auto stmt = Db().PrepareSql(sql);
  Value into = Value::Text("vorher");
  Rows read;
  while (stmt->Step()) {
    auto& row = read.emplace_back();
    for (int col = 0; col < 3; ++col) {
      stmt->ReadColumn(col, into);
      row.push_back(shown(into));
    }
  }
  EXPECT_EQ(read, expected);
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql(sql);
  q.Open();
  read.clear();
  for (q.First(); !q.Eof(); q.Next()) {
    auto& row = read.emplace_back();
    for (int col = 0; col < 3; ++col) row.push_back(shown(q.Field(col)));
  }
  EXPECT_EQ(read, expected);
}

// Fields by name in a select of more than a few: in any case, the first of two alike names,
// none for a missing one, and after a reopen with another text the names of that text.
TEST_P(QueryCursorTest, FieldsByNameInAWideSelect) {
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql("SELECT NR, NAME, ORT, UMSATZ, NR * 2 AS DOPPELT, NAME AS KURZ, ORT AS \"Ort\" FROM KUNDEN WHERE NR = 1");
  q.Open();
  ASSERT_EQ(q.FieldCount(), 7);
  const std::pair<const char*, int> names[] = {{"nr", 0},   {"Name", 1},  {"UMSATZ", 3}, {"doppelt", 4},
                                               {"Kurz", 5}, {"ORT", 2},   {"oRt", 2},    {"fehlt", -1},
                                               {"", -1},    {"NR2", -1}};
  for (const auto& [name, index] : names) EXPECT_EQ(q.FieldIndex(name), index) << name;
  // Asked again, in the same spelling and in others: the names asked last answer alike.
  for (int round = 0; round < 3; ++round)
    for (const auto& [name, index] : names) EXPECT_EQ(q.FieldIndex(name), index) << name << " round " << round;
  EXPECT_EQ(q.FieldIndex("NAME"), 1);
  EXPECT_EQ(q.FieldByName("kurz").AsText(), q.FieldByName("NAME").AsText());
  q.Close();
  q.SetSql("SELECT UMSATZ, ORT, NAME, NR, NR AS A, NR AS B FROM KUNDEN WHERE NR = 2");
  q.Open();
  EXPECT_EQ(q.FieldIndex("nr"), 3);
  EXPECT_EQ(q.FieldIndex("b"), 5);
  EXPECT_EQ(q.FieldIndex("KURZ"), -1);
  EXPECT_EQ(q.FieldByName("name").AsText(), "Meier");
  // The spellings asked before the reopen name the fields of the new text.
  EXPECT_EQ(q.FieldIndex("Name"), 2);
  EXPECT_EQ(q.FieldIndex("UMSATZ"), 0);
  EXPECT_EQ(q.FieldIndex("doppelt"), -1);
  EXPECT_EQ(q.FieldIndex("Kurz"), -1);
}

// A walk asks more names per row than the cursor keeps as asked: in their order, backwards,
// in steps and in other spellings each name finds its own field.
TEST_P(QueryCursorTest, MoreNamesAskedThanKept) {
  constexpr int kNames = 40;
  std::string sql = "SELECT NAME";
  for (int k = 0; k < kNames; ++k) sql += ", NR + " + std::to_string(k) + " AS F" + std::to_string(k);
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql(sql + " FROM KUNDEN ORDER BY NR");
  q.Open();
  ASSERT_EQ(q.FieldCount(), kNames + 1);
  std::vector<int> order;
  for (int k = 0; k < kNames; ++k) order.push_back(k);
  for (int k = kNames - 1; k >= 0; --k) order.push_back(k);
  for (int k = 0; k < kNames; k += 3) order.push_back(k);
  for (int row = 0; !q.Eof() && row < 3; ++row, q.Next()) {
    const std::int64_t nr = q.Field(1).AsInt();
    for (const int k : order) {
      const std::string name = (k % 2 == 0 ? "F" : "f") + std::to_string(k);
      ASSERT_EQ(q.FieldIndex(name), k + 1) << name << " row " << row;
      EXPECT_EQ(q.FieldByName(name).AsInt(), nr + k) << name << " row " << row;
    }
    EXPECT_EQ(q.FieldIndex("F40"), -1);
    EXPECT_EQ(q.FieldIndex("name"), 0);
  }
}

TEST_P(QueryCursorTest, LikeIsCaseSensitiveAndUpperFoldsUmlauts) {
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql("SELECT NR FROM KUNDEN WHERE NAME LIKE ? ORDER BY NR");
  q.SetParams({Value::Text("M%")});
  q.Open();
  EXPECT_EQ(q.RecordCount(), 2);
  q.Close();
  q.SetParams({Value::Text("m%")});
  q.Open();
  EXPECT_TRUE(q.IsEmpty());
  q.SetSql("SELECT UPPER(NAME) AS GROSS, LOWER(ORT) AS KLEIN FROM KUNDEN WHERE UPPER(NAME) LIKE ?");
  q.SetParams({Value::Text("MÜ%")});
  q.Open();
  EXPECT_EQ(q.FieldByName("GROSS").AsText(), "MÜLLER");
  EXPECT_EQ(q.FieldByName("KLEIN").AsText(), "köln");
}

TEST_P(QueryCursorTest, ExecSqlReportsChangedRowsAndDatesCompareAsDates) {
  EXPECT_EQ(Db().ExecSql("UPDATE KUNDEN SET ORT = ? WHERE ORT = ?", {Value::Text("Bad Godesberg"), Value::Text("Bonn")}), 2);
  db::TableCursor t(*session, "TESTDB", "KUNDEN");
  t.Open();
  for (const double date : {37653.0, 21550.0, 41000.5}) {  // 01.02.2003, 01.01.1959, 02.04.2012 at noon
    t.Edit();
    t.SetFieldByName("SEIT", Value::Float(date));
    t.Post();
    t.Next();
  }
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql("SELECT NR, SEIT FROM KUNDEN WHERE SEIT BETWEEN ? AND ? ORDER BY SEIT");
  q.SetParams({Value::Text("1960-01-01"), Value::Text("2010-01-01")});
  q.Open();
  EXPECT_EQ(q.FieldByName("NR").AsInt(), 1);
  EXPECT_EQ(q.FieldDefAt(1).type, db::ftDate);
  EXPECT_EQ(q.FieldByName("SEIT").AsFloat(), 37653.0);
  EXPECT_EQ(q.RecordCount(), 1);
  ASSERT_TRUE(t.FindKey({Value::Int(3)}));
  EXPECT_EQ(t.FieldByName("SEIT").AsFloat(), 41000.0);  // a date column holds the day only
  db::QueryCursor e(*session, "TESTDB");
  e.SetSql("DELETE FROM KUNDEN WHERE NR > ?");
  e.SetParams({Value::Int(2)});
  EXPECT_EQ(e.ExecSql(), 2);
}

// An open stands on the first row. On the server its statement runs only when the cursor is
// first asked about its rows or its place: a row another program wrote after the open shows
// there, which the file driver read at the open already. Each first question finds the
// cursor where an open leaves it; one closed unread is opened again as new.
TEST_P(QueryCursorTest, AnOpenReadsItsRowsWhenFirstAsked) {
  struct Case {
    const char* ask;
    std::function<void(db::QueryCursor&, int first)> act;
    int row;  // the row it stands on after the question
    bool bof, eof;
  };
  const Case cases[] = {
      {"Eof", [](db::QueryCursor& q, int) { EXPECT_FALSE(q.Eof()); }, 0, true, false},
      {"Bof", [](db::QueryCursor& q, int) { EXPECT_TRUE(q.Bof()); }, 0, true, false},
      {"IsEmpty", [](db::QueryCursor& q, int) { EXPECT_FALSE(q.IsEmpty()); }, 0, true, false},
      {"RecNo", [](db::QueryCursor& q, int) { EXPECT_EQ(q.RecNo(), 0); }, 0, true, false},
      {"Field", [](db::QueryCursor& q, int first) { EXPECT_EQ(q.FieldByName("NR").AsInt(), first); }, 0, true, false},
      {"FieldValues",
       [](db::QueryCursor& q, int first) {
         ASSERT_NE(q.FieldValues(), nullptr);
         EXPECT_EQ(q.FieldValues()->at(0).AsInt(), first);
       },
       0, true, false},
      {"First", [](db::QueryCursor& q, int) { q.First(); }, 0, true, false},
      {"Next", [](db::QueryCursor& q, int) { q.Next(); }, 1, false, false},
      {"Prior", [](db::QueryCursor& q, int) { q.Prior(); }, 0, true, false},
      {"Last", [](db::QueryCursor& q, int) { q.Last(); }, -1, false, true},
      {"MoveTo", [](db::QueryCursor& q, int) { q.MoveTo(2); }, 2, false, false},
      {"RowAt",
       [](db::QueryCursor& q, int first) {
         ASSERT_NE(q.RowAt(3), nullptr);
         EXPECT_EQ(q.RowAt(3)->at(0).AsInt(), first + 3);
       },
       0, true, false},
      {"RecordCount", [](db::QueryCursor& q, int first) { EXPECT_EQ(q.RecordCount(), first == 0 ? 5 : 4); }, 0, true,
       false},
  };
  const bool waits = OnServer();
  const int first = waits ? 0 : 1;
  const int count = waits ? 5 : 4;
  const std::unique_ptr<db::Session> other = NewSession();
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql("SELECT NR, NAME FROM KUNDEN ORDER BY NR");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ask);
    other->OpenDatabase("TESTDB").ExecSql("DELETE FROM KUNDEN WHERE NR = 0");
    q.Open();
    q.Close();  // closed unread
    q.Open();
    other->OpenDatabase("TESTDB").ExecSql("INSERT INTO KUNDEN (NR, NAME, ORT) VALUES (0, 'Abel', 'Bonn')");
    c.act(q, first);
    EXPECT_EQ(q.FieldByName("NR").AsInt(), first + (c.row < 0 ? count - 1 : c.row));
    EXPECT_EQ(q.Bof(), c.bof);
    EXPECT_EQ(q.Eof(), c.eof);
    EXPECT_EQ(q.RecordCount(), count);
    q.Close();
  }
  // An empty result says so at the first question, whichever it is.
  q.SetSql("SELECT NR FROM KUNDEN WHERE NR > 99");
  q.Open();
  q.Next();
  EXPECT_TRUE(q.Eof());
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_EQ(q.RecNo(), -1);
  EXPECT_EQ(q.FieldValues(), nullptr);
}

// What the program itself writes after an open, or begins, comes after the read of the open:
// a row written through the same connection is not read, and a transaction begun and ended
// before the first question leaves the cursor reading on after it, every row once.
TEST_P(QueryCursorTest, AnOpenReadsBeforeItsOwnProgramWritesOrBeginsATransaction) {
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql("SELECT NR, NAME FROM KUNDEN ORDER BY NR");
  q.Open();
  Db().ExecSql("INSERT INTO KUNDEN (NR, NAME, ORT) VALUES (0, 'Abel', 'Bonn')");
  EXPECT_EQ(q.FieldByName("NR").AsInt(), 1);
  EXPECT_EQ(q.RecordCount(), 4);
  q.Close();
  Db().ExecSql("DELETE FROM KUNDEN WHERE NR = 0");
  CreatePositions();
  q.Open();
  Db().StartTransaction(db::Isolation::ReadCommitted);
  Db().ExecSql("INSERT INTO POSTEN (AUFTRAG, POS, ARTIKEL) VALUES (1, 1, 'A')");
  Db().Commit();
  std::vector<std::string> names;
  for (; !q.Eof(); q.Next()) names.push_back(q.FieldByName("NAME").AsText());
  EXPECT_EQ(names, (std::vector<std::string>{"Müller", "Meier", "Schmitz", "O'Neill"}));
}

TEST_P(QueryCursorTest, BadSqlFailsWithTheEnginesText) {
  const std::string text = ErrorText([&] { Db().ExecSql("SELEKT * FROM KUNDEN"); });
  EXPECT_EQ(text.rfind("SQL-Fehler: ", 0), 0u) << text;
  EXPECT_EQ(ErrorCode([&] { Db().ExecSql("INSERT INTO KUNDEN (NR) VALUES (1)"); }), db::DbErrorCode::KeyViolation);
}

INSTANTIATE_TEST_SUITE_P(Drivers, QueryCursorTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
