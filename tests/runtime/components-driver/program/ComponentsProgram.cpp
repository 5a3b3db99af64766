// The module of the components' test program "cmp": "Setzen" writes v_wert to the property
// v_eigenschaft of the component v_ziel ("system": the System component, whose "Befehl" runs
// a command), "Lesen" reads it into v_gelesen. The paint box
// draws a text and a line at every paint, the tree colours its "Gesperrt" row, and the DDE
// manager counts its new data in v_geaendert.
//
// With KV_TEST_PASSWORD set the start procedure logs in to TESTDB as KV_TEST_USER first.
// With KV_CMP_BEFEHLE set (a run without a script) it runs those System commands, one a line,
// notes each one done on standard error and ends.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "kvjet/cmp.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

const CharVar v_ziel{"v_ziel"};
const CharVar v_eigenschaft{"v_eigenschaft"};
const CharVar v_wert{"v_wert"};
const CharVar v_gelesen{"v_gelesen"};
const IntVar v_geaendert{"v_geaendert"};

void LogIn() {
  const char* password = std::getenv("KV_TEST_PASSWORD");
  const char* user = std::getenv("KV_TEST_USER");
  if (password == nullptr || user == nullptr) return;
  const std::string order = std::string("login TESTDB ") + user + " " + password;
  System.Order(order.c_str());
}

std::string TextOf(const char* text) { return text ? text : ""; }

const Component& Target() {
  const std::string name = TextOf(v_ziel);
  const Component* const all[] = {&cmp_main.baum,  &cmp_main.bild,   &cmp_main.anzeige, &cmp_main.grafik,
                                  &cmp_main.nav,   &cmp_main.liste,  &cmp_main.knopf,   &cmp_main.haken,
                                  &cmp_main.rahmen, &cmp_main.dde,   &cmp_main.eintraege, &cmp_main.makros,
                                  &cmp_main.drucker, &System};
  const char* const names[] = {"baum", "bild", "anzeige", "grafik", "nav", "liste", "knopf",
                               "haken", "rahmen", "dde", "eintraege", "makros", "drucker", "system"};
  for (std::size_t i = 0; i < std::size(names); ++i)
    if (name == names[i]) return *all[i];
  return KundenDatei;
}

void RunOrders(const char* orders) {
  std::istringstream lines(orders);
  for (std::string line; std::getline(lines, line);) {
    System.Order(line.c_str());
    std::fprintf(stderr, "cmp: erledigt: %s\n", line.c_str());
  }
}

}  // namespace

KV_START(cmp_main) {
  LogIn();
  if (const char* orders = std::getenv("KV_CMP_BEFEHLE")) {
    cmp_main.Order("show");
    RunOrders(orders);
    return 0;
  }
  cmp_main.Order("show");
  while (!v_ende) HandleMessages();
  return 0;
}

KV_ON(cmp_main, b_setzen, Klick) {
  const std::string property = TextOf(v_eigenschaft);
  const std::string value = TextOf(v_wert);
  Target().SetProperty(property.c_str(), value.c_str());
  return 0;
}

KV_ON(cmp_main, b_lesen, Klick) {
  const std::string property = TextOf(v_eigenschaft);
  v_gelesen = TextOf(Target().Property(property.c_str())).c_str();
  return 0;
}

KV_ON(cmp_main, bild, Zeichnung) {
  cmp_main.bild.SetProperty("Zeichenbefehl", "text 10 20 Hallo");
  cmp_main.bild.SetProperty("Zeichenbefehl", "line 0 0 10.5 10");
  return 0;
}

KV_ON(cmp_main, baum, ErmittleZellFarben) {
  if (TextOf(cmp_main.baum.Property("ZellWert")) == "Gesperrt") cmp_main.baum.SetProperty("ZellFarbe", "clRed");
  return 0;
}

KV_ON(cmp_main, dde, aenderung) {
  v_geaendert = v_geaendert + 1;
  return 0;
}

KV_ON(cmp_main, b_ende, Klick) {
  v_ende = true;
  return 0;
}
