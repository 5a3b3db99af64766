// Values quoted into SQL text reach the table as they are and change nothing else; on
// every driver.
#include "platform/db/EngineFixture.h"

#include "db/QueryCursor.h"
#include "db/SqlQuote.h"
#include "support/SqlQuoteCases.h"

namespace dbtest {
namespace {

using db::Value;

// The engine's half of the table that the modules' quoting passes as well.
std::string QuoteCase(const kvtest::SqlQuoteCase& c) {
  switch (c.kind) {
    case kvtest::SqlQuoteCase::Text: return db::sql::Quote(c.text);
    case kvtest::SqlQuoteCase::Name: return db::sql::QuoteName(c.text);
    case kvtest::SqlQuoteCase::Int: return db::sql::Quote(static_cast<int>(c.number));
    case kvtest::SqlQuoteCase::Int64: return db::sql::Quote(static_cast<std::int64_t>(c.number));
    case kvtest::SqlQuoteCase::Double: return db::sql::Quote(c.number);
  }
  return {};
}

TEST(SqlQuote, EveryCaseOfTheSharedTable) {
  for (const kvtest::SqlQuoteCase& c : kvtest::kSqlQuoteCases) {
    if (c.refused) {
      EXPECT_EQ(ErrorCode([&] { (void)QuoteCase(c); }), db::DbErrorCode::InvalidValue) << c.text << " " << c.number;
    } else {
      EXPECT_EQ(QuoteCase(c), c.expected) << c.number;
    }
  }
  EXPECT_EQ(db::sql::Quote(static_cast<const char*>(nullptr)), "''");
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
