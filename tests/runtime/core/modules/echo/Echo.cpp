// A small module for the run-time's loader and binding tests. Built three times: "echo"
// (tag 1), "echo_twin" (tag 2, the same symbols as echo) and "echo208" (tag 3, the older
// interface of 52 services).
#include "startup/Components.h"
#include "startup/Procedure.h"
#include "startup/Str.h"
#include "startup/Variables.h"

#ifndef ECHO_TAG
#define ECHO_TAG 1
#endif

KV_COMPONENT_AS(kvsystem, "__kvsystem");
KV_COMPONENT(echo_form);
KV_COMPONENT_AS(echo_form_e_name, "echo_form___e_name");

using namespace kvmod;

// A static local of a visible inline function: without -fno-gnu-unique it would become an
// STB_GNU_UNIQUE symbol, and the library would stay mapped after dlclose.
namespace visible __attribute__((visibility("default"))) {
inline int& Calls() {
  static int calls = 0;
  return calls;
}
}  // namespace visible

namespace {

const kvmod::CharVar v_name{"v_name"};
const kvmod::CharVar v_gruss{"v_gruss"};
const kvmod::BoolVar v_geklickt{"v_geklickt"};
const kvmod::IntVar v_danach{"v_danach"};

}  // namespace

KV_PROCEDURE(echo_tag) { return ECHO_TAG; }

// Calls echo_tag inside the module: must reach this module's own copy.
KV_PROCEDURE(echo_calltag) { return kvmod::Call(echo_tag); }

// "Hallo <v_name>!" into v_gruss, through a local text.
KV_PROCEDURE(echo_start) {
  ++visible::Calls();
  kvmod::Str greeting;
  greeting = kvmod::Cat("Hallo ", v_name, "!");
  v_gruss = greeting;
  return 0;
}

// A service that fails between two steps: the second runs only while HandleExceptions is on.
KV_PROCEDURE(echo_fail) {
  kvmod::Str before;
  before = "vorher";
  GetIntField("v_nichtda");
  v_danach = 1;
  return 0;
}

// Three locals, an early return from inside a loop.
KV_PROCEDURE(echo_early) {
  kvmod::Str a;
  kvmod::Str b;
  kvmod::Str c;
  for (int i = 0; i < 10; ++i) {
    a = IntToStr(i);
    if (kvmod::SameText(a, "3")) return 0;
    b.SetSub(i + 1, -1, "x");
  }
  c = "nie";
  return 0;
}

// 1 while the release services are there (bound through _Init@220).
KV_PROCEDURE(echo_release) { return kvmod::HasReleaseServices() ? 1 : 0; }

// The module's mirror of the switch.
KV_PROCEDURE(echo_handling) { return kvmod::KVHandleExceptions; }

// Leaves a text in the ring and one in a local; a module of the older interface frees neither.
KV_PROCEDURE(echo_leave) {
  kvmod::Str kept;
  kept = StrCat("bleibt ", "im Ring");
  StrCat("im ", "Ring");
  return visible::Calls();
}

KV_HANDLER(echo_form_b_ok_klick, "echo_form___b_okklick") {
  v_geklickt = true;
  return 0;
}
