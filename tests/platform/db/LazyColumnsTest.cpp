// A query's columns read at their first access give the values and kinds the statement gives
// when read at once, in any order of access and moves, and the values stay where they are
// while the cursor reads on; on every driver.
#include "platform/db/EngineFixture.h"

#include "db/QueryCursor.h"

namespace dbtest {
namespace {

using db::Value;

class LazyColumnsTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    CreateCustomers();
    const std::string longText = "Gesch\xE4" "ftsf\xFChrung Nord";  // past a short text's room
    const std::string bytes("\x00\x01\xFF\x7F" "B", 5);
    const std::string insert = "INSERT INTO KUNDEN (NR, NAME, ORT, UMSATZ, SEIT, AKTIV, NOTIZ, BILD) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    Db().ExecSql(insert, {Value::Int(1), Value::Text("M\xFCller"), Value::Text("K\xF6ln"), Value::Float(12.5),
                          Value::Float(46000), Value::Bool(true), Value::Text(longText), Value::Bytes(bytes)});
    Db().ExecSql(insert, {Value::Int(2), Value(), Value(), Value(), Value(), Value(), Value(), Value()});
    Db().ExecSql(insert, {Value::Int(3), Value::Text(longText), Value::Text("Bonn"), Value::Float(-0.25),
                          Value::Float(1), Value::Bool(false), Value::Text("x"), Value()});
    // A date written as text in the statement is stored as the driver stores a date field's text.
    Db().ExecSql("UPDATE KUNDEN SET SEIT = '2026-12-20' WHERE NR = 3");
    for (int nr = 4; nr <= 40; ++nr) AddCustomer(nr, longText + " " + std::to_string(nr), nr % 2 ? "Bonn" : "K\xF6ln");
  }
};

const char* const kSelects[] = {
    "SELECT * FROM KUNDEN ORDER BY NR",
    "SELECT NOTIZ, BILD, SEIT, AKTIV, UMSATZ, ORT, NAME, NR FROM KUNDEN ORDER BY NR DESC",
    "SELECT NR * 2 AS DOPPELT, UMSATZ / 4 AS VIERTEL, NAME AS KURZ, 'fest' AS FEST, NR FROM KUNDEN ORDER BY NR",
};

void ExpectSame(const Value& got, const Value& want, const std::string& where) {
  EXPECT_EQ(got.kind(), want.kind()) << where;
  EXPECT_TRUE(got == want) << where << ": " << Text(got) << " / " << Text(want);
}

// A walk reads one column a row, then moves back reading every column from the last; later
// the rows are asked for whole, one of them after a column of it was read alone.
TEST_P(LazyColumnsTest, ColumnsReadLaterAsAtOnce) {
  for (const char* sql : kSelects) {
    const auto want = ReadAtOnce(sql);
    ASSERT_EQ(want.size(), 40u) << sql;
    db::QueryCursor q(*session, "TESTDB");
    q.SetSql(sql);
    q.Open();
    const int fields = q.FieldCount();
    ASSERT_EQ(static_cast<std::size_t>(fields), want[0].size()) << sql;
    for (std::size_t r = 0; !q.Eof(); q.Next(), ++r) {
      const int col = static_cast<int>(r % static_cast<std::size_t>(fields));
      ExpectSame(q.Field(col), want[r][static_cast<std::size_t>(col)], std::string(sql) + " row " + std::to_string(r));
    }
    for (std::size_t r = want.size(); r-- > 0; q.Prior()) {
      ASSERT_EQ(q.RecNo(), static_cast<int>(r));
      for (int col = fields; col-- > 0;)
        ExpectSame(q.Field(col), want[r][static_cast<std::size_t>(col)],
                   std::string(sql) + " back row " + std::to_string(r) + " col " + std::to_string(col));
    }
    q.Close();
    q.Open();
    q.Field(fields - 1);
    const std::vector<Value>* current = q.FieldValues();
    ASSERT_NE(current, nullptr);
    for (int col = 0; col < fields; ++col)
      ExpectSame((*current)[static_cast<std::size_t>(col)], want[0][static_cast<std::size_t>(col)], "whole row 0");
    for (int r = 1; r < 40; ++r) {
      const std::vector<Value>* row = q.RowAt(r);
      ASSERT_NE(row, nullptr);
      for (int col = 0; col < fields; ++col)
        ExpectSame((*row)[static_cast<std::size_t>(col)], want[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)],
                   std::string(sql) + " RowAt " + std::to_string(r));
    }
    EXPECT_EQ(q.RowAt(40), nullptr);
    // A column read alone after its row was asked for whole gives the same again.
    q.MoveTo(7);
    ExpectSame(q.Field(1), want[7][1], "after RowAt");
  }
}

// Values read from a row stay where they are while the cursor reads the rest of the result.
TEST_P(LazyColumnsTest, ValuesStayWhileTheWalkReadsOn) {
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql("SELECT NR, NAME, ORT FROM KUNDEN ORDER BY NR DESC");
  q.Open();
  const Value& name = q.Field(1);
  const Value& number = q.Field(0);
  const std::string firstName = name.AsText();
  ASSERT_GT(firstName.size(), 15u);
  std::int64_t sum = 0;
  for (; !q.Eof(); q.Next()) sum += q.Field(0).AsInt() + static_cast<std::int64_t>(q.Field(1).AsText().size());
  EXPECT_GT(sum, 0);
  EXPECT_EQ(q.RecordCount(), 40);
  EXPECT_EQ(name.AsText(), firstName);
  EXPECT_EQ(number.AsInt(), 40);
  q.First();
  EXPECT_EQ(&q.Field(1), &name);
  // Asked for whole, the row keeps the values read before where they are.
  ASSERT_NE(q.FieldValues(), nullptr);
  EXPECT_EQ((*q.FieldValues())[1].AsText(), firstName);
  EXPECT_EQ(&q.Field(1), &name);
}

// A row changed through the same database while the cursor stands on it, or after it moved
// on, reads as it was fetched, column by column and whole.
TEST_P(LazyColumnsTest, RowsReadAsFetchedWhileTheTableChanges) {
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql("SELECT NR, NAME, ORT FROM KUNDEN WHERE NR <= 3 ORDER BY NR");
  q.Open();
  const std::string first = q.Field(1).AsText();
  Db().ExecSql("UPDATE KUNDEN SET NAME = 'Neu', ORT = 'Anders' WHERE NR = 1");
  EXPECT_EQ(q.Field(1).AsText(), first);
  EXPECT_EQ(q.Field(2).AsText(), "K\xF6ln");
  q.Next();
  Db().ExecSql("UPDATE KUNDEN SET NAME = 'Neuer', ORT = 'Woanders' WHERE NR = 2");
  EXPECT_EQ(q.Field(0).AsInt(), 2);
  EXPECT_TRUE(q.Field(1).IsNull());
  q.Next();
  const std::vector<Value>* third = q.FieldValues();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ((*third)[1].AsText(), "Gesch\xE4" "ftsf\xFChrung Nord");
  q.First();
  EXPECT_EQ(q.Field(2).AsText(), "K\xF6ln");
  EXPECT_EQ(q.Field(1).AsText(), first);
}

// A walk that reads the columns of each row once, in one order or another, gets each cell
// where it read it again while on the row and after the cursor moved on and back; NULLs, a
// number written as text into a number field and a number's text in a text field as fetched.
TEST_P(LazyColumnsTest, EachCellReadOnceStaysWhereItWasRead) {
  Db().ExecSql("UPDATE KUNDEN SET NAME = '12.50', UMSATZ = '7.25' WHERE NR = 5");
  const std::string sql = "SELECT NR, NAME, UMSATZ, ORT, AKTIV FROM KUNDEN ORDER BY NR";
  const auto want = ReadAtOnce(sql);
  ASSERT_EQ(want.size(), 40u);
  ASSERT_EQ(want[4][2].kind(), Value::Kind::Float);
  EXPECT_EQ(want[4][2].AsFloat(), 7.25);
  EXPECT_EQ(want[4][1].AsText(), "12.50");
  EXPECT_TRUE(want[1][2].IsNull());
  const std::vector<std::vector<int>> orders = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {2, 0, 4}, {1, 1, 3, 3, 2}};
  for (const auto& order : orders) {
    db::QueryCursor q(*session, "TESTDB");
    q.SetSql(sql);
    q.Open();
    std::vector<std::vector<const Value*>> read(want.size(), std::vector<const Value*>(5, nullptr));
    for (std::size_t r = 0; !q.Eof(); q.Next(), ++r) {
      ASSERT_LT(r, want.size());
      for (const int col : order) {
        const auto c = static_cast<std::size_t>(col);
        const Value& cell = q.Field(col);
        if (read[r][c]) {
          EXPECT_EQ(&cell, read[r][c]) << "row " << r << " col " << col;
        }
        read[r][c] = &cell;
        ExpectSame(cell, want[r][c], "walk row " + std::to_string(r) + " col " + std::to_string(col));
      }
    }
    for (std::size_t r = 0; r < want.size(); ++r)
      for (const int col : order) {
        const auto c = static_cast<std::size_t>(col);
        ExpectSame(*read[r][c], want[r][c], "kept row " + std::to_string(r) + " col " + std::to_string(col));
      }
    q.MoveTo(4);
    for (int col = 0; col < 5; ++col) {
      const auto c = static_cast<std::size_t>(col);
      const Value& cell = q.Field(col);
      ExpectSame(cell, want[4][c], "back on row 4 col " + std::to_string(col));
      if (read[4][c]) {
        EXPECT_EQ(&cell, read[4][c]) << "row 4 col " << col;
      }
    }
    const std::vector<Value>* whole = q.FieldValues();
    ASSERT_NE(whole, nullptr);
    for (std::size_t c = 0; c < 5; ++c) ExpectSame((*whole)[c], want[4][c], "row 4 whole");
  }
}

// A field number outside the result, or any on a closed cursor, is refused as FieldDefAt
// refuses it.
TEST_P(LazyColumnsTest, FieldOutsideTheResultIsRefused) {
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql("SELECT NR, NAME FROM KUNDEN ORDER BY NR");
  EXPECT_EQ(ErrorText([&] { q.Field(0); }), ErrorText([&] { q.FieldDefAt(0); }));
  EXPECT_NE(ErrorText([&] { q.Field(0); }), "");
  q.Open();
  for (const int col : {-1, 2, 99}) {
    EXPECT_EQ(ErrorText([&] { q.Field(col); }), "Feld Nr. " + std::to_string(col) + " nicht gefunden") << col;
  }
  EXPECT_EQ(q.Field(1).AsText(), "M\xFCller");
}

INSTANTIATE_TEST_SUITE_P(Drivers, LazyColumnsTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
