// The scripted test driver; the design is in TestDriver.h.
#include "testdriver/TestDriver.h"

#include <cstdlib>
#include <iostream>

#include "base/AnsiCase.h"
#include "base/Cp1252.h"
#include "core/Dispatcher.h"
#include "testdriver/StepActions.h"
#include "testdriver/TestRun.h"
#include "vcl/Forms.h"

namespace kv {
namespace {

// Drives the program from its idle hook: each idle call runs at most one step, so the messages a
// step causes can be handled before the next. Answer steps only fill queues, which the Take
// functions empty when a dialog asks. A step's exception ends in Fail, which records it and quits
// the application. After the run CheckFinished reports steps that were not reached and answers
// that no dialog took.
std::string LinePrefix(int line) { return "Testskript Zeile " + std::to_string(line) + ": "; }

}  // namespace

std::string EscapeTranscriptText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // The backslash is doubled so that a real line break and the two typed characters "\n" stay
    // distinct in the transcript.
    if (c == '\\') out += "\\\\";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

std::string ButtonWord(vcl::TMsgDlgBtn button) {
  std::string word;
  for (const char* c = vcl::MsgDlgButtonCaption(button); *c != '\0'; ++c)
    if (*c != '&') word += *c;
  return word;
}

TestDriver::TestDriver(std::vector<TestStep> steps, std::ostream& transcript)
    : m_steps(std::move(steps)), m_transcript(transcript) {}

void TestDriver::OnIdle(bool& done) {
  // After the end no further step runs. m_quitting tells the driver's own quit from the program's:
  // only after the former, with a module still in dispatch, is the process ended by force.
  if (vcl::Application().Terminated()) {
    // Idle again after quit while the module still runs: its own loop ignores the end.
    if (m_quitting && DispatchModule() != nullptr) ExitNow();
    return;
  }
  // Uses up this idle call without touching done, so the loop may wait for a message; the next
  // idle call goes on with the script.
  if (m_waitForMessage) {
    m_waitForMessage = false;
    return;
  }
  // Idle again without the awaited value: the next message may bring it.
  if (m_awaited && !AwaitedValueArrived()) return;
  // Asks the loop to call again at once, since the next step may not depend on any message.
  done = false;
  if (m_next >= m_steps.size()) {
    Quit();
    return;
  }
  // The index moves on before the step runs. A step that opens a modal dialog comes back into
  // OnIdle from the dialog's loop, and must find the next step there, not itself again.
  RunStep(m_steps[m_next++]);
}

void TestDriver::RunStep(const TestStep& step) {
  const std::vector<std::string>& w = step.words;
  try {
    switch (step.kind) {
      case StepKind::SetText: TypeText(ComponentAt(w[0]), w[1]); break;
      case StepKind::SetVar: SetVariableText(w[0], w[1]); break;
      case StepKind::Click: ClickControl(ComponentAt(w[0])); break;
      case StepKind::ClickButton: ClickNavigatorButton(ComponentAt(w[0]), w[1]); break;
      case StepKind::Raise: RaiseEvent(ComponentAt(w[0]), w[1]); break;
      case StepKind::Key: PressNamedKey(ComponentAt(w[0]), w[1]); break;
      // Answers wait in their queue in script order, so they must stand before the step that opens
      // the dialog.
      case StepKind::AnswerMessage: m_messageAnswers.push_back({step.line, w[0]}); break;
      case StepKind::AnswerFile:
        // An empty file name in the script means cancel and is stored as an empty optional.
        m_fileAnswers.push_back({step.line, w[0].empty() ? std::nullopt : std::optional<std::string>(w[0])});
        break;
      case StepKind::AnswerInput: m_inputAnswers.push_back({step.line, w[0]}); break;
      case StepKind::AnswerCancel: m_inputAnswers.push_back({step.line, std::nullopt}); break;
      case StepKind::Wait: m_waitForMessage = true; break;
      case StepKind::WaitVar:
        (void)VariableText(w[0]);  // a missing variable fails here, not while waiting
        m_awaited = Awaited{step.line, w[0], w[1]};
        break;
      case StepKind::DumpVar: Write("var " + w[0] + " = " + VariableText(w[0])); break;
      case StepKind::DumpProp:
        Write("prop " + w[0] + " " + w[1] + " = " + PropertyText(ComponentAt(w[0]), w[1]));
        break;
      case StepKind::DumpRows: {
        // The rows are read before the heading is written, so a failing read leaves no heading
        // without rows.
        const std::vector<std::string> rows = TableRows(w[0], w[1]);
        Write("rows " + w[0] + " " + w[1]);
        for (const std::string& row : rows) Write("  " + row);
        break;
      }
      case StepKind::Capture: CaptureControl(ComponentAt(w[0]), w[1]); break;
      case StepKind::DumpGrid: {
        const std::vector<std::string> rows = GridRows(ComponentAt(w[0]));
        Write("grid " + w[0]);
        for (const std::string& row : rows) Write("  " + row);
        break;
      }
      case StepKind::ClickCell: ClickGridCell(ComponentAt(w[0]), w[1], w[2], false); break;
      case StepKind::DblClickCell: ClickGridCell(ComponentAt(w[0]), w[1], w[2], true); break;
      case StepKind::Select: ChooseListLine(ComponentAt(w[0]), w[1], LineChoice::Select); break;
      case StepKind::Toggle: ChooseListLine(ComponentAt(w[0]), w[1], LineChoice::Toggle); break;
      case StepKind::DblClickLine: ChooseListLine(ComponentAt(w[0]), w[1], LineChoice::DoubleClick); break;
      case StepKind::Drag: DragListLine(ComponentAt(w[0]), w[1], ComponentAt(w[2]), w[3]); break;
      case StepKind::Popup: ChoosePopupEntry(ComponentAt(w[0]), w[1]); break;
      case StepKind::Close: PressCloseBox(ComponentAt(w[0])); break;
      case StepKind::Window: SetWindowState(ComponentAt(w[0]), w[1]); break;
      case StepKind::Call: CallProcedure(w[0]); break;
      case StepKind::Order: WriteOrder(ComponentAt(w[0]), w[1]); break;
      case StepKind::Quit: Quit(); break;
    }
  } catch (const std::exception& e) {
    Fail(LinePrefix(step.line) + e.what());
  }
}

bool TestDriver::AwaitedValueArrived() {
  std::string now;
  try {
    now = VariableText(m_awaited->name);
  } catch (const std::exception& e) {
    // The line is copied first, because reset destroys the object it is read from. Ending the wait
    // here also keeps the failure from being reported again.
    const int line = m_awaited->line;
    m_awaited.reset();
    Fail(LinePrefix(line) + e.what());
    return false;
  }
  if (now != m_awaited->value) return false;
  m_awaited.reset();
  return true;
}

std::optional<vcl::TModalResult> TestDriver::TakeMessageAnswer(const vcl::MessageDlgRequest& request) {
  if (m_messageAnswers.empty()) return std::nullopt;
  const Answer<std::string> answer = m_messageAnswers.front();
  // The answer is used up even if the box has no such button; then Fail quits and the box takes
  // its default.
  m_messageAnswers.pop_front();
  for (vcl::TMsgDlgBtn button : request.buttons)
    if (base::AnsiSameText(ButtonWord(button), answer.value))
      return vcl::MsgDlgButtonResult(button);
  Fail(LinePrefix(answer.line) + "die Meldung \"" + request.message + "\" hat keine Schaltfläche \"" + answer.value + "\"");
  return std::nullopt;
}

std::optional<std::optional<std::string>> TestDriver::TakeFileAnswer() {
  if (m_fileAnswers.empty()) return std::nullopt;
  const std::optional<std::string> answer = m_fileAnswers.front().value;
  m_fileAnswers.pop_front();
  // Wraps the stored value once more: a stored cancel comes back as a filled outer optional with
  // an empty inner one, distinct from having no answer.
  return answer;
}

std::optional<vcl::ModalDialogAnswer> TestDriver::TakeInputAnswer(const vcl::ModalDialogRequest& request) {
  if (m_inputAnswers.empty()) return std::nullopt;
  const Answer<std::optional<std::string>> answer = m_inputAnswers.front();
  m_inputAnswers.pop_front();
  // A cancel has no text to check and is passed on as it is. For a text, an empty reason from
  // refusal means that the dialog accepts it.
  if (answer.value && request.refusal) {
    const std::string why = request.refusal(*answer.value);
    if (!why.empty()) {
      Fail(LinePrefix(answer.line) + "der Dialog \"" + request.title + "\" nimmt \"" + *answer.value + "\" nicht: " + why);
      return std::nullopt;
    }
  }
  return answer.value;
}

void TestDriver::Write(const std::string& line) {
  m_transcript << base::Cp1252ToUtf8(EscapeTranscriptText(line)) << '\n' << std::flush;
}

void TestDriver::Fail(const std::string& message) {
  // Only the first failure goes to the error stream, while the transcript gets each one.
  if (!m_failed) std::cerr << "kvwin32: " << base::Cp1252ToUtf8(message) << std::endl;
  m_failed = true;
  Write(message);
  Quit();
}

void TestDriver::CheckFinished() {
  if (m_failed) return;
  // m_next is the first step not yet run. Steps left over after the driver's own quit are no
  // fault, as the script asked for the end.
  if (!m_quitting && m_next < m_steps.size())
    return Fail(LinePrefix(m_steps[m_next].line) + "das Programm endete vor diesem Schritt");
  // Takes the oldest answer of the first queue that is not empty, in the order message, file,
  // input; 0 means that none is left.
  const int unused = !m_messageAnswers.empty() ? m_messageAnswers.front().line
                     : !m_fileAnswers.empty()  ? m_fileAnswers.front().line
                     : !m_inputAnswers.empty() ? m_inputAnswers.front().line
                                               : 0;
  if (unused > 0) Fail(LinePrefix(unused) + "die Antwort wurde von keinem Dialog abgeholt");
}

void TestDriver::Quit() {
  // Set before Terminate, so that OnIdle can recognise an end that the driver caused.
  m_quitting = true;
  vcl::Application().Terminate();
}

void TestDriver::ExitNow() {
  // std::exit does not destroy local objects up the call stack, so the transcript is flushed by
  // hand first.
  m_transcript.flush();
  std::exit(TestRunStatus(0));
}

}  // namespace kv
