// Opening and closing a data file: its table, the rows of its SQL text or the system
// record, the table it names, and the open a form stream asks for.
#include "data/DataFile.h"

#include "base/AnsiCase.h"
#include "core/HeldResources.h"
#include "core/RuntimeError.h"
#include "core/ServiceProtocol.h"
#include "data/RecordBuffer.h"
#include "data/SqlParameters.h"
#include "vcl/Forms.h"

namespace kv {

using namespace vcl;

namespace {

// The table seen as the record data set of a data file: posting raises OnPostRecord first.
class DataFileRecords : public CursorDataSet {
public:
  DataFileRecords(db::TableCursor& cursor, TDataFile& file, std::function<bool()> beforePost)
      : CursorDataSet(cursor, false), m_file(file), m_beforePost(std::move(beforePost)) {}
  bool NullAsBlanks() const override { return m_file.NULLAsBlanks(); }
  void Post() override {
    if (m_beforePost()) CursorDataSet::Post();
  }
  // OnPostRecord runs once per write: with a handler the write goes under the lock at once,
  // never a second time after a write without it found the record changed.
  bool EditForWrite() override {
    if (!m_file.m_onPostRecord) return CursorDataSet::EditForWrite();
    Edit();
    return false;
  }
  bool PostIfUnchanged() override { return !m_beforePost() || CursorDataSet::PostIfUnchanged(); }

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
  const db::Value* Peek(int index) const override {
    static const db::Value kNone;
    return m_query.IsEmpty() ? &kNone : &m_query.Field(index);
  }
  const std::vector<db::Value>* Values() const override { return m_query.FieldValues(); }
  void Set(int, const db::Value&) override { ReadOnly(); }
  bool Modifying() const override { return false; }
  void Edit() override { ReadOnly(); }
  void Post() override { ReadOnly(); }
  void Cancel() override {}
  // A buffer reading row after row matches its fields once per open, not by name at each row.
  std::uint64_t StructureStamp() const override { return m_query.OpenSerial(); }
  const void* Identity() const override { return &m_query; }

private:
  [[noreturn]] static void ReadOnly() { throw RuntimeError("Die Abfrage kann nicht bearbeitet werden"); }
  db::QueryCursor& m_query;
};

}  // namespace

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
  else if (HoldingAllowed() && m_table && m_table->State() == db::CursorState::Browse && !m_inPost) CloseKeepingTable();
  else Close();
}

void TDataFile::Open() {
  if (IsSystemFile()) {
    DropKeptTable();
    m_records = std::make_unique<MemRecordDataSet>(m_systemRecord);
    m_systemOpen = true;
    FollowRecords();
    return;
  }
  try {
    if (!m_sql->Text().empty() && m_sql->Text().find_first_not_of(" \r\n") != std::string::npos) {
      DropKeptTable();
      m_records.reset();
      m_table.reset();
      m_query = std::make_unique<db::QueryCursor>(EngineSession(), m_databaseName);
      BoundSql bound = BindSqlParameters(m_sql->Text(), m_params);
      m_query->SetSql(std::move(bound.sql));
      m_query->SetParams(std::move(bound.params));
      m_query->SetRowFilter(m_dialogFilter);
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
    FollowRecords();
    throw RuntimeError("aktiv von \"" + m_tableName + "\" in \"" + Name() + "\" konnte nicht gesetzt werden.\r\n" + e.what());
  }
  BuildDisplayFields();
  FollowRecords();
  RecordChanged();
}

void TDataFile::FollowRecords() {
  db::NoticeSource* now = nullptr;
  if (m_systemOpen) now = &m_systemRecord;
  else if (m_table && m_table->Active()) now = m_table.get();
  else if (m_query && m_query->Active()) now = m_query.get();
  m_source.Follow(now);
}

std::unique_ptr<db::TableCursor> TDataFile::TakeKeptTable() {
  Unhold(this);
  std::unique_ptr<db::TableCursor> kept = std::move(m_keptTable);
  if (kept && (!kept->Active() || kept->State() != db::CursorState::Browse || kept->TableName() != m_tableName ||
               kept->DatabaseName() != m_databaseName))
    kept.reset();
  return kept;
}

void TDataFile::OpenTable() {
  m_query.reset();
  m_records.reset();
  m_table = TakeKeptTable();
  const bool kept = m_table != nullptr;
  if (!kept) m_table = std::make_unique<db::TableCursor>(EngineSession(), m_databaseName, m_tableName);
  ApplyIndex();
  // The first row is read once, after filter, range and master have narrowed the rows.
  try {
    if (!kept) m_table->Open(false);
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
    m_table->Open(false);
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
  // The stamp is taken before the read, so that a change made while it reads moves it.
  // A master's record or a deciding filter may choose other rows each time: read anew.
  const bool plain = kept && !m_master && !m_masterFollower && !m_filtered && !m_dialogFilter && !m_rangeBlocked &&
                     !m_noMasterRecord;
  const std::uint64_t stamp = plain ? m_table->GetDatabase().Conn().ChangeStamp() : 0;
  if (plain && KeptAsFirstRead(stamp)) return;
  ApplyFilter();
  const bool rangeRead = ApplyRange();
  const bool masterRead = ApplyMaster();
  // A kept table reads its first row afresh, as one opened anew does: the range or master
  // set again read it already.
  if (kept ? !rangeRead && !masterRead : m_table->Unread()) m_table->FirstAlone();
  m_firstRead = FirstRead{plain, m_table->OpenSerial(), m_table->ChangeSerial(), stamp, m_table->CurrentRowId(), m_range};
}

// Still on the first row read then (Bof), the same rows in view and no write anywhere since:
// reading it again would give the same.
bool TDataFile::KeptAsFirstRead(std::uint64_t stamp) const {
  const FirstRead& read = m_firstRead;
  return read.valid && read.stamp == stamp && read.openSerial == m_table->OpenSerial() &&
         read.changeSerial == m_table->ChangeSerial() && read.range == m_range && m_table->Bof() &&
         read.row == m_table->CurrentRowId();
}

void TDataFile::Close() {
  m_systemOpen = false;
  m_records.reset();
  m_table.reset();
  m_query.reset();
  DropKeptTable();
  FollowRecords();
}

void TDataFile::CloseKeepingTable() {
  m_systemOpen = false;
  m_records.reset();
  m_keptTable = std::move(m_table);
  m_query.reset();
  if (!Hold(this, &TDataFile::DropKeptTableOf)) m_keptTable.reset();
  FollowRecords();
}

void TDataFile::DropKeptTable() {
  Unhold(this);
  m_keptTable.reset();
}

void TDataFile::DropKeptTableOf(void* file) { static_cast<TDataFile*>(file)->m_keptTable.reset(); }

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

}  // namespace kv
