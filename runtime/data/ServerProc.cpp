/*
 * Runs a stored procedure in two ways: the order word "execproc" executes it, while switching the
 * component active opens a SELECT on it whose rows the other order words walk. Both go through
 * Proc(), which creates the engine's procedure object on demand and hands it the name again after
 * a change, tracked by m_prepared. Parameter values live in that object, so they have to be set
 * before the run or the opening that should use them. The row cursor is a second object made on
 * demand; a change of database drops both.
 */
#include "data/ServerProc.h"

#include "base/AnsiCase.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "data/DataFile.h"
#include "data/MemDataSet.h"
#include "db/SqlQuote.h"

namespace kv {

using namespace vcl;

const TMetaClass& TKVServerProc::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TKVServerProc, TBasicCSAccess>("TKVServerProc").Props({
      Prop("Order", &TKVServerProc::Order, &TKVServerProc::SetOrder, Stored<TKVServerProc>{false}),
      Prop("ParamName", &TKVServerProc::ParamName, &TKVServerProc::SetParamName),
      Prop("Param", &TKVServerProc::Param, &TKVServerProc::SetParam, Stored<TKVServerProc>{false}),
      Prop("DataBaseName", &TKVServerProc::DatabaseName, &TKVServerProc::SetDatabaseName),
      Prop("ServProcName", &TKVServerProc::ServProcName, &TKVServerProc::SetServProcName),
  });
  return meta;
}

TKVServerProc::TKVServerProc(TComponent* owner) : TBasicCSAccess(owner) {}

TKVServerProc::~TKVServerProc() {
  // The base class is told to follow nothing before the cursor that Rows() gave it is destroyed.
  Follow(nullptr);
  m_rows.reset();
}

void TKVServerProc::SetDatabaseName(const std::string& name) {
  if (name == m_databaseName) return;
  m_databaseName = name;
  Follow(nullptr);
  m_rows.reset();
  m_proc.reset();
  m_prepared = false;
}

void TKVServerProc::SetServProcName(const std::string& name) {
  m_procName = name;
  m_prepared = false;
  // The old name is cleared here even if one of the returns below puts the preparing off; with
  // m_prepared false, Proc() sets the new name at the next use.
  if (m_proc) m_proc->SetStoredProcName({});
  if (IsLoading()) return;
  // A server database asks for its login when it connects: not before the procedure is used.
  db::Database* database = EngineSession().FindDatabase(m_databaseName);
  const db::AliasDef* alias = EngineSession().Config().FindAlias(m_databaseName);
  const bool server = alias && alias->driver == "firebird";
  // Only a firebird alias without an open connection waits; an unknown alias or another driver
  // goes on to Proc() at once.
  if (server && !(database && database->Connected())) return;
  Proc();
}

db::StoredProc& TKVServerProc::Proc() {
  if (!m_proc) m_proc = std::make_unique<db::StoredProc>(EngineSession(), m_databaseName);
  if (!m_prepared) {
    m_proc->SetStoredProcName(m_procName);
    m_prepared = true;
  }
  return *m_proc;
}

db::StoredProc& TKVServerProc::Procedure() { return Proc(); }

std::string TKVServerProc::Param() const {
  if (m_paramName.empty()) return {};
  // Reading may have to prepare the procedure first, hence the const_cast. Inputs are searched
  // before outputs, so a name in both lists is shown in the input's type.
  db::StoredProc& proc = const_cast<TKVServerProc*>(this)->Proc();
  const db::ProcedureDef& def = proc.Definition();
  const db::Value& value = proc.Param(m_paramName);
  for (const auto* list : {&def.inputs, &def.outputs})
    for (const db::FieldDef& f : *list)
      if (base::AnsiSameText(f.name, m_paramName)) return ValueText(f.type, value);
  return value.AsText();
}

void TKVServerProc::SetParam(const std::string& value) {
  if (m_paramName.empty()) return;
  db::StoredProc& proc = Proc();
  for (const db::FieldDef& f : proc.Definition().inputs)
    if (base::AnsiSameText(f.name, m_paramName)) {
      proc.SetParam(m_paramName, ValueFromText(f, value));
      return;
    }
  proc.SetParam(m_paramName, db::Value::Text(value));  // the engine names what is wrong
}

db::QueryCursor& TKVServerProc::Rows() {
  if (!m_rows) {
    m_rows = std::make_unique<db::QueryCursor>(EngineSession(), m_databaseName);
    Follow(m_rows.get());
  }
  return *m_rows;
}

// A procedure's rows are a query on it: its stored name quoted, its inputs bound.
void TKVServerProc::ApplyActive(bool on) {
  if (!on) {
    if (m_rows) m_rows->Close();
    return;
  }
  db::StoredProc& proc = Proc();
  std::string sql = "SELECT * FROM " + db::sql::QuoteName(proc.Definition().name);
  std::vector<db::Value> inputs;
  // Outputs are skipped. The first input writes "(?" and later ones ", ?", so two inputs end as
  // "(?, ?)" and none leaves the bare name. Each value is pushed together with its mark, which
  // keeps both in the same order.
  for (const db::ProcParam& p : proc.Params())
    if (!p.output) {
      sql += inputs.empty() ? "(?" : ", ?";
      inputs.push_back(p.value);
    }
  if (!inputs.empty()) sql += ")";
  db::QueryCursor& rows = Rows();
  rows.SetSql(std::move(sql));
  rows.SetParams(std::move(inputs));
  rows.Open();
}

void TKVServerProc::SetOrder(const std::string& order) {
  m_order = order;
  if (IsLoading()) return;
  std::string rest = order;
  const std::string word = CutOrderCommand(rest);
  if (word == "execproc") {
    Proc().ExecProc();
    return;
  }
  if (!IsDataSetCommand(word)) ThrowUnknownSqlOrder(order);
  // These two words are allowed on a closed cursor, which Rows() then creates if needed; the other
  // data set words need an open one.
  const bool counting = word == "disablecontrols" || word == "enablecontrols";
  if (!counting && !(m_rows && m_rows->Active())) throw RuntimeError("Abfrage ist nicht geöffnet");
  RunDataSetCommand(Rows(), word);
}

}  // namespace kv
