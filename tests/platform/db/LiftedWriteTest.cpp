// A write whose values are lifted out of its text stores exactly what the text names, row
// after row through the one statement kept under its shape, on every driver: numbers of a
// money and an integer field, a text with and without a doubled quote, in the SET list and
// the key compared.
#include "platform/db/EngineFixture.h"

#include "db/QueryCursor.h"

#include <string>

namespace dbtest {
namespace {

using db::Value;

class LiftedWriteTest : public EngineTest {};

struct Written {
  const char* umsatz;  // as written in the text
  double stored;       // what the field holds after
  const char* ort;     // as written, quotes doubled
  const char* ortStored;
};

const Written kWritten[] = {
    {"12.35", 12.35, "'K\xF6ln'", "K\xF6ln"},
    {"0.1", 0.1, "'Bonn'", "Bonn"},
    {"1234567.89", 1234567.89, "'O''Neill'", "O'Neill"},
    {"100.0", 100.0, "'A-1Z-Z'", "A-1Z-Z"},
    {"7", 7.0, "'x'", "x"},
    {".5", 0.5, "'12.5 Stk'", "12.5 Stk"},
    {"99999.99", 99999.99, "''''", "'"},
};

TEST_P(LiftedWriteTest, EachRowStoresTheValuesItsTextNames) {
  CreateCustomers();
  constexpr int kCustomers = static_cast<int>(std::size(kWritten));
  for (int nr = 1; nr <= kCustomers; ++nr) AddCustomer(nr, "Kunde " + std::to_string(nr));
  // Twice over: the second round runs every text through the statement its shape kept.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Db().StartTransaction(db::Isolation::ReadCommitted);
    for (int nr = 1; nr <= kCustomers; ++nr) {
      const Written& w = kWritten[nr - 1];
      Db().ExecSql(std::string("UPDATE KUNDEN SET UMSATZ = ") + w.umsatz + ", ORT = " + w.ort +
                   " WHERE NAME = 'Kunde " + std::to_string(nr) + "'");
    }
    Db().Commit();
    db::QueryCursor q(*session, "TESTDB");
    q.SetSql("SELECT NR, UMSATZ, ORT FROM KUNDEN ORDER BY NR");
    q.Open();
    int nr = 0;
    for (q.First(); !q.Eof(); q.Next()) {
      const Written& w = kWritten[nr++];
      SCOPED_TRACE(w.umsatz);
      EXPECT_EQ(q.Field(1).kind(), Value::Kind::Float);
      EXPECT_EQ(q.Field(1).AsFloat(), w.stored);
      EXPECT_EQ(q.Field(2).AsText(), w.ortStored);
    }
    EXPECT_EQ(nr, kCustomers);
    // The next round writes other values over these.
    Db().ExecSql("UPDATE KUNDEN SET UMSATZ = 1, ORT = 'vorher'");
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, LiftedWriteTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
