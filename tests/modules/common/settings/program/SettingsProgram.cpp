// The module of the settings test program: the start of every program (the system start when
// v_aliaslokal is empty, then the data files), a message loop, and the main menu's call of the
// settings form with the page of e_seite shown first.
#include "kvjet/einstellungen.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

KV_START(hauptmenue) {
  v_jetaufruf = false;
  if (SameText(v_aliaslokal, "")) Call(gl_ladesysteminidatei);
  Call(gl_opendatabase);
  hauptmenue.Order("show");
  v_ende = false;
  while (!v_ende) HandleMessages();
  return 0;
}

KV_ON(hauptmenue, b_einstellungen, Klick) {
  System.Order("Lade GL_Systemtabelle");
  SetProperty("activepage", GetCompPointer("gl_systemtabelle___syt_register1"), hauptmenue.e_seite.Text());
  Call(gl_systemtabelle_start);
  System.Order("L\xF6sche GL_Systemtabelle");
  return 0;
}
