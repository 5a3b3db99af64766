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
    {&Kunden_Datei,      "Kunden_Datei",      "Geöffnet wird die Kundendatei...",                "Kunden_Datei",      false, "v_alias_kunde",     true},
    {&Lieferanten_Datei, "Lieferanten_Datei", "Geöffnet wird die Lieferantendatei...",           "Lieferanten_Datei", false, "v_alias_lieferant", true},
    {&PROTAB_Datei,      "PROTAB_Datei",      "Geöffnet wird die Programm-Steuerdatei...",       "PROTAB_Datei",      false, nullptr,             true},
    {&PLZ_Datei,         "PLZ_Datei",         "Geöffnet wird die Postleitzahldatei...",          "PLZ_Datei",         false, nullptr,             false},
    {&Artikel_Datei,     "Artikel_Datei",     "Geöffnet wird die Artikeldatei...",               "Artikel_Datei",     false, "v_alias_artikel",   true},
    {&Rovazad_Datei,     "Rovazad_Datei",     "Geöffnet wird die Auftragsdatei...",              "Rovazad_Datei",     false, nullptr,             true},
    {&RovazadPOS_Datei,  "RovazadPOS_Datei",  "Geöffnet wird die Auftrags-Positionsdatei...",    "RovazadPOS_Datei",  false, nullptr,             true},
    {&Bestell_Datei,     "Bestell_Datei",     "Geöffnet wird die Bestelldatei...",               "Bestell_Datei",     false, nullptr,             true},
    {&BestellPOS_Datei,  "BestellPOS_Datei",  "Geöffnet wird die Bestellungs-Positionsdatei...", "BEstellPOS_Datei",  false, nullptr,             true},
    {&DruckFeld_Datei,   "DruckFeld_Datei",   "Geöffnet wird die Druck-Felddatei...",            "DruckFeld_Datei",   true,  nullptr,             true},
    {&Statistik_Datei,   "Statistik_Datei",   "Geöffnet wird die Statistikdatei...",             "Statistik_Datei",   true,  nullptr,             true},
    {&LagER_DATEI,       "LagER_DATEI",       "Geöffnet wird die Lagerdatei...",                 "LagER_DATEI",       false, "v_alias_lager",     true},
    {&Serien_Datei,      "Serien_Datei",      "Geöffnet wird die Interessentendatei...",         "Serien_Datei",      false, nullptr,             true},
    {&Anfrage_Datei,     "Anfrage_Datei",     "Geöffnet wird die Angebotsdatei...",              "Anfrage_Datei",     false, nullptr,             true},
    {&AnfragePOS_Datei,  "AnfragePOS_Datei",  "Geöffnet wird die Angebots-Positionsdatei...",    "AnfragePOS_Datei",  false, nullptr,             true},
    {&Rabatt_Datei,      "Rabatt_Datei",      "Geöffnet wird die Rabatt-Datei...",               "Rabatt_Datei",      false, nullptr,             true},
    {&Fibu_Datei,        "Fibu_Datei",        "Geöffnet wird die Fibu-Datei...",                 "Fibu_Datei",        false, nullptr,             true},
    {&PartnER_DATEI,     "PartnER_DATEI",     "Geöffnet wird die Ansprechpartner-Datei...",      "PartnER_DATEI",     false, "v_alias_kunde",     true},
}};
// clang-format on

const std::array<const kvmod::DataFile*, kStartWorkFileCount> kStartWorkFiles = {
    &CallerID_Datei, &Notiz_Datei, &SQL_Datei, &SQL_UpdateDatei, &SQL_Selektdatei, &SQL_Suchdatei, &SQL_CallerID_Datei};

namespace {

// A null text becomes an empty one, since a std::string must not be built from a null pointer.
std::string FilesRing(const char* ring) { return ring != nullptr ? std::string(ring) : std::string(); }

// Only the first five characters count, and their case matters: "NOSQL" and "NOSQL1" are true,
// "nosql" is not. An empty or shorter text is false, so a caller that wants to treat an empty
// setting the same way has to test for it itself.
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
  // The name arrives in v_zahltext. It and each line of the memo go through the same upper-casing,
  // so the spelling of the override file does not matter.
  SetProperty("text", TextManager, GetCharField("v_zahltext"));
  SetProperty("order", TextManager, "SchreibeGross");
  const std::string name = FilesRing(GetProperty("text", TextManager));
  // The lines are taken from V_Memo2 as they stand; nothing is loaded here, so the caller must
  // have filled it. With no lines the table name stays unchanged.
  const int count = GetIntProperty("itemcount", V_Memo2);
  for (int i = 0; i < count; ++i) {
    SetIntProperty("itemindex", V_Memo2, i);
    SetProperty("text", TextManager, GetProperty("item", V_Memo2));
    SetProperty("order", TextManager, "SchreibeGross");
    const std::string line = FilesRing(GetProperty("text", TextManager));
    // Compares just the first name.size() characters; a line shorter than the name cannot match.
    if (line.compare(0, name.size(), name) != 0) continue;
    // SubStr counts from 1, so size + 2 skips exactly one character after the name. For
    // "KUNDEN_DATEI=KUNDEN.DB" the name has 12 characters, the text is taken from position 14 and
    // gives "KUNDEN.DB". At most 60 characters are taken, and they are upper-case because line is.
    SetCharField("v_universal_alpha", SubStr(line.c_str(), static_cast<int>(name.size()) + 2, 60));
    // Trims v_universal_alpha in place, which is why the text passes through that variable and is
    // read from it again below. Whatever the caller kept there is lost.
    kvmod::Call(gl_trimmen);
    SetProperty("tablename", GetCompPointer(name.c_str()), GetCharField("v_universal_alpha"));
    // The first match decides; a later line for the same name is ignored.
    break;
  }
  return 0;
}

// The two local files stay open.
KV_PROCEDURE(gl_closedatabase) {
  // An empty v_database counts as an installation without SQL here, just as the "NOSQL" prefix
  // does, and its files are left as they are.
  if (kvmod::SameText(GetCharField("v_database"), "") || FilesNoSql()) return 0;
  // The SQL work files are closed before the data files. A file added to the SQL installation
  // needs an entry here and, if it is to come back after a chain, one in the list of
  // gl_opendatabase too.
  for (const kvmod::DataFile* file :
       {&SQL_Selektdatei, &SQL_UpdateDatei, &SQL_Datei, &Kunden_Datei, &Lieferanten_Datei, &PROTAB_Datei, &PLZ_Datei,
        &Artikel_Datei, &Rovazad_Datei, &RovazadPOS_Datei, &Bestell_Datei, &BestellPOS_Datei, &LagER_DATEI,
        &Serien_Datei, &Anfrage_Datei, &AnfragePOS_Datei, &Rabatt_Datei, &Fibu_Datei, &PartnER_DATEI})
    SetBoolProperty("active", *file, 0);
  return 0;
}

// The notice stays shown: the program's first new sheet hides it, and "DATABASECLEAR" tells
// that sheet the work files were just reset.
KV_PROCEDURE(gl_opendatabase) {
  // Leaves before v_zahltext is touched, so no "DATABASECLEAR" is signalled when nothing was
  // reopened.
  if (FilesNoSql()) return 0;
  // The caption is set before the window is shown, so the notice never appears with an earlier
  // text.
  SetProperty("caption", GL_NA_Fenster.GL_NA_Text, " Datenbankanmeldung.... ");
  kvmod::Call(gl_na_fenster_zeigen);
  // v_zahltext is also the input of gl_datendateityp, so a name meant for that procedure has to be
  // set again after this call.
  SetCharField("v_zahltext", "DATABASECLEAR");
  // The work files are only switched off here, never on; whoever needs one activates it.
  for (const kvmod::DataFile* work : {&SQL_Selektdatei, &SQL_UpdateDatei, &SQL_Datei}) SetBoolProperty("active", *work, 0);
  // PLZ_Datei is closed by gl_closedatabase but not reopened here, in keeping with its opened =
  // false in kStartDataFiles. DruckFeld_Datei and Statistik_Datei are listed although that
  // procedure leaves them open: the test for active skips a file that is open already.
  for (const kvmod::DataFile* file :
       {&Kunden_Datei, &Lieferanten_Datei, &PROTAB_Datei, &Artikel_Datei, &Rovazad_Datei, &RovazadPOS_Datei,
        &Bestell_Datei, &BestellPOS_Datei, &DruckFeld_Datei, &Statistik_Datei, &LagER_DATEI, &Serien_Datei,
        &Anfrage_Datei, &AnfragePOS_Datei, &Rabatt_Datei, &Fibu_Datei, &PartnER_DATEI})
    if (GetBoolProperty("active", *file) != 1) SetBoolProperty("active", *file, 1);
  return 0;
}
