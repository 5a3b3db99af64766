/*
 * Turns property writes into work on one query cursor: Active opens or closes it, SQLSelect opens
 * it with a new text, SQLExec runs a text without opening rows. The cursor and the record view on
 * it are made together at first need and dropped together when the database name changes. Open and
 * ExecSql bind the parameters anew from m_params, so their values must be set beforehand. While a
 * component loads, Active is only remembered and the two statement shortcuts do nothing; Loaded
 * then makes the remembered open.
 */
#include "data/Query.h"

#include "base/AnsiCase.h"
#include "core/RuntimeError.h"
#include "core/ServiceProtocol.h"
#include "data/DataFile.h"
#include "data/QueryDataSet.h"
#include "data/SqlParameters.h"
#include "vcl/Clipbrd.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

namespace kv {

using namespace vcl;

const TMetaClass& TBasicCSAccess::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TBasicCSAccess, TComponent>("TBasicCSAccess").Props({
      Prop("Active", &TBasicCSAccess::Active, &TBasicCSAccess::SetActive, Default{false}),
  });
  return meta;
}

TBasicCSAccess::TBasicCSAccess(TComponent* owner) : TComponent(owner) {}
TBasicCSAccess::~TBasicCSAccess() = default;

// An equal value is not filtered out: SetSQL and SetSQLSelect close the cursor without touching
// m_wantActive, so writing true must reach ApplyActive even when it is true already.
void TBasicCSAccess::SetActive(bool on) {
  m_wantActive = on;
  if (IsLoading()) return;
  try {
    ApplyActive(on);
  } catch (...) {
    // A failed open leaves the data set closed, and Active says so.
    if (on) m_wantActive = false;
    throw;
  }
}

void TBasicCSAccess::Loaded() {
  TComponent::Loaded();
  if (!m_wantActive) return;
  try {
    // The streamed properties are all set by now, so the open sees statement, database name and
    // RequestLive whatever their order in the stream.
    ApplyActive(true);
  } catch (const std::exception& e) {
    m_wantActive = false;
    Application().ShowException(e);
  }
}

const TMetaClass& TKVQuery::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TKVQuery, TBasicCSAccess>("TKVQuery").Props({
      Prop("SQL", &TKVQuery::SQL, &TKVQuery::SetSQL),
      Prop("SQLFields", &TKVQuery::SQLFields, &TKVQuery::SetSQLFields),
      Prop("SQLConditions", &TKVQuery::SQLConditions, &TKVQuery::SetSQLConditions),
      Prop("Order", &TKVQuery::Order, &TKVQuery::SetOrder, Stored<TKVQuery>{false}),
      Prop("RequestLive", &TKVQuery::RequestLive, &TKVQuery::SetRequestLive, Default{false}),
      Prop("DatabaseName", &TKVQuery::DatabaseName, &TKVQuery::SetDatabaseName),
      Prop("ParamName", &TKVQuery::ParamName, &TKVQuery::SetParamName),
      Prop("ParamValue", &TKVQuery::ParamValue, &TKVQuery::SetParamValue),
      Prop("EoF", &TKVQuery::EoF, &TKVQuery::SetEoF, Stored<TKVQuery>{false}),
      Prop("BoF", &TKVQuery::BoF, &TKVQuery::SetBoF, Stored<TKVQuery>{false}),
      Prop("SQLSelect", &TKVQuery::SQLSelect, &TKVQuery::SetSQLSelect, Stored<TKVQuery>{false}),
      Prop("SQLExec", &TKVQuery::SQLExec, &TKVQuery::SetSQLExec, Stored<TKVQuery>{false}),
  });
  return meta;
}

TKVQuery::TKVQuery(TComponent* owner)
    : TBasicCSAccess(owner),
      m_sql(std::make_unique<TStringList>()),
      m_sqlFields(std::make_unique<TStringList>()),
      m_sqlConditions(std::make_unique<TStringList>()) {}

TKVQuery::~TKVQuery() {
  // The data source lives in the base class and outlasts these members, so it must let go of the
  // cursor first. The record view holds a reference to the cursor and therefore goes before it.
  Follow(nullptr);
  m_records.reset();
  m_cursor.reset();
}

void TKVQuery::SetSQL(TStrings* lines) {
  // Lines edited through SQL() bypass this setter: an open cursor stays open and the new text
  // counts from the next Open or ExecSql.
  if (!lines || lines == m_sql.get()) return;
  m_sql->Assign(*lines);
  // A new statement closes the query, as the engine's query does.
  if (m_cursor) m_cursor->Close();
}

void TKVQuery::SetRequestLive(bool on) {
  m_requestLive = on;
  if (m_cursor) m_cursor->SetRequestLive(on);
}

void TKVQuery::SetDatabaseName(const std::string& name) {
  if (name == m_databaseName) return;
  m_databaseName = name;
  // The cursor belongs to one database: the next open makes a new one.
  Follow(nullptr);
  m_records.reset();
  m_cursor.reset();
}

std::string TKVQuery::ParamValue() const {
  const auto it = m_params.find(base::AnsiLowerCase(m_paramName));
  return it == m_params.end() ? std::string() : it->second;
}
// ParamName selects and ParamValue stores: "Kunde" followed by "5" gives m_params["kunde"] = "5".
// Entries stay for later statements until overwritten.
void TKVQuery::SetParamValue(const std::string& value) { m_params[base::AnsiLowerCase(m_paramName)] = value; }

// A query that is closed or was never opened answers true for both ends, so a loop until EoF stops
// at once.
bool TKVQuery::EoF() const { return !m_cursor || !m_cursor->Active() || m_cursor->Eof(); }
void TKVQuery::SetEoF(bool) { throw RuntimeError("EoF kann nur gelesen werden"); }
bool TKVQuery::BoF() const { return !m_cursor || !m_cursor->Active() || m_cursor->Bof(); }
void TKVQuery::SetBoF(bool) { throw RuntimeError("BoF kann nur gelesen werden"); }

db::QueryCursor& TKVQuery::OpenCursor() {
  if (!m_cursor) {
    m_cursor = std::make_unique<db::QueryCursor>(EngineSession(), m_databaseName);
    m_records = std::make_unique<QueryDataSet>(*m_cursor);
    Follow(m_cursor.get());
  }
  return *m_cursor;
}

db::QueryCursor& TKVQuery::Cursor() {
  if (!m_cursor || !m_cursor->Active()) throw RuntimeError("Abfrage ist nicht geöffnet");
  return *m_cursor;
}

RecordDataSet& TKVQuery::Records() {
  // Called for its check alone: an active cursor implies that m_records exists, since OpenCursor
  // makes both.
  Cursor();
  return *m_records;
}

RecordDataSet* TKVQuery::CurrentRecords() { return m_cursor && m_cursor->Active() ? m_records.get() : nullptr; }

void TKVQuery::ApplyActive(bool on) {
  if (on) Open();
  else if (m_cursor) m_cursor->Close();
}

// The statement in SQL stays as written: the values are bound, so nothing is to restore.
void TKVQuery::Open() {
  // Bound before the cursor is touched, so an error here leaves an open result as it was.
  BoundSql bound = BindSqlParameters(m_sql->Text(), m_params);
  db::QueryCursor& cursor = OpenCursor();
  cursor.SetSql(std::move(bound.sql));
  cursor.SetParams(std::move(bound.params));
  cursor.SetRequestLive(m_requestLive);
  cursor.Open();
}

std::string TKVQuery::StatementWithValues() const { return SqlWithValues(m_sql->Text(), m_params); }

void TKVQuery::SetSQLSelect(const std::string& sql) {
  if (IsLoading()) return;
  if (m_cursor) m_cursor->Close();
  m_sql->SetText(sql);
  // SetActive rather than Open, so that Active follows the outcome.
  SetActive(true);
}

void TKVQuery::SetSQLExec(const std::string& sql) {
  if (IsLoading()) return;
  m_sql->SetText(sql);
  ExecSql();
}

void TKVQuery::ExecSql() {
  BoundSql bound = BindSqlParameters(m_sql->Text(), m_params);
  db::QueryCursor& cursor = OpenCursor();
  cursor.SetSql(std::move(bound.sql));
  cursor.SetParams(std::move(bound.params));
  cursor.ExecSql();
}

}  // namespace kv
