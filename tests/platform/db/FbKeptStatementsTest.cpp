// A query's text run again is neither translated nor prepared again while no definition
// changed; a statement kept prepared for it must not hold its table against this program's
// own definitions, and the next run takes the fields the table has then, whoever changed it.
#include "platform/db/EngineFixture.h"

#include "db/QueryCursor.h"
#include "db/firebird/Connection.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace dbtest {
namespace {

using db::Value;

class FbKeptStatementsTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    CreatePositions();
    Db().ExecSql("INSERT INTO POSTEN (AUFTRAG, POS, ARTIKEL) VALUES (1, 1, 'Schraube')");
  }

  // The field names of the query's result and its first row's values, as text.
  static std::string Run(db::QueryCursor& query, const std::string& sql) {
    query.SetSql(sql);
    query.Open();
    std::string out;
    for (int f = 0; f < query.FieldCount(); ++f) out += (out.empty() ? "" : " ") + query.FieldDefAt(f).name;
    out += " =";
    if (!query.Eof())
      for (int f = 0; f < query.FieldCount(); ++f) out += " " + Text(query.Field(f));
    query.Close();
    return out;
  }

  static db::AlterClause Added(const char* name) {
    db::AlterClause add;
    add.add = true;
    add.field = {name, db::ftInteger};
    return add;
  }
};

TEST_P(FbKeptStatementsTest, OwnDefinitionsFollowTheQueriesRunBefore) {
  db::QueryCursor query(*session, "TESTDB");
  const std::string all = "SELECT * FROM POSTEN";
  db::IndexDef byArticle;
  byArticle.name = "ARTIKEL";
  byArticle.fields = {"ARTIKEL"};
  struct Step {
    const char* what;
    std::function<void()> define;
    const char* after;
  };
  const Step steps[] = {
      {"field added", [&] { Db().AlterTable("POSTEN", {Added("MENGE")}); },
       "AUFTRAG POS ARTIKEL MENGE = 1 1 Schraube <null>"},
      {"index added", [&] { Db().AddIndex("POSTEN", byArticle); }, "AUFTRAG POS ARTIKEL MENGE = 1 1 Schraube <null>"},
      {"field dropped", [&] { Db().DropField("POSTEN", "ARTIKEL"); }, "AUFTRAG POS MENGE = 1 1 <null>"},
      {"field added by SQL", [&] { Db().ExecSql("ALTER TABLE POSTEN ADD PREIS INTEGER"); },
       "AUFTRAG POS MENGE PREIS = 1 1 <null> <null>"},
      {"made anew",
       [&] {
         Db().DropTable("POSTEN");
         Db().CreateTable({"POSTEN", {{"NR", db::ftInteger}, {"TEXT", db::ftString, 20}}, {}});
         Db().ExecSql("INSERT INTO POSTEN (NR, TEXT) VALUES (7, 'Mutter')");
       },
       "NR TEXT = 7 Mutter"},
  };
  // Twice before each definition: the second run is the one of a kept statement.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::string before = Run(query, all);
    EXPECT_EQ(Run(query, all), before);
    EXPECT_EQ(ErrorText(step.define), "");
    EXPECT_EQ(Run(query, all), step.after);
  }
  Run(query, all);
  EXPECT_EQ(ErrorText([&] { Db().DropTable("POSTEN"); }), "");
  EXPECT_NE(ErrorText([&] { Run(query, all); }), "");
}

TEST_P(FbKeptStatementsTest, AQueryRunAgainTakesTheFieldsAnotherProgramAdded) {
  const std::unique_ptr<db::Session> other = NewSession();
  db::Database& there = other->OpenDatabase("TESTDB");
  db::QueryCursor query(*session, "TESTDB");
  const std::string all = "SELECT * FROM POSTEN WHERE AUFTRAG = 1";
  struct Case {
    bool commit;
    const char* field;
    const char* after;
  };
  for (const Case& c : {Case{true, "MENGE", "AUFTRAG POS ARTIKEL MENGE = 1 1 Schraube <null>"},
                        Case{false, "PREIS", "AUFTRAG POS ARTIKEL MENGE PREIS = 1 1 Schraube <null> <null>"}}) {
    SCOPED_TRACE(c.commit ? "committed" : "rolled back");
    Db().StartTransaction(db::Isolation::ReadCommitted);
    Run(query, all);
    Run(query, all);
    c.commit ? Db().Commit() : Db().Rollback();
    EXPECT_EQ(ErrorText([&] { there.AlterTable("POSTEN", {Added(c.field)}); }), "");
    Db().StartTransaction(db::Isolation::ReadCommitted);
    EXPECT_EQ(Run(query, all), c.after);
    Db().Commit();
  }
}

// Outside a transaction the statement stays prepared between the runs; the server lets
// another program change the table meanwhile, and the next run has the fields as they are.
TEST_P(FbKeptStatementsTest, AQueryKeptPreparedTakesTheFieldsAnotherProgramChanged) {
  const std::unique_ptr<db::Session> other = NewSession();
  db::Database& there = other->OpenDatabase("TESTDB");
  db::QueryCursor query(*session, "TESTDB");
  const std::string all = "SELECT * FROM POSTEN WHERE AUFTRAG = 1";
  struct Step {
    const char* what;
    std::function<void()> define;
    const char* after;
  };
  const Step steps[] = {
      {"field added", [&] { there.AlterTable("POSTEN", {Added("MENGE")}); },
       "AUFTRAG POS ARTIKEL MENGE = 1 1 Schraube <null>"},
      {"field dropped", [&] { there.DropField("POSTEN", "ARTIKEL"); }, "AUFTRAG POS MENGE = 1 1 <null>"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::string before = Run(query, all);
    EXPECT_EQ(Run(query, all), before);
    EXPECT_EQ(ErrorText(step.define), "");
    EXPECT_EQ(Run(query, all), step.after);
  }
}

// What a query's text asks of the server when it runs again: the schema counter once, the
// execution and its rows; no translation's lookups, no prepare.
TEST_P(FbKeptStatementsTest, AQueryRunAgainAsksTheServerLess) {
  if (!OnServer()) GTEST_SKIP() << "the server's requests";
  db::QueryCursor query(*session, "TESTDB");
  const std::string sql = "SELECT ARTIKEL FROM POSTEN WHERE AUFTRAG = 1";
  std::uint64_t asked[3] = {};
  for (std::uint64_t& n : asked) {
    const std::uint64_t start = db::fb::Requests();
    EXPECT_EQ(Run(query, sql), "ARTIKEL = Schraube");
    n = db::fb::Requests() - start;
  }
  EXPECT_EQ(asked[1], asked[2]);
  EXPECT_LT(asked[1], asked[0]);
  // A table's lookups one after the other read the counter once.
  const std::uint64_t start = db::fb::Requests();
  EXPECT_TRUE(Db().TableExists("POSTEN"));
  const std::uint64_t first = db::fb::Requests() - start;
  EXPECT_EQ(Db().DescribeTable("POSTEN").fields.size(), 3u);
  EXPECT_TRUE(Db().TableExists("POSTEN.DB"));
  EXPECT_EQ(db::fb::Requests() - start, first);
}

// Inside a transaction the schema counter is read at its first lookup alone: a query run
// again there asks the server one request less than outside one. The next transaction reads
// it again and takes the field another program added in between, as does a query after the
// transaction.
TEST_P(FbKeptStatementsTest, ATransactionReadsTheSchemaCounterOnce) {
  if (!OnServer()) GTEST_SKIP() << "the server's requests";
  const std::unique_ptr<db::Session> other = NewSession();
  db::Database& there = other->OpenDatabase("TESTDB");
  db::QueryCursor query(*session, "TESTDB");
  const std::string sql = "SELECT * FROM POSTEN WHERE AUFTRAG = 1";
  const auto asked = [&](const char* expected) {
    const std::uint64_t start = db::fb::Requests();
    EXPECT_EQ(Run(query, sql), expected);
    return db::fb::Requests() - start;
  };
  const char* before = "AUFTRAG POS ARTIKEL = 1 1 Schraube";
  asked(before);
  const std::uint64_t outside = asked(before);
  for (const char* field : {"MENGE", "PREIS"}) {
    SCOPED_TRACE(field);
    Db().StartTransaction(db::Isolation::ReadCommitted);
    asked(before);
    const std::uint64_t inside = asked(before);
    Db().Commit();
    EXPECT_EQ(inside + 1, outside);
    EXPECT_EQ(ErrorText([&] { there.AlterTable("POSTEN", {Added(field)}); }), "");
    before = *field == 'M' ? "AUFTRAG POS ARTIKEL MENGE = 1 1 Schraube <null>"
                           : "AUFTRAG POS ARTIKEL MENGE PREIS = 1 1 Schraube <null> <null>";
  }
  Db().StartTransaction(db::Isolation::ReadCommitted);
  asked(before);
  Db().Commit();
  // Outside one again, a lookup after other requests reads it.
  EXPECT_EQ(Db().DescribeTable("POSTEN").fields.size(), 5u);
  EXPECT_EQ(ErrorText([&] { there.AlterTable("POSTEN", {Added("RABATT")}); }), "");
  EXPECT_EQ(Db().DescribeTable("POSTEN").fields.size(), 6u);
  EXPECT_EQ(Run(query, sql), "AUFTRAG POS ARTIKEL MENGE PREIS RABATT = 1 1 Schraube <null> <null> <null>");
}

// Another program's definition, made while this one asked the server nothing (its user
// looking at a card): the next lookup reads the counter again and describes the table anew,
// although no request came between it and the last read. The other program is isql in a
// process of its own, which counts the sequence as the driver's definitions do.
TEST_P(FbKeptStatementsTest, ALookupAfterAWaitSeesWhatAnotherProgramDefinedMeanwhile) {
  if (!OnServer()) GTEST_SKIP() << "another program on the server";
  const db::AliasDef* alias = config.FindAlias("TESTDB");
  ASSERT_NE(alias, nullptr);
  EXPECT_EQ(Db().DescribeTable("POSTEN").fields.size(), 3u);
  // Asked again at once, the answer is the kept one under the counter's last read.
  const std::uint64_t before = db::fb::Requests();
  EXPECT_EQ(Db().DescribeTable("POSTEN").fields.size(), 3u);
  EXPECT_EQ(db::fb::Requests(), before);
  setenv("ISC_USER", alias->params.at("USER NAME").c_str(), 1);
  setenv("ISC_PASSWORD", ServerPassword().c_str(), 1);
  const std::string command = "isql-fb -q -bail '" + alias->params.at("SERVER NAME") + "' >/dev/null 2>&1";
  FILE* isql = popen(command.c_str(), "w");
  ASSERT_NE(isql, nullptr);
  fputs("ALTER TABLE POSTEN ADD MENGE INTEGER;\nCOMMIT;\n"
        "SELECT GEN_ID(KV$SCHEMASEQ, 1) FROM RDB$DATABASE;\nCOMMIT;\n",
        isql);
  unsetenv("ISC_PASSWORD");
  unsetenv("ISC_USER");
  ASSERT_EQ(pclose(isql), 0);
  EXPECT_EQ(db::fb::Requests(), before);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Db().DescribeTable("POSTEN").fields.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Drivers, FbKeptStatementsTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
