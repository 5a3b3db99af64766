// The invoice's and the order confirmation's captions in English, French and Dutch, set over
// the German ones of their report procedure (the caption tables in DocPrintRules).
#include "Print.h"
#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/docprint/DocPrintRules.h"
#include "library/docprint/FormPrint.h"
#include "sdk/Globals.h"

using namespace kvmod;
using kvmod::docprint::Language;
using printing::Caption;

namespace printing {

std::string HeadText(const char* field) { return rovazad::Text(Rovazad_Satz[field].Text()); }
std::string HeadNumber(const char* field) { return rovazad::Number(Rovazad_Satz[field].Int()); }

// The page control takes the words before its number in the property "text", so a language must
// set it here and not with the other captions.
void PageText(const char* prefix) { SetProperty("text", GetCompPointer("sys_seite"), prefix); }

// Runs over a form whose German captions already stand and replaces them one by one; a caption not
// named here keeps its German text. The third VAT caption is left out because the invoice's Print
// copies it from t_mwstbetrag2 after this call, so that one must be set here.
void InvoiceIn(Language language) {
  const kvmod::docprint::InvoiceCaptions& c = kvmod::docprint::InvoiceCaptionsOf(language);
  const std::string currency = HeadText("fa_d_waehrung");
  Caption("t_artikelzeile", c.columns);
  Caption("t_danke", c.thanks);
  Caption("t_nettobetrag", c.net);
  Caption("ta_nummer", c.customerNumber + HeadNumber("fa_d_kundennummer"));
  Caption("t_mwstbetrag2", c.vat);
  Caption("t_mwstbetrag1", c.vat);
  Caption("t_bruttobetrag", c.gross + currency);
  // The title is written whole, without the suffix: Print adds that to whatever stands in
  // t_formular after the language has run. The document's status is not passed on, as it is for
  // the German title.
  Caption("t_formular",
          kvmod::docprint::InvoiceTitle(c, Rovazad_Satz["fa_d_formularnr"].Int(), Rovazad_Satz["fa_d_nummer"].Int(),
                                        rovazad::Letter(18), Rovazad_Satz["fa_d_buchungsnummer"].Int(),
                                        rovazad::Letter(19), Rovazad_Satz["fa_d_fibukonto_kunde"].Int()));
  PageText(c.page);
  Caption("t_rabattwort", c.discount);
  // The same condition under which Print writes the German heading; without a shipping name the
  // heading stays empty in every language.
  if (!HeadText("fa_d_versandname").empty()) Caption("t_versandadresse", c.deliveryAddress);
}

// One amount above 0 is enough: 0, 0 and 3.80 give true. Zero and negative amounts count as no
// VAT.
bool AnyVat() {
  for (const char* field : {"fa_d_mwstbetrag1", "fa_d_mwstbetrag2", "fa_d_mwstbetrag3"})
    if (Rovazad_Satz[field].Float() > 0) return true;
  return false;
}

// Like InvoiceIn it needs the document in Rovazad_Satz and writes over captions that stand
// already.
void ConfirmationIn(Language language) {
  const kvmod::docprint::ConfirmationCaptions& c = kvmod::docprint::ConfirmationCaptionsOf(language);
  const std::string currency = HeadText("fa_d_waehrung");
  Caption("t_formular", c.title + HeadNumber("fa_d_nummer"));
  Caption("t_danke", c.thanks);
  Caption("ta_nummer", c.customerNumber + HeadNumber("fa_d_kundennummer"));
  Caption("t_mfg", c.greeting);
  PageText(c.page);
  Caption("t_rabattwort", c.discount);
  Caption("t_nettobetrag", c.net);
  Caption("t_mwstbetrag2", c.vat);
  Caption("t_mwstbetrag1", c.vat);
  Caption("t_bruttobetrag", c.gross + currency);
  // Column heading and delivery sentence come out of one call, so both follow the same week, fixed
  // date and switches.
  const kvmod::docprint::ConfirmationLines lines = kvmod::docprint::ConfirmationDeliveryLines(
      c, {Rovazad_Satz["fa_d_kw"].Int(), HeadText("fa_d_fixtermin"), kvlib::docprint::LetterNo(2), v_wahl5});
  Caption("t_artikelzeile", lines.columns);
  Caption("t_lieferung", lines.delivery);
  Caption("t_hinweis1", c.priceNote + currency + (AnyVat() ? c.priceEndingVat : c.priceEnding));
  const kvmod::docprint::AddressLine main{HeadText("fa_d_name"), HeadText("fa_d_strasse"), HeadText("fa_d_plz"),
                                          HeadText("fa_d_ort")};
  const kvmod::docprint::AddressLine shipping{HeadText("fa_d_versandname"), HeadText("fa_d_versandstrasse"),
                                              HeadText("fa_d_versandplz"), HeadText("fa_d_versandort")};
  // Set even without a shipping name, unlike the invoice's heading: the rule gets both addresses
  // and letter 31 and its result replaces the caption in any case.
  Caption("t_versandadresse",
          kvmod::docprint::ConfirmationShippingLine(c.deliveryTo, main, shipping, rovazad::Letter(31)));
}

}  // namespace printing

// Called by the invoice's InLanguage for an English document. German has no such procedure, since
// Print has already written its captions.
KV_PROCEDURE(fa_rechnung_englisch) {
  printing::InvoiceIn(Language::English);
  return 0;
}

KV_PROCEDURE(fa_rechnung_franzoesisch) {
  printing::InvoiceIn(Language::French);
  return 0;
}

KV_PROCEDURE(fa_rechnung_niederlande) {
  printing::InvoiceIn(Language::Dutch);
  return 0;
}

KV_PROCEDURE(fa_auftragsbestaetigung_englisch) {
  printing::ConfirmationIn(Language::English);
  return 0;
}

KV_PROCEDURE(fa_auftragsbestaetigung_franzoesisch) {
  printing::ConfirmationIn(Language::French);
  return 0;
}

KV_PROCEDURE(fa_auftragsbestaetigung_niederlande) {
  printing::ConfirmationIn(Language::Dutch);
  return 0;
}
