// The sqlite driver's connection: opening a directory's database, the table catalogue,
// definitions, transactions and raw statements.
#include "db/sqlite/SqliteConnection.h"

#include "base/Cp1252.h"
#include "db/Collation.h"
#include "db/DbError.h"
#include "db/SqlTokens.h"

#include <algorithm>
#include <sys/stat.h>

namespace db::sqlite {
namespace {

constexpr int kBusyTimeoutMs = 5000;
constexpr int kStatementJournalInMemory = 8 << 20;  // bytes

bool IsInternalTable(std::string_view name) {
  return name.starts_with("sqlite_") || SameText(name.substr(0, 3), "kv$");
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return base::Utf8ToCp1252(p ? p : "");
}

void BindText(sqlite3_stmt* stmt, int index, std::string_view cp1252) {
  BindValue(stmt, index, Value::Text(std::string(cp1252)), ftString);
}

// Fallback for tables made by other SQL: SQLite's affinity rules.
TFieldType TypeFromAffinity(std::string_view declared) {
  const std::string t = UpperText(declared);
  if (t.find("INT") != std::string::npos) return ftInteger;
  if (t.find("CHAR") != std::string::npos || t.find("CLOB") != std::string::npos ||
      t.find("TEXT") != std::string::npos)
    return ftMemo;
  if (t.empty() || t.find("BLOB") != std::string::npos) return ftBlob;
  return ftFloat;
}

// The per-table index name of SQLite's "<table>:<index>".
std::string IndexDisplayName(const std::string& sqliteName) {
  const auto colon = sqliteName.find(':');
  return colon == std::string::npos ? sqliteName : sqliteName.substr(colon + 1);
}

void ResolveFieldNos(const TableDef& def, IndexDef& index) {
  index.fieldNos.clear();
  for (const auto& f : index.fields) {
    const int no = def.FieldIndex(f);
    if (no < 0)
      throw DbError(DbErrorCode::FieldNotFound, TableText(def.name) + ": Feld '" + f + "' nicht gefunden");
    index.fieldNos.push_back(no);
  }
}

// SQLite keeps any value in any column: a text field refuses more characters than it has,
// as the server's VARCHAR does, blanks at the end aside as there (length() counts the
// characters of the stored UTF-8, one per Windows-1252 byte), and a whole-number field a
// number beyond its range, as the server's INTEGER does. ThrowSqlite names the failures.
std::string ColumnCheck(const FieldDef& f) {
  const std::string column = QuoteIdent(f.name);
  if (f.type == ftString)
    return std::string(" CONSTRAINT \"") + kLengthCheck + "\" CHECK (length(rtrim(" + column + ", ' ')) <= " +
           std::to_string(f.size) + ")";
  const char* range = f.type == ftInteger  ? "-2147483648 AND 2147483647"
                      : f.type == ftSmallint ? "-32768 AND 32767"
                      : f.type == ftWord     ? "0 AND 65535"
                                             : nullptr;
  if (!range) return {};
  return std::string(" CONSTRAINT \"") + kRangeCheck + "\" CHECK (" + column + " BETWEEN " + range + ")";
}

std::string ColumnDeclaration(const FieldDef& f) {
  return QuoteIdent(f.name) + " " + ColumnTypeText(f) + ColumnCheck(f) + (f.type == ftString ? " COLLATE KV_CS" : "");
}

}  // namespace

Stmt::Stmt(sqlite3* db, std::string_view sql, std::string table) : m_db(db), m_table(std::move(table)) {
  const char* tail = nullptr;
  Check(db, sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, &tail), m_table);
  // SQLite would run the first statement and drop the rest unseen.
  const std::string_view rest = tail != nullptr ? sql.substr(static_cast<std::size_t>(tail - sql.data())) : "";
  if (sqltok::HasStackedStatements(";" + std::string(rest))) {
    sqlite3_finalize(m_stmt);
    sqltok::ThrowStackedStatements();
  }
}

Stmt::~Stmt() { sqlite3_finalize(m_stmt); }

bool Stmt::Step() {
  const int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  sqlite3_reset(m_stmt);
  ThrowSqlite(m_db, rc, m_table);
}

void Stmt::Reset() {
  sqlite3_reset(m_stmt);
  sqlite3_clear_bindings(m_stmt);
}

SqliteConnection::SqliteConnection(const ConnectTarget& target) : m_directory(target.directory) {
  struct stat st {};
  if (::stat(base::Cp1252ToUtf8(m_directory).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw DbError(DbErrorCode::IoError, "Verzeichnis \"" + m_directory + "\" existiert nicht");
  const std::string file = m_directory + "/" + kDatabaseFile;
  m_lockFile = file + kLockFileSuffix;
  // Nobody reads the library's memory counters, which cost a lock on every allocation;
  // this holds only before the library's first use in the process.
  static const bool noMemoryStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  (void)noMemoryStatistics;
  // A statement that writes many rows inside a transaction keeps the pages it changes in a
  // journal of its own; beyond 64 KB the library moves that into a temporary file, made,
  // written page by page and removed at each such statement. Up to 8 MB it stays in memory.
  static const bool statementJournalInMemory =
      sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kStatementJournalInMemory) == SQLITE_OK;
  (void)statementJournalInMemory;
  const int rc = sqlite3_open_v2(base::Cp1252ToUtf8(file).c_str(), &m_db,
                                 // A connection serves one thread, as the run-time has.
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close(m_db);
    m_db = nullptr;
    throw DbError(DbErrorCode::IoError, "Datenbank \"" + file + "\" nicht zu öffnen");
  }
  try {
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    RegisterFunctions(m_db);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    // 16 MB of pages instead of 2 MB: a table of the application's width fills 2 MB with a
    // few thousand rows.
    Exec("PRAGMA cache_size=-16384");
    // Every end of a transaction, the automatic ones too, lets the held version go.
    sqlite3_commit_hook(
        m_db,
        [](void* self) {
          static_cast<SqliteConnection*>(self)->m_versionHeld = false;
          return 0;  // the commit goes ahead
        },
        this);
    sqlite3_rollback_hook(
        m_db, [](void* self) { static_cast<SqliteConnection*>(self)->m_versionHeld = false; }, this);
    m_dataVersion = std::make_unique<Stmt>(m_db, "PRAGMA data_version");
    m_schemaVersion = std::make_unique<Stmt>(m_db, "PRAGMA schema_version");
  } catch (...) {
    m_dataVersion.reset();
    m_schemaVersion.reset();
    sqlite3_close(m_db);
    throw;
  }
}

SqliteConnection::~SqliteConnection() {
  for (auto& [sql, stmt] : m_kept) sqlite3_finalize(stmt);
  m_findTable.reset();
  m_dataVersion.reset();
  m_schemaVersion.reset();
  if (m_inTransaction) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(m_db);
}

void SqliteConnection::Exec(std::string_view sql, std::string_view table) {
  // Transactions, savepoints and pragmas: whatever it ran, the version is read again.
  m_versionHeld = false;
  Stmt stmt(m_db, sql, std::string(table));
  while (stmt.Step()) {
  }
  m_versionHeld = false;
}

std::vector<std::string> SqliteConnection::TableNames() {
  std::vector<std::string> names;
  Stmt stmt(m_db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name");
  while (stmt.Step()) {
    std::string name = ColumnText(stmt.get(), 0);
    if (!IsInternalTable(name)) names.push_back(std::move(name));
  }
  return names;
}

// A name of ASCII characters is looked up by SQLite among the names that differ from it in
// case alone, in the order of the scan of every name; any other name goes through the scan.
// Answers are kept while the schema stamp stays: the scan is as long as the schema.
std::optional<std::string> SqliteConnection::ResolveTableName(std::string_view name) {
  const std::string bare = BareTableName(name);
  const std::uint64_t epoch = *SchemaStamp();
  if (epoch != m_resolvedEpoch) {
    m_resolved.clear();
    m_resolvedEpoch = epoch;
  }
  if (const auto it = m_resolved.find(bare); it != m_resolved.end()) return it->second;
  std::optional<std::string> found = FindTableName(name, bare);
  m_resolved.emplace(bare, found);
  return found;
}

std::optional<std::string> SqliteConnection::FindTableName(std::string_view name, const std::string& bare) {
  if (!IsAscii(bare)) return Connection::ResolveTableName(name);
  if (!m_findTable)
    m_findTable = std::make_unique<Stmt>(m_db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE ORDER BY name");
  m_findTable->Reset();
  BindText(m_findTable->get(), 1, bare);
  std::optional<std::string> found;
  while (!found && m_findTable->Step()) {
    std::string stored = ColumnText(m_findTable->get(), 0);
    if (!IsInternalTable(stored) && SameText(stored, bare)) found = std::move(stored);
  }
  m_findTable->Reset();
  return found;
}

sqlite3_stmt* SqliteConnection::KeptStatement(const std::string& sql, std::string_view table) {
  constexpr std::size_t kMostKept = 1024;
  if (const auto it = m_kept.find(sql); it != m_kept.end()) {
    sqlite3_reset(it->second);  // one left stepping by a failure half-way
    return it->second;
  }
  if (m_kept.size() >= kMostKept) return nullptr;
  sqlite3_stmt* stmt = nullptr;
  Check(m_db, sqlite3_prepare_v3(m_db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr),
        table);
  m_kept.emplace(sql, stmt);
  return stmt;
}

// Every schema change counts the version up: another connection's once it is committed (and
// that only ever counts up), this connection's at once, and an undone one counts it back. A
// version that differs from the one read last, or a definition of this connection, moves the
// stamp, so that a definition undone and another made under the same version is no match.
// A statement run per row asks for the stamp each time: inside a write transaction the
// version read once holds (m_versionHeld), the pragma's program is run once.
std::optional<std::uint64_t> SqliteConnection::SchemaStamp() {
  if (m_versionHeld) return m_schemaEpoch;
  const std::int64_t version = SchemaVersion();
  if (version != m_seenVersion) {
    m_seenVersion = version;
    ++m_schemaEpoch;
  }
  m_versionHeld = sqlite3_txn_state(m_db, "main") == SQLITE_TXN_WRITE;
  return m_schemaEpoch;
}

TableDef SqliteConnection::Describe(std::string_view name) { return DescribeShared(name)->def; }

std::shared_ptr<DescribedTable> SqliteConnection::DescribeShared(std::string_view name) {
  const std::uint64_t epoch = *SchemaStamp();
  if (epoch != m_describedEpoch) {
    m_described.clear();
    m_describedEpoch = epoch;
  }
  const std::string key(name);
  if (const auto it = m_described.find(key); it != m_described.end()) return it->second;
  auto described = std::make_shared<DescribedTable>();
  described->def = DescribeStored(name);
  described->select = "SELECT rowid";
  for (const auto& f : described->def.fields) described->select += ", " + QuoteIdent(f.name);
  described->select += " FROM " + QuoteIdent(described->def.name);
  m_described.emplace(key, described);
  return described;
}

std::int64_t SqliteConnection::SchemaVersion() {
  m_schemaVersion->Reset();
  m_schemaVersion->Step();
  const std::int64_t version = sqlite3_column_int64(m_schemaVersion->get(), 0);
  m_schemaVersion->Reset();
  return version;
}

TableDef SqliteConnection::DescribeStored(std::string_view name) {
  TableDef def;
  def.name = RequireTable(name);
  IndexDef primary;
  primary.primary = primary.unique = true;
  std::vector<std::pair<int, std::string>> pkFields;
  {
    Stmt stmt(m_db, "SELECT name, type, pk FROM pragma_table_info(?)", def.name);
    BindText(stmt.get(), 1, def.name);
    while (stmt.Step()) {
      FieldDef f;
      f.name = ColumnText(stmt.get(), 0);
      const std::string declared = ColumnText(stmt.get(), 1);
      if (!ParseColumnType(declared, f)) f.type = TypeFromAffinity(declared);
      if (const int pk = sqlite3_column_int(stmt.get(), 2)) pkFields.emplace_back(pk, f.name);
      def.fields.push_back(std::move(f));
    }
  }
  std::sort(pkFields.begin(), pkFields.end());
  for (auto& [pos, field] : pkFields) primary.fields.push_back(field);
  if (!primary.fields.empty()) {
    ResolveFieldNos(def, primary);
    def.indexes.push_back(std::move(primary));
  }
  std::vector<std::pair<std::string, bool>> indexNames;
  {
    Stmt stmt(m_db, "SELECT name, \"unique\" FROM pragma_index_list(?) WHERE origin = 'c' ORDER BY name",
              def.name);
    BindText(stmt.get(), 1, def.name);
    while (stmt.Step()) indexNames.emplace_back(ColumnText(stmt.get(), 0), sqlite3_column_int(stmt.get(), 1) != 0);
  }
  for (auto& [sqliteName, unique] : indexNames) {
    IndexDef ix;
    ix.name = IndexDisplayName(sqliteName);
    ix.unique = unique;
    bool expression = false;
    Stmt stmt(m_db, "SELECT cid, name, \"desc\", coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno",
              def.name);
    BindText(stmt.get(), 1, sqliteName);
    while (stmt.Step()) {
      if (sqlite3_column_int(stmt.get(), 0) < 0) expression = true;
      ix.fields.push_back(ColumnText(stmt.get(), 1));
      ix.descending = sqlite3_column_int(stmt.get(), 2) != 0;
      if (ColumnText(stmt.get(), 3) == "KV_CI") ix.caseInsensitive = true;
    }
    if (expression) continue;  // not an index over fields: no cursor order uses it
    ResolveFieldNos(def, ix);
    def.indexes.push_back(std::move(ix));
  }
  return def;
}

std::string SqliteConnection::SqliteIndexName(const std::string& table, std::string_view index) {
  return table + ":" + std::string(index);
}

void SqliteConnection::CreateIndexSql(const TableDef& def, const IndexDef& index) {
  if (index.name.empty() || index.name.find(':') != std::string::npos)
    throw DbError(DbErrorCode::InvalidValue, TableText(def.name) + ": ungültiger Indexname \"" + index.name + "\"");
  if (index.fields.empty())
    throw DbError(DbErrorCode::InvalidValue, TableText(def.name) + ": Index \"" + index.name + "\" ohne Felder");
  std::string sql = index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
  sql += QuoteIdent(SqliteIndexName(def.name, index.name)) + " ON " + QuoteIdent(def.name) + " (";
  for (std::size_t i = 0; i < index.fields.size(); ++i) {
    const int no = def.FieldIndex(index.fields[i]);
    if (no < 0)
      throw DbError(DbErrorCode::FieldNotFound, TableText(def.name) + ": Feld '" + index.fields[i] + "' nicht gefunden");
    if (i) sql += ", ";
    sql += QuoteIdent(def.fields[no].name);
    if (IsTextType(def.fields[no].type)) sql += index.caseInsensitive ? " COLLATE KV_CI" : " COLLATE KV_CS";
    if (index.descending) sql += " DESC";
  }
  Exec(sql + ")", def.name);
}

void SqliteConnection::CreateTable(const TableDef& def) {
  const DefinitionScope definition(*this);
  const std::string name = BareTableName(def.name);
  if (name.empty() || IsInternalTable(name))
    throw DbError(DbErrorCode::InvalidValue, "Ungültiger Tabellenname \"" + def.name + "\"");
  if (ResolveTableName(name)) throw DbError(DbErrorCode::TableExists, TableText(name) + " existiert bereits");
  if (def.fields.empty()) throw DbError(DbErrorCode::InvalidValue, TableText(name) + " ohne Felder");
  TableDef stored = def;
  stored.name = name;
  std::string sql = "CREATE TABLE " + QuoteIdent(name) + " (";
  for (std::size_t i = 0; i < def.fields.size(); ++i) {
    const FieldDef& f = def.fields[i];
    const std::string type = ColumnTypeText(f);
    if (type.empty() || (f.type == ftString && (f.size < 1 || f.size > 255)))
      throw DbError(DbErrorCode::InvalidValue, TableText(name) + ": ungültiger Typ für Feld '" + f.name + "'");
    if (stored.FieldIndex(f.name) != static_cast<int>(i))
      throw DbError(DbErrorCode::InvalidValue, TableText(name) + ": Feld '" + f.name + "' doppelt");
    if (i) sql += ", ";
    sql += ColumnDeclaration(f);
  }
  if (const IndexDef* pk = def.PrimaryIndex()) {
    sql += ", PRIMARY KEY (";
    for (std::size_t i = 0; i < pk->fields.size(); ++i) {
      if (stored.FieldIndex(pk->fields[i]) < 0)
        throw DbError(DbErrorCode::FieldNotFound, TableText(name) + ": Feld '" + pk->fields[i] + "' nicht gefunden");
      sql += (i ? ", " : "") + QuoteIdent(pk->fields[i]);
    }
    sql += ")";
  }
  Savepoint sp(*this);
  Exec(sql + ")", name);
  for (const auto& ix : def.indexes)
    if (!ix.primary) CreateIndexSql(stored, ix);
  sp.Release();
  NoteWrite();
}

void SqliteConnection::LockExclusively(const std::string& table, TableLock& lock) {
  if (!lock.Acquire(m_lockFile, table, true))
    throw DbError(DbErrorCode::TableLocked, TableText(table) + " wird von einem anderen Benutzer benutzt");
}

void SqliteConnection::DropTable(std::string_view name) {
  const DefinitionScope definition(*this);
  const std::string table = RequireTable(name);
  TableLock lock;
  LockExclusively(table, lock);
  Savepoint sp(*this);
  Exec("DROP TABLE " + QuoteIdent(table), table);
  Stmt has(m_db, "SELECT 1 FROM sqlite_schema WHERE name = 'kv$sequences'");
  if (has.Step()) {
    Stmt del(m_db, "DELETE FROM \"kv$sequences\" WHERE tbl = ?");
    BindText(del.get(), 1, UpperText(table));
    del.Step();
  }
  sp.Release();
  NoteWrite();
}

void SqliteConnection::RenameTable(std::string_view from, std::string_view to) {
  const DefinitionScope definition(*this);
  const std::string table = RequireTable(from);
  const std::string target = BareTableName(to);
  if (target.empty() || IsInternalTable(target))
    throw DbError(DbErrorCode::InvalidValue, "Ungültiger Tabellenname \"" + std::string(to) + "\"");
  if (!SameText(table, target) && ResolveTableName(target))
    throw DbError(DbErrorCode::TableExists, TableText(target) + " existiert bereits");
  TableLock lock;
  LockExclusively(table, lock);
  TableDef def = Describe(table);
  Savepoint sp(*this);
  // Index names carry the table's name: made anew under the new one.
  for (const auto& ix : def.indexes)
    if (!ix.primary) Exec("DROP INDEX IF EXISTS " + QuoteIdent(SqliteIndexName(table, ix.name)), table);
  Exec("ALTER TABLE " + QuoteIdent(table) + " RENAME TO " + QuoteIdent(target), table);
  def.name = target;
  for (const auto& ix : def.indexes)
    if (!ix.primary) CreateIndexSql(def, ix);
  Stmt has(m_db, "SELECT 1 FROM sqlite_schema WHERE name = 'kv$sequences'");
  if (has.Step()) {
    Stmt upd(m_db, "UPDATE \"kv$sequences\" SET tbl = ?2 WHERE tbl = ?1");
    BindText(upd.get(), 1, UpperText(table));
    BindText(upd.get(), 2, UpperText(target));
    upd.Step();
  }
  sp.Release();
  NoteWrite();
}

void SqliteConnection::AddIndex(std::string_view name, const IndexDef& index) {
  const DefinitionScope definition(*this);
  const TableDef def = Describe(name);
  if (index.primary)
    throw DbError(DbErrorCode::InvalidValue, TableText(def.name) + ": Primärindex nur beim Anlegen");
  if (def.FindIndex(index.name))
    throw DbError(DbErrorCode::InvalidValue, TableText(def.name) + ": Index \"" + index.name + "\" existiert bereits");
  CreateIndexSql(def, index);
  NoteWrite();
}

void SqliteConnection::DropIndex(std::string_view name, std::string_view index) {
  const DefinitionScope definition(*this);
  const TableDef def = Describe(name);
  const IndexDef* ix = index.empty() ? nullptr : def.FindIndex(index);
  if (!ix)
    throw DbError(DbErrorCode::IndexNotFound, TableText(def.name) + ": Index \"" + std::string(index) + "\" fehlt");
  // Indexes made by other SQL carry no table prefix.
  Stmt find(m_db, "SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = ?1 AND (name = ?2 OR name = ?3)");
  BindText(find.get(), 1, def.name);
  BindText(find.get(), 2, SqliteIndexName(def.name, ix->name));
  BindText(find.get(), 3, ix->name);
  if (!find.Step())
    throw DbError(DbErrorCode::IndexNotFound, TableText(def.name) + ": Index \"" + std::string(index) + "\" fehlt");
  const std::string sqliteName = ColumnText(find.get(), 0);
  find.Reset();
  Exec("DROP INDEX " + QuoteIdent(sqliteName), def.name);
  NoteWrite();
}

void SqliteConnection::EmptyTable(std::string_view name) {
  const std::string table = RequireTable(name);
  TableLock lock;
  LockExclusively(table, lock);
  Exec("DELETE FROM " + QuoteIdent(table), table);
  NoteWrite();
}

// SQLite drops no column that an index covers: those indexes go first, in the same
// savepoint, so that a failing clause leaves the table as it was.
void SqliteConnection::AlterTable(std::string_view name, const std::vector<AlterClause>& clauses) {
  const DefinitionScope definition(*this);
  const std::string table = RequireTable(name);
  TableLock lock;
  LockExclusively(table, lock);
  Savepoint sp(*this);
  for (const auto& c : clauses) {
    if (c.add) {
      Exec("ALTER TABLE " + QuoteIdent(table) + " ADD COLUMN " + ColumnDeclaration(c.field), table);
      continue;
    }
    if (c.widen) {
      WidenTextField(table, c.field);
      continue;
    }
    const TableDef def = Describe(table);
    const int no = def.FieldIndex(c.field.name);
    if (no < 0)
      throw DbError(DbErrorCode::FieldNotFound, TableText(table) + ": Feld '" + c.field.name + "' nicht gefunden");
    for (const auto& ix : def.indexes) {
      if (ix.primary || std::find(ix.fieldNos.begin(), ix.fieldNos.end(), no) == ix.fieldNos.end()) continue;
      DropIndex(table, ix.name);
    }
    Exec("ALTER TABLE " + QuoteIdent(table) + " DROP COLUMN " + QuoteIdent(def.fields[no].name), table);
  }
  sp.Release();
  NoteWrite();
}

// SQLite keeps a text field's length only in the table's declaration, and a longer one
// changes nothing on disk: the declaration is rewritten in place, as SQLite's documentation
// allows for such changes, and the schema version moves on so that every connection reads it.
void SqliteConnection::WidenTextField(const std::string& table, const FieldDef& field) {
  const TableDef def = Describe(table);
  const FieldDef& now = def.fields[static_cast<std::size_t>(def.FieldIndex(field.name))];
  std::string sql;
  {
    Stmt read(m_db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?", table);
    BindText(read.get(), 1, table);
    if (read.Step()) sql = ColumnText(read.get(), 0);
  }
  FieldDef widened = now;
  widened.size = field.size;
  // A table made before text lengths were checked declares the column without its check:
  // the type is replaced there, and the check written after it.
  std::string before = ColumnDeclaration(now);
  std::string after = ColumnDeclaration(widened);
  if (sql.find(before) == std::string::npos) {
    before = QuoteIdent(now.name) + " " + ColumnTypeText(now);
    after = QuoteIdent(now.name) + " " + ColumnTypeText(widened) + ColumnCheck(widened);
  }
  const std::size_t at = sql.find(before);
  if (at == std::string::npos || sql.find(before, at + 1) != std::string::npos)
    throw DbError(DbErrorCode::SqlError, TableText(table) + ": Feld '" + field.name + "' nicht zu verlängern");
  sql.replace(at, before.size(), after);
  int version = 0;
  {
    Stmt read(m_db, "PRAGMA schema_version", table);
    if (read.Step()) version = sqlite3_column_int(read.get(), 0);
  }
  Exec("PRAGMA writable_schema = ON", table);
  try {
    Stmt write(m_db, "UPDATE sqlite_schema SET sql = ? WHERE type = 'table' AND name = ?", table);
    BindText(write.get(), 1, sql);
    BindText(write.get(), 2, table);
    write.Step();
    Exec("PRAGMA schema_version = " + std::to_string(version + 1), table);
  } catch (...) {
    Exec("PRAGMA writable_schema = OFF", table);
    throw;
  }
  Exec("PRAGMA writable_schema = OFF", table);
}

std::unique_ptr<TableAccess> SqliteConnection::OpenTable(std::string_view name, bool exclusive) {
  std::shared_ptr<DescribedTable> described = DescribeShared(name);
  const std::string& table = described->def.name;
  auto lock = std::make_unique<TableLock>();
  if (!lock->Acquire(m_lockFile, table, exclusive)) {
    throw DbError(DbErrorCode::TableLocked,
                  TableText(table) + (exclusive ? " wird von einem anderen Benutzer benutzt"
                                                   : " ist von einem anderen Benutzer exklusiv geöffnet"));
  }
  return MakeTable(*this, std::move(described), std::move(lock));
}

std::int64_t SqliteConnection::NextSequence(const std::string& table, const std::string& field) {
  if (!m_haveSequences) {
    Exec("CREATE TABLE IF NOT EXISTS \"kv$sequences\" (tbl TEXT, field TEXT, value INT, PRIMARY KEY (tbl, field))");
    m_haveSequences = true;
  }
  const std::string tbl = UpperText(table), fld = UpperText(field);
  {
    Stmt next(m_db, "UPDATE \"kv$sequences\" SET value = value + 1 WHERE tbl = ? AND field = ? RETURNING value", table);
    BindText(next.get(), 1, tbl);
    BindText(next.get(), 2, fld);
    if (next.Step()) return sqlite3_column_int64(next.get(), 0);
  }
  // First use: continue above what the table holds, also when rows came in by SQL.
  Stmt first(m_db, "INSERT INTO \"kv$sequences\" VALUES (?, ?, (SELECT coalesce(max(" + QuoteIdent(field) +
                       "), 0) + 1 FROM " + QuoteIdent(table) + ")) RETURNING value", table);
  BindText(first.get(), 1, tbl);
  BindText(first.get(), 2, fld);
  if (!first.Step()) throw DbError(DbErrorCode::SqlError, TableText(table) + ": Zähler nicht lesbar");
  return sqlite3_column_int64(first.get(), 0);
}

void SqliteConnection::StartTransaction(Isolation isolation) {
  if (m_inTransaction) throw DbError(DbErrorCode::InTransaction, "Eine Transaktion ist bereits aktiv");
  if (isolation == Isolation::RepeatableRead) {
    Exec("BEGIN DEFERRED");
    try {
      Exec("SELECT count(*) FROM sqlite_schema");  // takes the read snapshot now
    } catch (...) {
      Exec("ROLLBACK");
      throw;
    }
  } else {
    Exec("BEGIN IMMEDIATE");
  }
  m_inTransaction = true;
  NoteWrite();  // windows fetched before may be older than the transaction's reads
}

void SqliteConnection::Commit() {
  if (!m_inTransaction) throw DbError(DbErrorCode::NotInTransaction, "Keine Transaktion aktiv");
  Exec("COMMIT");
  m_inTransaction = false;
  NoteWrite();
}

void SqliteConnection::Rollback() {
  if (!m_inTransaction) throw DbError(DbErrorCode::NotInTransaction, "Keine Transaktion aktiv");
  m_inTransaction = false;
  Exec("ROLLBACK");
  NoteWrite();
}

std::uint64_t SqliteConnection::ChangeStamp() {
  m_dataVersion->Reset();
  m_dataVersion->Step();
  const auto version = static_cast<std::uint64_t>(sqlite3_column_int64(m_dataVersion->get(), 0));
  m_dataVersion->Reset();
  return (version << 32) ^ m_localWrites;
}

// A directory of tables has no stored procedures and no generators, as the local tables
// never had them: asking for one fails as asking for a missing one does on the server.
ProcedureDef SqliteConnection::DescribeProcedure(std::string_view name) {
  throw DbError(DbErrorCode::SqlError, "Gespeicherte Prozedur \"" + std::string(name) +
                                           "\" nicht gefunden: lokale Tabellen kennen keine gespeicherten Prozeduren");
}

std::vector<Value> SqliteConnection::ExecuteProcedure(std::string_view name, const std::vector<Value>&) {
  DescribeProcedure(name);
  return {};
}

std::int64_t SqliteConnection::GeneratorValue(std::string_view name, std::int64_t) {
  throw DbError(DbErrorCode::SqlError, "Generator \"" + std::string(name) +
                                           "\" nicht gefunden: lokale Tabellen kennen keine Generatoren");
}

Savepoint::Savepoint(SqliteConnection& conn) : m_conn(conn) { m_conn.Exec("SAVEPOINT kv_op"); }

Savepoint::~Savepoint() {
  if (!m_open) return;
  sqlite3_exec(m_conn.Handle(), "ROLLBACK TO kv_op; RELEASE kv_op", nullptr, nullptr, nullptr);
  m_conn.NoteSchemaMayMove();
}

void Savepoint::Release() {
  m_conn.Exec("RELEASE kv_op");
  m_open = false;
}

}  // namespace db::sqlite
