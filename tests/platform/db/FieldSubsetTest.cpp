// A text walked reading a few of its fields is read the next time through those fields alone
// (a first walk from its first rows on):
// the result keeps every field with its name and type, a field outside them gives its value at
// its first read (NULLs and kinds as a whole read gives them), rows asked whole are whole, and
// a table changed under the walk gives each row its own values; on every driver.
#include "platform/db/EngineFixture.h"

#include "db/QueryCursor.h"

namespace dbtest {
namespace {

using db::Value;

constexpr int kSubsetRows = 150;

class FieldSubsetTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    CreateCustomers();
    const std::string insert = "INSERT INTO KUNDEN (NR, NAME, ORT, UMSATZ, SEIT, AKTIV, NOTIZ, BILD) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    Db().StartTransaction(db::Isolation::ReadCommitted);
    for (int nr = 1; nr <= kSubsetRows; ++nr) {
      // Every seventh row NULL outside its number and name, some names twice.
      const bool empty = nr % 7 == 0;
      const Value none;
      Db().ExecSql(insert, {Value::Int(nr), Value::Text("Kunde " + std::to_string(nr % 50)),
                            empty ? none : Value::Text(nr % 2 ? "Bonn" : "K\xF6ln"),
                            empty ? none : Value::Float(nr * 1.25), empty ? none : Value::Float(46000 + nr),
                            empty ? none : Value::Bool(nr % 3 == 0), empty ? none : Value::Text("Notiz " + std::to_string(nr)),
                            empty ? none : Value::Bytes(std::string("\x00\x01", 2) + std::to_string(nr))});
    }
    Db().Commit();
  }

  // A walk over the whole result reading the given fields of every row.
  void Walk(const std::string& sql, const std::vector<int>& fields, const std::vector<Value>& params = {}) {
    db::QueryCursor q(*session, "TESTDB");
    q.SetSql(sql);
    q.SetParams(params);
    q.Open();
    for (; !q.Eof(); q.Next())
      for (const int f : fields) q.Field(f);
    q.Close();
  }
};

void ExpectSameValue(const Value& got, const Value& want, const std::string& where) {
  EXPECT_EQ(got.kind(), want.kind()) << where;
  EXPECT_TRUE(got == want) << where << ": " << Text(got) << " / " << Text(want);
}

std::vector<std::string> NotedNames(const std::vector<std::string>* names) {
  return names ? *names : std::vector<std::string>{};
}

// What a close notes: the fields read over many rows, nothing for a short walk, and a walk that
// read rows whole forgets what an earlier one noted.
TEST_P(FieldSubsetTest, CloseNotesTheFieldsAWalkRead) {
  const std::string all = "SELECT * FROM KUNDEN ORDER BY NR";
  const std::string few = "SELECT * FROM KUNDEN WHERE NR <= 20 ORDER BY NR";
  Walk(few, {0, 1});
  EXPECT_EQ(Db().FieldsReadBefore(few), nullptr);
  Walk(all, {1, 0});
  EXPECT_EQ(NotedNames(Db().FieldsReadBefore(all)), (std::vector<std::string>{"NR", "NAME"}));
  Walk(all, {2});
  EXPECT_EQ(NotedNames(Db().FieldsReadBefore(all)), (std::vector<std::string>{"ORT"}));
  {
    db::QueryCursor q(*session, "TESTDB");
    q.SetSql(all);
    q.Open();
    EXPECT_TRUE(q.ReadsFieldSubset());
    for (; !q.Eof(); q.Next()) ASSERT_NE(q.FieldValues(), nullptr);
  }
  EXPECT_EQ(Db().FieldsReadBefore(all), nullptr);
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql(all);
  q.Open();
  EXPECT_FALSE(q.ReadsFieldSubset());
}

struct OutsideRead {
  const char* sql;
  bool withParam;
  int row;    // where a field outside the subset is read first
  int field;  // which
};

const OutsideRead kOutsideReads[] = {
    {"SELECT * FROM KUNDEN ORDER BY NR", false, 0, 7},
    {"SELECT * FROM KUNDEN ORDER BY NR", false, 6, 3},     // a NULL there
    {"SELECT * FROM KUNDEN ORDER BY NR", false, 149, 4},   // the last row
    {"SELECT * FROM KUNDEN WHERE NR > ? ORDER BY NR DESC", true, 40, 6},
    {"SELECT * FROM KUNDEN WHERE NAME <> 'x' ORDER BY NAME, NR", false, 30, 5},
    {"SELECT NOTIZ, NR, UMSATZ, NAME, SEIT, ORT FROM KUNDEN ORDER BY NR", false, 77, 2},
};

// The walk noted, the next open reads the subset; every field keeps its definition, the first
// read of another one gives its value, and from then on every row and field reads as the
// whole statement gives it, moving on and back; values read before stay where they are.
TEST_P(FieldSubsetTest, FieldsOutsideTheSubsetGiveTheirValues) {
  for (const OutsideRead& c : kOutsideReads) {
    const std::vector<Value> params = c.withParam ? std::vector<Value>{Value::Int(3)} : std::vector<Value>{};
    const std::string where = std::string(c.sql) + " at " + std::to_string(c.row);
    const auto want = ReadAtOnce(c.sql, params);
    ASSERT_GT(want.size(), static_cast<std::size_t>(c.row)) << where;
    db::QueryCursor whole(*session, "TESTDB");
    whole.SetSql(c.sql);
    whole.SetParams(params);
    whole.Open();
    const int nr = whole.FieldIndex("NR"), name = whole.FieldIndex("NAME");
    whole.Close();
    Walk(c.sql, {nr, name}, params);
    db::QueryCursor q(*session, "TESTDB");
    q.SetSql(c.sql);
    q.SetParams(params);
    q.Open();
    EXPECT_TRUE(q.ReadsFieldSubset()) << where;
    whole.Open();
    ASSERT_EQ(q.FieldCount(), whole.FieldCount()) << where;
    for (int f = 0; f < q.FieldCount(); ++f) {
      EXPECT_EQ(q.FieldDefAt(f).name, whole.FieldDefAt(f).name) << where;
      EXPECT_EQ(q.FieldDefAt(f).type, whole.FieldDefAt(f).type) << where;
    }
    whole.Close();
    const Value& firstName = q.Field(name);
    const std::string firstNameText = firstName.AsText();
    int row = 0;
    for (; row < c.row; ++row, q.Next()) {
      ExpectSameValue(q.Field(nr), want[static_cast<std::size_t>(row)][static_cast<std::size_t>(nr)], where);
      ExpectSameValue(q.Field(name), want[static_cast<std::size_t>(row)][static_cast<std::size_t>(name)], where);
    }
    ExpectSameValue(q.Field(c.field), want[static_cast<std::size_t>(row)][static_cast<std::size_t>(c.field)], where);
    EXPECT_FALSE(q.ReadsFieldSubset()) << where;
    for (; !q.Eof(); q.Next(), ++row)
      for (int f = 0; f < q.FieldCount(); ++f)
        ExpectSameValue(q.Field(f), want[static_cast<std::size_t>(row)][static_cast<std::size_t>(f)],
                   where + " row " + std::to_string(row) + " field " + std::to_string(f));
    EXPECT_EQ(row, static_cast<int>(want.size())) << where;
    for (q.First(), row = 0; !q.Eof(); q.Next(), ++row)
      for (int f = 0; f < q.FieldCount(); ++f)
        ExpectSameValue(q.Field(f), want[static_cast<std::size_t>(row)][static_cast<std::size_t>(f)],
                   where + " again row " + std::to_string(row) + " field " + std::to_string(f));
    q.First();
    EXPECT_EQ(&q.Field(name), &firstName) << where;
    EXPECT_EQ(firstName.AsText(), firstNameText) << where;
    EXPECT_EQ(q.RecordCount(), static_cast<std::int64_t>(want.size())) << where;
  }
}

// Readers of whole rows (a record buffer, a grid's page) get every field of a narrowed open.
TEST_P(FieldSubsetTest, WholeRowsOfASubsetAreWhole) {
  const std::string sql = "SELECT * FROM KUNDEN ORDER BY NR DESC";
  const auto want = ReadAtOnce(sql);
  Walk(sql, {0});
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql(sql);
  q.Open();
  ASSERT_TRUE(q.ReadsFieldSubset());
  for (int r = 0; r < 5; ++r, q.Next()) ExpectSameValue(q.Field(0), want[static_cast<std::size_t>(r)][0], "walk");
  const std::vector<Value>* current = q.FieldValues();
  ASSERT_NE(current, nullptr);
  for (std::size_t f = 0; f < want[5].size(); ++f) ExpectSameValue((*current)[f], want[5][f], "row 5 whole");
  const std::vector<Value>* later = q.RowAt(120);
  ASSERT_NE(later, nullptr);
  for (std::size_t f = 0; f < want[120].size(); ++f) ExpectSameValue((*later)[f], want[120][f], "row 120 whole");
  for (std::size_t f = 0; f < want[2].size(); ++f) ExpectSameValue(*&(*q.RowAt(2))[f], want[2][f], "row 2 whole");
}

// A narrowed open keeps cells for the subset's fields alone: rows passed over unread, rows read
// in part, and NULLs give their values when the walk comes back to them, before and after a
// field outside the subset widens the rows, and a value read before stays where it is.
TEST_P(FieldSubsetTest, KeptRowsOfASubsetReadBack) {
  const std::string sql = "SELECT * FROM KUNDEN ORDER BY NR DESC";
  const auto want = ReadAtOnce(sql);
  const std::vector<int> subset = {2, 4, 6};  // ORT, SEIT, NOTIZ: not the first fields
  Walk(sql, subset);
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql(sql);
  q.Open();
  ASSERT_TRUE(q.ReadsFieldSubset());
  const auto expectRow = [&](const std::vector<int>& fields, const std::string& where) {
    const auto row = static_cast<std::size_t>(q.RecNo());
    for (const int f : fields)
      ExpectSameValue(q.Field(f), want[row][static_cast<std::size_t>(f)],
                      where + " row " + std::to_string(row) + " field " + std::to_string(f));
  };
  // Some rows not read at all, some one field of the subset, the current one left standing.
  for (; q.RecNo() < 100; q.Next()) {
    if (q.RecNo() % 3 == 0) expectRow({4}, "walk");
    if (q.RecNo() % 5 == 0) expectRow({6, 2}, "walk");
  }
  const Value& kept = q.Field(2);
  for (q.First(); !q.Eof(); q.Next()) expectRow(subset, "back");
  EXPECT_TRUE(q.ReadsFieldSubset());
  q.MoveTo(60);
  expectRow({5}, "widened");
  EXPECT_FALSE(q.ReadsFieldSubset());
  int rows = 0;
  for (q.First(); !q.Eof(); q.Next(), ++rows) expectRow({0, 1, 2, 3, 4, 5, 6, 7}, "whole");
  EXPECT_EQ(rows, kSubsetRows);
  q.MoveTo(100);
  EXPECT_EQ(&q.Field(2), &kept);
  ExpectSameValue(kept, want[100][2], "kept");
}

// Rows deleted, changed and added while a narrowed walk stands in the result: a row read anew
// takes the fields it had not given yet from its own row, none where the row is gone, and the
// walk reads on over the rows it had not reached.
TEST_P(FieldSubsetTest, TableChangedUnderTheWalk) {
  const std::string sql = "SELECT * FROM KUNDEN ORDER BY NR";
  Walk(sql, {0, 1});
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql(sql);
  q.Open();
  ASSERT_TRUE(q.ReadsFieldSubset());
  std::vector<std::int64_t> seen;
  for (int r = 0; r <= 50; ++r, q.Next()) {
    seen.push_back(q.Field(0).AsInt());
    q.Field(1);
  }
  Db().ExecSql("DELETE FROM KUNDEN WHERE NR = 10");
  Db().ExecSql("UPDATE KUNDEN SET ORT = 'Neu' WHERE NR = 20");
  Db().ExecSql("INSERT INTO KUNDEN (NR, NAME, ORT) VALUES (0, 'Vorne', 'Erst')");
  EXPECT_EQ(q.Field(0).AsInt(), 52);
  EXPECT_EQ(q.Field(2).AsText(), "K\xF6ln");
  for (q.First(); q.RecNo() < 51; q.Next()) {
    const std::int64_t nr = q.Field(0).AsInt();
    ASSERT_EQ(nr, seen[static_cast<std::size_t>(q.RecNo())]);
    const std::string where = "NR " + std::to_string(nr);
    if (nr == 10) EXPECT_TRUE(q.Field(2).IsNull()) << where;
    else if (nr == 20) EXPECT_EQ(q.Field(2).AsText(), "Neu") << where;
    else if (nr % 7 == 0) EXPECT_TRUE(q.Field(2).IsNull()) << where;
    else EXPECT_EQ(q.Field(2).AsText(), nr % 2 ? "Bonn" : "K\xF6ln") << where;
    EXPECT_EQ(q.Field(1).AsText(), "Kunde " + std::to_string(nr % 50)) << where;
  }
  for (std::int64_t nr = 52; nr <= kSubsetRows; ++nr, q.Next()) {
    ASSERT_FALSE(q.Eof()) << nr;
    EXPECT_EQ(q.Field(0).AsInt(), nr);
    EXPECT_EQ(q.Field(6).AsText(), nr % 7 ? "Notiz " + std::to_string(nr) : "") << nr;
  }
  EXPECT_TRUE(q.Eof());
  EXPECT_EQ(q.RecordCount(), 150);
}

struct FirstOpen {
  const char* sql;
  std::vector<int> walked;  // the fields read at every row
  int row;                  // where a field outside them is read first
  int field;                // which
};

const FirstOpen kFirstOpens[] = {
    {"SELECT * FROM KUNDEN ORDER BY NR", {0, 1}, 149, 4},          // the last row, as a walk's end copies it
    {"SELECT * FROM KUNDEN ORDER BY NR DESC", {2, 6}, 120, 3},     // a NULL on the way back
    {"SELECT * FROM KUNDEN WHERE NAME <> 'x' ORDER BY NAME, NR", {1}, 101, 0},
};

// A text never walked before: its first rows are read whole, then the rest through the fields
// those rows were read for; a field outside them read late gives its value, on that row and on
// every row the walk goes back to, and so do all the others after it.
TEST_P(FieldSubsetTest, AFirstOpenNarrowsAfterItsFirstRows) {
  for (const FirstOpen& c : kFirstOpens) {
    const std::string where = std::string(c.sql) + " at " + std::to_string(c.row);
    const auto want = ReadAtOnce(c.sql);
    ASSERT_GT(want.size(), static_cast<std::size_t>(c.row)) << where;
    db::QueryCursor q(*session, "TESTDB");
    q.SetSql(c.sql);
    q.Open();
    ASSERT_EQ(Db().FieldsReadBefore(c.sql), nullptr) << where;
    const auto expectField = [&](int row, int f, const std::string& how) {
      ExpectSameValue(q.Field(f), want[static_cast<std::size_t>(row)][static_cast<std::size_t>(f)],
                      where + " " + how + " row " + std::to_string(row) + " field " + std::to_string(f));
    };
    const Value& first = q.Field(c.walked[0]);
    int row = 0;
    for (; row < c.row; ++row, q.Next()) {
      EXPECT_EQ(q.ReadsFieldSubset(), row >= 100) << where << " row " << row;
      for (const int f : c.walked) expectField(row, f, "walk");
    }
    expectField(row, c.field, "late");
    EXPECT_FALSE(q.ReadsFieldSubset()) << where;
    for (q.First(), row = 0; !q.Eof(); q.Next(), ++row) {
      expectField(row, c.field, "late back");
      for (const int f : c.walked) expectField(row, f, "walked back");
    }
    EXPECT_EQ(row, static_cast<int>(want.size())) << where;
    for (q.First(), row = 0; !q.Eof(); q.Next(), ++row)
      for (int f = 0; f < q.FieldCount(); ++f) expectField(row, f, "whole");
    q.First();
    EXPECT_EQ(&q.Field(c.walked[0]), &first) << where;
    EXPECT_EQ(q.RecordCount(), static_cast<std::int64_t>(want.size())) << where;
    q.Close();
    EXPECT_EQ(Db().FieldsReadBefore(c.sql), nullptr) << where << ": every field was read";
  }
}

// The walk's fields and the late one noted at the close: the next open reads them alone from
// its first row, and a row read whole there is whole.
TEST_P(FieldSubsetTest, AFirstOpenNotesTheLateFieldToo) {
  const std::string sql = "SELECT * FROM KUNDEN ORDER BY NR";
  const auto want = ReadAtOnce(sql);
  {
    db::QueryCursor q(*session, "TESTDB");
    q.SetSql(sql);
    q.Open();
    for (; !q.Eof(); q.Next()) {
      q.Field(2);
      q.Field(5);
    }
    ExpectSameValue(q.Field(0), want.back()[0], "the last row's number");
  }
  EXPECT_EQ(NotedNames(Db().FieldsReadBefore(sql)), (std::vector<std::string>{"NR", "ORT", "AKTIV"}));
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql(sql);
  q.Open();
  EXPECT_TRUE(q.ReadsFieldSubset());
  q.MoveTo(140);
  const std::vector<Value>* whole = q.FieldValues();
  ASSERT_NE(whole, nullptr);
  for (std::size_t f = 0; f < want[140].size(); ++f) ExpectSameValue((*whole)[f], want[140][f], "row 140 whole");
}

INSTANTIATE_TEST_SUITE_P(Drivers, FieldSubsetTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
