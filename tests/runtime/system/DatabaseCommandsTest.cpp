/*
 * Checks the transaction and login commands, first on the fixture's own database TESTDB and then
 * on a real Firebird server. Both parts create the table AUFTRAG, change it with SQL inside
 * transactions that the commands open and close, and count the rows to see what was kept. The
 * login tests also follow the password: it must reach the engine whole, yet appear neither in the
 * property Order nor in an error text. Commands work on the engine session set last, so a fixture
 * that replaces the session has to announce the new one.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "SystemCommandsFixture.h"
#include "db/DbError.h"
#include "db/TableCursor.h"
#include "platform/db/firebird/FbTestServer.h"

namespace {

using systest::SystemCommands;

// Counts through the same session that holds the transaction, so a row not yet committed is
// included.
std::int64_t Rows(db::Session& session, const char* alias) {
  db::TableCursor orders(session, alias, "AUFTRAG");
  orders.Open();
  return orders.RecordCount();
}

// NR is the unique primary key, so a test must give each order its own number.
void CreateOrders(db::Database& database) {
  db::TableDef def;
  def.name = "AUFTRAG";
  def.fields = {{"NR", db::ftInteger}, {"KUNDE", db::ftString, 20}};
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"NR"};
  def.indexes = {primary};
  database.CreateTable(def);
}

void AddOrder(db::Database& database, int nr) {
  database.ExecSql("INSERT INTO AUFTRAG (NR, KUNDE) VALUES (?, ?)", {db::Value::Int(nr), db::Value::Text("Meier")});
}

// The reference is taken from the session while the fixture is built. Tests go on using it after
// "login" and "logoff", so those commands must reconnect this object and not replace it.
class DatabaseCommands : public SystemCommands {
protected:
  DatabaseCommands() : database(session->OpenDatabase("TESTDB")) { CreateOrders(database); }
  db::Database& database;
};

// Row 1 is visible inside its transaction and gone after the rollback; row 2 is committed. The
// final count of 1 therefore stands for row 2 alone.
TEST_F(DatabaseCommands, ARolledBackTransactionLeavesNoRowAndACommittedOneKeepsIt) {
  Order("StarteTransaktion TESTDB tiGebundenesLesen");
  EXPECT_TRUE(database.InTransaction());
  AddOrder(database, 1);
  EXPECT_EQ(Rows(*session, "TESTDB"), 1);
  Order("VerwerfeTransaktion testdb");
  EXPECT_FALSE(database.InTransaction());
  EXPECT_EQ(Rows(*session, "TESTDB"), 0);

  Order("starttransaction TESTDB tiRepeatableRead");
  AddOrder(database, 2);
  Order("BeendeTransaktion TESTDB");
  EXPECT_FALSE(database.InTransaction());
  EXPECT_EQ(Rows(*session, "TESTDB"), 1);
}

TEST_F(DatabaseCommands, TransactionCommandsNeedAKnownIsolationAndAnOpenDatabase) {
  EXPECT_EQ(FailureOf("StarteTransaktion TESTDB tiIrgendwie"), "unbekannter Transisolationsmodus");
  EXPECT_FALSE(database.InTransaction());
  for (const char* command : {"StarteTransaktion ANDERS tiFlüchtigesLesen", "BeendeTransaktion ANDERS",
                              "VerwerfeTransaktion ANDERS", "logoff ANDERS"})
    EXPECT_EQ(FailureOf(command), "Alias nicht gefunden") << command;
}

// Everything after the user name is the password, so "geheim, mit: allem" is one value despite its
// blanks and punctuation. Order keeps just the command, alias and user. After "logoff" the alias
// counts as not open, and a rollback fails as it does for an unknown one.
TEST_F(DatabaseCommands, LoginConnectsAgainAndOrderKeepsNoPassword) {
  Order("login TESTDB meier geheim, mit: allem");
  EXPECT_TRUE(database.Connected());
  EXPECT_EQ(database.Param("USER NAME"), "meier");
  EXPECT_EQ(database.Param("PASSWORD"), "") << "the engine keeps it to itself";
  EXPECT_EQ(system->Order(), "login TESTDB meier");
  Order("logoff TESTDB");
  EXPECT_FALSE(database.Connected());
  EXPECT_EQ(FailureOf("VerwerfeTransaktion TESTDB"), "Alias nicht gefunden");
}

// The message comes from the engine and is not compared word for word; what matters is that there
// is one and that it lacks the password.
TEST_F(DatabaseCommands, LoginOfAnUnknownAliasFailsWithTheEnginesText) {
  const std::string failure = FailureOf("login NIRGENDS meier streng geheim");
  EXPECT_NE(failure, "keine Ausnahme");
  EXPECT_EQ(failure.find("geheim"), std::string::npos) << failure;
  EXPECT_EQ(system->Order().find("geheim"), std::string::npos);
}

// The same on the server: a login whose password holds blanks, commas and colons reaches
// the engine unchanged, and a wrong one is refused without naming it.
class ServerLogin : public SystemCommands {
protected:
  void SetUp() override {
    // Comes before m_file is set: if the macro leaves SetUp early, TearDown finds the path empty
    // and does nothing.
    FB_REQUIRE_SERVER();
    m_file = fbtest::DatabaseFile();
    const db::fb::ConnectParams params = fbtest::Params(m_file);
    db::fb::Connection::Create(params).Detach();
    m_sysdba = params.password;
    db::AliasDef alias;
    alias.name = "FBTEST";
    alias.driver = "firebird";
    alias.params["SERVER NAME"] = params.server + ":" + params.path;
    db::EngineConfig config = session->Config();
    config.AddAlias(alias);
    session = std::make_unique<db::Session>(config);
    // The assignment above destroyed the old session, so the commands must be given the new one
    // before the first Order.
    kv::SetEngineSession(session.get());
    // Firebird users belong to the server and not to one database; the process number keeps test
    // runs side by side from sharing a user.
    m_user = "KVTEST" + std::to_string(::getpid());
  }
  void TearDown() override {
    if (m_file.empty()) return;
    // A fresh session drops any connection the test left open, perhaps as the test user, so that
    // SYSDBA can log in below.
    session = std::make_unique<db::Session>(session->Config());
    kv::SetEngineSession(session.get());
    try {
      if (m_userMade) {
        Order("login FBTEST SYSDBA " + m_sysdba);
        session->FindDatabase("FBTEST")->ExecSql("DROP USER " + m_user);
      }
      // The session has to let go of the database before the file can be dropped.
      session.reset();
      db::fb::Connection::Attach(fbtest::Params(m_file)).Drop();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "clean-up: " << e.what();
    }
  }
  // Needs an earlier "login FBTEST" in the present session, because the pointer found is not
  // checked.
  db::Database& Server() { return *session->FindDatabase("FBTEST"); }

  std::string m_file, m_sysdba, m_user;
  bool m_userMade = false;
};

TEST_F(ServerLogin, APasswordWithBlanksCommasAndColonsReachesTheServerUnchanged) {
  Order("login FBTEST SYSDBA " + m_sysdba);
  EXPECT_EQ(system->Order(), "login FBTEST SYSDBA");
  Server().ExecSql("CREATE USER " + m_user + " PASSWORD 'a b,c:d'");
  // Set only after CREATE USER succeeded, so that TearDown does not try to drop a user who was
  // never made.
  m_userMade = true;
  CreateOrders(Server());
  // The table belongs to SYSDBA; without the grant the test user could not insert.
  Server().ExecSql("GRANT ALL ON AUFTRAG TO " + m_user);
  Order("logoff FBTEST");

  // Differs from the right password only in the last character, so a refusal shows that the part
  // after the colon is also compared.
  const std::string refused = FailureOf("login FBTEST " + m_user + " a b,c:X");
  EXPECT_NE(refused, "keine Ausnahme");
  EXPECT_EQ(refused.find("a b,c"), std::string::npos) << refused;

  Order("login FBTEST " + m_user + " a b,c:d");
  ASSERT_TRUE(Server().Connected());
  Order("StarteTransaktion FBTEST tiGebundenesLesen");
  AddOrder(Server(), 7);
  Order("VerwerfeTransaktion FBTEST");
  Order("StarteTransaktion FBTEST tiGebundenesLesen");
  AddOrder(Server(), 8);
  Order("BeendeTransaktion FBTEST");
  Order("logoff FBTEST");

  // SYSDBA looks at the result over a new connection: order 7 was rolled back and order 8
  // committed, so one row with NR 8 remains.
  Order("login FBTEST SYSDBA " + m_sysdba);
  db::TableCursor orders(*session, "FBTEST", "AUFTRAG");
  orders.Open();
  ASSERT_EQ(orders.RecordCount(), 1) << "the rolled-back row is gone";
  EXPECT_EQ(orders.FieldByName("NR").AsInt(), 8);
  orders.Close();
}

}  // namespace
