// The module of the System commands' test program "sysdrv". The start procedure shows the
// start form and runs the module main loop until v_ende is true. Every button issues System
// commands as application modules do, through SetProperty("Befehl", ...), and leaves what
// came of them in named variables.
#include <string>

#include "kvjet/sysdrv.h"
#include "sdk/Globals.h"

// The copy of the form model bericht exists only after "KopiereModell": no form names it, so
// its handle is declared by hand. It is bound, like the model's handles, after every "Lade"
// and "Lösche".
KV_COMPONENT(kopie);

using namespace kvmod;

namespace {

const BoolVar v_bericht_da{"v_bericht_da"};
const BoolVar v_text_da{"v_text_da"};
const BoolVar v_kopie_da{"v_kopie_da"};
const IntVar v_takt{"v_takt"};
const IntVar v_takt_nach_delay{"v_takt_nach_delay"};
const BoolVar v_takt_lief{"v_takt_lief"};
const CharVar v_text{"v_text"};
const CharVar v_pfad{"v_pfad"};
const CharVar v_befehl{"v_befehl"};

void Order(const std::string& command) { System.SetProperty("Befehl", command.c_str()); }

void NoteHandles() {
  v_bericht_da = bericht.Bound();
  v_text_da = bericht.b_text.Bound();
  v_kopie_da = kopie != nullptr;
  // Through the handle: it must point at the live edit, not at the one swapped out.
  v_text = bericht.b_text.Bound() ? bericht.b_text.Text() : "";
}

}  // namespace

KV_START(sys_main) {
  sys_main.Order("show");
  while (!v_ende) HandleMessages();
  return 0;
}

KV_ON(sys_main, b_loesche, Klick) {
  Order("Lösche bericht");
  NoteHandles();
  return 0;
}

KV_ON(sys_main, b_lade, Klick) {
  Order("Lade bericht");
  NoteHandles();
  return 0;
}

KV_ON(sys_main, b_kopie, Klick) {
  Order("KopiereModell bericht kopie");
  NoteHandles();
  return 0;
}

// Starts a transaction and writes one order in it; the script looks at the table between.
// A transaction needs the open database: the data file opens it.
KV_ON(sys_main, b_schreibe, Klick) {
  Auftrag.SetBoolProperty("active", true);
  Order("StarteTransaktion TESTDB tiGebundenesLesen");
  SetIntField("NR", 1);
  SetCharField("KUNDE", "Meier");
  Auftrag.Write(AuftragSatz);
  return 0;
}

KV_ON(sys_main, b_verwirf, Klick) {
  Order("VerwerfeTransaktion TESTDB");
  return 0;
}

// The timer ticks every 20 ms while it is on: a plain wait holds it, a wait with messages not.
KV_ON(sys_main, b_warte, Klick) {
  v_takt = 0;
  sys_main.t_takt.SetEnabled(true);
  Order("delay 500");
  v_takt_nach_delay = v_takt;
  Order("delaymsg 500");
  // More than the one tick the plain wait left pending: the timer kept running.
  v_takt_lief = v_takt > 2;
  sys_main.t_takt.SetEnabled(false);
  return 0;
}

KV_ON(sys_main, t_takt, Takt) {
  v_takt = v_takt + 1;
  return 0;
}

KV_ON(sys_main, b_definition, Klick) {
  Order(std::string("LadeDefinition ") + static_cast<const char*>(v_pfad));
  return 0;
}

// Moves the foreign panel and changes its caption, as a person would in the designer.
KV_ON(sys_main, b_verschiebe, Klick) {
  kv4::Component* panel = GetCompPointer("definitionen___kunden");
  SetIntProperty("left", panel, 100);
  SetIntProperty("top", panel, 110);
  SetProperty("caption", panel, "geändert");
  return 0;
}

// Any command the script names.
KV_ON(sys_main, b_befehl, Klick) {
  Order(static_cast<const char*>(v_befehl));
  return 0;
}

KV_ON(sys_main, b_ende, Klick) {
  v_ende = true;
  return 0;
}
