// The scripted test driver's language: one step per line, read whole before the run starts.
//
//   # a comment; blank lines are skipped
//   set text <path> <text>        type the text into the control (rest of the line, may be empty)
//   set var <name> <text>         assign a named variable as the module's SetCharField does
//   click <path>                  a person's click on a shown, enabled control
//   raise <path> <event>          the control's event by its English name (Click, Change, Timer ...)
//   call <procedure>              the loaded module's procedure "_<procedure>_exec@0", as a
//                                 handler would call it (a procedure no control calls yet)
//   order <path> <command>        writes the command to the component's Order property, as
//                                 module code does ("order system Lade FA_ProvAbrechnung")
//   close <path>                  a person's click on a shown form's close box
//   window <path> <state>         a person's minimising, maximising or restoring of a shown form's
//                                 window (wsMinimized, wsMaximized, wsNormal): its OnResize follows
//   key <path> <key>              a key press: Enter, Escape, Tab, F1 ... F12, a letter or a digit
//   answer message <button>       the next message box: its button by caption, without "&"
//   answer file <path>            the next file dialog: this file; "answer file" alone cancels it
//   answer input <text>           the next other modal dialog (input form, date dialog ...)
//   answer cancel                 the next other modal dialog is cancelled
//   wait                          the next step waits for one more message (a timer's tick)
//   wait var <name> <text>        the next step waits, while messages arrive, until the variable
//                                 reads this text (rest of the line): an event from outside
//   dump var <name>               writes "var <name> = <value>"
//   dump prop <path> <property>   writes "prop <path> <property> = <value>"
//   dump rows <database> <table>  writes "rows <database> <table>", the field names, then every row
//   capture <path> <file>         saves the control's window as a PNG file (offscreen too)
//   dump grid <path>              writes "grid <path>", then the titles and each row shown, cells joined by "|"
//   click cell <path> <col> <row> a person's click on a grid's cell (a title cell too)
//   dblclick cell <path> <col> <row>  the same, clicked twice
//   click button <path> <button>  a person's click on a navigator's button (nbFirst ... nbRefresh)
//   popup <path> <entry>          a person's right click on the control and the choice of its popup
//                                 menu's entry by caption, without "&" (rest of the line)
//   quit                          ends the run
//
// Paths are the finder's component names ("form___control"). Script files are UTF-8; the
// steps hold Windows-1252 text as the run-time does.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum class StepKind { SetText, SetVar, Click, Raise, Key, AnswerMessage, AnswerFile, AnswerInput, AnswerCancel, Wait, WaitVar, DumpVar, DumpProp, DumpRows, Capture, DumpGrid, ClickCell, DblClickCell, Select, Toggle, DblClickLine, Drag, ClickButton, Popup, Close, Window, Call, Order, Quit };

struct TestStep {
  int line = 0;  // 1-based line of the script
  StepKind kind = StepKind::Quit;
  std::vector<std::string> words;  // the words after the command; a text argument comes last, whole
};

// A fault of the script or of a step, with the script line it belongs to (0: none).
class TestScriptError : public std::runtime_error {
public:
  TestScriptError(int line, const std::string& message);
  int Line() const { return m_line; }

private:
  int m_line;
};

// Raises TestScriptError for an unknown command, missing words or text that is no UTF-8.
std::vector<TestStep> ParseTestScript(std::string_view utf8Text);

}  // namespace kv
