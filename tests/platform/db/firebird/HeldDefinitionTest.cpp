// What a statement kept prepared over a table does not hold: another attachment adds, widens
// and drops its columns and indexes it while the statement stays prepared. So a kept
// statement's shape may be stale, and the driver reads the schema counter before it runs a
// kept one again.
#include "FbTestServer.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace db::fb;

class FbHeldDefinition : public fbtest::FbDatabaseTest {
protected:
  // Runs one definition on another attachment: the server's error text, empty when it took it.
  std::string DefineElsewhere(const std::string& sql) {
    Connection other = Connection::Attach(params);
    try {
      Transaction tx(other);
      Statement st(other, tx, sql);
      st.Execute(tx);
      tx.Commit();
    } catch (const Error& e) {
      return e.what();
    }
    return {};
  }

  // A statement over T, run once and left prepared with no transaction open.
  void Keep() {
    Transaction tx(*db);
    kept.emplace(*db, tx, "SELECT ID, NAME FROM T WHERE ID = ?");
    EXPECT_TRUE(kept->ExecuteFirstRow(tx, {std::int64_t{1}}));
    tx.Commit();
  }

  std::optional<Statement> kept;
};

TEST_F(FbHeldDefinition, AnotherAttachmentChangesATableAStatementIsPreparedOver) {
  Exec("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20))");
  Exec("INSERT INTO T (ID, NAME) VALUES (1, 'Schraube')");
  Keep();
  for (const char* sql : {"ALTER TABLE T ADD MENGE INTEGER", "ALTER TABLE T ALTER NAME TYPE VARCHAR(30)",
                          "CREATE INDEX T_NAME ON T (NAME)", "ALTER TABLE T DROP MENGE"}) {
    SCOPED_TRACE(sql);
    EXPECT_EQ(DefineElsewhere(sql), "");
  }
  // The kept statement runs on with the shape it was prepared with.
  Transaction tx(*db);
  ASSERT_TRUE(kept->ExecuteFirstRow(tx, {std::int64_t{1}}));
  EXPECT_EQ(kept->CurrentRow(), (Row{std::int64_t{1}, std::string("Schraube")}));
  tx.Commit();
}

}  // namespace
