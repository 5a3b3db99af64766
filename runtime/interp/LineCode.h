// The line-code interpreter of interpreted mode. A procedure is a list of lines; a statement
// line is a letter, "_" and a number ("l_2", "v_408", "z_0"), the lines after it its
// operands. InterpretLines runs from an index until "z", the end of the lines or the stop
// mark, with fresh procedure locals that always hold "resultat" (vstring):
//
//   L  line number            D  type, n names (takes the next argument)
//   l  target, value          W v  condition: false continues at index + n
//   j  continue at line n     c  callee, n - 1 arguments (procedure, DLL, browser, form)
//   g  chain or start         s h  show / hide n names (0: the current form)
//   p  print the form         i  input over n dialog fields
//   r w d  read, write, delete records   z  end
//
// Unknown letters are skipped. An exception ends the procedure (its locals freed) and
// carries the source file and line of the statement. Calls nest to kMaxCallDepth.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vcl {
class TComponent;
}

namespace kv {

inline constexpr int kMaxCallDepth = 100;

// arguments: the evaluated argument texts of a call, or null; index in/out.
void InterpretLines(vcl::TComponent& form, const std::vector<std::string>& lines, std::string& result,
                    const std::vector<std::string>* arguments, std::size_t& index);

// The dispatcher's line runner: the lines from 0, sourceFile the current source file.
void RunLines(vcl::TComponent& form, const std::string& sourceFile, const std::vector<std::string>& lines);

// What stands outside the interpreter, replaceable for tests and the fuzz target.
struct LineCodeEnvironment {
  std::function<void()> handleEvents;                        // "$ereignisse$"
  std::function<void(const std::string& command)> startProgram;  // "g" without ".jet"
  bool dllCalls = true;                                      // false: a DLL call raises
};
LineCodeEnvironment& TheLineCodeEnvironment();

// The interpreter's state across nested executions.
struct LineCodeState {
  int lineNumber = 0;       // set by "L"
  std::string sourceFile;   // the form's model file or the procedure's first line
  int depth = 0;            // nested executions
  std::int64_t budget = -1; // statements left; -1 without limit (the fuzz target sets one)
};
LineCodeState& TheLineCodeState();


}  // namespace kv
