// Reader of the run-time's settings file; the format is in RunSettings.h.
#include "base/RunSettings.h"

#include "base/AnsiCase.h"
#include "base/Cp1252.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

namespace base {
namespace {

// A settings file is a few dozen lines; anything far larger is not one.
constexpr std::uintmax_t kMaxRunSettingsBytes = 1 << 20;

enum class RsSection { None, Drives, Windows, Shares, Programs, Verbs, Printers, Bins, Ports, ThinClient, Unknown };

constexpr struct {
  const char* name;
  RsSection section;
} kRsSections[] = {
    {"DRIVES", RsSection::Drives},     {"WINDOWS", RsSection::Windows}, {"SHARES", RsSection::Shares},
    {"PROGRAMS", RsSection::Programs}, {"VERBS", RsSection::Verbs},     {"PRINTERS", RsSection::Printers},
    {"BINS", RsSection::Bins},         {"PORTS", RsSection::Ports},     {"THINCLIENT", RsSection::ThinClient},
};

std::string_view RsTrim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool RsHasControl(std::string_view s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return true;
  return false;
}

// A native directory of the file: relative ones count from the file's directory.
std::string RsDirectory(std::string_view value, const std::string& baseDir) {
  std::filesystem::path path(std::string{value});
  if (path.is_relative() && !baseDir.empty()) path = std::filesystem::path(baseDir) / path;
  std::string out = path.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

// The words of an argument vector: blanks separate, "..." keeps blanks, "" inside quotes is a
// quote. Nullopt when a quote stays open.
std::optional<std::vector<std::string>> RsWords(std::string_view s) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i == s.size()) break;
    std::string word;
    bool quoted = false;
    for (; i < s.size(); ++i) {
      const char c = s[i];
      if (quoted) {
        if (c != '"') word += c;
        else if (i + 1 < s.size() && s[i + 1] == '"') word += c, ++i;
        else quoted = false;
      } else if (c == '"') {
        quoted = true;
      } else if (c == ' ' || c == '\t') {
        break;
      } else {
        word += c;
      }
    }
    if (quoted) return std::nullopt;
    words.push_back(std::move(word));
  }
  return words;
}

bool RsDriveLetter(std::string_view key) {
  return key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= 'a' && key[0] <= 'z'));
}

// "\\server\share" into its two names; false for any other form.
bool RsShareName(std::string_view key, std::string& server, std::string& share) {
  if (key.size() < 5 || key[0] != '\\' || key[1] != '\\') return false;
  const std::string_view rest = key.substr(2);
  const std::size_t slash = rest.find('\\');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == rest.size()) return false;
  server = rest.substr(0, slash);
  share = rest.substr(slash + 1);
  return share.find('\\') == std::string::npos;
}

class RsReader {
public:
  RsReader(std::string_view file, const std::string& baseDir, RunSettings start)
      : m_file(NativeToCp1252(file)), m_baseDir(baseDir), m_out(std::move(start)) {}

  RunSettings Read(std::string_view text) {
    std::size_t from = 0;
    while (from <= text.size()) {
      const std::size_t end = std::min(text.find('\n', from), text.size());
      ++m_line;
      Line(RsTrim(text.substr(from, end - from)));
      from = end + 1;
    }
    ApplyVerbs();
    return std::move(m_out);
  }

private:
  void Say(int line, const std::string& text) {
    m_out.messages.push_back("Einstellungsdatei \"" + m_file + "\", Zeile " + std::to_string(line) + ": " + text);
  }
  void Skip(const std::string& why) { Skip(m_line, why); }
  void Skip(int line, const std::string& why) { Say(line, why + "; die Zeile wird übergangen."); }
  void SkipSection(const std::string& why) { Say(m_line, why + "; der Abschnitt wird übergangen."); }

  void Line(std::string_view line) {
    if (line.empty() || line.front() == '#' || line.front() == ';') return;
    if (RsHasControl(line)) return Skip("Steuerzeichen in der Zeile");
    std::string text;
    if (!TryUtf8ToCp1252(line, text)) return Skip("kein UTF-8-Text");
    if (line.front() == '[') return Header(line, text);
    if (m_section == RsSection::Unknown) return;  // reported once, at its header
    if (m_section == RsSection::None) return Skip("Einstellung vor dem ersten Abschnitt");
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return Skip("kein \"=\" in der Zeile");
    const std::string_view key = RsTrim(line.substr(0, equals));
    const std::string_view value = RsTrim(line.substr(equals + 1));
    if (key.empty()) return Skip("kein Name vor dem \"=\"");
    switch (m_section) {
      case RsSection::Drives: return Drive(key, value);
      case RsSection::Windows: return Windows(key, value);
      case RsSection::Shares: return Share(key, value);
      case RsSection::Programs: return Program(key, value);
      case RsSection::Verbs: return Verbs(key, value);
      case RsSection::Printers: return Name(m_out.printers, key, value, "Drucker");
      case RsSection::Bins: return Name(m_out.bins, key, value, "Schacht");
      case RsSection::Ports: return Port(key, value);
      case RsSection::ThinClient: return ThinClient(key, value);
      default: return;
    }
  }

  void Header(std::string_view line, const std::string& text) {
    if (line.back() != ']') {
      m_section = RsSection::Unknown;
      return SkipSection("Abschnitt \"" + text + "\" ohne \"]\"");
    }
    const std::string name = AnsiUpperCase(RsTrim(line.substr(1, line.size() - 2)));
    for (const auto& s : kRsSections) {
      if (name == s.name) {
        m_section = s.section;
        return;
      }
    }
    m_section = RsSection::Unknown;
    SkipSection("unbekannter Abschnitt \"" + text + "\"");
  }

  void ThinClient(std::string_view key, std::string_view value) {
    if (AnsiUpperCase(key) != "LISTEN") return Skip("unbekannter Schlüssel \"" + Win(key) + "\"");
    m_out.thinClientListen = Win(value);
  }

  // Windows-1252 of a key already checked as UTF-8 by the line.
  static std::string Win(std::string_view utf8) { return Utf8ToCp1252(utf8); }

  void Drive(std::string_view key, std::string_view value) {
    if (!RsDriveLetter(key)) return Skip("\"" + Win(key) + "\" ist kein Laufwerksbuchstabe");
    if (value.empty()) return Skip("Laufwerk " + std::string(key) + " ohne Verzeichnis");
    const char upper = AnsiUpperChar(key[0]);
    m_out.paths.drives.erase(AnsiLowerChar(upper));
    m_out.paths.drives[upper] = RsDirectory(value, m_baseDir);
  }

  void Windows(std::string_view key, std::string_view value) {
    const std::string name = AnsiUpperCase(key);
    if (name == "PATH") {
      if (value.empty()) return Skip("Windows-Verzeichnis ohne Pfad");
      m_out.paths.windowsDir = RsDirectory(value, m_baseDir);
      return;
    }
    if (name != "NAME") return Skip("unbekannter Schlüssel \"" + Win(key) + "\"");
    std::string winName = Win(value);
    while (winName.size() > 3 && winName.back() == '\\') winName.pop_back();
    if (winName.size() < 4 || !RsDriveLetter(winName.substr(0, 1)) || winName[1] != ':' || winName[2] != '\\')
      return Skip("\"" + winName + "\" ist kein Windows-Pfad mit Laufwerk und Verzeichnis");
    m_out.paths.windowsDirName = std::move(winName);
  }

  void Share(std::string_view key, std::string_view value) {
    WinShare row;
    if (!RsShareName(Win(key), row.server, row.share))
      return Skip("\"" + Win(key) + "\" ist keine Freigabe der Form \\\\Server\\Freigabe");
    if (value.empty()) return Skip("Freigabe ohne Verzeichnis");
    row.directory = RsDirectory(value, m_baseDir);
    auto& shares = m_out.paths.shares;
    for (WinShare& old : shares) {
      if (AnsiSameText(old.server, row.server) && AnsiSameText(old.share, row.share)) {
        old = std::move(row);
        return;
      }
    }
    shares.push_back(std::move(row));
  }

  ProgramMapping* FindProgram(std::string_view windowsName) {
    for (ProgramMapping& row : m_out.processes.programs)
      if (SameProgramName(row.windowsName, windowsName)) return &row;
    return nullptr;
  }

  void Program(std::string_view key, std::string_view value) {
    auto words = RsWords(value);
    if (!words) return Skip("Anführungszeichen nicht geschlossen");
    if (words->empty() || words->front().empty()) return Skip("Programm \"" + Win(key) + "\" ohne Befehl");
    ProgramMapping row{Win(key), std::move(*words), {}};
    if (ProgramMapping* old = FindProgram(row.windowsName)) *old = std::move(row);
    else m_out.processes.programs.push_back(std::move(row));
  }

  void Port(std::string_view key, std::string_view value) {
    const std::string name = AnsiUpperCase(key);
    int number = 0;
    const bool digits = name.size() > 3 && name.size() <= 6 && name.starts_with("COM") &&
                        std::all_of(name.begin() + 3, name.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits) number = std::stoi(name.substr(3));
    if (number < 1) return Skip("\"" + Win(key) + "\" ist keine Schnittstelle COM1, COM2 ...");
    if (value.empty()) return Skip("Schnittstelle " + name + " ohne Gerät");
    m_out.ports[number] = RsDirectory(value, m_baseDir);
  }

  void Name(std::vector<NameMapping>& rows, std::string_view key, std::string_view value, const char* what) {
    if (value.empty()) return Skip(std::string(what) + " \"" + Win(key) + "\" ohne Ziel");
    NameMapping row{Win(key), std::string(value)};
    for (NameMapping& old : rows) {
      if (AnsiSameText(old.windowsName, row.windowsName)) {
        old = std::move(row);
        return;
      }
    }
    rows.push_back(std::move(row));
  }

  // Verbs wait for the whole program table, which may come after them.
  void Verbs(std::string_view key, std::string_view value) {
    auto words = RsWords(value);
    if (!words) return Skip("Anführungszeichen nicht geschlossen");
    m_verbs.push_back({m_line, Win(key), std::move(*words)});
  }

  void ApplyVerbs() {
    for (PendingVerbs& v : m_verbs) {
      if (ProgramMapping* row = FindProgram(v.windowsName)) row->verbs = std::move(v.words);
      else Skip(v.line, "Programm \"" + v.windowsName + "\" steht nicht in der Programmtabelle");
    }
  }

  struct PendingVerbs {
    int line;
    std::string windowsName;
    std::vector<std::string> words;
  };

  std::string m_file;
  std::string m_baseDir;
  RunSettings m_out;
  RsSection m_section = RsSection::None;
  int m_line = 0;
  std::vector<PendingVerbs> m_verbs;
};

}  // namespace

RunSettings ParseRunSettings(std::string_view text, std::string_view file, const std::string& baseDir,
                             RunSettings start) {
  return RsReader(file, baseDir, std::move(start)).Read(text);
}

RunSettings LoadRunSettings(const std::string& file, RunSettings start) {
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  if (status.type() == std::filesystem::file_type::not_found) return start;
  const auto fail = [&](const std::string& why) {
    start.messages.push_back("Einstellungsdatei \"" + NativeToCp1252(file) + "\": " + why +
                             "; es gelten die Voreinstellungen.");
    return std::move(start);
  };
  if (!std::filesystem::is_regular_file(status)) return fail("keine Datei");
  const auto size = std::filesystem::file_size(file, error);
  if (error) return fail("nicht lesbar");
  if (size > kMaxRunSettingsBytes) return fail("zu groß für eine Einstellungsdatei");
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("nicht lesbar");
  std::ostringstream text;
  text << in.rdbuf();
  const std::string baseDir = std::filesystem::absolute(file, error).parent_path().string();
  return ParseRunSettings(text.str(), file, baseDir, std::move(start));
}

}  // namespace base

namespace base {

namespace {
std::mutex g_thinClientMutex;
std::string g_thinClientListen;
}  // namespace

void SetThinClientListen(std::string address) {
  std::lock_guard lock(g_thinClientMutex);
  g_thinClientListen = std::move(address);
}

std::string ThinClientListen() {
  std::lock_guard lock(g_thinClientMutex);
  return g_thinClientListen;
}

}  // namespace base
