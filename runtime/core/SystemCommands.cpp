#include "core/SystemCommands.h"

#include <map>

#include "base/AnsiCase.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"

namespace kv {
namespace {

constexpr std::string_view kWordEnd = " ,:";
constexpr std::string_view kLeadingSkip = " \",.:";
constexpr std::string_view kTrailingSkip = "\",.:;";

std::map<std::string, SystemCommand, std::less<>>& Table() {
  static std::map<std::string, SystemCommand, std::less<>> table;
  return table;
}

// One word as CutNextToken takes it, but the text after its end keeps everything except
// the single separator that ended it.
std::string CutWordKeepingRest(std::string& text) {
  const std::size_t start = text.find_first_not_of(kLeadingSkip);
  if (start == std::string::npos) {
    text.clear();
    return {};
  }
  const std::size_t end = text.find_first_of(kWordEnd, start);
  std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  const std::size_t last = word.find_last_not_of(kTrailingSkip);
  word.resize(last == std::string::npos ? 0 : last + 1);
  text.erase(0, end == std::string::npos ? text.size() : end + 1);
  return word;
}

}  // namespace

void RegisterSystemCommand(std::string_view word, SystemCommand handler) {
  Table().insert_or_assign(base::AnsiLowerCase(word), std::move(handler));
}

void UnregisterSystemCommand(std::string_view word) {
  const auto found = Table().find(base::AnsiLowerCase(word));
  if (found != Table().end()) Table().erase(found);
}

const SystemCommand* FindSystemCommand(std::string_view word) {
  const auto found = Table().find(word);
  return found != Table().end() ? &found->second : nullptr;
}

void RunSystemCommand(TKVSystem& system, const std::string& text) {
  std::string rest = text;
  const std::string word = CutOrderCommand(rest);
  const SystemCommand* command = FindSystemCommand(word);
  if (command == nullptr) throw RuntimeError("Befehl \"" + base::AnsiUpperCase(word) + "\" unbekannt");
  // A copy: a handler may register commands (the designer's "edit") while it runs.
  const SystemCommand handler = *command;
  handler(system, rest);
}

std::string OrderTextToKeep(const std::string& text) {
  std::string rest = text;
  if (CutOrderCommand(rest) != "login") return text;
  const LoginArguments login = CutLoginArguments(rest);
  std::string kept = text.substr(0, text.size() - rest.size());
  while (!kept.empty() && kept.back() == ' ') kept.pop_back();
  for (const std::string* word : {&login.alias, &login.user})
    if (!word->empty()) kept += " " + *word;
  return kept;
}

LoginArguments CutLoginArguments(std::string rest) {
  LoginArguments login;
  CutNextToken(rest, login.alias);
  // CutNextToken would drop the separators after the user name and cut the password at
  // its first blank, comma or colon.
  const std::size_t start = rest.find_first_not_of(' ');
  rest.erase(0, start == std::string::npos ? rest.size() : start);
  login.user = CutWordKeepingRest(rest);
  login.password = std::move(rest);
  return login;
}

}  // namespace kv
