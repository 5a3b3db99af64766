// The run's designer: events through the "Comp" forwarders and the event viewer.
#include "design/FormDesigner.h"

#include "core/KeywordList.h"
#include "design/IdeContainer.h"

namespace kv {

// Current() reads the component back from the viewer, so without a viewer CreateMethod and
// GetMethodName have no current component to work with.
void TKVFormDesigner::SetEditedComponent(vcl::TComponent* component) {
  vcl::TFormDesigner::SetEditedComponent(component);
  if (m_viewer) m_viewer->SetCurrentComponent(component);
}

vcl::TComponent* TKVFormDesigner::Current() const { return m_viewer ? m_viewer->CurrentComponent() : nullptr; }

vcl::TMethod TKVFormDesigner::CreateMethod(const std::string& name, const vcl::PropInfo& event) {
  if (name.empty()) return {};
  vcl::TComponent* current = Current();
  // The editor proposes "Form" + event for the form itself, component + event otherwise.
  const std::size_t prefix = current == Form() || !current ? 4 : current->Name().size();
  // With the component "Edit1" the name "Edit1Click" gives "Click", and "FormCreate" gives
  // "Create"; a name no longer than the prefix gives an empty event name.
  std::string eventName = name.size() > prefix ? name.substr(prefix) : std::string();
  if (eventName == "Change" && event.eventParamCount == 3)
    eventName = "PageChange";  // the notebook's page-change event

  vcl::TMethod method;
  method.data = Form();
  // Without a matching forwarder in the form's class the name stays empty, and GetMethodName later
  // answers such a method with an empty string.
  if (Form() && Form()->ClassType().FindMethod("Comp" + eventName)) method.name = "Comp" + eventName;

  std::string german = TranslateToGerman("On" + eventName);
  // Drops the translated prefix: two characters if it is still "On", otherwise three.
  german.erase(0, german.starts_with("On") ? 2 : 3);
  const std::string componentName = current ? current->Name() : std::string();
  if (m_viewer) m_viewer->AddEventLine(componentName, eventName, NameToIdentifier(componentName + german));
  return method;
}

std::string TKVFormDesigner::GetMethodName(const vcl::TMethod& method) {
  if (!method.data || method.name.empty()) return {};
  const std::string eventName = method.name.size() > 4 ? method.name.substr(4) : std::string();
  vcl::TComponent* current = Current();
  if (!m_viewer) return method.name;
  // The forwarder "CompClick" is the same for all components, so the handler is found only by
  // component name and event name together.
  return m_viewer->GetEventHandlerName(current ? current->Name() : std::string(), eventName);
}

namespace {

TKVFormDesigner* g_designer = nullptr;

}  // namespace

// A repeated call creates nothing new: it makes the same designer the run's designer again and
// returns it.
TKVFormDesigner& CreateFormDesigner() {
  if (!g_designer) g_designer = new TKVFormDesigner();  // lives to the end of the run
  vcl::SetRunDesigner(g_designer);
  return *g_designer;
}

TKVFormDesigner* FormDesigner() { return g_designer; }

void RegisterDesignClasses() {
  vcl::RegisterClasses({&TEventManager::StaticClass(), &TIDEContainer::StaticClass()});
}

}  // namespace kv
