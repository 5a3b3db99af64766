// The engine's stored-procedure data set: a procedure of the database by name, prepared
// when the name is set (its parameters read from the server), with input values set by
// parameter name and output values read back by name after ExecProc. Names of parameters
// match without case. Procedures that return rows row by row are queries
// ("SELECT * FROM P(...)") for QueryCursor, not this.
#pragma once

#include "db/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace db {

class Session;

struct ProcParam {
  std::string name;
  bool output = false;
  Value value;
};

class StoredProc {
public:
  StoredProc(Session& session, std::string databaseName);

  const std::string& DatabaseName() const { return m_databaseName; }
  void SetDatabaseName(std::string name);  // unprepares

  // Prepares: throws DbError (SqlError naming the procedure) when the database has no
  // procedure of that name; the empty name unprepares.
  void SetStoredProcName(std::string name);
  const std::string& StoredProcName() const { return m_name; }
  bool Prepared() const { return !m_def.name.empty(); }

  // The prepared procedure's parameters with their types.
  const ProcedureDef& Definition() const { return m_def; }
  // Inputs first, then outputs, each in declared order.
  const std::vector<ProcParam>& Params() const { return m_params; }
  int ParamIndex(std::string_view name) const;  // -1 when absent
  // Throws DbError FieldNotFound "Parameter 'X' nicht gefunden"; InvalidValue for an output.
  void SetParam(std::string_view name, const Value& value);
  const Value& Param(std::string_view name) const;

  // Runs the procedure with the inputs; the outputs then hold what it returned. Inputs
  // keep their values for the next run.
  void ExecProc();

private:
  const ProcParam& Find(std::string_view name) const;
  void RequirePrepared() const;

  Session& m_session;
  std::string m_databaseName;
  std::string m_name;
  ProcedureDef m_def;
  std::vector<ProcParam> m_params;
};

}  // namespace db
