// The data files of the start (DataFiles.h), gl_datendateityp (one TOVDATEI.INI override),
// and gl_opendatabase and gl_closedatabase, which reopen and close the files of an SQL
// installation around a chain. A Paradox installation keeps its files open across chains.
#include "library/DataFiles.h"

#include <string>

#include "library/Procedures.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kvlib {

// clang-format off
const std::array<StartDataFile, kStartDataFileCount> kStartDataFiles = {{
    {&kunden_datei,      "Kunden_Datei",      "Geöffnet wird die Kundendatei...",                "Kunden_Datei",      false, "v_alias_kunde",     true},
    {&lieferanten_datei, "Lieferanten_Datei", "Geöffnet wird die Lieferantendatei...",           "Lieferanten_Datei", false, "v_alias_lieferant", true},
    {&protab_datei,      "PROTAB_Datei",      "Geöffnet wird die Programm-Steuerdatei...",       "PROTAB_Datei",      false, nullptr,             true},
    {&plz_datei,         "PLZ_Datei",         "Geöffnet wird die Postleitzahldatei...",          "PLZ_Datei",         false, nullptr,             false},
    {&artikel_datei,     "Artikel_Datei",     "Geöffnet wird die Artikeldatei...",               "Artikel_Datei",     false, "v_alias_artikel",   true},
    {&rovazad_datei,     "Rovazad_Datei",     "Geöffnet wird die Auftragsdatei...",              "Rovazad_Datei",     false, nullptr,             true},
    {&rovazadpos_datei,  "RovazadPOS_Datei",  "Geöffnet wird die Auftrags-Positionsdatei...",    "RovazadPOS_Datei",  false, nullptr,             true},
    {&bestell_datei,     "Bestell_Datei",     "Geöffnet wird die Bestelldatei...",               "Bestell_Datei",     false, nullptr,             true},
    {&bestellpos_datei,  "BestellPOS_Datei",  "Geöffnet wird die Bestellungs-Positionsdatei...", "BEstellPOS_Datei",  false, nullptr,             true},
    {&druckfeld_datei,   "DruckFeld_Datei",   "Geöffnet wird die Druck-Felddatei...",            "DruckFeld_Datei",   true,  nullptr,             true},
    {&statistik_datei,   "Statistik_Datei",   "Geöffnet wird die Statistikdatei...",             "Statistik_Datei",   true,  nullptr,             true},
    {&lager_datei,       "LagER_DATEI",       "Geöffnet wird die Lagerdatei...",                 "LagER_DATEI",       false, "v_alias_lager",     true},
    {&serien_datei,      "Serien_Datei",      "Geöffnet wird die Interessentendatei...",         "Serien_Datei",      false, nullptr,             true},
    {&anfrage_datei,     "Anfrage_Datei",     "Geöffnet wird die Angebotsdatei...",              "Anfrage_Datei",     false, nullptr,             true},
    {&anfragepos_datei,  "AnfragePOS_Datei",  "Geöffnet wird die Angebots-Positionsdatei...",    "AnfragePOS_Datei",  false, nullptr,             true},
    {&rabatt_datei,      "Rabatt_Datei",      "Geöffnet wird die Rabatt-Datei...",               "Rabatt_Datei",      false, nullptr,             true},
    {&fibu_datei,        "Fibu_Datei",        "Geöffnet wird die Fibu-Datei...",                 "Fibu_Datei",        false, nullptr,             true},
    {&partner_datei,     "PartnER_DATEI",     "Geöffnet wird die Ansprechpartner-Datei...",      "PartnER_DATEI",     false, "v_alias_kunde",     true},
}};
// clang-format on

const std::array<kv4::Component* const*, kStartWorkFileCount> kStartWorkFiles = {
    &callerid_datei, &notiz_datei, &sql_datei, &sql_updatedatei, &sql_selektdatei, &sql_suchdatei, &sql_callerid_datei};

namespace {

std::string FilesRing(const char* ring) { return ring != nullptr ? std::string(ring) : std::string(); }

bool FilesNoSql() {
  const std::string database = FilesRing(GetCharField("v_database"));
  return database.compare(0, 5, "NOSQL") == 0;
}

}  // namespace
}  // namespace kvlib

using namespace kvlib;  // NOLINT: the library's handles by their names

// The first line that begins with the name (upper-cased) gives the table name from the
// second character after the name on, whatever the character right after the name is.
KV_PROCEDURE(gl_datendateityp) {
  SetProperty("text", textmanager, GetCharField("v_zahltext"));
  SetProperty("order", textmanager, "SchreibeGross");
  const std::string name = FilesRing(GetProperty("text", textmanager));
  const int count = GetIntProperty("itemcount", v_memo2);
  for (int i = 0; i < count; ++i) {
    SetIntProperty("itemindex", v_memo2, i);
    SetProperty("text", textmanager, GetProperty("item", v_memo2));
    SetProperty("order", textmanager, "SchreibeGross");
    const std::string line = FilesRing(GetProperty("text", textmanager));
    if (line.compare(0, name.size(), name) != 0) continue;
    SetCharField("v_universal_alpha", SubStr(line.c_str(), static_cast<int>(name.size()) + 2, 60));
    kvmod::Call(gl_trimmen);
    SetProperty("tablename", GetCompPointer(name.c_str()), GetCharField("v_universal_alpha"));
    break;
  }
  return 0;
}

// The two local files stay open.
KV_PROCEDURE(gl_closedatabase) {
  if (kvmod::SameText(GetCharField("v_database"), "") || FilesNoSql()) return 0;
  for (kv4::Component* const* file :
       {&sql_selektdatei, &sql_updatedatei, &sql_datei, &kunden_datei, &lieferanten_datei, &protab_datei, &plz_datei,
        &artikel_datei, &rovazad_datei, &rovazadpos_datei, &bestell_datei, &bestellpos_datei, &lager_datei,
        &serien_datei, &anfrage_datei, &anfragepos_datei, &rabatt_datei, &fibu_datei, &partner_datei})
    SetBoolProperty("active", *file, 0);
  return 0;
}

// The notice stays shown: the program's first new sheet hides it, and "DATABASECLEAR" tells
// that sheet the work files were just reset.
KV_PROCEDURE(gl_opendatabase) {
  if (FilesNoSql()) return 0;
  SetProperty("caption", gl_na_text, " Datenbankanmeldung.... ");
  kvmod::Call(gl_na_fenster_zeigen);
  SetCharField("v_zahltext", "DATABASECLEAR");
  for (kv4::Component* const* work : {&sql_selektdatei, &sql_updatedatei, &sql_datei}) SetBoolProperty("active", *work, 0);
  for (kv4::Component* const* file :
       {&kunden_datei, &lieferanten_datei, &protab_datei, &artikel_datei, &rovazad_datei, &rovazadpos_datei,
        &bestell_datei, &bestellpos_datei, &druckfeld_datei, &statistik_datei, &lager_datei, &serien_datei,
        &anfrage_datei, &anfragepos_datei, &rabatt_datei, &fibu_datei, &partner_datei})
    if (GetBoolProperty("active", *file) != 1) SetBoolProperty("active", *file, 1);
  return 0;
}
