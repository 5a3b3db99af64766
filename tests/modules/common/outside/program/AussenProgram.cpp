// The module of the outside test program "aussen": b_aufruf calls the library procedure named
// in e_aufruf through GetFuncPointer, as programs call the library; callerid_timer's tick
// looks for the caller-ID file, as the cards' timer does. With KV_TEST_PASSWORD set the start
// procedure logs in to TOVDATEN as KV_TEST_USER.
#include <cstdlib>
#include <string>

#include "kvjet/aussen.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"

using namespace kvmod;

KV_START(aussen_main) {
  const char* password = std::getenv("KV_TEST_PASSWORD");
  const char* user = std::getenv("KV_TEST_USER");
  if (password != nullptr && user != nullptr)
    System.Order((std::string("login TOVDATEN ") + user + " " + password).c_str());
  aussen_main.Order("show");
  while (!v_ende) HandleMessages();
  return 0;
}

KV_ON(aussen_main, b_aufruf, Klick) {
  const char* text = aussen_main.e_aufruf.Text();
  const std::string name = text != nullptr ? text : "";
  if (kv4::Procedure procedure = GetFuncPointer(name.c_str())) Call(procedure);
  return 0;
}

KV_ON(aussen_main, callerid_timer, Takt) {
  Call(gl_callerid_datei_suchen);
  return 0;
}
