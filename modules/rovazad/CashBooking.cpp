// The card's cash-booking button: offered for cash invoices by fa_kassenbuchung after every
// change of the kind or of the payment terms, switched by its click between offered and
// chosen; the save's posting procedure hands a chosen invoice to the cash book.
#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/postings/PostingRules.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

void Offer(bool chosen) {
  const auto& button = fa_kartei.fa_b_kassenbuchung;
  button.SetCaption(chosen ? "wird gebucht" : "Kassenbuchung?");
  button.SetProperty("hint", chosen ? "Diese BAR-Rechnung wird beim Speichern in das Kassenbuch \xFC" "bergeben !"
                                    : "Soll diese BAR-Rechnung in das Kassenbuch \xFC" "bergeben werden ?");
  button.SetProperty("font_farbe", chosen ? "faGr\xFCn" : "faBraun");
}

}  // namespace

KV_PROCEDURE(fa_kassenbuchung) {
  fa_kartei.fa_b_kassenbuchung.SetVisible(false);
  const std::string terms = rovazad::Upper(rovazad::Text(Rovazad_Satz["fa_d_zahlungsbedingungen"].Text()));
  if (!kvlib::postings::OffersCashBook(Rovazad_Satz["fa_d_formularnr"].Int(), terms)) return 0;
  Offer(false);
  fa_kartei.fa_b_kassenbuchung.SetVisible(true);
  return 0;
}

KV_ON(fa_kartei, fa_b_kassenbuchung, Klick) {
  Offer(rovazad::Text(fa_kartei.fa_b_kassenbuchung.Caption()) != "wird gebucht");
  return 0;
}

// The terms the list shows are the document's from now on, so the button follows them.
KV_ON(fa_kartei, fa_cb_zahlungsbedingungen, Klick) {
  rovazad::TakeCondition(fa_kartei.fa_cb_zahlungsbedingungen, "fa_d_zahlungsbedingungen");
  Call(fa_kassenbuchung);
  return 0;
}
