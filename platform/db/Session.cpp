// The session: databases by name over the configuration's aliases.
#include "db/Session.h"

#include "base/Cp1252.h"
#include "base/Errors.h"
#include "base/WinPath.h"
#include "db/Collation.h"
#include "db/DbError.h"
#include "db/sqlite/SqliteDriver.h"

#include <sys/stat.h>

namespace db {
namespace {

bool IsDirectoryName(std::string_view name) { return name.find_first_of("/\\") != std::string_view::npos; }

bool DirectoryExists(const std::string& dir) {
  struct stat st {};
  return ::stat(base::Cp1252ToUtf8(dir).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A directory named as a database: a Windows path (drive letter, share, backslashes) goes
// through the drive and share tables like every other path; the driver takes Windows-1252.
std::string DirectoryOf(std::string_view name) {
  try {
    return base::NativeToCp1252(base::MapWinPath(name));
  } catch (const base::IoError& e) {
    throw DbError(DbErrorCode::IoError, e.what());
  }
}

}  // namespace

Session::Session(EngineConfig config)
    : m_config(std::move(config)), m_netDir(m_config.netDir), m_privateDir(m_config.privateDir) {}

Session::~Session() {
  // Databases close their cursors; later databases first.
  while (!m_databases.empty()) m_databases.pop_back();
}

Database* Session::FindDatabase(std::string_view name) {
  for (auto& db : m_databases)
    if (SameText(db->Name(), name)) return db.get();
  return nullptr;
}

const AliasDef& Session::Alias(std::string_view name) const {
  if (const AliasDef* alias = m_config.FindAlias(name)) return *alias;
  throw DbError(DbErrorCode::AliasNotFound, "Alias \"" + std::string(name) + "\" nicht gefunden");
}

Database& Session::GetDatabase(std::string_view name) {
  if (Database* db = FindDatabase(name)) return *db;
  std::unique_ptr<Database> db;
  if (const AliasDef* alias = m_config.FindAlias(name)) {
    db = std::make_unique<Database>(std::string(name), alias->driver, alias->Param("PATH"), alias->Param("SERVER NAME"));
    if (const std::string user = alias->Param("USER NAME"); !user.empty()) db->SetParam("USER NAME", user);
  } else if (IsDirectoryName(name)) {
    db = std::make_unique<Database>(std::string(name), "sqlite", DirectoryOf(name), std::string());
  } else {
    throw DbError(DbErrorCode::AliasNotFound, "Alias \"" + std::string(name) + "\" nicht gefunden");
  }
  m_databases.push_back(std::move(db));
  return *m_databases.back();
}

Database& Session::OpenDatabase(std::string_view name) {
  Database& db = GetDatabase(name);
  db.Open();
  return db;
}

bool Session::DirectoryHoldsDatabase(std::string_view name) {
  struct stat st {};
  const std::string file = base::Cp1252ToUtf8(DirectoryOf(name)) + "/" + sqlite::kDatabaseFile;
  return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void Session::CloseDatabase(std::string_view name) {
  for (auto it = m_databases.begin(); it != m_databases.end(); ++it) {
    if (!SameText((*it)->Name(), name)) continue;
    m_databases.erase(it);
    return;
  }
  throw DbError(DbErrorCode::AliasNotFound, "Alias \"" + std::string(name) + "\" nicht gefunden");
}

void Session::SetPrivateDir(std::string dir) {
  if (!DirectoryExists(dir))
    throw DbError(DbErrorCode::IoError, "Verzeichnis \"" + dir + "\" existiert nicht");
  m_privateDir = std::move(dir);
}

}  // namespace db
