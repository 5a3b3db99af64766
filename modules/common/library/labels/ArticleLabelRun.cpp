// The shared steps of article label runs (ArticleLabelRun.h).
#include "library/labels/ArticleLabelRun.h"

#include <string>

#include "library/LibraryHandles.h"
#include "startup/Procedure.h"
#include "startup/Str.h"

using namespace kvmod;

// Runs the two dialog steps of a label run through component properties and shared fields. Asking
// for the skip count blocks until the dialog ends; printing settles the print dialog flag and the
// device before it sets the report's state.
KV_EXTERN_PROCEDURE(gl_etikettensprung);

namespace kvlib::labels {

int AskLabelSkip(kv4::Component* card, bool singleLabels) {
  SetProperty("order", kvsystem, "Lade GL_Etikettensprung");
  SetBoolProperty("enabled", card, 0);
  kv4::Component* caption = GetCompPointer("t_druckanzahl");
  if (singleLabels) SetProperty("caption", caption, "Etiketten überspringen");
  // Returns only when the dialog's own message loop ends; the card is still disabled then, so it
  // takes no input while the count is open.
  Call(gl_etikettensprung);
  if (singleLabels) SetProperty("caption", caption, "Reihen überspringen");
  SetBoolProperty("enabled", card, 1);
  SetProperty("order", kvsystem, "Lösche GL_Etikettensprung");
  const int count = GetIntField("v_druckanzahl");
  return count > 0 ? count : 0;
}

void PrintLabelSheet(const char* report, const char* state) {
  kv4::Component* component = GetCompPointer(report);
  SetBoolProperty("displayprintdialog", component, 1);
  const std::string channel = TextOf(GetCharField("v_druckkanal_auszeichnung"));
  if (!channel.empty()) {
    SetBoolProperty("displayprintdialog", component, 0);
    SetProperty("device", component, channel.c_str());
  }
  SetProperty("state", component, state);
}

}  // namespace kvlib::labels
