// efudial, installed as EFU_DIAL.EXE: the dialler beside the application. It finds the
// Windows directory as the run-time does (kvwin32.cfg beside the engine configuration, the
// installation being the directory above the shared one it stands in, or the directory of
// KV_ENGINE_CONFIG), writes EFU_DIAL.INI there when it is missing, keeps EFU_DIAL.RUN with its
// pid while it runs (a file left by a dead dialler is taken over, a live one ends this start),
// and dials what the application leaves in TOVDIAL.NR, looked at each second: the first line,
// the file deleted, the settings' command started with "{nummer}" replaced, without a shell.
// SIGTERM, SIGHUP and SIGINT end it and remove EFU_DIAL.RUN.
#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "DialRules.h"
#include "base/Cp1252.h"
#include "base/RunSettings.h"
#include "base/WinPath.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

volatile sig_atomic_t g_stop = 0;

void Stop(int) { g_stop = 1; }

// A number file is one line; anything longer is no number.
constexpr std::streamsize kMaxNumberFile = 4096;

void Say(const std::string& cp1252) { std::cerr << "efudial: " << base::Cp1252ToUtf8(cp1252) << '\n'; }

std::string FileText(const std::string& path, std::streamsize limit) {
  std::ifstream in(path, std::ios::binary);
  std::string text(static_cast<std::size_t>(limit), '\0');
  in.read(text.data(), limit);
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// The path settings of the installation the dialler belongs to.
base::WinPathSettings InstallationPaths(const char* argv0) {
  const char* named = std::getenv("KV_ENGINE_CONFIG");
  base::RunSettings start;
  fs::path config;
  if (named != nullptr && *named != '\0') {
    config = fs::absolute(named);
    start.paths.installRoot = config.parent_path().string();
  } else {
    const fs::path installation = fs::absolute(argv0).parent_path().parent_path();
    start.paths.installRoot = installation.string();
    config = installation / "kvdb.cfg";
  }
  base::RunSettings settings =
      base::LoadRunSettings((config.parent_path() / base::kRunSettingsFileName).string(), std::move(start));
  for (const std::string& message : settings.messages) Say(message);
  return settings.paths;
}

// A file of the Windows directory, as the run-time names it.
std::string WindowsFile(const base::WinPathSettings& paths, const char* name) {
  return base::MapWinPath(base::WindowsDirectory(paths) + "\\" + name, paths);
}

bool Alive(pid_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM); }

// False when a live dialler holds the file; else it holds this one's pid.
bool TakeRunFile(const std::string& run) {
  const std::string text = FileText(run, 64);
  const long other = std::strtol(text.c_str(), nullptr, 10);
  if (other != getpid() && Alive(static_cast<pid_t>(other))) return false;
  const std::string fresh = run + ".neu";
  std::ofstream(fresh, std::ios::binary | std::ios::trunc) << getpid() << "\r\n";
  fs::rename(fresh, run);
  return true;
}

void DropRunFile(const std::string& run) {
  const long holder = std::strtol(FileText(run, 64).c_str(), nullptr, 10);
  std::error_code ignored;
  if (holder == getpid()) fs::remove(run, ignored);
}

void Dial(const std::string& command, const std::string& number) {
  std::vector<std::string> words = efudial::DialArguments(command, number);
  if (words.empty()) {
    Say("In EFU_DIAL.INI steht kein Befehl zum W\xE4hlen.");
    return;
  }
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int failed = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
  if (failed != 0) Say("Der Befehl \"" + words[0] + "\" zum W\xE4hlen l\xE4sst sich nicht starten.");
}

// The number file taken: read, deleted, and dialled when it holds a number.
void TakeNumber(const std::string& file, const std::string& command) {
  std::error_code error;
  if (!fs::exists(file, error)) return;
  const std::string number = efudial::FirstLine(FileText(file, kMaxNumberFile));
  fs::remove(file, error);
  if (efudial::DiallableNumber(number)) Dial(command, number);
  else Say("TOVDIAL.NR enth\xE4lt keine Rufnummer; nichts gew\xE4hlt.");
}

void Reap() {
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

}  // namespace

int main(int, char** argv) {
  try {
    const base::WinPathSettings paths = InstallationPaths(argv[0]);
    const std::string settings = WindowsFile(paths, efudial::kSettingsFile);
    const std::string run = WindowsFile(paths, efudial::kRunFile);
    const std::string numbers = WindowsFile(paths, efudial::kNumberFile);
    struct sigaction action {};
    action.sa_handler = &Stop;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
    if (!TakeRunFile(run)) {
      Say("Das W\xE4hlprogramm l\xE4uft bereits.");
      return 0;
    }
    if (!fs::exists(settings)) std::ofstream(settings, std::ios::binary) << efudial::DefaultSettings();
    const std::string command = efudial::SettingsCommand(FileText(settings, kMaxNumberFile));
    while (g_stop == 0) {
      TakeNumber(numbers, command);
      Reap();
      timespec second{1, 0};
      nanosleep(&second, nullptr);
    }
    DropRunFile(run);
    return 0;
  } catch (const std::exception& e) {
    Say(e.what());
    return 1;
  }
}
