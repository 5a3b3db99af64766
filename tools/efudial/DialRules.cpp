// The dialler's rules (DialRules.h).
#include "DialRules.h"

#include "base/AnsiCase.h"
#include "base/Process.h"

namespace efudial {

bool DiallableNumber(std::string_view number) {
  if (number.empty()) return false;
  for (const char c : number)
    if (!((c >= '0' && c <= '9') || c == ',' || c == '.')) return false;
  return true;
}

std::string FirstLine(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  return std::string(text.substr(0, end));
}

std::string SettingsCommand(std::string_view settings) {
  constexpr std::string_view kKey = "COMMAND=";
  while (!settings.empty()) {
    const std::size_t end = settings.find('\n');
    std::string line(settings.substr(0, end));
    settings.remove_prefix(end == std::string_view::npos ? settings.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < kKey.size() || base::AnsiUpperCase(line.substr(0, kKey.size())) != kKey) continue;
    const std::string value = line.substr(kKey.size());
    if (value.find_first_not_of(" \t") != std::string::npos) return value;
  }
  return kDefaultCommand;
}

std::string DefaultSettings() {
  return std::string("; The command that dials a number: {nummer} stands for it. It starts without a shell.\n"
                     "COMMAND=") +
         kDefaultCommand + "\n";
}

std::vector<std::string> DialArguments(const std::string& command, const std::string& number) {
  const base::CommandLine line = base::SplitCommandLine(command);
  if (line.program.empty()) return {};
  std::vector<std::string> words = {line.program};
  words.insert(words.end(), line.arguments.begin(), line.arguments.end());
  constexpr std::string_view kPlace = "{nummer}";
  for (std::string& word : words)
    for (std::size_t at = 0; (at = word.find(kPlace, at)) != std::string::npos; at += number.size())
      word.replace(at, kPlace.size(), number);
  return words;
}

}  // namespace efudial
