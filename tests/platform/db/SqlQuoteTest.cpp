// Values quoted into SQL text reach the table as they are and change nothing else; on
// every driver.
#include "platform/db/EngineFixture.h"

#include "db/QueryCursor.h"
#include "db/SqlQuote.h"

namespace dbtest {
namespace {

using db::Value;

TEST(SqlQuote, TextsNumbersAndNames) {
  EXPECT_EQ(db::sql::Quote("O'Brien"), "'O''Brien'");
  EXPECT_EQ(db::sql::Quote("''"), "''''''");
  EXPECT_EQ(db::sql::Quote("a\\b"), "'a\\b'");
  EXPECT_EQ(db::sql::Quote(std::int64_t{-42}), "-42");
  EXPECT_EQ(db::sql::Quote(12.5), "12.5");
  EXPECT_EQ(db::sql::Quote(3.0), "3.0");
  EXPECT_EQ(db::sql::QuoteName("KU_DATEI.DB"), "\"KU_DATEI.DB\"");
  EXPECT_EQ(db::sql::QuoteName("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(ErrorCode([] { db::sql::Quote(std::string_view("a\0b", 3)); }), db::DbErrorCode::InvalidValue);
  EXPECT_EQ(ErrorCode([] { db::sql::QuoteName(std::string_view("a\0", 2)); }), db::DbErrorCode::InvalidValue);
  EXPECT_EQ(ErrorCode([] { db::sql::Quote(0.0 / 0.0); }), db::DbErrorCode::InvalidValue);
}

class SqlQuoteTest : public EngineTest {};

TEST_P(SqlQuoteTest, QuotedValuesArriveUnchangedAndTouchNoOtherRow) {
  CreateCustomers();
  AddCustomer(1, "Meier", "Bonn");
  const std::string names[] = {
      "O'Neill",      "'; DELETE FROM KUNDEN; --", "x' OR '1'='1", "C:\\TOV\\",
      "\\' OR 1=1 --", "Müßig Öztürk",            "\"quoted\"",   "Zeile\nzwei",
  };
  int nr = 10;
  for (const std::string& name : names) {
    Db().ExecSql("INSERT INTO KUNDEN (NR, NAME) VALUES (" + db::sql::Quote(nr++) + ", " + db::sql::Quote(name) + ")");
  }
  nr = 10;
  for (const std::string& name : names) {
    db::QueryCursor q(*session, "TESTDB");
    q.SetSql("SELECT NR, NAME FROM KUNDEN WHERE NAME = " + db::sql::Quote(name));
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1) << name;
    EXPECT_EQ(q.FieldByName("NR").AsInt(), nr++) << name;
    EXPECT_EQ(q.FieldByName("NAME").AsText(), name);
  }
  db::QueryCursor all(*session, "TESTDB");
  all.SetSql("SELECT NR FROM KUNDEN");
  all.Open();
  EXPECT_EQ(all.RecordCount(), static_cast<int>(std::size(names)) + 1);
  EXPECT_EQ(Db().ExecSql("UPDATE KUNDEN SET ORT = " + db::sql::Quote("x' WHERE 1=1 --") + " WHERE NR = " +
                         db::sql::Quote(1)),
            1);
}

INSTANTIATE_TEST_SUITE_P(Drivers, SqlQuoteTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
