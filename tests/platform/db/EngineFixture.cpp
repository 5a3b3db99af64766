#include "platform/db/EngineFixture.h"

#include "db/Collation.h"
#include "db/Driver.h"

namespace dbtest {

std::vector<std::string> TestDrivers() { return {"sqlite", "firebird"}; }

void EngineTest::SetUp() {
  SetUpAlias(GetParam(), "kvdbtest-");
  if (IsSkipped() || HasFatalFailure()) return;
  session = NewSession();
}

void EngineTest::TearDown() {
  session.reset();
  TearDownAlias();
}

std::vector<std::vector<db::Value>> EngineTest::ReadAtOnce(const std::string& sql, const std::vector<db::Value>& params) {
  auto stmt = Db().PrepareSql(sql);
  for (std::size_t i = 0; i < params.size(); ++i) stmt->Bind(static_cast<int>(i + 1), params[i]);
  std::vector<int> columns;
  for (int c = 0; c < stmt->ColumnCount(); ++c)
    if (!db::SameText(stmt->ColumnName(c), Db().Conn().RowIdColumn())) columns.push_back(c);
  std::vector<std::vector<db::Value>> rows;
  while (stmt->Step()) {
    auto& row = rows.emplace_back();
    for (const int c : columns) row.push_back(stmt->Column(c));
  }
  return rows;
}

void EngineTest::CreateCustomers() {
  db::TableDef def;
  def.name = "KUNDEN";
  def.fields = {{"NR", db::ftInteger},      {"NAME", db::ftString, 30}, {"ORT", db::ftString, 20},
                {"UMSATZ", db::ftCurrency}, {"SEIT", db::ftDate},       {"AKTIV", db::ftBoolean},
                {"NOTIZ", db::ftMemo, 10},  {"BILD", db::ftGraphic, 10}};
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"NR"};
  db::IndexDef name;
  name.name = "NAME";
  name.fields = {"NAME"};
  name.caseInsensitive = true;
  def.indexes = {primary, name};
  Db().CreateTable(def);
}

void EngineTest::AddCustomer(int nr, const std::string& name, const std::string& ort) {
  Db().ExecSql("INSERT INTO KUNDEN (NR, NAME, ORT) VALUES (?, ?, ?)",
               {db::Value::Int(nr), db::Value::Text(name), db::Value::Text(ort)});
}

void EngineTest::CreatePositions() {
  db::TableDef def;
  def.name = "POSTEN";
  def.fields = {{"AUFTRAG", db::ftInteger}, {"POS", db::ftInteger}, {"ARTIKEL", db::ftString, 10}};
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"AUFTRAG", "POS"};
  def.indexes = {primary};
  Db().CreateTable(def);
}

std::string Text(const db::Value& v) {
  switch (v.kind()) {
    case db::Value::Kind::Null: return "<null>";
    case db::Value::Kind::Int: return std::to_string(v.AsInt());
    case db::Value::Kind::Float: return std::to_string(v.AsFloat());
    default: return v.AsText();
  }
}

std::vector<std::string> Column(db::TableCursor& t, const std::string& field) {
  std::vector<std::string> out;
  for (t.First(); !t.Eof(); t.Next()) out.push_back(Text(t.FieldByName(field)));
  return out;
}

std::vector<std::string> ColumnBackwards(db::TableCursor& t, const std::string& field) {
  std::vector<std::string> out;
  for (t.Last(); !t.Bof(); t.Prior()) out.push_back(Text(t.FieldByName(field)));
  return out;
}

}  // namespace dbtest
