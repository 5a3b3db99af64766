// The installation's engine configuration: which aliases exist, the driver of each and
// its directory or server database, and the engine's network and private directories.
// A small text file of ours, read once at start:
//
//   # comment
//   NETDIR=net              engine-wide settings before the first section
//   PRIVATEDIR=/tmp/kv
//   [TOVDATEN]              one section per alias
//   DRIVER=sqlite
//   PATH=daten              relative paths count from the file's directory
//   [TOVSQL]
//   DRIVER=firebird
//   SERVER NAME=127.0.0.1:/var/lib/firebird/data/tov.fdb
//   USER NAME=TOV
//
// Keys are case-insensitive. A PASSWORD line is refused: passwords come at login only.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace db {

struct AliasDef {
  std::string name;
  std::string driver;                         // "sqlite" or "firebird"
  std::map<std::string, std::string> params;  // upper-case keys: "PATH", "SERVER NAME", "USER NAME"

  std::string Param(std::string_view key) const;  // "" when absent
};

class EngineConfig {
public:
  // Throws DbError IoError naming the file, or InvalidValue naming the line.
  static EngineConfig Load(const std::string& file);
  static EngineConfig Parse(std::string_view text, const std::string& baseDir);

  void AddAlias(AliasDef alias);  // replaces an alias of the same name
  const AliasDef* FindAlias(std::string_view name) const;  // case-insensitive
  std::vector<std::string> AliasNames() const;

  std::string netDir;
  std::string privateDir;

private:
  std::vector<AliasDef> m_aliases;
};

}  // namespace db

// Compiled once, in kv_db (EngineConfig.cpp), like the vectors of db/Types.h.
#ifndef __OPTIMIZE__
extern template class std::vector<db::AliasDef>;
#endif
