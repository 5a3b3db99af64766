// The module of the record services' test program "rec": each button of rec_main runs one
// record service on the customer file KundenDatei (KUNDEN of alias TESTDB) with the buffer
// KundenSatz, or KurzSatz without UMSATZ. The key goes in through the buffer's fields as
// named variables (NR, NAME), the index through v_index; the flags are the system form's
// variables, and v_aktuell is the data file's current NAME after a read. The browser shows
// the customer file: a title click keeps the column's field name in v_aktuell, a double click
// the current NAME. The filter dialog Dialog1 filters the customer file, or with v_datei
// "KundenSql" the file's SQL rows, with "KundenAbfrage" the rows of a query component;
// v_anzahl counts what that component then holds, record by record. The search dialog Suche
// seeks a row of the same component; a query component's row is then read into KurzSatz.
// The lookup combo Wahl lists the customer file, with titles while v_titel holds.
//
// With KV_TEST_PASSWORD set the start procedure logs in to TESTDB as KV_TEST_USER first:
// the engine configuration holds no password.
#include <cstdlib>
#include <string>

#include "kvjet/rec.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

const CharVar v_index{"v_index"};
const CharVar v_aktuell{"v_aktuell"};
const IntVar v_eingaben{"v_eingaben"};
const IntVar v_anzahl{"v_anzahl"};
const CharVar v_datei{"v_datei"};
const BoolVar v_titel{"v_titel"};

// The component the filter dialog and the count work on.
const Component& Filtered() {
  const char* name = v_datei;
  const std::string chosen = name ? name : "";
  if (chosen == "KundenSql") return KundenSql;
  if (chosen == "KundenAbfrage") return KundenAbfrage;
  return KundenDatei;
}

void OpenFiltered() {
  // Opening an open query would run it anew; a data file stays as it is.
  if (!Filtered().BoolProperty("active")) Filtered().SetBoolProperty("active", true);
}

void Read(const char* mode) {
  KundenDatei.Read(KundenSatz, mode);
  v_aktuell = KundenDatei.Property("fieldtext");
}

void LogIn() {
  const char* password = std::getenv("KV_TEST_PASSWORD");
  const char* user = std::getenv("KV_TEST_USER");
  if (password == nullptr || user == nullptr) return;
  const std::string order = std::string("login TESTDB ") + user + " " + password;
  System.Order(order.c_str());
}

}  // namespace

KV_START(rec_main) {
  LogIn();
  rec_main.Order("show");
  while (!v_ende) HandleMessages();
  return 0;
}

KV_ON(rec_main, b_lesen, Klick) {
  KundenDatei.SetIndexName(v_index);
  Read(kByKey);
  return 0;
}

KV_ON(rec_main, b_naechster, Klick) {
  Read(kNext);
  return 0;
}

KV_ON(rec_main, b_voriger, Klick) {
  Read(kPrior);
  return 0;
}

KV_ON(rec_main, b_schreiben, Klick) {
  KundenDatei.Write(KundenSatz);
  return 0;
}

KV_ON(rec_main, b_kurz, Klick) {
  KundenDatei.Write(KurzSatz);
  return 0;
}

KV_ON(rec_main, b_loeschen, Klick) {
  KundenDatei.Delete(KundenSatz);
  return 0;
}

// A null buffer empties the whole table.
KV_ON(rec_main, b_leeren, Klick) {
  KundenDatei.DeleteAll();
  return 0;
}

// The input loop over both edits; it returns once EingabeEnde is true.
KV_ON(rec_main, b_eingabe, Klick) {
  KVInput("rec_main___e_nr,rec_main___e_name");
  v_eingaben = v_eingaben + 1;
  return 0;
}

// The same over the data-bound field NAME and the plain edit.
KV_ON(rec_main, b_eingabe_feld, Klick) {
  KVInput("rec_main___NAME,rec_main___e_name");
  v_eingaben = v_eingaben + 1;
  return 0;
}

KV_ON(rec_main, browser, TitelBtnKlick) {
  v_aktuell = rec_main.browser.Property("CellName");
  return 0;
}

KV_ON(rec_main, browser, DoppelKlick) {
  v_aktuell = KundenDatei.Property("fieldtext");
  return 0;
}

KV_ON(rec_main, b_filter, Klick) {
  OpenFiltered();
  const char* name = v_datei;
  Dialog1.SetProperty("DataFileName", name && *name ? name : "KundenDatei");
  Dialog1.Order("StarteDialog");
  v_aktuell = Dialog1.Property("MessageReturn");
  return 0;
}

KV_ON(rec_main, b_suchen, Klick) {
  OpenFiltered();
  const char* name = v_datei;
  Suche.SetProperty("DataFileName", name && *name ? name : "KundenDatei");
  Suche.Order("StarteDialog");
  v_aktuell = Suche.Property("MessageReturn");
  if (&Filtered() == &KundenAbfrage) KundenAbfrage.Order("readin KurzSatz");
  return 0;
}

KV_ON(rec_main, b_aufklappen, Klick) {
  rec_main.Wahl.SetBoolProperty("ShowTitles", v_titel);
  rec_main.Wahl.Order("ListeAufklappen");
  return 0;
}

KV_ON(rec_main, b_filterleeren, Klick) {
  Dialog1.Order("FilterLeeren");
  return 0;
}

KV_ON(rec_main, b_zaehlen, Klick) {
  int count = 0;
  OpenFiltered();
  const Component& filtered = Filtered();
  filtered.Order("first");
  for (; !filtered.BoolProperty("eof"); filtered.Order("next")) ++count;
  v_anzahl = count;
  return 0;
}

KV_ON(rec_main, b_ende, Klick) {
  v_ende = true;
  return 0;
}
