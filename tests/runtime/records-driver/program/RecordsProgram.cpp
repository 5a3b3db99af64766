// The module of the record services' test program "rec": each button of rec_main runs one
// record service on the customer file KundenDatei (KUNDEN of alias TESTDB) with the buffer
// KundenSatz, or KurzSatz without UMSATZ. The key goes in through the buffer's fields as
// named variables (NR, NAME), the index through v_index; the flags are the system form's
// variables, and v_aktuell is the data file's current NAME after a read.
//
// With KV_TEST_PASSWORD set the start procedure logs in to TESTDB as KV_TEST_USER first:
// the engine configuration holds no password.
#include <cstdlib>
#include <string>

#include "startup/Components.h"
#include "startup/Procedure.h"
#include "startup/Variables.h"

KV_COMPONENT_AS(rec_main_form, "rec_main");
KV_COMPONENT(System);
KV_COMPONENT(KundenDatei);
KV_COMPONENT(KundenSatz);
KV_COMPONENT(KurzSatz);

using namespace kvmod;

namespace {

const CharVar v_index{"v_index"};
const CharVar v_aktuell{"v_aktuell"};
const IntVar v_eingaben{"v_eingaben"};
const BoolVar v_ende{"v_ende"};

void Read(const char* mode) {
  KVRead(KundenDatei, KundenSatz, mode);
  v_aktuell = GetProperty("fieldtext", KundenDatei);
}

void LogIn() {
  const char* password = std::getenv("KV_TEST_PASSWORD");
  const char* user = std::getenv("KV_TEST_USER");
  if (password == nullptr || user == nullptr) return;
  const std::string order = std::string("login TESTDB ") + user + " " + password;
  SetProperty("order", System, order.c_str());
}

}  // namespace

KV_PROCEDURE(rec_main) {
  LogIn();
  SetProperty("order", rec_main_form, "show");
  while (!v_ende) HandleMessages();
  return 0;
}

KV_HANDLER(rec_main_b_lesen_klick, "rec_main___b_lesenklick") {
  SetProperty("indexname", KundenDatei, v_index);
  Read(" ");
  return 0;
}

KV_HANDLER(rec_main_b_naechster_klick, "rec_main___b_naechsterklick") {
  Read("N");
  return 0;
}

KV_HANDLER(rec_main_b_voriger_klick, "rec_main___b_vorigerklick") {
  Read("P");
  return 0;
}

KV_HANDLER(rec_main_b_schreiben_klick, "rec_main___b_schreibenklick") {
  KVWrite(KundenDatei, KundenSatz, " ");
  return 0;
}

KV_HANDLER(rec_main_b_kurz_klick, "rec_main___b_kurzklick") {
  KVWrite(KundenDatei, KurzSatz, " ");
  return 0;
}

KV_HANDLER(rec_main_b_loeschen_klick, "rec_main___b_loeschenklick") {
  KVDelete(KundenDatei, KundenSatz, " ");
  return 0;
}

// A null buffer empties the whole table.
KV_HANDLER(rec_main_b_leeren_klick, "rec_main___b_leerenklick") {
  KVDelete(KundenDatei, nullptr, " ");
  return 0;
}

// The input loop over both edits; it returns once EingabeEnde is true.
KV_HANDLER(rec_main_b_eingabe_klick, "rec_main___b_eingabeklick") {
  KVInput("rec_main___e_nr,rec_main___e_name");
  v_eingaben = v_eingaben + 1;
  return 0;
}

KV_HANDLER(rec_main_b_ende_klick, "rec_main___b_endeklick") {
  v_ende = true;
  return 0;
}
