// The module of the test driver's test program "drv". The start procedure shows the form
// and runs the module main loop until v_ende is true; with KV_TEST_MODAL set it shows the
// form modally instead, until b_ende closes it. The handlers count in named variables.
#include <cstdlib>
#include <string>

#include "startup/Components.h"
#include "startup/Procedure.h"
#include "startup/Variables.h"

KV_COMPONENT_AS(drv_main_form, "drv_main");
KV_COMPONENT_AS(drv_main_e_name, "drv_main___e_name");
KV_COMPONENT_AS(drv_main_p_status, "drv_main___p_status");
KV_COMPONENT_AS(drv_main_t_takt, "drv_main___t_takt");

using namespace kvmod;

namespace {

const IntVar v_klick{"v_klick"};
const IntVar v_aenderung{"v_aenderung"};
const IntVar v_takt{"v_takt"};
const IntVar v_taste{"v_taste"};
const BoolVar v_takt_an{"v_takt_an"};
const CharVar v_text{"v_text"};
const BoolVar v_ende{"v_ende"};
const IntVar v_fehlt{"v_fehlt"};

bool Modal() { return std::getenv("KV_TEST_MODAL") != nullptr; }

}  // namespace

KV_PROCEDURE(drv_main) {
  if (Modal()) {
    SetProperty("order", drv_main_form, "showmodal");
    return 0;
  }
  SetProperty("order", drv_main_form, "show");
  while (!v_ende) HandleMessages();
  return 0;
}

KV_HANDLER(drv_main_btn1_klick, "drv_main___btn1klick") {
  v_klick = v_klick + 1;
  v_text = GetProperty("text", drv_main_e_name);
  const std::string caption = std::string("geklickt ") + IntToStr(v_klick);
  SetProperty("caption", drv_main_p_status, caption.c_str());
  return 0;
}

// Only the English event name exists for the edit's change.
KV_HANDLER(drv_main_e_name_change, "drv_main___e_namechange") {
  v_aenderung = v_aenderung + 1;
  return 0;
}

KV_HANDLER(drv_main_e_name_tastendruck, "drv_main___e_nametastendruck") {
  v_taste = v_taste + 1;
  return 0;
}

KV_HANDLER(drv_main_t_takt_takt, "drv_main___t_takttakt") {
  v_takt = v_takt + 1;
  v_takt_an = GetBoolProperty("enabled", drv_main_t_takt) == 1;
  return 0;
}

// A variable that the program does not have: the service raises through the handler.
KV_HANDLER(drv_main_b_fehler_klick, "drv_main___b_fehlerklick") {
  v_klick = v_fehlt + 1;
  return 0;
}

KV_HANDLER(drv_main_b_ende_klick, "drv_main___b_endeklick") {
  v_ende = true;
  if (Modal()) SetProperty("order", drv_main_form, "close");
  return 0;
}
