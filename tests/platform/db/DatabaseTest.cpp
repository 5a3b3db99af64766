// Definitions, names and logins; runs on every driver.
#include "platform/db/EngineFixture.h"

#include "db/Collation.h"
#include "db/QueryCursor.h"
#include "db/SqlDdl.h"

#include <functional>

namespace dbtest {
namespace {

class DatabaseTest : public EngineTest {};

TEST_P(DatabaseTest, CreateTableKeepsTypesSizesAndIndexes) {
  CreateCustomers();
  const db::TableDef def = Db().DescribeTable("KUNDEN");
  ASSERT_EQ(def.fields.size(), 8u);
  const std::pair<db::TFieldType, int> expected[] = {
      {db::ftInteger, 0}, {db::ftString, 30}, {db::ftString, 20}, {db::ftCurrency, 0},
      {db::ftDate, 0},    {db::ftBoolean, 0}, {db::ftMemo, 10},   {db::ftGraphic, 10}};
  for (std::size_t i = 0; i < def.fields.size(); ++i) {
    EXPECT_EQ(def.fields[i].type, expected[i].first) << def.fields[i].name;
    EXPECT_EQ(def.fields[i].size, expected[i].second) << def.fields[i].name;
  }
  ASSERT_NE(def.PrimaryIndex(), nullptr);
  EXPECT_EQ(def.PrimaryIndex()->fields, std::vector<std::string>{"NR"});
  const db::IndexDef* name = def.FindIndex("name");
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(name->caseInsensitive);
  EXPECT_FALSE(name->primary);
  EXPECT_EQ(name->fieldNos, std::vector<int>{1});
}

TEST_P(DatabaseTest, TableNamesMatchWithoutCaseWithOrWithoutExtensionOrAsPath) {
  CreateCustomers();
  std::vector<std::string> names{"KUNDEN", "kunden", "Kunden.db", "KUNDEN.DB"};
  // A table named by a path lives in that directory's database, which only sqlite serves.
  if (!OnServer()) names.push_back(dir + "/kunden.db");
  for (const std::string& name : names) {
    db::TableCursor t(*session, "TESTDB", name);
    EXPECT_NO_THROW(t.Open()) << name;
    EXPECT_EQ(t.Def().name, "KUNDEN") << name;
  }
  EXPECT_EQ(Db().TableNames(), std::vector<std::string>{"KUNDEN"});
  if (OnServer()) return;
  // A path alone names a directory's database: no alias needed.
  db::TableCursor byPath(*session, "", dir + "/KUNDEN");
  byPath.Open();
  EXPECT_EQ(byPath.RecordCount(), 0);
}

TEST_P(DatabaseTest, KeyFieldsGetCaseInsensitiveIndexesBesideTheCaseSensitiveKey) {
  db::TableDef def;
  def.name = "TST_Datei";
  def.fields = {{"TST_D_Nummer", db::ftInteger}, {"TST_D_Suchkode", db::ftString, 8}, {"TST_D_Name", db::ftString, 30}};
  db::IndexDef pk;
  pk.primary = pk.unique = true;
  pk.fields = {"TST_D_Nummer", "TST_D_Suchkode"};
  def.indexes = {pk};
  db::AddKeyFieldIndexes(def);
  Db().CreateTable(def);
  const db::TableDef back = Db().DescribeTable("tst_datei");
  ASSERT_EQ(back.indexes.size(), 3u);
  ASSERT_NE(back.FindIndex("TST_D_Suchkode"), nullptr);
  EXPECT_TRUE(back.FindIndex("TST_D_Suchkode")->caseInsensitive);
  EXPECT_NE(back.FindIndex("TST_D_NUMMER"), nullptr);
  for (const char* code : {"abc", "ABC", "Abd", "abb"})
    Db().ExecSql("INSERT INTO TST_Datei VALUES (1, ?, 'x')", {db::Value::Text(code)});
  // The key tells "abc" from "ABC"; the index over the same field does not.
  EXPECT_EQ(ErrorCode([&] { Db().ExecSql("INSERT INTO TST_Datei VALUES (1, 'ABC  ', 'x')"); }),
            db::DbErrorCode::KeyViolation);
  db::TableCursor t(*session, "TESTDB", "TST_Datei");
  t.Open();
  EXPECT_EQ(Column(t, "TST_D_Suchkode"), (std::vector<std::string>{"abb", "abc", "ABC", "Abd"}));
  t.SetIndexName("TST_D_Suchkode");
  EXPECT_TRUE(t.FindKey({db::Value::Text("ABD")}));
  EXPECT_EQ(t.FieldByName("TST_D_Suchkode").AsText(), "Abd");
  t.FindNearest({db::Value::Text("ABC")});
  EXPECT_TRUE(db::SameText(t.FieldByName("TST_D_Suchkode").AsText(), "abc"));
  t.Next();
  EXPECT_TRUE(db::SameText(t.FieldByName("TST_D_Suchkode").AsText(), "abc"));
  t.Next();
  EXPECT_EQ(t.FieldByName("TST_D_Suchkode").AsText(), "Abd");
}

TEST_P(DatabaseTest, UnknownTableAndAliasAreNamed) {
  db::TableCursor t(*session, "TESTDB", "KU_DATEI.DB");
  EXPECT_EQ(ErrorText([&] { t.Open(); }), "Tabelle \"KU_DATEI\" existiert nicht");
  db::TableCursor u(*session, "NIRGENDS", "KU_DATEI");
  EXPECT_EQ(ErrorCode([&] { u.Open(); }), db::DbErrorCode::AliasNotFound);
  EXPECT_EQ(ErrorText([&] { u.Open(); }), "Alias \"NIRGENDS\" nicht gefunden");
}

TEST_P(DatabaseTest, IndexNamesArePerTable) {
  CreateCustomers();
  db::TableDef other = Db().DescribeTable("KUNDEN");
  other.name = "LIEFERANTEN";
  Db().CreateTable(other);  // its own index "NAME" beside KUNDEN's
  EXPECT_NE(Db().DescribeTable("LIEFERANTEN").FindIndex("NAME"), nullptr);
  Db().DropIndex("KUNDEN", "NAME");
  EXPECT_EQ(Db().DescribeTable("KUNDEN").FindIndex("NAME"), nullptr);
  EXPECT_NE(Db().DescribeTable("LIEFERANTEN").FindIndex("NAME"), nullptr);
  EXPECT_EQ(ErrorText([&] { Db().DropIndex("KUNDEN", "NAME"); }), "Tabelle \"KUNDEN\": Index \"NAME\" fehlt");
}

TEST_P(DatabaseTest, RenameCarriesRowsAndIndexes) {
  CreateCustomers();
  AddCustomer(1, "Meier");
  db::TableCursor t(*session, "TESTDB", "KUNDEN");
  t.RenameTable("KUNDEN_ALT.db");
  EXPECT_FALSE(Db().TableExists("KUNDEN"));
  t.SetIndexName("NAME");
  t.Open();
  EXPECT_EQ(t.Def().name, "KUNDEN_ALT");
  EXPECT_EQ(Text(t.FieldByName("NAME")), "Meier");
  t.Close();
  CreateCustomers();  // the old name and its index names are free again
  EXPECT_EQ(ErrorCode([&] { Db().RenameTable("KUNDEN", "kunden_alt"); }), db::DbErrorCode::TableExists);
}

TEST_P(DatabaseTest, CreateRefusesBrokenDefinitions) {
  CreateCustomers();
  EXPECT_EQ(ErrorText([&] { CreateCustomers(); }), "Tabelle \"KUNDEN\" existiert bereits");
  db::TableDef def;
  def.name = "T";
  def.fields = {{"A", db::ftString, 0}};
  EXPECT_EQ(ErrorCode([&] { Db().CreateTable(def); }), db::DbErrorCode::InvalidValue);
  def.fields = {{"A", db::ftString, 10}, {"a", db::ftInteger}};
  EXPECT_EQ(ErrorCode([&] { Db().CreateTable(def); }), db::DbErrorCode::InvalidValue);
  def.fields = {{"A", db::ftString, 10}};
  db::IndexDef ix;
  ix.name = "X";
  ix.fields = {"B"};
  def.indexes = {ix};
  EXPECT_EQ(ErrorText([&] { Db().CreateTable(def); }), "Tabelle \"T\": Feld 'B' nicht gefunden");
  EXPECT_FALSE(Db().TableExists("T"));  // nothing half made
}

TEST_P(DatabaseTest, LoginParametersNeverShowThePassword) {
  db::Database& first = session->GetDatabase("TESTDB");
  first.SetParam("USER NAME", "TOV");
  first.SetParam("PASSWORD", "Geheim-4711");
  EXPECT_EQ(first.Param("USER NAME"), "TOV");
  EXPECT_EQ(first.Param("PASSWORD"), "");
  if (OnServer()) {
    // The server checks the login; its refusal does not repeat the password either.
    const std::string refused = ErrorText([&] { first.Open(); });
    EXPECT_EQ(ErrorCode([&] { first.Open(); }), db::DbErrorCode::LoginFailed);
    EXPECT_EQ(refused.find("Geheim-4711"), std::string::npos);
    session = NewSession();  // the test run's own login
  }
  db::Database& d = session->GetDatabase("TESTDB");
  d.Open();
  EXPECT_TRUE(d.Connected());
  // An error on that database names what failed, never the password.
  const std::string text = ErrorText([&] { d.ExecSql("SELECT * FROM NICHTDA"); });
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find("Geheim-4711"), std::string::npos);
  session->CloseDatabase("testdb");
  EXPECT_EQ(session->FindDatabase("TESTDB"), nullptr);
  EXPECT_EQ(ErrorCode([&] { session->CloseDatabase("TESTDB"); }), db::DbErrorCode::AliasNotFound);
}

// A database closes its cursors, alone or with every database of the session at the
// process's end; it stays known and connects again when used. Only the ordinary close tells
// the listeners: at the end what listens may be half gone.
TEST_P(DatabaseTest, ClosingADatabaseClosesItsCursors) {
  struct StateCount : db::DataListener {
    void DataChanged(int) override {}
    void StateChanged() override { ++count; }
    int count = 0;
  };
  CreateCustomers();
  struct Closing {
    const char* what;
    std::function<void(db::Session&)> close;
    int notices;
  };
  const Closing closings[] = {
      {"the database", [](db::Session& s) { s.GetDatabase("TESTDB").Close(); }, 1},
      {"the session at the end", [](db::Session& s) { s.CloseForExit(); }, 0},
  };
  for (const Closing& c : closings) {
    SCOPED_TRACE(c.what);
    db::TableCursor t(*session, "TESTDB", "KUNDEN");
    db::QueryCursor q(*session, "TESTDB");
    q.SetSql("SELECT count(*) AS ANZAHL FROM KUNDEN");
    t.Open();
    q.Open();
    StateCount heard;
    q.Notices().Add(&heard);
    c.close(*session);
    q.Notices().Remove(&heard);
    EXPECT_FALSE(t.Active());
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(heard.count, c.notices);
    ASSERT_NE(session->FindDatabase("TESTDB"), nullptr);
    EXPECT_FALSE(session->FindDatabase("TESTDB")->Connected());
    q.Open();
    EXPECT_TRUE(q.Active());
  }
}

TEST_P(DatabaseTest, PrivateDirectoryMustExist) {
  session->SetPrivateDir(dir);
  EXPECT_EQ(session->PrivateDir(), dir);
  EXPECT_EQ(ErrorCode([&] { session->SetPrivateDir(dir + "/fehlt"); }), db::DbErrorCode::IoError);
  EXPECT_EQ(session->PrivateDir(), dir);
}

// A definition asked again shows every schema change made since, through this connection or
// by another program, and none that a rolled-back transaction undid. The server refuses
// another attachment's change of a table in use: there each is made here.
TEST_P(DatabaseTest, DescriptionsFollowEverySchemaChange) {
  CreateCustomers();
  const std::unique_ptr<db::Session> other = NewSession();
  db::Database& there = OnServer() ? Db() : other->OpenDatabase("TESTDB");
  db::IndexDef byPlace;
  byPlace.name = "ORT";
  byPlace.fields = {"ORT"};
  db::AlterClause addColumn;
  addColumn.add = true;
  addColumn.field = {"RABATT", db::ftFloat};
  struct Step {
    const char* what;
    std::function<void()> change;
    std::size_t fields;
    bool placeIndex;
  };
  const Step steps[] = {
      {"as made", [] {}, 8, false},
      {"index added here", [&] { Db().AddIndex("KUNDEN", byPlace); }, 8, true},
      {"index dropped by another", [&] { there.DropIndex("KUNDEN", "ORT"); }, 8, false},
      {"column added by another", [&] { there.AlterTable("KUNDEN", {addColumn}); }, 9, false},
      {"index added by another", [&] { there.AddIndex("KUNDEN", byPlace); }, 9, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    for (int ask = 0; ask < 2; ++ask) {
      const db::TableDef def = Db().DescribeTable("KUNDEN");
      EXPECT_EQ(def.fields.size(), step.fields);
      EXPECT_EQ(def.FindIndex("ORT") != nullptr, step.placeIndex);
    }
  }
  if (!OnServer()) {
    Db().StartTransaction(db::Isolation::ReadCommitted);
    Db().DropIndex("KUNDEN", "ORT");
    EXPECT_EQ(Db().DescribeTable("KUNDEN").FindIndex("ORT"), nullptr);
    Db().Rollback();
    EXPECT_NE(Db().DescribeTable("KUNDEN").FindIndex("ORT"), nullptr);
  }
  there.DropTable("KUNDEN");
  EXPECT_EQ(ErrorCode([&] { Db().DescribeTable("KUNDEN"); }), db::DbErrorCode::TableNotFound);
}

// A statement run again by the same text follows every definition made since: here, by
// another program, undone by a rollback, or undone and another made in its place; and a
// closed database keeps none. "VALUES" without a column list takes the table's fields, so a
// text of three values fits the table only while it has three.
TEST_P(DatabaseTest, StatementsRunAgainFollowEverySchemaChange) {
  CreatePositions();
  const std::unique_ptr<db::Session> other = NewSession();
  db::Database& there = OnServer() ? Db() : other->OpenDatabase("TESTDB");
  const auto field = [](const char* name, db::TFieldType type) {
    db::AlterClause clause;
    clause.add = true;
    clause.field = {name, type, type == db::ftString ? 10 : 0};
    return clause;
  };
  int position = 0;
  // Whether the text of three values (and the one of four) is taken, each run twice.
  const auto fits = [&](bool four) {
    const std::string sql = std::string("INSERT INTO POSTEN VALUES (?, ?, ?") + (four ? ", ?)" : ")");
    bool taken = true;
    for (int run = 0; run < 2; ++run) {
      std::vector<db::Value> values = {db::Value::Int(1), db::Value::Int(++position), db::Value::Text("A")};
      if (four) values.push_back(db::Value());
      taken = ErrorText([&] { Db().ExecSql(sql, values); }).empty() && taken;
    }
    return taken;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    bool three, four;
    bool localOnly;  // the server commits each definition at once: no rollback undoes it
  };
  const Step steps[] = {
      {"as made", [] {}, true, false, false},
      {"field added here", [&] { Db().AlterTable("POSTEN", {field("RABATT", db::ftFloat)}); }, false, true, false},
      {"field dropped by another", [&] { there.DropField("POSTEN", "RABATT"); }, true, false, false},
      {"field added in a transaction",
       [&] {
         Db().StartTransaction(db::Isolation::ReadCommitted);
         Db().AlterTable("POSTEN", {field("RABATT", db::ftFloat)});
       },
       false, true, true},
      {"rolled back", [&] { Db().Rollback(); }, true, false, true},
      {"undone and another made in its place",
       [&] {
         Db().StartTransaction(db::Isolation::ReadCommitted);
         Db().AlterTable("POSTEN", {field("RABATT", db::ftFloat)});
         EXPECT_TRUE(fits(true));
         Db().Rollback();
         Db().StartTransaction(db::Isolation::ReadCommitted);
         Db().AlterTable("POSTEN", {field("NOTIZ", db::ftString)});
       },
       false, true, true},
      {"committed", [&] { Db().Commit(); }, false, true, true},
      {"database closed", [&] { Db().Close(); }, false, true, true},
  };
  for (const Step& step : steps) {
    if (step.localOnly && OnServer()) continue;
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_EQ(fits(false), step.three);
    EXPECT_EQ(fits(true), step.four);
  }
  if (OnServer()) return;
  db::TableCursor t(*session, "TESTDB", "POSTEN");
  t.Open();
  EXPECT_EQ(t.Def().fields.back().name, "NOTIZ");
}

// Inside a transaction that has written, the definitions follow a savepoint's rollback too,
// which undoes a field added after it, and a commit; rows written between them keep the
// transaction's hold on the file.
TEST_P(DatabaseTest, DescriptionsInAWritingTransactionFollowASavepointRolledBack) {
  if (OnServer()) GTEST_SKIP() << "the server commits each definition at once";
  CreatePositions();
  db::AlterClause addColumn;
  addColumn.add = true;
  addColumn.field = {"RABATT", db::ftFloat};
  const auto fields = [&] { return Db().DescribeTable("POSTEN").fields.size(); };
  Db().StartTransaction(db::Isolation::ReadCommitted);
  Db().ExecSql("INSERT INTO POSTEN VALUES (1, 1, 'A')");
  EXPECT_EQ(fields(), 3u);
  Db().ExecSql("SAVEPOINT vorher");
  Db().AlterTable("POSTEN", {addColumn});
  Db().ExecSql("INSERT INTO POSTEN VALUES (1, 2, 'B', 2.5)");
  EXPECT_EQ(fields(), 4u);
  Db().ExecSql("ROLLBACK TO vorher");
  Db().ExecSql("INSERT INTO POSTEN VALUES (1, 3, 'C')");
  EXPECT_EQ(fields(), 3u);
  Db().ExecSql("RELEASE vorher");
  Db().AlterTable("POSTEN", {addColumn});
  Db().Commit();
  EXPECT_EQ(fields(), 4u);
  db::TableCursor t(*session, "TESTDB", "POSTEN");
  t.Open();
  EXPECT_EQ(Column(t, "POS"), (std::vector<std::string>{"1", "3"}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, DatabaseTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
