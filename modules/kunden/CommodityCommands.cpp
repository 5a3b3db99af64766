// The commodity-group statistics over a customer selection (the model
// KU_Warengruppenumsatzstatistik) and the card's commands that print the statistics and the
// commodity-group journals of the card's customer or of a selection.
#include <string>

#include "CustomerLists.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/lists/ListRun.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kulists {

// The right both journal paths ask for first, before they set v_drucker or open a selection.
constexpr int kCommoditySheetRight = 11;

// Rows are gathered for all selected customers first and printed once at the end. When
// SelectCustomers returns false the function leaves before the controls are switched off and
// before any row is written.
void CommodityStatistics() {
  if (!SelectCustomers("Selektion für Warengruppenumsatzstatistik", "", "KU_D_SUCHKODE")) return;
  InfoLine(KU_Warengruppenumsatzstatistik.td_infozeile);
  // The running row index of the print table. ku_warengruppen_eine_fagruppe raises it before each
  // row, so the first row gets 2; a first customer with three groups takes 2, 3 and 4, and the
  // next one starts at 5. Resetting it inside the loop would repeat indexes.
  v_zahl2 = 1;
  kvsystem.Order("Lade KU_Warengruppeneingabe");
  KU_Warengruppeneingabe.Order("ExklusivAnzeigen");
  kvsystem.Order("Lösche KU_Warengruppeneingabe");
  Notice(" Einen Moment bitte, erstelle Umsatzdaten.... ");
  Kunden_Satz.Order("BedienelementeAbschalten");
  { kvlib::lists::PrintTable emptied; }
  // The walk has a data file of its own, because the turnover queries run for each customer close
  // and refill SQL_Datei.
  const DataFile& selected = kvlib::SQL_Selektdatei;
  for (selected.Order("Erster"); !selected.BoolProperty("eof"); selected.Order("Nächster")) {
    ku_kartei.gauge1.SetIntProperty("progress", ku_kartei.gauge1.IntProperty("progress") + 1);
    // These four fields are what ku_warengruppen_eine_fagruppe takes from the customer record, so
    // the full record need not be read here.
    Kunden_Satz["ku_d_nummer"].SetFloat(ColumnValue(selected, "KU_D_NUMMER"));
    Kunden_Satz["ku_d_name"].SetText(Column(selected, "KU_D_NAME").c_str());
    Kunden_Satz["ku_d_plz"].SetText(Column(selected, "KU_D_PLZ").c_str());
    Kunden_Satz["ku_d_ort"].SetText(Column(selected, "KU_D_ORT").c_str());
    Call(ku_warengruppen_eine_fagruppe);
  }
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  kvlib::lists::Print(KU_Warengruppenumsatzstatistik.ku_warengruppenstatistik_report.Get(), Kunden_Satz);
}

// Runs for a row of the report and only shows sums that TurnoverPair stored with the row: pr_num5
// for the current year, pr_num6 for the previous one.
void StatisticsRequest() {
  KU_Warengruppenumsatzstatistik.t_jahrsumme.SetCaption(Rounded(DruckFeld_Satz["pr_num5"].Float()).c_str());
  KU_Warengruppenumsatzstatistik.t_jahrsummealt.SetCaption(Rounded(DruckFeld_Satz["pr_num6"].Float()).c_str());
}

// The model has to stay loaded around the call, since CommodityStatistics writes to its labels and
// prints its report.
void StatisticsCommand(const char* output) {
  v_kuindex = "KU_D_NUMMER";
  v_drucker = output;
  kvsystem.Order("Lade KU_Warengruppenumsatzstatistik");
  Call(ku_warengruppenumsatzstatistik);
  kvsystem.Order("Lösche KU_Warengruppenumsatzstatistik");
  HideNotice();
  Call(ku_neuesblatt);
}

// A name or a town alone is enough; the card is refused only when both are empty.
bool CardHasAddress() {
  if (!kunden::Empty("ku_d_name") || !kunden::Empty("ku_d_ort")) return true;
  kunden::Hint(" Keine Adresse angezeigt, Kundenauftragsblatt abgebrochen....");
  return false;
}

// The journal of the card's customer, previewed.
void CardJournal(int (*journal)(), bool tellWithoutGroups) {
  if (!kvlib::Permitted(kCommoditySheetRight) || !CardHasAddress()) return;
  v_drucker = "VORSCHAU";
  // Preset to 1 so that a journal which leaves v_zahl5 alone counts as printed;
  // ku_warengruppen_kundengruppen sets it to 0 when it finds no discount rows.
  v_zahl5 = 1;
  journal();
  if (tellWithoutGroups && v_zahl5 == 0) {
    // The journal returned with its search notice still showing, so it is taken down before the
    // message.
    HideNotice();
    kvlib::Message("Kunde hat keine Warengruppen gespeichert.....");
  }
}

// The journal of every selected customer that is not blocked, printed.
void SelectionJournals(const char* caption, int (*journal)()) {
  if (!kvlib::Permitted(kCommoditySheetRight)) return;
  if (!SelectCustomers(caption, "(KU_D_GESPERRT <> 'J' or KU_D_GESPERRT = '')", "KU_D_NUMMER")) return;
  v_drucker = v_ausgabe.Get();
  Kunden_Satz.Order("BedienelementeAbschalten");
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  const DataFile& selected = kvlib::SQL_Selektdatei;
  for (selected.Order("Erster"); !selected.BoolProperty("eof"); selected.Order("Nächster")) {
    ku_kartei.gauge1.SetIntProperty("progress", ku_kartei.gauge1.IntProperty("progress") + 1);
    const double number = ColumnValue(selected, "KU_D_NUMMER");
    Kunden_Satz["ku_d_nummer"].SetFloat(number);
    Kunden_Datei.Order("FindePassenden Kunden_Satz");
    // The find can stop on another customer's row. Without this comparison the journal would be
    // printed for the wrong customer; a number not found is skipped.
    if (ColumnValue(Kunden_Datei, "KU_D_NUMMER") != number) continue;
    // The whole record is needed here, because the journal's head prints the payment and delivery
    // terms, the tour number and the discount from it.
    Kunden_Datei.Order("LeseIn Kunden_Satz");
    journal();
  }
  // Counterpart of the switching off before the loop; a return added in between would leave the
  // card's controls off.
  Kunden_Satz.Order("BedienelementeAnschalten");
  Call(ku_neuesblatt);
}

}  // namespace kulists

KV_START(KU_Warengruppenumsatzstatistik) {
  kulists::CommodityStatistics();
  // Done here and not in CommodityStatistics, so it runs after a cancelled selection as well.
  Kunden_Satz.Order("BedienelementeAnschalten");
  return 0;
}

KV_ON(KU_Warengruppenumsatzstatistik, ku_warengruppenstatistik_report, SatzNachfrage) {
  kulists::StatisticsRequest();
  return 0;
}

KV_ON(ku_kartei, ku_ml_warengruppenumsatz_v, Klick) {
  kulists::StatisticsCommand("Vorschau");
  return 0;
}

KV_ON(ku_kartei, ku_ml_warengruppenumsatz_d, Klick) {
  kulists::StatisticsCommand(v_ausgabe.Get());
  return 0;
}

// Passes false because ku_warengruppen_allegruppen does not report through v_zahl5 whether it
// printed.
KV_ON(ku_kartei, ku_ml_fawarengruppen_v, Klick) {
  kulists::CardJournal(ku_warengruppen_allegruppen, false);
  return 0;
}

KV_ON(ku_kartei, ku_ml_fawarengruppen_d, Klick) {
  kulists::SelectionJournals("Adress-Selektion für Warengruppenblatt aus Auftragswarengruppen", ku_warengruppen_allegruppen);
  return 0;
}

KV_ON(ku_kartei, ku_ml_warengruppenblatt_v, Klick) {
  kulists::CardJournal(ku_warengruppen_kundengruppen, true);
  return 0;
}

KV_ON(ku_kartei, ku_ml_warengruppenblatt, Klick) {
  kulists::SelectionJournals("Adress-Selektion für Warengruppenblatt aus Kundenwarengruppen", ku_warengruppen_kundengruppen);
  return 0;
}
