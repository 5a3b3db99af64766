// The birthday list of the contact persons whose birthday text holds a search text (".04."
// for April), each with its customer; the text entry dialog KU_Modell_Texteingabe
// (BirthdayLetters.cpp) asks the search text.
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
