// The event viewer's lists and its handler names.
#include "design/EventViewer.h"

#include "base/AnsiCase.h"
#include "core/EventViewer.h"

namespace kv {

using vcl::TListBox;

const vcl::TMetaClass& TEventManager::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TEventManager, vcl::TForm>("TEventManager");
  return meta;
}

// Creates the list of events at once, so a viewer built in code is usable without being loaded.
TEventManager::TEventManager(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetCaption("Ereignisviewer");
  EventListBox();
}

void TEventManager::Loaded() {
  vcl::TForm::Loaded();
  EventListBox();
}

// The box is looked up by component name on each call instead of being kept in a field, so one
// that came with the project is used in place of a new one.
TListBox* TEventManager::EventListBox() {
  if (auto* box = dynamic_cast<TListBox*>(FindComponent("EventListBox"))) return box;
  auto* box = new TListBox(this);
  box->SetName("EventListBox");
  box->SetParent(this);
  box->SetAlign(vcl::alLeft);
  box->SetWidth(137);
  box->SetItemHeight(14);
  box->SetSorted(true);
  return box;
}

// An event's name is also the component name of its list box, which is how the two are matched.
TListBox* TEventManager::EventList(std::string_view eventName) const {
  return dynamic_cast<TListBox*>(FindComponent(eventName));
}

// Registers for the component's destruction, so that Notification can clear m_current before it
// dangles; the previous component's registration is withdrawn first.
void TEventManager::SetCurrentComponent(vcl::TComponent* component) {
  if (m_current == component) return;
  if (m_current) m_current->RemoveFreeNotification(this);
  m_current = component;
  if (m_current) m_current->FreeNotification(this);
}

void TEventManager::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  vcl::TForm::Notification(component, operation);
  if (operation == vcl::opRemove && component == m_current) m_current = nullptr;
}

bool TEventManager::EnsureEventList(const std::string& componentName, const std::string& eventName) {
  TListBox* events = EventListBox();
  if (events->Items()->IndexOf(eventName) < 0) {
    auto* list = new TListBox(this);
    list->SetName(eventName);
    list->SetParent(this);
    // The event's name and its list box are entered together, so a later call finds the name and
    // creates no second box.
    events->Items()->AddObject(eventName, list);
  }
  TListBox* list = EventList(eventName);
  if (!list) return false;
  return list->Items()->IndexOf(componentName) >= 0;
}

// Adds a line such as "Button1 -> Button1Click" once. If the list holds the bare line "Button1",
// nothing is added.
void TEventManager::AddEventLine(const std::string& componentName, const std::string& eventName,
                                 const std::string& handlerName) {
  if (EnsureEventList(componentName, eventName)) return;
  TListBox* list = EventList(eventName);
  if (!list) return;
  const std::string line = componentName + " -> " + handlerName;
  if (list->Items()->IndexOf(line) < 0) list->Items()->Add(line);
}

std::string TEventManager::GetEventHandlerName(const std::string& componentName, const std::string& eventName) {
  // The key ignores case: "Button1" and "OnClick" give "button1 onclick". A recorded handler wins
  // over the default name, and either result is cached.
  const std::string key = base::AnsiLowerCase(componentName + " " + eventName);
  if (auto it = m_handlerCache.find(key); it != m_handlerCache.end()) return it->second;

  std::string handler = RecordedEventHandler(*this, componentName, eventName);
  if (handler.empty()) {
    handler = DefaultEventHandlerName(componentName, eventName);
    AddEventLine(componentName, eventName, handler);
  }
  m_handlerCache[key] = handler;
  return handler;
}

void TEventManager::EventListBoxClick() {
  TListBox* events = EventListBox();
  const int index = events->ItemIndex();
  if (index < 0) return;
  TListBox* list = EventList(events->Items()->Get(index));
  if (!list) return;
  // The event lists share the client area, so the chosen one must also come to the front to be
  // seen.
  list->SetAlign(vcl::alClient);
  list->BringToFront();
}

}  // namespace kv
