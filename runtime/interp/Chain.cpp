// The statements that reach outside the procedure: "g" chains to a program file or starts a
// program, "s" and "h" show and hide forms and components, "p" prints the current form.
#include "base/AnsiCase.h"
#include "base/Process.h"
#include "core/Interpreter.h"
#include "core/PropertyBinding.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "core/UpperLayers.h"
#include "data/SystemCalls.h"
#include "interp/Frame.h"
#include "interp/LineCode.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace kv {
namespace {

constexpr int kShowNormal = 1;

// A form the interpreter form owns, by name.
vcl::TCustomForm* OwnedForm(std::string_view name) {
  // Null stands for no interpreter, an empty name, an unknown name or a component that is not a
  // form, so the caller needs a single test.
  TInterpreter* interpreter = Interpreter();
  if (interpreter == nullptr || name.empty()) return nullptr;
  return dynamic_cast<vcl::TCustomForm*>(interpreter->FindComponent(name));
}

vcl::TComponent* NamedComponent(Frame& frame, const std::string& name) {
  // The current form has precedence; the search without a form is the fallback.
  if (vcl::TComponent* found = LookUpComponent(&frame.form, name)) return found;
  return LookUpComponent(nullptr, name);
}

// A form is hidden, not closed. A component that is neither form nor control has nothing to show
// and is passed over without an error.
void SetShown(vcl::TComponent& component, bool shown) {
  if (auto* form = dynamic_cast<vcl::TCustomForm*>(&component)) {
    if (shown) form->Show();
    else form->SetVisible(false);
  } else if (auto* control = dynamic_cast<vcl::TControl*>(&component)) {
    control->SetVisible(shown);
  }
}

}  // namespace

void ChainStatement(Frame& frame) {
  const std::string command = UnquoteJoined(EvaluateExpression(frame.scope, frame.Operand(1)));
  // Done before anything starts, so the frame already stands behind the statement when the chain
  // stops the run or a start fails.
  frame.JumpTo(static_cast<long long>(frame.index) + 2);
  const std::string lower = base::AnsiLowerCase(command);
  const std::string first = lower.substr(0, lower.find(' '));
  const std::size_t jet = first.find(".jet");
  // ".jet" must end the first word: in "demo.jet x" it is found at 4, and 4 + 4 is the word's
  // length of 8. "demo.jetx" is treated as a program.
  if (jet != std::string::npos && jet + 4 == first.size()) {
    TInterpreter* interpreter = Interpreter();
    if (interpreter == nullptr) throw RuntimeError("Kann Anweisung nicht starten.");
    // The project is only noted here and the stop mark set; nothing is loaded inside this
    // statement.
    interpreter->SetNextProject(first);
    SetStopMark(true);
    vcl::TStringList& keep = interpreter->KeepList();
    // Emptied first so that no words of an earlier chain remain. The words behind the project name
    // are added in lower case.
    keep.Clear();
    std::string rest = lower.substr(first.size());
    std::string word;
    while (!rest.empty()) {
      CutNextToken(rest, word);
      if (!word.empty()) keep.Add(word);
    }
    return;
  }
  // The environment's handler has precedence over a real start and gets the command in its
  // original case.
  if (TheLineCodeEnvironment().startProgram) {
    TheLineCodeEnvironment().startProgram(command);
    return;
  }
  // Started as the program it names, never through a shell.
  if (!base::WinExec(command, kShowNormal).Started()) throw RuntimeError("Kann Anweisung nicht starten.");
}

void ShowStatement(Frame& frame, bool show) {
  const int count = std::max(frame.Number(), 0);
  std::vector<std::string> names;
  // Operands are counted from the current statement, so the names are copied out before the jump
  // moves the index.
  for (int k = 1; k <= count; ++k) names.push_back(WithoutDollars(frame.Operand(static_cast<std::size_t>(k))));
  frame.JumpTo(static_cast<long long>(frame.index) + 1 + count);
  auto* current = dynamic_cast<vcl::TCustomForm*>(&frame.form);
  if (count == 0) {
    if (show) {
      if (current != nullptr) current->Show();
      vcl::Application().ProcessMessages();
    } else if (current != nullptr) {
      // Without names the current form is closed, while a form hidden by name only becomes
      // invisible.
      current->Close();
    }
    return;
  }
  // When showing, a first name that is a form of the interpreter settles the statement; the loop
  // below is not reached.
  if (vcl::TCustomForm* form = show ? OwnedForm(names.front()) : nullptr) {
    form->Show();
    vcl::Application().ProcessMessages();
    return;
  }
  for (const std::string& name : names) {
    vcl::TComponent* component = NamedComponent(frame, name);
    // Names are handled in order, so the components before an unknown one have already been
    // switched when this raises.
    if (component == nullptr) throw RuntimeError("Bezeichner " + base::AnsiUpperCase(name) + " nicht gefunden");
    SetShown(*component, show);
  }
  if (show) vcl::Application().ProcessMessages();
}

void PrintStatement(Frame& frame) {
  frame.JumpTo(static_cast<long long>(frame.index) + 1);
  UpperLayers& layers = Layers();
  if (!layers.HasFormPrinter()) throw RuntimeError("Drucken ist nicht möglich: es ist kein Drucker eingerichtet");
  // Declining the dialog is no error: the procedure goes on behind the statement.
  if (!layers.ConfirmPrintDialog()) return;
  if (auto* form = dynamic_cast<vcl::TCustomForm*>(&frame.form)) layers.PrintFormImage(*form);
}

}  // namespace kv
