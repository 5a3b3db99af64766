// Program starts: command-line splitting, resolution through the program table or the disk,
// and posix_spawn with an argument vector.
#include "base/Process.h"

#include "base/Cp1252.h"
#include "base/WinPath.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <csignal>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

extern char** environ;

namespace base {
namespace {

constexpr const char* kFileNotFound = "Das System kann die angegebene Datei nicht finden.";
constexpr const char* kPathNotFound = "Das System kann den angegebenen Pfad nicht finden.";
constexpr const char* kAccessDenied = "Zugriff verweigert.";
constexpr const char* kBadFormat = "Es wurde versucht, ein Programm mit einem falschen Format zu laden.";
constexpr const char* kNoResources = "Nicht genügend Systemressourcen, um den angeforderten Dienst auszuführen.";

std::mutex& SettingsMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<const ProcessSettings>& SettingsSlot() {
  static std::shared_ptr<const ProcessSettings> slot =
      std::make_shared<const ProcessSettings>(DefaultProcessSettings());
  return slot;
}

// What is started: a native argument vector; a bare command name is looked up in PATH.
struct Launch {
  std::vector<std::string> argv;
  bool searchPath = false;
};

StartResult Failure(unsigned code, std::string_view program, const std::string& reason) {
  StartResult r;
  r.code = code;
  r.message = "Das Programm \"" + std::string(program) + "\" kann nicht gestartet werden: " + reason;
  return r;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Verbs and the ".exe" ending are ASCII words.
bool SameAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool HasExeEnding(std::string_view name) {
  return name.size() > 4 && SameAsciiNoCase(name.substr(name.size() - 4), ".exe");
}

bool IsAbsoluteWindowsPath(std::string_view arg) {
  const bool drive = arg.size() >= 3 && ((arg[0] >= 'A' && arg[0] <= 'Z') || (arg[0] >= 'a' && arg[0] <= 'z')) &&
                     arg[1] == ':' && arg[2] == '\\';
  return drive || (arg.size() >= 2 && arg[0] == '\\' && arg[1] == '\\');
}

const ProgramMapping* FindMapping(const ProcessSettings& settings, std::string_view program) {
  for (const ProgramMapping& row : settings.programs)
    if (SameProgramName(row.windowsName, program)) return &row;
  return nullptr;
}

std::string FromMapping(const ProgramMapping& row, const CommandLine& line, Launch& launch) {
  if (row.command.empty()) return "Für dieses Programm ist kein Befehl eingestellt.";
  launch.argv = row.command;
  launch.searchPath = row.command[0].find('/') == std::string::npos;
  const auto& settings = *CurrentWinPathSettings();
  std::size_t first = 0;
  if (!line.arguments.empty())
    for (const std::string& verb : row.verbs)
      if (SameAsciiNoCase(line.arguments[0], verb)) first = 1;
  for (std::size_t i = first; i < line.arguments.size(); ++i) {
    const std::string& arg = line.arguments[i];
    std::optional<std::string> mapped;
    if (IsAbsoluteWindowsPath(arg)) mapped = TryMapWinPath(arg, settings);
    launch.argv.push_back(mapped ? *mapped : Cp1252ToUtf8(arg));
  }
  return {};
}

bool IsDirectory(const std::string& native) {
  struct stat st;
  return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& native) {
  struct stat st;
  return stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Parent(const std::string& native) {
  const auto slash = native.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : native.substr(0, slash);
}

std::string Absolute(const std::string& native) {
  if (!native.empty() && native[0] == '/') return native;
  char buf[4096];
  if (getcwd(buf, sizeof buf) == nullptr) return native;
  return std::string(buf) + "/" + native;
}

// The program as a file on disk: the name itself, or without its ".exe".
StartResult FromDisk(const CommandLine& line, Launch& launch) {
  std::string error;
  const auto& settings = *CurrentWinPathSettings();
  const auto mapped = TryMapWinPath(line.program, settings, &error);
  if (!mapped) return Failure(kStartPathNotFound, line.program, error);
  std::string native = *mapped;
  if (!IsRegularFile(native) && HasExeEnding(line.program)) {
    // A Linux build of the program carries no ".exe".
    const auto stem = TryMapWinPath(std::string_view(line.program).substr(0, line.program.size() - 4), settings);
    if (stem && IsRegularFile(*stem)) native = *stem;
  }
  if (!IsRegularFile(native)) {
    const bool dirKnown = IsDirectory(Parent(native));
    return Failure(dirKnown ? kStartFileNotFound : kStartPathNotFound, line.program,
                   dirKnown ? kFileNotFound : kPathNotFound);
  }
  if (access(native.c_str(), X_OK) != 0) return Failure(kStartAccessDenied, line.program, kAccessDenied);
  launch.argv.push_back(Absolute(native));  // a relative name would be taken after the chdir
  for (const std::string& arg : line.arguments) launch.argv.push_back(Cp1252ToUtf8(arg));
  StartResult ok;
  ok.code = kStartStarted;
  return ok;
}

StartResult Resolve(const CommandLine& line, Launch& launch) {
  if (line.program.empty()) return Failure(kStartFileNotFound, "", "Es wurde kein Programm angegeben.");
  if (const ProgramMapping* row = FindMapping(*CurrentProcessSettings(), line.program)) {
    const std::string error = FromMapping(*row, line, launch);
    if (!error.empty()) return Failure(kStartFileNotFound, line.program, error);
    StartResult ok;
    ok.code = kStartStarted;
    return ok;
  }
  return FromDisk(line, launch);
}

class SpawnSetup {
public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&m_actions);
    posix_spawnattr_init(&m_attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&m_attr, &none);
    posix_spawnattr_setsigdefault(&m_attr, &defaults);
    posix_spawnattr_setflags(&m_attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // The child closes our descriptors before its exec: the kernel lets us go on as soon as
    // the new program's memory is in place, before it drops the close-on-exec ones, and a
    // table lock whose descriptor the child still held would refuse our next exclusive open.
    posix_spawn_file_actions_addclosefrom_np(&m_actions, 3);
  }
  ~SpawnSetup() {
    posix_spawnattr_destroy(&m_attr);
    posix_spawn_file_actions_destroy(&m_actions);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  void ChangeDirectory(const std::string& dir) { posix_spawn_file_actions_addchdir_np(&m_actions, dir.c_str()); }
  const posix_spawn_file_actions_t* Actions() const { return &m_actions; }
  const posix_spawnattr_t* Attributes() const { return &m_attr; }

private:
  posix_spawn_file_actions_t m_actions;
  posix_spawnattr_t m_attr;
};

StartResult Spawn(std::string_view commandLine, std::string_view workingDirectory, pid_t& pid) {
  const auto zero = commandLine.find('\0');
  if (zero != std::string_view::npos) return Failure(kStartFileNotFound, commandLine.substr(0, zero), kFileNotFound);
  const CommandLine line = SplitCommandLine(commandLine);
  const std::string& program = line.program;
  Launch launch;
  StartResult result = Resolve(line, launch);
  if (!result.Started()) return result;

  SpawnSetup setup;
  if (!workingDirectory.empty()) {
    std::string error;
    const auto dir = TryMapWinPath(workingDirectory, *CurrentWinPathSettings(), &error);
    if (!dir || !IsDirectory(*dir))
      return Failure(kStartPathNotFound, program,
                     dir ? "Das Arbeitsverzeichnis \"" + std::string(workingDirectory) + "\" ist nicht vorhanden."
                         : error);
    setup.ChangeDirectory(*dir);
  }

  std::vector<char*> argv;
  for (std::string& a : launch.argv) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto spawn = launch.searchPath ? posix_spawnp : posix_spawn;
  const int err = spawn(&pid, argv[0], setup.Actions(), setup.Attributes(), argv.data(), environ);
  if (err == 0) return result;
  switch (err) {
    case ENOENT:
      return Failure(kStartFileNotFound, program,
                     launch.searchPath ? "Der eingestellte Befehl \"" + NativeToCp1252(launch.argv[0]) +
                                             "\" ist nicht vorhanden."
                                       : kFileNotFound);
    case EACCES: return Failure(kStartAccessDenied, program, kAccessDenied);
    case ENOEXEC: return Failure(kStartBadFormat, program, kBadFormat);
    default: return Failure(kStartNoResources, program, kNoResources);
  }
}

int WaitForExit(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

namespace {

// The directory of the running program: tools of ours lie beside it, in the build and in the
// installation alike.
std::string OwnDirectory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : self.parent_path().string();
}

}  // namespace

ProcessSettings DefaultProcessSettings() {
  ProcessSettings s;
  s.programs = {
      {"CALC.EXE", {"xcalc"}, {}},
      {"OEFFNER.EXE", {"xdg-open"}, {"open"}},
      {"START", {"xdg-open"}, {}},
      {"MAILTO", {"xdg-email"}, {}},
      {"RASTKONV.EXE", {OwnDirectory() + "/rastkonv"}, {}},
      {"TOVPCSQL.EXE", {OwnDirectory() + "/tovpcsql"}, {}},
      {"TOVBARCO.EXE", {OwnDirectory() + "/tovbarco"}, {}},
  };
  return s;
}

std::shared_ptr<const ProcessSettings> CurrentProcessSettings() {
  std::lock_guard lock(SettingsMutex());
  return SettingsSlot();
}

void SetProcessSettings(ProcessSettings settings) {
  auto next = std::make_shared<const ProcessSettings>(std::move(settings));
  std::lock_guard lock(SettingsMutex());
  SettingsSlot() = std::move(next);
}

CommandLine SplitCommandLine(std::string_view s) {
  CommandLine line;
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n && IsBlank(s[i])) ++i;
  if (i < n && s[i] == '"') {
    const std::size_t close = s.find('"', i + 1);
    const std::size_t end = close == std::string_view::npos ? n : close;
    line.program = s.substr(i + 1, end - i - 1);
    i = end == n ? n : end + 1;
  } else {
    const std::size_t start = i;
    while (i < n && !IsBlank(s[i])) ++i;
    line.program = s.substr(start, i - start);
  }
  for (;;) {
    while (i < n && IsBlank(s[i])) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || !IsBlank(s[i]))) {
      if (s[i] == '\\') {
        std::size_t count = 0;
        while (i < n && s[i] == '\\') ++count, ++i;
        if (i < n && s[i] == '"') {
          arg.append(count / 2, '\\');
          if (count % 2 == 1) arg += '"', ++i;
        } else {
          arg.append(count, '\\');
        }
      } else if (s[i] == '"') {
        if (quoted && i + 1 < n && s[i + 1] == '"') {
          arg += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg += s[i++];
      }
    }
    line.arguments.push_back(std::move(arg));
  }
  return line;
}

StartResult WinExec(std::string_view commandLine, [[maybe_unused]] int show) {
  pid_t pid = 0;
  StartResult result = Spawn(commandLine, {}, pid);
  if (!result.Started()) return result;
  try {
    std::thread([pid] { WaitForExit(pid); }).detach();
  } catch (const std::system_error&) {
    // No thread to reap it: the ended program stays a zombie until the run ends, which
    // is better than reporting a start that happened as a failure.
  }
  return result;
}

StartResult RunProgramAndWait(std::string_view commandLine, std::string_view workingDirectory,
                              [[maybe_unused]] bool show) {
  pid_t pid = 0;
  StartResult result = Spawn(commandLine, workingDirectory, pid);
  if (result.Started()) result.exitCode = WaitForExit(pid);
  return result;
}

}  // namespace base
