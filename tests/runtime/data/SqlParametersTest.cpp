// Named SQL parameters as bound values: the binding itself, then a data file's SQL (its
// select and its statements) with hostile values on both drivers, and stacked statements
// refused by both.
#include "data/SqlParameters.h"

#include "core/KeywordList.h"
#include "data/DataFile.h"
#include "db/Driver.h"
#include "runtime/data/RecordFixture.h"

using datatest::ErrorText;

namespace {

using Values = std::map<std::string, std::string>;

TEST(SqlParameters, OnlyParameterTokensOutsideLiteralsAndCommentsBecomeMarks) {
  struct Case {
    const char* sql;
    Values values;
    const char* bound;
    std::vector<db::Value> params;
  } cases[] = {
      {"SELECT * FROM K WHERE NR = :nr", {{"nr", "4711"}}, "SELECT * FROM K WHERE NR = ?", {db::Value::Int(4711)}},
      {"WHERE A = :nr AND B = :nr2", {{"nr", "1"}, {"nr2", "2"}}, "WHERE A = ? AND B = ?",
       {db::Value::Int(1), db::Value::Int(2)}},
      {"WHERE N = ':nr' AND M = :NR", {{"nr", "'MEIER'"}}, "WHERE N = ':nr' AND M = ?", {db::Value::Text("MEIER")}},
      {"WHERE \"A:nr\" = 1 -- :nr\n/* :nr */", {}, "WHERE \"A:nr\" = 1 -- :nr\n/* :nr */", {}},
      {"WHERE N = 'O''Brien' OR X = :x", {{"x", " -2.5 "}}, "WHERE N = 'O''Brien' OR X = ?", {db::Value::Float(-2.5)}},
      {"VALUES (:a, :b, :c, :a)", {{"a", "NULL"}, {"b", "true"}, {"c", "'it''s'"}}, "VALUES (?, ?, ?, ?)",
       {db::Value(), db::Value::Int(1), db::Value::Text("it's"), db::Value()}},
      {"WHERE T = '12:30'", {}, "WHERE T = '12:30'", {}},
      {"SELECT \"A\"\"B\", 'x''y' FROM KU_DATEI.DB\tWHERE N<>1.5e3 -- :nr", {{"nr", "1"}},
       "SELECT \"A\"\"B\", 'x''y' FROM KU_DATEI.DB\tWHERE N<>1.5e3 -- :nr", {}},
  };
  for (const Case& c : cases) {
    const kv::BoundSql bound = kv::BindSqlParameters(c.sql, c.values);
    EXPECT_EQ(bound.sql, c.bound) << c.sql;
    EXPECT_EQ(bound.params, c.params) << c.sql;
  }
}

TEST(SqlParameters, AValueThatIsNotOneLiteralOrNoValueIsRefusedNamingTheParameter) {
  for (const char* value : {"x' OR '1'='1", "1 OR 1=1", "MEIER", "", "'a' || 'b'", "1; DROP TABLE K", "'offen"}) {
    const std::string error = ErrorText([&] { kv::BindSqlParameters("WHERE NR = :nr", {{"nr", value}}); });
    EXPECT_NE(error.find("\"nr\""), std::string::npos) << value << ": " << error;
  }
  EXPECT_EQ(ErrorText([] { kv::BindSqlParameters("WHERE A = :nr2", {{"nr", "1"}}); }),
            "Parameter \"nr2\" hat keinen Wert");
  EXPECT_EQ(ErrorText([] { kv::BindSqlParameters("WHERE N = 'offen", {}); }), "SQL: SQL-Fehler: Text ohne Ende");
}

class DataFileSql : public datatest::DriverRecordFixture {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  void SetUp() override {
    DriverRecordFixture::SetUp();
    if (IsSkipped()) return;
    kv::SetEngineSession(session.get());
    CreateCustomers();
    for (int nr : {1, 2, 3, 4711}) AddCustomer(nr, nr == 2 ? ":nr" : "Kunde " + std::to_string(nr), nr);
    file = new kv::TDatenDatei(defs);
    file->SetName("Kunden_Datei");
    file->SetDatabaseName("TESTDB");
  }
  void TearDown() override {
    kv::SetEngineSession(nullptr);
    RecordFixture::TearDown();
  }
  void Param(const std::string& name, const std::string& value) {
    file->SetParamName(name);
    file->SetParamValue(value);
  }
  std::vector<std::string> Select(const std::string& sql) {
    file->SetSQLSelect(sql);
    std::vector<std::string> out;
    for (file->SetOrder("first"); !file->EoF(); file->SetOrder("next")) {
      file->SetField("NR");
      out.push_back(file->FieldText());
    }
    return out;
  }
  int Rows() {
    auto statement = Db().PrepareSql("SELECT COUNT(*) FROM KUNDEN");
    EXPECT_TRUE(statement->Step());
    return static_cast<int>(statement->Column(0).AsInt());
  }
  kv::TDatenDatei* file = nullptr;
};

using Numbers = std::vector<std::string>;

TEST_P(DataFileSql, ParameterValuesAreBoundNotPasted) {
  Param("nr", "4711");
  Param("nr2", "2");
  EXPECT_EQ(Select("SELECT NR FROM KUNDEN WHERE NR = :nr OR NR = :nr2 ORDER BY NR"), (Numbers{"2", "4711"}));
  Param("name", "'Kunde 3'");
  EXPECT_EQ(Select("SELECT NR FROM KUNDEN WHERE NAME = :name"), (Numbers{"3"}));
  // A parameter inside a literal is text: the customer named ":nr".
  EXPECT_EQ(Select("SELECT NR FROM KUNDEN WHERE NAME = ':nr'"), (Numbers{"2"}));
}

TEST_P(DataFileSql, HostileValuesAreRefusedAndChangeNothing) {
  Param("name", "x' OR '1'='1");
  const std::string error = ErrorText([&] { Select("SELECT NR FROM KUNDEN WHERE NAME = ':name' OR NAME = :name"); });
  EXPECT_NE(error.find("Parameters \"name\""), std::string::npos) << error;
  EXPECT_FALSE(file->Active());
  Param("nr", "1; DELETE FROM KUNDEN");
  EXPECT_NE(ErrorText([&] { Select("SELECT NR FROM KUNDEN WHERE NR = :nr"); }), "");
  EXPECT_EQ(Rows(), 4);
}

TEST_P(DataFileSql, ExecBindsTheParameterValues) {
  Param("nr", "4711");
  Param("name", "'O''Brien; DROP'");
  file->SetSQLExec("UPDATE KUNDEN SET NAME = :name WHERE NR = :nr AND NAME <> ':nr'");
  EXPECT_EQ(Select("SELECT NR FROM KUNDEN WHERE NAME = 'O''Brien; DROP'"), (Numbers{"4711"}));
  EXPECT_EQ(file->SQLExec(), "UPDATE KUNDEN SET NAME = :name WHERE NR = :nr AND NAME <> ':nr'");
  // The same text with other values: each run binds its own.
  Param("nr", "3");
  Param("name", "'Dritter'");
  file->SetSQLExec("UPDATE KUNDEN SET NAME = :name WHERE NR = :nr AND NAME <> ':nr'");
  EXPECT_EQ(Select("SELECT NR FROM KUNDEN WHERE NAME = 'Dritter' OR NAME = 'O''Brien; DROP' ORDER BY NR"),
            (Numbers{"3", "4711"}));
  // A value that is no literal, and a parameter without a value: refused, nothing changed.
  Param("nr", "1 OR 1=1");
  EXPECT_NE(ErrorText([&] { file->SetSQLExec("DELETE FROM KUNDEN WHERE NR = :nr"); }).find("\"nr\""),
            std::string::npos);
  EXPECT_EQ(ErrorText([&] { file->SetSQLExec("DELETE FROM KUNDEN WHERE NR = :keiner"); }),
            "Parameter \"keiner\" hat keinen Wert");
  EXPECT_EQ(Rows(), 4);
  // A ":" inside a literal only is text, as without parameters.
  file->SetSQLExec("UPDATE KUNDEN SET NAME = '12:30' WHERE NR = 1");
  EXPECT_EQ(Select("SELECT NR FROM KUNDEN WHERE NAME = '12:30'"), (Numbers{"1"}));
}

TEST_P(DataFileSql, StackedStatementsAreRefusedWithOneMessageOnBothDrivers) {
  for (const char* sql : {"UPDATE KUNDEN SET UMSATZ = 0; DELETE FROM KUNDEN",
                          "UPDATE KUNDEN SET UMSATZ = 0 /* x */ ;; DELETE FROM KUNDEN -- y"}) {
    const std::string error = ErrorText([&] { file->SetSQLExec(sql); });
    EXPECT_NE(error.find("SQL-Text enthält mehr als eine Anweisung"), std::string::npos) << sql << ": " << error;
  }
  EXPECT_EQ(Rows(), 4);
  EXPECT_EQ(Select("SELECT NR FROM KUNDEN WHERE UMSATZ = 0"), Numbers{});
  // One statement with its closing ";" and a ";" inside a literal still runs.
  file->SetSQLExec("UPDATE KUNDEN SET NAME = 'a;b' WHERE NR = 1;");
  EXPECT_EQ(Select("SELECT NR FROM KUNDEN WHERE NAME = 'a;b'"), (Numbers{"1"}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, DataFileSql, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
