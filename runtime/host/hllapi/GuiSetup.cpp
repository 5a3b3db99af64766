// GUISetup.ini (GuiSetup.h).
#include "host/hllapi/GuiSetup.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/AnsiCase.h"
#include "base/NumberText.h"
#include "base/WinPath.h"

namespace kv::hllapi {
namespace {

// Carriage returns count as blanks because the file is read in binary mode, where getline leaves
// them at the end of each CRLF line. A text of blanks alone gives an empty string.
std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

// A private-profile integer: the value when it is a number, else the default.
int IntegerOr(const std::map<std::string, std::string>& section, const std::string& key, int fallback) {
  const auto it = section.find(key);
  if (it == section.end()) return fallback;
  std::int32_t v = 0;
  return base::TryStrToInt(it->second, v) ? v : fallback;
}

}  // namespace

// The address is written only after every check has passed, so on false the caller's value is
// unchanged. "host1" alone keeps port 23 and an empty device; words after the third are ignored.
bool ParseHostAddress(std::string_view text, HostAddress& address) {
  std::istringstream in{std::string(text)};
  std::string host, port, device;
  in >> host >> port >> device;
  if (host.empty()) return false;
  HostAddress a;
  a.host = host;
  if (!port.empty()) {
    std::int32_t p = 0;
    // The range is checked before the cast, which would otherwise turn 65559 into 23.
    if (!base::TryStrToInt(port, p) || p <= 0 || p > 65535) return false;
    a.port = static_cast<std::uint16_t>(p);
  }
  a.device = device;
  address = a;
  return true;
}

GuiSetup ParseGuiSetup(std::string_view text, std::vector<std::string>* warnings) {
  if (text.size() > kGuiSetupReadLimit) text = text.substr(0, kGuiSetupReadLimit);
  GuiSetup setup;
  std::map<std::string, std::string> router;
  std::string section;
  std::istringstream in{std::string(text)};
  std::string line;
  auto warn = [&](const std::string& why) {
    if (warnings != nullptr) warnings->push_back(why);
  };
  while (std::getline(in, line)) {
    const std::string t = Trimmed(line);
    if (t.empty() || t[0] == ';') continue;
    if (t.front() == '[') {
      // For "[Router]" the bracket is found at 7, so 6 characters are taken; without a closing
      // bracket the rest of the line is the name.
      section = base::AnsiUpperCase(Trimmed(t.substr(1, t.find(']') == std::string::npos ? std::string::npos : t.find(']') - 1)));
      continue;
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Trimmed(t.substr(0, eq)), value = Trimmed(t.substr(eq + 1));
    if (section == "ROUTER") {
      router.emplace(base::AnsiUpperCase(key), value);  // the first of a key counts
    } else if (section == "SITZUNGEN") {
      HostAddress a;
      if (key.size() != 1 || !std::isalpha(static_cast<unsigned char>(key[0])) || !ParseHostAddress(value, a)) {
        // The literal is split after \xFC because a hex escape takes in every hex digit that
        // follows, here the "be" of the next part.
        warn("GUISetup.ini, Sitzungen: Zeile \"" + t + "\" \xFC" "bergangen");
        continue;
      }
      // The letter is stored in lower case, so "A" and "a" are one key, and emplace keeps the
      // first entry.
      setup.sessions.emplace(base::AnsiLowerChar(key[0]), a);
    } else if (section == "PROFILE") {
      HostAddress a;
      if (key.empty() || !ParseHostAddress(value, a)) {
        warn("GUISetup.ini, Profile: Zeile \"" + t + "\" \xFC" "bergangen");
        continue;
      }
      setup.profiles.emplace(base::AnsiUpperCase(key), a);
    }
  }
  // Router keys are evaluated only after the last line, because the path's key depends on the ID,
  // which may stand below it: ID 2 selects PATH2.
  setup.router = IntegerOr(router, "ID", 0);
  const auto path = router.find("PATH" + std::to_string(setup.router));
  if (path != router.end()) setup.libraryFolder = path->second;
  setup.emulation = IntegerOr(router, "EMULATION", 5250);
  return setup;
}

GuiSetup ReadGuiSetup() {
  std::string text;
  try {
    const std::string path = base::MapWinPath(base::WindowsDirectory() + "\\GUISetup.ini");
    std::ifstream file(path, std::ios::binary);
    if (file) {
      text.resize(kGuiSetupReadLimit);
      file.read(text.data(), static_cast<std::streamsize>(text.size()));
      // Shrinks the buffer to the bytes really read; a file shorter than the limit is the normal
      // case.
      text.resize(static_cast<std::size_t>(file.gcount()));
    }
  } catch (const std::exception&) {
    // Empty text parses to the defaults, so an exception here has the same result as a missing
    // file.
    text.clear();
  }
  std::vector<std::string> warnings;
  GuiSetup setup = ParseGuiSetup(text, &warnings);
  for (const std::string& w : warnings) std::fprintf(stderr, "%s\n", w.c_str());
  return setup;
}

}  // namespace kv::hllapi
