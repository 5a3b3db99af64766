// The data file as a class of the form streams: its published properties, its life time and
// the state it reports (RecordCount, EoF, BoF, the current record). The rest lies beside it,
// one concern a file: DataFileOpen, DataFileDisplayFields, DataFileAutoCreate, DataFileRange,
// DataFileFilter, DataFileMasterDetail, DataFileSql, DataFileBookmarks, DataFileFieldAccess,
// DataFileCommands (the Order words) and DataFileGlobals (the run's session and flags).
#include "data/DataFile.h"

#include "core/RuntimeError.h"
#include "data/RecordDataSet.h"
#include "vcl/Classes.h"

namespace kv {

using namespace vcl;

// The table is built once, on the first call. Each Default must equal the value a new object
// starts with (Accept true, KeyFieldCount 0): streams leave out a property that stands at its
// default, so a reader gets the constructor's value instead. Stored false keeps run-time state
// such as EoF, Bookmark or FieldValue out of the stream altogether. The names are what form
// streams and property access look up, so changing a spelling, even the lower-case "unique",
// breaks forms already saved.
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
      Prop("FieldText", &TDataFile::FieldText, &TDataFile::SetFieldText, Stored<TDataFile>{false},
           TextView<TDataFile>{&TDataFile::FieldTextView}),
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
      Prop("ChangeStamp", &TDataFile::ChangeStamp, &TDataFile::SetChangeStamp, Stored<TDataFile>{false}),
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
  }).FinishedByLoaded();
  return meta;
}

// Adds no property of its own; it inherits the whole table of TDataFile and differs in the class
// name that streams carry.
const TMetaClass& TDatenDatei::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TDatenDatei, TDataFile>("TDatenDatei");
  return meta;
}

// Must run before a form holding one of these classes is read, because the stream reader finds
// classes by their registered names.
void RegisterDataFileClasses() { RegisterClasses({&TDataFile::StaticClass(), &TDatenDatei::StaticClass()}); }

// The six lists are made here and not on demand: setters such as SetSQLFields and SetFormulas
// assign into them without a null test, and the getters hand out the bare pointers.
TDataFile::TDataFile(TComponent* owner)
    : TPanel(owner),
      m_sql(std::make_unique<TStringList>()),
      m_sqlFields(std::make_unique<TStringList>()),
      m_sqlConditions(std::make_unique<TStringList>()),
      m_visibleFields(std::make_unique<TStringList>()),
      m_virtualFields(std::make_unique<TStringList>()),
      m_formulas(std::make_unique<TStringList>()) {}

// Links to other data files are cut first, while this object is still whole, and the cursors go
// last.
TDataFile::~TDataFile() {
  Destroying();
  // Takes this file off its master's list of details, so the master keeps no pointer to a freed
  // object. m_master is null where there is no master or where the master is no data file; the
  // follower covers the latter case.
  if (m_master) m_master->Detach(this);
  m_masterFollower.reset();
  // Details may outlive their master. With the pointer cleared, their own destructors skip the
  // Detach call on an object that no longer exists.
  for (TDataFile* d : m_details) d->m_master = nullptr;
  DropKeptTable();
  // The record view goes before the table and query cursors it reads from. After this reset the
  // function inside m_source returns null, so bound controls that ask for records get none.
  m_records.reset();
  m_table.reset();
  m_query.reset();
}

// Gives -1 when no table is open, which also covers a file showing SQL rows, since m_table is null
// then. An open table without records gives 0, so callers can tell empty from closed.
int TDataFile::RecordCount() const {
  if (!m_table || !m_table->Active()) return -1;
  return static_cast<int>(m_table->RecordCount());
}
// The property table needs a setter even for a value that is only read. While a form is loading, a
// streamed value is ignored without an error; at any other time setting it raises one. SetEoF,
// SetBoF and SetChangeStamp keep the same rule.
void TDataFile::SetRecordCount(int) {
  if (!IsLoading()) throw RuntimeError("SatzZahl kann nicht gesetzt werden.");
}
// The table decides if there is one, otherwise the query. With neither, EoF and BoF are both true,
// so a loop that runs until EoF ends at once on a closed file.
bool TDataFile::EoF() const { return m_table ? m_table->Eof() : m_query ? m_query->Eof() : true; }
void TDataFile::SetEoF(bool) {
  if (!IsLoading()) throw RuntimeError("EoF kann nur gelesen werden");
}
bool TDataFile::BoF() const { return m_table ? m_table->Bof() : m_query ? m_query->Bof() : true; }
void TDataFile::SetBoF(bool) {
  if (!IsLoading()) throw RuntimeError("BoF kann nur gelesen werden");
}

// The number comes from the database connection, not from this table, so it can move without a
// change to this table's rows. It is meant to be compared for equality with an earlier stamp.
// Without an open table the text is empty, also while SQL rows show.
std::string TDataFile::ChangeStamp() const {
  if (!m_table || !m_table->Active()) return {};
  return std::to_string(m_table->GetDatabase().Conn().ChangeStamp());
}
void TDataFile::SetChangeStamp(const std::string&) {
  if (!IsLoading()) throw RuntimeError("ChangeStamp kann nur gelesen werden");
}

// Throws instead of returning null, so code that may meet a closed file tests Active first, as the
// browser does for its detail windows. The reference is good only as long as m_records is not
// replaced or reset; fetch it again after the file has been closed or reopened.
RecordDataSet& TDataFile::Records() {
  if (!m_records) throw RuntimeError("Operation bei geschlossener DatenDatei nicht ausführbar.");
  return *m_records;
}

}  // namespace kv
