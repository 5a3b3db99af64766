// The stored-procedure component: a procedure of the Firebird server run with parameters
// as texts, a procedure's rows walked; the local tables' clear error.
#include "core/KeywordList.h"
#include "data/ServerProc.h"
#include "db/Driver.h"
#include "runtime/data/RecordFixture.h"

#include <gtest/gtest.h>

using datatest::ErrorText;
using kv::TKVServerProc;

namespace {

class ServerProc : public datatest::DriverRecordFixture {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  void SetUp() override {
    DriverRecordFixture::SetUp();
    if (IsSkipped()) return;
    kv::SetEngineSession(session.get());
    proc = new TKVServerProc(defs);
    proc->SetName("Brutto_Proc");
    proc->SetDatabaseName("TESTDB");
  }
  void TearDown() override {
    kv::SetEngineSession(nullptr);
    RecordFixture::TearDown();
  }
  bool OnServer() const { return GetParam() == "firebird"; }
  void ServerSql(const std::string& sql) {
    auto st = Db().PrepareStatement(sql);
    while (st->Step()) {
    }
  }
  std::string ParamOf(const std::string& name) {
    proc->SetParamName(name);
    return proc->Param();
  }

  TKVServerProc* proc = nullptr;
};

TEST_P(ServerProc, ExecProcTakesParametersAsTextsInTheirTypes) {
  if (!OnServer()) {
    Db();  // connected: the name prepares at once
    const std::string error = ErrorText([&] { proc->SetServProcName("BRUTTO"); });
    EXPECT_NE(error.find("Gespeicherte Prozedur \"BRUTTO\" nicht gefunden"), std::string::npos) << error;
    EXPECT_NE(ErrorText([&] { proc->SetOrder("execproc"); }), "");
    EXPECT_EQ(Db().ProcedureNames(), std::vector<std::string>{});
    return;
  }
  ServerSql("CREATE PROCEDURE BRUTTO (NETTO INTEGER, SATZ NUMERIC(9,2), TEXT VARCHAR(20)) "
            "RETURNS (BETRAG NUMERIC(15,2), ZEILE VARCHAR(40)) AS "
            "BEGIN BETRAG = NETTO + NETTO * SATZ / 100; ZEILE = TEXT || ' brutto'; END");
  ServerSql("CREATE PROCEDURE ABZUG (NETTO INTEGER) RETURNS (BETRAG INTEGER) AS BEGIN BETRAG = NETTO - 1; END");
  EXPECT_EQ(Db().ProcedureNames(), (std::vector<std::string>{"ABZUG", "BRUTTO"}));
  proc->SetServProcName("Brutto");
  proc->SetParamName("netto");
  proc->SetParam("200");
  proc->SetParamName("SATZ");
  proc->SetParam("7,5");
  proc->SetParamName("Text");
  proc->SetParam("Gr\xF6\xDF" "e");
  proc->SetOrder("execproc");
  EXPECT_EQ(ParamOf("BETRAG"), "215");
  EXPECT_EQ(ParamOf("zeile"), "Gr\xF6\xDF" "e brutto");
  EXPECT_EQ(ParamOf("NETTO"), "200");
  // Without a name nothing is written and nothing read.
  proc->SetParamName("");
  proc->SetParam("1");
  EXPECT_EQ(proc->Param(), "");
  EXPECT_EQ(ErrorText([&] { ParamOf("FEHLT"); }), "Parameter 'FEHLT' nicht gefunden");
  EXPECT_EQ(ErrorText([&] { proc->SetOrder("Unsinn 1"); }), "Befehl \"UNSINN 1\" unbekannt");
}

TEST_P(ServerProc, AProceduresRowsAreWalkedWhileActive) {
  if (!OnServer()) GTEST_SKIP() << "local tables have no procedures (the first test)";
  ServerSql("CREATE PROCEDURE ZAEHLE (BIS INTEGER) RETURNS (N INTEGER, QUADRAT INTEGER) AS "
            "BEGIN N = 1; WHILE (N <= BIS) DO BEGIN QUADRAT = N * N; SUSPEND; N = N + 1; END END");
  proc->SetServProcName("ZAEHLE");
  proc->SetParamName("BIS");
  proc->SetParam("3");
  EXPECT_EQ(ErrorText([&] { proc->SetOrder("next"); }), "Abfrage ist nicht ge\xF6" "ffnet");
  proc->SetActive(true);
  db::QueryCursor& rows = *proc->Query();
  EXPECT_EQ(rows.FieldByName("QUADRAT").AsInt(), 1);
  proc->SetOrder("N\xE4" "chster");
  proc->SetOrder("next");
  EXPECT_EQ(rows.FieldByName("QUADRAT").AsInt(), 9);
  proc->SetOrder("next");
  EXPECT_TRUE(rows.Eof());
  proc->SetOrder("first");
  EXPECT_EQ(rows.FieldByName("N").AsInt(), 1);
  proc->SetOrder("last");
  proc->SetOrder("refresh");
  EXPECT_EQ(rows.FieldByName("N").AsInt(), 3);
  proc->SetActive(false);
  EXPECT_FALSE(rows.Active());
}

INSTANTIATE_TEST_SUITE_P(Drivers, ServerProc, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
