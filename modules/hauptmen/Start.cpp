// The start of the main menu and its main loop.
#include "Hauptmen.h"
#include "kvjet/hauptmen.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

KV_START(hauptmenue) {
  hauptmenue.SetEnabled(false);
  if (StrCmp(GetCharField("v_woher"), "HAUPTMEN") != 0) {
    v_jet = ".JET DEFINITIONEN GL_NA_Fenster";
    hauptmenue.SetVisible(true);
    Call(gl_ladesysteminidatei);
    Call(systemstart);
  }
  hauptmenue.SetVisible(true);
  hauptmenue.SetEnabled(true);
  while (!v_ende) HandleMessages();
  return 0;
}

KV_PROCEDURE(programmende) { return 0; }
