// The System component's commands on the engine's databases: transactions, login and
// logoff by alias, and the private directory of temporary tables.
#pragma once

#include <string>
#include <string_view>

namespace kv {

// "tidirtyread", "tireadcommitted", "tirepeatableread" (German words translated first);
// any other: "unbekannter Transisolationsmodus".
void StartTransaction(std::string_view alias, std::string_view isolationWord);
void CommitTransaction(std::string_view alias);
void RollbackTransaction(std::string_view alias);
// The database of that name (made when missing) connects again with user and password.
// The password goes to the engine only; no text raised here holds it.
void Login(std::string_view alias, const std::string& user, const std::string& password);
void Logoff(std::string_view alias);
void SetPrivateDirectory(std::string_view winPath);

}  // namespace kv
