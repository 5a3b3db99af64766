// Memo and graphic fields read by a query or a table cursor: short ones come with their row,
// longer ones are read by their ids; either way a query gives the values a table cursor
// reads, in the query's order, on every driver.
#include "platform/db/EngineFixture.h"

#include "db/QueryCursor.h"
#include "db/firebird/Connection.h"

#include <map>
#include <string>
#include <vector>

namespace dbtest {
namespace {

using db::Value;

struct Note {
  int nr;
  std::string text;  // "" for none
  std::string picture;
};

std::string Pattern(std::size_t length, int seed) {
  std::string s;
  for (std::size_t i = 0; i < length; ++i) s += static_cast<char>("abcäöü €\r\n"[(i + static_cast<std::size_t>(seed)) % 10]);
  return s;
}

std::string Binary(std::size_t length) {
  std::string s;
  for (std::size_t i = 0; i < length; ++i) s += static_cast<char>(i * 37 % 256);
  return s;
}

const std::vector<Note>& Notes() {
  static const std::vector<Note> notes = {
      {1, "", ""},
      {2, "kurz äöü €\r\nZeile 2", std::string("\0\xff\x01", 3)},
      {3, std::string(2047, 'x'), Binary(2048)},
      {4, Pattern(2048, 1), Binary(2049)},
      {5, Pattern(2049, 2), Binary(300)},
      {6, Pattern(40000, 3), Binary(70000)},
  };
  return notes;
}

class FbInlineBlobsTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    db::TableDef def;
    def.name = "NOTIZEN";
    def.fields = {{"NR", db::ftInteger}, {"TEXT1", db::ftMemo, 10}, {"BILD", db::ftGraphic, 10}};
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"NR"};
    def.indexes = {primary};
    Db().CreateTable(def);
    for (const Note& n : Notes()) Add(n);
  }

  void Add(const Note& n) {
    Db().ExecSql("INSERT INTO NOTIZEN (NR, TEXT1, BILD) VALUES (?, ?, ?)",
                 {Value::Int(n.nr), n.text.empty() ? Value() : Value::Text(n.text),
                  n.picture.empty() ? Value() : Value::Bytes(n.picture)});
  }
};

TEST_P(FbInlineBlobsTest, QueriesGiveTheMemosTheTableCursorReads) {
  // The table cursor's values by number: memos read by their ids on the server.
  std::map<int, std::pair<Value, Value>> stored;
  db::TableCursor t(*session, "TESTDB", "NOTIZEN");
  t.Open();
  for (t.First(); !t.Eof(); t.Next())
    stored[static_cast<int>(t.FieldByName("NR").AsInt())] = {t.FieldByName("TEXT1"), t.FieldByName("BILD")};
  t.Close();
  ASSERT_EQ(stored.size(), Notes().size());
  for (const Note& n : Notes()) {
    SCOPED_TRACE(n.nr);
    EXPECT_EQ(stored[n.nr].first.IsNull(), n.text.empty());
    EXPECT_EQ(stored[n.nr].first.AsText(), n.text);
    EXPECT_EQ(stored[n.nr].second.IsNull(), n.picture.empty());
    EXPECT_EQ(stored[n.nr].second.AsText(), n.picture);
  }
  struct Query {
    const char* sql;
    std::vector<Value> params;
    int nrColumn, textColumn, pictureColumn;
    std::vector<int> order;
  };
  const Query queries[] = {
      {"SELECT * FROM NOTIZEN ORDER BY NR", {}, 0, 1, 2, {1, 2, 3, 4, 5, 6}},
      {"SELECT BILD, NR, TEXT1 FROM NOTIZEN WHERE NR >= ? ORDER BY NR DESC", {Value::Int(2)}, 1, 2, 0,
       {6, 5, 4, 3, 2}},
      {"SELECT N.TEXT1, M.BILD AS ANDERES, N.NR FROM NOTIZEN N JOIN NOTIZEN M ON M.NR = N.NR ORDER BY N.NR DESC", {}, 2,
       0, 1, {6, 5, 4, 3, 2, 1}},
      // Two columns of one name: no derived table over it, the memos read by their ids.
      {"SELECT N.NR, N.TEXT1, M.TEXT1, N.BILD FROM NOTIZEN N JOIN NOTIZEN M ON M.NR = N.NR ORDER BY N.NR", {}, 0, 2, 3,
       {1, 2, 3, 4, 5, 6}},
  };
  for (const Query& q : queries) {
    SCOPED_TRACE(q.sql);
    db::QueryCursor query(*session, "TESTDB");
    query.SetSql(q.sql);
    query.SetParams(q.params);
    for (int pass = 0; pass < 2; ++pass) {
      query.Open();
      std::vector<int> order;
      for (; !query.Eof(); query.Next()) {
        const int nr = static_cast<int>(query.Field(q.nrColumn).AsInt());
        order.push_back(nr);
        const Value text = query.Field(q.textColumn), picture = query.Field(q.pictureColumn);
        EXPECT_EQ(text.IsNull(), stored[nr].first.IsNull()) << nr;
        EXPECT_EQ(text.AsText(), stored[nr].first.AsText()) << nr;
        EXPECT_EQ(picture.IsNull(), stored[nr].second.IsNull()) << nr;
        EXPECT_EQ(picture.AsText(), stored[nr].second.AsText()) << nr;
      }
      query.Close();
      EXPECT_EQ(order, q.order);
    }
  }
}

// Once a memo column was read by its id, lists of rows with short memos of it ask the server
// for no memo of their own: the query run again, another query, a table cursor.
TEST_P(FbInlineBlobsTest, ShortMemosComeWithTheirRowsOnceTheirColumnWasRead) {
  if (!OnServer()) GTEST_SKIP() << "the server's requests";
  constexpr int kRows = 40;
  for (int nr = 100; nr < 100 + kRows; ++nr) Add({nr, "Notiz " + std::to_string(nr), Binary(static_cast<std::size_t>(nr))});
  const auto expectRow = [](int row, const Value& text, const Value& picture) {
    EXPECT_EQ(text.AsText(), "Notiz " + std::to_string(100 + row));
    EXPECT_EQ(picture.AsText(), Binary(static_cast<std::size_t>(100 + row)));
  };
  const auto query = [&](const std::string& sql) {
    db::QueryCursor q(*session, "TESTDB");
    q.SetSql(sql);
    const std::uint64_t start = db::fb::Requests();
    int rows = 0;
    for (q.Open(); !q.Eof(); q.Next(), ++rows) expectRow(rows, q.FieldByName("TEXT1"), q.FieldByName("BILD"));
    q.Close();
    EXPECT_EQ(rows, kRows);
    return db::fb::Requests() - start;
  };
  // A fetch a row and a few for the statement; reading a memo by its id takes three or more.
  const auto few = static_cast<std::uint64_t>(2 * kRows);
  const std::string list = "SELECT NR, TEXT1, BILD FROM NOTIZEN WHERE NR >= 100 ORDER BY NR";
  EXPECT_GT(query(list), few);
  EXPECT_LT(query(list), few);
  EXPECT_LT(query("SELECT BILD, TEXT1 FROM NOTIZEN WHERE NR >= 100 ORDER BY NR"), few);
  db::TableCursor t(*session, "TESTDB", "NOTIZEN");
  t.Open();
  t.FindKey({Value::Int(100)});
  const std::uint64_t start = db::fb::Requests();
  int rows = 0;
  for (; !t.Eof(); t.Next(), ++rows) expectRow(rows, t.FieldByName("TEXT1"), t.FieldByName("BILD"));
  EXPECT_EQ(rows, kRows);
  EXPECT_LT(db::fb::Requests() - start, few);
}

INSTANTIATE_TEST_SUITE_P(Drivers, FbInlineBlobsTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
