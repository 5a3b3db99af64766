// Unattended runs and the test script: the switches and the dialog hooks; see TestRun.h.
#include "testdriver/TestRun.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "base/Cp1252.h"
#include "testdriver/TestDriver.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

namespace kv {
namespace {

constexpr const char* kUnattendedOption = "--unattended";
constexpr int kScriptFailed = 2;

struct TestRunState {
  bool unattended = false;
  std::string errorBoxLog;  // KV_ERROR_BOX_LOG
  std::unique_ptr<std::ofstream> outputFile;
  std::unique_ptr<TestDriver> ownDriver;  // the script's, for the whole run
  TestDriver* driver = nullptr;           // the one answering dialogs
};

TestRunState& State() {
  static TestRunState state;
  return state;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// One entry on standard error and in the transcript, when a script runs.
void Report(const std::string& notice, const std::string& transcriptEntry) {
  std::cerr << "kvwin32: " << base::Cp1252ToUtf8(EscapeTranscriptText(notice)) << std::endl;
  if (State().driver) State().driver->Write(transcriptEntry);
}

vcl::TMsgDlgBtn DefaultButton(const std::vector<vcl::TMsgDlgBtn>& buttons) {
  for (vcl::TMsgDlgBtn wanted : {vcl::mbOK, vcl::mbYes})
    if (std::find(buttons.begin(), buttons.end(), wanted) != buttons.end()) return wanted;
  return buttons.front();
}

vcl::TModalResult AnswerMessage(const vcl::MessageDlgRequest& request) {
  std::optional<vcl::TModalResult> result;
  if (State().driver) result = State().driver->TakeMessageAnswer(request);
  if (!result) result = vcl::MsgDlgButtonResult(DefaultButton(request.buttons));
  std::string caption;
  for (vcl::TMsgDlgBtn button : request.buttons)
    if (vcl::MsgDlgButtonResult(button) == *result) caption = ButtonWord(button);
  Report("Meldung \"" + request.title + "\": " + request.message + " [" + caption + "]",
         "message " + request.title + ": " + request.message + " -> " + caption);
  return *result;
}

std::optional<std::string> AnswerFile(const vcl::FileDialogRequest& request) {
  std::optional<std::optional<std::string>> answer;
  if (State().driver) answer = State().driver->TakeFileAnswer();
  const std::optional<std::string> file = answer ? *answer : std::nullopt;
  const std::string shown = file ? *file : "(abgebrochen)";
  // The proposed name shows, so that a case can tell what the program offered.
  const std::string proposed = request.fileName.empty() ? "" : " [" + request.fileName + "]";
  Report("Dateiauswahl \"" + request.title + "\"" + proposed + ": " + shown, "file " + request.title + proposed + " -> " + shown);
  return file;
}

std::optional<vcl::ModalDialogAnswer> AnswerDialog(const vcl::ModalDialogRequest& request) {
  std::optional<vcl::ModalDialogAnswer> answer;
  if (State().driver) answer = State().driver->TakeInputAnswer(request);
  // Unattended: confirmed as shown, unless the dialog cannot be confirmed so.
  if (!answer) answer = request.confirmable ? vcl::ModalDialogAnswer(request.defaultAnswer) : std::nullopt;
  const std::string shown = *answer ? **answer : "(abgebrochen)";
  Report(request.kind + " \"" + request.title + "\": " + request.text + " [" + shown + "]",
         "input " + request.title + ": " + request.text + " -> " + shown);
  return answer;
}

void ShowError(const std::string&, const std::string& message) {
  Report("Fehler: " + message, "error: " + message);
  if (State().errorBoxLog.empty()) return;
  std::ofstream log(State().errorBoxLog, std::ios::app | std::ios::binary);
  log << message << '\n';
}

[[noreturn]] void ScriptUnusable(const std::string& message) {
  std::cerr << "kvwin32: " << base::Cp1252ToUtf8(message) << std::endl;
  std::exit(kScriptFailed);
}

void StartScript(const std::string& scriptFile) {
  std::ifstream in(scriptFile, std::ios::binary);
  if (!in) ScriptUnusable("Testskript \"" + scriptFile + "\" kann nicht gelesen werden");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<TestStep> steps;
  try {
    steps = ParseTestScript(text.str());
  } catch (const TestScriptError& e) {
    ScriptUnusable(e.what());
  }
  TestRunState& state = State();
  std::ostream* transcript = &std::cout;
  if (const std::string output = Env("KV_TEST_OUTPUT"); !output.empty()) {
    state.outputFile = std::make_unique<std::ofstream>(output, std::ios::binary | std::ios::trunc);
    if (!*state.outputFile) ScriptUnusable("Ausgabedatei \"" + output + "\" kann nicht geschrieben werden");
    transcript = state.outputFile.get();
  }
  state.ownDriver = std::make_unique<TestDriver>(std::move(steps), *transcript);
  state.driver = state.ownDriver.get();
}

}  // namespace

void ReadTestRun(std::vector<std::string>& args) {
  TestRunState& state = State();
  const auto option = std::find(args.begin() + (args.empty() ? 0 : 1), args.end(), kUnattendedOption);
  if (option != args.end()) {
    state.unattended = true;
    args.erase(option);
  }
  const std::string flag = Env("KV_UNATTENDED");
  if (!flag.empty() && flag != "0") state.unattended = true;
  state.errorBoxLog = Env("KV_ERROR_BOX_LOG");
  if (!state.errorBoxLog.empty()) state.unattended = true;
  if (const std::string script = Env("KV_TEST_SCRIPT"); !script.empty()) {
    state.unattended = true;
    StartScript(script);
  }
}

void InstallTestRun() {
  TestRunState& state = State();
  if (state.ownDriver) vcl::Application().SetOnIdle([](bool& done) { State().driver->OnIdle(done); });
  if (state.unattended) InstallUnattendedHooks(state.driver);
}

bool UnattendedRun() { return State().unattended; }

void InstallUnattendedHooks(TestDriver* driver) {
  State().driver = driver;
  vcl::SetMessageDlgHook(&AnswerMessage);
  vcl::SetFileDialogHook(&AnswerFile);
  vcl::SetModalDialogHook(&AnswerDialog);
  vcl::Application().SetExceptionBox(&ShowError);
}

void RemoveUnattendedHooks() {
  State().driver = nullptr;
  vcl::SetMessageDlgHook(nullptr);
  vcl::SetFileDialogHook(nullptr);
  vcl::SetModalDialogHook(nullptr);
  vcl::Application().SetExceptionBox(nullptr);
}

int TestRunStatus(int runStatus) {
  TestDriver* driver = State().ownDriver.get();
  if (driver == nullptr) return runStatus;
  driver->CheckFinished();
  return driver->Failed() ? kScriptFailed : runStatus;
}

}  // namespace kv
