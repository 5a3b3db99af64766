// The birthday list of the contact persons whose birthday text holds a search text (".04."
// for April), each with its customer, and the text entry dialog KU_Modell_Texteingabe that
// asks the search text.
#include <string>

#include "CustomerLists.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/lists/ListRun.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kulists {

constexpr int kBirthdayListRight = 18;

constexpr const char* kBirthdayHelp =
    "Geben Sie hier bitte für die Ausgabe der Geburtstagsliste den Suchbegriff ein. Folgende Suchmöglichkeiten sind "
    "verfügbar (Eingabe incl. Punkte !):\r\n"
    "\r\n"
    "Einen Monat        :     .04.                 (April)\r\n"
    "Eine Jahr             :     .1960              (1960, z.B. 40 Jahre Geburtstag)\r\n"
    "Einen Tag            :     20.04.             (am 20. April)\r\n"
    "Monat und Jahr   :     .04.1960         (April 1960)\r\n"
    "genaues Datum   :     20.04.1960     (20. April 1960)\r\n";

void HideProgress() {
  ku_kartei.gauge1.SetVisible(false);
  HideNotice();
}

// The search text, empty when cancelled.
std::string AskSearchText() {
  v_alpha1 = "";
  kvsystem.Order("Lade KU_Modell_Texteingabe");
  KU_Modell_Texteingabe.Order("ExklusivAnzeigen");
  kvsystem.Order("Lösche KU_Modell_Texteingabe");
  return kvlib::TextOf(v_alpha1.Get());
}

void BirthdayList() {
  const std::string text = AskSearchText();
  if (text.empty()) return HideProgress();
  v_listeninhalt = ("Suchbegriff ist " + text).c_str();
  InfoLine(KU_Geburtstagsliste.td_infozeile);
  Call(gl_selekting);
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", PartnER_DATEI.Property("databasename"));
  // The text as a bound value: a quote in it stays text, a typed % stays a wildcard.
  const std::string select = "Select * from PA_DATEI Where (PA_D_GEBURTSTAG_ALPHA like " + sql::Quote("%" + text + "%") +
                             ") order by PA_D_GEBURTSTAG asc";
  SQL_Datei.SetProperty("sqlselect", select.c_str());
  if (SQL_Datei.BoolProperty("eof")) return HideProgress();
  kvlib::lists::Print(KU_Geburtstagsliste.ku_geburtstagsreport.Get(), PartnER_Satz);
  Call(ku_neuesblatt);
}

// The contact's customer: its number is the digits of the contact's index key.
void BirthdayRequest() {
  std::string number;
  for (char c : kvlib::TextOf(PartnER_Satz["pa_d_indexschluessel"].Text()))
    if (c >= '0' && c <= '9') number += c;
  if (number.empty()) number = "0";
  KU_Geburtstagsliste.td_nummer.SetCaption(number.c_str());
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  Kunden_Satz["ku_d_nummer"].SetText(number.c_str());
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", Kunden_Datei.Property("databasename"));
  SQL_Suchdatei.SetProperty("sqlselect", ("Select * from KU_DATEI Where KU_D_NUMMER = " + number).c_str());
  const bool found = !SQL_Suchdatei.BoolProperty("eof");
  KU_Geburtstagsliste.td_kundenname.SetCaption(found ? Column(SQL_Suchdatei, "KU_D_NAME").c_str() : "");
  KU_Geburtstagsliste.td_ort.SetCaption(found ? Column(SQL_Suchdatei, "KU_D_ORT").c_str() : "");
}

}  // namespace kulists

KV_START(KU_Geburtstagsliste) {
  kulists::BirthdayList();
  return 0;
}

KV_ON(KU_Geburtstagsliste, ku_geburtstagsreport, SatzNachfrage) {
  kulists::BirthdayRequest();
  return 0;
}

KV_ON(ku_kartei, ku_ml_geburtstagsliste_vorschau, Klick) {
  kulists::RunListModel(kulists::kBirthdayListRight, nullptr, "Vorschau", "KU_Geburtstagsliste", true);
  return 0;
}

KV_START(KU_Modell_Texteingabe) { return 0; }

KV_ON(KU_Modell_Texteingabe, KU_Modell_Texteingabe, Aktivierung) {
  v_alpha1 = "";
  KU_Modell_Texteingabe.tk_texteingabe.SetCaption(kulists::kBirthdayHelp);
  KU_Modell_Texteingabe.SetProperty("activecontrol", "V_Alpha1");
  return 0;
}

// An empty text cannot be confirmed.
KV_ON(KU_Modell_Texteingabe, bu_texteingabe_ok, Klick) {
  if (kvlib::TextOf(v_alpha1.Get()).empty()) {
    KU_Modell_Texteingabe.SetProperty("activecontrol", "V_Alpha1");
    return 0;
  }
  KU_Modell_Texteingabe.Order("Schliessen");
  return 0;
}

KV_ON(KU_Modell_Texteingabe, bu_texteingabe_abbruch, Klick) {
  v_alpha1 = "";
  KU_Modell_Texteingabe.Order("Schliessen");
  return 0;
}

// Closed by its window, the text typed so far stays.
KV_ON(KU_Modell_Texteingabe, KU_Modell_Texteingabe, Schliessen) {
  KU_Modell_Texteingabe.Order("Schliessen");
  return 0;
}
