// The line-code interpreter on random lines: the statement loop and every reference pass
// over whatever a damaged program file may hold. A statement budget ends endless loops;
// events, program starts and DLL calls are stubbed, so only the interpreter itself runs.
// The run is unattended, so a message or error box takes its default answer instead of
// waiting for a person.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "data/SystemCalls.h"
#include "interp/LineCode.h"
#include "testdriver/TestRun.h"
#include "vcl/Classes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool stubbed = [] {
    kv::LineCodeEnvironment& environment = kv::TheLineCodeEnvironment();
    environment.handleEvents = [] {};
    environment.startProgram = [](const std::string&) {};
    environment.dllCalls = false;
    kv::InstallUnattendedHooks(nullptr);
    return true;
  }();
  (void)stubbed;
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line += static_cast<char>(data[i]);
    }
  }
  lines.push_back(std::move(line));
  // "s" would run the toolkit's message loop; every other statement runs as it is.
  for (std::string& l : lines)
    if (!l.empty() && l[0] == 's') l[0] = 'x';
  vcl::TComponent form(nullptr);
  kv::TheLineCodeState() = {};
  kv::TheLineCodeState().budget = 2000;
  kv::SetStopMark(false);
  const std::vector<std::string> arguments = {"1", "\"a\"", "#t#"};
  std::string result;
  std::size_t index = 0;
  try {
    kv::InterpretLines(form, lines, result, &arguments, index);
  } catch (const std::exception&) {
    // A damaged procedure ends with its message; that is the point.
  }
  return 0;
}
