// The demo program: its start procedure greets in the form's edit field, shows the form and
// handles messages until the form is closed.
// FIXME: loop until v_ende once named variables exist; the close button needs the dispatcher.
#include "startup/Components.h"
#include "startup/Procedure.h"
#include "startup/Str.h"

KV_COMPONENT(demo);
KV_COMPONENT_AS(demo_e_gruss, "demo___e_gruss");

using namespace kvmod;

// The form and its start procedure share the name "demo".
KV_PROCEDURE_AS(demo_start, "demo") {
  kvmod::Str gruss;
  gruss = kvmod::Cat(GetProperty("text", demo_e_gruss), ", hier spricht das Modul.");
  SetProperty("text", demo_e_gruss, gruss);
  SetBoolProperty("visible", demo, 1);
  while (GetBoolProperty("visible", demo) != 0) HandleMessages();
  return 0;
}
