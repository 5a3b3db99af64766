// The outline of a text form as the program header needs it: every component's name and
// class, the events it binds and the components it owns. Values other than event bindings
// are not kept; the form is read through the stream converter, so a damaged text form fails
// here exactly as it fails "kvjet form".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv::jet {

struct EventBinding {
  std::string property;  // "OnClick"
  std::string event;     // the name the form's forwarder hands on: "Click" for CompClick
};

struct OutlineComponent {
  std::string name;
  std::string className;
  std::vector<EventBinding> events;
  std::vector<OutlineComponent> children;
};

// Raises JetError naming the text form's fault.
OutlineComponent ReadFormOutline(std::string_view textForm);

}  // namespace kv::jet
