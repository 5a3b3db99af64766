// TEventManager, the event viewer ("Ereignisviewer") of a project: for every event a list
// box of lines "<component> -> <handler>", and EventListBox listing the events. The loader
// reads it from the project; the dispatcher asks it for handler names in interpreted mode,
// and the designer records into it every event bound through an editor.
// Not here: the designer that binds the events (FormDesigner.h).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace kv {

class TEventManager : public vcl::TForm {
public:
  KV_CLASS(TEventManager)
  explicit TEventManager(vcl::TComponent* owner);

  // The list of event names (sorted); the one read from the project once it is loaded.
  vcl::TListBox* EventListBox();
  // The list box of one event, or null.
  vcl::TListBox* EventList(std::string_view eventName) const;

  // The handler of that component's event: the recorded one, else the default name made
  // from the German word of "On" + event (which is recorded then). Answers the same question
  // from its cache afterwards.
  std::string GetEventHandlerName(const std::string& componentName, const std::string& eventName);
  void AddEventLine(const std::string& componentName, const std::string& eventName, const std::string& handlerName);
  // Makes sure the event has its list; true when that list holds a line equal to the
  // component name alone.
  bool EnsureEventList(const std::string& componentName, const std::string& eventName);
  // Shows the list of the event selected in EventListBox over the whole client area.
  void EventListBoxClick();

  // The component whose property an editor is editing (set with the designer's form).
  vcl::TComponent* CurrentComponent() const { return m_current; }
  void SetCurrentComponent(vcl::TComponent* component);

protected:
  // A stored viewer without the list of events still gets one.
  void Loaded() override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
  std::map<std::string, std::string> m_handlerCache;  // key: lower "<component> <event>"
  vcl::TComponent* m_current = nullptr;
};

}  // namespace kv
