#include "FbTestServer.h"

#include "db/firebird/Procedure.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace db::fb;
using ::testing::HasSubstr;

class FbProcedure : public fbtest::FbDatabaseTest {};

TEST_F(FbProcedure, ExecutesWithInputsAndReturnsOutputs) {
  Exec("CREATE PROCEDURE BRUTTO (NETTO NUMERIC(18,4), SATZ NUMERIC(5,2), TEXT VARCHAR(20)) "
       "RETURNS (BETRAG NUMERIC(18,4), STEUER NUMERIC(18,4), ZEILE VARCHAR(40)) AS "
       "BEGIN STEUER = NETTO * SATZ / 100; BETRAG = NETTO + STEUER; ZEILE = TEXT || ' €'; END");
  Transaction tx(*db);
  const ProcedureInfo info = DescribeProcedure(*db, tx, "brutto");
  EXPECT_EQ(info.inputs, (std::vector<std::string>{"NETTO", "SATZ", "TEXT"}));
  EXPECT_EQ(info.outputs, (std::vector<std::string>{"BETRAG", "STEUER", "ZEILE"}));
  const Row out = ExecuteProcedure(*db, tx, "Brutto", {Decimal{1000000, 4}, Decimal{1900, 2}, std::string("Größe")});
  EXPECT_EQ(out, (Row{Decimal{1190000, 4}, Decimal{190000, 4}, std::string("Größe €")}));
}

TEST_F(FbProcedure, AProcedureWithoutOutputsRunsForItsEffect) {
  Exec("CREATE TABLE LOG (N INTEGER)");
  Exec("CREATE PROCEDURE SCHREIBE (N INTEGER) AS BEGIN INSERT INTO LOG VALUES (:N); END");
  Transaction tx(*db);
  EXPECT_TRUE(ExecuteProcedure(*db, tx, "SCHREIBE", {std::int64_t{7}}).empty());
  tx.Commit();
  EXPECT_EQ(One("SELECT N FROM LOG"), Value(std::int64_t{7}));
}

TEST_F(FbProcedure, UnknownOrMalformedNamesAreErrors) {
  Transaction tx(*db);
  try {
    DescribeProcedure(*db, tx, "FEHLT");
    FAIL();
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("\"FEHLT\""));
  }
  EXPECT_THROW(ExecuteProcedure(*db, tx, "FEHLT", {}), Error);
  EXPECT_THROW(ExecuteProcedure(*db, tx, "X\"; DROP TABLE T; --", {}), Error);
}

TEST_F(FbProcedure, GeneratorsCountByTheirStep) {
  Exec("CREATE GENERATOR GEN_KUNDE");
  Transaction tx(*db);
  EXPECT_EQ(NextGeneratorValue(*db, tx, "gen_kunde"), 1);
  EXPECT_EQ(NextGeneratorValue(*db, tx, "GEN_KUNDE"), 2);
  EXPECT_EQ(NextGeneratorValue(*db, tx, "GEN_KUNDE", 10), 12);
  EXPECT_EQ(NextGeneratorValue(*db, tx, "GEN_KUNDE", 0), 12);
  // Generators stand outside transactions: a rollback keeps the count.
  tx.Rollback();
  Transaction again(*db);
  EXPECT_EQ(NextGeneratorValue(*db, again, "GEN_KUNDE"), 13);
  EXPECT_THROW(NextGeneratorValue(*db, again, "GEN_FEHLT"), Error);
}

}  // namespace
