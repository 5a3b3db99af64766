// Starting outside programs from Windows command lines. A program always starts from an
// argument vector (posix_spawn); no text ever reaches a shell, so blanks, quotes, ";",
// "|" or "$(...)" inside an argument arrive as written. Not here: waiting with message
// processing (the message loop's business).
//
// A command line is taken apart by the Windows rules (SplitCommandLine), then its program:
//   1. a row of the program table whose Windows name is the program's (SameProgramName:
//      "C:\TOOLS\OEFFNER.EXE", "oeffner" and "OEFFNER.EXE" alike) runs the row's Linux
//      command with the line's arguments after the row's own; arguments that are absolute
//      Windows paths ("C:\...", "\\srv\...") become native paths for it;
//   2. otherwise the program names a file through MapWinPath, with or without ".exe",
//      which must be an executable on disk and runs as is;
//   3. anything else does not start, with a result code and a German message.
// Arguments reach the program as UTF-8 (the Linux side); the command line is Windows-1252.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace base {

struct ProgramMapping {
  std::string windowsName;            // Windows-1252: "CALC.EXE", "START"
  std::vector<std::string> command;   // native argument vector of the Linux command
  // First arguments that name an action which the Linux command does not take
  // ("OEFFNER.EXE open <target>"); such a first argument is left out, compared without case.
  std::vector<std::string> verbs;
};

struct ProcessSettings {
  std::vector<ProgramMapping> programs;
};

// The built-in table: CALC.EXE runs xcalc, OEFFNER.EXE and START run xdg-open, MAILTO (the
// mail program in place of the shell's "START MAILTO:") runs xdg-email, RASTKONV.EXE (the
// thin-client server's picture converter) runs the rastkonv beside the running program, and
// TOVPCSQL.EXE (the article card's picture export) the tovpcsql beside it.
ProcessSettings DefaultProcessSettings();
// The process-wide table, the built-in one until the run-time sets the installation's.
std::shared_ptr<const ProcessSettings> CurrentProcessSettings();
void SetProcessSettings(ProcessSettings settings);

struct CommandLine {
  std::string program;
  std::vector<std::string> arguments;
};
// The program as the system reads it (up to the first blank, or the quoted text), then the
// arguments by the C run-time's rules: blanks and tabs separate outside quotes, "" inside
// quotes is one quote, 2n backslashes before a quote give n and the quote delimits, 2n+1
// give n and a literal quote, other backslashes are literal.
CommandLine SplitCommandLine(std::string_view commandLine);

// The codes of a start, as WinExec returns them: above 31 the program started.
inline constexpr unsigned kStartNoResources = 0;
inline constexpr unsigned kStartFileNotFound = 2;
inline constexpr unsigned kStartPathNotFound = 3;
inline constexpr unsigned kStartAccessDenied = 5;
inline constexpr unsigned kStartBadFormat = 11;
inline constexpr unsigned kStartStarted = 33;

struct StartResult {
  unsigned code = kStartNoResources;
  std::string message;  // the German text when the program did not start
  int exitCode = -1;    // RunProgramAndWait: the exit status, 128 + n after signal n
  bool Started() const { return code > 31; }
};

// Starts the program and returns at once; the run reaps it when it ends. The show state
// (SW_ value) is accepted for the callers' sake and has no effect on Linux.
[[nodiscard]] StartResult WinExec(std::string_view commandLine, int show);

// Starts the program in the working directory (Windows path; empty: the current one) and
// waits without a time limit for its end, blocking the thread. show has no effect on Linux.
[[nodiscard]] StartResult RunProgramAndWait(std::string_view commandLine, std::string_view workingDirectory,
                                            bool show);

}  // namespace base
