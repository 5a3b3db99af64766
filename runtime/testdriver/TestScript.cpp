// Reader of the test driver's script; the language is in TestScript.h.
#include "testdriver/TestScript.h"

#include <algorithm>
#include <iterator>

#include "base/Cp1252.h"

namespace kv {
namespace {

struct CommandShape {
  const char* first;
  const char* second;  // null: a one-word command
  StepKind kind;
  int words;           // words after the command; a text argument is the last of them
  bool text;           // the last word is the rest of the line, may be empty
};

constexpr CommandShape kCommands[] = {
    {"set", "text", StepKind::SetText, 2, true},       {"set", "var", StepKind::SetVar, 2, true},
    {"click", nullptr, StepKind::Click, 1, false},     {"raise", nullptr, StepKind::Raise, 2, false},
    {"key", nullptr, StepKind::Key, 2, false},         {"answer", "message", StepKind::AnswerMessage, 1, true},
    {"answer", "file", StepKind::AnswerFile, 1, true}, {"answer", "input", StepKind::AnswerInput, 1, true},
    {"answer", "cancel", StepKind::AnswerCancel, 0, false},
    {"wait", nullptr, StepKind::Wait, 0, false},       {"wait", "var", StepKind::WaitVar, 2, true},
    {"dump", "var", StepKind::DumpVar, 1, false},
    {"dump", "prop", StepKind::DumpProp, 2, false},    {"dump", "rows", StepKind::DumpRows, 2, false},
    {"capture", nullptr, StepKind::Capture, 2, false},
    {"dump", "grid", StepKind::DumpGrid, 1, false},    {"click", "cell", StepKind::ClickCell, 3, false},
    {"dblclick", "cell", StepKind::DblClickCell, 3, false},
    {"select", nullptr, StepKind::Select, 2, false},   {"toggle", nullptr, StepKind::Toggle, 2, false},
    {"dblclick", nullptr, StepKind::DblClickLine, 2, false},
    {"drag", nullptr, StepKind::Drag, 4, false},

    {"click", "button", StepKind::ClickButton, 2, false},
    {"popup", nullptr, StepKind::Popup, 2, true},
    {"close", nullptr, StepKind::Close, 1, false},
    {"window", nullptr, StepKind::Window, 2, false},
    {"call", nullptr, StepKind::Call, 1, false},
    {"order", nullptr, StepKind::Order, 2, true},
    {"quit", nullptr, StepKind::Quit, 0, false},
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Cuts the next word off rest; empty when none is left.
std::string CutWord(std::string_view& rest) {
  std::size_t start = 0;
  while (start < rest.size() && IsBlank(rest[start])) ++start;
  std::size_t end = start;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  std::string word(rest.substr(start, end - start));
  rest.remove_prefix(end);
  return word;
}

// A text argument: everything after the one blank that ends the word before it.
std::string CutText(std::string_view& rest) {
  if (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  std::string text(rest);
  rest = {};
  return text;
}

const CommandShape* FindShape(const std::string& first, std::string_view& rest) {
  // A second word that names a step of its own comes first ("click cell" before "click").
  std::string_view afterSecond = rest;
  const std::string second = CutWord(afterSecond);
  for (const CommandShape& shape : kCommands)
    if (first == shape.first && shape.second != nullptr && second == shape.second) {
      rest = afterSecond;
      return &shape;
    }
  for (const CommandShape& shape : kCommands)
    if (first == shape.first && shape.second == nullptr) return &shape;
  return nullptr;
}

TestStep ParseLine(int number, std::string_view line) {
  std::string_view rest = line;
  const std::string first = CutWord(rest);
  const std::string_view afterFirst = rest;
  const CommandShape* shape = FindShape(first, rest);
  if (shape == nullptr) {
    // A known first word with an unknown second one names both.
    std::string_view again = afterFirst;
    const std::string second = CutWord(again);
    const bool twoWords = std::any_of(std::begin(kCommands), std::end(kCommands),
                                      [&](const CommandShape& c) { return first == c.first && c.second != nullptr; });
    throw TestScriptError(number, "unbekannter Befehl \"" + first + (twoWords && !second.empty() ? " " + second : "") + "\"");
  }
  TestStep step{number, shape->kind, {}};
  for (int i = 0; i < shape->words; ++i) {
    const bool last = i + 1 == shape->words;
    std::string word = last && shape->text ? CutText(rest) : CutWord(rest);
    if (word.empty() && !(last && shape->text))
      throw TestScriptError(number, "zu wenige Angaben für \"" + std::string(line.substr(0, line.find_first_of(" \t"))) + "\"");
    step.words.push_back(std::move(word));
  }
  if (!CutWord(rest).empty()) throw TestScriptError(number, "zu viele Angaben");
  return step;
}

}  // namespace

TestScriptError::TestScriptError(int line, const std::string& message)
    : std::runtime_error(line > 0 ? "Testskript Zeile " + std::to_string(line) + ": " + message : "Testskript: " + message),
      m_line(line) {}

std::vector<TestStep> ParseTestScript(std::string_view utf8Text) {
  std::string text;
  if (!base::TryUtf8ToCp1252(utf8Text, text)) throw TestScriptError(0, "kein gültiges UTF-8");
  std::vector<TestStep> steps;
  std::string_view rest = text;
  for (int number = 1; !rest.empty(); ++number) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    if (start == line.size() || line[start] == '#') continue;
    steps.push_back(ParseLine(number, line.substr(start)));
  }
  return steps;
}

}  // namespace kv
