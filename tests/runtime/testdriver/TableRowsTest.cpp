// The rows dump of the test driver on a table of the engine: field names, then the rows in
// key order, each type written as the run-time shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "base/DateTime.h"
#include "data/DataFile.h"
#include "db/Session.h"
#include "support/ScratchDir.h"
#include "testdriver/StepActions.h"

namespace {

// Runs the dump against a real SQLite table in a scratch directory. The fixture opens an engine
// session on the alias TESTDB and hands it to the dump through a global pointer, so each test can
// name a table by alias alone. The pointer is cleared before the session dies.
class TableRows : public ::testing::Test {
protected:
  void SetUp() override {
    db::AliasDef alias;
    alias.name = "TESTDB";
    alias.driver = "sqlite";
    alias.params["PATH"] = scratch.Path();
    config.AddAlias(alias);
    config.privateDir = scratch.Path();
    session = std::make_unique<db::Session>(config);
    kv::SetEngineSession(session.get());
  }
  void TearDown() override {
    kv::SetEngineSession(nullptr);
    session.reset();
  }

  // Declared first and so destroyed last: the directory outlives the config and the session that
  // use its path.
  kvtest::ScratchDir scratch;
  db::EngineConfig config;
  std::unique_ptr<db::Session> session;
};

TEST_F(TableRows, WritesFieldNamesThenEveryRowInKeyOrder) {
  db::Database& database = session->OpenDatabase("TESTDB");
  db::TableDef def;
  def.name = "KUNDEN";
  def.fields = {{"NR", db::ftInteger},   {"NAME", db::ftString, 30}, {"UMSATZ", db::ftFloat},
                {"AKTIV", db::ftBoolean}, {"SEIT", db::ftDate},      {"BILD", db::ftBlob}};
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"NR"};
  def.indexes = {primary};
  database.CreateTable(def);
  const char* insert = "INSERT INTO KUNDEN (NR, NAME, UMSATZ, AKTIV, SEIT, BILD) VALUES (?, ?, ?, ?, ?, ?)";
  database.ExecSql(insert, {db::Value::Int(2), db::Value::Text("Müller & Söhne"), db::Value::Float(1234.5),
                            db::Value::Bool(true), db::Value::Float(base::EncodeDate(2026, 12, 16)),
                            db::Value::Bytes("abc")});
  // Inserted second with the lower key, so its place ahead of row 2 shows that the key sets the
  // order. The default values come out as empty columns, while false is still written as a word.
  database.ExecSql(insert, {db::Value::Int(1), db::Value(), db::Value(), db::Value::Bool(false), db::Value(), db::Value()});
  // The lower-case name finds the table created as KUNDEN.
  EXPECT_EQ(kv::TableRows("TESTDB", "kunden"),
            (std::vector<std::string>{"NR|NAME|UMSATZ|AKTIV|SEIT|BILD", "1|||Falsch||",
                                      "2|Müller & Söhne|1234,5|Wahr|16.12.2026|(3 Bytes)"}));
}

TEST_F(TableRows, TableThatDoesNotExistRaises) {
  EXPECT_ANY_THROW(kv::TableRows("TESTDB", "FEHLT"));
}

}  // namespace
