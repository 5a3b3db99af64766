// TKVFormDesigner: the one designer of the run (made at start-up by CreateFormDesigner and
// never replaced) that every property editor of the run-time asks for names, components and
// methods. Events set through an editor bind to the form's forwarding methods "Comp<Event>"
// and are recorded in the project's event viewer under the handler name the program knows.
// It keeps no state beyond the form its users hand it and the event viewer.
// Not here: the interactive designer window (DesignWindow.h).
#pragma once

#include "design/EventViewer.h"
#include "vcl/DesignIntf.h"

namespace kv {

class TKVFormDesigner : public vcl::TFormDesigner {
public:
  TEventManager* EventViewer() const { return m_viewer; }
  void SetEventViewer(TEventManager* viewer) { m_viewer = viewer; }

  // The form becomes the component's form, and the viewer's current component the component.
  void SetEditedComponent(vcl::TComponent* component) override;

  vcl::TMethod CreateMethod(const std::string& name, const vcl::PropInfo& event) override;
  std::string GetMethodName(const vcl::TMethod& method) override;
  void GetMethods(const vcl::PropInfo&, const vcl::TGetStrProc&) override {}
  bool MethodExists(const std::string&) override { return false; }

private:
  vcl::TComponent* Current() const;
  TEventManager* m_viewer = nullptr;
};

// Creates the run's designer and makes it the one the editors use (vcl::RunDesigner).
TKVFormDesigner& CreateFormDesigner();
// The run's designer; null before CreateFormDesigner.
TKVFormDesigner* FormDesigner();
// Registers the event viewer and the IDE container for form streams.
void RegisterDesignClasses();

}  // namespace kv
