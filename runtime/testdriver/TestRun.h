// The switches of a run without a person, read once when kvwin32 starts:
//
//   --unattended (an argument) or KV_UNATTENDED=1
//       every message box, file dialog, other modal dialog (vcl::AnswerModalDialog) and the
//       standard error box writes its text to standard error and takes its default answer
//       instead of waiting: a message box its OK, else Yes, else first button; a file
//       dialog cancels; another dialog confirms what it shows (one that cannot be confirmed
//       so, an input form with an empty line, is cancelled).
//   KV_ERROR_BOX_LOG=<file>
//       unattended as well, and every error box text is appended to the file, one a line
//       (Windows-1252), for tests that only look at the errors.
//   KV_TEST_SCRIPT=<file>
//       runs the test script (TestScript.h) and implies --unattended; the script's answers
//       come before the defaults. The transcript goes to KV_TEST_OUTPUT=<file>, without it
//       to standard output.
//
// The transcript holds the dumps and one entry per dialog and error box:
//   message <title>: <text> -> <button>     error: <text>
//   file <title> [<proposed file, when there is one>] -> <file or "(abgebrochen)">
//   input <title>: <text> -> <answer or "(abgebrochen)">
#pragma once

#include <string>
#include <vector>

namespace kv {

// Reads the switches and removes "--unattended" from args. A script that cannot be read or
// parsed ends the process with status 2.
void ReadTestRun(std::vector<std::string>& args);
// Installs what ReadTestRun read: the dialog hooks and the script's idle step; nothing for
// an attended run. The composition root calls it (RunOptions::testRun).
void InstallTestRun();

bool UnattendedRun();

class TestDriver;
// The dialog hooks of an unattended run, answering from driver first when one is given;
// InstallTestRun installs them, tests install them directly. Remove undoes both.
void InstallUnattendedHooks(TestDriver* driver);
void RemoveUnattendedHooks();

// The exit status of the run: the run-time's own, or 2 when the test script failed (also
// when the program ended before the script's last step).
int TestRunStatus(int runStatus);

}  // namespace kv
