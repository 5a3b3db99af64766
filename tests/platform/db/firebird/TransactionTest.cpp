#include "FbTestServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace db::fb;
using ::testing::HasSubstr;

class FbTransaction : public fbtest::FbDatabaseTest {
protected:
  void SetUp() override {
    FbDatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Exec("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20))");
    Exec("INSERT INTO T VALUES (1, 'eins')");
  }

  std::int64_t Count(Connection& c, Transaction& tx) {
    Statement st(c, tx, "SELECT COUNT(*) FROM T");
    st.Execute(tx);
    if (!st.Fetch()) throw std::runtime_error("no count");
    return std::get<std::int64_t>(st.CurrentRow()[0]);
  }

  void Insert(Connection& c, Transaction& tx, std::int64_t id) {
    Statement st(c, tx, "INSERT INTO T (ID) VALUES (?)");
    st.Execute(tx, {id});
  }
};

TEST_F(FbTransaction, RollbackTakesBackAndCommitKeeps) {
  {
    Transaction tx(*db);
    Insert(*db, tx, 2);
    EXPECT_EQ(Count(*db, tx), 2);
    tx.Rollback();
    EXPECT_FALSE(tx.Active());
  }
  {
    Transaction tx(*db);
    Insert(*db, tx, 3);
  }  // ended without commit: rolled back
  {
    Transaction tx(*db);
    Insert(*db, tx, 4);
    tx.Commit();
  }
  EXPECT_EQ(FirstColumn("SELECT ID FROM T ORDER BY ID"), (std::vector<Value>{std::int64_t{1}, std::int64_t{4}}));
}

TEST_F(FbTransaction, IsolationLevelsSeeOtherCommitsAsTheEngineDefinesThem) {
  Connection other = Connection::Attach(params);
  const struct {
    Isolation isolation;
    bool seesLaterCommit;
  } cases[] = {{Isolation::DirtyRead, true}, {Isolation::ReadCommitted, true}, {Isolation::RepeatableRead, false}};
  std::int64_t id = 10;
  for (const auto& c : cases) {
    Transaction reader(*db, {c.isolation, true});
    const std::int64_t before = Count(*db, reader);
    Transaction writer(other);
    Insert(other, writer, ++id);
    // Nobody sees what is not committed, not even a dirty read.
    EXPECT_EQ(Count(*db, reader), before);
    writer.Commit();
    EXPECT_EQ(Count(*db, reader), before + (c.seesLaterCommit ? 1 : 0)) << static_cast<int>(c.isolation);
    reader.Commit();
  }
}

TEST_F(FbTransaction, AChangedRecordRaisesALockConflictAtOnce) {
  Connection other = Connection::Attach(params);
  Transaction first(*db);
  Statement update(*db, first, "UPDATE T SET NAME = 'erster' WHERE ID = 1");
  update.Execute(first);
  Transaction second(other);
  Statement conflicting(other, second, "UPDATE T SET NAME = 'zweiter' WHERE ID = 1");
  try {
    conflicting.Execute(second);
    FAIL() << "two transactions changed one record";
  } catch (const Error& e) {
    EXPECT_TRUE(e.Has(codes::kUpdateConflict)) << e.what();
    EXPECT_THAT(e.what(), HasSubstr("SQL-Anweisung kann nicht ausgeführt werden:\n"));
  }
  second.Rollback();
  first.Commit();
  EXPECT_EQ(One("SELECT NAME FROM T WHERE ID = 1"), Value(std::string("erster")));
}

TEST_F(FbTransaction, KeyViolationNamesTheConstraintAndKeepsNoRow) {
  Transaction tx(*db);
  Statement insert(*db, tx, "INSERT INTO T VALUES (?, ?)");
  insert.Execute(tx, {std::int64_t{2}, std::string("zwei")});
  try {
    insert.Execute(tx, {std::int64_t{1}, std::string("Müller")});
    FAIL() << "a duplicate key was stored";
  } catch (const Error& e) {
    EXPECT_TRUE(e.Has(codes::kUniqueKeyViolation)) << e.what();
    EXPECT_THAT(e.what(), HasSubstr("\"T\""));
  }
  // The failed statement took nothing with it; the good one commits.
  tx.Commit();
  EXPECT_EQ(FirstColumn("SELECT NAME FROM T ORDER BY ID"), (std::vector<Value>{std::string("eins"), std::string("zwei")}));
}

TEST_F(FbTransaction, CommitRetainingKeepsTheCursorOpen) {
  for (std::int64_t i = 2; i <= 5; ++i) Exec("INSERT INTO T (ID) VALUES (?)", {i});
  Transaction tx(*db);
  Statement st(*db, tx, "SELECT ID FROM T ORDER BY ID");
  st.Execute(tx);
  ASSERT_TRUE(st.Fetch());
  Insert(*db, tx, 6);
  tx.CommitRetaining();
  std::vector<Row> rows;
  EXPECT_EQ(st.FetchBatch(10, rows), 4u);
  tx.Commit();
  EXPECT_EQ(One("SELECT COUNT(*) FROM T"), Value(std::int64_t{6}));
}

}  // namespace
