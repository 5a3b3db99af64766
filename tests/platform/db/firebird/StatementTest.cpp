#include "FbTestServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace db::fb;
using ::testing::HasSubstr;

class FbStatement : public fbtest::FbDatabaseTest {};

TEST_F(FbStatement, Windows1252TextPassesUnchanged) {
  Exec("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(130), C CHAR(8))");
  // Every byte that Windows-1252 defines above 0x7F, umlauts and the euro sign among them.
  std::string all;
  for (int b = 0x80; b <= 0xFF; ++b)
    if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) all += static_cast<char>(b);
  const std::string texts[] = {"Müller & Söhne", "Größe 5 €", "ÄÖÜäöüß", all};
  std::int64_t id = 0;
  for (const std::string& text : texts) Exec("INSERT INTO T (ID, V, C) VALUES (?, ?, ?)", {++id, text, text.substr(0, 8)});
  id = 0;
  for (const std::string& text : texts) {
    Transaction tx(*db);
    Statement st(*db, tx, "SELECT V, C, CHAR_LENGTH(V) FROM T WHERE ID = ?");
    st.Execute(tx, {++id});
    ASSERT_TRUE(st.Fetch());
    EXPECT_EQ(st.CurrentRow()[0], Value(text));
    // CHAR keeps its trailing blanks.
    std::string padded = text.substr(0, 8);
    padded.resize(8, ' ');
    EXPECT_EQ(st.CurrentRow()[1], Value(padded));
    EXPECT_EQ(st.CurrentRow()[2], Value(static_cast<std::int64_t>(text.size())));
  }
  EXPECT_EQ(One("SELECT UPPER(V) FROM T WHERE ID = 1"), Value(std::string("MÜLLER & SÖHNE")));
}

TEST_F(FbStatement, NumericValuesStayExact) {
  Exec("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, BETRAG NUMERIC(18,4), MENGE NUMERIC(9,2), K SMALLINT)");
  const Decimal values[] = {
      {1, 4}, {-1, 4}, {123456789012345678, 4}, {-999999999999999999, 4}, {0, 4},
  };
  std::int64_t id = 0;
  for (const Decimal& d : values) Exec("INSERT INTO T (ID, BETRAG) VALUES (?, ?)", {++id, d});
  id = 0;
  for (const Decimal& d : values) EXPECT_EQ(One("SELECT BETRAG FROM T WHERE ID = ?", {++id}), Value(d)) << d.ToString();
  // Ten times 0.1 is 1, not 0.9999999.
  for (int i = 0; i < 10; ++i) Exec("UPDATE T SET MENGE = COALESCE(MENGE, 0) + ? WHERE ID = 1", {Decimal{1, 1}});
  EXPECT_EQ(One("SELECT MENGE FROM T WHERE ID = 1"), Value(Decimal{100, 2}));
  // Another scale, a text and a plain integer convert to the column's scale.
  Exec("UPDATE T SET BETRAG = ?, MENGE = ?, K = ? WHERE ID = 2", {Decimal{125, 1}, std::string("7.25"), std::int64_t{-3}});
  Transaction tx(*db);
  Statement st(*db, tx, "SELECT BETRAG, MENGE, K FROM T WHERE ID = 2");
  st.Execute(tx);
  ASSERT_TRUE(st.Fetch());
  EXPECT_EQ(st.CurrentRow(), (Row{Decimal{125000, 4}, Decimal{725, 2}, std::int64_t{-3}}));
}

TEST_F(FbStatement, DatesAndTimesRoundTrip) {
  Exec("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, D DATE, Z TIME, TS TIMESTAMP)");
  const Date dates[] = {{1, 1, 1}, {1858, 11, 17}, {1899, 12, 30}, {2000, 2, 29}, {2003, 2, 1}, {9999, 12, 31}};
  std::int64_t id = 0;
  for (const Date& d : dates)
    Exec("INSERT INTO T VALUES (?, ?, ?, ?)", {++id, d, Time{23, 59, 58, 9999}, Timestamp{d, Time{12, 0, 1, 5}}});
  id = 0;
  for (const Date& d : dates) {
    Transaction tx(*db);
    Statement st(*db, tx, "SELECT D, Z, TS, EXTRACT(YEAR FROM D), EXTRACT(DAY FROM D) FROM T WHERE ID = ?");
    st.Execute(tx, {++id});
    ASSERT_TRUE(st.Fetch());
    EXPECT_EQ(st.CurrentRow(), (Row{d, Time{23, 59, 58, 9999}, Timestamp{d, Time{12, 0, 1, 5}},
                                    std::int64_t{d.year}, std::int64_t{d.day}}));
  }
  // A German date text converts where the parameter is a date.
  EXPECT_EQ(One("SELECT ID FROM T WHERE D = ?", {std::string("01.02.2003")}), Value(std::int64_t{5}));
  EXPECT_THROW(Exec("INSERT INTO T (ID, D) VALUES (99, ?)", {Date{2001, 2, 29}}), Error);
}

TEST_F(FbStatement, ColumnsDescribeTypeSizeScaleAndNullability) {
  Exec("CREATE TABLE KUNDE (NR INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) NOT NULL, KZ CHAR(3), "
       "SALDO NUMERIC(18,4), RABATT DECIMAL(5,2), GEB DATE, MEMO BLOB SUB_TYPE TEXT, BILD BLOB SUB_TYPE 0, "
       "AKTIV BOOLEAN, F DOUBLE PRECISION, K SMALLINT, B BIGINT)");
  Transaction tx(*db);
  Statement st(*db, tx, "SELECT NR, NAME, KZ, SALDO, RABATT, GEB, MEMO, BILD, AKTIV, F, K, B, NAME AS N2 FROM KUNDE");
  EXPECT_EQ(st.Type(), StatementType::Select);
  const struct {
    const char* name;
    ColumnType type;
    int size;
    int scale;
    bool nullable;
  } expected[] = {
      {"NR", ColumnType::Integer, 4, 0, false},   {"NAME", ColumnType::VarChar, 40, 0, false},
      {"KZ", ColumnType::Char, 3, 0, true},       {"SALDO", ColumnType::BigInt, 8, 4, true},
      {"RABATT", ColumnType::Integer, 4, 2, true}, {"GEB", ColumnType::Date, 4, 0, true},
      {"MEMO", ColumnType::Blob, 8, 0, true},     {"BILD", ColumnType::Blob, 8, 0, true},
      {"AKTIV", ColumnType::Boolean, 1, 0, true}, {"F", ColumnType::Double, 8, 0, true},
      {"K", ColumnType::SmallInt, 2, 0, true},    {"B", ColumnType::BigInt, 8, 0, true},
  };
  ASSERT_EQ(st.Columns().size(), std::size(expected) + 1);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const Column& c = st.Columns()[i];
    EXPECT_EQ(c.name, expected[i].name);
    EXPECT_EQ(c.relation, "KUNDE");
    EXPECT_EQ(c.type, expected[i].type) << c.name;
    EXPECT_EQ(c.size, expected[i].size) << c.name;
    EXPECT_EQ(c.scale, expected[i].scale) << c.name;
    EXPECT_EQ(c.nullable, expected[i].nullable) << c.name;
  }
  EXPECT_EQ(st.Columns()[6].subType, 1);  // text
  EXPECT_EQ(st.Columns()[7].subType, 0);  // binary
  EXPECT_EQ(st.Columns().back().name, "NAME");
  EXPECT_EQ(st.Columns().back().alias, "N2");
}

TEST_F(FbStatement, NullsAndBooleansBindBothWays) {
  Exec("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, S VARCHAR(10), N NUMERIC(18,4), D DATE, B BOOLEAN)");
  Exec("INSERT INTO T VALUES (?, ?, ?, ?, ?)", {std::int64_t{1}, std::monostate{}, std::monostate{}, std::monostate{}, true});
  Exec("INSERT INTO T VALUES (?, ?, ?, ?, ?)", {std::int64_t{2}, std::string(), Decimal{0, 4}, Date{2020, 1, 1}, false});
  Transaction tx(*db);
  Statement st(*db, tx, "SELECT S, N, D, B FROM T ORDER BY ID");
  st.Execute(tx);
  ASSERT_TRUE(st.Fetch());
  EXPECT_EQ(st.CurrentRow(), (Row{std::monostate{}, std::monostate{}, std::monostate{}, true}));
  ASSERT_TRUE(st.Fetch());
  // An empty text is not NULL on this server.
  EXPECT_EQ(st.CurrentRow(), (Row{std::string(), Decimal{0, 4}, Date{2020, 1, 1}, false}));
  EXPECT_FALSE(st.Fetch());
  EXPECT_FALSE(st.Fetch());
}

TEST_F(FbStatement, RowsComeInBatchesAndTheStatementRunsAgain) {
  Exec("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)");
  for (std::int64_t i = 1; i <= 10; ++i) Exec("INSERT INTO T VALUES (?)", {i});
  Transaction tx(*db);
  Statement st(*db, tx, "SELECT ID FROM T WHERE ID > ? ORDER BY ID");
  ASSERT_EQ(st.Params().size(), 1u);
  EXPECT_EQ(st.Params()[0].type, ColumnType::Integer);
  st.Execute(tx, {std::int64_t{0}});
  std::vector<Row> rows;
  EXPECT_EQ(st.FetchBatch(4, rows), 4u);
  EXPECT_EQ(st.FetchBatch(4, rows), 4u);
  EXPECT_EQ(st.FetchBatch(4, rows), 2u);
  EXPECT_EQ(st.FetchBatch(4, rows), 0u);
  ASSERT_EQ(rows.size(), 10u);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], (Row{static_cast<std::int64_t>(i + 1)}));
  // Executing again, in the middle of a cursor, starts over with the new parameter.
  st.Execute(tx, {std::int64_t{5}});
  ASSERT_TRUE(st.Fetch());
  st.Execute(tx, {std::int64_t{8}});
  rows.clear();
  EXPECT_EQ(st.FetchBatch(100, rows), 2u);
  EXPECT_EQ(rows.front(), (Row{std::int64_t{9}}));
}

TEST_F(FbStatement, AFirstRowComesWithItsExecution) {
  Exec("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10))");
  for (std::int64_t i = 1; i <= 3; ++i) Exec("INSERT INTO T VALUES (?, ?)", {i, "v" + std::to_string(i)});
  Transaction tx(*db);
  Statement st(*db, tx, "SELECT FIRST 1 ID, V FROM T WHERE ID >= ? ORDER BY ID");
  struct Case {
    std::int64_t from;
    std::optional<Row> row;
  };
  const Case cases[] = {{2, Row{std::int64_t{2}, std::string("v2")}}, {9, std::nullopt},
                        {1, Row{std::int64_t{1}, std::string("v1")}}, {3, Row{std::int64_t{3}, std::string("v3")}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    const std::uint64_t before = Requests();
    ASSERT_EQ(st.ExecuteFirstRow(tx, {c.from}), c.row.has_value());
    EXPECT_EQ(Requests() - before, 1u);
    if (c.row) {
      EXPECT_EQ(st.CurrentRow(), *c.row);
    }
    EXPECT_FALSE(st.Fetch());  // no cursor left open
  }
  // Run as a cursor afterwards, the same statement still gives its rows.
  st.Execute(tx, {std::int64_t{2}});
  ASSERT_TRUE(st.Fetch());
  EXPECT_EQ(st.CurrentRow().at(0), Value(std::int64_t{2}));
  Statement update(*db, tx, "UPDATE T SET V = 'x'");
  EXPECT_THROW((void)update.ExecuteFirstRow(tx), Error);
}

TEST_F(FbStatement, RowsAffectedCountsTheChange) {
  Exec("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, N INTEGER)");
  for (std::int64_t i = 1; i <= 5; ++i) Exec("INSERT INTO T VALUES (?, 0)", {i});
  Transaction tx(*db);
  Statement update(*db, tx, "UPDATE T SET N = 1 WHERE ID <= ?");
  EXPECT_EQ(update.Type(), StatementType::Update);
  update.Execute(tx, {std::int64_t{3}});
  EXPECT_EQ(update.RowsAffected(), 3);
  Statement remove(*db, tx, "DELETE FROM T WHERE ID = 99");
  remove.Execute(tx);
  EXPECT_EQ(remove.RowsAffected(), 0);
  tx.Commit();
}

TEST_F(FbStatement, ErrorsSayWhatFailedInGermanAndKeepTheServersText) {
  Exec("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(5))");
  Transaction tx(*db);
  try {
    Statement st(*db, tx, "SELEKT * FROM T");
    FAIL() << "a misspelt statement prepared";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("SQL-Anweisung kann nicht vorbereitet werden:\n"));
    EXPECT_THAT(e.what(), HasSubstr("Token unknown"));
    EXPECT_EQ(e.SqlCode(), -104);
  }
  try {
    Statement st(*db, tx, "SELECT FEHLT FROM T");
    FAIL();
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("FEHLT"));
  }
  Statement insert(*db, tx, "INSERT INTO T VALUES (?, ?)");
  EXPECT_THROW(insert.Execute(tx, {std::int64_t{1}}), Error);  // one parameter short
  try {
    insert.Execute(tx, {std::int64_t{1}, std::string("zu lang")});
    FAIL() << "a text longer than its column was stored";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("SQL-Anweisung kann nicht ausgeführt werden:\n"));
    EXPECT_THAT(e.what(), HasSubstr("truncation"));
  }
}

}  // namespace
