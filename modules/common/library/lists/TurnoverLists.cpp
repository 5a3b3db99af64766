// The customer turnover lists, the report models GM_FAKU_UListe and GM_FAKU_UHRListe started
// by gl_reportmodell: documents of Rovazad_Datei chosen in the selection dialog, summed per
// customer into PR_STATI.db (TurnoverRules.h) and printed by falling turnover; the reports'
// record requests fill the running totals.
#include <cstdint>
#include <string>
#include <vector>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/lists/TurnoverRules.h"
#include "library/search/SearchServices.h"
#include "startup/Str.h"

using namespace kvmod;
using namespace kvlib::lists;
using kvlib::search::TextField;
using kvlib::search::TextProperty;

namespace {

// The running values of the list being printed.
TurnoverTotals g_totals;

// The field is chosen first and its value read second, both on the current row of SQL_Selektdatei.
// The choice stays set on the data file, so a value read without its own choice would come from
// the field asked for last.
double SelectedNumber(const char* field) {
  SetProperty("field", kvlib::SQL_Selektdatei, field);
  return GetFloatProperty("fieldvalue", kvlib::SQL_Selektdatei);
}

std::string SelectedText(const char* field) {
  SetProperty("field", kvlib::SQL_Selektdatei, field);
  return TextProperty("fieldtext", kvlib::SQL_Selektdatei);
}

// The documents of the selection, sorted by customer, with the progress on the gauge.
std::vector<TurnoverDocument> SelectedDocuments() {
  std::vector<TurnoverDocument> documents;
  kv4::Component* gauge = kvlib::ProgramComponent("gauge1");
  SetProperty("order", kvlib::SQL_Selektdatei, "Erster");
  while (GetBoolProperty("eof", kvlib::SQL_Selektdatei) == 0) {
    // The gauge may be absent, and then the loop runs without it. Progress goes up by one per
    // document from whatever the gauge already shows; it is not reset here.
    if (gauge != nullptr) SetIntProperty("progress", gauge, GetIntProperty("progress", gauge) + 1);
    TurnoverDocument document;
    // Field values arrive as floating point. The number is cut to an integer because TurnoverRows
    // uses it as the key that joins a customer's documents.
    document.customer = static_cast<std::int64_t>(SelectedNumber("FA_D_KUNDENNUMMER"));
    document.kind = static_cast<int>(SelectedNumber("FA_D_FORMULARNR"));
    document.name = SelectedText("FA_D_NAME");
    document.town = SelectedText("FA_D_ORT");
    document.sum = SelectedNumber("FA_D_SUMME");
    document.discount = SelectedNumber("FA_D_SKONTOABZUG");
    document.cost = SelectedNumber("FA_D_EKSUMME");
    documents.push_back(std::move(document));
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the c
    // of "chster" would become part of \xE4. This step moves the loop on; without it eof would not
    // be reached.
    SetProperty("order", kvlib::SQL_Selektdatei, "N\xE4" "chster");
  }
  return documents;
}

// Fills the fields and controls the selection dialog works from, starts it and reads its outcome
// from v_ergebniss. The two outcomes tested at the end both mean there is nothing to print; any
// other counts as a usable selection.
bool SelectDocuments(const char* caption) {
  SetProperty("caption", kvlib::GL_SQLSelektion, caption);
  SetCharField("v_zusatzselekt", "");
  SetCharField("v_suchdatei", "Rovazad_Datei");
  SetProperty("caption", kvlib::GL_SQLSelektion.TV_Sortfeld1, "FA_D_KUNDENNUMMER");
  SetIntProperty("itemindex", kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge, 0);
  SetBoolProperty("enabled", kvlib::GL_SQLSelektion.GL_CB1_Sortierung, 0);
  SetBoolProperty("enabled", kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge, 0);
  Call(gl_start_selektion);
  const std::string outcome = TextField("v_ergebniss");
  return outcome != "ABBRUCH" && outcome != "LEER";
}

void WriteRow(const TurnoverRow& row, bool grossProfit) {
  // Clearing first keeps the previous customer's values out of this row, above all the cost and
  // the "!!" mark, which the plain list does not set itself.
  SetProperty("order", kvlib::Statistik_Satz, "L\xF6scheFeldInhalte");
  SetFloatField("st_d_indexzahl", static_cast<double>(row.customer));
  SetCharField("st_d_alpha2", row.fallbackName.c_str());
  SetFloatField("st_d_num2", row.turnover);
  // The key falls as turnover rises, so an ascending index gives falling turnover: 1500 is stored
  // as 99998500 and 200 as 99999800, which puts the 1500 first.
  SetFloatField("st_d_num1", row.SortKey());
  SetIntField("st_d_zahl1", row.documents);
  if (grossProfit) {
    SetFloatField("st_d_num3", row.cost);
    SetCharField("st_d_alpha5", row.noCost ? "!!" : "");
  }
  // Must come after the customer number and the fallback name are set and before the row is
  // written: it looks up that number and replaces st_d_alpha2 only when the customer file holds
  // the customer.
  Call(gm_faku_uliste_kundenlesen);
  SetProperty("order", kvlib::Statistik_Datei, "SchreibeNeuAus Statistik_Satz");
}

void SwitchControls(const char* order) {
  SetProperty("order", kvlib::Statistik_Satz, order);
  SetProperty("order", kvlib::Rovazad_Satz, order);
}

void PrintList(kv4::Component* report, kv4::Component* totalsCaption) {
  SetProperty("order", kvlib::Rovazad_Satz, "L\xF6scheFeldInhalte");
  SetProperty("caption", totalsCaption, Cat("Gesamtsummen: (", GetCharField("v_landeswaehrung"), ")"));
  // Zero cannot match the first row, because TurnoverRows drops customer 0. A number left from an
  // earlier run could make TakeRow refuse that row.
  SetFloatField("v_num1", 0);
  const std::string device = TextField("v_druckkanal_listen");
  // An empty v_druckkanal_listen brings up the print dialog; otherwise the named device is set and
  // the dialog stays away.
  SetBoolProperty("displayprintdialog", report, device.empty() ? 1 : 0);
  if (!device.empty()) SetProperty("device", report, device.c_str());
  // The rows were written under the customer number index. The change to the sort key has to come
  // before the report's state is set, or the list would not run by turnover.
  SetProperty("indexname", kvlib::Statistik_Datei, "ST_D_Num1");
  SetProperty("state", report, GetCharField("v_drucker"));
}

// Both lists up to the print; false when the selection was cancelled or found nothing.
bool BuildTurnoverTable(bool grossProfit) {
  g_totals.StartPass();
  if (!SelectDocuments(grossProfit ? "Selektion f\xFCr Umsatz-Hitliste mit Rohgewinn"
                                   : "Selektion f\xFCr Umsatz-Hitliste"))
    return false;
  kvlib::search::ShowNotice(" Einen Moment bitte, erstelle Umsatzdaten.... ");
  // Reached only after a successful selection, so a cancelled one leaves the statistics table as
  // it was.
  KVDelete(kvlib::Statistik_Datei, nullptr, " ");
  SetProperty("indexname", kvlib::Statistik_Datei, "ST_D_IndexZahl");
  // The controls stay off when this function returns true, and the caller switches them on after
  // printing. The early return above comes before this line, so a cancelled selection has nothing
  // to switch back.
  SwitchControls("BedienelementeAbschalten");
  // All documents are read before the first row is written. The rows hold their own copies of the
  // names, so they do not depend on the temporary document list.
  for (const TurnoverRow& row : TurnoverRows(SelectedDocuments())) WriteRow(row, grossProfit);
  // The notice does not stay over the preview.
  kvlib::search::HideNotice();
  return true;
}

// A rounded amount as the lists show it ("980,00").
std::string AmountText(double value) {
  // The value goes in through v_rundung and the text comes back in v_zahltext. Both are shared
  // fields, so each call overwrites the result of the one before.
  SetFloatField("v_rundung", value);
  Call(gl_zahlrunden);
  return TextField("v_zahltext");
}

std::string PercentText(double value) { return AmountText(value) + "%"; }

// The record request of a row: nothing for a repeated request of the same customer.
bool TakeRow(double grossProfit) {
  const auto customer = static_cast<std::int64_t>(GetFloatField("st_d_indexzahl"));
  // v_num1 holds the customer of the last row taken. If the report asks twice for customer 1005,
  // the second request ends here and the turnover is added once.
  if (customer == static_cast<std::int64_t>(GetFloatField("v_num1"))) return false;
  SetFloatField("v_num1", static_cast<double>(customer));
  g_totals.Add(customer, GetFloatField("st_d_num2"), GetIntField("st_d_zahl1"), grossProfit);
  return true;
}

void ShowCount(kv4::Component* counter) {
  SetProperty("caption", counter, (std::to_string(g_totals.Customers()) + " Kunden").c_str());
}

}  // namespace

KV_PROCEDURE(gm_faku_uliste) {
  if (!BuildTurnoverTable(false)) return 0;
  PrintList(kvlib::GM_FAKU_UListe.GM_FAKU_UListe_Report, kvlib::GM_FAKU_UListe.T_Summe);
  // Undoes the switching off in BuildTurnoverTable, so it has to follow the print.
  SwitchControls("BedienelementeAnschalten");
  return 0;
}

KV_PROCEDURE(gm_faku_uhrliste) {
  if (!BuildTurnoverTable(true)) return 0;
  PrintList(kvlib::GM_FAKU_UHRListe.GM_FAKU_UHRListe_Report, kvlib::GM_FAKU_UHRListe.T_Summe);
  SwitchControls("BedienelementeAnschalten");
  return 0;
}

// The customer file's name and town of the row's customer, when the file holds it.
// The search lands on the nearest row: only the customer's own counts.
KV_PROCEDURE(gm_faku_uliste_kundenlesen) {
  const auto customer = static_cast<std::int64_t>(GetFloatField("st_d_indexzahl"));
  SetFloatField("ku_d_nummer", static_cast<double>(customer));
  SetProperty("indexname", kvlib::Kunden_Datei, "KU_D_NUMMER");
  SetProperty("order", kvlib::Kunden_Datei, "FindePassenden Kunden_Satz");
  auto fieldText = [](const char* field) {
    SetProperty("field", kvlib::Kunden_Datei, field);
    return TextProperty("fieldtext", kvlib::Kunden_Datei);
  };
  // Compared as text: for customer 1005 a search that lands on 1010 ends here, and st_d_alpha2
  // keeps the name taken from the document.
  if (fieldText("KU_D_NUMMER") != std::to_string(customer)) return 0;
  const std::string name = fieldText("KU_D_NAME");
  SetCharField("st_d_alpha2", Cat(name.c_str(), ", ", fieldText("KU_D_ORT").c_str()));
  return 0;
}

// Each pass of a report starts with its title: a print after the preview counts afresh.
KV_ON(GM_FAKU_UListe, GM_FAKU_UListe_Titel, BandDruck) {
  // Both guards must be reset together. In a list with the single customer 1005, v_num1 would
  // still hold 1005 after the preview, and TakeRow would refuse the row in the second pass.
  g_totals.StartPass();
  SetFloatField("v_num1", 0);
  return 0;
}

KV_ON(GM_FAKU_UHRListe, GM_FAKU_UHRListe_Titel, BandDruck) {
  g_totals.StartPass();
  SetFloatField("v_num1", 0);
  return 0;
}

KV_ON(GM_FAKU_UListe, GM_FAKU_UListe_Report, SatzNachfrage) {
  // The plain list has no gross profit and passes 0. The total captions below are set after this
  // call, so they include the current row.
  if (!TakeRow(0)) return 0;
  SetProperty("caption", kvlib::GM_FAKU_UListe.TD_Summe, AmountText(GetFloatField("st_d_num2")).c_str());
  SetProperty("caption", kvlib::GM_FAKU_UListe.TD_AnzahlGesamt, FloatToStr(g_totals.Documents()));
  SetProperty("caption", kvlib::GM_FAKU_UListe.TD_SummeGesamt, AmountText(g_totals.Turnover()).c_str());
  ShowCount(kvlib::GM_FAKU_UListe.T_Satzzaehler);
  return 0;
}

KV_ON(GM_FAKU_UHRListe, GM_FAKU_UHRListe_Report, SatzNachfrage) {
  const double turnover = GetFloatField("st_d_num2");
  const double cost = GetFloatField("st_d_num3");
  // With turnover 1500 and cost 1000 the gross profit is 500, the markup 50 percent and the margin
  // 33.33 percent. With cost 0 all three are 0.
  const double grossProfit = GrossProfit(turnover, cost);
  if (!TakeRow(grossProfit)) return 0;
  SetFloatField("st_d_num4", grossProfit);
  SetProperty("caption", kvlib::GM_FAKU_UHRListe.TD_Summe, AmountText(turnover).c_str());
  SetProperty("caption", kvlib::GM_FAKU_UHRListe.TD_AnzahlGesamt, FloatToStr(g_totals.Documents()));
  SetProperty("caption", kvlib::GM_FAKU_UHRListe.TD_SummeGesamt, AmountText(g_totals.Turnover()).c_str());
  SetProperty("caption", kvlib::GM_FAKU_UHRListe.TD_Rohgewinn, AmountText(grossProfit).c_str());
  SetProperty("caption", kvlib::GM_FAKU_UHRListe.TD_RohgewinnGesamt, AmountText(g_totals.GrossProfit()).c_str());
  SetProperty("caption", kvlib::GM_FAKU_UHRListe.TD_Aufschlag, PercentText(Markup(grossProfit, cost)).c_str());
  SetProperty("caption", kvlib::GM_FAKU_UHRListe.TD_Abschlag, PercentText(Margin(turnover, cost)).c_str());
  if (g_totals.HasGrossProfit()) {
    // The totals keep no cost, so it is derived: turnover 1700 and gross profit 500 give 1200,
    // hence a markup of 41.67 and a margin of 29.41 percent.
    const double totalCost = g_totals.Turnover() - g_totals.GrossProfit();
    SetProperty("caption", kvlib::GM_FAKU_UHRListe.TD_Aufschlag_Ges,
                PercentText(Markup(g_totals.GrossProfit(), totalCost)).c_str());
    SetProperty("caption", kvlib::GM_FAKU_UHRListe.TD_Abschlag_Ges,
                PercentText(Margin(g_totals.Turnover(), totalCost)).c_str());
  }
  // The mark warns of a gross profit that rests on incomplete costs, for example one document with
  // cost 200 and another with none. A customer without any cost has gross profit 0 and gets no
  // mark.
  const bool warn = TextField("st_d_alpha5") == "!!" && cost != 0;
  SetProperty("caption", kvlib::GM_FAKU_UHRListe.TD_Achtung, warn ? "!!" : "");
  ShowCount(kvlib::GM_FAKU_UHRListe.T_Satzzaehler);
  return 0;
}
