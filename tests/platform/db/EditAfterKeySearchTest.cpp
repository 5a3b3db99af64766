// An edit right after a key search or a walk's step inside a transaction, as a write by key
// or a loop over the rows makes it: the record is locked for everyone else and the buffer is
// the record as stored, also when this program changed it through another cursor in between.
#include "platform/db/EngineFixture.h"

namespace dbtest {
namespace {

using db::Value;

class EditAfterKeySearchTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    CreateCustomers();
    AddCustomer(10, "Zander", "Bonn");
    AddCustomer(20, "Meier", "Ulm");
  }
};

TEST_P(EditAfterKeySearchTest, TheEditLocksAndHoldsTheRecordAsStored) {
  db::TableCursor t(*session, "TESTDB", "KUNDEN");
  db::TableCursor mine(*session, "TESTDB", "KUNDEN");
  t.Open();
  mine.Open();
  Db().StartTransaction(db::Isolation::ReadCommitted);
  ASSERT_TRUE(t.FindKey({Value::Int(20)}));
  t.Edit();
  EXPECT_EQ(t.FieldByName("ORT").AsText(), "Ulm");
  auto other = NewSession();
  db::TableCursor o(*other, "TESTDB", "KUNDEN");
  o.Open();
  o.FindKey({Value::Int(20)});
  EXPECT_EQ(ErrorCode([&] { o.Edit(); }), db::DbErrorCode::RecordLocked);
  t.SetFieldByName("ORT", Value::Text("Köln"));
  t.Post();
  // Found, then written through the other cursor of this program: the edit reads it anew.
  ASSERT_TRUE(t.FindKey({Value::Int(10)}));
  ASSERT_TRUE(mine.FindKey({Value::Int(10)}));
  mine.Edit();
  mine.SetFieldByName("ORT", Value::Text("Essen"));
  mine.Post();
  t.Edit();
  EXPECT_EQ(t.FieldByName("ORT").AsText(), "Essen");
  t.SetFieldByName("NAME", Value::Text("Zahn"));
  t.Post();
  Db().Commit();
  o.Close();
  o.Open();
  EXPECT_EQ(Column(o, "ORT"), (std::vector<std::string>{"Essen", "Köln"}));
  EXPECT_EQ(Column(o, "NAME"), (std::vector<std::string>{"Zahn", "Meier"}));
}

// Found before the transaction began: another program may have written it meanwhile.
TEST_P(EditAfterKeySearchTest, ARecordFoundBeforeTheTransactionIsReadAnew) {
  db::TableCursor t(*session, "TESTDB", "KUNDEN");
  t.Open();
  ASSERT_TRUE(t.FindKey({Value::Int(20)}));
  auto other = NewSession();
  db::TableCursor o(*other, "TESTDB", "KUNDEN");
  o.Open();
  o.FindKey({Value::Int(20)});
  o.Edit();
  o.SetFieldByName("ORT", Value::Text("Trier"));
  o.Post();
  o.Close();
  Db().StartTransaction(db::Isolation::ReadCommitted);
  t.Edit();
  EXPECT_EQ(t.FieldByName("ORT").AsText(), "Trier");
  t.Cancel();
  Db().Rollback();
}

// A walk inside a transaction that writes the rows it steps to: each edit holds the row as
// stored, also where the other cursor of this program wrote it after the walk fetched it,
// and where the walk kept the row over that write and came back to it.
TEST_P(EditAfterKeySearchTest, AWalkThatWritesItsRowsEditsEachAsStored) {
  AddCustomer(30, "Kaiser", "Bonn");
  AddCustomer(40, "Lange", "Jena");
  db::TableCursor t(*session, "TESTDB", "KUNDEN");
  db::TableCursor mine(*session, "TESTDB", "KUNDEN");
  t.Open();
  mine.Open();
  const auto writeThroughMine = [&](int nr, const char* ort) {
    ASSERT_TRUE(mine.FindKey({Value::Int(nr)}));
    mine.Edit();
    mine.SetFieldByName("ORT", Value::Text(ort));
    mine.Post();
  };
  Db().StartTransaction(db::Isolation::ReadCommitted);
  t.First();
  // Fetched in this transaction and not written since: edited as fetched.
  t.Edit();
  EXPECT_EQ(t.FieldByName("ORT").AsText(), "Bonn");
  t.SetFieldByName("NAME", Value::Text("Zahn"));
  t.Post();
  // Written by the other cursor while the walk stands on it.
  t.Next();
  ASSERT_EQ(t.FieldByName("NR").AsInt(), 20);
  writeThroughMine(20, "Essen");
  t.Edit();
  EXPECT_EQ(t.FieldByName("ORT").AsText(), "Essen");
  t.Cancel();
  // Written by the other cursor while it lay ahead in the walk's window.
  writeThroughMine(30, "Trier");
  t.Next();
  ASSERT_EQ(t.FieldByName("NR").AsInt(), 30);
  t.Edit();
  EXPECT_EQ(t.FieldByName("ORT").AsText(), "Trier");
  t.SetFieldByName("NAME", Value::Text("Kahn"));
  t.Post();
  // Written by the other cursor while the walk stood on it, then left and come back to: the
  // row kept over the write is read anew.
  writeThroughMine(30, "Gera");
  t.Next();
  ASSERT_EQ(t.FieldByName("NR").AsInt(), 40);
  t.Prior();
  ASSERT_EQ(t.FieldByName("NR").AsInt(), 30);
  t.Edit();
  EXPECT_EQ(t.FieldByName("ORT").AsText(), "Gera");
  EXPECT_EQ(t.FieldByName("NAME").AsText(), "Kahn");
  t.Cancel();
  t.Next();
  t.Edit();
  t.SetFieldByName("NAME", Value::Text("Lang"));
  t.Post();
  Db().Commit();
  auto other = NewSession();
  db::TableCursor o(*other, "TESTDB", "KUNDEN");
  o.Open();
  EXPECT_EQ(Column(o, "ORT"), (std::vector<std::string>{"Bonn", "Essen", "Gera", "Jena"}));
  EXPECT_EQ(Column(o, "NAME"), (std::vector<std::string>{"Zahn", "Meier", "Kahn", "Lang"}));
}

// A walk begun before the transaction: another program may have written its rows meanwhile.
TEST_P(EditAfterKeySearchTest, RowsWalkedToBeforeTheTransactionAreReadAnew) {
  AddCustomer(30, "Kaiser", "Bonn");
  db::TableCursor t(*session, "TESTDB", "KUNDEN");
  t.Open();
  t.First();
  auto other = NewSession();
  db::TableCursor o(*other, "TESTDB", "KUNDEN");
  o.Open();
  for (const int nr : {10, 20}) {
    ASSERT_TRUE(o.FindKey({Value::Int(nr)}));
    o.Edit();
    o.SetFieldByName("ORT", Value::Text("Trier"));
    o.Post();
  }
  o.Close();
  Db().StartTransaction(db::Isolation::ReadCommitted);
  t.Edit();
  EXPECT_EQ(t.FieldByName("ORT").AsText(), "Trier");
  t.Cancel();
  t.Next();
  ASSERT_EQ(t.FieldByName("NR").AsInt(), 20);
  t.Edit();
  EXPECT_EQ(t.FieldByName("ORT").AsText(), "Trier");
  t.Cancel();
  Db().Rollback();
}

INSTANTIATE_TEST_SUITE_P(Drivers, EditAfterKeySearchTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
