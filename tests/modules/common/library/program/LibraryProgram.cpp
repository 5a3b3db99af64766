// The module of the library's test program "glib": the start form shows itself and runs its
// message loop; its button calls the procedure whose name stands in the edit through
// GetFuncPointer, as a program calls the library by name; the other shows v_alpha1 as a
// message.
#include <string>

#include "kvjet/glib.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"

using namespace kvmod;

KV_START(hauptmenue) {
  hauptmenue.Order("show");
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
