// The connection's change stamp, which a data file switched on again trusts to keep the row it
// read: a stamp asked again at once may take the last read, but every commit of another
// program and every write of this one moves it, however soon after the last read it is asked.
#include "platform/db/EngineFixture.h"

#include "db/Driver.h"

#include <functional>

namespace dbtest {
namespace {

class ChangeStampTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    CreatePositions();
  }
};

TEST_P(ChangeStampTest, EveryWriteMovesTheStampAskedRightAfter) {
  const std::unique_ptr<db::Session> other = NewSession();
  db::Database& there = other->OpenDatabase("TESTDB");
  struct Case {
    const char* what;
    std::function<void()> write;
  };
  const Case cases[] = {
      {"another program's insert", [&] { there.ExecSql("INSERT INTO POSTEN (AUFTRAG, POS) VALUES (1, 1)"); }},
      {"another program's commit",
       [&] {
         there.StartTransaction(db::Isolation::ReadCommitted);
         there.ExecSql("UPDATE POSTEN SET ARTIKEL = 'Mutter'");
         there.Commit();
       }},
      {"this program's update", [&] { Db().ExecSql("UPDATE POSTEN SET ARTIKEL = 'Schraube'"); }},
      {"this program's commit",
       [&] {
         Db().StartTransaction(db::Isolation::ReadCommitted);
         Db().ExecSql("DELETE FROM POSTEN");
         Db().Commit();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t before = Db().Conn().ChangeStamp();
    EXPECT_EQ(Db().Conn().ChangeStamp(), before);
    c.write();
    EXPECT_NE(Db().Conn().ChangeStamp(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, ChangeStampTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
