// The session: databases by name over the configuration's aliases.
#include "db/Session.h"

#include "base/Cp1252.h"
#include "base/Errors.h"
#include "base/WinPath.h"
#include "db/Collation.h"
#include "db/DbError.h"
#include "db/sqlite/SqliteDriver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace db {
namespace {

// The sessions alive, each with the process that made it. A process that ends by std::exit
// (the test driver, an error exit) leaves them open; the client libraries' own shutdown then
// meets attachments with open statements, which the Firebird client does not survive. The
// exit hook closes them first; a forked child leaves its parent's connections alone.
struct LiveSessions {
  std::mutex mutex;
  std::vector<std::pair<Session*, pid_t>> sessions;
};

LiveSessions& Live() {
  static LiveSessions live;
  return live;
}

void CloseLiveSessions() {
  LiveSessions& live = Live();
  std::lock_guard lock(live.mutex);
  for (auto it = live.sessions.rbegin(); it != live.sessions.rend(); ++it)
    if (it->second == getpid()) it->first->CloseForExit();
}

void AddLiveSession(Session* session) {
  LiveSessions& live = Live();  // made before the hook, so that it outlives it
  static const bool hooked = std::atexit(CloseLiveSessions) == 0;
  (void)hooked;
  std::lock_guard lock(live.mutex);
  live.sessions.emplace_back(session, getpid());
}

void RemoveLiveSession(Session* session) {
  LiveSessions& live = Live();
  std::lock_guard lock(live.mutex);
  std::erase_if(live.sessions, [session](const auto& entry) { return entry.first == session; });
}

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
    : m_config(std::move(config)), m_netDir(m_config.netDir), m_privateDir(m_config.privateDir) {
  AddLiveSession(this);
}

Session::~Session() {
  RemoveLiveSession(this);
  // Databases close their cursors; later databases first.
  while (!m_databases.empty()) m_databases.pop_back();
}

void Session::CloseForExit() noexcept {
  for (auto it = m_databases.rbegin(); it != m_databases.rend(); ++it) (*it)->CloseForExit();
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
