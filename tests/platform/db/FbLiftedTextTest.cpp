// A module's texts with their values written in: on the server they run by their shape with
// the values bound, yet every value means what it means written in, and a value that would
// be read otherwise when bound runs as written. Results are the same on every driver.
#include "platform/db/EngineFixture.h"

#include "db/QueryCursor.h"
#include "db/firebird/Connection.h"
#include "db/firebird/engine/FbDriver.h"

#include <string>
#include <vector>

namespace dbtest {
namespace {

using db::fb::ColumnType;

db::fb::Column Place(ColumnType type, int size = 0, int scale = 0) {
  db::fb::Column c;
  c.type = type;
  c.size = size;
  c.scale = scale;
  return c;
}

TEST(FbLiftedText, ValuesAreBoundOnlyWhereTheServerReadsThemAsWritten) {
  struct Case {
    const char* what;
    db::firebird::LiftedValue value;
    db::fb::Column place;
    bool bound;
  };
  const Case cases[] = {
      {"text that fits", {true, "Bonn"}, Place(ColumnType::VarChar, 4), true},
      {"text into CHAR", {true, "A"}, Place(ColumnType::Char, 1), true},
      {"text longer than the place", {true, "Bonn!"}, Place(ColumnType::VarChar, 4), false},
      {"date text", {true, "2005-05-14"}, Place(ColumnType::Date), true},
      {"timestamp text", {true, "2005-05-14"}, Place(ColumnType::Timestamp), true},
      {"text beside a number", {true, "12"}, Place(ColumnType::Integer), false},
      {"text into a memo", {true, "Notiz"}, Place(ColumnType::Blob), false},
      {"text beside a logical", {true, "J"}, Place(ColumnType::Boolean), false},
      {"whole number", {false, "10001"}, Place(ColumnType::Integer), true},
      {"decimals beside a whole number", {false, "12.5"}, Place(ColumnType::Integer), false},
      {"decimals as the place has", {false, "12.50"}, Place(ColumnType::BigInt, 0, 2), true},
      {"fewer decimals", {false, "12.5"}, Place(ColumnType::BigInt, 0, 2), true},
      {"more decimals than the place", {false, "12.505"}, Place(ColumnType::BigInt, 0, 2), false},
      {"SMALLINT's largest", {false, "32767"}, Place(ColumnType::SmallInt), true},
      {"past SMALLINT", {false, "32768"}, Place(ColumnType::SmallInt), false},
      {"past INTEGER", {false, "2147483648"}, Place(ColumnType::Integer), false},
      {"past INTEGER by the scale", {false, "21474837"}, Place(ColumnType::Integer, 0, 2), false},
      {"18 digits into BIGINT", {false, "999999999999999999"}, Place(ColumnType::BigInt), true},
      {"number into DOUBLE", {false, "0.1"}, Place(ColumnType::Double), true},
      {"exponent", {false, "1e5"}, Place(ColumnType::Double), false},
      {"number beside a text", {false, "12"}, Place(ColumnType::VarChar, 10), false},
      {"number into FLOAT", {false, "0.1"}, Place(ColumnType::Float), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(db::firebird::LiftedParam(c.value, c.place).has_value(), c.bound);
  }
  // Bound exactly as written: a scaled number, a text as it is.
  EXPECT_EQ(db::firebird::LiftedParam({false, "12.50"}, Place(ColumnType::BigInt, 0, 2)),
            std::optional<db::fb::Value>(db::fb::Decimal{1250, 2}));
  EXPECT_EQ(db::firebird::LiftedParam({true, "O'Neil"}, Place(ColumnType::VarChar, 10)),
            std::optional<db::fb::Value>(std::string("O'Neil")));
}

TEST(FbLiftedText, TheShapeHasAParameterForEachValue) {
  db::LiftedShapes shapes{db::LiftedStatements::WritesAndSelects};
  struct Case {
    const char* sql;
    const char* shape;  // "" for none
    std::vector<std::string> values;
  };
  const Case cases[] = {
      {"Select * from \"FA_POS\" Where \"NR\"= 10001 order by \"POS\" ASC",
       "Select * from \"FA_POS\" Where \"NR\"= ? order by \"POS\" ASC", {"10001"}},
      {"  select A from T where B = 'x''y' and C >= 2.50", "  select A from T where B = ? and C >= ?", {"x'y", "2.50"}},
      {"UPDATE T SET A = 3, B = 'b' WHERE C = 7", "UPDATE T SET A = ?, B = ? WHERE C = ?", {"3", "b", "7"}},
      {"INSERT INTO T (A, B) VALUES (1, 'z')", "INSERT INTO T (A, B) VALUES (?, ?)", {"1", "z"}},
      {"SELECT FIRST 10 A FROM T", "", {}},
      {"SELECT A FROM T WHERE B = ? AND C = 1", "", {}},
      {"SELECTA FROM T WHERE B = 1", "", {}},
      {"SELECT A FROM T WHERE B IN (1, 2)", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    const std::optional<db::firebird::LiftedText> lifted = db::firebird::LiftText(shapes, c.sql);
    ASSERT_EQ(lifted.has_value(), *c.shape != '\0');
    if (!lifted) continue;
    EXPECT_EQ(lifted->sql, c.shape);
    std::vector<std::string> values;
    for (const auto& v : lifted->values) values.push_back(v.spelled);
    EXPECT_EQ(values, c.values);
  }
}

class FbLiftedTextTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    db::TableDef def;
    def.name = "BELEGE";
    def.fields = {{"NR", db::ftInteger}, {"NAME", db::ftString, 8}, {"BETRAG", db::ftBCD, 2},
                  {"KURS", db::ftFloat}, {"DATUM", db::ftDate}, {"KLEIN", db::ftSmallint}};
    def.fields[2].precision = 15;
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"NR"};
    def.indexes = {primary};
    Db().CreateTable(def);
    for (int nr = 1; nr <= 3; ++nr)
      Db().ExecSql("INSERT INTO BELEGE (NR, NAME, BETRAG, KURS, DATUM, KLEIN) VALUES (" + std::to_string(nr) +
                   ", 'Beleg " + std::to_string(nr) + "', " + std::to_string(nr) + "2.5, 0.1, '14.05.2005', 1)");
  }

  // The NR of the rows the query finds, in its order; or the error's text.
  std::string Numbers(db::QueryCursor& query, const std::string& sql) {
    const std::string error = ErrorText([&] {
      query.SetSql(sql);
      query.Open();
    });
    return error + Rows(query);
  }

  static std::string Rows(db::QueryCursor& query) {
    std::string out;
    if (!query.Active()) return out;
    for (; !query.Eof(); query.Next()) out += (out.empty() ? "" : " ") + Text(query.FieldByName("NR"));
    query.Close();
    return out;
  }
};

TEST_P(FbLiftedTextTest, EachValueFindsWhatItFindsWrittenIn) {
  db::QueryCursor query(*session, "TESTDB");
  struct Case {
    const char* where;
    const char* found;
  };
  const Case cases[] = {
      {"NR = 2", "2"},
      {"NR = 3", "3"},
      {"NR >= 2", "2 3"},
      {"NR = 2.5", ""},           // not rounded to a whole number
      {"NR < 2.5", "1 2"},
      {"BETRAG = 22.5", "2"},
      {"BETRAG = 22.50", "2"},
      {"BETRAG = 22.501", ""},    // not rounded to the field's decimals
      {"BETRAG > 12.499", "1 2 3"},
      {"KURS = 0.1", "1 2 3"},
      {"NAME = 'Beleg 2'", "2"},
      {"NAME = 'Beleg 2 und mehr'", ""},  // longer than the field: no row, no error
      {"NAME = 'beleg 2'", ""},
      {"DATUM = '14.05.2005'", "1 2 3"},
      {"DATUM > '13.05.2005' AND NR = 1", "1"},
      {"KLEIN = 40000", ""},      // past SMALLINT: no row, no error
      {"KLEIN = 1 AND NR = 3", "3"},
  };
  // Each twice: the second run takes the statement the first gave back.
  for (int pass = 0; pass < 2; ++pass)
    for (const Case& c : cases) {
      SCOPED_TRACE(c.where);
      EXPECT_EQ(Numbers(query, std::string("SELECT NR FROM BELEGE WHERE ") + c.where + " ORDER BY NR"), c.found);
    }
}

TEST_P(FbLiftedTextTest, WritesStoreTheValuesWrittenIn) {
  Db().StartTransaction(db::Isolation::ReadCommitted);
  for (int nr = 1; nr <= 3; ++nr)
    EXPECT_EQ(Db().ExecSql("UPDATE BELEGE SET NAME = 'Neu " + std::to_string(nr) + "', BETRAG = " +
                           std::to_string(nr) + ".25, KURS = 1.5, DATUM = '0" + std::to_string(nr) +
                           ".06.2005' WHERE NR = " + std::to_string(nr)),
              1);
  EXPECT_EQ(Db().ExecSql("INSERT INTO BELEGE (NR, NAME, BETRAG, KURS, KLEIN) VALUES (4, 'Vier', 0.125, 2, 7)"), 1);
  Db().Commit();
  db::QueryCursor query(*session, "TESTDB");
  query.SetSql("SELECT NR, NAME, BETRAG, KURS, DATUM FROM BELEGE ORDER BY NR");
  query.Open();
  std::vector<std::string> rows;
  for (; !query.Eof(); query.Next()) {
    std::string row;
    for (const char* f : {"NR", "NAME", "BETRAG", "KURS"}) row += Text(query.FieldByName(f)) + " ";
    row += query.FieldByName("DATUM").IsNull() ? "-" : "D";
    rows.push_back(row);
  }
  query.Close();
  // The server rounds 0.125 to the field's decimals, as it rounds the number written in;
  // sqlite keeps it.
  const std::string fourth = OnServer() ? "4 Vier 0.130000 2.000000 -" : "4 Vier 0.125000 2.000000 -";
  EXPECT_EQ(rows, (std::vector<std::string>{"1 Neu 1 1.250000 1.500000 D", "2 Neu 2 2.250000 1.500000 D",
                                           "3 Neu 3 3.250000 1.500000 D", fourth}));
  EXPECT_EQ(Numbers(query, "SELECT NR FROM BELEGE WHERE DATUM = '02.06.2005'"), "2");
  // A text longer than its field fails as written in, and changes nothing.
  EXPECT_NE(ErrorText([&] { Db().ExecSql("UPDATE BELEGE SET NAME = 'viel zu lang' WHERE NR = 1"); }), "");
  EXPECT_EQ(Numbers(query, "SELECT NR FROM BELEGE WHERE NAME = 'Neu 1'"), "1");
}

// Two queries of one shape open at once each read their own rows; a field added between
// runs of a shape is in the next one's result.
TEST_P(FbLiftedTextTest, QueriesOfOneShapeKeepTheirOwnStatements) {
  db::QueryCursor first(*session, "TESTDB");
  db::QueryCursor second(*session, "TESTDB");
  first.SetSql("SELECT NR FROM BELEGE WHERE NR >= 1 ORDER BY NR");
  second.SetSql("SELECT NR FROM BELEGE WHERE NR >= 3 ORDER BY NR");
  first.Open();
  second.Open();
  EXPECT_EQ(Rows(second), "3");
  EXPECT_EQ(Rows(first), "1 2 3");
  db::AlterClause add;
  add.add = true;
  add.field = {"MENGE", db::ftInteger};
  Db().AlterTable("BELEGE", {add});
  first.SetSql("SELECT * FROM BELEGE WHERE NR = 2");
  first.Open();
  EXPECT_EQ(first.FieldCount(), 7);
  first.Close();
  EXPECT_EQ(ErrorText([&] { Db().DropTable("BELEGE"); }), "");
}

// The texts of one shape after the first are neither prepared nor translated by their lookups
// again: each asks the server the same.
TEST_P(FbLiftedTextTest, TextsOfOneShapeAskTheServerAlike) {
  if (!OnServer()) GTEST_SKIP() << "the server's requests";
  db::QueryCursor query(*session, "TESTDB");
  std::uint64_t asked[3] = {};
  for (int nr = 1; nr <= 3; ++nr) {
    const std::uint64_t start = db::fb::Requests();
    EXPECT_EQ(Numbers(query, "SELECT NR FROM BELEGE WHERE NR = " + std::to_string(nr)), std::to_string(nr));
    asked[nr - 1] = db::fb::Requests() - start;
  }
  EXPECT_EQ(asked[1], asked[2]);
  EXPECT_LT(asked[1], asked[0]);
}

INSTANTIATE_TEST_SUITE_P(Drivers, FbLiftedTextTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
