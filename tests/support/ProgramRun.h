// Runs a program as a user would, offscreen and without a person: build/bin/kvwin32 as a
// child process with a test script (runtime/testdriver/TestScript.h), and what came of it.
//
//   const kvtest::ProgramRun run = kvtest::RunProgram(KV_DRV_JET, "click drv_main___btn1\n"
//                                                                  "dump var v_klick\n");
//   EXPECT_EQ(run.status, 0) << run.errors;
//   EXPECT_EQ(run.output, "var v_klick = 1\n");
//
// Texts are Windows-1252 on both sides, as everywhere in the tests; the helper converts the
// script to UTF-8 and the transcript back. Link kv_test_support.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kvtest {

struct ProgramRun {
  int status = -1;       // the exit status; -1 when the program did not end normally
  std::string output;    // the script's transcript: dumps, dialogs, error boxes
  std::string errors;    // standard error (the unattended notices among the toolkit's own)
};

struct RunOptions {
  std::vector<std::string> arguments;  // after the program file
  // Added to the test's own; a name the helper sets itself (QT_QPA_PLATFORM, TMPDIR) is replaced.
  std::vector<std::pair<std::string, std::string>> environment;
  std::string tempDir;  // TMPDIR of the run; empty: the helper's own scratch directory
  int timeoutSeconds = 180;  // then the run is killed (status -1)
  bool scripted = true;  // false: no test script at all (then the script argument is unused)
  std::string workingDir;  // the program's current directory; empty: the test's own
};

// program: a program file (".jet", run by kvwin32 under another name, in compiled mode) or
// an executable of its own (kvwin32 with a project attached).
ProgramRun RunProgram(const std::string& program, const std::string& script, const RunOptions& options = {});

// Standard error without the notices of Qt's offscreen platform ("This plugin does not support
// raise()"), which a run on a display does not print, and without the sanitizers' table of
// suppressions used: what the run itself said.
std::string OwnErrors(const std::string& errors);

// A checked-in expected transcript (UTF-8) in the tests' Windows-1252.
std::string ReadExpected(const std::string& path);

}  // namespace kvtest
