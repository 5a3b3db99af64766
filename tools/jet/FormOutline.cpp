// Reads the outline from the converter's own text of the form's stream: that text indents
// each component by two blanks a level and puts its properties and children one level
// deeper, and never starts a line of a multi-line value at that depth, so the indentation
// alone tells components, properties and values apart.
#include "jet/FormOutline.h"

#include <cstdint>

#include "jet/JetError.h"
#include "vcl/TextForm.h"

namespace kv::jet {
namespace {

struct Line {
  std::size_t indent = 0;
  std::string_view text;
};

Line Split(std::string_view line) {
  std::size_t indent = 0;
  while (indent < line.size() && line[indent] == ' ') ++indent;
  return {indent, line.substr(indent)};
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// "object Name: TClass", "inherited Name: TClass [2]", "inline Name: TClass"
bool ComponentHeader(std::string_view text, OutlineComponent& component) {
  for (std::string_view word : {"object ", "inherited ", "inline "}) {
    if (!StartsWith(text, word)) continue;
    std::string_view rest = text.substr(word.size());
    const auto colon = rest.find(": ");
    if (colon == std::string_view::npos) {
      component.className = std::string(rest.substr(0, rest.find(' ')));
      return true;
    }
    component.name = std::string(rest.substr(0, colon));
    rest = rest.substr(colon + 2);
    component.className = std::string(rest.substr(0, rest.find(' ')));
    return true;
  }
  return false;
}

// "OnClick = CompClick": the forwarders are named "Comp" + the event they hand on.
void EventLine(std::string_view text, OutlineComponent& component) {
  const auto equals = text.find(" = ");
  if (equals == std::string_view::npos || !StartsWith(text, "On")) return;
  const std::string_view method = text.substr(equals + 3);
  if (!StartsWith(method, "Comp") || method.size() == 4) return;
  component.events.push_back({std::string(text.substr(0, equals)), std::string(method.substr(4))});
}

}  // namespace

OutlineComponent ReadFormOutline(std::string_view textForm) {
  std::string canonical;
  try {
    const std::vector<std::uint8_t> stream = vcl::ObjectTextToBinary(textForm);
    canonical = vcl::ObjectBinaryToText(stream);
  } catch (const std::exception& e) {
    throw JetError(e.what());
  }
  OutlineComponent root;
  std::vector<OutlineComponent*> open;
  std::string_view rest = canonical;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const Line line = Split(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (open.empty()) {
      if (ComponentHeader(line.text, root)) open.push_back(&root);
      continue;
    }
    const std::size_t depth = open.size();
    if (line.indent == 2 * (depth - 1) && line.text == "end") {
      open.pop_back();
      continue;
    }
    if (line.indent != 2 * depth) continue;
    OutlineComponent child;
    if (ComponentHeader(line.text, child)) {
      open.back()->children.push_back(std::move(child));
      open.push_back(&open.back()->children.back());
    } else {
      EventLine(line.text, *open.back());
    }
  }
  return root;
}

}  // namespace kv::jet
