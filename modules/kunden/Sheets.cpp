// The customer sheet of the card's customer and the series over a selection (blocked customers
// left out): each sheet with the customer's contact persons and the text lines of its info and
// directions memos, the free fields under their names.
#include <string>

#include "CustomerLists.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/lists/ListRun.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

KV_EXTERN_PROCEDURE(ku_blatt_memozeilen_splitten);

namespace kulists {

constexpr int kSheetSeriesRight = 15;

void SetFreeFieldLabels(const Control* const (&labels)[9]);

void PrintSheets() {
  kvsystem.Order("Lade KU_KarteiBlatt");
  KU_KarteiBlatt.blatt_report.SetProperty("datafilename", "SQL_Selektdatei");
  Call(ku_karteiblatt);
  kvsystem.Order("Lösche KU_KarteiBlatt");
}

void CardSheet() {
  if (kunden::Empty("ku_d_name") && kunden::Empty("ku_d_ort")) {
    kunden::Hint(" Keine Adresse angezeigt, Karteiblatt abgebrochen....");
    return;
  }
  v_kuindex = "KU_D_SUCHKODE";
  v_drucker = "Vorschau";
  const DataFile& selected = kvlib::SQL_Selektdatei;
  selected.SetBoolProperty("active", false);
  selected.SetProperty("databasename", Kunden_Datei.Property("databasename"));
  selected.SetProperty("sqlselect", ("Select * from KU_DATEI Where KU_D_NUMMER = " + kunden::NumberText()).c_str());
  // Not stored yet: nothing to print.
  if (selected.BoolProperty("eof")) return;
  { kvlib::lists::PrintTable emptied; }
  v_zahl1 = 0;
  Call(ku_blatt_memozeilen_splitten);
  PrintSheets();
}

void SheetSeries() {
  if (!kvlib::Permitted(kSheetSeriesRight)) return;
  if (!SelectCustomers("Selektion für Kunden-Karteikarte", "(KU_D_GESPERRT <> 'J' or KU_D_GESPERRT = '')", "KU_D_SUCHKODE"))
    return;
  { kvlib::lists::PrintTable emptied; }
  v_zahl1 = 0;
  Notice(" Einen Moment bitte, erstelle Kunden-Infodatei.... ");
  const DataFile& selected = kvlib::SQL_Selektdatei;
  for (selected.Order("erster"); !selected.BoolProperty("eof"); selected.Order("Nächster")) {
    selected.Order("LeseIn Kunden_satz");
    Call(ku_blatt_memozeilen_splitten);
  }
  PrintSheets();
  Call(ku_neuesblatt);
}

void PrintSheet() {
  const auto& sheet = KU_KarteiBlatt;
  sheet.blatt_t_kopf.SetCaption("Kunden-Karteikarte");
  SetFreeFieldLabels({&sheet.blatt_t1, &sheet.blatt_t2, &sheet.blatt_t3, &sheet.blatt_t4, &sheet.blatt_t5, &sheet.blatt_t6,
                      &sheet.blatt_t7, &sheet.blatt_t8, &sheet.blatt_t9});
  PartnER_DATEI.SetIndexName("PA_D_INDEXSCHLUESSEL");
  PartnER_DATEI.SetProperty("mastersource", "SQL_Selektdatei");
  PartnER_DATEI.SetProperty("masterfields", "KU_D_INDEXSCHLUESSEL");
  // The text lines follow the sheet by a filter on each sheet's number (SheetRequest): a link
  // of the text key to the sheet's number field finds none, the key being text.
  DruckFeld_Datei.SetIndexName("PR_AlphaIndex");
  kvlib::lists::Print(sheet.blatt_report.Get(), Kunden_Satz);
  PartnER_DATEI.SetProperty("masterfields", "");
  PartnER_DATEI.SetIndexName("");
  DruckFeld_Datei.SetBoolProperty("filtered", false);
  DruckFeld_Datei.SetProperty("filtertext", "");
  PartnER_Satz.Order("BedienelementeAnschalten");
}

void SheetRequest() {
  const std::string number = Whole(Kunden_Satz["ku_d_nummer"].Float());
  DruckFeld_Datei.SetProperty("filtertext", ("PR_AlphaIndex = " + sql::Quote(number)).c_str());
  DruckFeld_Datei.SetBoolProperty("filtered", true);
}

}  // namespace kulists

KV_ON(KU_KarteiBlatt, blatt_report, SatzNachfrage) {
  kulists::SheetRequest();
  return 0;
}

KV_START(KU_KarteiBlatt) {
  kulists::PrintSheet();
  return 0;
}

KV_ON(ku_kartei, ku_ml_kundenblatt, Klick) {
  kulists::CardSheet();
  return 0;
}

KV_ON(ku_kartei, ku_ml_kundenblattserie, Klick) {
  kulists::SheetSeries();
  return 0;
}
