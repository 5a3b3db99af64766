// Stored procedures and generators through the engine: the server's own; the local
// tables have none and say so.
#include "platform/db/EngineFixture.h"

#include "db/Driver.h"
#include "db/StoredProc.h"

namespace dbtest {
namespace {

using db::Value;

class StoredProcTest : public EngineTest {
protected:
  // Runs one statement on the test database, stepping until no row is left; any rows are dropped.
  void ServerSql(const std::string& sql) {
    auto st = Db().PrepareStatement(sql);
    while (st->Step()) {
    }
  }
};

TEST_P(StoredProcTest, ExecProcTakesInputsByNameAndGivesTheOutputs) {
  if (!OnServer()) {
    db::StoredProc p(*session, "TESTDB");
    // The failed lookup leaves the object unprepared, which is why ExecProc below raises
    // InvalidState.
    const std::string text = ErrorText([&] { p.SetStoredProcName("BRUTTO"); });
    EXPECT_NE(text.find("Gespeicherte Prozedur \"BRUTTO\" nicht gefunden"), std::string::npos) << text;
    EXPECT_FALSE(p.Prepared());
    EXPECT_EQ(ErrorCode([&] { p.ExecProc(); }), db::DbErrorCode::InvalidState);
    EXPECT_NE(ErrorText([&] { Db().GeneratorValue("GEN_KUNDE"); }).find("Generator \"GEN_KUNDE\""), std::string::npos);
    return;
  }
  ServerSql("CREATE PROCEDURE BRUTTO (NETTO INTEGER, SATZ INTEGER, TEXT VARCHAR(20)) "
            "RETURNS (BETRAG INTEGER, ZEILE VARCHAR(40)) AS "
            "BEGIN BETRAG = NETTO + NETTO * SATZ / 100; ZEILE = TEXT || ' brutto'; END");
  db::StoredProc p(*session, "TESTDB");
  // The procedure was created with an unquoted name, which the server keeps in upper case; the
  // lower-case spelling must still find it.
  p.SetStoredProcName("brutto");
  ASSERT_TRUE(p.Prepared());
  std::vector<std::pair<std::string, bool>> params;
  for (const auto& param : p.Params()) params.emplace_back(param.name, param.output);
  // Inputs come first, then outputs, each group in the order of its declaration.
  EXPECT_EQ(params, (std::vector<std::pair<std::string, bool>>{
                        {"NETTO", false}, {"SATZ", false}, {"TEXT", false}, {"BETRAG", true}, {"ZEILE", true}}));
  p.SetParam("netto", Value::Int(200));
  p.SetParam("SATZ", Value::Int(19));
  p.SetParam("Text", Value::Text("Größe"));
  p.ExecProc();
  // 200 + 200 * 19 / 100 = 238.
  EXPECT_EQ(p.Param("BETRAG").AsInt(), 238);
  EXPECT_EQ(p.Param("zeile").AsText(), "Größe brutto");
  p.SetParam("NETTO", Value::Int(100));  // the other inputs keep their values
  p.ExecProc();
  // SATZ is still 19 from the first call: 100 + 100 * 19 / 100 = 119.
  EXPECT_EQ(p.Param("BETRAG").AsInt(), 119);
  // BETRAG is an output, and only inputs can be set.
  EXPECT_EQ(ErrorCode([&] { p.SetParam("BETRAG", Value::Int(1)); }), db::DbErrorCode::InvalidValue);
  EXPECT_EQ(ErrorText([&] { p.SetParam("FEHLT", Value::Int(1)); }), "Parameter 'FEHLT' nicht gefunden");
  EXPECT_EQ(ErrorCode([&] { p.SetStoredProcName("FEHLT"); }), db::DbErrorCode::SqlError);
  // The quote and the second statement are taken as part of a name that does not exist, so the
  // error is the same as for FEHLT.
  EXPECT_EQ(ErrorCode([&] { p.SetStoredProcName("X\"; DROP TABLE T; --"); }), db::DbErrorCode::SqlError);
}

// The server's own: local tables have none (the first case).
class ServerProcTest : public StoredProcTest {};

TEST_P(ServerProcTest, AProcedureWritesInTheEnginesTransactionOrCommitsOnItsOwn) {
  CreatePositions();
  ServerSql("CREATE PROCEDURE NEUE_POS (AUFTRAG INTEGER, POS INTEGER) AS "
            "BEGIN INSERT INTO POSTEN (AUFTRAG, POS, ARTIKEL) VALUES (:AUFTRAG, :POS, 'X'); END");
  db::StoredProc p(*session, "TESTDB");
  p.SetStoredProcName("NEUE_POS");
  p.SetParam("AUFTRAG", Value::Int(1));
  p.SetParam("POS", Value::Int(1));
  // ExecProc joins the transaction already open on the database, so the rollback takes its insert
  // back and the table counts 0 rows.
  Db().StartTransaction(db::Isolation::ReadCommitted);
  p.ExecProc();
  Db().Rollback();
  db::TableCursor t(*session, "TESTDB", "POSTEN");
  t.Open();
  EXPECT_EQ(t.RecordCount(), 0);
  // No transaction is open now, so the call commits by itself. The parameters set before the
  // rollback still hold, and the row is (1, 1) again.
  p.ExecProc();
  // A second session sees only committed rows, so its count of 1 proves the commit.
  auto other = NewSession();
  db::TableCursor o(*other, "TESTDB", "POSTEN");
  o.Open();
  EXPECT_EQ(o.RecordCount(), 1);
  // The same (1, 1) a third time meets the row just committed and breaks the key.
  EXPECT_EQ(ErrorCode([&] { p.ExecProc(); }), db::DbErrorCode::KeyViolation);
}

TEST_P(ServerProcTest, GeneratorsCountOutsideTransactions) {
  ServerSql("CREATE GENERATOR GEN_KUNDE");
  EXPECT_EQ(Db().GeneratorValue("gen_kunde"), 1);
  Db().StartTransaction(db::Isolation::RepeatableRead);
  // The second argument is the step: 1 + 10 = 11. The call before gave none and moved the new
  // generator from 0 to 1.
  EXPECT_EQ(Db().GeneratorValue("GEN_KUNDE", 10), 11);
  Db().Rollback();
  // A step of 0 reads the value without moving it; 11 shows that the rollback did not undo the
  // count.
  EXPECT_EQ(Db().GeneratorValue("GEN_KUNDE", 0), 11);
  EXPECT_EQ(ErrorCode([&] { Db().GeneratorValue("GEN_FEHLT"); }), db::DbErrorCode::SqlError);
}

INSTANTIATE_TEST_SUITE_P(Drivers, StoredProcTest, ::testing::ValuesIn(TestDrivers()), DriverName);
// Runs on Firebird alone, so these tests need no OnServer branch.
INSTANTIATE_TEST_SUITE_P(Drivers, ServerProcTest, ::testing::Values(std::string("firebird")), DriverName);

}  // namespace
}  // namespace dbtest
