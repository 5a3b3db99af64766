// The System component's command words. Writing Order cuts the first word, turns it into
// English and looks it up, lower case, in this table; the handler gets the rest of the text.
// The table starts empty: the command sets register their words at start-up (the run-time's
// own in system/SystemCommandSet.h; the designer replaces "edit").
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kv {

class TKVSystem;

// rest: the text after the command word, as CutNextToken left it.
using SystemCommand = std::function<void(TKVSystem& system, std::string& rest)>;

// Registers the handler of a lower-case English word; a word registered again takes the
// new handler.
void RegisterSystemCommand(std::string_view word, SystemCommand handler);
void UnregisterSystemCommand(std::string_view word);
[[nodiscard]] const SystemCommand* FindSystemCommand(std::string_view word);

// Runs one command text. A word without handler raises "Befehl "<WORD>" unbekannt", WORD
// being the English word in upper case.
void RunSystemCommand(TKVSystem& system, const std::string& text);

// What Order reads back of a command text: the text itself, except that a login keeps
// neither its password nor anything after the user name.
[[nodiscard]] std::string OrderTextToKeep(const std::string& text);

// The arguments of "login <alias> <user> <password>". Alias and user are words; the password
// is everything after the one separator that ends the user name, so that blanks, commas and
// colons in it reach the engine unchanged.
struct LoginArguments {
  std::string alias;
  std::string user;
  std::string password;
};
[[nodiscard]] LoginArguments CutLoginArguments(std::string rest);

}  // namespace kv
