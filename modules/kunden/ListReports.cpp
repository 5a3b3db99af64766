// The customer lists of the card's menus: phone (with the contact persons), last-order,
// postcode and budget list over a customer selection (each its own report model), the address list of the shared model and the
// turnover hit lists of the shared library, each behind its right.
#include "CustomerLists.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/lists/ListRun.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace kulists {

constexpr int kLastOrderListRight = 150;
constexpr int kPostcodeListRight = 17;
constexpr int kBudgetListRight = 16;
constexpr int kAddressListRight = 12;
constexpr int kTurnoverListRight = 14;
constexpr int kPhoneListRight = 13;

struct CustomerListModel {
  const char* caption;
  const char* sortField;
  const Control& info;
  kv4::Component* report;
  // The postcode list switches the card's controls off before the info line.
  bool detachFirst;
};

// Selection, info line, print over SQL_Selektdatei, a new sheet.
void PrintCustomerList(const CustomerListModel& list) {
  if (!SelectCustomers(list.caption, "", list.sortField)) return;
  if (list.detachFirst) Kunden_Satz.Order("BedienelementeAbschalten");
  InfoLine(list.info);
  kvlib::lists::Print(list.report, Kunden_Satz);
  Call(ku_neuesblatt);
}

// The phone list prints each customer's contact persons with it.
void PhoneList() {
  if (!SelectCustomers("Kundenselektion für Telefonliste", "", "KU_D_SUCHKODE")) return;
  InfoLine(KU_TListe.td_infozeile);
  PartnER_DATEI.SetIndexName("PA_D_INDEXSCHLUESSEL");
  PartnER_DATEI.SetProperty("mastersource", "SQL_Selektdatei");
  PartnER_DATEI.SetProperty("masterfields", "KU_D_INDEXSCHLUESSEL");
  kvlib::lists::Print(KU_TListe.ku_tliste_report.Get(), Kunden_Satz);
  PartnER_DATEI.SetProperty("mastersource", "");
  PartnER_DATEI.SetProperty("masterfields", "");
  Call(ku_neuesblatt);
}

// The shared address list under its right.
void AddressList(const char* output) {
  if (!kvlib::Permitted(kAddressListRight)) return;
  v_kuindex = "KU_D_SUCHKODE";
  v_drucker = output;
  Call(ku_aliste);
}

// The hit list of the shared library under its right, a new sheet after.
void TurnoverHitList(const char* output) {
  if (!kvlib::Permitted(kTurnoverListRight)) return;
  v_drucker = output;
  v_modellname = "GM_FAKU_UListe";
  Call(gl_reportmodell);
  Call(ku_neuesblatt);
  kvsystem.SetProperty("activeform", "KU_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
}

}  // namespace kulists

KV_START(KU_TListe) {
  kulists::PhoneList();
  return 0;
}

KV_ON(ku_kartei, ku_ml_telefonliste, Klick) {
  kulists::RunListModel(kulists::kPhoneListRight, "KU_D_SUCHKODE", v_ausgabe.Get(), "KU_TListe", true);
  return 0;
}

KV_ON(ku_kartei, ku_ml_telefonlistevorschau, Klick) {
  kulists::RunListModel(kulists::kPhoneListRight, "KU_D_SUCHKODE", "Vorschau", "KU_TListe", true);
  return 0;
}

KV_START(KU_LAuftragsListe) {
  kulists::PrintCustomerList({"Kundenselektion für letzer Auftragsliste", "KU_D_SUCHKODE", KU_LAuftragsListe.td_infozeile,
                              KU_LAuftragsListe.ku_lauftragreport.Get(), false});
  return 0;
}

KV_START(KU_PLZListe) {
  kulists::PrintCustomerList({"Kundenselektion für PLZ-Liste", "KU_D_PLZ", KU_PLZListe.td_infozeile,
                              KU_PLZListe.ku_plzreport.Get(), true});
  return 0;
}

KV_START(KU_BudgetListe) {
  kulists::PrintCustomerList({"Kundenselektion für Budgetliste", "KU_D_NUMMER", KU_BudgetListe.td_infozeile,
                              KU_BudgetListe.ku_budgetreport.Get(), false});
  return 0;
}

KV_ON(ku_kartei, ku_ml_lauftragsliste, Klick) {
  kulists::RunListModel(kulists::kLastOrderListRight, "KU_D_SUCHKODE", "Vorschau", "KU_LAuftragsListe", true);
  return 0;
}

KV_ON(ku_kartei, ku_ml_plzliste, Klick) {
  kulists::RunListModel(kulists::kPostcodeListRight, "KU_D_SUCHKODE", "Vorschau", "KU_PLZListe", true);
  return 0;
}

KV_ON(ku_kartei, ku_ml_budgetliste, Klick) {
  kulists::RunListModel(kulists::kBudgetListRight, "KU_D_SUCHKODE", "Vorschau", "KU_BudgetListe", true);
  return 0;
}

KV_ON(ku_kartei, ku_ml_adressliste, Klick) {
  kulists::AddressList(v_ausgabe.Get());
  return 0;
}

KV_ON(ku_kartei, ku_ml_adresslistevorschau, Klick) {
  kulists::AddressList("Vorschau");
  return 0;
}

KV_ON(ku_kartei, ku_ml_umsatzhitliste_d, Klick) {
  kulists::TurnoverHitList(v_ausgabe.Get());
  return 0;
}

KV_ON(ku_kartei, ku_ml_umsatzhitliste_v, Klick) {
  kulists::TurnoverHitList("Vorschau");
  return 0;
}
