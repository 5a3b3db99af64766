// A data file's SQL: its parameters, SQLSelect, SQLExec and the insert statement
// of SQLDirect.
#include "data/DataFile.h"

#include "base/AnsiCase.h"
#include "data/FieldCache.h"
#include "data/MemDataSet.h"
#include "data/RecordBuffer.h"
#include "data/SqlParameters.h"
#include "db/SqlQuote.h"

#include <algorithm>

namespace kv {

using namespace vcl;

std::string TDataFile::ParamValue() const {
  const auto it = m_params.find(base::AnsiLowerCase(m_paramName));
  return it == m_params.end() ? std::string() : it->second;
}
void TDataFile::SetParamValue(const std::string& value) { m_params[base::AnsiLowerCase(m_paramName)] = value; }

void TDataFile::SetSQL(TStrings* lines) {
  if (lines && lines != m_sql.get()) m_sql->Assign(*lines);
}

std::string TDataFile::SQLSelect() const { return m_sql->Text(); }

void TDataFile::SetSQLSelect(const std::string& sql) {
  Close();
  m_sql->SetText(sql);
  Open();
  m_wantActive = true;
}

// Named parameters (":nr") take their values from the parameter list, bound as the opening
// binds them; a text without a ":" has none to look for.
void TDataFile::SetSQLExec(const std::string& sql) {
  m_lastStatement = sql;
  db::Database& database = EngineSession().OpenDatabase(m_databaseName);
  if (sql.find(':') == std::string::npos) {
    database.ExecSql(sql);
    return;
  }
  const BoundSql bound = BindSqlParameters(sql, m_params);
  database.ExecSql(bound.sql, bound.params);
}

// The insert statement of "writenewfrom" with SQLDirect: the values are bound, never pasted
// into the text, so a buffer text cannot change the statement.
void TDataFile::InsertStatement(TSatz& buffer, const std::vector<std::string>& excluded) {
  db::Database& database = EngineSession().OpenDatabase(m_databaseName);
  const db::TableDef def = database.DescribeTable(m_tableName);
  std::string columns, marks;
  std::vector<db::Value> values;
  for (const db::FieldDef& f : def.fields) {
    if (std::find(excluded.begin(), excluded.end(), AsciiLower(f.name)) != excluded.end()) continue;
    const TMemField& field = buffer.DataSet().FieldByName(f.name);
    if (!columns.empty()) {
      columns += ",";
      marks += ",";
    }
    columns += db::sql::QuoteName(f.name);
    marks += "?";
    const std::string text = field.AsText();
    if (db::IsTextType(f.type)) values.push_back(db::Value::Text(text));
    else if (f.type == db::ftBoolean) values.push_back(db::Value::Bool(field.AsBool()));
    else if (text.empty()) values.emplace_back();
    else if (db::IsDateTimeType(f.type) && !db::IsDateTimeType(field.Type())) values.push_back(ValueFromText(f, text));
    else if (db::IsIntegerType(f.type)) values.push_back(db::Value::Int(static_cast<std::int64_t>(field.AsFloat())));
    else if (db::IsBlobType(f.type)) values.push_back(db::Value::Bytes(text));
    else values.push_back(db::Value::Float(field.AsFloat()));
  }
  m_lastStatement = "insert into " + db::sql::QuoteName(m_tableName) + "(" + columns + ") values(" + marks + ")";
  database.ExecSql(m_lastStatement, values);
}

}  // namespace kv
