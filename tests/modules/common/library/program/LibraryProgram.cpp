// The module of the library's test program "glib": the start does what every program's does
// (the system start in the first program of a run, then gl_opendatabase), then the start
// form shows itself and runs its message loop; its button calls the procedure whose name
// stands in the edit through GetFuncPointer, as a program calls the library by name; the
// other shows v_alpha1 as a message.
#include <string>

#include "kvjet/glib.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

// A program reached by a chain finds v_ende still true from the one before.
KV_START(hauptmenue) {
  v_jetaufruf = false;
  if (SameText(v_aliaslokal, "")) Call(gl_ladesysteminidatei);
  Call(gl_opendatabase);
  hauptmenue.Order("show");
  v_ende = false;
  while (!v_ende) HandleMessages();
  return 0;
}

KV_ON(hauptmenue, b_aufruf, Klick) {
  const char* text = hauptmenue.e_aufruf.Text();
  const std::string name = text != nullptr ? text : "";
  if (kv4::Procedure procedure = GetFuncPointer(name.c_str())) Call(procedure);
  return 0;
}

// A message as module code shows one: the text as the dialog's caption, then gl_okmeldung.
KV_ON(hauptmenue, b_meldung, Klick) {
  Haupt_Dialog1.SetProperty("caption", v_alpha1);
  Call(gl_okmeldung);
  return 0;
}

// The lines of the file v_alpha2 into v_memo, as callers fill it before a memo window.
KV_ON(hauptmenue, b_laden, Klick) {
  V_Memo.Order(Cat("LadeDatei ", v_alpha2.Get()));
  return 0;
}

// The report model's procedure: says that it ran while the model was loaded.
KV_PROCEDURE_AS(glib_modell_drucken, "glib_modell") {
  v_alpha3 = Cat("gelaufen: ", glib_modell.Caption());
  return 0;
}
