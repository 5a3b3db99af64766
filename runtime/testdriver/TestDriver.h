// The scripted test driver: runs the steps of a test script (TestScript.h) one at a time
// whenever the program idles in a message loop (HandleMessages, a modal loop, the main
// loop), answers dialogs from the script and writes what the script dumps, and every
// dialog and error box it saw, to its transcript.
//
//   idle, not terminated:     next step; none left: quit
//   idle after quit:          the program ignored the end of its loops: the process exits
//   a step fails:             "Testskript Zeile N: ..." to the transcript, then quit
//
// Dialogs that the script does not answer take their default answer (TestRun.h).
// Not here: the switches and the installation of the hooks (TestRun.h).
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "testdriver/TestScript.h"
#include "vcl/Dialogs.h"

namespace kv {

class TestDriver {
public:
  TestDriver(std::vector<TestStep> steps, std::ostream& transcript);

  // The application's idle hook.
  void OnIdle(bool& done);

  // The script's answer to a dialog, when it gave one; a button the box does not have is a
  // script error (the box then takes its default).
  std::optional<vcl::TModalResult> TakeMessageAnswer(const vcl::MessageDlgRequest& request);
  // Outer empty: no answer; inner empty: cancel.
  std::optional<std::optional<std::string>> TakeFileAnswer();
  // Outer empty: no answer; inner empty: cancel. An answer the dialog refuses is a script
  // error (the dialog then takes its default).
  std::optional<vcl::ModalDialogAnswer> TakeInputAnswer(const vcl::ModalDialogRequest& request);

  // One line of the transcript, Windows-1252; written as UTF-8 with "\n", "\r" and "\\"
  // escaped so that every entry stays one line.
  void Write(const std::string& line);
  // A fault of the run that the script could not have caused away: recorded, then quit.
  void Fail(const std::string& message);

  bool Failed() const { return m_failed; }
  // Steps not run when the program ended on its own are a fault of the script.
  void CheckFinished();

private:
  void RunStep(const TestStep& step);
  // Whether the variable of "wait var" reads its value now (then the wait is over).
  bool AwaitedValueArrived();
  void Quit();
  // Ends the process from inside the module's loop; the engine's exit hook closes the
  // sessions' cursors and connections (db/Session.h).
  [[noreturn]] void ExitNow();

  std::vector<TestStep> m_steps;
  std::size_t m_next = 0;
  std::ostream& m_transcript;
  template <class T>
  struct Answer {
    int line;
    T value;
  };
  std::deque<Answer<std::string>> m_messageAnswers;
  std::deque<Answer<std::optional<std::string>>> m_fileAnswers;
  std::deque<Answer<std::optional<std::string>>> m_inputAnswers;
  bool m_waitForMessage = false;
  struct Awaited {
    int line;
    std::string name, value;
  };
  std::optional<Awaited> m_awaited;
  bool m_quitting = false;
  bool m_failed = false;
};

// The text of a transcript entry: "\\", CR and LF written "\\\\", "\\r" and "\\n".
std::string EscapeTranscriptText(const std::string& text);
// A message box button's caption as the script and the transcript name it: without "&".
std::string ButtonWord(vcl::TMsgDlgBtn button);

}  // namespace kv
