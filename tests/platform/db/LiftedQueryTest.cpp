// A query cursor's select with its values written in gives the rows the same text gives when
// prepared as written, also where a value's kind differs from its column's, and texts that
// differ only in their values, read one after the other or at once, each give their own rows;
// on every driver.
#include "platform/db/EngineFixture.h"

#include "db/Collation.h"
#include "db/Driver.h"
#include "db/QueryCursor.h"

namespace dbtest {
namespace {

using db::Value;

class LiftedQueryTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    CreateCustomers();
    AddCustomer(1, "M\xFCller", "K\xF6ln");
    AddCustomer(2, "Meier", "Bonn");
    AddCustomer(3, "Schmitz", "K\xF6ln");
    AddCustomer(4, "O'Neill", "Bonn");
    AddCustomer(5, "12", "007");
    AddCustomer(6, "7", "12.5");
    Db().ExecSql("UPDATE KUNDEN SET UMSATZ = NR * 2.5");
  }

  // The rows of the text prepared as written, every column as text.
  std::vector<std::string> AsWritten(const std::string& sql) {
    auto stmt = Db().PrepareStatement(Db().TranslateSql(sql));
    std::vector<std::string> rows;
    while (stmt->Step()) {
      std::string row;
      for (int c = 0; c < stmt->ColumnCount(); ++c)
        if (!db::SameText(stmt->ColumnName(c), Db().Conn().RowIdColumn())) row += Text(stmt->Column(c)) + "|";
      rows.push_back(row);
    }
    return rows;
  }

  static std::vector<std::string> Rows(db::QueryCursor& q) {
    std::vector<std::string> rows;
    for (q.First(); !q.Eof(); q.Next()) {
      std::string row;
      for (int c = 0; c < q.FieldCount(); ++c) row += Text(q.Field(c)) + "|";
      rows.push_back(row);
    }
    return rows;
  }
};

struct Case {
  const char* sql;
  std::size_t rows;  // how many the data gives
  bool anyDriver;    // false: a text against a number column the server cannot convert
};

const Case kCases[] = {
    {"SELECT NR, NAME FROM KUNDEN WHERE NR = 2", 1, true},
    {"SELECT NR, NAME FROM KUNDEN WHERE NR = 5", 1, true},
    {"SELECT NR, NAME FROM KUNDEN WHERE NR = '3'", 1, true},
    {"SELECT NR, NAME FROM KUNDEN WHERE NR >= 2.5 ORDER BY NR", 4, true},
    {"SELECT NR, NAME FROM KUNDEN WHERE NR >= 4.5 ORDER BY NR", 2, true},
    {"SELECT * FROM KUNDEN WHERE NAME = 'O''Neill'", 1, true},
    {"SELECT * FROM KUNDEN WHERE NAME = 'M\xFCller'", 1, true},
    {"SELECT NR FROM KUNDEN WHERE ORT <> 'Bonn' AND NR < 4 ORDER BY NR", 2, true},
    {"SELECT NR FROM KUNDEN WHERE UMSATZ > 7.5 ORDER BY NR", 3, true},
    {"SELECT NR FROM KUNDEN WHERE UMSATZ = '5' ORDER BY NR", 1, true},
    {"SELECT NR FROM KUNDEN WHERE NAME = 12", 1, false},
    {"SELECT NR FROM KUNDEN WHERE NAME = 7", 1, false},
    {"SELECT NR FROM KUNDEN WHERE ORT = 7", 0, false},
    {"SELECT NR FROM KUNDEN WHERE ORT = 12.5", 1, false},
    {"SELECT NR FROM KUNDEN WHERE NAME > 'M' ORDER BY NR", 4, true},
};

// One cursor through every text, twice over, and a second cursor open on a text of the same
// shape as the first one's.
TEST_P(LiftedQueryTest, RowsAsTheTextGivesThem) {
  db::QueryCursor q(*session, "TESTDB");
  for (int round = 0; round < 2; ++round)
    for (const Case& c : kCases) {
      if (!c.anyDriver && OnServer()) continue;
      const auto want = AsWritten(c.sql);
      EXPECT_EQ(want.size(), c.rows) << c.sql;
      q.SetSql(c.sql);
      q.Open();
      EXPECT_EQ(Rows(q), want) << c.sql << " round " << round;
      q.Close();
    }
  db::QueryCursor other(*session, "TESTDB");
  q.SetSql("SELECT NR, NAME FROM KUNDEN WHERE NR = 2");
  other.SetSql("SELECT NR, NAME FROM KUNDEN WHERE NR = 4");
  q.Open();
  other.Open();
  EXPECT_EQ(q.Field(1).AsText(), "Meier");
  EXPECT_EQ(other.Field(1).AsText(), "O'Neill");
  q.Close();
  other.Close();
  q.SetSql("SELECT NR, NAME FROM KUNDEN WHERE NR = 1");
  q.Open();
  EXPECT_EQ(q.Field(1).AsText(), "M\xFCller");
}

// A text with parameters of its own binds only them; one refused as written is refused so.
TEST_P(LiftedQueryTest, OwnParametersAndRefusedTexts) {
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql("SELECT NAME FROM KUNDEN WHERE NR = 3 AND ORT = ?");
  q.SetParams({Value::Text("K\xF6ln")});
  q.Open();
  EXPECT_EQ(q.Field(0).AsText(), "Schmitz");
  q.Close();
  q.SetParams({});
  EXPECT_EQ(ErrorCode([&] { q.Open(); }), db::DbErrorCode::InvalidValue);
  q.SetSql("SELECT NAME FROM KUNDEN_FEHLT WHERE NR = 3");
  const std::string refused = ErrorText([&] { q.Open(); });
  EXPECT_FALSE(refused.empty());
  EXPECT_EQ(ErrorText([&] { AsWritten("SELECT NAME FROM KUNDEN_FEHLT WHERE NR = 3"); }), refused);
}

// Shapes taking turns each give their own rows, also once more shapes ran than are kept (the
// kept ones start anew) and after a definition made the kept translations stale.
TEST_P(LiftedQueryTest, ShapesTakingTurnsAndMoreThanAreKept) {
  db::QueryCursor q(*session, "TESTDB");
  const auto nameOf = [&](const std::string& sql) {
    q.SetSql(sql);
    q.Open();
    std::string name = q.Eof() ? std::string("(keiner)") : q.Field(0).AsText();
    q.Close();
    return name;
  };
  const char* const names[] = {"M\xFCller", "Meier", "Schmitz", "O'Neill", "12", "7"};
  constexpr int kShapes = 300;  // more than a database keeps
  for (int shape = 0; shape < kShapes; ++shape) {
    const int nr = shape % 6 + 1;
    const std::string alias = "N" + std::to_string(shape);
    EXPECT_EQ(nameOf("SELECT NAME AS " + alias + " FROM KUNDEN WHERE NR = " + std::to_string(nr)), names[nr - 1])
        << alias;
    // The first shape again between the others, with a value of its own.
    const int other = (shape + 3) % 6 + 1;
    EXPECT_EQ(nameOf("SELECT NAME AS N0 FROM KUNDEN WHERE NR = " + std::to_string(other)), names[other - 1]) << alias;
    if (shape == kShapes / 2) {
      db::TableDef def;
      def.name = "NEUE_TABELLE";
      def.fields = {{"NEU_NR", db::ftInteger}};
      Db().CreateTable(def);
    }
  }
  EXPECT_EQ(nameOf("SELECT NAME AS N1 FROM KUNDEN WHERE NR = 9"), "(keiner)");
}

INSTANTIATE_TEST_SUITE_P(Drivers, LiftedQueryTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
