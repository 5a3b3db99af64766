// The module of the list controls' test program "lst": "Füllen" writes the NAME of every
// customer, read one by one through KVRead, to NeuerEintrag of the four lists; "Setzen"
// writes v_wert to the property v_eigenschaft of the control v_ziel (lb, cb, me, rg, the
// text grid gr, or the data file); the combo box's drop-down handler adds an entry and counts.
//
// With KV_TEST_PASSWORD set the start procedure logs in to TESTDB as KV_TEST_USER first.
#include <cstdlib>
#include <cstring>
#include <string>

#include "startup/Components.h"
#include "startup/Procedure.h"
#include "startup/Variables.h"

KV_COMPONENT_AS(lst_main_form, "lst_main");
KV_COMPONENT_AS(lst_lb, "lst_main___lb");
KV_COMPONENT_AS(lst_cb, "lst_main___cb");
KV_COMPONENT_AS(lst_me, "lst_main___me");
KV_COMPONENT_AS(lst_rg, "lst_main___rg");
KV_COMPONENT_AS(lst_gr, "lst_main___gr");
KV_COMPONENT(System);
KV_COMPONENT(KundenDatei);
KV_COMPONENT(KundenSatz);

using namespace kvmod;

namespace {

const CharVar v_ziel{"v_ziel"};
const CharVar v_eigenschaft{"v_eigenschaft"};
const CharVar v_wert{"v_wert"};
const CharVar NAME{"NAME"};
const IntVar v_aufgeklappt{"v_aufgeklappt"};
const BoolVar v_ende{"v_ende"};
const BoolVar gefunden{"gefunden"};

void LogIn() {
  const char* password = std::getenv("KV_TEST_PASSWORD");
  const char* user = std::getenv("KV_TEST_USER");
  if (password == nullptr || user == nullptr) return;
  const std::string order = std::string("login TESTDB ") + user + " " + password;
  SetProperty("order", System, order.c_str());
}

std::string TextOf(const CharVar& v) {
  const char* text = v;
  return text ? text : "";
}

kv4::Component* Target() {
  const std::string name = TextOf(v_ziel);
  if (name == "cb") return lst_cb;
  if (name == "me") return lst_me;
  if (name == "rg") return lst_rg;
  if (name == "gr") return lst_gr;
  if (name == "KundenDatei") return KundenDatei;
  return lst_lb;
}

}  // namespace

KV_PROCEDURE(lst_main) {
  LogIn();
  SetProperty("order", lst_main_form, "show");
  while (!v_ende) HandleMessages();
  return 0;
}

KV_HANDLER(lst_main_b_fuellen_klick, "lst_main___b_fuellenklick") {
  SetProperty("indexname", KundenDatei, "NAME");
  NAME = "";
  KVRead(KundenDatei, KundenSatz, " ");
  for (int guard = 0; guard < 100000; ++guard) {
    KVRead(KundenDatei, KundenSatz, "N");
    if (!gefunden) break;
    const std::string name = TextOf(NAME);
    for (kv4::Component* list : {lst_lb, lst_cb, lst_me, lst_rg}) SetProperty("NeuerEintrag", list, name.c_str());
  }
  return 0;
}

KV_HANDLER(lst_main_b_setzen_klick, "lst_main___b_setzenklick") {
  const std::string property = TextOf(v_eigenschaft);
  const std::string value = TextOf(v_wert);
  SetProperty(property.c_str(), Target(), value.c_str());
  return 0;
}

KV_HANDLER(lst_main_cb_aufklappen, "lst_main___cbaufklappen") {
  v_aufgeklappt = v_aufgeklappt + 1;
  SetProperty("NeuerEintrag", lst_cb, "aufgeklappt");
  return 0;
}

KV_HANDLER(lst_main_b_ende_klick, "lst_main___b_endeklick") {
  v_ende = true;
  return 0;
}
