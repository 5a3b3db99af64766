// The module of the PROTAB test program "protab", on the one data dictionary of every program:
// each button runs one PROTAB call for row v_zahl1. Lesen and Schreiben answer in v_wahl
// whether row v_zahl1 was there, Schalter whether switch v_zahl2 is on; Nummer gives the next
// number in v_zahl3, or the error in v_alpha1; Nummern takes v_zahl2 numbers one after the
// other and lists them in v_fenstermemo, one a line. Felder writes the record's fields named
// in v_alpha2 (";" between them) to row v_zahl1 and answers in v_wahl. Spalten opens the data file v_datendatei
// and writes the column memo named in v_komponentenname into its visible fields. Nummer in TA
// takes the number inside a transaction of its own, committed when v_wahl is on, else rolled
// back.
//
// With KV_TEST_PASSWORD set the start procedure logs in to TOVDATEN as KV_TEST_USER first.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "kvjet/protab.h"
#include "library/Protab.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

const Protab& Table() {
  static const Protab protab(PROTAB_Datei, Protab_Satz, SQL_Datei, SQL_Query, System);
  return protab;
}

void LogIn() {
  const char* password = std::getenv("KV_TEST_PASSWORD");
  const char* user = std::getenv("KV_TEST_USER");
  if (password == nullptr || user == nullptr) return;
  const std::string order = std::string("login TOVDATEN ") + user + " " + password;
  System.Order(order.c_str());
}

// A ring text copied before the next service call reuses its slot.
std::string Copied(const char* ring) { return ring != nullptr ? ring : ""; }

}  // namespace

KV_START(protab_main) {
  LogIn();
  protab_main.Order("show");
  while (!v_ende) HandleMessages();
  return 0;
}

KV_ON(protab_main, b_lesen, Klick) {
  v_wahl = Table().Read(v_zahl1);
  return 0;
}

KV_ON(protab_main, b_eigen, Klick) {
  v_wahl = Table().ReadAsOwn(v_zahl1);
  return 0;
}

KV_ON(protab_main, b_schalter, Klick) {
  v_wahl = Table().Switch(v_zahl1, v_zahl2);
  return 0;
}

KV_ON(protab_main, b_schreiben, Klick) {
  v_wahl = Table().Write(v_zahl1);
  return 0;
}

KV_ON(protab_main, b_felder, Klick) {
  std::vector<std::string> fields;
  const std::string names = Copied(v_alpha2);
  for (std::size_t start = 0; start <= names.size();) {
    const std::size_t end = std::min(names.find(';', start), names.size());
    if (end > start) fields.push_back(names.substr(start, end - start));
    start = end + 1;
  }
  v_wahl = Table().WriteFields(v_zahl1, fields);
  return 0;
}

// The test wants the message, not the error box.
KV_ON(protab_main, b_nummer, Klick) {
  v_alpha1 = "";
  try {
    v_zahl3 = Table().NextNumber(v_zahl1);
  } catch (const kv4::ServiceError& e) {
    v_alpha1 = e.what();
  }
  return 0;
}

KV_ON(protab_main, b_nummer_tx, Klick) {
  v_alpha1 = "";
  // The transaction needs the alias connected, as a caller's open data files have it.
  if (!PROTAB_Datei.BoolProperty("active")) PROTAB_Datei.SetBoolProperty("active", true);
  const char* name = PROTAB_Datei.Property("databasename");
  const std::string alias = name != nullptr ? name : "";
  const bool commit = v_wahl.Get() != 0;
  System.Order(("StarteTransaktion " + alias + " tiReadCommitted").c_str());
  try {
    v_zahl3 = Table().NextNumberInTransaction(v_zahl1);
  } catch (const kv4::ServiceError& e) {
    v_alpha1 = e.what();
  }
  System.Order(((commit ? "Commit " : "Rollback ") + alias).c_str());
  return 0;
}

KV_ON(protab_main, b_nummern, Klick) {
  std::string numbers;
  const int count = v_zahl2;
  const int row = v_zahl1;
  for (int i = 0; i < count; ++i) numbers += std::to_string(Table().NextNumber(row)) + "\n";
  v_fenstermemo = numbers.c_str();
  return 0;
}

KV_ON(protab_main, b_spalten, Klick) {
  const std::string file = Copied(v_datendatei);
  kv4::Component* memo = GetCompPointer(Copied(v_komponentenname).c_str());
  kv4::Component* dataFile = GetCompPointer(file.c_str());
  SetBoolProperty("active", dataFile, 1);
  SetProperty("order", memo, ("schreibeIn SichtbareFelder von " + file).c_str());
  return 0;
}
