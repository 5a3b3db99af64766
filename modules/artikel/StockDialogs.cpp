// The two small dialogs of the stock functions, each a form model its caller loads and frees:
// the stock selection (article range and dates, confirmed with "SELECT" in v_alpha3) and the
// closing dialog (closing and opening date, confirmed with "OK" in v_alpha1). Each runs its
// own wait loop until one of its buttons or its close box sets v_ende.
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/stock/BookingRules.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

void WaitForButtons() {
  v_ende = false;
  while (!v_ende) HandleMessages();
}

// The texts every caller finds: a caller relabels the dialog before each run.
void RestoreSelectionTexts() {
  const auto& d = AK_Lager_SQL_Selektion;
  d.ak_lager_sql_selektionsinfo.SetCaption("Bitte geben Sie die Selektionsdaten für das Lagerjournal ein.");
  d.SetCaption("Lagerselektion");
  d.tkv_alpha1.SetCaption("von Artikel-Nr.");
  d.tkv_alpha2.SetCaption("bis Artikel-Nr.");
  d.tkv_alpha3.SetCaption("von Datum");
  d.tkv_alpha4.SetCaption("bis Datum");
  for (const Control* c : {&d.tkv_alpha3, &d.tkv_alpha4, &d.v_datum1, &d.v_datum2}) c->SetVisible(true);
}

void ShowClosingTexts() {
  const auto& d = AK_LA_Buchungsabschluss;
  d.td_ausbuchungstext.SetCaption(stock::ClosingLabel(v_datum1.Get()).c_str());
  d.td_einbuchungstext.SetCaption(stock::OpeningLabel(v_datum2.Get()).c_str());
}

}  // namespace

KV_PROCEDURE(ak_lager_sql_selektion) {
  for (const auto* v : {&v_alpha1, &v_alpha2, &v_alpha3}) *v = "";
  v_datum1 = "";
  v_datum2 = "";
  AK_Lager_SQL_Selektion.SetVisible(true);
  AK_Lager_SQL_Selektion.SetProperty("activecontrol", "V_alpha1");
  WaitForButtons();
  RestoreSelectionTexts();
  AK_Lager_SQL_Selektion.SetVisible(false);
  v_ende = false;
  return 0;
}

// An open date range starts in 1980, an open article range at "!".
KV_ON(AK_Lager_SQL_Selektion, ak_b_lager_sql_selektionweiter, Klick) {
  if (SameText(v_datum1.Get(), "")) v_datum1 = "01.01.1980";
  if (SameText(v_alpha1.Get(), "")) v_alpha1 = "!";
  v_alpha3 = "SELECT";
  v_ende = true;
  return 0;
}

KV_ON(AK_Lager_SQL_Selektion, ak_b_lager_sql_selektionabbruch, Klick) {
  v_ende = true;
  return 0;
}

KV_ON(AK_Lager_SQL_Selektion, AK_Lager_SQL_Selektion, Schliessen) {
  v_ende = true;
  return 0;
}

KV_PROCEDURE(ak_la_buchungsabschluss) {
  AK_LA_Buchungsabschluss.SetVisible(true);
  AK_LA_Buchungsabschluss.SetProperty("activecontrol", "V_Datum1");
  const std::string today = kvlib::TextOf(v_systemdatum.Get());
  v_datum1 = stock::ClosingDateProposal(today).c_str();
  v_datum2 = stock::OpeningDateProposal(today).c_str();
  ShowClosingTexts();
  WaitForButtons();
  AK_LA_Buchungsabschluss.SetVisible(false);
  v_ende = false;
  return 0;
}

KV_ON(AK_LA_Buchungsabschluss, V_Datum1, Verlassen) {
  AK_LA_Buchungsabschluss.td_ausbuchungstext.SetCaption(stock::ClosingLabel(v_datum1.Get()).c_str());
  return 0;
}

KV_ON(AK_LA_Buchungsabschluss, V_Datum2, Verlassen) {
  AK_LA_Buchungsabschluss.td_einbuchungstext.SetCaption(stock::OpeningLabel(v_datum2.Get()).c_str());
  return 0;
}

// Only empty dates are refused, the closing date first; their order is the user's.
KV_ON(AK_LA_Buchungsabschluss, ak_la_b_abschluss_weiter, Klick) {
  if (SameText(v_datum1.Get(), "")) {
    kvlib::Message("Ausbuchungsdatum ist leer !");
    AK_LA_Buchungsabschluss.SetProperty("activecontrol", "V_Datum1");
    return 0;
  }
  if (SameText(v_datum2.Get(), "")) {
    kvlib::Message("Einbuchungsdatum ist leer !");
    AK_LA_Buchungsabschluss.SetProperty("activecontrol", "V_Datum2");
    return 0;
  }
  v_alpha1 = "OK";
  v_ende = true;
  return 0;
}

KV_ON(AK_LA_Buchungsabschluss, ak_la_b_abschluss_abbruch, Klick) {
  v_alpha1 = "";
  v_ende = true;
  return 0;
}

KV_ON(AK_LA_Buchungsabschluss, AK_LA_Buchungsabschluss, Schliessen) {
  v_alpha1 = "";
  v_ende = true;
  return 0;
}
