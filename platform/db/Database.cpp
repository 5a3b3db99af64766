// Databases: connecting through the driver, transactions, definitions and statements.
#include "db/Database.h"

#include "db/Collation.h"
#include "db/DbError.h"
#include "db/Driver.h"
#include "db/SqlTranslator.h"

#include <algorithm>

namespace db {

Database::Database(std::string name, std::string driverName, std::string directory, std::string serverDatabase)
    : m_name(std::move(name)),
      m_driverName(std::move(driverName)),
      m_directory(std::move(directory)),
      m_serverDatabase(std::move(serverDatabase)) {}

Database::~Database() { Close(); }

void Database::SetParam(std::string_view key, std::string value) {
  const std::string k = UpperText(key);
  if (k == "USER NAME") m_user = std::move(value);
  else if (k == "PASSWORD") m_password = std::move(value);
  else throw DbError(DbErrorCode::InvalidValue, "Datenbank \"" + m_name + "\": unbekannter Parameter " + k);
}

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
  m_connection = driver->Connect(target);
}

void Database::Close() {
  // Closing a cursor unlinks it; work on a copy.
  const auto links = m_links;
  for (DataSetLink* link : links) link->CloseForDatabase();
  m_links.clear();
  m_connection.reset();  // the driver rolls back what is still open
}

Connection& Database::Conn() {
  Open();
  return *m_connection;
}

void Database::Link(DataSetLink* link) { m_links.push_back(link); }

void Database::Unlink(DataSetLink* link) { std::erase(m_links, link); }

void Database::StartTransaction(Isolation isolation) { Conn().StartTransaction(isolation); }

void Database::Commit() {
  if (!m_connection) throw DbError(DbErrorCode::NotInTransaction, "Keine Transaktion aktiv");
  m_connection->Commit();
}

void Database::Rollback() {
  if (!m_connection) throw DbError(DbErrorCode::NotInTransaction, "Keine Transaktion aktiv");
  m_connection->Rollback();
}

bool Database::InTransaction() const { return m_connection && m_connection->InTransaction(); }

std::unique_ptr<Statement> Database::PrepareStatement(std::string_view sql) { return Conn().Prepare(sql); }

std::string Database::TranslateSql(std::string_view sql) {
  Connection& conn = Conn();
  const SqlDialect dialect = SameText(m_driverName, "firebird") ? SqlDialect::Firebird : SqlDialect::Sqlite;
  return db::TranslateSql(sql, dialect, [&conn](std::string_view name) -> std::optional<TableDef> {
    const auto stored = conn.ResolveTableName(name);
    if (!stored) return std::nullopt;
    return conn.Describe(*stored);
  });
}

std::unique_ptr<Statement> Database::PrepareSql(std::string_view sql) { return PrepareStatement(TranslateSql(sql)); }

std::int64_t Database::ExecSql(std::string_view sql, const std::vector<Value>& params) {
  auto stmt = PrepareSql(sql);
  if (static_cast<int>(params.size()) != stmt->ParamCount())
    throw DbError(DbErrorCode::InvalidValue, "SQL: " + std::to_string(stmt->ParamCount()) +
                                                 " Parameter erwartet, " + std::to_string(params.size()) + " gegeben");
  for (std::size_t i = 0; i < params.size(); ++i) stmt->Bind(static_cast<int>(i + 1), params[i]);
  while (stmt->Step()) {
  }
  return stmt->Changes();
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

}  // namespace db
