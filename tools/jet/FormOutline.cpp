// Reads the outline from the converter's own text of the form's stream: that text indents
// each component by two blanks a level and puts its properties and children one level
// deeper, and never starts a line of a multi-line value at that depth, so the indentation
// alone tells components, properties and values apart.
#include "jet/FormOutline.h"

#include <cstdint>
#include <cstdlib>

#include "base/AnsiCase.h"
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

// 'text'#13#10'more' as the converter writes texts: quoted runs and #nn bytes.
std::string TextLiteral(std::string_view literal) {
  std::string text;
  std::size_t at = 0;
  while (at < literal.size()) {
    if (literal[at] == '\'') {
      for (++at; at < literal.size(); ++at) {
        if (literal[at] != '\'') {
          text += literal[at];
        } else if (at + 1 < literal.size() && literal[at + 1] == '\'') {
          text += '\'';
          ++at;
        } else {
          break;
        }
      }
      ++at;
    } else if (literal[at] == '#') {
      std::size_t end = at + 1;
      while (end < literal.size() && literal[end] >= '0' && literal[end] <= '9') ++end;
      text += static_cast<char>(std::atoi(std::string(literal.substr(at + 1, end - at - 1)).c_str()));
      at = end;
    } else {
      break;
    }
  }
  return text;
}

bool IsTextLiteral(std::string_view value) { return !value.empty() && (value[0] == '\'' || value[0] == '#'); }

// "Name = value", or "Name = (" opening a string list whose items follow one level deeper.
bool ValueLine(std::string_view text, OutlineComponent& component) {
  const auto equals = text.find(" = ");
  if (equals == std::string_view::npos) return false;
  const std::string_view value = text.substr(equals + 3);
  OutlineValue entry{std::string(text.substr(0, equals)), IsTextLiteral(value) ? TextLiteral(value) : std::string(value), {}};
  component.values.push_back(std::move(entry));
  return value == "(";
}

}  // namespace

const OutlineValue* FindValue(const OutlineComponent& component, std::string_view property) {
  for (const OutlineValue& value : component.values)
    if (base::AnsiLowerCase(value.property) == base::AnsiLowerCase(std::string(property))) return &value;
  return nullptr;
}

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
  OutlineValue* list = nullptr;  // the string list whose items are being read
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
    if (list != nullptr && line.indent > 2 * depth) {
      std::string_view item = line.text;
      const bool last = !item.empty() && item.back() == ')' && IsTextLiteral(item);
      if (last) item.remove_suffix(1);
      if (IsTextLiteral(item)) list->items.push_back(TextLiteral(item));
      if (last || !IsTextLiteral(item)) list = nullptr;
      continue;
    }
    list = nullptr;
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
      if (ValueLine(line.text, *open.back())) list = &open.back()->values.back();
    }
  }
  return root;
}

}  // namespace kv::jet
