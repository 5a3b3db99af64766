// The order confirmation form FA_DruckAB: the totals band only with letter 56, the delivery
// week of the order or of each line, the fixed date, the price note and the shipping line,
// the language, the address exchange for the shipping address, the signature and what the fax
// and mail devices read; the record request prints each line's sum or its delivery week.
#include "Print.h"
#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/docprint/DocPrintRules.h"
#include "library/docprint/FormPrint.h"
#include "library/docprint/PrintProcedures.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace confirmation {

using namespace kvlib::docprint;
using namespace kvmod::docprint;

// The columns are laid out with blanks, so a change in spacing shifts the headings on the paper.
// Print uses the text alone, with "Gesamt" added, or with "Lieferung" added when the weeks stand
// on the lines.
constexpr const char* kColumns =
    "Stück    Artikelnr.          Artikelbezeichnung                                                        Preis";

// Print divides the sums by this value, so a rate of 0 counts as 1 and leaves them unchanged. A
// sum of 100 at a rate of 1.25 prints as 80.
double Rate() {
  const double rate = Rovazad_Satz["fa_d_waehrungskurs"].Float();
  return rate == 0 ? 1.0 : rate;
}

std::string Number(const char* field) { return rovazad::Number(Rovazad_Satz[field].Int()); }

// VAT 1 at 35, a second rate at 50, a third at 65 (only when it has an amount); the rule, the
// gross line and the double rule below the last.
void TotalsLayout(double vat2, double vat3) {
  // A third amount alone switches the second row on too, so that no gap opens above the third:
  // with vat2 = 0 and vat3 = 5 both rows show.
  const bool second = vat2 != 0 || vat3 != 0, third = vat3 != 0;
  for (const char* control : {"fa_druckab___fa_d_mwst1", "t_mwstbetrag1", "t_re_mwst1"}) Top(control, 35);
  for (const char* control : {"fa_druckab___fa_d_mwst2", "t_mwstbetrag2", "t_re_mwst2"}) {
    Show(control, second);
    Top(control, 50);
  }
  // Only the visibility is set here; the third row keeps the place the form gives it.
  for (const char* control : {"fa_t_mwst3", "t_mwstbetrag3", "t_re_mwst3"}) Show(control, third);
  // Each further VAT row pushes these lines down by 15: the rule stands at 55, 70 or 85, the gross
  // line at 60, 75 or 90, and the double rule at 75, 90 or 105.
  Top("kvrfigur1", !second ? 55 : third ? 85 : 70);
  Top("t_bruttobetrag", !second ? 60 : third ? 90 : 75);
  Top("t_re_brutto", !second ? 60 : third ? 90 : 75);
  Top("t_doppelstrich", !second ? 75 : third ? 105 : 90);
}

// The first non-zero week of the positions into v_zahl1; v_wahl5 when another non-zero one
// differs from it.
void ScanWeeks(kv4::Component* positions) {
  // Print hands this function to DiscountHeading and must reset v_zahl1 and v_wahl5 before that.
  // Rows with the weeks 0, 12, 12, 14 leave v_zahl1 at 12 and set v_wahl5 at the last one; a week
  // of 0 counts as no statement.
  SetProperty("field", positions, "FA_D_POSKW");
  const int week = static_cast<int>(GetFloatProperty("fieldvalue", positions));
  RovazadPOS_Satz["fa_d_poskw"].SetInt(week);
  // The first week is stored before the comparison below, so it cannot differ from itself.
  if (v_zahl1 == 0 && week != 0) v_zahl1 = week;
  if (week != 0 && week != v_zahl1) v_wahl5 = true;
}

// Decides whether the price note mentions VAT. One amount above zero is enough, and the undivided
// amounts are read because only their sign matters.
bool AnyVat() {
  for (const char* field : {"fa_d_mwstbetrag1", "fa_d_mwstbetrag2", "fa_d_mwstbetrag3"})
    if (Rovazad_Satz[field].Float() > 0) return true;
  return false;
}

// German needs no procedure because Print has already written the German captions; for the same
// reason this must run after them.
void InLanguage(kvmod::docprint::Language language) {
  switch (language) {
    case kvmod::docprint::Language::English: Call(fa_auftragsbestaetigung_englisch); break;
    case kvmod::docprint::Language::French: Call(fa_auftragsbestaetigung_franzoesisch); break;
    case kvmod::docprint::Language::Dutch: Call(fa_auftragsbestaetigung_niederlande); break;
    case kvmod::docprint::Language::German: break;
  }
}

void Print() {
  RecordsKept kept;
  // The answer comes back in v_erlaubt; without permission nothing on the form is touched.
  Call(fa_erlaubt);
  if (!v_erlaubt) return;
  kv4::Component* report = FA_DruckAB.fa_druckab_report;
  SetFloatProperty("leftmarginmm", report, v_linkerrand);
  FA_DruckAB.summenband.SetEnabled(Letter(56));
  const double rate = Rate();
  Caption("t_re_brutto", Rounded(Rovazad_Satz["fa_d_bruttosumme"].Float() / rate));
  Caption("t_re_netto", Rounded(Rovazad_Satz["fa_d_summe"].Float() / rate));
  Caption("t_re_mwst1", Rounded(Rovazad_Satz["fa_d_mwstbetrag1"].Float() / rate));
  const double vat2 = Rovazad_Satz["fa_d_mwstbetrag2"].Float() / rate;
  const double vat3 = Rovazad_Satz["fa_d_mwstbetrag3"].Float() / rate;
  Caption("t_re_mwst2", Rounded(vat2));
  Caption("t_re_mwst3", Rounded(vat3));
  // This value is printed as stored, without dividing by the currency rate as for the amounts
  // above.
  Caption("fa_t_mwst3", Rounded(Rovazad_Satz["fa_d_mwst3"].Float()));
  Caption("t_bruttobetrag", "Bruttobetrag  " + FieldText("fa_d_waehrung"));
  TotalsLayout(vat2, vat3);
  MarginAndClerk(report);
  // This has to precede the binding, which needs v_datendatei to name the source of the positions.
  Call(fa_database_posbereich);
  BindPositions(report, {FA_DruckAB.fa_d_posbezeichnung, FA_DruckAB.fa_d_posstueckzahl});
  FA_DruckAB.summengruppe.SetProperty("datafilename", v_datendatei.Get());
  // ScanWeeks builds on both values, so a week left from an earlier document would distort the
  // comparison.
  v_zahl1 = 0;
  v_wahl5 = false;
  DiscountHeading(false, ScanWeeks);
  Caption("ta_kunde", rovazad::Text(v_kunde.Get()));
  Caption("ta_faxnummer", FieldText("fa_d_telefax"));
  Call(gl_stand_adresse);
  Caption("ta_datum", DateLine());
  const std::string n = Number("fa_d_nummer");
  Caption("t_formular", FieldText("fa_d_statusvorgang") == "Änderung abgegeben" ? "Änderungs-Auftragsbestätigung: " + n
                                                                            : "Auftragsbestätigung Nr.: " + n);
  Caption("t_artikelzeile", LetterNo(2) ? kColumns : std::string(kColumns) + "                  Gesamt");
  Caption("ta_nummer", "Ihre Kundennummer: " + Number("fa_d_kundennummer"));
  Caption("t_danke", "Wir danken Ihnen für Ihren Auftrag.");
  Caption("t_mfg", rovazad::Text(v_mfg.Get()));
  PageText("Seite: ");
  Caption("t_rabattwort", "Rabatt");
  const int week = Rovazad_Satz["fa_d_kw"].Int();
  Caption("t_lieferung", week > 0 ? "Lieferung erfolgt ca. " + rovazad::Number(week) + ". KW abgehend" : "");
  // With differing weeks the lines carry them, in the column where the sum would stand, so the
  // week for the whole order is taken off again.
  if (LetterNo(2) && v_wahl5) {
    Caption("t_artikelzeile", std::string(kColumns) + "                 Lieferung");
    Caption("t_lieferung", "");
  }
  // Written last, so a fixed date wins over the week of the order and also over the line just
  // emptied.
  if (!FieldText("fa_d_fixtermin").empty()) Caption("t_lieferung", "Lieferung erfolgt fix zum " + FieldText("fa_d_fixtermin"));
  const std::string currency = FieldText("fa_d_waehrung");
  Caption("t_hinweis1", "Alle Preise in " + currency +
                            (AnyVat() ? "/Stück oder angegebener Einheit, zzgl Mwst." : "/Stück oder angegebener Einheit."));
  // Letter 31 suppresses only this fallback to the customer's own address. A shipping name writes
  // the line below whatever the letter says.
  Caption("t_versandadresse", Letter(31) ? "" : "Versand erfolgt an: " + FieldText("fa_d_name") + ", " +
                                                    FieldText("fa_d_strasse") + ", " + FieldText("fa_d_plz") + " " +
                                                    FieldText("fa_d_ort"));
  if (!FieldText("fa_d_versandname").empty())
    Caption("t_versandadresse", "Versand erfolgt an:  " + FieldText("fa_d_versandname") + ", " +
                                    FieldText("fa_d_versandstrasse") + ", " + FieldText("fa_d_versandplz") + " " +
                                    FieldText("fa_d_versandort"));
  InLanguage(LanguageOf(FieldText("fa_d_sprache")));
  // Copied after the language procedure, so the third VAT row reads like the second in whichever
  // language was chosen.
  Caption("t_mwstbetrag3", CaptionOf("t_mwstbetrag2"));
  // The suffix goes onto the title as it stands now, so it has to follow the language procedure,
  // which may replace the title.
  Caption("t_formular", Suffixed(CaptionOf("t_formular")));
  Call(fa_adresse_strasse);
  // The post office box is used only when both its postcode and its number are filled; otherwise
  // the street address stays.
  if (!FieldText("fa_d_plzpostfach").empty() && !FieldText("fa_d_postfachnr").empty()) Call(fa_adresse_postfach);
  // After the language: the ordering customer's line reads alike in every language.
  if (Letter(60) && !FieldText("fa_d_versandname").empty() && !FieldText("fa_d_versandort").empty() && v_wahldialog1) {
    // The line that named the shipping address now names the customer who ordered, replacing what
    // was written above.
    Call(fa_adresse_versand);
    Caption("t_versandadresse", Number("fa_d_kundennummer") + ": " + FieldText("fa_d_name") + " " +
                                    FieldText("fa_d_abteilung") + ", " + FieldText("fa_d_strasse") + ", " +
                                    FieldText("fa_d_plz") + " " + FieldText("fa_d_ort"));
  }
  PageFoot("protab_text8");
  SignaturePicture();
  LetterheadPicture(true);
  PrepareSending(report, FieldText("fa_d_email"), "Auftragsbestätigung Nr. " + n, false);
  RunPrints({report, "protab_zahl3", Prints::Printer::ByKind, true, true, false, false, false, {}});
  kvlib::GL_NA_Fenster.SetVisible(false);
  Call(fa_ab_faxen);
  Call(fa_ab_mailen);
}

// Runs for each record the report requests and relies on v_wahl5 from Print. The caption is
// emptied first, so a line without a week does not keep the text of the line before.
void Position() {
  PositionLine();
  Caption("t_possumme", "");
  const int week = RovazadPOS_Satz["fa_d_poskw"].Int();
  if (LetterNo(2) && v_wahl5 && week != 0) Caption("t_possumme", LineWeek(LanguageOf(FieldText("fa_d_sprache")), week));
  if (Letter(2)) Caption("t_possumme", LineSum(RovazadPOS_Satz["fa_d_possumme"].Float()));
}

}  // namespace confirmation

KV_START(FA_DruckAB) {
  confirmation::Print();
  return 0;
}

KV_ON(FA_DruckAB, fa_druckab_report, SatzNachfrage) {
  confirmation::Position();
  return 0;
}
