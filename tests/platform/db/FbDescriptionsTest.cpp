// The table names and descriptions a connection keeps for its next lookups, against another
// program that defines tables in between. This program only looks the tables up and reads
// no row of them: the server keeps a table that an attachment has read in use for every
// other attachment's definition.
#include "platform/db/EngineFixture.h"

#include "db/Driver.h"

#include <functional>

namespace dbtest {
namespace {

using db::Value;

class FbDescriptionsTest : public EngineTest {
protected:
  // The field names of the table as this program finds it, "-" when it finds none.
  std::string FieldsHere(const std::string& table) {
    if (!Db().TableExists(table)) return "-";
    std::string names;
    for (const auto& f : Db().DescribeTable(table).fields) names += (names.empty() ? "" : " ") + f.name;
    return names;
  }

  static db::TableDef Positions(const std::vector<db::FieldDef>& fields) {
    db::TableDef def;
    def.name = "POSTEN";
    def.fields = fields;
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {fields.front().name};
    def.indexes = {primary};
    return def;
  }
};

TEST_P(FbDescriptionsTest, LookupsFollowEveryDefinitionOfAnotherProgram) {
  const std::unique_ptr<db::Session> other = NewSession();
  db::Database& there = other->OpenDatabase("TESTDB");
  there.CreateTable(Positions({{"AUFTRAG", db::ftInteger}, {"POS", db::ftInteger}, {"ARTIKEL", db::ftString, 10}}));
  db::IndexDef byArticle;
  byArticle.name = "ARTIKEL";
  byArticle.fields = {"ARTIKEL"};
  db::AlterClause addAmount;
  addAmount.add = true;
  addAmount.field = {"MENGE", db::ftInteger};
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* positions;
    bool articleIndex;
    const char* stock;
  };
  const Step steps[] = {
      {"as made", [] {}, "AUFTRAG POS ARTIKEL", false, "-"},
      {"field added", [&] { there.AlterTable("POSTEN", {addAmount}); }, "AUFTRAG POS ARTIKEL MENGE", false, "-"},
      {"index added", [&] { there.AddIndex("POSTEN", byArticle); }, "AUFTRAG POS ARTIKEL MENGE", true, "-"},
      {"table made", [&] { there.CreateTable({"Lager", {{"FACH", db::ftString, 5}}, {}}); },
       "AUFTRAG POS ARTIKEL MENGE", true, "FACH"},
      {"index dropped", [&] { there.DropIndex("POSTEN", "ARTIKEL"); }, "AUFTRAG POS ARTIKEL MENGE", false, "FACH"},
      {"field dropped", [&] { there.DropField("POSTEN", "MENGE"); }, "AUFTRAG POS ARTIKEL", false, "FACH"},
      {"table renamed", [&] { there.RenameTable("Lager", "Bestand"); }, "AUFTRAG POS ARTIKEL", false, "-"},
      {"made anew with other fields",
       [&] {
         there.DropTable("POSTEN");
         there.CreateTable(Positions({{"NR", db::ftInteger}, {"TEXT", db::ftString, 20}, {"PREIS", db::ftCurrency}}));
       },
       "NR TEXT PREIS", false, "-"},
      {"dropped", [&] { there.DropTable("POSTEN"); }, "-", false, "-"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    for (int ask = 0; ask < 2; ++ask) {
      EXPECT_EQ(FieldsHere(ask ? "posten.db" : "POSTEN"), step.positions);
      EXPECT_EQ(FieldsHere("LAGER"), step.stock);
      if (Db().TableExists("POSTEN")) {
        EXPECT_EQ(Db().DescribeTable("Posten").FindIndex("ARTIKEL") != nullptr, step.articleIndex);
      }
    }
  }
  EXPECT_EQ(FieldsHere("BESTAND"), "FACH");
  EXPECT_EQ(ErrorCode([&] { Db().DescribeTable("POSTEN"); }), db::DbErrorCode::TableNotFound);
}

// A statement's text and a table's open take the fields as they are at their turn.
TEST_P(FbDescriptionsTest, StatementsAndOpensTakeTheFieldsOfTheTableMadeAnew) {
  const std::unique_ptr<db::Session> other = NewSession();
  db::Database& there = other->OpenDatabase("TESTDB");
  there.CreateTable(Positions({{"AUFTRAG", db::ftInteger}, {"POS", db::ftInteger}}));
  EXPECT_EQ(FieldsHere("POSTEN"), "AUFTRAG POS");
  there.DropTable("POSTEN");
  there.CreateTable(Positions({{"NR", db::ftInteger}, {"TEXT", db::ftString, 20}, {"MENGE", db::ftInteger}}));
  // Without a column list the text takes the table's fields: three values fit only now.
  Db().ExecSql("INSERT INTO POSTEN VALUES (?, ?, ?)", {Value::Int(1), Value::Text("Schraube"), Value::Int(40)});
  db::TableCursor t(*session, "TESTDB", "POSTEN");
  t.Open();
  EXPECT_EQ(t.Def().fields.size(), 3u);
  EXPECT_EQ(t.FieldByName("TEXT").AsText(), "Schraube");
  EXPECT_EQ(t.FieldByName("MENGE").AsInt(), 40);
}

// Definitions written as SQL statements of the server's own, committed at once or at the
// end of a transaction, and one undone by a rollback.
TEST_P(FbDescriptionsTest, DefinitionsRunAsStatementsAreSeenOnceCommitted) {
  if (!OnServer()) GTEST_SKIP() << "the statements are the server's dialect";
  const std::unique_ptr<db::Session> other = NewSession();
  db::Database& there = other->OpenDatabase("TESTDB");
  there.CreateTable(Positions({{"AUFTRAG", db::ftInteger}, {"POS", db::ftInteger}}));
  const auto run = [&](const std::string& sql) { there.PrepareStatement(sql)->Step(); };
  EXPECT_EQ(FieldsHere("POSTEN"), "AUFTRAG POS");
  run("ALTER TABLE POSTEN ADD MENGE INTEGER");
  EXPECT_EQ(FieldsHere("POSTEN"), "AUFTRAG POS MENGE");
  there.StartTransaction(db::Isolation::ReadCommitted);
  run("ALTER TABLE POSTEN ADD PREIS DOUBLE PRECISION");
  EXPECT_EQ(FieldsHere("POSTEN"), "AUFTRAG POS MENGE");
  there.Commit();
  EXPECT_EQ(FieldsHere("POSTEN"), "AUFTRAG POS MENGE PREIS");
  EXPECT_EQ(there.DescribeTable("POSTEN").fields.size(), 4u);
  there.StartTransaction(db::Isolation::ReadCommitted);
  run("CREATE TABLE LAGER (FACH VARCHAR(5))");
  EXPECT_TRUE(there.TableExists("LAGER"));
  EXPECT_EQ(FieldsHere("LAGER"), "-");
  there.Rollback();
  EXPECT_FALSE(there.TableExists("LAGER"));
  EXPECT_EQ(FieldsHere("LAGER"), "-");
  run("CREATE TABLE LAGER (FACH VARCHAR(5))");
  EXPECT_EQ(FieldsHere("LAGER"), "FACH");
  EXPECT_TRUE(there.TableExists("LAGER"));
}

INSTANTIATE_TEST_SUITE_P(Drivers, FbDescriptionsTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
