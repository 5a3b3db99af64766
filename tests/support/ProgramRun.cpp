// The child-process run of kvwin32 for program tests; see ProgramRun.h.
#include "support/ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/Cp1252.h"
#include "support/ScratchDir.h"

// Runs a program as a child under the timeout tool and gathers its exit status, transcript and
// error output. RunProgram writes the script into a scratch directory, names the script and output
// files to the child through environment variables, waits for it and then reads the files back.
// Script and transcript are Windows-1252 on the caller's side and UTF-8 on disk; ReadExpected
// converts in the same way, so its result can be compared with a transcript byte for byte.
extern char** environ;

namespace kvtest {
namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, so a run that wrote no
// transcript has empty output.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The parent's environment with the run's own variables in front, so they win.
std::vector<std::string> Environment(const std::vector<std::pair<std::string, std::string>>& own) {
  std::vector<std::string> env;
  for (const auto& [name, value] : own) env.push_back(name + "=" + value);
  // An inherited entry is dropped when the run sets the same name, so a TMPDIR of the run leaves
  // no second TMPDIR behind it.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool overridden = false;
    for (const auto& [ownName, value] : own) overridden = overridden || ownName == name;
    if (!overridden) env.push_back(entry);
  }
  return env;
}

// The pointers lead into the strings of texts, which must outlive the spawn call unchanged; the
// closing null ends the list, as posix_spawnp requires.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::string& script, const RunOptions& options) {
  const ScratchDir scratch;
  const std::string scriptFile = scratch.Write("skript.txt", base::Cp1252ToUtf8(script));
  const std::string outputFile = scratch.Path("ausgabe.txt");
  const std::string errorFile = scratch.Path("fehler.txt");
  // Without a script both KV_TEST variables are still set, but empty, which keeps values inherited
  // from the parent away from the child.
  std::vector<std::pair<std::string, std::string>> own = {
      {"QT_QPA_PLATFORM", "offscreen"},
      {"KV_TEST_SCRIPT", options.scripted ? scriptFile : ""},
      {"KV_TEST_OUTPUT", options.scripted ? outputFile : ""},
      {"TMPDIR", options.tempDir.empty() ? scratch.MakeDir("tmp") : options.tempDir}};
  // The run's variables replace these (another offscreen screen, say).
  for (const auto& entry : options.environment) {
    auto same = std::find_if(own.begin(), own.end(), [&](const auto& o) { return o.first == entry.first; });
    if (same != own.end()) same->second = entry.second;
    else own.push_back(entry);
  }

  std::string executable = program;
  if (EndsWith(program, ".jet")) {
    // Under its own name kvwin32 runs no module (interpreted mode): another name for it.
    executable = scratch.Path("kvprogramm");
    fs::create_symlink(KV_KVWIN32, executable);
  }
  // After timeoutSeconds the tool sends TERM, and KILL ten seconds later if the program still
  // runs.
  std::vector<std::string> argv = {"timeout", "-k", "10", std::to_string(options.timeoutSeconds), executable};
  if (EndsWith(program, ".jet")) argv.push_back(program);
  argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
  std::vector<std::string> env = Environment(own);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // File actions run in order before the exec, so a relative program path is looked up from the
  // working directory.
  if (!options.workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workingDir.c_str());
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "timeout", &actions, nullptr, Pointers(argv).data(), Pointers(env).data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("timeout kann nicht gestartet werden");
  int raw = 0;
  while (waitpid(pid, &raw, 0) < 0) {
  }
  ProgramRun run;
  // The tool exits with 124 after a timeout and with 137 (128 + 9) when it had to send KILL; both
  // become status -1, as does an end by signal.
  const bool timedOut = WIFEXITED(raw) && (WEXITSTATUS(raw) == 124 || WEXITSTATUS(raw) == 137);
  run.status = WIFEXITED(raw) && !timedOut ? WEXITSTATUS(raw) : -1;
  run.output = base::Utf8ToCp1252(ReadFile(outputFile));
  run.errors = ReadFile(errorFile);
  return run;
}

// Each line starting with five dashes flips the switch and is itself dropped: "a", "-----", "x",
// "-----", "b" leaves "a" and "b".
std::string OwnErrors(const std::string& errors) {
  std::string own;
  std::istringstream lines(errors);
  bool suppressions = false;  // LeakSanitizer's table of the suppressions it used, between rules
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("-----", 0) == 0) {
      suppressions = !suppressions;
      continue;
    }
    if (suppressions || line.empty() || line.rfind("This plugin does not support ", 0) == 0) continue;
    own += line + "\n";
  }
  return own;
}

std::string ReadExpected(const std::string& path) { return base::Utf8ToCp1252(ReadFile(path)); }

}  // namespace kvtest
