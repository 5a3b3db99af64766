// The module of the test driver's test program "drv". The start procedure shows the form
// and runs the module main loop until v_ende is true; with KV_TEST_MODAL set it shows the
// form modally instead, counts in v_nachmodal once the modal loop has ended and then runs
// the main loop. The handlers count in named variables.
#include <cstdlib>
#include <string>

#include "kvjet/drv.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

const IntVar v_klick{"v_klick"};
const IntVar v_aenderung{"v_aenderung"};
const IntVar v_takt{"v_takt"};
const IntVar v_taste{"v_taste"};
const BoolVar v_takt_an{"v_takt_an"};
const CharVar v_text{"v_text"};
const IntVar v_fehlt{"v_fehlt"};
const CharVar v_zuweisung{"v_zuweisung"};
const IntVar v_anders{"v_anders"};
const IntVar v_wert{"v_wert"};
const CharVar v_meldung{"v_meldung"};
const BoolVar v_nachher{"v_nachher"};
const IntVar v_hoehe{"v_hoehe"};
const IntVar v_index{"v_index"};
const IntVar v_nachmodal{"v_nachmodal"};

bool Modal() { return std::getenv("KV_TEST_MODAL") != nullptr; }

}  // namespace

KV_START(drv_main) {
  if (Modal()) {
    drv_main.Order("ExklusivAnzeigen");
    v_nachmodal = v_nachmodal + 1;
  } else {
    drv_main.Order("show");
  }
  while (!v_ende) HandleMessages();
  return 0;
}

KV_ON(drv_main, btn1, Klick) {
  v_klick = v_klick + 1;
  v_text = drv_main.e_name.Text();
  const std::string caption = std::string("geklickt ") + IntToStr(v_klick);
  drv_main.p_status.SetCaption(caption.c_str());
  return 0;
}

// Only the English event name exists for the edit's change: the dispatcher's second name,
// spelled by hand, since the generated header gives the first.
KV_HANDLER(drv_main_e_name_change, "drv_main___e_namechange") {
  v_aenderung = v_aenderung + 1;
  return 0;
}

KV_ON(drv_main, e_name, Tastendruck) {
  v_taste = v_taste + 1;
  return 0;
}

KV_ON(drv_main, t_takt, Takt) {
  v_takt = v_takt + 1;
  v_takt_an = drv_main.t_takt.Enabled();
  return 0;
}

// A variable that the program does not have: the service raises through the handler.
KV_ON(drv_main, b_fehler, Klick) {
  v_klick = v_fehlt + 1;
  return 0;
}

KV_ON(drv_main, b_ende, Klick) {
  v_ende = true;
  if (Modal()) drv_main.Order("close");
  return 0;
}

// b_zu closes the form without ending the program.
KV_ON(drv_main, b_zu, Klick) {
  drv_main.Order("Schliessen");
  return 0;
}

// Assigns a control event at run time: v_zuweisung holds form, control, event and handler.
KV_ON(drv_main, b_zuweisen, Klick) {
  kvsystem.SetProperty("event", v_zuweisung);
  return 0;
}

// The handler that an assignment names; no control event builds this name, so it is
// spelled by hand.
KV_HANDLER(drv_main_anders, "drv_main___anders") {
  v_anders = v_anders + 1;
  return 0;
}

// The same unknown name read with the exception protocol on, then off: the second read
// raises through the handler, so v_nachher stays false.
KV_ON(drv_main, b_ausnahme, Klick) {
  kvsystem.SetBoolProperty("handleexceptions", true);
  v_wert = 5;
  v_wert = GetIntField("nix");
  v_meldung = kvsystem.Property("exceptionmessage");
  kvsystem.SetBoolProperty("handleexceptions", false);
  v_wert = GetIntField("nix");
  v_nachher = true;
  return 0;
}

// Zoom on, then the form to v_breite x v_hoehe.
KV_ON(drv_main, b_zoom, Klick) {
  drv_main.SetBoolProperty("zoom", true);
  drv_main.SetIntProperty("width", v_breite);
  drv_main.SetIntProperty("height", v_hoehe);
  return 0;
}

KV_ON(drv_main, b_sprache, Klick) {
  drv_main.SetIntProperty("transindex", v_index);
  return 0;
}
