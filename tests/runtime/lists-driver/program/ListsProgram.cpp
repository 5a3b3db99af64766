// The module of the list controls' test program "lst": "Füllen" writes the NAME of every
// customer, read one by one through KVRead, to NeuerEintrag of the four lists; "Setzen"
// writes v_wert to the property v_eigenschaft of the control v_ziel (lb, cb, me, rg, the
// text grid gr, or the data file); the combo box's drop-down handler adds an entry and counts.
//
// With KV_TEST_PASSWORD set the start procedure logs in to TESTDB as KV_TEST_USER first.
#include <cstdlib>
#include <string>

#include "kvjet/lst.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

const CharVar v_ziel{"v_ziel"};
const CharVar v_eigenschaft{"v_eigenschaft"};
const CharVar v_wert{"v_wert"};
const CharVar NAME{"NAME"};
const IntVar v_aufgeklappt{"v_aufgeklappt"};

void LogIn() {
  const char* password = std::getenv("KV_TEST_PASSWORD");
  const char* user = std::getenv("KV_TEST_USER");
  if (password == nullptr || user == nullptr) return;
  const std::string order = std::string("login TESTDB ") + user + " " + password;
  System.Order(order.c_str());
}

std::string TextOf(const CharVar& v) {
  const char* text = v;
  return text ? text : "";
}

const Component& Target() {
  const std::string name = TextOf(v_ziel);
  if (name == "cb") return lst_main.cb;
  if (name == "me") return lst_main.me;
  if (name == "rg") return lst_main.rg;
  if (name == "gr") return lst_main.gr;
  if (name == "KundenDatei") return KundenDatei;
  return lst_main.lb;
}

}  // namespace

KV_START(lst_main) {
  LogIn();
  lst_main.Order("show");
  while (!v_ende) HandleMessages();
  return 0;
}

KV_ON(lst_main, b_fuellen, Klick) {
  KundenDatei.SetIndexName("NAME");
  NAME = "";
  KundenDatei.Read(KundenSatz, kByKey);
  for (int guard = 0; guard < 100000; ++guard) {
    if (!KundenDatei.Read(KundenSatz, kNext)) break;
    const std::string name = TextOf(NAME);
    for (const Control* list : {&lst_main.lb, &lst_main.cb, &lst_main.me, &lst_main.rg})
      list->SetProperty("NeuerEintrag", name.c_str());
  }
  return 0;
}

KV_ON(lst_main, b_setzen, Klick) {
  const std::string property = TextOf(v_eigenschaft);
  const std::string value = TextOf(v_wert);
  Target().SetProperty(property.c_str(), value.c_str());
  return 0;
}

KV_ON(lst_main, cb, Aufklappen) {
  v_aufgeklappt = v_aufgeklappt + 1;
  lst_main.cb.SetProperty("NeuerEintrag", "aufgeklappt");
  return 0;
}

KV_ON(lst_main, b_ende, Klick) {
  v_ende = true;
  return 0;
}
