// The call statement "c" and the calls of the expression passes: "$ereignisse$", project
// procedures, DLL functions, table browsers and dialog forms by name.
#include <array>

#include "base/AnsiCase.h"
#include "core/DllFunction.h"
#include "core/Dispatcher.h"
#include "core/Interpreter.h"
#include "core/PropertyBinding.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "data/DBBrowser.h"
#include "forms/DialogForm.h"
#include "interp/Frame.h"
#include "interp/LineCode.h"
#include "vcl/Forms.h"

namespace kv {
namespace {

// The current source file and the procedure form's FileName, restored on every way out.
class SourceFileScope {
public:
  // The old values are read in the initializer list, before the body overwrites them. The form may
  // be null; then only the line-code state is switched. The line number is saved although it is
  // not changed here, because the procedure run in between has line numbers of its own.
  SourceFileScope(TKVDialogForm* form, const std::string& file)
      : m_form(form), m_savedFile(TheLineCodeState().sourceFile), m_savedLine(TheLineCodeState().lineNumber) {
    if (m_form != nullptr) {
      m_savedFormFile = m_form->FileName();
      m_form->SetFileName(file);
    }
    TheLineCodeState().sourceFile = file;
  }
  ~SourceFileScope() { Restore(); }
  void Restore() {
    // The flag makes a second call do nothing, so an early Restore followed by the destructor
    // cannot write the saved values twice.
    if (m_restored) return;
    m_restored = true;
    TheLineCodeState().sourceFile = m_savedFile;
    TheLineCodeState().lineNumber = m_savedLine;
    if (m_form != nullptr) m_form->SetFileName(m_savedFormFile);
  }
  SourceFileScope(const SourceFileScope&) = delete;
  SourceFileScope& operator=(const SourceFileScope&) = delete;

private:
  TKVDialogForm* m_form;
  std::string m_savedFile;
  int m_savedLine;
  std::string m_savedFormFile;
  bool m_restored = false;
};

// Entry 0 is the callee, so arguments start at 1. They are evaluated from left to right in the
// caller's scope, where the caller's locals are visible.
std::vector<std::string> EvaluatedArguments(Frame& caller, std::span<const std::string> callLines) {
  std::vector<std::string> arguments;
  arguments.reserve(callLines.size());
  for (std::size_t i = 1; i < callLines.size(); ++i) arguments.push_back(EvaluateExpression(caller.scope, callLines[i]));
  return arguments;
}

std::string RunProcedure(Frame& caller, const std::vector<std::string>& procedure,
                         std::span<const std::string> callLines) {
  TInterpreter* interpreter = Interpreter();
  // The procedure runs on the interpreter's procedure form; without an interpreter or such a form
  // it runs on the caller's.
  vcl::TComponent* procedureForm = interpreter != nullptr ? interpreter->ProcedureForm() : nullptr;
  if (procedureForm == nullptr) procedureForm = &caller.form;
  // A copy, because the first line, the model file, is removed before interpreting and the stored
  // procedure must stay whole for the next call.
  std::vector<std::string> lines = procedure;
  const std::string modelFile = lines.empty() ? std::string() : lines.front();
  if (!lines.empty()) lines.erase(lines.begin());
  // Evaluated before the source file is switched, so trouble in an argument is still reported
  // against the caller's file.
  const std::vector<std::string> arguments = EvaluatedArguments(caller, callLines);
  SourceFileScope source(dynamic_cast<TKVDialogForm*>(procedureForm), modelFile);
  std::string result;
  std::size_t index = 0;
  InterpretLines(*procedureForm, lines, result, &arguments, index);
  return result;
}

std::string CallDllFunction(Frame& caller, const TDLLFunction& function, std::span<const std::string> callLines) {
  if (!TheLineCodeEnvironment().dllCalls)
    throw RuntimeError("Funktion \"" + function.FunctionName() + "\" kann hier nicht aufgerufen werden");
  // A few arguments stay off the heap: a call per statement is the common case.
  std::array<std::string, 8> few;
  std::vector<std::string> many;
  // The callee line is not counted; the test for empty keeps size() - 1 from wrapping around.
  const std::size_t count = callLines.empty() ? 0 : callLines.size() - 1;
  if (count > few.size()) many.resize(count);
  // Up to eight arguments use the array, nine or more the vector. Both outlive the call below,
  // which only gets a view of them.
  std::string* arguments = count > few.size() ? many.data() : few.data();
  for (std::size_t i = 0; i < count; ++i) arguments[i] = EvaluateExpression(caller.scope, callLines[i + 1]);
  // A reference names a procedure local of the caller.
  return function.CallWith(std::span<const std::string>(arguments, count), [&caller](std::string_view name, DllReference& reference) {
    // Only the procedure's own locals are searched, not those of the form; false reports that the
    // name is unknown.
    TLocaleObject* local = caller.locals.Find(name);
    if (local == nullptr) return false;
    reference.type = local->TypeName();
    // The function gets the address of the local's own storage, so a number it writes there is the
    // local's new value at once.
    if (reference.type == "vinteger") reference.integer = static_cast<std::int32_t*>(local->ValueAddress());
    if (reference.type == "vstring") {
      // A text needs room for as many characters as the function may write. The local provides a
      // cell of the requested capacity, and readBack takes the written text over into the local.
      reference.textBuffer = [local](std::size_t capacity) { return local->StringCell(capacity); };
      reference.readBack = [local] { local->ReadBackStringCell(); };
    }
    return true;
  });
}

// A table browser is shown, a dialog form runs its start event.
void RunComponent(Frame& caller, const std::string& callee) {
  const std::string name = WithoutDollars(callee);
  vcl::TComponent* component = LookUpComponent(&caller.form, name);
  if (component == nullptr) throw RuntimeError("unbekannter Bezeichner \"" + base::AnsiUpperCase(name) + "\"");
  // The lookup accepts any component; its class decides here what calling it means, and a class
  // that is neither of the two raises.
  if (auto* form = dynamic_cast<TKVDialogForm*>(component)) {
    form->RunStartEvent();
    return;
  }
  if (auto* browser = dynamic_cast<TDBBrowser*>(component)) {
    browser->ExecuteBrowser();
    return;
  }
  throw RuntimeError("Bezeichner \"" + base::AnsiUpperCase(name) + "\" der Klasse " + component->ClassName() +
                     " kann nicht aufgerufen werden");
}

}  // namespace

std::string CallByName(Frame& caller, const std::string& calleeLine, std::span<const std::string> callLines);

std::string CallLines(Frame& caller, std::span<const std::string> callLines) {
  if (callLines.empty()) return {};
  const std::string& calleeLine = callLines.front();
  if (calleeLine == "$ereignisse$") {
    // A handler set in the environment replaces the application's own message handling.
    if (TheLineCodeEnvironment().handleEvents) TheLineCodeEnvironment().handleEvents();
    else vcl::Application().HandleMessage();
    return {};
  }
  if (calleeLine == "$tracer$") return {};
  // Shown here, after the source file was restored, and passed on.
  try {
    return CallByName(caller, calleeLine, callLines);
  } catch (const std::exception& e) {
    vcl::Application().ShowException(e);
    throw;
  }
}

std::string CallByName(Frame& caller, const std::string& calleeLine, std::span<const std::string> callLines) {
  // The name keeps its dollars for the procedure and DLL lookups; only RunComponent removes them.
  std::string callee = base::AnsiLowerCase(EvaluateOperand(caller.scope, calleeLine));
  // An indirection can bring its own dollars: in "$@x@$", with a local x whose text is "druck" in
  // quotes, the result is "$$druck$$", which is reduced to "$druck$".
  if (callee.find("$$") != std::string::npos) callee = ReplaceAllExact(callee, "$$", "$");
  if (const TInterpreter* interpreter = Interpreter()) {
    const auto& procedures = interpreter->Procedures();
    // Procedures come before DLL functions, and those before components, so a procedure hides
    // anything else of the same name.
    if (const auto found = procedures.find(callee); found != procedures.end())
      return RunProcedure(caller, found->second, callLines);
  }
  if (const TDLLFunction* function = DllFunctions().FindKey(callee))
    return CallDllFunction(caller, *function, callLines);
  RunComponent(caller, callee);
  return {};
}

void CallStatement(Frame& frame) {
  // The statement's number is the count of its operand lines, callee included, and at least one is
  // assumed.
  const auto count = static_cast<std::size_t>(std::max(frame.Number(), 1));
  frame.Operand(count);  // raises when the lines end before the last operand
  const std::size_t next = frame.index + 1 + count;
  CallLines(frame, std::span<const std::string>(frame.lines).subspan(frame.index + 1, count));
  frame.JumpTo(static_cast<long long>(next));
}

}  // namespace kv
