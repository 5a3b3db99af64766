// The head fields of the order card: language, status and condition lists, the base discount
// carried into the positions, the delivery week and its dates, the working date's toggle, the
// resubmission date, the booking number, the handling costs and the totals buttons. What
// reaches the stored rows at once goes through the document core in one transaction each.
#include <string>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/document/HeadRules.h"
#include "library/document/StoredHeader.h"
#include "sdk/Globals.h"

using namespace kvmod;
using rovazad::Text;

namespace headfields {

const Record& Head = Rovazad_Satz;

std::string Edited(const Control& control) { return Text(control.Property("edittext")); }

// The positions' data file read afresh after a statement changed its rows.
void ReopenPositions() {
  RovazadPOS_Datei.SetBoolProperty("active", false);
  RovazadPOS_Datei.SetBoolProperty("active", true);
}

// The week of a fixed date (the System calendar's), the calendar back on the working date.
void WeekFrom(const std::string& date) {
  if (!document::IsDate(date)) return;
  kvsystem.SetProperty("calendardatetime", date.c_str());
  Head["fa_d_kw"].SetInt(kvsystem.IntProperty("weekofyear"));
  kvsystem.SetProperty("calendardatetime", v_systemdatum.Get());
}

// A week as typed: 0 to 53, anything else (letters, negative, huge) counts as no week.
long long TypedWeek() {
  const long long week = document::TypedWholeNumber(Edited(fa_kartei.fa_d_kw));
  return week < 0 || week > 53 ? 0 : week;
}

void Condition(const Control& list, const char* field) {
  Head[field].SetText(list.Text());
  rovazad::SelectOrAdd(list, Text(Head[field].Text()));
}

}  // namespace headfields

namespace rovazad {

void TakeCondition(const kvmod::Control& list, const char* field) { headfields::Condition(list, field); }

}  // namespace rovazad

KV_ON(fa_kartei, fa_cb_sprache, Klick) {
  headfields::Head["fa_d_sprache"].SetText(fa_kartei.fa_cb_sprache.Text());
  Call(fa_bedingungen);
  return 0;
}

KV_ON(fa_kartei, fa_cb_status, Klick) {
  headfields::Head["fa_d_statusvorgang"].SetText(fa_kartei.fa_cb_status.Text());
  return 0;
}

KV_ON(fa_kartei, fa_cb_versandbedingungen, Klick) {
  headfields::Condition(fa_kartei.fa_cb_versandbedingungen, "fa_d_versandbedingungen");
  return 0;
}

KV_ON(fa_kartei, fa_cb_versandbedingungen, Verlassen) {
  headfields::Condition(fa_kartei.fa_cb_versandbedingungen, "fa_d_versandbedingungen");
  return 0;
}

KV_ON(fa_kartei, fa_cb_zahlungsbedingungen, Verlassen) {
  headfields::Condition(fa_kartei.fa_cb_zahlungsbedingungen, "fa_d_zahlungsbedingungen");
  return 0;
}

// The base discount into the positions: both questions come first, then the header row and
// the positions are written together, so a failure leaves both as they were.
KV_ON(fa_kartei, fa_t_rabatt, Klick) {
  using headfields::Head;
  if (Head["fa_d_maxpositionen"].Int() == 0) return 0;
  const double discount = document::TypedNumber(headfields::Edited(fa_kartei.fa_d_rabatt));
  if (discount < 0 || discount > 100) {
    rovazad::Hint(" Der Grundrabatt muss zwischen 0 und 100 liegen.....");
    return 0;
  }
  const long long number = Head["fa_d_nummer"].Int();
  const double stored = document::StoredNumber(document::kOrders, number, "RABATT").value_or(0);
  if (discount == stored) return 0;
  if (!kvlib::Confirmed("Sie haben den Grundrabatt des Vorganges Nr. " + rovazad::Number(number) +
                        " geändert. Soll ich diesen Rabatt in die Positionen übernehmen ? "))
    return 0;
  const bool all = kvlib::Confirmed(
      "Soll der Rabatt in alle Positionen übernommen werden (JA) oder nur in die Positionen, die bisher keinen 1. "
      "Rabatt eingetragen haben (NEIN) ?");
  document::TransferDiscount(document::kOrders, number, discount, all);
  Head["fa_d_rabatt"].SetFloat(discount);
  headfields::ReopenPositions();
  Call(fa_summe);
  v_fa_statuspositionen = "GEÄNDERT";
  v_fa_statusvorgang = "GEÄNDERT";
  return 0;
}

// A base discount typed is the discount of the next position.
KV_ON(fa_kartei, fa_d_rabatt, aenderung) {
  const double discount = document::TypedNumber(headfields::Edited(fa_kartei.fa_d_rabatt));
  if (discount > 0 && discount <= 100) SetFloatField("fa_d_posrabatt", discount);
  return 0;
}

KV_ON(fa_kartei, fa_d_fixtermin, Verlassen) {
  headfields::WeekFrom(Text(headfields::Head["fa_d_fixtermin"].Text()));
  return 0;
}

KV_ON(fa_kartei, fa_d_kw, Hineingehen) {
  headfields::WeekFrom(headfields::Edited(fa_kartei.fa_d_fixtermin));
  return 0;
}

// The week gives the internal delivery date; a changed week goes into the positions on
// request, together with the header row.
KV_ON(fa_kartei, fa_d_kw, Verlassen) {
  using headfields::Head;
  Head["fa_d_kw"].SetInt(static_cast<int>(headfields::TypedWeek()));
  rovazad::InternalDeliveryDate();
  if (Head["fa_d_maxpositionen"].Int() == 0) return 0;
  const long long number = Head["fa_d_nummer"].Int();
  const long long week = Head["fa_d_kw"].Int();
  const double stored = document::StoredNumber(document::kOrders, number, "KW").value_or(0);
  if (static_cast<double>(week) == stored) return 0;
  if (!kvlib::Confirmed("Sie haben die Liefer-KW des Vorganges Nr. " + rovazad::Number(number) +
                        " geändert. Soll ich diese " + rovazad::Number(week) +
                        ".KW in alle vorhandene Positionen übernehmen ? "))
    return 0;
  document::TransferWeek(document::kOrders, number, week);
  headfields::ReopenPositions();
  return 0;
}

KV_ON(fa_kartei, fa_t_datum, DoppelKlick) {
  v_datum1 = kvsystem.Property("datetime");
  const std::string today = Text(v_datum1.Get()).substr(0, 10);
  const document::DateToggle toggle = document::ToggleWorkingDate(Text(v_systemdatum.Get()), today);
  v_systemdatum = toggle.date.c_str();
  if (!toggle.hint.empty()) fa_kartei.fa_t_datum.SetProperty("hint", toggle.hint.c_str());
  headfields::Head["fa_d_datum"].SetText(v_systemdatum.Get());
  return 0;
}

KV_ON(fa_kartei, fa_d_wiedervorlage, DoppelKlick) {
  using headfields::Head;
  const std::string date = Text(Head["fa_d_wiedervorlage"].Text());
  if (rovazad::Trimmed(date).empty()) {
    Head["fa_d_wiedervorlage"].SetText(v_systemdatum.Get());
    return 0;
  }
  if (!document::IsDate(date)) return 0;
  kvsystem.SetProperty("calendardatetime", date.c_str());
  kvsystem.SetProperty("calendarcalc", "Tag + 7");
  Head["fa_d_wiedervorlage"].SetText(kvsystem.Property("calendardatetime"));
  kvsystem.SetProperty("calendardatetime", v_systemdatum.Get());
  return 0;
}

// A proposal the user may type over: the highest number plus one.
KV_ON(fa_kartei, fa_d_buchungsnummer, DoppelKlick) {
  fa_kartei.fa_phinweis.SetProperty("font_farbe", "faRot");
  rovazad::Hint(" Suche nächste fortlaufende Buchungsnummer....");
  kvsystem.Order("NachrichtenAbarbeiten");
  const long long next = document::NextBookingNumber(document::kOrders);
  headfields::Head["fa_d_buchungsnummer"].SetInt(static_cast<int>(next));
  fa_kartei.fa_phinweis.SetProperty("font_farbe", "faHellblau");
  rovazad::Hint(" fortlaufende Buchungsnummer " + rovazad::Number(next) + " eingetragen....");
  return 0;
}

KV_ON(fa_kartei, fa_t_handlingskosten1, DoppelKlick) {
  const double typed = document::TypedNumber(headfields::Edited(fa_kartei.fa_d_handlingskosten1));
  const auto costs = document::HandlingCosts(typed, [](double x) { return rovazad::Cents(x); });
  if (costs) headfields::Head["fa_d_handlingskosten1"].SetFloat(*costs);
  return 0;
}

namespace headfields {

// The position being edited survives the totals on the record's stack.
void Totals() {
  RovazadPOS_Satz.Order("LeereStack");
  RovazadPOS_Satz.Order("Schreibestack");
  Call(fa_summe);
  kvlib::GL_NA_Fenster.SetVisible(false);
  RovazadPOS_Satz.Order("LeseStack");
}

}  // namespace headfields

KV_ON(fa_kartei, fa_b_summe1, Klick) {
  headfields::Totals();
  return 0;
}

KV_ON(fa_kartei, fa_b_summe2, Klick) {
  headfields::Totals();
  return 0;
}
