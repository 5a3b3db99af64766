// Definition statements as the update and repair programs send them: read into engine
// calls, then run on every driver.
#include "platform/db/EngineFixture.h"

#include "db/QueryCursor.h"
#include "db/SqlDdl.h"
#include "db/SqlTokens.h"

namespace dbtest {
namespace {

using db::DdlCommand;
using db::Value;
using V = std::vector<std::string>;

std::vector<std::string> FieldNames(const db::TableDef& def) {
  std::vector<std::string> out;
  for (const auto& f : def.fields) out.push_back(f.name);
  return out;
}

TEST(SqlDdl, ReadsCreateStatementsLineByLine) {
  const auto c = db::ParseDdl(
      "Create Table TST_Datei (\n  TST_D_Nummer Integer\n, TST_D_Suchkode varchar( 8)\n, TST_D_Name     varchar(30)\n"
      ", TST_D_Betrag decimal(16,2)\n, TST_D_Memo Blob(10,1)\n,PRIMARY KEY (TST_D_Nummer, TST_D_Suchkode))");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->kind, DdlCommand::Kind::CreateTable);
  EXPECT_EQ(c->table, "TST_Datei");
  EXPECT_EQ(FieldNames(c->definition), (V{"TST_D_Nummer", "TST_D_Suchkode", "TST_D_Name", "TST_D_Betrag", "TST_D_Memo"}));
  EXPECT_EQ(c->definition.fields[1].type, db::ftString);
  EXPECT_EQ(c->definition.fields[1].size, 8);
  EXPECT_EQ(c->definition.fields[3].type, db::ftBCD);
  EXPECT_EQ(c->definition.fields[3].size, 2);
  EXPECT_EQ(c->definition.fields[4].type, db::ftMemo);
  ASSERT_NE(c->definition.PrimaryIndex(), nullptr);
  EXPECT_EQ(c->definition.PrimaryIndex()->fields, (V{"TST_D_Nummer", "TST_D_Suchkode"}));

  const auto inline_key = db::ParseDdl("create table \"XXXX$$\" (A Integer NOT NULL PRIMARY KEY, B Money);");
  ASSERT_TRUE(inline_key);
  EXPECT_EQ(inline_key->table, "XXXX$$");
  EXPECT_EQ(inline_key->definition.PrimaryIndex()->fields, V{"A"});
  EXPECT_EQ(inline_key->definition.fields[1].type, db::ftCurrency);

  const auto ix = db::ParseDdl("Create Index KU_D_NUMMER\n on KU_DATEI.DB\n (KU_D_NUMMER)");
  ASSERT_TRUE(ix);
  EXPECT_EQ(ix->kind, DdlCommand::Kind::CreateIndex);
  EXPECT_EQ(ix->table, "KU_DATEI.DB");
  EXPECT_EQ(ix->index.name, "KU_D_NUMMER");
  EXPECT_EQ(ix->index.fields, V{"KU_D_NUMMER"});
  EXPECT_FALSE(ix->index.unique || ix->index.descending || ix->index.caseInsensitive);
  const auto desc = db::ParseDdl("CREATE UNIQUE DESCENDING INDEX X ON T (A, B)");
  ASSERT_TRUE(desc);
  EXPECT_TRUE(desc->index.unique && desc->index.descending);
}

TEST(SqlDdl, ReadsAlterDropAndLeavesOtherStatements) {
  const auto add = db::ParseDdl("Alter Table TST_Datei \n add TST_D_Abteilung  varchar(30)\n,add TST_D_zuhaenden  "
                                "varchar(30)\n, drop column TST_D_Alt");
  ASSERT_TRUE(add);
  EXPECT_EQ(add->kind, DdlCommand::Kind::AlterTable);
  ASSERT_EQ(add->clauses.size(), 3u);
  EXPECT_TRUE(add->clauses[0].add);
  EXPECT_EQ(add->clauses[1].field.name, "TST_D_zuhaenden");
  EXPECT_EQ(add->clauses[1].field.size, 30);
  EXPECT_FALSE(add->clauses[2].add);
  EXPECT_EQ(add->clauses[2].field.name, "TST_D_Alt");

  const auto dropIx = db::ParseDdl("DROP INDEX KUNDEN.NAME");
  ASSERT_TRUE(dropIx);
  EXPECT_EQ(dropIx->table, "KUNDEN");
  EXPECT_EQ(dropIx->index.name, "NAME");
  const auto dropTable = db::ParseDdl("Drop table XXXX$$");
  ASSERT_TRUE(dropTable);
  EXPECT_EQ(dropTable->kind, DdlCommand::Kind::DropTable);
  EXPECT_EQ(dropTable->table, "XXXX$$");

  for (const char* other : {"select count  (*) as anzahl from XXXX$$", "UPDATE T SET A = 1",
                            "CREATE PROCEDURE P AS BEGIN END", "ALTER TABLE T ALTER A TYPE INTEGER",
                            "ALTER TABLE T ALTER A POSITION 2"})
    EXPECT_FALSE(db::ParseDdl(other)) << other;
  const auto widen = db::ParseDdl("Alter Table PROTAB\n alter PROTAB_USERPASSWORT type varchar(128)\n"
                                  ", alter column PROTAB_NAME type varchar( 40), add B Date");
  ASSERT_TRUE(widen);
  ASSERT_EQ(widen->clauses.size(), 3u);
  EXPECT_TRUE(widen->clauses[0].widen);
  EXPECT_FALSE(widen->clauses[0].add);
  EXPECT_EQ(widen->clauses[0].field.name, "PROTAB_USERPASSWORT");
  EXPECT_EQ(widen->clauses[0].field.size, 128);
  EXPECT_EQ(widen->clauses[1].field.size, 40);
  EXPECT_TRUE(widen->clauses[2].add);
}

TEST(SqlDdl, DefinitionsAreFoundBehindBlanksAndComments) {
  const struct {
    const char* sql;
    DdlCommand::Kind kind;
  } cases[] = {
      {"  \t\r\n create table T (A Integer)", DdlCommand::Kind::CreateTable},
      {"-- new table\nCREATE TABLE T (A Integer)", DdlCommand::Kind::CreateTable},
      {"/* key */ Create Unique Index I on T (A)", DdlCommand::Kind::CreateIndex},
      {"/* a */ -- b\n /* c */ alter table T add B Integer", DdlCommand::Kind::AlterTable},
      {"\n\nDrop Table XXXX$$;", DdlCommand::Kind::DropTable},
  };
  for (const auto& c : cases) {
    const auto ddl = db::ParseDdl(c.sql);
    ASSERT_TRUE(ddl) << c.sql;
    EXPECT_EQ(ddl->kind, c.kind) << c.sql;
  }
  // The first token decides: a quoted name, a word that only begins like one, a comment
  // that holds one, or a definition after another statement is none.
  for (const char* other : {"\"CREATE\" TABLE T (A Integer)", "CREATED TABLE T (A Integer)", "DROP$ TABLE T",
                            "-- CREATE TABLE T (A Integer)", "/* DROP TABLE T */ SELECT 1 FROM T",
                            "SELECT 1 FROM T; DROP TABLE T", "(CREATE TABLE T (A Integer))", ""})
    EXPECT_FALSE(db::ParseDdl(other)) << other;
  // A definition is read whole: an open text in it is named.
  EXPECT_NE(ErrorText([] { (void)db::ParseDdl("Create Table T (A varchar(30) DEFAULT 'x)"); }).find("ohne Ende"),
            std::string::npos);
}

TEST(SqlTokens, FirstWordIsTheFirstTokenPastBlanksAndComments) {
  const struct {
    const char* sql;
    const char* word;
  } cases[] = {
      {"select * from T", "select"},
      {"  \t\nUPDATE T SET A = 1", "UPDATE"},
      {"-- line\n/* block */ Drop Table T", "Drop"},
      {"/* open comment to the end", ""},
      {"-- only a comment", ""},
      {"KU_DATEI.DB", "KU_DATEI.DB"},
      {"A$B_1 + 2", "A$B_1"},
      {"'CREATE' TABLE", ""},
      {"\"DROP\" TABLE", ""},
      {"4711 DROP", ""},
      {"(SELECT 1)", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(db::sqltok::FirstWord(c.sql), c.word) << c.sql;
  // Only the first token is read: an open text after it is not looked at, one at the start is.
  EXPECT_EQ(db::sqltok::FirstWord("SELECT 'open"), "SELECT");
  EXPECT_NE(ErrorText([] { (void)db::sqltok::FirstWord("  'open"); }).find("Text ohne Ende"), std::string::npos);
}

TEST(SqlDdl, MalformedDefinitionsNameWhatIsWrong) {
  const struct {
    const char* sql;
    const char* text;
  } cases[] = {
      {"Create Table T (A Zahlwerk)", "unbekannter Feldtyp \"Zahlwerk\" für Feld 'A'"},
      {"Create Table T (A varchar(30)", "\")\" fehlt am Ende der Felder"},
      {"Create Table T (A Integer DEFAULT 0)", "nicht unterstützt bei \"DEFAULT\""},
      {"Alter Table T add", "Feldname erwartet am Ende"},
      {"Alter Table T add A Integer, rename B", "ADD, DROP oder ALTER erwartet bei \"rename\""},
      {"Create Index I on T A", "\"(\" erwartet"},
      {"Create Table T (A Integer, PRIMARY KEY (A), PRIMARY KEY (A))", "zweiter Primärschlüssel"},
  };
  for (const auto& c : cases) {
    const std::string text = ErrorText([&] { (void)db::ParseDdl(c.sql); });
    EXPECT_NE(text.find(c.text), std::string::npos) << c.sql << " -> " << text;
  }
}

class SqlDdlTest : public EngineTest {
protected:
  // The update program's statement: the primary key line only for the local tables.
  void CreateTest(const std::string& table) {
    std::string sql = "Create Table " + table + " (\n TST_D_Nummer Integer\n, TST_D_Suchkode varchar( 8)\n"
                      ", TST_D_Name     varchar(30)\n, TST_D_Betrag decimal(16,2)\n, TST_D_Datum Date\n"
                      ", TST_D_Aktiv BOOLEAN\n, TST_D_Memo Blob(10,1)\n, TST_D_Bild Blob(10,5)\n, TST_D_Wert Float\n"
                      ", TST_D_Zeitpunkt Timestamp\n, TST_D_Uhr Time\n, TST_D_Kasse Money\n";
    if (!OnServer()) sql += ",PRIMARY KEY (TST_D_Nummer, TST_D_Suchkode)\n";
    Db().ExecSql(sql + ")");
    for (const char* key : {"TST_D_Nummer", "TST_D_Suchkode"})
      Db().ExecSql(std::string("Create Index ") + key + "\n on " + table + "\n (" + key + ")");
  }
  void Insert(int nr, const std::string& code, const std::string& name) {
    Db().ExecSql("INSERT INTO TST_Datei (TST_D_Nummer, TST_D_Suchkode, TST_D_Name, TST_D_Memo) VALUES (?, ?, ?, ?)",
                 {Value::Int(nr), Value::Text(code), Value::Text(name), Value::Text("Notiz " + name)});
  }
  std::int64_t Count(const std::string& table) {
    db::QueryCursor q(*session, "TESTDB");
    q.SetSql("select count  (*) as anzahl from " + table);
    q.Open();
    return q.FieldByName("anzahl").AsInt();
  }
};

TEST_P(SqlDdlTest, CreateTableAndKeyIndexesAsTheUpdateSendsThem) {
  CreateTest("TST_Datei.db");
  const db::TableDef def = Db().DescribeTable("TST_DATEI");
  EXPECT_EQ(def.name, "TST_Datei");
  const std::pair<db::TFieldType, int> expected[] = {
      {db::ftInteger, 0}, {db::ftString, 8}, {db::ftString, 30}, {db::ftBCD, 2},      {db::ftDate, 0},
      {db::ftBoolean, 0}, {db::ftMemo, 10},  {db::ftGraphic, 10}, {db::ftFloat, 0},   {db::ftDateTime, 0},
      {db::ftTime, 0},    {db::ftCurrency, 0}};
  ASSERT_EQ(def.fields.size(), std::size(expected));
  for (std::size_t i = 0; i < def.fields.size(); ++i) {
    EXPECT_EQ(def.fields[i].type, expected[i].first) << def.fields[i].name;
    EXPECT_EQ(def.fields[i].size, expected[i].second) << def.fields[i].name;
  }
  if (OnServer()) {
    EXPECT_EQ(def.PrimaryIndex(), nullptr);
  } else {
    ASSERT_NE(def.PrimaryIndex(), nullptr);
    EXPECT_EQ(def.PrimaryIndex()->fields, (V{"TST_D_Nummer", "TST_D_Suchkode"}));
  }
  for (const char* key : {"TST_D_Nummer", "TST_D_Suchkode"}) {
    const db::IndexDef* ix = def.FindIndex(key);
    ASSERT_NE(ix, nullptr) << key;
    EXPECT_EQ(ix->fields, V{key});
    EXPECT_FALSE(ix->caseInsensitive);
  }

  Insert(2, "b", "Zwei");
  Insert(1, "c", "Eins");
  Insert(3, "a", "Drei");
  db::TableCursor t(*session, "TESTDB", "TST_Datei");
  t.SetIndexName("TST_D_Suchkode");
  t.Open();
  EXPECT_EQ(Column(t, "TST_D_Nummer"), (V{"3", "2", "1"}));
  t.SetIndexName("TST_D_Nummer");
  EXPECT_EQ(Column(t, "TST_D_Suchkode"), (V{"c", "b", "a"}));
  if (!OnServer()) {
    EXPECT_EQ(ErrorCode([&] { Insert(1, "c", "Doppelt"); }), db::DbErrorCode::KeyViolation);
  }
  t.Close();

  // The same index name on a second table: index names are per table on every driver.
  Db().ExecSql("Create Table Zweite (TST_D_Nummer Integer, X varchar(4))");
  Db().ExecSql("Create Index TST_D_Nummer on Zweite (TST_D_Nummer)");
  EXPECT_NE(Db().DescribeTable("Zweite").FindIndex("TST_D_Nummer"), nullptr);
  EXPECT_NE(ErrorText([&] { Db().ExecSql("DROP INDEX TST_D_Nummer"); }).find("gibt es in den Tabellen"),
            std::string::npos);
  Db().ExecSql("DROP INDEX Zweite.TST_D_Nummer");
  EXPECT_EQ(Db().DescribeTable("Zweite").FindIndex("TST_D_Nummer"), nullptr);
  Db().ExecSql("DROP INDEX TST_D_Suchkode");  // the one table that has it
  EXPECT_EQ(Db().DescribeTable("TST_Datei").FindIndex("TST_D_Suchkode"), nullptr);
  Db().ExecSql("Drop table Zweite");
  EXPECT_FALSE(Db().TableExists("Zweite"));
  EXPECT_EQ(ErrorCode([&] { Db().ExecSql("Create Index TST_D_Name on TST_Datei (TST_D_Fehlt)"); }),
            db::DbErrorCode::FieldNotFound);
  EXPECT_EQ(ErrorCode([&] { CreateTest("TST_Datei"); }), db::DbErrorCode::TableExists);
}

TEST_P(SqlDdlTest, AlterAddsAndDropsSeveralFieldsInOneStatement) {
  CreateTest("TST_Datei");
  Insert(1, "a", "Eins");
  Insert(2, "b", "Zwei");
  {
    // As the query component runs it: the statement's lines, then ExecSql.
    db::QueryCursor q(*session, "TESTDB");
    q.SetSql("Alter Table TST_Datei \n add TST_D_Abteilung  varchar(30)\n,add TST_D_zuhaenden  varchar(30)\n"
             ",add TST_D_Strasse    varchar(30)");
    EXPECT_EQ(q.ExecSql(), 0);
  }
  db::TableDef def = Db().DescribeTable("TST_Datei");
  ASSERT_EQ(def.fields.size(), 15u);
  EXPECT_EQ(FieldNames(def).back(), "TST_D_Strasse");
  EXPECT_EQ(def.fields[13].type, db::ftString);
  EXPECT_EQ(def.fields[13].size, 30);
  Db().ExecSql("UPDATE TST_Datei SET TST_D_Strasse = 'Hauptstraße 1' WHERE TST_D_Nummer = 2");
  {
    db::TableCursor t(*session, "TESTDB", "TST_Datei");
    t.SetIndexName("TST_D_Nummer");
    t.Open();
    EXPECT_EQ(Column(t, "TST_D_Strasse"), (V{"<null>", "Hauptstraße 1"}));
    EXPECT_EQ(Column(t, "TST_D_Memo"), (V{"Notiz Eins", "Notiz Zwei"}));
    // Altering needs the table closed everywhere.
    EXPECT_EQ(ErrorCode([&] { Db().ExecSql("Alter Table TST_Datei drop TST_D_STRASSE"); }),
              db::DbErrorCode::TableLocked);
  }

  // A refused clause refuses the whole statement: nothing of it is done.
  EXPECT_EQ(ErrorCode([&] { Db().ExecSql("Alter Table TST_Datei add TST_D_Neu Integer, add TST_D_NAME varchar(3)"); }),
            db::DbErrorCode::InvalidValue);
  EXPECT_EQ(ErrorCode([&] { Db().ExecSql("Alter Table TST_Datei drop TST_D_STRASSE, drop TST_D_FEHLT"); }),
            db::DbErrorCode::FieldNotFound);
  EXPECT_EQ(Db().DescribeTable("TST_Datei").fields.size(), 15u);
  if (!OnServer()) {
    EXPECT_NE(ErrorText([&] { Db().ExecSql("Alter Table TST_Datei drop TST_D_NUMMER"); }).find("Primärindex"),
              std::string::npos);
  }

  // The drop statement names the fields upper-cased; an index over a dropped field goes too.
  Db().ExecSql("Create Index TST_D_Name on TST_Datei (TST_D_Name, TST_D_Nummer)");
  Db().ExecSql("Alter Table TST_Datei \n drop TST_D_ABTEILUNG\n, drop TST_D_ZUHAENDEN\n, drop TST_D_STRASSE\n"
               ", drop TST_D_NAME");
  def = Db().DescribeTable("TST_Datei");
  EXPECT_EQ(FieldNames(def).size(), 11u);
  EXPECT_EQ(def.FieldIndex("TST_D_Strasse"), -1);
  EXPECT_EQ(def.FindIndex("TST_D_Name"), nullptr);
  EXPECT_NE(def.FindIndex("TST_D_Nummer"), nullptr);
  db::TableCursor t(*session, "TESTDB", "TST_Datei");
  t.SetIndexName("TST_D_Nummer");
  t.Open();
  EXPECT_EQ(Column(t, "TST_D_Memo"), (V{"Notiz Eins", "Notiz Zwei"}));
}

TEST_P(SqlDdlTest, RebuildThroughATemporaryTable) {
  CreateTest("TST_Datei");
  for (int i = 1; i <= 70; ++i) Insert(i, "k" + std::to_string(i % 7), "Name " + std::to_string(i));
  const std::int64_t before = Count("TST_Datei");

  // The repair program's statements: the temporary table with the old one's columns,
  // primary key and key indexes, the rows copied, then the old table replaced.
  Db().ExecSql("create table XXXX$$ (TST_D_Nummer Integer,TST_D_Suchkode varchar(8),TST_D_Name varchar(30),"
               "TST_D_Memo Blob(10,1)\n,primary Key (TST_D_Nummer, TST_D_Suchkode)\n)");
  for (const char* key : {"TST_D_Nummer", "TST_D_Suchkode"})
    Db().ExecSql(std::string("create Index ") + key + " on XXXX$$ (" + key + ")");
  {
    db::TableCursor from(*session, "TESTDB", "TST_Datei");
    db::TableCursor to(*session, "TESTDB", "Xxxx$$.db");
    from.Open();
    to.Open();
    for (from.First(); !from.Eof(); from.Next()) {
      to.Append();
      for (const char* f : {"TST_D_Nummer", "TST_D_Suchkode", "TST_D_Name", "TST_D_Memo"})
        to.SetFieldByName(f, from.FieldByName(f));
      to.Post();
    }
  }
  EXPECT_EQ(Count("XXXX$$"), before);
  Db().ExecSql("Drop table TST_Datei");
  db::TableCursor repaired(*session, "TESTDB", "Xxxx$$.db");
  repaired.RenameTable("TST_Datei");
  EXPECT_FALSE(Db().TableExists("XXXX$$"));
  repaired.SetIndexName("TST_D_Suchkode");
  repaired.Open();
  EXPECT_EQ(repaired.RecordCount(), 70);
  EXPECT_EQ(repaired.FieldByName("TST_D_Suchkode").AsText(), "k0");
  EXPECT_EQ(repaired.FieldByName("TST_D_Memo").AsText(), "Notiz Name 7");
  EXPECT_EQ(FieldNames(repaired.Def()), (V{"TST_D_Nummer", "TST_D_Suchkode", "TST_D_Name", "TST_D_Memo"}));
}

TEST_P(SqlDdlTest, RegeneratesTheIndexesOfEveryTableOfTheDatabase) {
  CreateCustomers();
  CreatePositions();
  for (int i = 1; i <= 5; ++i) AddCustomer(i, std::string(1, static_cast<char>('F' - i)));
  Db().ExecSql("INSERT INTO POSTEN (AUFTRAG, POS, ARTIKEL) VALUES (1, 1, 'A')");

  std::vector<std::string> done;
  for (const auto& table : Db().TableNames()) {
    db::TableCursor t(*session, "TESTDB", table);
    t.SetExclusive(true);
    t.Open();
    t.RegenerateIndexes();
    done.push_back(table);
  }
  EXPECT_EQ(done, (V{"KUNDEN", "POSTEN"}));
  db::TableCursor t(*session, "TESTDB", "KUNDEN");
  t.SetIndexName("NAME");
  t.Open();
  EXPECT_EQ(Column(t, "NR"), (V{"5", "4", "3", "2", "1"}));
  // Only an exclusive open rebuilds, and none is had while another holds the table.
  EXPECT_EQ(ErrorCode([&] { t.RegenerateIndexes(); }), db::DbErrorCode::TableLocked);
  auto other = NewSession();
  db::TableCursor excl(*other, "TESTDB", "KUNDEN");
  excl.SetExclusive(true);
  EXPECT_EQ(ErrorCode([&] { excl.Open(); }), db::DbErrorCode::TableLocked);
}

INSTANTIATE_TEST_SUITE_P(Drivers, SqlDdlTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
