#include "data/DataFile.h"

#include "base/AnsiCase.h"
#include "base/NumberText.h"
#include "core/RuntimeError.h"
#include "core/ServiceProtocol.h"
#include "core/StrUtils.h"
#include "data/FieldCache.h"
#include "data/FieldFormulas.h"
#include "data/MemDataSet.h"
#include "data/RecordBuffer.h"
#include "data/TableBytes.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"

#include <algorithm>
#include <cstring>

namespace kv {

using namespace vcl;

namespace {

db::Session* g_session = nullptr;
bool g_defsMerged = false;

// The table seen as the record data set of a data file: posting raises OnPostRecord first.
class DataFileRecords : public CursorDataSet {
public:
  DataFileRecords(db::TableCursor& cursor, TDataFile& file, std::function<bool()> beforePost)
      : CursorDataSet(cursor, false), m_file(file), m_beforePost(std::move(beforePost)) {}
  bool NullAsBlanks() const override { return m_file.NULLAsBlanks(); }
  void Post() override {
    if (m_beforePost()) CursorDataSet::Post();
  }

private:
  TDataFile& m_file;
  std::function<bool()> m_beforePost;
};

// The rows of an SQL text: read only.
class QueryRecords : public RecordDataSet {
public:
  explicit QueryRecords(db::QueryCursor& query) : m_query(query) {}
  int FieldCount() const override { return m_query.FieldCount(); }
  const db::FieldDef& FieldDefAt(int index) const override { return m_query.FieldDefAt(index); }
  int FindField(std::string_view name) const override { return m_query.FieldIndex(name); }
  db::Value Get(int index) const override { return m_query.IsEmpty() ? db::Value() : m_query.Field(index); }
  void Set(int, const db::Value&) override { ReadOnly(); }
  bool Modifying() const override { return false; }
  void Edit() override { ReadOnly(); }
  void Post() override { ReadOnly(); }
  void Cancel() override {}
  const void* Identity() const override { return &m_query; }

private:
  [[noreturn]] static void ReadOnly() { throw RuntimeError("Die Abfrage kann nicht bearbeitet werden"); }
  db::QueryCursor& m_query;
};

// A record with its calculated fields behind its own: the formulas read both and write
// the calculated ones only.
class WithCalculated : public RecordDataSet {
public:
  WithCalculated(RecordDataSet& record, TMemDataSet& calculated) : m_record(record), m_calc(calculated) {}
  int FieldCount() const override { return m_record.FieldCount() + m_calc.FieldCount(); }
  const db::FieldDef& FieldDefAt(int index) const override {
    return index < m_record.FieldCount() ? m_record.FieldDefAt(index) : Calc(index).Def();
  }
  int FindField(std::string_view name) const override {
    const int own = m_record.FindField(name);
    if (own >= 0) return own;
    TMemField* f = m_calc.FindField(name);
    return f ? m_record.FieldCount() + f->Index() : -1;
  }
  db::Value Get(int index) const override { return index < m_record.FieldCount() ? m_record.Get(index) : Calc(index).Value(); }
  void Set(int index, const db::Value& value) override {
    if (index >= m_record.FieldCount()) Calc(index).SetValue(value);
  }
  bool Modifying() const override { return false; }
  void Edit() override {}
  void Post() override {}
  void Cancel() override {}
  const void* Identity() const override { return &m_calc; }

private:
  TMemField& Calc(int index) const { return m_calc.Field(index - m_record.FieldCount()); }
  RecordDataSet& m_record;
  TMemDataSet& m_calc;
};

std::vector<std::string> SplitFieldList(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == ';' || c == ',') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else if (c != ' ') {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

}  // namespace

void SetEngineSession(db::Session* session) { g_session = session; }
db::Session& EngineSession() {
  if (!g_session) throw RuntimeError("Keine Datenbanksitzung");
  return *g_session;
}
bool DefsMerged() { return g_defsMerged; }
void SetDefsMerged(bool on) { g_defsMerged = on; }

vcl::TComponent* FindDefinitionComponent(std::string_view name) {
  vcl::TComponent* root = TheFieldCache().Root();
  vcl::TComponent* defs = root ? root->FindComponent("Definitionen") : nullptr;
  return defs ? defs->FindComponent(WithoutDollar(name)) : nullptr;
}

std::function<bool(const std::string&)> TDataFile::ConfirmHook;

const TMetaClass& TDataFile::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TDataFile, TPanel>("TDataFile").Props({
      Prop("JDriver", &TDataFile::JDriver, &TDataFile::SetJDriver),
      Prop("JDataSource", &TDataFile::JDataSource, &TDataFile::SetJDataSource),
      Prop("JUser", &TDataFile::JUser, &TDataFile::SetJUser),
      Prop("JPassword", &TDataFile::JPassword, &TDataFile::SetJPassword),
      Event("OnCheckRecord", &TDataFile::m_onCheckRecord),
      Event("OnChangeRecord", &TDataFile::m_onChangeRecord),
      Event("OnPostRecord", &TDataFile::m_onPostRecord),
      Prop("Active", &TDataFile::Active, &TDataFile::SetActive, Default{false}),
      Prop("IndexName", &TDataFile::IndexName, &TDataFile::SetIndexName),
      Prop("TableName", &TDataFile::TableName, &TDataFile::SetTableName),
      Prop("NewTableName", &TDataFile::NewTableName, &TDataFile::SetNewTableName, Stored<TDataFile>{false}),
      Prop("DatabaseName", &TDataFile::DatabaseName, &TDataFile::SetDatabaseName),
      Prop("Accept", &TDataFile::Accept, &TDataFile::SetAccept, Default{true}),
      Prop("AutoCreate", &TDataFile::AutoCreate, &TDataFile::SetAutoCreate, Default{false}),
      Prop("FilterField", &TDataFile::FilterField, &TDataFile::SetFilterField),
      Prop("FilterFieldValue", &TDataFile::FilterFieldValue, &TDataFile::SetFilterFieldValue, Stored<TDataFile>{false}),
      Prop("FilterFieldText", &TDataFile::FilterFieldText, &TDataFile::SetFilterFieldText, Stored<TDataFile>{false}),
      Prop("Field", &TDataFile::Field, &TDataFile::SetField),
      Prop("FieldValue", &TDataFile::FieldValue, &TDataFile::SetFieldValue, Stored<TDataFile>{false}),
      Prop("FieldText", &TDataFile::FieldText, &TDataFile::SetFieldText, Stored<TDataFile>{false}),
      Prop("FieldType", &TDataFile::FieldType, &TDataFile::SetFieldType, Stored<TDataFile>{false}),
      Prop("FieldSize", &TDataFile::FieldSize, &TDataFile::SetFieldSize, Stored<TDataFile>{false}),
      Prop("SQL", &TDataFile::SQL, &TDataFile::SetSQL),
      Prop("SQLFields", &TDataFile::SQLFields, &TDataFile::SetSQLFields),
      Prop("SQLConditions", &TDataFile::SQLConditions, &TDataFile::SetSQLConditions),
      Prop("Order", &TDataFile::Order, &TDataFile::SetOrder, Stored<TDataFile>{false}),
      Prop("Filtered", &TDataFile::Filtered, &TDataFile::SetFiltered, Default{false}),
      Prop("FilterText", &TDataFile::FilterText, &TDataFile::SetFilterText),
      Prop("VisibleFields", &TDataFile::VisibleFields, &TDataFile::SetVisibleFields),
      Prop("VirtualFields", &TDataFile::VirtualFields, &TDataFile::SetVirtualFields),
      Prop("Formulas", &TDataFile::Formulas, &TDataFile::SetFormulas),
      Prop("IndexFieldNames", &TDataFile::IndexFieldNames, &TDataFile::SetIndexFieldNames),
      Prop("KeyFieldCount", &TDataFile::KeyFieldCount, &TDataFile::SetKeyFieldCount, Default{0}),
      Prop("MasterFields", &TDataFile::MasterFields, &TDataFile::SetMasterFields),
      Prop("MasterSource", &TDataFile::MasterSource, &TDataFile::SetMasterSource),
      Prop("Range", &TDataFile::Range, &TDataFile::SetRange),
      Prop("RecordCount", &TDataFile::RecordCount, &TDataFile::SetRecordCount, Stored<TDataFile>{false}),
      Prop("EoF", &TDataFile::EoF, &TDataFile::SetEoF, Stored<TDataFile>{false}),
      Prop("BoF", &TDataFile::BoF, &TDataFile::SetBoF, Stored<TDataFile>{false}),
      Prop("unique", &TDataFile::Unique, &TDataFile::SetUnique, Default{false}),
      Prop("ParamName", &TDataFile::ParamName, &TDataFile::SetParamName),
      Prop("ParamValue", &TDataFile::ParamValue, &TDataFile::SetParamValue, Stored<TDataFile>{false}),
      Prop("SyncSQLByRange", &TDataFile::SyncSQLByRange, &TDataFile::SetSyncSQLByRange, Default{false}),
      Prop("SQLDirect", &TDataFile::SQLDirect, &TDataFile::SetSQLDirect, Default{false}),
      Prop("SQLSelect", &TDataFile::SQLSelect, &TDataFile::SetSQLSelect, Stored<TDataFile>{false}),
      Prop("SQLExec", &TDataFile::SQLExec, &TDataFile::SetSQLExec, Stored<TDataFile>{false}),
      Prop("AS400Optimize", &TDataFile::AS400Optimize, &TDataFile::SetAS400Optimize, Stored<TDataFile>{false}),
      Prop("NULLAsBlanks", &TDataFile::NULLAsBlanks, &TDataFile::SetNULLAsBlanks, Default{false}),
      Prop("Bookmark", &TDataFile::Bookmark, &TDataFile::SetBookmark, Stored<TDataFile>{false}),
  });
  return meta;
}

const TMetaClass& TDatenDatei::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TDatenDatei, TDataFile>("TDatenDatei");
  return meta;
}

void RegisterDataFileClasses() { RegisterClasses({&TDataFile::StaticClass(), &TDatenDatei::StaticClass()}); }

TDataFile::TDataFile(TComponent* owner)
    : TPanel(owner),
      m_sql(std::make_unique<TStringList>()),
      m_sqlFields(std::make_unique<TStringList>()),
      m_sqlConditions(std::make_unique<TStringList>()),
      m_visibleFields(std::make_unique<TStringList>()),
      m_virtualFields(std::make_unique<TStringList>()),
      m_formulas(std::make_unique<TStringList>()) {}

TDataFile::~TDataFile() {
  Destroying();
  if (m_master) m_master->Detach(this);
  for (TDataFile* d : m_details) d->m_master = nullptr;
  m_records.reset();
  m_table.reset();
  m_query.reset();
}

void TDataFile::Detach(TDataFile* detail) { m_details.erase(std::remove(m_details.begin(), m_details.end(), detail), m_details.end()); }

// ---- opening ----

bool TDataFile::Active() const {
  if (IsLoading()) return m_wantActive;
  return m_systemOpen || (m_table && m_table->Active()) || (m_query && m_query->Active());
}

bool TDataFile::IsSystemFile() const { return base::AnsiLowerCase(m_databaseName) == "kvsystem"; }

void TDataFile::SetActive(bool on) {
  m_wantActive = on;
  if (IsLoading()) return;
  if (on == Active()) return;
  if (on) Open();
  else Close();
}

std::string TDataFile::SubstitutedSql() const {
  std::string sql = m_sql->Text();
  for (const auto& [name, value] : m_params) {
    const std::string needle = ":" + name;
    std::string out;
    std::size_t i = 0;
    while (i < sql.size()) {
      if (sql.size() - i >= needle.size() && base::AnsiLowerCase(sql.substr(i, needle.size())) == needle) {
        out += value;
        i += needle.size();
      } else {
        out += sql[i++];
      }
    }
    sql = out;
  }
  return sql;
}

void TDataFile::Open() {
  if (IsSystemFile()) {
    m_records = std::make_unique<MemRecordDataSet>(m_systemRecord);
    m_systemOpen = true;
    return;
  }
  try {
    if (!m_sql->Text().empty() && m_sql->Text().find_first_not_of(" \r\n") != std::string::npos) {
      m_records.reset();
      m_table.reset();
      m_query = std::make_unique<db::QueryCursor>(EngineSession(), m_databaseName);
      m_query->SetSql(SubstitutedSql());
      m_query->Open();
      m_query->First();
      m_records = std::make_unique<QueryRecords>(*m_query);
    } else {
      OpenTable();
    }
  } catch (const std::exception& e) {
    m_records.reset();
    m_table.reset();
    m_query.reset();
    throw RuntimeError("aktiv von \"" + m_tableName + "\" in \"" + Name() + "\" konnte nicht gesetzt werden.\r\n" + e.what());
  }
  BuildDisplayFields();
  RecordChanged();
}

void TDataFile::SetVisibleFields(TStrings* lines) {
  if (lines && lines != m_visibleFields.get()) m_visibleFields->Assign(*lines);
  if (!IsLoading() && m_records && !m_systemOpen) BuildDisplayFields();
}

void TDataFile::SetVirtualFields(TStrings* lines) {
  if (lines && lines != m_virtualFields.get()) m_virtualFields->Assign(*lines);
  if (!IsLoading() && m_records && !m_systemOpen) {
    BuildDisplayFields();
    Calculate();
  }
}

void TDataFile::BuildDisplayFields() {
  std::vector<db::FieldDef> defs;
  for (int i = 0; i < m_records->FieldCount(); ++i) defs.push_back(m_records->FieldDefAt(i));
  const std::vector<std::string> virtualLines = LinesOf(*m_virtualFields);
  m_calculated.SetFieldDesc(virtualLines);
  m_display = CreateDataSetFields(defs, virtualLines);
  std::vector<std::string> lines = LinesOf(*m_visibleFields);
  const std::vector<std::string> before = lines;
  ApplyVisibleFields(m_display, lines);
  if (lines != before) {
    m_visibleFields->Clear();
    for (const std::string& line : lines) m_visibleFields->Add(line);
  }
}

// The calculated fields of the current record: the formulas run for every record reached.
void TDataFile::Calculate() {
  if (!m_records || m_calculated.FieldCount() == 0) return;
  for (int i = 0; i < m_calculated.FieldCount(); ++i) m_calculated.Field(i).Clear();
  const bool none = m_table ? m_table->IsEmpty() : m_query ? m_query->IsEmpty() : true;
  if (none || m_formulas->Count() == 0) return;
  WithCalculated record(*m_records, m_calculated);
  AssignFieldValues(record, LinesOf(*m_formulas));
}

void TDataFile::OpenTable() {
  m_query.reset();
  m_records.reset();
  m_table = std::make_unique<db::TableCursor>(EngineSession(), m_databaseName, m_tableName);
  ApplyIndex();
  try {
    m_table->Open();
  } catch (const db::DbError& e) {
    if (e.Code() != db::DbErrorCode::TableNotFound || m_structure.empty()) throw;
    const std::string question = "Datendatei " + m_databaseName + "/" + m_tableName + " existiert nicht.\r\n" +
                                 "Möchten Sie diese jetzt erzeugen ?";
    const bool yes = ConfirmHook && ConfirmHook(question);
    if (!yes) {
      m_structure.clear();
      throw;
    }
    RecreateFromStructure();
    m_table->Open();
  }
  m_structure.clear();
  m_structureKeys.clear();
  m_records = std::make_unique<DataFileRecords>(*m_table, *this, [this] {
    if (!m_onPostRecord) return true;
    m_inPost = true;
    SetExceptionMessage("");
    try {
      m_onPostRecord(this);
    } catch (...) {
      m_inPost = false;
      throw;
    }
    m_inPost = false;
    return ExceptionMessage().empty();
  });
  ApplyFilter();
  ApplyRange();
  ApplyMaster();
  m_table->First();
}

void TDataFile::RecreateFromStructure() {
  db::TableDef def = ReadTableDefinition(m_structure);
  def.name = m_tableName;
  def.indexes.clear();
  if (!m_structureKeys.empty()) {
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = m_structureKeys;
    def.indexes.push_back(primary);
    db::AddKeyFieldIndexes(def);
  }
  EngineSession().OpenDatabase(m_databaseName).CreateTable(def);
}

void TDataFile::Close() {
  m_systemOpen = false;
  m_records.reset();
  m_table.reset();
  m_query.reset();
}

void TDataFile::ApplyIndex() {
  if (!m_table) return;
  if (!m_indexFieldNames.empty()) m_table->SetIndexFieldNames(m_indexFieldNames);
  else m_table->SetIndexName(m_indexName);
}

void TDataFile::SetTableName(const std::string& name) {
  m_tableName = name;
  if (!IsLoading() && m_table && !m_table->Active()) m_table->SetTableName(name);
}

void TDataFile::SetNewTableName(const std::string& name) {
  if (Active()) throw RuntimeError("Tabelle \"" + m_tableName + "\" ist geöffnet");
  EngineSession().OpenDatabase(m_databaseName).RenameTable(m_tableName, name);
  m_tableName = name;
}

void TDataFile::SetDatabaseName(const std::string& name) { m_databaseName = name; }

void TDataFile::SetIndexName(const std::string& name) {
  if (!name.empty() && base::AnsiLowerCase(name) != base::AnsiLowerCase(m_indexName)) m_indexFieldNames.clear();
  m_indexName = name;
  if (IsLoading() || !m_table || !m_table->Active()) return;
  ApplyIndex();
  ApplyRange();
  ApplyMaster();
  RecordChanged();
}

void TDataFile::SelectIndexKeepingRecord(const std::string& indexName) {
  if (!m_table || !m_table->Active()) return;
  const bool had = !m_table->IsEmpty();
  const db::Bookmark mark = had ? m_table->GetBookmark() : db::Bookmark();
  m_table->SetIndexName(indexName);
  if (!indexName.empty() || m_indexFieldNames.empty()) {
    ApplyRange();
    ApplyMaster();
  }
  if (had) m_table->GotoBookmark(mark);
}

void TDataFile::SetIndexFieldNames(const std::string& names) {
  m_indexFieldNames = names;
  if (names.empty() || IsLoading() || !m_table || !m_table->Active()) return;
  m_table->SetIndexFieldNames(names);
  ApplyRange();
  RecordChanged();
}

// A range that cannot be applied must not leave every row in view: module loops that delete
// a document's positions by range would reach every document. The table then shows nothing
// and the failure is raised.
void TDataFile::SetRange(const std::string& range) {
  m_range = range;
  if (IsLoading() || !m_table || !m_table->Active()) return;
  ApplyRange();
  m_table->First();
  RecordChanged();
}

void TDataFile::ApplyRange() {
  if (!m_table || !m_table->Active() || m_master) return;
  m_rangeBlocked = false;
  if (m_range.empty()) {
    m_table->CancelRange();
    ApplyFilter();
    return;
  }
  try {
    const db::IndexDef* index = m_table->CurrentIndex();
    if (!index || index->fieldNos.empty()) throw RuntimeError("kein Index");
    const db::FieldDef& field = m_table->Def().fields[static_cast<std::size_t>(index->fieldNos.front())];
    const auto blank = m_range.find(' ');
    const std::string low = m_range.substr(0, blank);
    std::string high;
    if (blank != std::string::npos) {
      std::string rest = m_range.substr(blank);
      const auto start = rest.find_first_not_of(' ');
      if (start != std::string::npos) high = rest.substr(start, rest.find(' ', start) - start);
    }
    m_table->SetRange({ValueFromText(field, low)}, {ValueFromText(field, high)});
    ApplyFilter();
  } catch (const std::exception& e) {
    m_table->CancelRange();
    m_rangeBlocked = true;
    ApplyFilter();
    throw RuntimeError("Bereich \"" + m_range + "\" von \"" + Name() + "\" konnte nicht gesetzt werden: " + e.what());
  }
}

void TDataFile::SetFiltered(bool on) {
  m_filtered = on;
  if (!IsLoading()) ApplyFilter();
}

void TDataFile::SetFilterText(const std::string& text) {
  m_filterText = text;
  m_filter.reset();
  if (!IsLoading()) ApplyFilter();
}

void TDataFile::ApplyFilter() {
  if (!m_table || !m_table->Active()) return;
  if (!m_filterText.empty() && !m_filter) {
    const db::TableDef& def = m_table->Def();
    m_filter = FilterExpression::Compile(
        TranslateFilterText(m_filterText), [&](std::string_view name) { return def.FieldIndex(name); },
        [&](int no) { return def.fields[static_cast<std::size_t>(no)].type; });
  }
  const bool any = m_filter || m_onCheckRecord;
  m_table->SetOnFilterRecord([this](const db::TableCursor& row) {
    if (m_rangeBlocked || m_noMasterRecord) return false;
    if (m_filter && !m_filter->Matches([&](int no) -> const db::Value& { return row.Field(no); })) return false;
    if (!m_onCheckRecord || IsDesigning()) return true;
    m_deciding = &row;
    m_accept = true;
    m_onCheckRecord(this);
    m_deciding = nullptr;
    return m_accept;
  });
  m_table->SetFiltered((m_filtered && any) || m_rangeBlocked || m_noMasterRecord);
}

double TDataFile::FilterFieldValue() const {
  if (m_filterField.empty() || !m_table) return 0;
  const db::TableCursor& row = m_deciding ? *m_deciding : *m_table;
  return row.FieldByName(m_filterField).AsFloat();
}
void TDataFile::SetFilterFieldValue(double) {
  if (!IsLoading()) throw RuntimeError("FilterFeldWert kann nicht gesetzt werden");
}
std::string TDataFile::FilterFieldText() const {
  if (m_filterField.empty() || !m_table) return {};
  const db::TableCursor& row = m_deciding ? *m_deciding : *m_table;
  const int no = row.FieldNo(m_filterField);
  return ValueText(row.Def().fields[static_cast<std::size_t>(no)].type, row.Field(no));
}
void TDataFile::SetFilterFieldText(const std::string&) {
  if (!IsLoading()) throw RuntimeError("FilterFeldText kann nicht gesetzt werden");
}

// ---- master and detail ----

void TDataFile::SetMasterSource(const std::string& name) {
  m_masterSource = name;
  if (IsLoading()) return;
  if (m_master) m_master->Detach(this);
  m_master = nullptr;
  if (!name.empty()) {
    auto* master = dynamic_cast<TDataFile*>(FindDefinitionComponent(name));
    if (!master) throw RuntimeError("Datenquelle \"" + name + "\" nicht gefunden");
    m_master = master;
    master->m_details.push_back(this);
  }
  ApplyMaster();
  if (m_table && m_table->Active()) {
    if (!m_master) ApplyRange();
    m_table->First();
  }
}

void TDataFile::SetMasterFields(const std::string& fields) {
  m_masterFields = fields;
  if (!IsLoading()) ApplyMaster();
}

// The detail rows of the master's current record: a range on the leading fields of this
// table's index; no current master record shows none.
void TDataFile::ApplyMaster() {
  if (!m_master || !m_table || !m_table->Active() || m_masterFields.empty()) return;
  std::vector<db::Value> key;
  bool none = true;
  if (m_master->m_records && (m_master->m_table ? !m_master->m_table->IsEmpty() : !m_master->m_query->IsEmpty())) {
    none = false;
    for (const std::string& f : SplitFieldList(m_masterFields)) {
      const int at = m_master->m_records->FindField(f);
      if (at < 0) ThrowFieldNotFound(f);
      key.push_back(m_master->m_records->Get(at));
    }
  }
  m_noMasterRecord = none;
  ApplyFilter();
  if (!none) m_table->SetRange(key, key);
  m_table->First();
}

void TDataFile::RecordChanged() {
  if (!m_systemOpen) Calculate();
  for (TDataFile* d : m_details) {
    d->ApplyMaster();
    d->RecordChanged();
  }
  if (DefsMerged() && !IsDesigning() && m_onChangeRecord) m_onChangeRecord(this);
}

// ---- simple properties ----

int TDataFile::RecordCount() const {
  if (!m_table || !m_table->Active()) return -1;
  return static_cast<int>(m_table->RecordCount());
}
void TDataFile::SetRecordCount(int) {
  if (!IsLoading()) throw RuntimeError("SatzZahl kann nicht gesetzt werden.");
}
bool TDataFile::EoF() const { return m_table ? m_table->Eof() : m_query ? m_query->Eof() : true; }
void TDataFile::SetEoF(bool) {
  if (!IsLoading()) throw RuntimeError("EoF kann nur gelesen werden");
}
bool TDataFile::BoF() const { return m_table ? m_table->Bof() : m_query ? m_query->Bof() : true; }
void TDataFile::SetBoF(bool) {
  if (!IsLoading()) throw RuntimeError("BoF kann nur gelesen werden");
}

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

void TDataFile::SetSQLExec(const std::string& sql) {
  m_lastStatement = sql;
  EngineSession().OpenDatabase(m_databaseName).ExecSql(sql);
}

RecordDataSet& TDataFile::Records() {
  if (!m_records) throw RuntimeError("Operation bei geschlossener DatenDatei nicht ausführbar.");
  return *m_records;
}

int TDataFile::Bookmark() const {
  if (!m_table || !m_table->Active()) throw RuntimeError("Operation bei geschlossener DatenDatei nicht ausführbar.");
  auto* self = const_cast<TDataFile*>(this);
  const int handle = self->m_nextBookmark++;
  self->m_bookmarks[handle] = m_table->GetBookmark();
  return handle;
}

void TDataFile::SetBookmark(int handle) {
  if (IsLoading()) return;
  const auto it = m_bookmarks.find(handle);
  if (it == m_bookmarks.end() || !m_table) throw RuntimeError("Ungültiges Lesezeichen");
  m_table->GotoBookmark(it->second);
  RecordChanged();
}

// ---- stream ----

void TDataFile::Loaded() {
  TPanel::Loaded();
  try {
    if (!m_masterSource.empty()) SetMasterSource(m_masterSource);
  } catch (const std::exception& e) {
    Application().ShowException(e);
  }
  if (m_wantActive) {
    try {
      Open();
    } catch (const std::exception& e) {
      Application().ShowException(e);
    }
  }
}

void TDataFile::DefineProperties(TFiler& filer) {
  TPanel::DefineProperties(filer);
  filer.DefineBinaryProperty(
      "StrucTable",
      [this](std::span<const std::uint8_t> bytes) {
        m_structure.clear();
        m_structureKeys.clear();
        if (bytes.empty()) return;
        if (bytes.size() < 4 + 255) throw EFilerError("StrucTable unvollständig");
        const auto table = bytes.first(bytes.size() - 255);
        m_structure.assign(table.begin(), table.end());
        const auto keys = bytes.last(255);
        const std::string text(reinterpret_cast<const char*>(keys.data()) + 1, std::min<std::size_t>(keys[0], 254));
        m_structureKeys = SplitFieldList(text);
      },
      [this](std::vector<std::uint8_t>& out) { out = StructureBytes(); }, true);
}

std::vector<std::uint8_t> TDataFile::StructureBytes() {
  if (!m_autoCreate || m_tableName.empty() || !HasEngineTable()) return {};
  db::TableDef def;
  try {
    if (m_table && m_table->Active()) def = m_table->Def();
    else def = EngineSession().OpenDatabase(m_databaseName).DescribeTable(m_tableName);
  } catch (const std::exception&) {
    return {};
  }
  std::vector<std::uint8_t> out = EmptyTableFileBytes(def);
  std::string keys;
  if (const db::IndexDef* primary = def.PrimaryIndex())
    for (const std::string& f : primary->fields) keys += f + ";";
  if (keys.size() > 254) keys.resize(254);
  std::vector<std::uint8_t> block(255, 0);
  block[0] = static_cast<std::uint8_t>(keys.size());
  std::memcpy(block.data() + 1, keys.data(), keys.size());
  out.insert(out.end(), block.begin(), block.end());
  return out;
}

}  // namespace kv
