// The module of the System commands' test program "sysdrv". The start procedure shows the
// start form and runs the module main loop until v_ende is true. Every button issues System
// commands as application modules do, through SetProperty("Befehl", ...), and leaves what
// came of them in named variables.
#include <string>

#include "startup/Components.h"
#include "startup/Procedure.h"
#include "startup/Variables.h"

KV_COMPONENT_AS(sys_main_form, "sys_main");
KV_COMPONENT_AS(sys_main_t_takt, "sys_main___t_takt");
// Handles into the form model and its copy: bound again after every "Lade" and "Lösche".
KV_COMPONENT(bericht);
KV_COMPONENT_AS(bericht_text, "bericht___b_text");
KV_COMPONENT(kopie);
KV_COMPONENT_AS(kvsystem, "definitionen___system");
KV_COMPONENT_AS(auftrag, "definitionen___auftrag");
KV_COMPONENT_AS(auftrag_satz, "definitionen___auftragsatz");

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
const BoolVar v_ende{"v_ende"};

void Order(const std::string& command) { SetProperty("Befehl", kvsystem, command.c_str()); }

void NoteHandles() {
  v_bericht_da = bericht != nullptr;
  v_text_da = bericht_text != nullptr;
  v_kopie_da = kopie != nullptr;
  // Through the handle: it must point at the live edit, not at the one swapped out.
  v_text = bericht_text != nullptr ? GetProperty("text", bericht_text) : "";
}

}  // namespace

KV_PROCEDURE(sys_main) {
  SetProperty("order", sys_main_form, "show");
  while (!v_ende) HandleMessages();
  return 0;
}

KV_HANDLER(sys_main_b_loesche_klick, "sys_main___b_loescheklick") {
  Order("Lösche bericht");
  NoteHandles();
  return 0;
}

KV_HANDLER(sys_main_b_lade_klick, "sys_main___b_ladeklick") {
  Order("Lade bericht");
  NoteHandles();
  return 0;
}

KV_HANDLER(sys_main_b_kopie_klick, "sys_main___b_kopieklick") {
  Order("KopiereModell bericht kopie");
  NoteHandles();
  return 0;
}

// Starts a transaction and writes one order in it; the script looks at the table between.
// A transaction needs the open database: the data file opens it.
KV_HANDLER(sys_main_b_schreibe_klick, "sys_main___b_schreibeklick") {
  SetBoolProperty("active", auftrag, 1);
  Order("StarteTransaktion TESTDB tiGebundenesLesen");
  SetIntField("NR", 1);
  SetCharField("KUNDE", "Meier");
  KVWrite(auftrag, auftrag_satz, " ");
  return 0;
}

KV_HANDLER(sys_main_b_verwirf_klick, "sys_main___b_verwirfklick") {
  Order("VerwerfeTransaktion TESTDB");
  return 0;
}

// The timer ticks every 20 ms while it is on: a plain wait holds it, a wait with messages not.
KV_HANDLER(sys_main_b_warte_klick, "sys_main___b_warteklick") {
  v_takt = 0;
  SetBoolProperty("enabled", sys_main_t_takt, 1);
  Order("delay 500");
  v_takt_nach_delay = v_takt;
  Order("delaymsg 500");
  // More than the one tick the plain wait left pending: the timer kept running.
  v_takt_lief = v_takt > 2;
  SetBoolProperty("enabled", sys_main_t_takt, 0);
  return 0;
}

KV_HANDLER(sys_main_t_takt_takt, "sys_main___t_takttakt") {
  v_takt = v_takt + 1;
  return 0;
}

KV_HANDLER(sys_main_b_definition_klick, "sys_main___b_definitionklick") {
  Order(std::string("LadeDefinition ") + static_cast<const char*>(v_pfad));
  return 0;
}

// Moves the foreign panel and changes its caption, as a person would in the designer.
KV_HANDLER(sys_main_b_verschiebe_klick, "sys_main___b_verschiebeklick") {
  kv4::Component* panel = GetCompPointer("definitionen___kunden");
  SetIntProperty("left", panel, 100);
  SetIntProperty("top", panel, 110);
  SetProperty("caption", panel, "geändert");
  return 0;
}

// Any command the script names.
KV_HANDLER(sys_main_b_befehl_klick, "sys_main___b_befehlklick") {
  Order(static_cast<const char*>(v_befehl));
  return 0;
}

KV_HANDLER(sys_main_b_ende_klick, "sys_main___b_endeklick") {
  v_ende = true;
  return 0;
}
