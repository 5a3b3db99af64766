// The main menu's program buttons and the ways out of it: a chain into a program, a new
// login, the end of the application.
#include "Hauptmen.h"
#include "kvjet/hauptmen.h"
#include "library/Chain.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// The main menu goes onto the stack and the program is recorded with the forms v_jet keeps;
// the main loop then ends. A program this installation lacks is named, and the menu stays.
void ChainProgram(const char* program) { kvlib::ChainTo("HAUPTMEN", program); }

void ChainGuarded(int right, const char* program) {
  if (kvlib::Permitted(right)) ChainProgram(program);
}


void NewLogin() {
  Call(systemstart);
  if (v_ende) Call(programmende);
}

}  // namespace

KV_ON(hauptmenue, hm_b_auftragswesen, Klick) {
  ChainProgram("Rovazad");
  return 0;
}

KV_ON(hauptmenue, hm_b_angebotswesen, Klick) {
  ChainProgram("Anfrage");
  return 0;
}

KV_ON(hauptmenue, hm_b_bestellwesen, Klick) {
  ChainProgram("VAvudad");
  return 0;
}

KV_ON(hauptmenue, hm_b_artikel, Klick) {
  ChainProgram("Artikel");
  return 0;
}

KV_ON(hauptmenue, hm_b_kunden, Klick) {
  ChainProgram("Kunden");
  return 0;
}

KV_ON(hauptmenue, hm_b_lieferanten, Klick) {
  ChainProgram("Lieferan");
  return 0;
}

KV_ON(hauptmenue, hm_b_interessenten, Klick) {
  ChainProgram("Serien");
  return 0;
}

KV_ON(hauptmenue, hm_b_eingangsrechungen, Klick) {
  ChainGuarded(64, "Eingang");
  return 0;
}

KV_ON(hauptmenue, hm_b_kassenbuch, Klick) {
  ChainGuarded(65, "Kasse");
  return 0;
}

KV_ON(hauptmenue, hm_b_konzept, Klick) {
  ChainProgram("Konzept");
  return 0;
}

// A failed login ends the application as the first one does.
KV_ON(hauptmenue, hm_b_neuanmeldung, Klick) {
  NewLogin();
  return 0;
}

KV_ON(hauptmenue, haupt_ml_neuanmeldung, Klick) {
  NewLogin();
  return 0;
}

KV_ON(hauptmenue, hm_b_schliessen, Klick) {
  if (!kvlib::Confirmed("Sie sind gerade dabei das Programm-System zu verlassen, wollen Sie dies wirklich ?"))
    return 0;
  Call(programmende);
  v_ende = true;
  return 0;
}

// The close box leaves the application without asking.
KV_ON(hauptmenue, hauptmenue, Schliessen) {
  Call(programmende);
  v_ende = true;
  return 0;
}
