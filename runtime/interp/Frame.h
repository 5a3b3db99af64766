// One execution of a procedure as the statements see it (internal to the interpreter).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "interp/Expressions.h"
#include "interp/Locals.h"

namespace kv {

struct Frame {
  Frame(vcl::TComponent& f, const std::vector<std::string>& l, const std::vector<std::string>* a);

  vcl::TComponent& form;
  const std::vector<std::string>& lines;
  const std::vector<std::string>* arguments;
  std::size_t nextArgument = 0;
  std::size_t index = 0;
  LocalList locals{true};
  ExpressionScope scope;

  const std::string& Statement() const { return lines[index]; }
  // The number of the statement: its text from the third character to the next blank.
  int Number() const;
  // The k-th operand line (1 the first); raises when the lines end before it.
  const std::string& Operand(std::size_t k) const;
  // Moves to a line index; the end of the lines is allowed (it ends as "z").
  void JumpTo(long long target);
};

// Statement handlers beyond the control statements; each leaves the index on the next one.
void AssignStatement(Frame& frame);
void CallStatement(Frame& frame);
// callLines: the callee line, then the argument lines.
std::string CallLines(Frame& caller, std::span<const std::string> callLines);
void ChainStatement(Frame& frame);
void ShowStatement(Frame& frame, bool show);
void PrintStatement(Frame& frame);
void InputStatement(Frame& frame);
void ReadStatement(Frame& frame);
void WriteStatement(Frame& frame);
void DeleteStatement(Frame& frame);

// A name without its "$" signs.
std::string WithoutDollars(std::string_view name);

}  // namespace kv
