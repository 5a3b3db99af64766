// The outline of a text form as the program header and the table rows need it: every
// component's name and class, the events it binds, its text and string-list values and the
// components it owns. The form is read through the stream converter, so a damaged text form
// fails here exactly as it fails "kvjet form".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv::jet {

struct EventBinding {
  std::string property;  // "OnClick"
  std::string event;     // the name the form's forwarder hands on: "Click" for CompClick
};

// A value as the stream holds it: a text ('…'#252'…', Windows-1252 bytes), or the items of
// a string list ("FieldDesc.Strings"); other values keep their text as written.
struct OutlineValue {
  std::string property;
  std::string text;
  std::vector<std::string> items;
};

struct OutlineComponent {
  std::string name;
  std::string className;
  std::vector<EventBinding> events;
  std::vector<OutlineValue> values;
  std::vector<OutlineComponent> children;
};

// Raises JetError naming the text form's fault.
OutlineComponent ReadFormOutline(std::string_view textForm);

// The value of that property (any case), or null.
const OutlineValue* FindValue(const OutlineComponent& component, std::string_view property);

}  // namespace kv::jet
