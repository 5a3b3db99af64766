// The start of the login's test program, as the main menu's first start: the shared start-up,
// then systemstart; after a login the main loop runs the test's further steps.
#include "Hauptmen.h"
#include "kvjet/logintov.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"

using namespace kvmod;

KV_START(hauptmenue) {
  hauptmenue.SetEnabled(false);
  v_jet = ".JET DEFINITIONEN GL_NA_Fenster";
  hauptmenue.SetVisible(true);
  Call(gl_ladesysteminidatei);
  Call(systemstart);
  while (!v_ende) HandleMessages();
  return 0;
}
