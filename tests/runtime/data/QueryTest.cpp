// The query component on both drivers: named parameters as bound values, the Order words,
// rows to and from record buffers, live results, and a failing "execsql".
#include "core/KeywordList.h"
#include "core/ServiceProtocol.h"
#include "data/Query.h"
#include "data/ServerProc.h"
#include "data/DataFinder.h"
#include "data/FieldHelpers.h"
#include "runtime/data/RecordFixture.h"
#include "vcl/Clipbrd.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using datatest::ErrorText;
using kv::TKVQuery;

namespace {

// A query as a form stream reads it.
struct StreamedQuery : TKVQuery {
  using TKVQuery::TKVQuery;
  // Puts the component into the loading state, in which SetActive is only remembered; Loaded() has
  // to follow for it to take effect.
  void BeginLoading() { SetState(vcl::csLoading, true); }
};

// Each test runs once per driver against four customers: 1 Meier, 2 Meier Hans, 3 Schmidt and 4
// Zander. The query passes rows to and from the record buffer KundenSatz by name, so a test reads
// a row with "readin" and then looks at the buffer, while Rows() shows what is really stored.
class Query : public datatest::DriverRecordFixture {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  void SetUp() override {
    DriverRecordFixture::SetUp();
    // A skip in the base SetUp only leaves that function, so this one has to stop too.
    if (IsSkipped()) return;
    kv::SetEngineSession(session.get());
    buffer = SetUpCustomerFile().buffer;
    query = new TKVQuery(defs);
    query->SetName("SQL_Query");
    query->SetDatabaseName("TESTDB");
    // A message box would wait for a user; here it fails the test and answers no. A test that
    // expects a question sets its own hook.
    vcl::SetMessageDlgHook([](const vcl::MessageDlgRequest& r) {
      ADD_FAILURE() << "unexpected box: " << r.message;
      return vcl::mrNo;
    });
  }
  // The hook, the HandleExceptions mark and the engine session outlive the fixture, so they are
  // reset here for the next test.
  void TearDown() override {
    vcl::SetMessageDlgHook(nullptr);
    kv::SetHandleExceptions(false);
    kv::SetEngineSession(nullptr);
    RecordFixture::TearDown();
  }
  void Sql(const std::string& text) { query->SQL()->SetText(text); }
  // Reads the buffer, not the query, so it is current only after a "readin" or "LeseIn".
  std::string Name() const { return buffer->DataSet().FieldByName("NAME").AsText(); }
  // NR and NAME of every customer in key order, read straight from the table.
  std::vector<std::string> Rows() {
    // A cursor of its own keeps the check independent of the query's state and position.
    std::vector<std::string> rows;
    db::TableCursor t(*session, "TESTDB", "KUNDEN");
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) rows.push_back(std::to_string(t.FieldByName("NR").AsInt()) + " " + t.FieldByName("NAME").AsText());
    return rows;
  }

  kv::TSatz* buffer = nullptr;
  TKVQuery* query = nullptr;
};

TEST_P(Query, ParametersAreBoundAndTheStatementStaysAsWritten) {
  // The line end is part of the text because SQL()->Text() ends each line with one, and the
  // statement is compared with it later.
  const std::string statement = "SELECT * FROM KUNDEN WHERE NR = :nr OR NAME = :name\r\n";
  Sql(statement);
  struct Case {
    const char* nr;
    const char* name;
    std::vector<std::string> names;
  } cases[] = {
      {"3", "''", {"Schmidt"}},
      {"4711", "'Zander'", {"Zander"}},
      {"-1", "':nr'", {}},  // a value that looks like a parameter is only text
      {"2", "'Meier'' OR ''1''=''1'", {"Meier Hans"}},
  };
  // In the last case the doubled apostrophes make one name, Meier' OR '1'='1, which nobody has, so
  // only NR = 2 finds a row. In the third neither -1 nor the text :nr matches, so the loop never
  // runs.
  for (const Case& c : cases) {
    query->SetParamName("NR");
    query->SetParamValue(c.nr);
    query->SetParamName("name");
    query->SetParamValue(c.name);
    query->SetActive(true);
    EXPECT_TRUE(query->Active());
    std::vector<std::string> names;
    // "LeseIn" copies the current row into the buffer and "Nächster" moves on; that literal is
    // split because c would count as a hex digit of the escape.
    for (; !query->EoF(); query->SetOrder("N\xE4" "chster")) {
      query->SetOrder("LeseIn KundenSatz");
      names.push_back(Name());
    }
    EXPECT_EQ(names, c.names) << c.nr << " " << c.name;
    EXPECT_EQ(query->SQL()->Text(), statement);
    // Closed so that the next case opens the query with its own values.
    query->SetActive(false);
    EXPECT_FALSE(query->Active());
  }
  // Parameter names ignore case: the value was set as "NR" and is read as "nr".
  query->SetParamName("nr");
  EXPECT_EQ(query->ParamValue(), "2");
}

TEST_P(Query, AValueThatIsNoLiteralIsRefusedAndTheQueryStaysClosed) {
  Sql("SELECT * FROM KUNDEN WHERE NR = :nr");
  query->SetParamName("nr");
  // Each value is more than one literal, or none: a condition, a second statement, a bare word, an
  // expression. The error must name the parameter and nothing may open.
  for (const char* value : {"1 OR 1=1", "1; DELETE FROM KUNDEN", "Meier", "'a' || 'b'"}) {
    query->SetParamValue(value);
    const std::string error = ErrorText([&] { query->SetActive(true); });
    EXPECT_NE(error.find("\"nr\""), std::string::npos) << value << ": " << error;
    EXPECT_FALSE(query->Active()) << value;
    EXPECT_EQ(query->SQL()->Text(), "SELECT * FROM KUNDEN WHERE NR = :nr\r\n");
  }
  // The new parameter has a good value, but nr still holds 'a' || 'b' from the loop, so "execsql"
  // fails on nr as well.
  query->SetParamName("andere");
  query->SetParamValue("1");
  kv::SetHandleExceptions(true);  // raised at once, nothing asked
  EXPECT_NE(ErrorText([&] { query->SetOrder("execsql"); }).find("\"nr\""), std::string::npos);
  EXPECT_EQ(Rows().size(), 4u);
}

TEST_P(Query, ReadOnlyWordsAndUnknownCommands) {
  EXPECT_EQ(ErrorText([&] { query->SetEoF(true); }), "EoF kann nur gelesen werden");
  EXPECT_EQ(ErrorText([&] { query->SetBoF(false); }), "BoF kann nur gelesen werden");
  EXPECT_EQ(ErrorText([&] { query->SetOrder("Unsinn"); }), "Befehl \"UNSINN\" unbekannt");
  EXPECT_EQ(ErrorText([&] { query->SetOrder("unsinn mit Satz"); }), "Befehl \"UNSINN MIT SATZ\" unbekannt");
  // A query that was never opened counts as being at its end, while moving on in it is an error.
  EXPECT_TRUE(query->EoF());
  EXPECT_NE(ErrorText([&] { query->SetOrder("next"); }), "");
  Sql("SELECT * FROM KUNDEN ORDER BY NR");
  query->SetActive(true);
  EXPECT_EQ(ErrorText([&] { query->SetOrder("readin KundenSat"); }), "Satz nicht gefunden");
  // The component exists but is no record buffer, and it gets the same message as an unknown name.
  EXPECT_EQ(ErrorText([&] { query->SetOrder("readin SQL_Query"); }), "Satz nicht gefunden");
  // A query's result is not live unless asked: every write is refused.
  query->SetOrder("readin KundenSatz");
  // The read has to come first, so that the buffer holds a row and the refusal is due to the
  // result being read-only.
  const std::string readOnly = ErrorText([&] { query->SetOrder("writefrom KundenSatz"); });
  EXPECT_NE(readOnly.find("nur lesbare"), std::string::npos) << readOnly;
  EXPECT_NE(ErrorText([&] { query->SetOrder("deletedataset"); }).find("nur lesbare"), std::string::npos);
  EXPECT_EQ(Rows().size(), 4u);
}

// "StrukturVon" a query gives the buffer the columns of its result, opening it with its
// parameters; "readin" then fills them.
TEST_P(Query, ABufferTakesTheStructureOfAQuery) {
  kv::PlugFieldHelpers();
  Sql("SELECT NR, NAME AS KURZNAME FROM KUNDEN WHERE NR = :nr");
  query->SetParamName("nr");
  query->SetParamValue("3");
  // The buffer starts with a field of its own, so a count of two afterwards shows that the
  // structure was replaced and not extended.
  auto* target = Buffer(defs, "KurzSatz", {"ALT;alpha;5;"});
  target->SetOrder("StrukturVon SQL_Query");
  const auto& set = target->DataSet();
  ASSERT_EQ(set.FieldCount(), 2);
  EXPECT_EQ(set.Field(0).Name(), "NR");
  EXPECT_EQ(set.Field(1).Name(), "KURZNAME");
  // The buffer keeps the query's name in lower case, and the error for a missing component below
  // shows the name the same way.
  EXPECT_EQ(target->DataFileName(), "sql_query");
  EXPECT_TRUE(query->Active());
  query->SetOrder("LeseIn KurzSatz");
  EXPECT_EQ(set.Field(1).AsText(), "Schmidt");
  EXPECT_EQ(ErrorText([&] { target->SetOrder("StrukturVon Fehlt"); }), "Komponente fehlt nicht gefunden");
}

// A data file whose MasterSource names the query shows the rows of the query's current row,
// and follows it as it moves, closes and opens again.
TEST_P(Query, ADetailFollowsAQueryAsItsMaster) {
  db::TableDef def;
  def.name = "POSTEN";
  def.fields = {{"NR", db::ftInteger}, {"POS", db::ftInteger}};
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"NR", "POS"};
  def.indexes = {primary};
  Db().CreateTable(def);
  // Customer 1 gets two rows, 2 gets one, 3 gets three and 4 none, six in all, so each count below
  // tells which master row is current.
  for (auto [nr, pos] : {std::pair{1, 1}, {1, 2}, {2, 1}, {3, 1}, {3, 2}, {3, 3}})
    Db().ExecSql("INSERT INTO POSTEN VALUES (?, ?)", {db::Value::Int(nr), db::Value::Int(pos)});
  auto* detail = new kv::TDatenDatei(defs);
  detail->SetName("Posten_Datei");
  detail->SetDatabaseName("TESTDB");
  detail->SetTableName("POSTEN");
  detail->SetActive(true);
  detail->SetMasterFields("NR");
  Sql("SELECT * FROM KUNDEN WHERE NR >= :ab ORDER BY NR");
  query->SetParamName("ab");
  query->SetParamValue("2");
  query->SetActive(true);
  detail->SetMasterSource("SQL_Query");
  EXPECT_EQ(detail->MasterSource(), "SQL_Query");
  // The query opened on customer 2, its first row from NR 2 on; "next" goes to 3 and "last" to 4,
  // which has no rows.
  EXPECT_EQ(detail->RecordCount(), 1);
  query->SetOrder("next");
  EXPECT_EQ(detail->RecordCount(), 3);
  query->SetOrder("last");
  EXPECT_EQ(detail->RecordCount(), 0);
  query->SetActive(false);
  // A closed master shows no rows at all, not all six.
  EXPECT_EQ(detail->RecordCount(), 0);
  // The parameter "ab" is still the selected one, so the value alone is enough; the query now
  // starts at customer 1.
  query->SetParamValue("1");
  query->SetActive(true);
  EXPECT_EQ(detail->RecordCount(), 2);
  // Without a master source the file shows all its rows again.
  detail->SetMasterSource("");
  EXPECT_EQ(detail->RecordCount(), 6);
  EXPECT_EQ(ErrorText([&] { detail->SetMasterSource("Fehlt"); }), "Datenquelle \"Fehlt\" nicht gefunden");
}

TEST_P(Query, ALiveResultIsEditedThroughRecordBuffers) {
  query->SetRequestLive(true);
  Sql("SELECT * FROM KUNDEN WHERE NR >= :ab ORDER BY NR");
  query->SetParamName("ab");
  query->SetParamValue("2");
  query->SetActive(true);
  query->SetOrder("readin KundenSatz");
  EXPECT_EQ(Name(), "Meier Hans");
  buffer->DataSet().FieldByName("NAME").SetText("Hans Meier");
  // The buffer goes back into the row the query stands on, still customer 2.
  query->SetOrder("SchreibeAus KundenSatz");
  query->SetOrder("next");
  query->SetOrder("deletedataset");  // Schmidt
  // The buffer still holds customer 2, so the number must change as well as the name before it is
  // written as a new row.
  buffer->DataSet().FieldByName("NR").SetText("9");
  buffer->DataSet().FieldByName("NAME").SetText("Neu");
  query->SetOrder("writenewfrom KundenSatz");
  // Customer 1 lies outside the query's range and stays; 2 is renamed, 3 deleted and 9 added.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 Meier", "2 Hans Meier", "4 Zander", "9 Neu"}));
  // "lockdataset" and "unlockdataset" leave the row as it was.
  query->SetOrder("first");
  query->SetOrder("SatzSperren");
  query->SetOrder("SatzFreigeben");
  EXPECT_EQ(Rows().size(), 4u);
}

// The row is changed past the query and must appear after "refresh" with the position kept. Had
// the query gone back to the first row, the name would be Meier.
TEST_P(Query, RefreshRunsAgainAndComesBackToTheRow) {
  for (const bool live : {false, true}) {
    query->SetRequestLive(live);
    Sql("SELECT * FROM KUNDEN ORDER BY NR");
    query->SetActive(true);
    query->SetOrder("next");
    query->SetOrder("next");  // Schmidt
    Db().ExecSql("UPDATE KUNDEN SET NAME = 'Schmitt' WHERE NR = 3");
    query->SetOrder("refresh");
    query->SetOrder("readin KundenSatz");
    EXPECT_EQ(Name(), "Schmitt") << live;
    // The old name is restored so that the pass with a live result starts from the same data.
    Db().ExecSql("UPDATE KUNDEN SET NAME = 'Schmidt' WHERE NR = 3");
    query->SetActive(false);
  }
}

TEST_P(Query, ExecSqlRunsStatementsAndASelectWithoutReadingIt) {
  Sql("UPDATE KUNDEN SET UMSATZ = :u WHERE NR = :nr");
  query->SetParamName("u");
  query->SetParamValue("99.5");
  query->SetParamName("nr");
  query->SetParamValue("4");
  query->SetOrder("Ausf\xFChrenSQL");
  EXPECT_DOUBLE_EQ(Db().DescribeTable("KUNDEN").fields.size(), 3);
  // Run through "execsql", a SELECT leaves no rows to read, so the query is at its end.
  Sql("Select * from KUNDEN");
  query->SetOrder("execsql");
  EXPECT_TRUE(query->EoF());
  // Setting SQLExec replaces the statement and runs it at once: one customer fewer and no order
  // needed.
  query->SetSQLExec("DELETE FROM KUNDEN WHERE NR = 1");
  EXPECT_EQ(Rows().size(), 3u);
  EXPECT_EQ(query->SQLExec(), "DELETE FROM KUNDEN WHERE NR = 1\r\n");
  // SQLSelect replaces the statement and opens it. That Zander is found with UMSATZ over 99 also
  // proves that the update above wrote 99.5 to customer 4.
  query->SetSQLSelect("SELECT * FROM KUNDEN WHERE UMSATZ > 99");
  EXPECT_TRUE(query->Active());
  query->SetOrder("readin KundenSatz");
  EXPECT_EQ(Name(), "Zander");
}

TEST_P(Query, AFailingExecSqlOffersTheStatementWithItsValues) {
  std::vector<std::string> questions;
  // Answers yes in place of the fixture's hook, which would count the question as a failure.
  vcl::SetMessageDlgHook([&](const vcl::MessageDlgRequest& r) {
    questions.push_back(r.message);
    return vcl::mrYes;
  });
  // A known text, so that the check below shows the clipboard was really overwritten.
  vcl::Clipboard().SetAsText("vorher");
  Sql("UPDATE KUNDE_FEHLT SET NAME = :name WHERE NR = :nr");
  query->SetParamName("name");
  query->SetParamValue("'Meier'");
  query->SetParamName("nr");
  query->SetParamValue(" 7 ");
  EXPECT_NE(ErrorText([&] { query->SetOrder("execsql"); }), "");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "Es gibt ein Problem bei der Ausf\xFChrung eines Statements. M\xF6"
                          "chten Sie das Statement in die Zwischenablage kopieren");
  // The copy has the values in place of the parameters, with the blanks around 7 gone, while the
  // query's own statement keeps its names.
  EXPECT_EQ(vcl::Clipboard().AsText(), "UPDATE KUNDE_FEHLT SET NAME = 'Meier' WHERE NR = 7\r\n");
  EXPECT_EQ(query->SQL()->Text(), "UPDATE KUNDE_FEHLT SET NAME = :name WHERE NR = :nr\r\n");
  // HandleExceptions on: raised at once, nothing asked.
  kv::SetHandleExceptions(true);
  EXPECT_NE(ErrorText([&] { query->SetOrder("execsql"); }), "");
  EXPECT_EQ(questions.size(), 1u);
  vcl::Clipboard().Clear();
}

TEST_P(Query, StatementsComeFromMemosAndGoBack) {
  auto* memo = new vcl::TMemo(defs);
  memo->SetName("V_SQLMemo");
  memo->Lines()->SetText("SELECT * FROM KUNDEN\r\nWHERE NR = 4");
  // The memo's lines replace the whole statement, and its text gains the closing line end.
  query->SetOrder("LadeAusMemo V_SQLMemo");
  EXPECT_EQ(query->SQL()->Text(), "SELECT * FROM KUNDEN\r\nWHERE NR = 4\r\n");
  query->SetActive(true);
  query->SetOrder("readin KundenSatz");
  EXPECT_EQ(Name(), "Zander");
  Sql("SELECT 1 FROM KUNDEN");
  query->SetOrder("savetomemo V_SQLMemo");
  EXPECT_EQ(memo->Lines()->Text(), "SELECT 1 FROM KUNDEN\r\n");
  // KundenSatz exists but is no memo, so it is reported as not found.
  EXPECT_EQ(ErrorText([&] { query->SetOrder("loadfrommemo KundenSatz"); }), "Komponente KundenSatz nicht gefunden");
}

TEST_P(Query, ControlsFollowTheDataSourceAndAreHeldBackCounted) {
  // The finder hands out the query's source and, while it is open, its rows; a stored
  // procedure's source only.
  ASSERT_EQ(kv::FindDataSource("$SQL_Query$"), &query->DataSourceOf());
  EXPECT_EQ(kv::FindDataSet("SQL_Query"), nullptr);
  auto* proc = new kv::TKVServerProc(defs);
  proc->SetName("Prozedur");
  EXPECT_EQ(kv::FindDataSource("Prozedur"), &proc->DataSourceOf());
  EXPECT_EQ(kv::FindDataSet("Prozedur"), nullptr);
  int changes = 0;
  db::DataSource link;
  // The link hangs on the query's source, not on its rows, so it can be set while the query is
  // still closed.
  link.SetDataSet(kv::FindDataSource("SQL_Query"));
  link.OnDataChange = [&](int) { ++changes; };
  Sql("SELECT * FROM KUNDEN ORDER BY NR");
  // Holding back is counted, and opening the query does not reset it: with the second
  // "disablecontrols" two are pending, so the first "enablecontrols" releases nothing and the
  // second reports one change.
  query->SetOrder("disablecontrols");
  query->SetActive(true);
  EXPECT_EQ(kv::FindDataSet("SQL_Query"), &query->Records());
  // Counting starts here, so that nothing the opening may have reported enters the result.
  changes = 0;
  query->SetOrder("disablecontrols");
  query->SetOrder("next");
  query->SetOrder("enablecontrols");
  EXPECT_EQ(changes, 0);
  query->SetOrder("enablecontrols");
  EXPECT_EQ(changes, 1);
  // With nothing held back any more, a move reports its change at once.
  query->SetOrder("last");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(query->Query()->FieldByName("NAME").AsText(), "Zander");
}

TEST_P(Query, ActiveFromTheStreamAppliesWhenLoadingEnds) {
  auto* loaded = new StreamedQuery(defs);
  loaded->SetDatabaseName("TESTDB");
  loaded->SQL()->SetText("SELECT * FROM KUNDEN");
  std::vector<std::string> shown;
  vcl::Application().SetExceptionBox([&](const std::string&, const std::string& m) { shown.push_back(m); });
  // The first statement opens when loading ends; the second names a missing table and shows what
  // becomes of an error at that point.
  for (const char* sql : {"SELECT * FROM KUNDEN", "SELECT * FROM FEHLT"}) {
    // Closes the result of the pass before, so that the statement can be replaced and loading
    // starts from a closed query.
    loaded->SetActive(false);
    loaded->SQL()->SetText(sql);
    loaded->BeginLoading();
    loaded->SetActive(true);
    // If this were carried out, the customers would be gone; the count of four at the end shows
    // that they are not.
    loaded->SetSQLSelect("DELETE FROM KUNDEN");  // ignored while loading
    // The inner query may not exist yet, so the pointer is tested first.
    EXPECT_FALSE(loaded->Query() && loaded->Query()->Active());
    // Loaded() applies the remembered SetActive. An error does not leave it as an exception but
    // goes to the exception box, so the loop continues.
    loaded->Loaded();
    EXPECT_EQ(loaded->Active(), loaded->Query()->Active()) << sql;
  }
  // The handler refers to the local list and must be taken off before the test ends.
  vcl::Application().SetExceptionBox(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("FEHLT"), std::string::npos) << shown[0];
  EXPECT_FALSE(loaded->Active());
  EXPECT_EQ(Rows().size(), 4u);
}

// Makes one copy of every test per driver, with DriverName supplying the suffix of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Drivers, Query, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
