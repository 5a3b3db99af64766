// Stored procedures through the database's driver.
#include "db/StoredProc.h"

#include "db/Collation.h"
#include "db/DbError.h"
#include "db/Session.h"

namespace db {

// Keeps a procedure's description and one parameter list, inputs before outputs, and runs it
// through the session's database. Setting the name fills both; until that succeeds, SetParam,
// Param and ExecProc throw InvalidState. ExecProc passes input values by position and writes the
// results into the same list.
StoredProc::StoredProc(Session& session, std::string databaseName)
    : m_session(session), m_databaseName(std::move(databaseName)) {}

void StoredProc::SetDatabaseName(std::string name) {
  m_databaseName = std::move(name);
  // The name stays, but SetStoredProcName must run again before the next ExecProc.
  m_def = ProcedureDef();
  m_params.clear();
}

void StoredProc::SetStoredProcName(std::string name) {
  // Emptied first and filled last: if DescribeProcedure throws, the new name is kept but the
  // object stays unprepared.
  m_def = ProcedureDef();
  m_params.clear();
  m_name = std::move(name);
  if (m_name.empty()) return;
  ProcedureDef def = m_session.OpenDatabase(m_databaseName).DescribeProcedure(m_name);
  for (const auto& f : def.inputs) m_params.push_back({f.name, false, Value()});
  for (const auto& f : def.outputs) m_params.push_back({f.name, true, Value()});
  m_def = std::move(def);
}

void StoredProc::RequirePrepared() const {
  if (!Prepared())
    throw DbError(DbErrorCode::InvalidState, "Gespeicherte Prozedur \"" + m_name + "\" ist nicht vorbereitet");
}

int StoredProc::ParamIndex(std::string_view name) const {
  for (std::size_t i = 0; i < m_params.size(); ++i)
    if (SameText(m_params[i].name, name)) return static_cast<int>(i);
  return -1;
}

const ProcParam& StoredProc::Find(std::string_view name) const {
  RequirePrepared();
  const int i = ParamIndex(name);
  if (i < 0) throw DbError(DbErrorCode::FieldNotFound, "Parameter '" + std::string(name) + "' nicht gefunden");
  return m_params[static_cast<std::size_t>(i)];
}

void StoredProc::SetParam(std::string_view name, const Value& value) {
  const ProcParam& p = Find(name);
  if (p.output)
    throw DbError(DbErrorCode::InvalidValue, "Parameter '" + p.name + "' ist ein Ergebnis der Prozedur \"" + m_name + "\"");
  // Find has thrown for an unknown name, so the index cannot be -1 here.
  m_params[static_cast<std::size_t>(ParamIndex(name))].value = value;
}

const Value& StoredProc::Param(std::string_view name) const { return Find(name).value; }

void StoredProc::ExecProc() {
  RequirePrepared();
  std::vector<Value> inputs;
  for (const auto& p : m_params)
    if (!p.output) inputs.push_back(p.value);
  const std::vector<Value> outputs = m_session.OpenDatabase(m_databaseName).ExecuteProcedure(m_def.name, inputs);
  std::size_t k = 0;
  // With two outputs declared and one value returned, the second becomes null, so nothing from an
  // earlier run remains.
  for (auto& p : m_params)
    if (p.output) p.value = k < outputs.size() ? outputs[k++] : Value();
}

}  // namespace db
