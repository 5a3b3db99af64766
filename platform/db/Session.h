// The engine's session: the aliases of the installation's configuration, the databases
// open by name, the network and the private directory. One per program.
#pragma once

#include "db/Database.h"
#include "db/EngineConfig.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db {

class Session {
public:
  explicit Session(EngineConfig config);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  const EngineConfig& Config() const { return m_config; }

  // The database of that name (case-insensitive) or null.
  Database* FindDatabase(std::string_view name);
  // The database of that name, made when missing, not connected: an alias of the
  // configuration, or a directory (a name holding "/" or "\"), which the sqlite driver
  // serves; a Windows path is mapped by base::MapWinPath. Throws DbError AliasNotFound, or
  // IoError for a path that cannot be mapped.
  Database& GetDatabase(std::string_view name);
  // GetDatabase and Open.
  Database& OpenDatabase(std::string_view name);
  // Whether a directory named as a database holds one already: the sqlite driver makes its
  // file at the first open, so a caller that must not create one asks first.
  static bool DirectoryHoldsDatabase(std::string_view name);
  // Closes and forgets the database of that name; AliasNotFound when none is open.
  void CloseDatabase(std::string_view name);

  // Closes every database for the process's end (Database::CloseForExit), later ones
  // first; they stay known. Run for every live session when the process ends by std::exit,
  // before the client libraries shut down.
  void CloseForExit() noexcept;

  // The configuration's parameters of an alias ("PATH", "SERVER NAME", "USER NAME").
  // Throws DbError AliasNotFound.
  const AliasDef& Alias(std::string_view name) const;

  const std::string& NetFileDir() const { return m_netDir; }
  void SetNetFileDir(std::string dir) { m_netDir = std::move(dir); }
  // The directory of temporary tables; must exist. Throws DbError IoError and keeps the
  // old one otherwise.
  const std::string& PrivateDir() const { return m_privateDir; }
  void SetPrivateDir(std::string dir);

private:
  EngineConfig m_config;
  std::string m_netDir;
  std::string m_privateDir;
  std::vector<std::unique_ptr<Database>> m_databases;
};

}  // namespace db
