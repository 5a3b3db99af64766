// The booking panel of the stock page: a stock issue typed in by hand, with a customer looked
// up by number or search code, and the cancel of any one booking of the card's article chosen
// from its list. The row and its stock change go together (library/stock/ManualBooking.h);
// the card then shows the figure as stored.
//
//   state               entered by                 panel   inputs    manual  cancel  book  delete  abort
//   idle                a booking, cancel, abort   hidden  enabled   on      on      -     -       -
//   issue entry         la_b_manuellbuchen         shown   enabled   on      off     shown -       shown
//   choosing            la_b_buchungstornieren     as was  as was    off     on      as was as was shown
//   cancellation view   a booking chosen           shown*  disabled  off     on      -     shown   shown
//   (* without la_b_kundenlesen)
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/stock/ManualBooking.h"
#include "library/stock/StockBooking.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

constexpr const char* kNoArticleForIssue = "Sie müssen einen Artikel einlesen um einen Lagerabgang zu tätigen.";

std::array<const Control*, 6> Inputs() {
  const auto& c = ak_kartei;
  return {&c.la_d_vorgangsnummer, &c.la_d_stueckzahl, &c.v_alpha4, &c.la_d_kundennummer, &c.la_d_plz, &c.la_d_ort};
}

void ShowPanel(bool shown, bool withLookup) {
  const auto& c = ak_kartei;
  for (const Control* input : Inputs()) input->SetVisible(shown);
  for (const Control* label : {&c.la_t_vorgangsnummer, &c.la_t_stueckzahl, &c.t_kundenname, &c.la_t_kundennummer, &c.la_t_plz})
    label->SetVisible(shown);
  c.la_b_kundenlesen.SetVisible(shown && withLookup);
}

void EnableInputs(bool on) {
  for (const Control* input : Inputs()) input->SetEnabled(on);
}

// Back to idle after a booking, a cancel or an abort.
void Idle() {
  const auto& c = ak_kartei;
  ShowPanel(false, false);
  EnableInputs(true);
  c.la_b_buchungstornieren.SetEnabled(true);
  c.la_b_manuellbuchen.SetEnabled(true);
  c.la_b_ausfuehren.SetVisible(false);
  c.la_b_mbuchungsabbruch.SetVisible(false);
  c.la_b_stornoausfuehren.SetVisible(false);
}

void AfterBooking(const char* hint) {
  v_lagerzugang = 0;
  artikel::Hint(hint);
  Call(ak_verfuegbarer_bestand);
  LagER_Satz["la_d_kundenname"].SetText(kvlib::stock::kReceiptName);
  v_alpha4 = "";
  Idle();
}

bool NoArticle() { return SameText(Artikel_Satz["ak_d_nummer"].Text(), ""); }

std::string CardIndex() {
  Call(gl_artikelindexgross);
  return kvlib::TextOf(Artikel_Satz["ak_d_artikelindex"].Text());
}

// The stored figures into the card, as they stand after the change.
void ShowStoredStock(const std::string& index) {
  Artikel_Satz["ak_d_lagerbestand"].SetInt(kvlib::stock::StoredStock(index));
}

void CopyCustomer() {
  LagER_Satz["la_d_kundennummer"].SetText(Kunden_Satz["ku_d_nummer"].Text());
  LagER_Satz["la_d_plz"].SetText(Kunden_Satz["ku_d_plz"].Text());
  LagER_Satz["la_d_ort"].SetText(Kunden_Satz["ku_d_ort"].Text());
  v_alpha4 = Kunden_Satz["ku_d_name"].Text();
}

void BookIssue() {
  if (NoArticle()) return kvlib::Message(kNoArticleForIssue);
  const int quantity = static_cast<int>(std::trunc(LagER_Satz["la_d_stueckzahl"].Float()));
  if (quantity == 0) return artikel::Hint(" Bitte zuerst eine Stückzahl für den Lagerabgang eingeben.");
  if (SameText(ak_kartei.ak_cb_lagercode.Text(), "KEIN Lager"))
    return artikel::Hint(" Dieser Artikel ist nicht als Lagerartikel deklariert worden, evtl. bitte ändern.");
  kvlib::stock::Issue issue;
  issue.articleNumber = kvlib::TextOf(Artikel_Satz["ak_d_nummer"].Text());
  issue.articleIndex = CardIndex();
  issue.description = kvlib::TextOf(Artikel_Satz["ak_d_artikelbezeichnung"].Text());
  issue.customerName = v_alpha4.Get();
  issue.quantity = quantity;
  if (kvlib::stock::BookIssue(issue) == 0) {
    // No number (the draw has said why) or a row the table refused: nothing changed.
    if (GetIntField("la_d_nummer") != 0)
      kvlib::Message("Die Lagerbuchung konnte nicht gespeichert werden, der Bestand wurde nicht geändert.");
    return;
  }
  ShowStoredStock(issue.articleIndex);
  AfterBooking(" Lagerabgang verbucht.");
}

void ChooseBooking() {
  if (NoArticle()) return kvlib::Message("Sie müssen einen Artikel einlesen um eine Lager-Stornierung zu tätigen.");
  const auto& c = ak_kartei;
  c.la_b_mbuchungsabbruch.SetVisible(true);
  c.la_b_manuellbuchen.SetEnabled(false);
  c.la_b_kundenlesen.SetVisible(false);
  const std::string number = kvlib::TextOf(Artikel_Satz["ak_d_nummer"].Text());
  kvlib::GL_SQLSuche.SetCaption(Cat("Lagerbuchungen des Artikel ", number.c_str(), "  aus Lager-Datei suchen"));
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", LagER_DATEI.Property("databasename"));
  v_breite = 748;
  sql::Statement select("Select * from LA_DATEI where LA_D_ARTIKELNUMMER = ");
  select.Value(number).Sql(" order by LA_D_DATUM asc");
  V_Memo.Order("leeren");
  V_Memo.SetProperty("newitem", select.c_str());
  V_SBFMemo.Order("leeren");
  for (const char* column : {"LA_D_NUMMER;'lfd.Nr';'';'';8", "LA_D_ZUABGANG;'Zu-Abgang';'';'';1",
                             "LA_D_DATUM;'Datum';'';'';10", "LA_D_VORGANGSNUMMER;'Vorgangsnr';'';'';10",
                             "LA_D_KUNDENNAME;'Kundenname';'';'';25", "LA_D_STUECKZAHL;'Stück';'';'';8",
                             "LA_D_BEZEICHNUNG;'Bezeichnung';'';'';25", "LA_D_SUMME;'Summe';'';'0,.00';10"})
    V_SBFMemo.SetProperty("newitem", column);
  V_SBFMemo.Order("schreibeIn SichtbareFelder von SQL_Datei");
  Call(gl_sqlsuche_start);
  if (!v_auswahl) {
    c.la_b_mbuchungsabbruch.SetVisible(false);
    c.la_b_manuellbuchen.SetEnabled(true);
    return;
  }
  SQL_Datei.Order("Lesein LagER_Satz");
  v_alpha4 = LagER_Satz["la_d_kundenname"].Text();
  ShowPanel(true, false);
  c.la_b_stornoausfuehren.SetVisible(true);
  EnableInputs(false);
}

void CancelChosen() {
  if (NoArticle()) return kvlib::Message(kNoArticleForIssue);
  if (!kvlib::Confirmed("Angezeigte Lagerbuchung wirklich löschen ? ")) return;
  const auto number = static_cast<std::int64_t>(std::trunc(LagER_Satz["la_d_nummer"].Float()));
  const std::string index = CardIndex();
  if (kvlib::stock::CancelBooking(number, index) == kvlib::stock::CancelOutcome::Vanished) {
    kvlib::Message("Die Lagerbuchung ist nicht mehr vorhanden, der Bestand wurde nicht geändert.");
    Call(ak_lagerdaten_lesen);
    AfterBooking("");
    return;
  }
  Call(ak_lagerdaten_lesen);
  ShowStoredStock(index);
  AfterBooking(" Lagerbuchung storniert.");
}

}  // namespace

KV_ON(ak_kartei, la_b_manuellbuchen, Klick) {
  if (NoArticle()) {
    kvlib::Message(kNoArticleForIssue);
    return 0;
  }
  for (const char* name : {"LA_D_STUECKZAHL", "LA_D_KUNDENNUMMER", "LA_D_VORGANGSNUMMER"}) kvsystem.Order(Cat("NULL ", name));
  LagER_Satz["la_d_ort"].SetText("");
  LagER_Satz["la_d_plz"].SetText("");
  ShowPanel(true, true);
  ak_kartei.la_b_buchungstornieren.SetEnabled(false);
  ak_kartei.la_b_ausfuehren.SetVisible(true);
  ak_kartei.la_b_mbuchungsabbruch.SetVisible(true);
  return 0;
}

// By number when one is given and known; otherwise the search dialog on the search codes.
KV_ON(ak_kartei, la_b_kundenlesen, Klick) {
  Kunden_Satz["ku_d_nummer"].SetText(LagER_Satz["la_d_kundennummer"].Text());
  if (Kunden_Satz["ku_d_nummer"].Int() > 0) {
    Kunden_Datei.SetIndexName("KU_D_NUMMER");
    if (Kunden_Datei.Read(Kunden_Satz).gefunden() && GetBoolField("eindeutig") == 1) {
      CopyCustomer();
      return 0;
    }
  }
  Kunden_Datei.SetIndexName("KU_D_SUCHKODE");
  if (!artikel::ChosenInSearchDialog("Kunden_Datei", "Kundenadresse aus Datei suchen", KU_MSBF_Suchen, KU_MSBF_Alle))
    return 0;
  Kunden_Datei.Order("Lesein Kunden_Satz");
  CopyCustomer();
  return 0;
}

KV_ON(ak_kartei, la_b_ausfuehren, Klick) {
  BookIssue();
  return 0;
}

KV_ON(ak_kartei, la_b_mbuchungsabbruch, Klick) {
  Idle();
  return 0;
}

KV_ON(ak_kartei, la_b_buchungstornieren, Klick) {
  ChooseBooking();
  return 0;
}

KV_ON(ak_kartei, la_b_stornoausfuehren, Klick) {
  CancelChosen();
  return 0;
}
