// Reader of the engine configuration file.
#include "db/EngineConfig.h"

#include "db/Collation.h"
#include "db/DbError.h"

#include <fstream>
#include <sstream>

namespace db {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string Resolve(const std::string& baseDir, std::string_view path) {
  if (path.empty() || path.front() == '/' || baseDir.empty()) return std::string(path);
  return baseDir + "/" + std::string(path);
}

DbError LineError(int line, const std::string& what) {
  return DbError(DbErrorCode::InvalidValue,
                 "Engine-Konfiguration, Zeile " + std::to_string(line) + ": " + what);
}

}  // namespace

std::string AliasDef::Param(std::string_view key) const {
  const auto it = params.find(UpperText(key));
  return it == params.end() ? std::string() : it->second;
}

EngineConfig EngineConfig::Load(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DbError(DbErrorCode::IoError, "Engine-Konfiguration \"" + file + "\" nicht lesbar");
  std::ostringstream text;
  text << in.rdbuf();
  const auto slash = file.rfind('/');
  return Parse(text.str(), slash == std::string::npos ? std::string(".") : file.substr(0, slash));
}

EngineConfig EngineConfig::Parse(std::string_view text, const std::string& baseDir) {
  EngineConfig config;
  AliasDef* current = nullptr;
  int lineNo = 0;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    std::string_view line = Trim(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNo;
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[') {
      if (line.back() != ']' || line.size() < 3) throw LineError(lineNo, "Abschnitt ohne Namen");
      AliasDef alias;
      alias.name = std::string(Trim(line.substr(1, line.size() - 2)));
      config.AddAlias(std::move(alias));
      current = &config.m_aliases.back();
      for (auto& a : config.m_aliases)
        if (SameText(a.name, current->name)) current = &a;
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) throw LineError(lineNo, "\"=\" fehlt");
    const std::string key = UpperText(Trim(line.substr(0, eq)));
    const std::string value(Trim(line.substr(eq + 1)));
    if (key == "PASSWORD") throw LineError(lineNo, "Kennwörter werden nur bei der Anmeldung angegeben");
    if (!current) {
      if (key == "NETDIR") config.netDir = Resolve(baseDir, value);
      else if (key == "PRIVATEDIR") config.privateDir = Resolve(baseDir, value);
      else throw LineError(lineNo, "unbekannter Schlüssel " + key);
      continue;
    }
    if (key == "DRIVER") current->driver = LowerText(value);
    else current->params[key] = key == "PATH" ? Resolve(baseDir, value) : value;
  }
  for (const auto& a : config.m_aliases)
    if (a.driver.empty())
      throw DbError(DbErrorCode::InvalidValue, "Engine-Konfiguration: Alias " + a.name + " ohne DRIVER");
  return config;
}

void EngineConfig::AddAlias(AliasDef alias) {
  for (auto& a : m_aliases) {
    if (!SameText(a.name, alias.name)) continue;
    a = std::move(alias);
    return;
  }
  m_aliases.push_back(std::move(alias));
}

const AliasDef* EngineConfig::FindAlias(std::string_view name) const {
  for (const auto& a : m_aliases)
    if (SameText(a.name, name)) return &a;
  return nullptr;
}

std::vector<std::string> EngineConfig::AliasNames() const {
  std::vector<std::string> names;
  for (const auto& a : m_aliases) names.push_back(a.name);
  return names;
}

}  // namespace db

#ifndef __OPTIMIZE__
template class std::vector<db::AliasDef>;
#endif
