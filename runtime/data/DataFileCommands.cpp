// The data file's Order commands, its field access by name and the insert statement.
#include "base/AnsiCase.h"
#include "base/NumberText.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "data/VariableServices.h"
#include "vcl/Forms.h"

namespace kv {

namespace {

std::string TrimLeft(const std::string& text) {
  const auto first = text.find_first_not_of(" ,:");
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string QuoteName(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

void TDataFile::SetOrder(const std::string& order) {
  m_order = order;
  if (IsLoading()) return;
  std::string rest = order;
  const std::string command = CutOrderCommand(rest);
  Execute(command, TrimLeft(rest));
}

TSatz& TDataFile::BufferNamed(const std::string& name) const {
  auto* buffer = dynamic_cast<TSatz*>(FindDefinitionComponent(name));
  if (!buffer) throw RuntimeError("Satz nicht gefunden");
  return *buffer;
}

void TDataFile::Execute(const std::string& command, std::string arguments) {
  const auto table = [this]() -> db::TableCursor& {
    if (!m_table || !m_table->Active()) throw RuntimeError("Operation bei geschlossener DatenDatei nicht ausführbar.");
    return *m_table;
  };
  // The buffer name and the lower-cased fields to leave out.
  const auto bufferAndExclusions = [&](std::vector<std::string>& excluded) -> TSatz& {
    std::string token;
    CutNextToken(arguments, token);
    TSatz& buffer = BufferNamed(token);
    for (;;) {
      CutNextToken(arguments, token);
      if (token.empty()) break;
      excluded.push_back(AsciiLower(token));
    }
    return buffer;
  };
  if (command == "refresh") {
    table().Refresh();
    RecordChanged();
  } else if (command == "disablecontrols" || command == "enablecontrols") {
    // Browsers and data-bound controls follow the table through their own links.
  } else if (command == "first" || command == "last" || command == "next" || command == "prior") {
    if (m_query && !m_table) {
      if (command == "first") m_query->First();
      else if (command == "last") m_query->Last();
      else if (command == "next") m_query->Next();
      else m_query->Prior();
    } else {
      db::TableCursor& t = table();
      if (command == "first") t.First();
      else if (command == "last") t.Last();
      else if (command == "next") t.Next();
      else t.Prior();
    }
    RecordChanged();
  } else if (command == "post") {
    Records().Post();
  } else if (command == "lockdataset") {
    table().Edit();
  } else if (command == "unlockdataset") {
    table().Cancel();
  } else if (command == "deletedataset") {
    table().Delete();
    RecordChanged();
  } else if (command == "readin") {
    TSatz& buffer = BufferNamed(arguments);
    buffer.ReadRecordFrom(Records(), false);
  } else if (command == "writefrom") {
    std::vector<std::string> excluded;
    TSatz& buffer = bufferAndExclusions(excluded);
    buffer.WriteRecordTo(Records(), false, excluded);
  } else if (command == "append") {
    table().Append();
    Records().Post();
  } else if (command == "writenewfrom") {
    std::vector<std::string> excluded;
    TSatz& buffer = bufferAndExclusions(excluded);
    if (m_sqlDirect) {
      InsertStatement(buffer, excluded);
    } else {
      table().Append();
      buffer.WriteRecordTo(Records(), false, excluded);
    }
  } else if (command == "gotokey" || command == "gotonearest") {
    KeySearch(BufferNamed(arguments), command == "gotokey");
  } else if (command == "deletebookmark") {
    m_bookmarks.erase(base::StrToIntDef(arguments, 0));
  } else {
    throw RuntimeError("unbekannter Befehl");
  }
}

void TDataFile::KeySearch(TSatz& buffer, bool exact) {
  if (!m_table || !m_table->Active()) throw RuntimeError("Operation bei geschlossener DatenDatei nicht ausführbar.");
  const db::IndexDef* index = m_table->CurrentIndex();
  if (!index) throw RuntimeError("Die Tabelle \"" + m_tableName + "\" hat keinen Index");
  std::vector<db::Value> key;
  for (int no : index->fieldNos) {
    const db::FieldDef& def = m_table->Def().fields[static_cast<std::size_t>(no)];
    key.push_back(ValueFromText(def, buffer.DataSet().FieldByName(def.name).AsText()));
  }
  if (exact) {
    m_unique = m_table->FindKey(key);
  } else {
    m_table->FindNearest(key);
  }
  RecordChanged();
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
    columns += QuoteName(f.name);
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
  m_lastStatement = "insert into " + QuoteName(m_tableName) + "(" + columns + ") values(" + marks + ")";
  database.ExecSql(m_lastStatement, values);
}

// ---- field access by name ----

int TDataFile::FieldNoOrThrow() const {
  if (!m_records) throw RuntimeError("Operation bei geschlossener DatenDatei nicht ausführbar.");
  const int no = m_records->FindField(m_field);
  if (no < 0) ThrowFieldNotFound(m_field);
  return no;
}

double TDataFile::FieldValue() const {
  if (m_field.empty()) return 0;
  return m_records ? m_records->Get(FieldNoOrThrow()).AsFloat() : 0;
}

std::string TDataFile::FieldText() const {
  if (m_field.empty()) return {};
  const int no = FieldNoOrThrow();
  return ValueText(m_records->FieldDefAt(no).type, m_records->Get(no));
}

void TDataFile::PostField(const db::Value& value) {
  const int no = FieldNoOrThrow();
  if (!m_records->Modifying()) m_records->Edit();
  try {
    m_records->Set(no, value);
    if (!m_inPost) m_records->Post();
  } catch (...) {
    if (!m_inPost && m_records->Modifying()) m_records->Cancel();
    throw;
  }
}

void TDataFile::SetFieldValue(double value) {
  if (IsLoading()) return;
  try {
    PostField(db::Value::Float(value));
  } catch (const std::exception& e) {
    vcl::Application().ShowException(e);
    TMemField* flag = TheFieldCache().GetFieldsByName("EingabeEnde");
    for (TMemField* f : flag ? VariableFields("EingabeEnde") : std::vector<TMemField*>{}) f->SetValue(db::Value::Bool(true));
  }
}

void TDataFile::SetFieldText(const std::string& text) {
  if (IsLoading()) return;
  const int no = FieldNoOrThrow();
  PostField(ValueFromText(m_records->FieldDefAt(no), text));
}

std::string TDataFile::FieldType() const {
  if (m_field.empty()) return {};
  return db::FieldTypeName(m_records ? m_records->FieldDefAt(FieldNoOrThrow()).type : db::ftUnknown);
}
void TDataFile::SetFieldType(const std::string&) {
  if (!IsLoading()) throw RuntimeError("Feldtyp kann nicht gesetzt werden.");
}

int TDataFile::FieldSize() const {
  if (m_field.empty()) return -1;
  const int no = FieldNoOrThrow();
  const db::FieldDef& def = m_records->FieldDefAt(no);
  switch (def.type) {
    case db::ftString: return def.size + 1;
    case db::ftSmallint:
    case db::ftWord:
    case db::ftBoolean: return 2;
    case db::ftInteger:
    case db::ftAutoInc:
    case db::ftDate:
    case db::ftTime: return 4;
    case db::ftFloat:
    case db::ftCurrency:
    case db::ftDateTime: return 8;
    case db::ftBCD: return 34;
    default: return 0;
  }
}
void TDataFile::SetFieldSize(int) {
  if (!IsLoading()) throw RuntimeError("FeldGrösse kann nicht gesetzt werden.");
}

}  // namespace kv
