// The postcode table plz: browsed, searched, edited, saved and deleted in PLZ_Verwaltung. The
// postcode lookup of the cards reads the same table.
#include <cmath>
#include <string>

#include "Hauptmen.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;

namespace {

const DataFile& Postcodes() { return kvlib::PLZ_Datei; }

void ReadCurrentPostcode() { Postcodes().Order("LeseIn PLZ_Satz"); }

void MoveAndRead(const char* move) {
  Postcodes().Order(move);
  ReadCurrentPostcode();
}

// The work query's one number: 0 without a row.
int SelectNumber(const sql::Statement& select, const char* field) {
  const DataFile& work = kvlib::SQL_Datei;
  work.SetBoolProperty("active", false);
  work.SetProperty("databasename", Postcodes().Property("databasename"));
  work.SetProperty("sqlselect", select.c_str());
  int number = 0;
  if (!work.BoolProperty("eof")) {
    work.SetProperty("field", field);
    number = static_cast<int>(std::trunc(work.FloatProperty("fieldvalue")));
  }
  work.SetBoolProperty("active", false);
  return number;
}

// A record whose number no entry has becomes a new entry: it is numbered after the highest,
// since an entry without a number has no key (the server refuses it).
void NumberNewEntry() {
  const int number = GetIntField("nr");
  sql::Statement exists("Select count(*) as ANZAHL from plz where Nr = ");
  exists.Value(number);
  if (number != 0 && SelectNumber(exists, "ANZAHL") > 0) return;
  const sql::Statement highest("Select max(Nr) as HOECHSTE from plz");
  SetIntField("nr", SelectNumber(highest, "HOECHSTE") + 1);
}

}  // namespace

KV_ON(hauptmenue, haupt_ml_plzkartei, Klick) {
  kvsystem.Order("Lade PLZ_Verwaltung");
  Postcodes().SetBoolProperty("active", true);
  Postcodes().SetProperty("indexname", "PLZ_POSTLEITZAHL");
  MoveAndRead("Erster");
  PLZ_Verwaltung.Order("ExklusivAnzeigen");
  Postcodes().SetBoolProperty("active", false);
  kvsystem.Order("L\xF6sche PLZ_Verwaltung");
  return 0;
}

// The form is prepared by its menu entry.
KV_START(PLZ_Verwaltung) { return 0; }

KV_ON(PLZ_Verwaltung, btnerster, Klick) {
  MoveAndRead("Erster");
  return 0;
}

KV_ON(PLZ_Verwaltung, btnvor, Klick) {
  MoveAndRead("N\xE4" "chster");
  return 0;
}

KV_ON(PLZ_Verwaltung, btnrueck, Klick) {
  MoveAndRead("Vorheriger");
  return 0;
}

KV_ON(PLZ_Verwaltung, btnletzter, Klick) {
  MoveAndRead("letzter");
  return 0;
}

KV_ON(PLZ_Verwaltung, browser, DoppelKlick) {
  ReadCurrentPostcode();
  return 0;
}

KV_ON(PLZ_Verwaltung, btnsuchen, Klick) {
  Postcodes().SetProperty("indexname", "PLZ_POSTLEITZAHL");
  kvlib::Haupt_Dialog1.SetProperty("dialogkind", "SuchDialog");
  kvlib::Haupt_Dialog1.SetProperty("datafilename", "PLZ_Datei");
  kvlib::Haupt_Dialog1.SetProperty("caption", "PLZ-Eintrag ausw\xE4hlen");
  kvlib::Haupt_Dialog1.Order("StarteDialog");
  if (kvlib::TextOf(kvlib::Haupt_Dialog1.Property("messagereturn")) == "daOK") ReadCurrentPostcode();
  return 0;
}

// The entry with the record's number is overwritten, or the record is added.
KV_ON(PLZ_Verwaltung, btnspeichern, Klick) {
  NumberNewEntry();
  Postcodes().SetProperty("indexname", "NR");
  Postcodes().Write(kvlib::PLZ_Satz);
  Postcodes().SetProperty("indexname", "PLZ_POSTLEITZAHL");
  return 0;
}

// The box keeps the type haupt_dialog1 was last given.
KV_ON(PLZ_Verwaltung, btnloeschen, Klick) {
  kvlib::Haupt_Dialog1.SetProperty("dialogkind", "MeldungsDialog");
  kvlib::Haupt_Dialog1.SetProperty("caption", "M\xF6" "chten Sie den PLZ-Eintrag wirklich l\xF6schen ?");
  kvlib::Haupt_Dialog1.SetProperty("buttons", "mbJa mbNein");
  kvlib::Haupt_Dialog1.Order("StarteDialog");
  if (kvlib::TextOf(kvlib::Haupt_Dialog1.Property("messagereturn")) == "daJa") Postcodes().Order("L\xF6scheSatz");
  ReadCurrentPostcode();
  return 0;
}

KV_ON(PLZ_Verwaltung, btnende, Klick) {
  PLZ_Verwaltung.Order("Schliessen");
  return 0;
}

KV_ON(PLZ_Verwaltung, PLZ_Verwaltung, Schliessen) {
  PLZ_Verwaltung.Order("Schliessen");
  return 0;
}
