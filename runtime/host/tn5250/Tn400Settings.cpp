// Section "TN400" (Tn400Settings.h).
#include "host/tn5250/Tn400Settings.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/AnsiCase.h"
#include "base/NumberText.h"

namespace kv::tn5250 {
namespace {

// Reads section "TN400" from INI text into a Tn400Settings. ReadTn400Settings finds and loads the
// file, ParseTn400Settings goes through its lines, and IntegerOf decides which values count as
// numbers. Keys are upper-cased both when stored and when looked up, which makes the match
// independent of case.
std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

std::optional<std::int32_t> IntegerOf(const std::string& text) {
  std::int32_t value = 0;
  // "0x1F" is handed on as "$1F", the Pascal form of a hexadecimal number. The limit of 10
  // characters allows eight digits, as many as 32 bits hold. A value written with "$" itself is
  // refused below.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    if (text.size() > 10 || !base::TryStrToInt("$" + text.substr(2), value)) return std::nullopt;
    return value;
  }
  if (text.empty() || text[0] == '$' || !base::TryStrToInt(text, value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int32_t> Tn400Settings::Integer(const std::string& key) const {
  const auto it = integers.find(base::AnsiUpperCase(key));
  if (it == integers.end()) return std::nullopt;
  return it->second;
}

Tn400Settings ParseTn400Settings(std::string_view iniText) {
  Tn400Settings settings;
  std::istringstream in{std::string(iniText)};
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    const std::string t = Trimmed(line);
    if (t.empty() || t[0] == ';') continue;
    if (t.front() == '[') {
      // For "[TN400]" the bracket is at 6, so 5 characters are taken. Without a closing bracket
      // the count runs past the end and substr takes the rest of the line.
      inSection = base::AnsiSameText(Trimmed(t.substr(1, t.find(']') - 1)), "TN400");
      continue;
    }
    const std::size_t eq = t.find('=');
    if (!inSection || eq == std::string::npos) continue;
    const std::string key = base::AnsiUpperCase(Trimmed(t.substr(0, eq)));
    const std::string value = Trimmed(t.substr(eq + 1));
    if (key == "SYSNAME") {
      settings.sysName = value;
    } else if (auto n = IntegerOf(value)) {
      // A key that occurs twice keeps its last valid number.
      settings.integers[key] = *n;
    }
  }
  return settings;
}

std::string Tn400IniPath(const std::string& programPath) {
  return std::filesystem::path(programPath).replace_extension(".INI").string();
}

Tn400Settings ReadTn400Settings(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // The name's case as Windows would not care about it: TN400 settings in kvwin32.ini.
    const std::filesystem::path p(path);
    std::error_code ec;
    // With ec a directory that cannot be opened gives an empty loop instead of an exception, and
    // the defaults are returned.
    for (const auto& entry : std::filesystem::directory_iterator(p.parent_path().empty() ? "." : p.parent_path(), ec)) {
      if (base::AnsiSameText(entry.path().filename().string(), p.filename().string())) {
        // A successful open also clears the failure left by the first attempt, which the check
        // after the loop relies on.
        in.open(entry.path(), std::ios::binary);
        break;
      }
    }
    if (!in) return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseTn400Settings(text.str());
}

}  // namespace kv::tn5250
