// TKVServerProc: a stored procedure of the SQL server for module code. "execproc" runs it
// with the parameters written through Param; Active shows the rows of a procedure that
// returns rows, which the move words walk.
#pragma once

#include "data/Query.h"
#include "db/StoredProc.h"

#include <memory>
#include <string>

namespace kv {

class TKVServerProc : public TBasicCSAccess {
public:
  KV_CLASS(TKVServerProc)
  explicit TKVServerProc(vcl::TComponent* owner);
  ~TKVServerProc() override;

  std::string Order() const { return m_order; }
  void SetOrder(const std::string& order);
  std::string ParamName() const { return m_paramName; }
  void SetParamName(const std::string& name) { m_paramName = name; }
  // The named parameter as text in its type; nothing (empty) without a ParamName.
  std::string Param() const;
  void SetParam(const std::string& value);
  std::string DatabaseName() const override { return m_databaseName; }
  void SetDatabaseName(const std::string& name) override;
  std::string ServProcName() const { return m_procName; }
  // Prepares at once; while loading, or while a server database has no login yet, at the
  // first use.
  void SetServProcName(const std::string& name);

  // The prepared procedure (its parameters for the property editor); prepares when due.
  db::StoredProc& Procedure();
  // The rows of the procedure while Active; null before the first open.
  db::QueryCursor* Query() const { return m_rows.get(); }

protected:
  void ApplyActive(bool on) override;

private:
  db::StoredProc& Proc();
  db::QueryCursor& Rows();

  std::string m_order, m_paramName, m_databaseName, m_procName;
  std::unique_ptr<db::StoredProc> m_proc;
  bool m_prepared = false;
  std::unique_ptr<db::QueryCursor> m_rows;
};

}  // namespace kv
