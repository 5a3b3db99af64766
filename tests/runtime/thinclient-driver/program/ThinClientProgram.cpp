// The module of the thin-client test program "tc". Its start sets the server's port from
// KV_TC_PORT and activates it; the request handler answers by the request's first line:
//   MODELL          the model of the panel "fenster" (sendmodel into "antwort")
//   EREIGNIS        the request's event lines applied to "fenster" (receivemodel)
//   BILD <port>     the form pushed to 127.0.0.1:<port> (sendimage)
//   SCHLUSS         v_fertig := 1, for the test script
//   anything else   "Echo <line>"
// Every reply ends with the line "ENDE". The button "knopf" counts its clicks in v_klicks,
// "gesperrt" in v_gesperrt; a key down in "name" leaves the key code in v_taste.
#include <cstdlib>
#include <string>

#include "kvjet/tc.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

const IntVar v_klicks{"v_klicks"};
const IntVar v_gesperrt{"v_gesperrt"};
const IntVar v_taste{"v_taste"};
const IntVar v_fertig{"v_fertig"};

std::string TextOf(const char* text) { return text ? text : ""; }

}  // namespace

KV_START(tc_main) {
  tc_main.Order("show");
  if (const char* port = std::getenv("KV_TC_PORT")) tc_main.server.SetProperty("Port", port);
  tc_main.server.SetProperty("Active", "True");
  while (!v_ende) HandleMessages();
  return 0;
}

KV_ON(tc_main, server, Anfrage) {
  // The request's lines into "anfrage", the reply's from "antwort", as list commands copy them.
  tc_main.anfrage.Order("LeseAus RequestData von server");
  tc_main.anfrage.SetProperty("ItemIndex", "0");
  const std::string first = TextOf(tc_main.anfrage.Property("Item"));
  tc_main.antwort.Order("Leeren");
  if (first == "MODELL") {
    tc_main.server.Order("sendmodel Form fenster antwort Zusatz: frei");
  } else if (first == "EREIGNIS") {
    tc_main.server.Order("receivemodel fenster anfrage");
  } else if (first.rfind("BILD ", 0) == 0) {
    tc_main.server.Order(("sendimage tc_main 127.0.0.1 " + first.substr(5)).c_str());
  } else if (first == "SCHLUSS") {
    v_fertig = 1;
  } else {
    tc_main.antwort.SetProperty("NewItem", ("Echo " + first).c_str());
  }
  tc_main.antwort.SetProperty("NewItem", "ENDE");
  tc_main.antwort.Order("SchreibeIn SendData von server");
  return 0;
}

KV_ON(tc_main, knopf, Klick) {
  v_klicks = v_klicks + 1;
  return 0;
}

KV_ON(tc_main, name, TasteDruecken) {
  v_taste = System.IntProperty("Key");
  return 0;
}

KV_ON(tc_main, gesperrt, Klick) {
  v_gesperrt = v_gesperrt + 1;
  return 0;
}
