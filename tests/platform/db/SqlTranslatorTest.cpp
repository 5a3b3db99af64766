// The modules' SQL through the translator, run on every driver: the rows each statement
// finds or changes, and the text the tokens become.
#include "platform/db/EngineFixture.h"

#include "db/QueryCursor.h"
#include "db/Collation.h"
#include "db/SqlTranslator.h"

namespace dbtest {
namespace {

using db::Value;

std::optional<db::TableDef> Kunden(std::string_view name) {
  if (!db::SameText(name, "KU_DATEI") && !db::SameText(name, "KU_DATEI.DB")) return std::nullopt;
  db::TableDef def;
  def.name = "Ku_Datei";
  def.fields = {{"KU_NR", db::ftInteger}, {"KU_SEIT", db::ftDate}, {"KU_AKTIV", db::ftBoolean}, {"KU_TEXT", db::ftString, 20}};
  return def;
}

TEST(SqlTranslator, WorksOnTokensAndColumnTypes) {
  struct Case {
    const char* sql;
    const char* sqlite;
    const char* firebird;
  } cases[] = {
      {"SELECT ku_nr FROM \"KU_DATEI.DB\" WHERE KU_SEIT BETWEEN '01.01.1960' AND '31.12.1999'",
       "SELECT \"KU_NR\" FROM \"Ku_Datei\" WHERE \"KU_SEIT\" BETWEEN '1960-01-01' AND '1999-12-31'",
       "SELECT \"KU_NR\" FROM \"Ku_Datei\" WHERE \"KU_SEIT\" BETWEEN '1960-01-01' AND '1999-12-31'"},
      // The same text in a LIKE on a text column stays text; LIKE stays case-sensitive.
      {"select * from ku_datei.db where KU_TEXT like '%01.02.2003%' and KU_SEIT >= '1.2.2003'",
       "select * from \"Ku_Datei\" where \"KU_TEXT\" like '%01.02.2003%' and \"KU_SEIT\" >= '2003-02-01'",
       "select * from \"Ku_Datei\" where \"KU_TEXT\" COLLATE PXW_INTL like '%01.02.2003%' and \"KU_SEIT\" >= '2003-02-01'"},
      {"UPDATE KU_DATEI SET KU_AKTIV = 'TRUE' WHERE KU_AKTIV = 'false' AND KU_TEXT = 'TRUE'",
       "UPDATE \"Ku_Datei\" SET \"KU_AKTIV\" = 1 WHERE \"KU_AKTIV\" = 0 AND \"KU_TEXT\" = 'TRUE'",
       "UPDATE \"Ku_Datei\" SET \"KU_AKTIV\" = TRUE WHERE \"KU_AKTIV\" = FALSE AND \"KU_TEXT\" = 'TRUE'"},
      {"INSERT INTO KU_DATEI VALUES (1, '24.12.2001', 'FALSE', 'it''s -- no comment')",
       "INSERT INTO \"Ku_Datei\" (\"KU_NR\", \"KU_SEIT\", \"KU_AKTIV\", \"KU_TEXT\") VALUES (1, '2001-12-24', 0, 'it''s -- no comment')",
       "INSERT INTO \"Ku_Datei\" (\"KU_NR\", \"KU_SEIT\", \"KU_AKTIV\", \"KU_TEXT\") VALUES (1, '2001-12-24', FALSE, 'it''s -- no comment')"},
      {"SELECT COUNT(KU_NR) AS ANZAHL FROM KU_DATEI K WHERE K.KU_NR = 123456789012345678901 -- KU_NR",
       "SELECT COUNT(\"KU_NR\") AS ANZAHL FROM \"Ku_Datei\" K WHERE K.\"KU_NR\" = 123456789012345678901 -- KU_NR",
       "SELECT COUNT(\"KU_NR\") AS ANZAHL FROM \"Ku_Datei\" K WHERE K.\"KU_NR\" = 123456789012345678901E0 -- KU_NR"},
      {"UPDATE KU_DATEI SET KU_TEXT = '' WHERE KU_TEXT = '' OR KU_TEXT <> '' OR KU_TEXT LIKE ''",
       "UPDATE \"Ku_Datei\" SET \"KU_TEXT\" = NULL WHERE \"KU_TEXT\" IS NULL OR \"KU_TEXT\" IS NOT NULL OR \"KU_TEXT\" LIKE ''",
       "UPDATE \"Ku_Datei\" SET \"KU_TEXT\" = NULL WHERE \"KU_TEXT\" IS NULL OR \"KU_TEXT\" IS NOT NULL OR \"KU_TEXT\" COLLATE PXW_INTL LIKE ''"},
      // A parameter beside a text field may be the empty text, which is NULL.
      {"SELECT * FROM KU_DATEI K WHERE KU_TEXT = ? AND NOT K.KU_TEXT <> ? AND KU_NR = ? AND KU_TEXT > ?",
       "SELECT * FROM \"Ku_Datei\" K WHERE \"KU_TEXT\" IS NOT DISTINCT FROM ? AND NOT (K.\"KU_TEXT\" IS DISTINCT FROM ? AND K.\"KU_TEXT\" IS NOT NULL) AND \"KU_NR\" = ? AND \"KU_TEXT\" > ?",
       "SELECT * FROM \"Ku_Datei\" K WHERE \"KU_TEXT\" IS NOT DISTINCT FROM ? AND NOT (K.\"KU_TEXT\" IS DISTINCT FROM ? AND K.\"KU_TEXT\" IS NOT NULL) AND \"KU_NR\" = ? AND \"KU_TEXT\" > ?"},
      {"UPDATE KU_DATEI SET KU_TEXT = ? WHERE KU_TEXT = ?",
       "UPDATE \"Ku_Datei\" SET \"KU_TEXT\" = ? WHERE \"KU_TEXT\" IS NOT DISTINCT FROM ?",
       "UPDATE \"Ku_Datei\" SET \"KU_TEXT\" = ? WHERE \"KU_TEXT\" IS NOT DISTINCT FROM ?"},
      // Unknown tables and what is no date stay as written.
      {"SELECT * FROM NICHTDA WHERE X = '01.01.2000'", "SELECT * FROM NICHTDA WHERE X = '01.01.2000'",
       "SELECT * FROM NICHTDA WHERE X = '01.01.2000'"},
      {"SELECT * FROM KU_DATEI WHERE KU_SEIT = '32.01.2000'", "SELECT * FROM \"Ku_Datei\" WHERE \"KU_SEIT\" = '32.01.2000'",
       "SELECT * FROM \"Ku_Datei\" WHERE \"KU_SEIT\" = '32.01.2000'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(db::TranslateSql(c.sql, db::SqlDialect::Sqlite, Kunden), c.sqlite) << c.sql;
    EXPECT_EQ(db::TranslateSql(c.sql, db::SqlDialect::Firebird, Kunden), c.firebird) << c.sql;
  }
  EXPECT_EQ(ErrorCode([] { db::TranslateSql("SELECT 'open", db::SqlDialect::Sqlite, Kunden); }),
            db::DbErrorCode::SqlError);
}

// KU_DATEI and a second table with a text column of KU_DATEI's date column's name.
std::optional<db::TableDef> KundenUndZusatz(std::string_view name) {
  if (!db::SameText(name, "ZU_DATEI")) return Kunden(name);
  db::TableDef def;
  def.name = "Zu_Datei";
  def.fields = {{"ZU_NR", db::ftInteger}, {"ku_seit", db::ftString, 10}};
  return def;
}

TEST(SqlTranslator, AColumnOfTwoNamedTablesIsTheFirstOnes) {
  struct Case {
    const char* sql;
    const char* translated;
  } cases[] = {
      {"SELECT zu_nr FROM KU_DATEI, ZU_DATEI WHERE Ku_Seit = '01.01.2000' AND KU_NR = ZU_NR",
       "SELECT \"ZU_NR\" FROM \"Ku_Datei\", \"Zu_Datei\" WHERE \"KU_SEIT\" = '2000-01-01' AND \"KU_NR\" = \"ZU_NR\""},
      {"SELECT zu_nr FROM ZU_DATEI, KU_DATEI WHERE Ku_Seit = '01.01.2000' AND KU_NR = ZU_NR",
       "SELECT \"ZU_NR\" FROM \"Zu_Datei\", \"Ku_Datei\" WHERE \"ku_seit\" = '01.01.2000' AND \"KU_NR\" = \"ZU_NR\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(db::TranslateSql(c.sql, db::SqlDialect::Sqlite, KundenUndZusatz), c.translated) << c.sql;
}

TEST(SqlTranslator, RefusesADecimalCommaButNotAList) {
  for (const char* sql : {"SELECT * FROM KU_DATEI WHERE KU_NR = 12,5", "UPDATE KU_DATEI SET KU_NR = KU_NR * 1,16",
                          "SELECT * FROM KU_DATEI WHERE KU_NR BETWEEN 1,5 AND 2"}) {
    const std::string text = ErrorText([&] { db::TranslateSql(sql, db::SqlDialect::Sqlite, Kunden); });
    EXPECT_NE(text.find("Dezimalkomma"), std::string::npos) << sql;
  }
  for (const char* sql : {"INSERT INTO KU_DATEI (KU_NR, KU_TEXT) VALUES (1,5)", "SELECT * FROM KU_DATEI WHERE KU_NR IN (1,5)",
                          "UPDATE KU_DATEI SET KU_NR = 1,KU_TEXT = 'a'", "SELECT * FROM KU_DATEI WHERE KU_NR = 1, 5"})
    EXPECT_EQ(ErrorText([&] { db::TranslateSql(sql, db::SqlDialect::Sqlite, Kunden); }), "") << sql;
}

class SqlTranslatorTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    if (IsSkipped() || HasFatalFailure()) return;
    db::TableDef def;
    def.name = "KU_DATEI";
    def.fields = {{"KU_D_NUMMER", db::ftInteger}, {"KU_D_Name", db::ftString, 30}, {"KU_D_GEBURT", db::ftDate},
                  {"KU_D_AKTIV", db::ftBoolean},  {"KU_D_BEMERK", db::ftString, 40}, {"KU_D_BETRAG", db::ftBCD, 4, 18}};
    db::IndexDef pk;
    pk.primary = pk.unique = true;
    pk.fields = {"KU_D_NUMMER"};
    def.indexes = {pk};
    Db().CreateTable(def);
    Db().ExecSql("INSERT INTO KU_DATEI.DB VALUES (1, 'Meier', '15.03.1958', 'TRUE', 'seit 01.02.2003', 12.5)");
    Db().ExecSql("INSERT INTO \"KU_DATEI.DB\" (KU_D_NUMMER, KU_D_NAME, KU_D_GEBURT, KU_D_AKTIV, KU_D_BEMERK) "
                 "VALUES (2, 'Müller', '01.02.2003', 'FALSE', 'neu')");
    Db().ExecSql("INSERT INTO ku_datei VALUES (3, 'Schmitz', '24.12.1975', 'TRUE', NULL, "
                 "12345678901234.1234)");
  }

  std::vector<std::string> Rows(const std::string& sql, const std::string& field) {
    db::QueryCursor q(*session, "TESTDB");
    q.SetSql(sql);
    q.Open();
    std::vector<std::string> out;
    for (; !q.Eof(); q.Next()) out.push_back(Text(q.FieldByName(field)));
    return out;
  }
};

TEST_P(SqlTranslatorTest, ModulesStatementsFindTheirRowsOnEveryDriver) {
  using V = std::vector<std::string>;
  struct Case {
    const char* sql;
    const char* field;
    V rows;
  } cases[] = {
      {"SELECT KU_D_NUMMER FROM \"KU_DATEI.DB\" WHERE KU_D_GEBURT BETWEEN '01.01.1960' AND '31.12.2009' "
       "ORDER BY KU_D_NUMMER DESC",
       "KU_D_NUMMER", V{"3", "2"}},
      {"SELECT KU_D_NUMMER FROM KU_DATEI WHERE KU_D_BEMERK LIKE '%01.02.2003%'", "KU_D_NUMMER", V{"1"}},
      {"SELECT KU_D_NUMMER FROM KU_DATEI WHERE KU_D_GEBURT = '01.02.2003'", "KU_D_NUMMER", V{"2"}},
      {"SELECT KU_D_NUMMER FROM KU_DATEI WHERE KU_D_AKTIV = 'TRUE' AND (KU_D_NAME LIKE 'M%' OR KU_D_NUMMER > 2) "
       "ORDER BY KU_D_NAME ASC",
       "KU_D_NUMMER", V{"1", "3"}},
      {"SELECT KU_D_NUMMER FROM KU_DATEI WHERE KU_D_NAME LIKE 'm%'", "KU_D_NUMMER", V{}},
      {"SELECT COUNT(KU_D_NUMMER) AS ANZAHL FROM KU_DATEI WHERE KU_D_AKTIV = 'FALSE'", "ANZAHL", V{"1"}},
      // A date range on the date column beside the same text in a LIKE on a text column.
      {"SELECT KU_D_NUMMER FROM KU_DATEI WHERE KU_D_GEBURT BETWEEN '01.01.1950' AND '31.12.1960' "
       "AND KU_D_BEMERK LIKE '%01.02.2003%'",
       "KU_D_NUMMER", V{"1"}},
      {"SELECT KU_D_NUMMER FROM KU_DATEI WHERE KU_D_GEBURT BETWEEN '01.01.2003' AND '31.12.2003' "
       "OR KU_D_BEMERK LIKE '%01.02.2003%' ORDER BY KU_D_NUMMER",
       "KU_D_NUMMER", (V{"1", "2"})},
      {"select count  (*) as anzahl from KU_DATEI", "anzahl", V{"3"}},
      {"SELECT KU_D_NUMMER FROM ku_datei.db WHERE KU_D_BETRAG > 12345678901234", "KU_D_NUMMER", V{"3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(c.sql, c.field), c.rows) << c.sql;
  EXPECT_EQ(Db().ExecSql("UPDATE KU_DATEI SET KU_D_AKTIV = 'FALSE', KU_D_GEBURT = '02.01.1960' WHERE KU_D_NUMMER = 3"), 1);
  EXPECT_EQ(Rows("SELECT KU_D_NUMMER FROM KU_DATEI WHERE KU_D_AKTIV = 'FALSE' AND KU_D_GEBURT < '03.01.1960'",
                 "KU_D_NUMMER"),
            V{"3"});
  // Blank text is NULL on both drivers, written by SQL or asked for.
  Db().ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_NAME, KU_D_BEMERK) VALUES (4, 'Leer', '')");
  EXPECT_EQ(Rows("SELECT KU_D_NUMMER FROM KU_DATEI WHERE KU_D_BEMERK = '' ORDER BY KU_D_NUMMER", "KU_D_NUMMER"),
            (V{"3", "4"}));
  EXPECT_EQ(Db().ExecSql("UPDATE KU_DATEI SET KU_D_BEMERK = '' WHERE KU_D_NUMMER = 2"), 1);
  EXPECT_EQ(Rows("SELECT KU_D_NUMMER FROM KU_DATEI WHERE KU_D_BEMERK <> ''", "KU_D_NUMMER"), V{"1"});
  EXPECT_EQ(Db().ExecSql("DELETE FROM KU_DATEI WHERE KU_D_NUMMER = 4"), 1);
  EXPECT_EQ(Db().ExecSql("DELETE FROM \"KU_DATEI.DB\" WHERE KU_D_GEBURT < '01.01.1960'"), 1);
  EXPECT_EQ(Rows("SELECT KU_D_NUMMER FROM KU_DATEI ORDER BY KU_D_NUMMER", "KU_D_NUMMER"), (V{"2", "3"}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, SqlTranslatorTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
