// The address searches gl_suche_kunden, gl_suche_lieferanten and gl_suche_interessenten: the
// search characters asked in the model GL_SQL_Suchzeichen, the statement over the area's
// search field and the search list (SearchList.cpp) with the area's column memo; the list of the
// customers a field search finds.
#include "library/search/AddressSearch.h"

#include <string>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/search/SearchRules.h"
#include "library/search/SearchServices.h"
#include "startup/Str.h"

using namespace kvmod;
using namespace kvlib::search;

namespace {

// Supplies the component whose databasename SearchAddresses copies to SQL_Datei, so the statement
// runs against the same database as the area's own file. The nullptr at the end serves a value
// that has no case.
kv4::Component* DataFileOf(AddressArea area) {
  switch (area) {
    case AddressArea::Kunden: return kvlib::Kunden_Datei;
    case AddressArea::Lieferanten: return kvlib::Lieferanten_Datei;
    case AddressArea::Interessenten: return kvlib::Serien_Datei;
  }
  return nullptr;
}

kv4::Component* ColumnMemoOf(AddressArea area) {
  switch (area) {
    case AddressArea::Kunden: return kvlib::KU_MSBF_Suchen;
    case AddressArea::Lieferanten: return kvlib::LI_MSBF_Suchen;
    case AddressArea::Interessenten: return kvlib::SE_MSBF_Suchen;
  }
  return nullptr;
}

// The form is loaded, shown and removed again for each search, and the caller reads v_suchzeichen
// only after that. The \xF6 is the Windows-1252 "ö", written as an escape so that the order's
// bytes do not depend on the encoding of the source.
void AskSearchCharacters() {
  SystemOrder("Lade GL_SQL_Suchzeichen");
  SetProperty("order", kvlib::GL_SQL_Suchzeichen, "ExklusivAnzeigen");
  SystemOrder("L\xF6sche GL_SQL_Suchzeichen");
}

int SearchAddresses(AddressArea area) {
  AskSearchCharacters();
  const std::string characters = TextField("v_suchzeichen");
  // This ends the search before SQL_Datei is touched. v_auswahl is set to 0 so that a choice left
  // from an earlier search is not taken for this one; the return value is 0 on both paths and
  // tells nothing about the outcome.
  if (characters.empty()) {
    Message("Sie haben keine Suchzeichen eingegeben, Suche wird beendet. Bitte wiederholen....");
    SetBoolField("v_auswahl", 0);
    return 0;
  }
  const AddressSearch& search = AddressSearchOf(area);
  SetProperty("caption", kvlib::GL_SQLSuche, AddressListCaption(characters).c_str());
  // The query is closed before its database is changed. Caption, width, statement and columns are
  // all set before gl_sqlsuche_start, which therefore has to stay last.
  SetBoolProperty("active", kvlib::SQL_Datei, 0);
  SetProperty("databasename", kvlib::SQL_Datei, GetProperty("databasename", DataFileOf(area)));
  SetIntField("v_breite", search.width);
  FillList(kvlib::V_Memo, AddressSearchLines(search, characters));
  SetProperty("order", ColumnMemoOf(area), "schreibeIn SichtbareFelder von SQL_Datei");
  Call(gl_sqlsuche_start);
  return 0;
}

}  // namespace

// The condition goes behind "where" unchanged, so it must be a complete, non-empty expression with
// its values already quoted. SQL_Datei and V_Memo are shared with the address searches, and their
// former content is replaced.
bool kvlib::search::ShowCustomerList(const std::string& condition) {
  SetProperty("caption", kvlib::GL_SQLSuche, "Suche in einem Feld der Kundenkartei");
  SetBoolProperty("active", kvlib::SQL_Datei, 0);
  SetProperty("databasename", kvlib::SQL_Datei, GetProperty("databasename", kvlib::Kunden_Datei));
  SetIntField("v_breite", 694);
  // The array has a single element: the adjacent literals are joined first, then the condition is
  // appended, so the statement goes into the memo as one line.
  const std::string lines[] = {"Select KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_PLZ, KU_D_ORT, KU_D_VERTRETERNR, "
                               "KU_D_TELEFON, KU_D_TELEFAX from KU_DATEI where " +
                               condition};
  FillList(kvlib::V_Memo, lines);
  SetProperty("order", kvlib::KU_MSBF_Suchen, "schreibeIn SichtbareFelder von SQL_Datei");
  Call(gl_sqlsuche_start);
  // The choice comes back through the field v_auswahl, where 1 means that a row was taken.
  return GetBoolField("v_auswahl") == 1;
}

KV_PROCEDURE(gl_suche_kunden) { return SearchAddresses(AddressArea::Kunden); }
KV_PROCEDURE(gl_suche_lieferanten) { return SearchAddresses(AddressArea::Lieferanten); }
KV_PROCEDURE(gl_suche_interessenten) { return SearchAddresses(AddressArea::Interessenten); }

KV_START(GL_SQL_Suchzeichen) { return 0; }

// Puts the cursor into the input field each time the form is activated, so the user can type at
// once.
KV_ON(GL_SQL_Suchzeichen, GL_SQL_Suchzeichen, Aktivierung) {
  SetProperty("activecontrol", kvlib::GL_SQL_Suchzeichen, "V_SuchZeichen");
  return 0;
}

// The button only closes the form; whether any characters were entered is tested afterwards in
// SearchAddresses.
KV_ON(GL_SQL_Suchzeichen, GL_B_SQL_Suchzeichen_Weiter, Klick) {
  SetProperty("order", kvlib::GL_SQL_Suchzeichen, "Schliessen");
  return 0;
}

// The dialog has no cancel: its close box goes on with the characters as they stand.
KV_ON(GL_SQL_Suchzeichen, GL_SQL_Suchzeichen, Schliessen) {
  SetProperty("order", kvlib::GL_SQL_Suchzeichen, "Schliessen");
  return 0;
}
