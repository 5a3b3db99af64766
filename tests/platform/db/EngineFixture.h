// The engine tests' fixture, parameterised by driver: every TEST_P runs once per driver,
// against a fresh alias "TESTDB" (TestAlias.h). A second Session stands for another program
// on the same data.
#pragma once

#include "platform/db/TestAlias.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Session.h"
#include "db/TableCursor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dbtest {

// "sqlite" and "firebird": the firebird half needs the test run's server (scripts/test),
// fails without it under CI=true and is skipped elsewhere.
std::vector<std::string> TestDrivers();
inline std::string DriverName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

class EngineTest : public ::testing::TestWithParam<std::string>, protected TestAlias {
protected:
  void SetUp() override;
  void TearDown() override;

  bool OnServer() const { return GetParam() == "firebird"; }
  db::Database& Db() { return session->OpenDatabase("TESTDB"); }

  // KUNDEN: NR INT (primary), NAME VARCHAR(30) (case-insensitive index "NAME"),
  // ORT VARCHAR(20), UMSATZ MONEY, SEIT DATE, AKTIV BOOLEAN, NOTIZ memo, BILD graphic.
  void CreateCustomers();
  void AddCustomer(int nr, const std::string& name, const std::string& ort = "Bonn");
  // POSTEN: AUFTRAG INT, POS INT (primary over both), ARTIKEL VARCHAR(10).
  void CreatePositions();
  // The statement's rows read at once, a column at a time, its row identity left out as a
  // query cursor leaves it: what a cursor's reads are compared with.
  std::vector<std::vector<db::Value>> ReadAtOnce(const std::string& sql, const std::vector<db::Value>& params = {});

  std::unique_ptr<db::Session> session;
};

// The text of a DbError the call throws, or "" when it throws nothing.
template <typename F>
std::string ErrorText(F&& f) {
  try {
    f();
  } catch (const db::DbError& e) {
    return e.what();
  }
  return {};
}

template <typename F>
db::DbErrorCode ErrorCode(F&& f) {
  try {
    f();
  } catch (const db::DbError& e) {
    return e.Code();
  }
  ADD_FAILURE() << "no DbError thrown";
  return db::DbErrorCode::SqlError;
}

// The values of one field over the whole table in the cursor's current order.
std::vector<std::string> Column(db::TableCursor& t, const std::string& field);
std::vector<std::string> ColumnBackwards(db::TableCursor& t, const std::string& field);
std::string Text(const db::Value& v);  // a value as comparable text

}  // namespace dbtest
