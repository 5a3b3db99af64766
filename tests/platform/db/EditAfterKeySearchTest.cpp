// An edit right after a key search inside a transaction, as a write by key makes it: the
// record is locked for everyone else and the buffer is the record as stored, also when this
// program changed it through another cursor in between.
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

INSTANTIATE_TEST_SUITE_P(Drivers, EditAfterKeySearchTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
