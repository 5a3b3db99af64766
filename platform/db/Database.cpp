// Databases: connecting through the driver, transactions, definitions and statements.
#include "db/Database.h"

#include "db/Collation.h"
#include "db/DbError.h"
#include "db/Driver.h"
#include "db/LiteralLift.h"
#include "db/SqlTranslator.h"

#include <algorithm>

namespace db {
namespace {

// A definition statement in the shape of a prepared one: it runs at its first step.
class DdlStatement : public Statement {
public:
  // Keeps a reference to the database, so the statement must not outlive it. The command is moved
  // in and stays unrun until Step.
  DdlStatement(Database& db, DdlCommand command) : m_db(db), m_command(std::move(command)) {}
  int ParamCount() const override { return 0; }
  // ExecSql compares the parameter count first, so a definition given parameters fails there; this
  // throw answers callers that bind directly.
  void Bind(int, const Value&) override {
    throw DbError(DbErrorCode::InvalidValue, "SQL: Definitionen haben keine Parameter");
  }
  bool Step() override {
    if (!m_done) {
      // Marked before the call: if ExecDdl throws, another Step does not run the definition a
      // second time. Only Reset arms it again.
      m_done = true;
      m_db.ExecDdl(m_command);
    }
    return false;
  }
  void Reset() override { m_done = false; }
  int ColumnCount() const override { return 0; }
  std::string ColumnName(int) const override { return {}; }
  FieldDef ColumnDef(int) const override { return {}; }
  Value Column(int) const override { return {}; }
  std::int64_t Changes() const override { return 0; }

private:
  Database& m_db;
  DdlCommand m_command;
  bool m_done = false;
};

// The type is checked before the name. A text field of size 255 passes, 0 and 256 do not.
// AlterTable calls this with its working copy, so a field added by an earlier clause counts as
// existing.
void CheckAddedField(const TableDef& def, const FieldDef& f) {
  if (ColumnTypeText(f).empty() || (f.type == ftString && (f.size < 1 || f.size > 255)))
    throw DbError(DbErrorCode::InvalidValue, TableText(def.name) + ": ungültiger Typ für Feld '" + f.name + "'");
  if (def.FieldIndex(f.name) >= 0)
    throw DbError(DbErrorCode::InvalidValue, TableText(def.name) + ": Feld '" + f.name + "' existiert bereits");
}

// Widening only: a text field keeps every value it holds.
void CheckWidenedField(const TableDef& def, const FieldDef& f) {
  const int no = def.FieldIndex(f.name);
  if (no < 0)
    throw DbError(DbErrorCode::FieldNotFound, TableText(def.name) + ": Feld '" + f.name + "' nicht gefunden");
  const FieldDef& now = def.fields[static_cast<std::size_t>(no)];
  // Both sides must be text, and the same size is accepted: from 30 to 30 or 255 passes, to 20 or
  // 256 is refused.
  if (now.type != ftString || f.type != ftString || f.size < now.size || f.size > 255)
    throw DbError(DbErrorCode::InvalidValue, TableText(def.name) + ": Feld '" + f.name + "' kann nur verlängert werden");
}

void CheckDroppedField(const TableDef& def, std::string_view name) {
  const int no = def.FieldIndex(name);
  if (no < 0)
    throw DbError(DbErrorCode::FieldNotFound, TableText(def.name) + ": Feld '" + std::string(name) + "' nicht gefunden");
  // Only the primary index is looked at here, with names compared by SameText; a field used by
  // another index passes this check.
  if (const IndexDef* pk = def.PrimaryIndex())
    for (const auto& f : pk->fields)
      if (SameText(f, name))
        throw DbError(DbErrorCode::InvalidValue,
                      TableText(def.name) + ": Feld '" + std::string(name) + "' gehört zum Primärindex");
  // A table keeps at least one field at each step. On a table with one field, dropping it and then
  // adding another is refused, while adding first and then dropping passes.
  if (def.fields.size() == 1)
    throw DbError(DbErrorCode::InvalidValue, TableText(def.name) + ": das letzte Feld bleibt");
}

}  // namespace

// Nothing is connected here; the first Open or Conn does that.
Database::Database(std::string name, std::string driverName, std::string directory, std::string serverDatabase)
    : m_name(std::move(name)),
      m_driverName(std::move(driverName)),
      m_directory(std::move(directory)),
      m_serverDatabase(std::move(serverDatabase)) {}

Database::~Database() { Close(); }

// The values are read when Open connects, so setting them on an open database takes effect only at
// the next connect. An unknown key throws.
void Database::SetParam(std::string_view key, std::string value) {
  const std::string k = UpperText(key);
  if (k == "USER NAME") m_user = std::move(value);
  else if (k == "PASSWORD") m_password = std::move(value);
  else throw DbError(DbErrorCode::InvalidValue, "Datenbank \"" + m_name + "\": unbekannter Parameter " + k);
}

// Any key but the user name gives the empty text, an unknown one included; unlike SetParam it does
// not throw.
std::string Database::Param(std::string_view key) const {
  return UpperText(key) == "USER NAME" ? m_user : std::string();
}

void Database::Open() {
  if (m_connection) return;
  Driver* driver = FindDriver(m_driverName);
  if (!driver)
    throw DbError(DbErrorCode::AliasNotFound, "Datenbank \"" + m_name + "\": Treiber \"" + m_driverName + "\" fehlt");
  ConnectTarget target;
  target.directory = m_directory;
  target.serverDatabase = m_serverDatabase;
  target.user = m_user;
  target.password = m_password;
  // If Connect throws, m_connection stays null and a later call tries to connect again.
  m_connection = driver->Connect(target);
}

void Database::Close() {
  // Closing a cursor unlinks it; work on a copy.
  const auto links = m_links;
  // The connection still stands while the cursors close, so they can finish their statements on
  // it.
  for (DataSetLink* link : links) link->CloseForDatabase();
  m_links.clear();
  // The statements go before their connection: a kept one run later would run on the closed
  // connection, outside the new one's transaction.
  ForgetKept();
  m_connection.reset();  // the driver rolls back what is still open
}

void Database::CloseForExit() noexcept {
  const auto links = m_links;
  for (DataSetLink* link : links) {
    try {
      link->CloseForExit();
    } catch (...) {  // the process ends: the server drops what is left
    }
  }
  m_links.clear();
  ForgetKept();
  m_connection.reset();
}

// Connects on demand, so the calls that go through here can throw the errors of Open. The
// reference is good until Close or CloseForExit.
Connection& Database::Conn() {
  Open();
  return *m_connection;
}

// The links are not owned and not checked for duplicates: a cursor must unlink itself before it
// goes. Unlink removes every entry equal to the pointer.
void Database::Link(DataSetLink* link) { m_links.push_back(link); }

void Database::Unlink(DataSetLink* link) { std::erase(m_links, link); }

void Database::StartTransaction(Isolation isolation) { Conn().StartTransaction(isolation); }

void Database::Commit() {
  // Without a connection there can be no transaction, so this fails at once instead of connecting
  // through Conn first.
  if (!m_connection) throw DbError(DbErrorCode::NotInTransaction, "Keine Transaktion aktiv");
  m_connection->Commit();
}

void Database::Rollback() {
  if (!m_connection) throw DbError(DbErrorCode::NotInTransaction, "Keine Transaktion aktiv");
  m_connection->Rollback();
}

bool Database::InTransaction() const { return m_connection && m_connection->InTransaction(); }

std::unique_ptr<Statement> Database::PrepareStatement(std::string_view sql) { return Conn().Prepare(sql); }

namespace {

// The returned lookup holds the connection by reference and must not outlive it; here it is used
// within one translation. A name is first resolved to the stored one, then described; an unknown
// table gives nullopt.
TableLookup TablesOf(Connection& conn) {
  return [&conn](std::string_view name) -> std::optional<TableDef> {
    const auto stored = conn.ResolveTableName(name);
    if (!stored) return std::nullopt;
    return conn.Describe(*stored);
  };
}

// Any driver name other than firebird is treated as speaking the sqlite dialect.
SqlDialect DialectOf(std::string_view driver) {
  return SameText(driver, "firebird") ? SqlDialect::Firebird : SqlDialect::Sqlite;
}

[[noreturn]] void ThrowParamCount(int expected, std::size_t given) {
  throw DbError(DbErrorCode::InvalidValue, "SQL: " + std::to_string(expected) + " Parameter erwartet, " +
                                               std::to_string(given) + " gegeben");
}

}  // namespace

std::string Database::TranslateSql(std::string_view sql) {
  // Needs the connection, because the translator asks for table definitions. The qualified name
  // calls the free function, not this member again.
  return db::TranslateSql(sql, DialectOf(m_driverName), TablesOf(Conn()));
}

// m_lastShape points into m_keptShapes and has to go with it. m_shapeEntries is not emptied here:
// the raised count tells KeptShape that its pointers are stale.
void Database::ForgetKept() {
  m_kept.clear();
  m_keptShapes.clear();
  m_lastShape = nullptr;
  ++m_keptClears;
}

Database::KeptShapeEntry* Database::FoundShape(std::string_view shape) {
  // The pointer stays good while other shapes are added, since an unordered_map does not move its
  // elements when it grows. A miss leaves the last shape as it was.
  if (m_lastShape && m_lastShape->first == shape) return m_lastShape;
  const auto it = m_keptShapes.find(shape);
  return it == m_keptShapes.end() ? nullptr : (m_lastShape = &*it);
}

// Looks for the entry by serial, then by shape text, and translates only when there is none or its
// stamp is no longer the current one. The entry returned is good until the stores are next
// emptied.
Database::KeptSql* Database::KeptShape(std::string_view sql, const LiftedLiterals& lifted) {
  constexpr std::size_t kMostKept = 256;
  const std::optional<std::uint64_t> stamp = Conn().SchemaStamp();
  if (!stamp) return nullptr;
  // The serial index catches up here with any emptying since its last use. When it is full, only
  // the shortcut is lost: the entries stay in m_keptShapes and are found by their text again.
  if (m_shapeEntriesClears != m_keptClears || m_shapeEntries.size() >= kMostKept) {
    m_shapeEntries.clear();
    m_shapeEntriesClears = m_keptClears;
  }
  KeptSql* entry = nullptr;
  // Found by its serial it is kept under it already: emplace would make a node to drop it.
  bool bySerial = false;
  if (const auto known = m_shapeEntries.find(lifted.serial); lifted.serial != 0 && known != m_shapeEntries.end()) {
    entry = known->second;
    bySerial = true;
  } else if (KeptShapeEntry* found = FoundShape(lifted.shape)) {
    entry = &found->second;
  }
  // An entry with an empty driverSql is returned too, so a shape that cannot run with parameters
  // is not translated again under the same stamp.
  if (entry && entry->stamp == *stamp) {
    if (lifted.serial != 0 && !bySerial) m_shapeEntries.emplace(lifted.serial, entry);
    return entry;
  }
  // Translated before either map is touched, so an error thrown here leaves the stores as they
  // were.
  std::optional<std::string> driverSql =
      TranslateWithParameters(sqltok::Tokenize(sql), lifted.at, DialectOf(m_driverName), TablesOf(Conn()));
  if (!entry) {
    // The 257th shape empties the store, idle statements included. The count is raised so that
    // ExecSql calls still running do not use their entry pointers afterwards.
    if (m_keptShapes.size() >= kMostKept) {
      m_keptShapes.clear();
      ++m_keptClears;
      m_shapeEntries.clear();
      m_shapeEntriesClears = m_keptClears;
    }
    // Cleared before the emplace, because after an emptying it would point at a destroyed entry if
    // the emplace threw.
    m_lastShape = nullptr;
    KeptShapeEntry* kept = m_lastShape = &*m_keptShapes.emplace(lifted.shape, KeptSql{}).first;
    entry = &kept->second;
  }
  entry->stamp = *stamp;
  entry->driverSql = driverSql ? std::move(*driverSql) : std::string();
  // An idle statement of a renewed entry was prepared from the earlier translation and must not be
  // handed out under the new stamp.
  entry->idle.reset();
  if (lifted.serial != 0) m_shapeEntries.emplace(lifted.serial, entry);
  return entry;
}

Database::KeptSql* Database::KeptTranslation(std::string_view sql, std::optional<DdlCommand>* ddl) {
  // Modules build many texts with their values written in: a full store starts anew.
  constexpr std::size_t kMostKept = 256;
  // Looked up before parsing: a text found here is known to be no definition, so ParseDdl is
  // skipped for it.
  auto it = m_kept.find(sql);
  if (it == m_kept.end()) {
    // Only texts that are no definition are kept.
    if ((*ddl = ParseDdl(sql))) return nullptr;
  }
  const std::optional<std::uint64_t> stamp = Conn().SchemaStamp();
  if (!stamp) return nullptr;
  if (it != m_kept.end() && it->second.stamp == *stamp) return &it->second;
  // As with shapes, the translation comes before the store changes; if it throws, an old entry
  // keeps its old stamp and is translated again next time.
  std::string driverSql = TranslateSql(sql);
  if (it == m_kept.end()) {
    if (m_kept.size() >= kMostKept) {
      m_kept.clear();
      // The count is shared by both stores, so emptying this one also makes the serial index start
      // anew, although its entries still exist.
      ++m_keptClears;
    }
    it = m_kept.emplace(std::string(sql), KeptSql{}).first;
  }
  it->second.stamp = *stamp;
  it->second.driverSql = std::move(driverSql);
  it->second.idle.reset();
  return &it->second;
}

std::unique_ptr<Statement> Database::PrepareSql(std::string_view sql) { return PrepareSql(sql, nullptr); }

std::unique_ptr<Statement> Database::PrepareSql(std::string_view sql, std::uint64_t* stamp) {
  // Stays 0 for a definition and where the driver gives no stamp; KeepIdle then simply drops the
  // statement.
  if (stamp) *stamp = 0;
  std::optional<DdlCommand> ddl;
  if (KeptSql* kept = KeptTranslation(sql, &ddl)) {
    // A caller without a stamp cannot give the statement back, so it gets a new one and the idle
    // one stays for others.
    if (!stamp) return PrepareStatement(kept->driverSql);
    // Taking the idle statement leaves its place empty, so a second user of the same text, while
    // the first still runs, gets a statement of its own.
    std::unique_ptr<Statement> stmt = kept->idle ? std::move(kept->idle) : PrepareStatement(kept->driverSql);
    *stamp = kept->stamp;
    return stmt;
  }
  // KeptTranslation has already parsed the definition into ddl, so it is not parsed again.
  if (ddl) return std::make_unique<DdlStatement>(*this, std::move(*ddl));
  return PrepareStatement(TranslateSql(sql));
}

void Database::KeepIdle(std::string_view sql, std::uint64_t stamp, std::unique_ptr<Statement> stmt) {
  if (stamp == 0 || !stmt) return;
  const auto it = m_kept.find(sql);
  // Each text keeps one idle statement. If two cursors on the same text close one after the other,
  // the first statement is kept and the second destroyed. Another stamp means the text was
  // translated anew since.
  if (it == m_kept.end() || it->second.stamp != stamp || it->second.idle) return;
  stmt->Reset();
  it->second.idle = std::move(stmt);
}

std::unique_ptr<Statement> Database::TakeByShape(std::string_view sql, std::unique_ptr<LiftedShapes>& shapes,
                                                 LiftedStatements kinds, LiftedValues& lifted, KeptSql*& kept) {
  if (!shapes) shapes = std::make_unique<LiftedShapes>(kinds);
  const LiftedLiterals* shape = shapes->LiftInto(sql, lifted.values, lifted.written);
  KeptSql* entry = shape ? KeptShape(sql, *shape) : nullptr;
  // Null sends the caller on to the text as written: nothing was lifted, the driver gives no
  // stamp, or the shape does not run with parameters.
  if (!entry || entry->driverSql.empty()) return nullptr;
  std::unique_ptr<Statement> stmt = std::move(entry->idle);
  if (!stmt) {
    // A text the engine refuses is refused as written, in the engine's words about it.
    try {
      stmt = PrepareStatement(entry->driverSql);
    } catch (const DbError&) {
      // Later texts of this shape skip the attempt for as long as the entry keeps its stamp.
      entry->driverSql.clear();
      return nullptr;
    }
  }
  const std::vector<Value>& values = lifted.values;
  if (stmt->ParamCount() != static_cast<int>(values.size())) ThrowParamCount(stmt->ParamCount(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Parameters count from 1, values from 0. If the 12 in "SELECT * FROM T WHERE A = 12" is
    // lifted, written[0] is {26, 2}, and the driver gets the value for parameter 1 together with
    // the text "12".
    const auto [at, length] = lifted.written[i];
    if (stmt->BindLifted(static_cast<int>(i + 1), values[i], sql.substr(at, length))) continue;
    // Read otherwise than written in: this text runs as written, the shape stays for others.
    if (!entry->idle) entry->idle = std::move(stmt);
    // The lifted values stay behind in `lifted`; both callers ignore them when they get no
    // statement.
    return nullptr;
  }
  // Points into the storage of `shapes`, which the next lift may overwrite; PrepareQuery therefore
  // copies the text into its key.
  lifted.shape = &shape->shape;
  kept = entry;
  return stmt;
}

std::unique_ptr<Statement> Database::PrepareQuery(std::string_view sql, bool withParams, QueryKey& key,
                                                  std::vector<Value>& lifted) {
  // On the path by text the shape stays empty, which is how KeepIdleQuery later knows which store
  // the statement came from.
  key = QueryKey();
  lifted.clear();
  if (!withParams) {
    LiftedValues shape;
    KeptSql* kept = nullptr;
    if (std::unique_ptr<Statement> stmt =
            TakeByShape(sql, m_liftedQueries, LiftedStatements::WritesAndSelects, shape, kept)) {
      key.stamp = kept->stamp;
      key.shape = *shape.shape;
      // Moving the vector leaves its elements where they are, so a text the driver bound in place
      // stays valid. The caller has to hold `lifted` unchanged for as long as it runs the
      // statement.
      lifted = std::move(shape.values);
      return stmt;
    }
  }
  return PrepareSql(sql, &key.stamp);
}

void Database::KeepIdleQuery(std::string_view sql, const QueryKey& key, std::unique_ptr<Statement> stmt) {
  if (key.shape.empty()) return KeepIdle(sql, key.stamp, std::move(stmt));
  if (key.stamp == 0 || !stmt) return;
  KeptShapeEntry* found = FoundShape(key.shape);
  // The rule of KeepIdle: the shape must still be kept under the same stamp and have no idle
  // statement yet, otherwise this one is destroyed.
  if (!found || found->second.stamp != key.stamp || found->second.idle) return;
  stmt->Reset();
  found->second.idle = std::move(stmt);
}

const std::vector<std::string>* Database::FieldsReadBefore(std::string_view sql) const {
  // Keyed by the text as written, values included, and independent of the schema stamp and of
  // Close. The pointer is good until NoteFieldsRead replaces or removes the entry.
  const auto it = m_fieldsRead.find(sql);
  return it == m_fieldsRead.end() ? nullptr : &it->second;
}

void Database::NoteFieldsRead(std::string_view sql, std::vector<std::string> fields) {
  // A program's walks are few texts; texts made anew for every call are not kept for long.
  constexpr std::size_t kTexts = 64;
  const auto it = m_fieldsRead.find(sql);
  if (fields.empty()) {
    if (it != m_fieldsRead.end()) m_fieldsRead.erase(it);
    return;
  }
  if (it != m_fieldsRead.end()) {
    it->second = std::move(fields);
    return;
  }
  // Only a new text can empty the store: with 64 kept, the 65th drops them all and then stands
  // alone, while a known text just gets its new list.
  if (m_fieldsRead.size() >= kTexts) m_fieldsRead.clear();
  m_fieldsRead.emplace(std::string(sql), std::move(fields));
}

void Database::ExecDdl(const DdlCommand& c) {
  switch (c.kind) {
    case DdlCommand::Kind::CreateTable: return CreateTable(c.definition);
    case DdlCommand::Kind::CreateIndex: return AddIndex(c.table, c.index);
    case DdlCommand::Kind::AlterTable: return AlterTable(c.table, c.clauses);
    case DdlCommand::Kind::DropTable: return DropTable(c.table);
    // Dropping an index leaves the switch because its table may have to be found first.
    case DdlCommand::Kind::DropIndex: break;
  }
  if (!c.table.empty()) return DropIndex(c.table, c.index.name);
  // Without a table: the one table that has an index of that name.
  std::string owner;
  for (const auto& table : TableNames()) {
    // The search does not stop at the first match, so that a second table with the same index name
    // is noticed and nothing is dropped. An empty index name matches no table and ends as
    // IndexNotFound.
    if (!DescribeTable(table).FindIndex(c.index.name) || c.index.name.empty()) continue;
    if (!owner.empty())
      throw DbError(DbErrorCode::SqlError, "SQL-Fehler: Index \"" + c.index.name + "\" gibt es in den Tabellen \"" +
                                               owner + "\" und \"" + table + "\"");
    owner = table;
  }
  if (owner.empty()) throw DbError(DbErrorCode::IndexNotFound, "Index \"" + c.index.name + "\" fehlt");
  DropIndex(owner, c.index.name);
}

std::int64_t Database::ExecSql(std::string_view sql, const std::vector<Value>& params, bool firstRowOnly) {
  std::optional<DdlCommand> ddl;
  std::unique_ptr<Statement> stmt;
  std::uint64_t stamp = 0;
  // Where the statement is kept: under its shape with its values bound, or under its text.
  // The values stay here until the statement has run (a driver may bind a text where it
  // lies); the buffers go back for the next call, a call made meanwhile starts empty.
  LiftedValues lifted = std::move(m_liftedValues);
  // The destructor returns the buffers on an exception as well. The move keeps the values at their
  // addresses, which matters because stmt is declared earlier and so is destroyed after this.
  struct GiveBack {
    LiftedValues& from;
    LiftedValues& to;
    ~GiveBack() { to = std::move(from); }
  } giveBack{lifted, m_liftedValues};
  KeptSql* kept = nullptr;
  // A server prepares every text: there selects run as statements share their shapes too.
  const LiftedStatements kinds =
      DialectOf(m_driverName) == SqlDialect::Firebird ? LiftedStatements::WritesAndSelects : LiftedStatements::Writes;
  // Texts called with parameters skip the shapes and are kept by their text.
  if (params.empty()) stmt = TakeByShape(sql, m_liftedShapes, kinds, lifted, kept);
  const bool byShape = stmt != nullptr;  // its lifted values bound
  if (byShape) {
    // Copied now, since a statement run meanwhile may renew the entry under another stamp; the
    // comparison at the end notices that.
    stamp = kept->stamp;
  } else if ((kept = KeptTranslation(sql, &ddl))) {
    stamp = kept->stamp;
    stmt = kept->idle ? std::move(kept->idle) : PrepareStatement(kept->driverSql);
  } else if (ddl) {
    stmt = std::make_unique<DdlStatement>(*this, std::move(*ddl));
  } else {
    stmt = PrepareStatement(TranslateSql(sql));
  }
  if (!byShape) {
    // Values bound by shape were counted in TakeByShape; here the caller's own are counted before
    // the first is bound, so a wrong number runs nothing.
    if (static_cast<int>(params.size()) != stmt->ParamCount()) ThrowParamCount(stmt->ParamCount(), params.size());
    for (std::size_t i = 0; i < params.size(); ++i) stmt->Bind(static_cast<int>(i + 1), params[i]);
  }
  // Taken before the first step: while the statement runs, a nested call may empty a store and
  // destroy the entry `kept` points to.
  const std::uint64_t clears = m_keptClears;
  std::int64_t changes = 0;
  // A statement without columns is run to its end even with firstRowOnly, so its changes are still
  // counted.
  if (firstRowOnly && stmt->ColumnCount() > 0) {
    stmt->Step();
  } else {
    // Rows are stepped over unread. A definition runs in the first Step, which returns false, and
    // reports 0 changes.
    while (stmt->Step()) {
    }
    changes = stmt->Changes();
  }
  // Kept again only while its text is kept under the same stamp (a statement run meanwhile
  // may have emptied the store: the entry is then gone, else it stands where it stood); a
  // failed one has gone by now.
  if (stamp != 0 && m_keptClears == clears && kept->stamp == stamp && !kept->idle) {
    stmt->Reset();
    kept->idle = std::move(stmt);
  }
  return changes;
}

std::vector<std::string> Database::TableNames() { return Conn().TableNames(); }
bool Database::TableExists(std::string_view table) { return Conn().ResolveTableName(table).has_value(); }
TableDef Database::DescribeTable(std::string_view table) { return Conn().Describe(table); }
void Database::CreateTable(const TableDef& def) { Conn().CreateTable(def); }
void Database::DropTable(std::string_view table) { Conn().DropTable(table); }
void Database::RenameTable(std::string_view from, std::string_view to) { Conn().RenameTable(from, to); }
void Database::EmptyTable(std::string_view table) { Conn().EmptyTable(table); }
void Database::AddIndex(std::string_view table, const IndexDef& index) { Conn().AddIndex(table, index); }
void Database::DropIndex(std::string_view table, std::string_view index) { Conn().DropIndex(table, index); }

void Database::AlterTable(std::string_view table, const std::vector<AlterClause>& clauses) {
  // An empty list returns before anything is asked of the connection.
  if (clauses.empty()) return;
  // Checked against the table as each earlier clause leaves it.
  TableDef def = DescribeTable(table);
  // The working copy lets clauses build on each other: adding a text field of size 10 and then
  // widening it to 20 passes, while widening it before it is added is refused as not found.
  for (const auto& c : clauses) {
    if (c.add) {
      CheckAddedField(def, c.field);
      def.fields.push_back(c.field);
    } else if (c.widen) {
      CheckWidenedField(def, c.field);
      def.fields[static_cast<std::size_t>(def.FieldIndex(c.field.name))].size = c.field.size;
    } else {
      CheckDroppedField(def, c.field.name);
      def.fields.erase(def.fields.begin() + def.FieldIndex(c.field.name));
    }
  }
  // The driver gets the whole list only after every clause has passed, under the table name from
  // the description rather than the one given; the working copy is then discarded.
  Conn().AlterTable(def.name, clauses);
}

ProcedureDef Database::DescribeProcedure(std::string_view name) { return Conn().DescribeProcedure(name); }

std::vector<std::string> Database::ProcedureNames() { return Conn().ProcedureNames(); }

std::vector<Value> Database::ExecuteProcedure(std::string_view name, const std::vector<Value>& inputs) {
  return Conn().ExecuteProcedure(name, inputs);
}

std::int64_t Database::GeneratorValue(std::string_view name, std::int64_t step) {
  return Conn().GeneratorValue(name, step);
}

void Database::AddField(std::string_view table, const FieldDef& field) { AlterTable(table, {AlterClause{true, field}}); }

void Database::DropField(std::string_view table, std::string_view field) {
  // AlterTable takes a clause that neither adds nor widens as a drop, so this relies on both flags
  // of a fresh AlterClause being false.
  AlterClause c;
  c.field.name = std::string(field);
  AlterTable(table, {c});
}

}  // namespace db
