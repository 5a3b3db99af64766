// Section "TN400" of the run-time's INI file (the program path with ".INI" for its
// extension): window place, font size, the nine colours and the host. Integers are decimal
// or "0x" followed by hexadecimal digits; a value that is neither keeps the default.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kv::tn5250 {

struct Tn400Settings {
  // By key as written in the section ("FontSize", "Left", "Top", "Black", "Blink", "Blue",
  // "Green", "Pink", "Red", "Turquoise", "White", "Yellow"), matched without case.
  std::map<std::string, std::int32_t> integers;
  std::string sysName;
  std::optional<std::int32_t> Integer(const std::string& key) const;
};

// The section from the text of an INI file.
Tn400Settings ParseTn400Settings(std::string_view iniText);
// The INI file beside the program: its name with the extension replaced by ".INI".
std::string Tn400IniPath(const std::string& programPath);
// The file's section; defaults when it does not exist.
Tn400Settings ReadTn400Settings(const std::string& path);

}  // namespace kv::tn5250
