// The statement loop of line code and its control statements; the design is in LineCode.h.
#include "interp/LineCode.h"

#include <charconv>

#include "base/AnsiCase.h"
#include "core/Dispatcher.h"
#include "core/RuntimeError.h"
#include "data/SystemCalls.h"
#include "interp/Frame.h"
#include "vcl/Forms.h"

namespace kv {
namespace {

// Names the current place for an error text from the shared state, as in " (ohne Datei, Zeile 0)"
// before a source file or an "L" statement has set it.
std::string Where() {
  const LineCodeState& state = TheLineCodeState();
  return " (" + (state.sourceFile.empty() ? std::string("ohne Datei") : state.sourceFile) + ", Zeile " +
         std::to_string(state.lineNumber) + ")";
}

// The nesting of one execution, undone on every way out.
class DepthGuard {
public:
  // Raising before the increment matters: a constructor that throws runs no destructor, so the
  // count stays balanced. With the limit at 100, an execution begun at depth 99 still runs and one
  // begun at depth 100 is refused.
  DepthGuard() {
    if (TheLineCodeState().depth >= kMaxCallDepth)
      throw RuntimeError("Prozeduraufrufe zu tief verschachtelt" + Where());
    ++TheLineCodeState().depth;
  }
  ~DepthGuard() { --TheLineCodeState().depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

// A budget of 3 lets three statements run and raises at the fourth; a negative one is left
// untouched and so never runs out.
void CountStatement() {
  std::int64_t& budget = TheLineCodeState().budget;
  if (budget < 0) return;
  if (budget == 0) throw RuntimeError("Anweisungsbudget erschöpft");
  --budget;
}

// Each "D" statement takes one argument by position, so the order of the "D" lines fixes the order
// of the parameters. All names of one statement start from that same text, or from an empty one
// when the arguments have run out.
void DeclareStatement(Frame& frame) {
  const int count = frame.Number();
  const std::string type = frame.Operand(1);
  std::string initial;
  if (frame.arguments != nullptr && frame.nextArgument < frame.arguments->size())
    initial = (*frame.arguments)[frame.nextArgument];
  ++frame.nextArgument;
  for (int k = 0; k < count; ++k) {
    const std::string& name = frame.Operand(2 + static_cast<std::size_t>(k));
    auto local = std::make_unique<TLocaleObject>(type, initial);
    // The frame already holds "resultat" and its sorted list refuses duplicates, so a declaration
    // of that name has to replace the entry.
    if (base::AnsiLowerCase(name) == "resultat") frame.locals.Replace(name, std::move(local));
    else frame.locals.Add(name, std::move(local));
  }
  // The type line and the names are passed over: "D_2" at index 5 has its type at 6, names at 7
  // and 8, and continues at 9. A negative count passes over the type alone.
  frame.JumpTo(static_cast<long long>(frame.index) + 2 + (count > 0 ? count : 0));
}

void ConditionStatement(Frame& frame) {
  const int offset = frame.Number();
  // "v_4" at index 10 continues at 12 when true, just after the condition text, and at 14 when
  // false.
  if (ConditionValue(frame.scope, frame.Operand(1))) frame.JumpTo(static_cast<long long>(frame.index) + 2);
  else frame.JumpTo(static_cast<long long>(frame.index) + offset);
}

// One statement; false at its end.
bool Step(Frame& frame) {
  const std::string& line = frame.Statement();
  // Blank lines pass without using up budget.
  if (line.empty()) {
    ++frame.index;
    return true;
  }
  CountStatement();
  switch (line[0]) {
    // The index stays on the "z" line, and InterpretLines hands that position back to its caller.
    case 'z': return false;
    case 'L':
      TheLineCodeState().lineNumber = frame.Number();
      ++frame.index;
      break;
    case 'D': DeclareStatement(frame); break;
    case 'W':
    case 'v': ConditionStatement(frame); break;
    // The target counts from the first line of the procedure, unlike the offset of a condition,
    // which counts from the statement.
    case 'j': frame.JumpTo(frame.Number()); break;
    case 'l': AssignStatement(frame); break;
    case 'c': CallStatement(frame); break;
    case 'g': ChainStatement(frame); break;
    case 's': ShowStatement(frame, true); break;
    case 'h': ShowStatement(frame, false); break;
    case 'p': PrintStatement(frame); break;
    case 'i': InputStatement(frame); break;
    case 'r': ReadStatement(frame); break;
    case 'w': WriteStatement(frame); break;
    case 'd': DeleteStatement(frame); break;
    default: ++frame.index; break;
  }
  return true;
}

}  // namespace

LineCodeEnvironment& TheLineCodeEnvironment() {
  static LineCodeEnvironment environment;
  return environment;
}

LineCodeState& TheLineCodeState() {
  static LineCodeState state;
  return state;
}

std::string WithoutDollars(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name)
    if (c != '$') out += c;
  return out;
}

// The scope keeps a pointer to the frame's own locals and its call function captures this, so a
// frame must stay where it was built.
Frame::Frame(vcl::TComponent& f, const std::vector<std::string>& l, const std::vector<std::string>* a)
    : form(f), lines(l), arguments(a) {
  locals.Add("resultat", std::make_unique<TLocaleObject>("vstring", ""));
  scope.locals = &locals;
  scope.form = &form;
  scope.call = [this](const std::vector<std::string>& callLines) { return CallLines(*this, callLines); };
}

// The whole text up to the blank must be a number that fits an int: "v_408 x" gives 408, while
// "v_4x" and "v_" raise.
int Frame::Number() const {
  const std::string& line = Statement();
  const std::size_t end = line.find(' ', 2);
  const std::string_view digits =
      line.size() > 2 ? std::string_view(line).substr(2, end == std::string::npos ? std::string::npos : end - 2)
                      : std::string_view();
  int number = 0;
  const auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || error != std::errc() || last != digits.data() + digits.size())
    throw RuntimeError("Anweisung \"" + line + "\" hat keine gültige Nummer" + Where());
  return number;
}

// Operands count from the current index, so a handler must read them before it calls JumpTo.
const std::string& Frame::Operand(std::size_t k) const {
  if (index + k >= lines.size())
    throw RuntimeError("Anweisung \"" + Statement() + "\": Operand " + std::to_string(k) + " fehlt" + Where());
  return lines[index + k];
}

// The signed 64-bit target lets a negative sum be seen and refused instead of wrapping to a huge
// index. The index changes last, so the message still quotes the statement that jumped.
void Frame::JumpTo(long long target) {
  if (target < 0 || target > static_cast<long long>(lines.size()))
    throw RuntimeError("Anweisung \"" + Statement() + "\": Sprung nach Zeile " + std::to_string(target) +
                       " außerhalb der Prozedur" + Where());
  index = static_cast<std::size_t>(target);
}

void InterpretLines(vcl::TComponent& form, const std::vector<std::string>& lines, std::string& result,
                    const std::vector<std::string>* arguments, std::size_t& index) {
  const DepthGuard depth;
  Frame frame(form, lines, arguments);
  frame.index = index;
  // The end of the lines ends as "z" would.
  while (frame.index < lines.size() && !StopMark() && Step(frame)) {
  }
  // Reached on a normal end only; after an exception the caller's index and result keep their old
  // values.
  index = frame.index;
  const TLocaleObject* resultat = frame.locals.Find("resultat");
  result = resultat != nullptr ? LocalToText(*resultat) : std::string();
}

void RunLines(vcl::TComponent& form, const std::string& sourceFile, const std::vector<std::string>& lines) {
  TheLineCodeState().sourceFile = sourceFile;
  std::string result;
  std::size_t index = 0;
  InterpretLines(form, lines, result, nullptr, index);
}

}  // namespace kv
