// The SQL components: TBasicCSAccess links a wrapped data set to a data source for
// data-bound controls; TKVQuery runs a statement with named parameters on an alias and moves
// its rows to and from record buffers; TKVServerProc (ServerProc.h) calls a stored procedure.
#pragma once

#include "data/DataFinder.h"
#include "data/RecordDataSet.h"
#include "db/DataNotices.h"
#include "db/QueryCursor.h"
#include "vcl/Classes.h"
#include "vcl/Strings.h"

#include <map>
#include <memory>
#include <string>

namespace kv {

class QueryDataSet;

class TBasicCSAccess : public vcl::TComponent, public DataComponent {
public:
  KV_CLASS(TBasicCSAccess)
  explicit TBasicCSAccess(vcl::TComponent* owner);
  ~TBasicCSAccess() override;

  // The value last written; while loading only remembered, applied in Loaded.
  bool Active() const { return m_wantActive; }
  void SetActive(bool on);
  virtual std::string DatabaseName() const { return {}; }
  virtual void SetDatabaseName(const std::string&) {}

  // What data-bound controls follow (FindDataSource): the wrapped data set's notices. The
  // finder's data set (FindDataSet) is a TKVQuery's only.
  BoundSource& DataSourceOf() override { return m_source; }
  RecordDataSet* DataSetOf() override { return nullptr; }

  // An error of the remembered Active goes to the standard error box; loading goes on.
  void Loaded() override;

protected:
  // Opens or closes the wrapped data set; a failed open leaves it closed and throws.
  virtual void ApplyActive(bool on) = 0;
  // A wrapped data set (re)created: the data source follows it.
  void Follow(db::NoticeSource* dataSet) { m_source.Follow(dataSet); }
  // The current row the bound controls show; null while there is none.
  virtual RecordDataSet* CurrentRecords() { return nullptr; }
  void Remember(bool on) { m_wantActive = on; }

private:
  bool m_wantActive = false;
  BoundSource m_source{*this, [this] { return CurrentRecords(); }};
};

class TKVQuery : public TBasicCSAccess {
public:
  KV_CLASS(TKVQuery)
  explicit TKVQuery(vcl::TComponent* owner);
  ~TKVQuery() override;

  vcl::TStrings* SQL() const { return m_sql.get(); }
  void SetSQL(vcl::TStrings* lines);
  vcl::TStrings* SQLFields() const { return m_sqlFields.get(); }
  void SetSQLFields(vcl::TStrings* lines) { m_sqlFields->Assign(*lines); }
  vcl::TStrings* SQLConditions() const { return m_sqlConditions.get(); }
  void SetSQLConditions(vcl::TStrings* lines) { m_sqlConditions->Assign(*lines); }
  std::string Order() const { return m_order; }
  void SetOrder(const std::string& order);
  bool RequestLive() const { return m_requestLive; }
  void SetRequestLive(bool on);
  std::string DatabaseName() const override { return m_databaseName; }
  void SetDatabaseName(const std::string& name) override;
  std::string ParamName() const { return m_paramName; }
  void SetParamName(const std::string& name) { m_paramName = name; }
  std::string ParamValue() const;
  void SetParamValue(const std::string& value);
  bool EoF() const;
  void SetEoF(bool);
  bool BoF() const;
  void SetBoF(bool);
  std::string SQLSelect() const { return m_sql->Text(); }
  void SetSQLSelect(const std::string& sql);
  std::string SQLExec() const { return m_sql->Text(); }
  void SetSQLExec(const std::string& sql);

  // The wrapped query (FindDataSet); null until the query was first opened or run.
  db::QueryCursor* Query() const { return m_cursor.get(); }
  // The current row as a record data set; kv::RuntimeError while the query is closed.
  RecordDataSet& Records();
  RecordDataSet* DataSetOf() override { return CurrentRecords(); }
  // The statement with the parameters' values written in as literals, as it is shown to the
  // user (never run): the clipboard text of a failed "execsql".
  std::string StatementWithValues() const;

protected:
  void ApplyActive(bool on) override;
  RecordDataSet* CurrentRecords() override;

private:
  using Command = void (*)(TKVQuery& query, std::string& arguments);
  static const Command* FindCommand(std::string_view word);
  db::QueryCursor& Cursor();
  db::QueryCursor& OpenCursor();
  void Open();
  void ExecSql();
  void Refresh();

  std::unique_ptr<vcl::TStringList> m_sql, m_sqlFields, m_sqlConditions;
  std::string m_order, m_databaseName, m_paramName;
  std::map<std::string, std::string> m_params;  // lower-case name → value
  bool m_requestLive = false;
  std::unique_ptr<db::QueryCursor> m_cursor;
  std::unique_ptr<QueryDataSet> m_records;
};

// The command words the query and the stored procedure share ("refresh", the moves and the
// control words); false for any other word.
bool IsDataSetCommand(std::string_view word);
bool RunDataSetCommand(db::QueryCursor& cursor, std::string_view word);

// "Befehl \"<ORDER>\" unbekannt", the whole text upper-cased.
[[noreturn]] void ThrowUnknownSqlOrder(const std::string& order);

}  // namespace kv
