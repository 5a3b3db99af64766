// Marking addresses in the model GL_Markieren, the postcode lookup gl_plz_lesen and the
// filter reset gl_filterdateitest.
#include <string>
#include <string_view>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/search/SearchServices.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;
using namespace kvlib::search;

namespace {

struct MarkedFile {
  std::string_view dataFile;
  const char* flagField;
};
// MarkedFileOf compares names exactly, letter case included, so "KUNDEN_DATEI" would find no
// entry.
constexpr MarkedFile kMarkedFiles[] = {
    {"Serien_Datei", "SE_D_MARKIERT"},
    {"Kunden_Datei", "KU_D_MARKIERT"},
    {"Lieferanten_Datei", "LI_D_MARKIERT"},
};

const MarkedFile* MarkedFileOf(const std::string& dataFile) {
  for (const MarkedFile& file : kMarkedFiles)
    if (file.dataFile == dataFile) return &file;
  return nullptr;
}

void CloseMarking() { SetProperty("order", kvlib::GL_Markieren, "Schliessen"); }

}  // namespace

KV_PROCEDURE(gl_markieren) { return 0; }

// "N" becomes "J"; "J" and an empty flag become "N". Only the three address files mark.
KV_ON(GL_Markieren, GL_BR_Markierungen, DoppelKlick) {
  const std::string name = TextProperty("datafilename", kvlib::GL_Markieren.GL_BR_Markierungen);
  const MarkedFile* file = MarkedFileOf(name);
  // Null covers both a data file outside the table and one the program has no component for; the
  // double click then changes nothing.
  kv4::Component* dataFile = file != nullptr ? kvlib::ProgramComponent(name.c_str()) : nullptr;
  if (dataFile == nullptr) return 0;
  SetProperty("field", dataFile, file->flagField);
  // marked is the state after the click: "N" gives true and writes "J", "J" gives false and writes
  // "N".
  const bool marked = TextProperty("fieldtext", dataFile) == "N";
  SetProperty("field", dataFile, file->flagField);
  SetProperty("fieldtext", dataFile, marked ? "J" : "N");
  return 0;
}

KV_ON(GL_Markieren, GL_B_Markieren_Ende, Klick) {
  CloseMarking();
  return 0;
}

KV_ON(GL_Markieren, GL_Markieren, Schliessen) {
  CloseMarking();
  return 0;
}

namespace {

std::string PostcodeSelect(const std::string& postcode) {
  kvmod::sql::Statement select("SELECT PLZ_POSTLEITZAHL, PLZ_ORT, PLZ_VORWAHL FROM PLZ WHERE PLZ_POSTLEITZAHL = ");
  select.Value(postcode);
  return select.Text();
}

// SQL_Datei is closed while database and statement change; opening it runs the new statement, and
// the rows it held before are gone.
void RunOnPostcodes(const std::string& statement) {
  SetBoolProperty("active", kvlib::SQL_Datei, 0);
  SetProperty("databasename", kvlib::SQL_Datei, GetProperty("databasename", kvlib::PLZ_Datei));
  SetProperty("sql", kvlib::SQL_Datei, statement.c_str());
  SetBoolProperty("active", kvlib::SQL_Datei, 1);
}

std::string PostcodeField(const char* field) {
  SetProperty("field", kvlib::SQL_Datei, field);
  return TextProperty("fieldtext", kvlib::SQL_Datei);
}

// Both fields come from the current row of SQL_Datei, which is the single hit or the row chosen in
// the list.
void TakePostcodeRow() {
  SetCharField("plz_ort", PostcodeField("PLZ_ORT").c_str());
  SetCharField("plz_vorwahl", PostcodeField("PLZ_VORWAHL").c_str());
}

}  // namespace

// The postcode enters every statement as a quoted literal: one with a quote finds no row.
KV_PROCEDURE(gl_plz_lesen) {
  // gl_sqlsuche_start takes this as the list's width and places its buttons by it: OK at 399 - 230
  // = 169, the end button at 399 - 120 = 279.
  SetIntField("v_breite", 399);
  SetCharField("v_universal_alpha", "");
  SetCharField("plz_ort", "");
  const std::string postcode = TextField("plz_postleitzahl");
  kvmod::sql::Statement count("SELECT COUNT(*) AS VL_Anzahl FROM PLZ WHERE PLZ_POSTLEITZAHL = ");
  count.Value(postcode);
  RunOnPostcodes(count.Text());
  SetProperty("field", kvlib::SQL_Datei, "VL_Anzahl");
  // The count decides the way: below 1 a message only, 1 the row at once, more the choice list.
  const int rows = StrToInt(GetProperty("fieldtext", kvlib::SQL_Datei));
  if (rows < 1) {
    SetCharField("v_universal_alpha", " Es existiert kein Eintrag zu dieser Postleitzahl...");
    return 0;
  }
  if (rows == 1) {
    // SQL_Datei still holds the count, so the row itself needs a second statement.
    RunOnPostcodes(PostcodeSelect(postcode));
    TakePostcodeRow();
    SetCharField("v_universal_alpha", " Einziger Eintrag zu dieser Postleitzahl. ");
    return 0;
  }
  SetProperty("caption", kvlib::GL_SQLSuche, "Postleitzahl aussuchen");
  // Here the file is only closed and pointed at the database; gl_sqlsuche_start writes v_memo into
  // it and opens it.
  SetBoolProperty("active", kvlib::SQL_Datei, 0);
  SetProperty("databasename", kvlib::SQL_Datei, GetProperty("databasename", kvlib::PLZ_Datei));
  const std::string lines[] = {PostcodeSelect(postcode)};
  FillList(kvlib::V_Memo, lines);
  const std::string columns[] = {"PLZ_POSTLEITZAHL;'Postleitzahl';'';'';5", "PLZ_ORT;'Ort';'';'';30",
                                 "PLZ_VORWAHL;'Vorwahl';'';'';8"};
  FillList(kvlib::V_SBFMemo, columns);
  SetProperty("order", kvlib::V_SBFMemo, "schreibeIn SichtbareFelder von SQL_Datei");
  Call(gl_sqlsuche_start);
  // v_auswahl is 0 after a cancel; plz_ort then stays empty as set at the start.
  if (GetBoolField("v_auswahl") == 0) return 0;
  TakePostcodeRow();
  // A title click in the list keeps its sort direction in this field, which would otherwise stand
  // here as the message.
  SetCharField("v_universal_alpha", "");
  return 0;
}

// The filter dialog keeps its conditions while it filters the same data file.
KV_PROCEDURE(gl_filterdateitest) {
  const std::string dataFile = TextProperty("datafilename", kvlib::Haupt_Dialog1);
  // The filter is emptied only on a change of data file; v_filterdatei remembers the last one for
  // the next call.
  if (dataFile == TextField("v_filterdatei")) return 0;
  SetProperty("order", kvlib::Haupt_Dialog1, "FilterLeeren");
  SetCharField("v_filterdatei", dataFile.c_str());
  return 0;
}
