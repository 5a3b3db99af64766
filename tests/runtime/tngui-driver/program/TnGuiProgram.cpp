// The module of the telnet GUI test program "tng". Its start connects the form's TTnGUI to
// the fake host on 127.0.0.1 at KV_TNG_PORT, by the German property names where module code
// writes and reads texts (the typed reads take the English ones). It waits while the session
// is busy, types the user by EingabeTextXY, puts the password in through a record made by
// StrukturVon (read in, changed, written back) and sends Enter after an escape; it reads the
// screens back (the sign-on's first FeldInfo line, the menu's last one, TeilText, the
// function-key captions, the panel's name) into variables, ends with F3 and waits until the
// host has closed the session. Then v_fertig := 1 for the test script.
#include <cstdlib>
#include <string>

#include "kvjet/tng.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

const IntVar v_fertig{"v_fertig"};
const IntVar v_felder{"v_felder"};
const IntVar v_fehler{"v_fehler"};
const CharVar v_panel{"v_panel"};
const CharVar v_info_text{"v_info_text"};
const CharVar v_info_feld{"v_info_feld"};
const CharVar v_teiltext{"v_teiltext"};
const CharVar v_knoepfe{"v_knoepfe"};
const CharVar v_benutzer{"v_benutzer"};
const CharVar v_verbunden{"v_verbunden"};
const CharVar v_satz{"v_satz"};

std::string TextOf(const char* text) { return text ? text : ""; }

// The session is ready for input with the wanted number of input fields on its screen; a
// bounded wait, so that a host that does not answer ends the run instead of hanging it.
bool Ready(int fields) {
  for (int i = 0; i < 200000; ++i) {
    if (!tng_main.gui.BoolProperty("Busy") && tng_main.gui.IntProperty("FieldCount") == fields) return true;
    HandleMessages();
  }
  return false;
}

// A line of a list property of the GUI component, copied as module code copies lists: the
// first, or the last.
std::string ListLine(const char* property, bool last) {
  tng_main.liste.Order((std::string("LeseAus ") + property + " von gui").c_str());
  const int count = tng_main.liste.IntProperty("ItemCount");
  if (count == 0) return "";
  tng_main.liste.SetIntProperty("ItemIndex", last ? count - 1 : 0);
  return TextOf(tng_main.liste.Property("Item"));
}

}  // namespace

KV_START(tng_main) {
  tng_main.Order("show");
  tng_main.gui.SetProperty("Host", "127.0.0.1");
  if (const char* port = std::getenv("KV_TNG_PORT")) tng_main.gui.SetProperty("Port", port);
  tng_main.gui.SetProperty("verbunden", "Wahr");
  if (!Ready(2)) v_fehler = 1;
  v_info_text = ListLine("FeldInfo", false).c_str();
  tng_main.gui.SetProperty("EingabeTextXY", "43 6 QUSER");
  tng_main.gui.SetProperty("LeseParameter", "43 6 10");
  v_benutzer = TextOf(tng_main.gui.Property("TeilText")).c_str();
  // A record of the screen's input fields: read in, the password put into it, written back.
  HostSatz.Order("StrukturVon gui");
  tng_main.gui.SetProperty("Befehl", "LeseIn HostSatz");
  v_satz = (TextOf(HostSatz.Property("_HostSatz0")) + "|" + TextOf(HostSatz.Property("_HostSatz1")) + "|").c_str();
  HostSatz.SetProperty("_HostSatz1", "GEHEIM");
  tng_main.gui.SetProperty("Befehl", "SchreibeAus HostSatz");
  tng_main.gui.SetProperty("EingabeTextXY", "43 7 \x1b#13");
  if (!Ready(1)) v_fehler = v_fehler + 2;
  v_felder = tng_main.gui.IntProperty("FieldCount");
  v_panel = TextOf(tng_main.gui.Property("PanelName")).c_str();
  v_info_feld = ListLine("FeldInfo", true).c_str();
  tng_main.gui.SetProperty("LeseParameter", "3 5 22");
  v_teiltext = TextOf(tng_main.gui.Property("TeilText")).c_str();
  v_knoepfe = (ListLine("FBtnInfo", false) + "|" + ListLine("FBtnInfo", true)).c_str();
  tng_main.gui.SetProperty("EingabeText", "\x1b#114");
  for (int i = 0; i < 200000 && tng_main.gui.BoolProperty("Connected"); ++i) HandleMessages();
  v_verbunden = TextOf(tng_main.gui.Property("verbunden")).c_str();
  v_fertig = 1;
  while (!v_ende) HandleMessages();
  return 0;
}
