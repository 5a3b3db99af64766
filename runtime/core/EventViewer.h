// Reading the project's event viewer: for every event name a list box of that name holds
// one line per binding, "<component> -> <handler>", in the order added. Interpreted mode
// finds an event's line code under the handler name this gives.
#pragma once

#include <string>
#include <string_view>

namespace vcl {
class TComponent;
}

namespace kv {

// The handler of the component's event: the last line of the event's list that names the
// component (exact), else the default name, the component's name and the German word for
// "On" + event without "Bei" ("KU_B_Ende", "Click" -> "KU_B_EndeKlick"; an event without a
// German word keeps "On": "KU_B_EndeOnFoo"). viewer may be null: then the default name.
std::string EventHandlerName(const vcl::TComponent* viewer, std::string_view componentName, std::string_view eventName);
// The recorded handler alone: empty when no line of the event's list names the component.
std::string RecordedEventHandler(const vcl::TComponent& viewer, std::string_view componentName, std::string_view eventName);
// The default name alone ("KU_B_Ende", "Click" -> "KU_B_EndeKlick").
std::string DefaultEventHandlerName(std::string_view componentName, std::string_view eventName);

}  // namespace kv
