/*
 * Runs transaction, login and logoff commands against the engine session's databases, each found
 * by its alias. Transactions and logoff share one lookup that accepts only a connected database,
 * while login takes the database in either state and opens it anew. A failed lookup or an unknown
 * isolation word is raised as a RuntimeError.
 */
#include "system/DatabaseCommands.h"

#include "base/AnsiCase.h"
#include "base/WinPath.h"
#include "core/InstallationLogin.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "data/DataFile.h"

namespace kv {
namespace {

struct IsolationWord {
  std::string_view word;
  db::Isolation level;
};
constexpr IsolationWord kIsolations[] = {{"tidirtyread", db::Isolation::DirtyRead},
                                         {"tireadcommitted", db::Isolation::ReadCommitted},
                                         {"tirepeatableread", db::Isolation::RepeatableRead}};

db::Database& OpenDatabaseOf(std::string_view alias) {
  db::Database* database = EngineSession().FindDatabase(alias);
  // An unknown alias and a known but closed database give the same message.
  if (database == nullptr || !database->Connected()) throw RuntimeError("Alias nicht gefunden");
  return *database;
}

}  // namespace

void StartTransaction(std::string_view alias, std::string_view isolationWord) {
  const std::string isolation = base::AnsiLowerCase(TranslateToEnglish(isolationWord));
  for (const auto& [word, level] : kIsolations) {
    if (word != isolation) continue;
    // The alias is looked up only after the word has matched, so a bad isolation word is reported
    // first.
    OpenDatabaseOf(alias).StartTransaction(level);
    return;
  }
  throw RuntimeError("unbekannter Transisolationsmodus");
}

void CommitTransaction(std::string_view alias) { OpenDatabaseOf(alias).Commit(); }
void RollbackTransaction(std::string_view alias) { OpenDatabaseOf(alias).Rollback(); }

void Login(std::string_view alias, const std::string& user, const std::string& password) {
  db::Database& database = EngineSession().GetDatabase(alias);
  // Closed first, so that Open below connects with the new parameters; if a later step throws, the
  // former connection is already gone.
  database.Close();
  // The installation's SQL login completes what the module left empty (its password never
  // passes through module variables).
  std::string name = user;
  std::string secret = password;
  CompleteLogin(name, secret);
  database.SetParam("USER NAME", name);
  database.SetParam("PASSWORD", secret);
  database.Open();
}

void Logoff(std::string_view alias) { OpenDatabaseOf(alias).Close(); }

void SetPrivateDirectory(std::string_view winPath) { EngineSession().SetPrivateDir(base::MapWinPath(winPath)); }

}  // namespace kv
