// The data-file component TDataFile: the 4GL's table variable over one table of the engine
// (optionally viewed through an SQL query), with its commands, its filter, range and
// master/detail link, field access by name and the statements modules run through it.
// TDatenDatei is the class that forms hold.
#pragma once

#include "core/ShortBytes.h"
#include "data/AskedFieldNumbers.h"
#include "data/DataFinder.h"
#include "data/FieldDisplay.h"
#include "data/FilterExpression.h"
#include "data/MemDataSet.h"
#include "data/RecordDataSet.h"
#include "db/QueryCursor.h"
#include "db/Session.h"
#include "db/TableCursor.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Strings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class TSatz;

// The engine session the data files open their tables in (one per program).
void SetEngineSession(db::Session* session);
db::Session& EngineSession();  // kv::RuntimeError when none is set

// The definitions form's component of that name ("$" removed), or null.
vcl::TComponent* FindDefinitionComponent(std::string_view name);

class TDataFile : public vcl::TPanel, public DataComponent {
public:
  KV_CLASS(TDataFile)
  explicit TDataFile(vcl::TComponent* owner);
  ~TDataFile() override;

  // ---- published ----
  // Virtual: a version-3 data file opens its own reader instead of a table.
  virtual bool Active() const;
  virtual void SetActive(bool on);
  std::string TableName() const { return m_tableName; }
  void SetTableName(const std::string& name);
  std::string NewTableName() const { return m_tableName; }
  void SetNewTableName(const std::string& name);
  std::string DatabaseName() const { return IsLoading() ? std::string() : m_databaseName; }
  void SetDatabaseName(const std::string& name);
  std::string IndexName() const { return m_indexName; }
  void SetIndexName(const std::string& name);
  std::string IndexFieldNames() const { return m_indexFieldNames; }
  void SetIndexFieldNames(const std::string& names);
  int KeyFieldCount() const { return m_keyFieldCount; }
  void SetKeyFieldCount(int count) { m_keyFieldCount = count; }
  std::string Range() const { return m_range; }
  void SetRange(const std::string& range);
  bool Filtered() const { return m_filtered; }
  void SetFiltered(bool on);
  std::string FilterText() const { return m_filterText; }
  void SetFilterText(const std::string& text);
  std::string MasterSource() const { return m_masterSource; }
  void SetMasterSource(const std::string& name);
  std::string MasterFields() const { return m_masterFields; }
  void SetMasterFields(const std::string& fields);
  bool Accept() const { return m_accept; }
  void SetAccept(bool on) { m_accept = on; }
  bool AutoCreate() const { return m_autoCreate; }
  void SetAutoCreate(bool on) { m_autoCreate = on; }
  std::string FilterField() const { return m_filterField; }
  void SetFilterField(const std::string& name) { m_filterField = name; }
  double FilterFieldValue() const;
  void SetFilterFieldValue(double);
  std::string FilterFieldText() const;
  void SetFilterFieldText(const std::string&);
  std::string Field() const { return FieldName(); }
  // A view: the property services hand on a module's bytes without making a string of them.
  // The name set now, or the one that followed it the last time, is taken without a copy.
  void SetField(std::string_view name) {
    if (Spells(m_setNames[m_fieldAt], name)) return;
    const std::size_t after = m_setNames[m_fieldAt].after;
    if (Spells(m_setNames[after], name)) {
      m_fieldAt = after;
      return;
    }
    SetFieldMissed(name);
  }
  double FieldValue() const;
  void SetFieldValue(double value);
  std::string FieldText() const;
  // The text FieldText gives: a text the records hold where it lies, any other in scratch.
  std::string_view FieldTextView(std::string& scratch) const;
  void SetFieldText(const std::string& text);
  std::string FieldType() const;
  void SetFieldType(const std::string&);
  int FieldSize() const;
  void SetFieldSize(int);
  vcl::TStrings* SQL() const { return m_sql.get(); }
  void SetSQL(vcl::TStrings* lines);
  vcl::TStrings* SQLFields() const { return m_sqlFields.get(); }
  void SetSQLFields(vcl::TStrings* lines) { m_sqlFields->Assign(*lines); }
  vcl::TStrings* SQLConditions() const { return m_sqlConditions.get(); }
  void SetSQLConditions(vcl::TStrings* lines) { m_sqlConditions->Assign(*lines); }
  vcl::TStrings* VisibleFields() const { return m_visibleFields.get(); }
  void SetVisibleFields(vcl::TStrings* lines);
  vcl::TStrings* VirtualFields() const { return m_virtualFields.get(); }
  void SetVirtualFields(vcl::TStrings* lines);
  vcl::TStrings* Formulas() const { return m_formulas.get(); }
  void SetFormulas(vcl::TStrings* lines) { m_formulas->Assign(*lines); }
  std::string Order() const { return m_order; }
  void SetOrder(const std::string& order);
  virtual int RecordCount() const;
  virtual void SetRecordCount(int);
  bool EoF() const;
  void SetEoF(bool);
  bool BoF() const;
  void SetBoF(bool);
  // Moves whenever the table's data may have changed (a write through this connection, a
  // commit by any): what a program read of the table stays valid while it stands. Empty while
  // the table is closed.
  std::string ChangeStamp() const;
  void SetChangeStamp(const std::string&);
  bool Unique() const { return m_unique; }
  void SetUnique(bool on) { m_unique = on; }
  std::string ParamName() const { return m_paramName; }
  void SetParamName(const std::string& name) { m_paramName = name; }
  std::string ParamValue() const;
  void SetParamValue(const std::string& value);
  bool SyncSQLByRange() const { return m_syncSqlByRange; }
  void SetSyncSQLByRange(bool on) { m_syncSqlByRange = on; }
  bool SQLDirect() const { return m_sqlDirect; }
  void SetSQLDirect(bool on) { m_sqlDirect = on; }
  std::string SQLSelect() const;
  void SetSQLSelect(const std::string& sql);
  std::string SQLExec() const { return m_lastStatement; }
  void SetSQLExec(const std::string& sql);
  bool AS400Optimize() const { return false; }
  void SetAS400Optimize(bool) {}
  bool NULLAsBlanks() const { return m_nullAsBlanks; }
  void SetNULLAsBlanks(bool on) { m_nullAsBlanks = on; }
  int Bookmark() const;
  void SetBookmark(int handle);
  std::string JDriver() const { return m_jDriver; }
  void SetJDriver(const std::string& v) { m_jDriver = v; }
  std::string JDataSource() const { return m_jDataSource; }
  void SetJDataSource(const std::string& v) { m_jDataSource = v; }
  std::string JUser() const { return m_jUser; }
  void SetJUser(const std::string& v) { m_jUser = v; }
  std::string JPassword() const { return m_jPassword; }
  void SetJPassword(const std::string& v) { m_jPassword = v; }

  vcl::TNotifyEvent m_onChangeRecord;
  vcl::TNotifyEvent m_onPostRecord;
  vcl::TNotifyEvent m_onCheckRecord;

  // ---- for the record services and the run-time ----
  // The table cursor (null while closed or while SQL text is shown).
  db::TableCursor* Table() const { return m_table.get(); }
  db::QueryCursor* Query() const { return m_query.get(); }
  // The current record as a record data set (table or query); kv::RuntimeError when closed.
  RecordDataSet& Records();
  // A filter dialog's criteria over the table's fields, or over the fields of the SQL rows
  // (the query's row filter): they narrow what the file shows beside FilterText (and
  // Filtered) and Range, never replacing them; none removes them.
  void SetDialogFilter(std::optional<db::FilterNode> criteria);
  const std::optional<db::FilterNode>& DialogFilter() const { return m_dialogFilter; }
  // Selects an index of the table keeping the current record, and applies Range and the
  // master link again (a change of index drops the table's range).
  void SelectIndexKeepingRecord(const std::string& indexName);
  // A data file of the database "kvsystem": no table, but one in-memory record with the
  // structure of the buffer last written into it (the system calls read it by position).
  bool IsSystemFile() const;
  TMemDataSet& SystemRecord() { return m_systemRecord; }
  // How the fields show: the table's fields and the calculated ones of VirtualFields, with
  // VisibleFields applied (an empty or stale list is rewritten). Built when the file opens
  // and kept by a reopen over the same columns and lists.
  const DisplayFieldList& DisplayFields() const { return m_display; }
  // Moves whenever DisplayFields is built anew.
  std::uint64_t DisplaySerial() const { return m_displaySerial; }
  // The calculated fields of the current record, computed by the Formulas lines.
  TMemDataSet& CalculatedFields() { return m_calculated; }
  // The calculated fields (in CalculatedFields' order) that the formulas give for a row of
  // the file's fields other than the current one (a grid's page row); a formula that fails
  // leaves its field and the later ones empty.
  std::vector<db::Value> CalculateRow(const std::vector<db::Value>& row);
  // Runs after the formulas for every record calculated (the current one and page rows):
  // the record's fields with the calculated ones behind, only those writable. Empty: none.
  using CalcHook = std::function<void(RecordDataSet& record)>;
  const CalcHook& OnCalcRecord() const { return m_onCalcRecord; }
  void SetOnCalcRecord(CalcHook hook);
  // Tells details and OnChangeRecord that the current record changed as a whole.
  void RecordChanged();
  // Asked before a missing AutoCreate table is re-created ("Datendatei ... existiert nicht.").
  static std::function<bool(const std::string& question)> ConfirmHook;
  // The "StrucTable" bytes: our engine's one-table database file, the key-field text.
  std::vector<std::uint8_t> StructureBytes();
  // A data file whose records come from no table of the engine (version-3 files): it has no
  // structure to stream.
  virtual bool HasEngineTable() const { return true; }

  void Loaded() override;
  void DefineProperties(vcl::TFiler& filer) override;

  // The data source of bound controls: it follows the table or query across re-opens.
  BoundSource& DataSourceOf() override { return m_source; }

private:
  // Points the data source at what the file shows now.
  void FollowRecords();
  void Open();
  void Close();
  // Switched off by a module that may switch it on again at once: the table stays open,
  // unseen, until then or until anything else runs (core/HeldResources.h).
  void CloseKeepingTable();
  void DropKeptTable();
  static void DropKeptTableOf(void* file);
  // The cursor kept open since the file was switched off, when it still reads this table.
  std::unique_ptr<db::TableCursor> TakeKeptTable();
  void OpenTable();
  // A kept table switched on again stands on its first row afresh: the first row read at the
  // last switch-on is kept while neither the cursor nor any data changed since.
  bool KeptAsFirstRead(std::uint64_t stamp) const;
  void ApplyIndex();
  // True where the table read its first row of the range anew.
  bool ApplyRange();
  void ApplyFilter();
  bool ApplyMaster();
  void RecreateFromStructure();
  // The Order commands: a lower-case English word and its handler, which gets the text
  // after the word; null for a word without one.
  using Command = void (*)(TDataFile& file, std::string_view arguments);
  static const Command* FindCommand(std::string_view word);
  // The open table; kv::RuntimeError when the file is closed or shows SQL rows.
  db::TableCursor& ActiveTable();
  // first, last, next, prior: on the SQL rows while they show, else on the table.
  void Move(void (db::QueryCursor::*onQuery)(), void (db::TableCursor::*onTable)());
  void KeySearch(TSatz& buffer, bool exact);
  void InsertStatement(TSatz& buffer, const std::vector<std::string>& excluded);
  int FieldNoOrThrow() const;
  void PostField(const db::Value& value);
  // The numbers of the fields Field named, as spelled, in the records of one structure: a
  // module selects the same few fields row after row, and a table looks for a name among
  // its fields one after another.
  struct FoundFields {
    const void* records = nullptr;
    std::uint64_t structure = 0;
    AskedFieldNumbers numbers;
  };
  mutable FoundFields m_foundFields;
  // Names Field was set to, as spelled, each in one of the two slots of its spelling, with
  // the number it was resolved to in the records of one structure (stamp 0: none yet): a loop
  // sets the same names in turn on every row, and each is then neither copied nor looked up
  // again. after: the slot of the name set after this one the last time, tried first.
  // filledSecond (of a pair's first slot): which of the two took the last name new to them.
  struct NameSet {
    std::string name;
    int no = -1;
    std::uint64_t structure = 0;
    const void* records = nullptr;
    std::uint8_t after = 0;
    bool filledSecond = false;
  };
  static constexpr std::size_t kSetNames = 64;
  static_assert((kSetNames & (kSetNames - 1)) == 0);
  static bool Spells(const NameSet& set, std::string_view name) {
    return set.name.size() == name.size() && SameShortBytes(set.name.data(), name.data(), name.size());
  }
  void SetFieldMissed(std::string_view name);
  const std::string& FieldName() const { return m_setNames[m_fieldAt].name; }
  mutable std::array<NameSet, kSetNames> m_setNames;
  std::size_t m_fieldAt = 0;  // the slot of the name set now
  void Detach(TDataFile* detail);
  void BuildDisplayFields();
  void Calculate();

  std::string m_tableName, m_databaseName, m_indexName, m_indexFieldNames, m_range, m_filterText;
  std::string m_masterSource, m_masterFields, m_filterField, m_order, m_paramName;
  std::string m_lastStatement, m_jDriver, m_jDataSource, m_jUser, m_jPassword;
  bool m_wantActive = false, m_filtered = false, m_accept = true, m_autoCreate = false, m_unique = false;
  bool m_syncSqlByRange = false, m_sqlDirect = false, m_nullAsBlanks = false, m_inPost = false;
  int m_keyFieldCount = 0;
  std::unique_ptr<vcl::TStringList> m_sql, m_sqlFields, m_sqlConditions, m_visibleFields, m_virtualFields, m_formulas;
  std::map<std::string, std::string> m_params;  // lower-case name → value

  std::unique_ptr<db::TableCursor> m_table;
  std::unique_ptr<db::TableCursor> m_keptTable;  // switched off, still open (CloseKeepingTable)
  std::unique_ptr<db::QueryCursor> m_query;
  std::unique_ptr<RecordDataSet> m_records;
  TMemDataSet m_systemRecord;
  DisplayFieldList m_display;
  // What m_display was built from; `rewritten` is VisibleFields after the build.
  struct DisplayFieldsKey {
    struct Column {
      std::string name;
      db::TFieldType type;
      int size;
    };
    bool valid = false;
    std::vector<Column> columns;
    // The records' structure stamp at the last build: the same open of a table has the same
    // columns, so a kept table switched on again needs no comparison of them.
    std::uint64_t structure = 0;
    std::vector<std::string> virtualFields, visibleFields, rewritten;
    // The lists' generations after the last build.
    unsigned long virtualGeneration = 0, visibleGeneration = 0;
    bool Matches(const RecordDataSet& records, const std::vector<std::string>& virtualLines,
                 const std::vector<std::string>& visibleLines) const;
    bool SameColumns(const RecordDataSet& records) const;
  };
  DisplayFieldsKey m_displayKey;
  std::uint64_t m_displaySerial = 0;
  TMemDataSet m_calculated;
  CalcHook m_onCalcRecord;
  bool m_systemOpen = false;
  // What the last switch-on of a kept table read: the cursor's open and change serials, the
  // database's change stamp taken before the read, the row it stood on and the range text.
  struct FirstRead {
    bool valid = false;
    std::uint64_t openSerial = 0, changeSerial = 0, stamp = 0;
    db::RowId row = 0;
    std::string range;
  };
  FirstRead m_firstRead;
  std::optional<FilterExpression> m_filter;
  std::optional<db::FilterNode> m_dialogFilter;
  const db::TableCursor* m_deciding = nullptr;  // the cursor while the filter decides
  bool m_rangeBlocked = false;                  // a range that failed: nothing is shown
  bool m_noMasterRecord = false;                // a detail whose master has no record shows none

  TDataFile* m_master = nullptr;
  std::vector<TDataFile*> m_details;
  // A master that is no data file (a query, a record buffer): followed through its notices.
  class MasterFollower final : private db::DataListener {
  public:
    MasterFollower(TDataFile& detail, BoundSource& source);
    ~MasterFollower();
    RecordDataSet* Records() const { return m_gone ? nullptr : m_source.Records(); }

  private:
    void DataChanged(int) override;
    void StateChanged() override { DataChanged(-1); }
    void DataSetGone() override { m_gone = true; }
    TDataFile& m_detail;
    BoundSource& m_source;
    bool m_gone = false;
  };
  std::unique_ptr<MasterFollower> m_masterFollower;

  std::map<int, db::Bookmark> m_bookmarks;
  int m_nextBookmark = 1;

  // The structure copy of a stream for AutoCreate, kept until the next successful open.
  std::vector<std::uint8_t> m_structure;
  std::vector<std::string> m_structureKeys;

  BoundSource m_source{*this, [this]() -> RecordDataSet* { return m_records.get(); }};
};

class TDatenDatei : public TDataFile {
public:
  KV_CLASS(TDatenDatei)
  explicit TDatenDatei(vcl::TComponent* owner) : TDataFile(owner) {}
};

void RegisterDataFileClasses();

}  // namespace kv
