// The module of the test driver's test program "drv". The start procedure shows the form
// and runs the module main loop until v_ende is true; with KV_TEST_MODAL set it shows the
// form modally instead, counts in v_nachmodal once the modal loop has ended and then runs
// the main loop. The handlers count in named variables.
#include <cstdlib>
#include <string>

#include "startup/Components.h"
#include "startup/Procedure.h"
#include "startup/Variables.h"

KV_COMPONENT_AS(drv_main_form, "drv_main");
KV_COMPONENT_AS(drv_main_e_name, "drv_main___e_name");
KV_COMPONENT_AS(drv_main_p_status, "drv_main___p_status");
KV_COMPONENT_AS(drv_main_t_takt, "drv_main___t_takt");
KV_COMPONENT_AS(kvsystem, "__kvsystem");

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
const CharVar v_zuweisung{"v_zuweisung"};
const IntVar v_anders{"v_anders"};
const IntVar v_wert{"v_wert"};
const CharVar v_meldung{"v_meldung"};
const BoolVar v_nachher{"v_nachher"};
const IntVar v_breite{"v_breite"};
const IntVar v_hoehe{"v_hoehe"};
const IntVar v_index{"v_index"};
const IntVar v_nachmodal{"v_nachmodal"};

bool Modal() { return std::getenv("KV_TEST_MODAL") != nullptr; }

}  // namespace

KV_PROCEDURE(drv_main) {
  if (Modal()) {
    SetProperty("order", drv_main_form, "ExklusivAnzeigen");
    v_nachmodal = v_nachmodal + 1;
  } else {
    SetProperty("order", drv_main_form, "show");
  }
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

// b_zu closes the form without ending the program.
KV_HANDLER(drv_main_b_zu_klick, "drv_main___b_zuklick") {
  SetProperty("order", drv_main_form, "Schliessen");
  return 0;
}

// Assigns a control event at run time: v_zuweisung holds form, control, event and handler.
KV_HANDLER(drv_main_b_zuweisen_klick, "drv_main___b_zuweisenklick") {
  SetProperty("event", kvsystem, v_zuweisung);
  return 0;
}

// The handler that an assignment names; no control event builds this name.
KV_HANDLER(drv_main_anders, "drv_main___anders") {
  v_anders = v_anders + 1;
  return 0;
}

// The same unknown name read with the exception protocol on, then off: the second read
// raises through the handler, so v_nachher stays false.
KV_HANDLER(drv_main_b_ausnahme_klick, "drv_main___b_ausnahmeklick") {
  SetBoolProperty("handleexceptions", kvsystem, 1);
  v_wert = 5;
  v_wert = GetIntField("nix");
  v_meldung = GetProperty("exceptionmessage", kvsystem);
  SetBoolProperty("handleexceptions", kvsystem, 0);
  v_wert = GetIntField("nix");
  v_nachher = true;
  return 0;
}

// Zoom on, then the form to v_breite x v_hoehe.
KV_HANDLER(drv_main_b_zoom_klick, "drv_main___b_zoomklick") {
  SetBoolProperty("zoom", drv_main_form, 1);
  SetIntProperty("width", drv_main_form, v_breite);
  SetIntProperty("height", drv_main_form, v_hoehe);
  return 0;
}

KV_HANDLER(drv_main_b_sprache_klick, "drv_main___b_spracheklick") {
  SetIntProperty("transindex", drv_main_form, v_index);
  return 0;
}
