// The module of the query components' test program "qry": "Setzen" writes v_wert to the
// property v_eigenschaft of the definitions form's component v_ziel (SQL_Query, Brutto_Proc,
// Export, Import, Puffer, KundenSatz or System); "Ende" ends the program.
//
// With KV_TEST_PASSWORD set the start procedure logs in to TESTDB as KV_TEST_USER first.
#include <cstdlib>
#include <string>

#include "kvjet/qry.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

const CharVar v_ziel{"v_ziel"};
const CharVar v_eigenschaft{"v_eigenschaft"};
const CharVar v_wert{"v_wert"};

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
  if (name == "Brutto_Proc") return Brutto_Proc;
  if (name == "Export") return Export;
  if (name == "Import") return Import;
  if (name == "Puffer") return Puffer;
  if (name == "KundenSatz") return KundenSatz;
  if (name == "System") return System;
  return SQL_Query;
}

}  // namespace

KV_START(qry_main) {
  LogIn();
  qry_main.Order("show");
  while (!v_ende) HandleMessages();
  return 0;
}

KV_ON(qry_main, b_setzen, Klick) {
  const std::string property = TextOf(v_eigenschaft);
  const std::string value = TextOf(v_wert);
  Target().SetProperty(property.c_str(), value.c_str());
  return 0;
}

KV_ON(qry_main, b_ende, Klick) {
  v_ende = true;
  return 0;
}
