// Transactions and their isolation levels; on every driver.
#include "platform/db/EngineFixture.h"

namespace dbtest {
namespace {

using db::Value;

class TransactionTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    CreateCustomers();
    AddCustomer(1, "Meier");
  }

  std::int64_t CountIn(db::Session& s) {
    db::TableCursor t(s, "TESTDB", "KUNDEN");
    t.Open();
    return t.RecordCount();
  }
};

TEST_P(TransactionTest, RollbackDropsAndCommitKeepsWhatTheTransactionWrote) {
  auto other = NewSession();
  Db().StartTransaction(db::Isolation::ReadCommitted);
  EXPECT_TRUE(Db().InTransaction());
  AddCustomer(2, "Schulz");
  EXPECT_EQ(CountIn(*session), 2);
  EXPECT_EQ(CountIn(*other), 1);  // not committed: invisible elsewhere
  Db().Rollback();
  EXPECT_EQ(CountIn(*session), 1);
  Db().StartTransaction(db::Isolation::DirtyRead);
  db::TableCursor t(*session, "TESTDB", "KUNDEN");
  t.Open();
  t.Append();
  t.SetFieldByName("NR", Value::Int(3));
  t.Post();
  Db().Commit();
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_EQ(CountIn(*other), 2);
}

TEST_P(TransactionTest, OneAtATimeAndNoneToEnd) {
  EXPECT_EQ(ErrorCode([&] { Db().Commit(); }), db::DbErrorCode::NotInTransaction);
  EXPECT_EQ(ErrorCode([&] { Db().Rollback(); }), db::DbErrorCode::NotInTransaction);
  Db().StartTransaction(db::Isolation::ReadCommitted);
  EXPECT_EQ(ErrorCode([&] { Db().StartTransaction(db::Isolation::ReadCommitted); }), db::DbErrorCode::InTransaction);
  Db().Rollback();
}

TEST_P(TransactionTest, RepeatableReadSeesItsSnapshotAndRefusesAConflictingWrite) {
  auto other = NewSession();
  Db().StartTransaction(db::Isolation::RepeatableRead);
  EXPECT_EQ(CountIn(*session), 1);
  other->OpenDatabase("TESTDB").ExecSql("INSERT INTO KUNDEN (NR, NAME) VALUES (2, 'Schulz')");
  other->OpenDatabase("TESTDB").ExecSql("UPDATE KUNDEN SET ORT = 'Bonn' WHERE NR = 1");
  EXPECT_EQ(CountIn(*session), 1);  // the snapshot of the start
  EXPECT_EQ(CountIn(*other), 2);
  // A row that changed after the snapshot cannot be written (the server refuses only
  // that; the embedded database refuses every write).
  EXPECT_EQ(ErrorCode([&] { Db().ExecSql("UPDATE KUNDEN SET ORT = 'Köln' WHERE NR = 1"); }),
            db::DbErrorCode::UpdateConflict);
  Db().Rollback();
  EXPECT_EQ(CountIn(*session), 2);
}

TEST_P(TransactionTest, ClosingTheDatabaseRollsBack) {
  Db().StartTransaction(db::Isolation::ReadCommitted);
  AddCustomer(2, "Schulz");
  session->CloseDatabase("TESTDB");
  Login(*session);
  EXPECT_EQ(CountIn(*session), 1);
}

// A statement that fails on its last row undoes its own changes to every row before, however
// many pages they span, and leaves the transaction's earlier writes to be committed.
TEST_P(TransactionTest, AFailedStatementUndoesOnlyItselfInItsTransaction) {
  constexpr int kRows = 3000;  // names on far more pages than a small statement journal holds
  Db().StartTransaction(db::Isolation::ReadCommitted);
  for (int nr = 2; nr <= kRows; ++nr) AddCustomer(nr, "Kunde " + std::to_string(nr));
  Db().Commit();
  Db().StartTransaction(db::Isolation::ReadCommitted);
  Db().ExecSql("UPDATE KUNDEN SET ORT = 'Hamm' WHERE NR = 1");
  EXPECT_THROW(Db().ExecSql("UPDATE KUNDEN SET NAME = 'ueberschrieben von einer Anweisung', "
                            "NR = CASE WHEN NR = ? THEN 1 ELSE NR END",
                            {Value::Int(kRows)}),
               db::DbError);
  Db().Commit();
  auto other = NewSession();
  db::TableCursor t(*other, "TESTDB", "KUNDEN");
  t.Open();
  int rows = 0;
  for (t.First(); !t.Eof(); t.Next(), ++rows) {
    const std::int64_t nr = t.FieldByName("NR").AsInt();
    EXPECT_EQ(t.FieldByName("NAME").AsText(), nr == 1 ? "Meier" : "Kunde " + std::to_string(nr));
    EXPECT_EQ(t.FieldByName("ORT").AsText(), nr == 1 ? "Hamm" : "Bonn") << nr;
  }
  EXPECT_EQ(rows, kRows);
}

INSTANTIATE_TEST_SUITE_P(Drivers, TransactionTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
