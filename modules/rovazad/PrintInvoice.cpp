// The invoice form FA_DruckRechnung (invoices, sample and pro-forma invoices, credit notes):
// the credit note's signs, the totals in the document's currency with one, two or three VAT
// rates, the title by form number and status, the German captions and then the language's,
// the address and shipping blocks, the prints; the record request adds each line's net to the
// sum of its VAT key.
#include <array>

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

namespace invoice {

using namespace kvlib::docprint;
using namespace kvmod::docprint;

// The nets of the printed positions by VAT key 1 to 3, from 0 at every print.
std::array<double, 3> nets{};

constexpr const char* kCreditSigns[] = {
    "fa_d_bruttosumme",          "fa_d_summe",     "fa_d_mwstbetrag1", "fa_d_mwstbetrag2",
    "fa_d_mwstbetrag3",          "fa_d_eksumme",   "fa_d_skonto",      "fa_d_skontoabzug",
    "fa_d_skontobrutto",         "fa_d_provsummevertreter_r",          "fa_d_provsummevertreter_g",
    "fa_d_provisionssumme"};

double Rate() {
  const double rate = Rovazad_Satz["fa_d_waehrungskurs"].Float();
  return rate == 0 ? 1.0 : rate;
}

// The totals block: net, VAT 1, with a second rate its net and VAT lines, with a third rate
// its lines below them; the rule, the gross line and the double rule under the last.
void TotalsLayout(double vat2, double vat3) {
  const bool second = vat2 != 0 || vat3 != 0, third = vat3 != 0;
  for (const char* control : {"fa_t_mwst2", "t_mwstbetrag2", "t_re_mwst2", "t_nettobetrag2", "t_re_netto2"})
    Show(control, second);
  for (const char* control : {"fa_t_mwst3", "t_mwstbetrag3", "t_re_mwst3", "t_nettobetrag3", "t_re_netto3"})
    Show(control, third);
  Top("t_nettobetrag2", 50);
  Top("t_re_netto2", 50);
  for (const char* control : {"fa_t_mwst2", "t_mwstbetrag2", "t_re_mwst2"}) Top(control, 65);
  const int shift = !second ? -30 : third ? 30 : 0;
  Top("mrfigur2", 85 + shift);
  Top("t_bruttobetrag", 90 + shift);
  Top("t_re_brutto", 90 + shift);
  Top("t_doppelstrich", 105 + shift);
}

std::string Number(const char* field) { return rovazad::Number(Rovazad_Satz[field].Int()); }

void InLanguage(kvmod::docprint::Language language) {
  switch (language) {
    case kvmod::docprint::Language::English: Call(fa_rechnung_englisch); break;
    case kvmod::docprint::Language::French: Call(fa_rechnung_franzoesisch); break;
    case kvmod::docprint::Language::Dutch: Call(fa_rechnung_niederlande); break;
    case kvmod::docprint::Language::German: break;
  }
}

// The customer's VAT identification only abroad (a postcode with letters) and on credit notes
// while letter 67 is "N".
void Identification(int kind) {
  Caption("fa_t_identnr", FieldText("fa_d_identnr"));
  if (Letter(67)) return;
  v_zahltext = Rovazad_Satz["fa_d_plz"].Text();
  Call(gl_reinebuchstaben);
  if (rovazad::Trimmed(rovazad::Text(v_zahltext.Get())).empty() && kind != 12) Caption("fa_t_identnr", "");
}

void Print() {
  RecordsKept kept;
  Call(fa_erlaubt);
  if (!v_erlaubt) return;
  v_alpha1 = "";
  kv4::Component* report = FA_DruckRechnung.fa_reportrechnung;
  MarginAndClerk(report);
  const int kind = Rovazad_Satz["fa_d_formularnr"].Int();
  if (kind == 12)
    for (const char* field : kCreditSigns) Rovazad_Satz[field].SetFloat(-Rovazad_Satz[field].Float());
  const double rate = Rate();
  Caption("t_re_brutto", Rounded(Rovazad_Satz["fa_d_bruttosumme"].Float() / rate));
  Caption("t_re_netto", Rounded(Rovazad_Satz["fa_d_summe"].Float() / rate));
  Caption("t_re_mwst1", Rounded(Rovazad_Satz["fa_d_mwstbetrag1"].Float() / rate));
  const double vat2 = Rovazad_Satz["fa_d_mwstbetrag2"].Float() / rate;
  const double vat3 = Rovazad_Satz["fa_d_mwstbetrag3"].Float() / rate;
  Caption("t_re_mwst2", Rounded(vat2));
  Caption("t_re_mwst3", Rounded(vat3));
  Call(fa_database_posbereich);
  BindPositions(report, {FA_DruckRechnung.fa_d_posbezeichnung, FA_DruckRechnung.fa_d_posstueckzahl});
  Caption("fa_t_mwst1", Rounded(Rovazad_Satz["fa_d_mwst1"].Float()));
  Caption("fa_t_mwst2", Rounded(Rovazad_Satz["fa_d_mwst2"].Float()));
  Caption("fa_t_mwst3", Rounded(Rovazad_Satz["fa_d_mwst3"].Float()));
  Identification(kind);
  DiscountHeading(true);
  Caption("ta_faxnummer", Letter(47) ? "" : FieldText("fa_d_telefax"));
  Call(gl_stand_adresse);
  Caption("ta_datum", DateLine());
  for (const char* control : {"t_versandadresse", "tv_name", "tv_abteilung", "tv_partner", "tv_strasse", "tv_ort"})
    Caption(control, "");
  if (!FieldText("fa_d_versandname").empty()) {
    Caption("t_versandadresse", "Versandanschrift: ");
    Call(fa_adresse_lieferanschrift);
  }
  Caption("t_restbudget", "");
  if (Letter(15))
    Caption("t_restbudget", "(akt. Budget: " + Rounded(Kunden_Satz["ku_d_budget"].Float()) + " " +
                                rovazad::Text(v_landeswaehrung.Get()) + ")");
  TotalsLayout(vat2, vat3);
  Caption("t_formular",
          GermanInvoiceTitle({kind, FieldText("fa_d_statusvorgang"), Rovazad_Satz["fa_d_nummer"].Int(), Letter(18),
                              Rovazad_Satz["fa_d_buchungsnummer"].Int(), Letter(19),
                              Rovazad_Satz["fa_d_fibukonto_kunde"].Int()}));
  Caption("t_artikelzeile",
          "Stück   Artikelnr.           Artikelbezeichnung                                                        Preis"
          "                  Gesamt");
  Caption("t_danke", "Vielen Dank für Ihren Auftrag.");
  Caption("ta_nummer", "Ihre Kundennummer: " + Number("fa_d_kundennummer"));
  Caption("t_nettobetrag", "Nettobetrag");
  Caption("t_rabattwort", "Rabatt");
  Caption("t_mwstbetrag1", "% Mwstbetrag");
  Caption("t_mwstbetrag2", "% Mwstbetrag");
  Caption("t_bruttobetrag", "Bruttobetrag " + FieldText("fa_d_waehrung"));
  PageText("Seite: ");
  Call(fa_zahlungsbedingung);
  InLanguage(LanguageOf(FieldText("fa_d_sprache")));
  Caption("t_mwstbetrag3", CaptionOf("t_mwstbetrag2"));
  Show("t_re_netto", !v_wahlbruttoausgabe);
  Show("t_nettobetrag", !v_wahlbruttoausgabe);
  if (Letter(20)) Rovazad_Satz["fa_d_zuhaenden"].SetText("");
  Call(fa_adresse_strasse);
  if (!FieldText("fa_d_plzpostfach").empty() && !FieldText("fa_d_postfachnr").empty()) Call(fa_adresse_postfach);
  if (Letter(6)) Caption("t_danke", "");
  Caption("t_formular", Suffixed(CaptionOf("t_formular")));
  if (kind == 12 || kind == 18) Caption("t_danke", "");
  PageFoot("protab_text9");
  LoadPicture("fax_grafik", "Leer.BMP");
  CustomerGroupPicture();
  RunPrints({report, "protab_zahl4", Prints::Printer::Letterhead, false, true, true, false, false,
             [] { nets = {}; }});
}

// The VAT rate of the line's key (0 for none).
double LineRate() {
  switch (RovazadPOS_Satz["fa_d_posmwst"].Int()) {
    case 1: return Rovazad_Satz["fa_d_mwst1"].Float();
    case 2: return Rovazad_Satz["fa_d_mwst2"].Float();
    case 3: return Rovazad_Satz["fa_d_mwst3"].Float();
    default: return 0;
  }
}

void Position() {
  // The report may ask twice for one record: its labels stay, its net is counted once.
  const std::string key = rovazad::Text(RovazadPOS_Satz["fa_d_posschluessel"].Text());
  if (key == rovazad::Text(v_alpha1.Get())) return;
  v_alpha1 = key.c_str();
  PositionLine();
  const double rate = LineRate();
  v_num1 = rate;
  const int vatKey = RovazadPOS_Satz["fa_d_posmwst"].Int();
  const double sum = RovazadPOS_Satz["fa_d_possumme"].Float();
  if (vatKey >= 1 && vatKey <= 3) nets[static_cast<std::size_t>(vatKey - 1)] += sum;
  if (Rovazad_Satz["fa_d_mwstbetrag2"].Float() != 0 || Rovazad_Satz["fa_d_mwstbetrag3"].Float() != 0) {
    Caption("t_re_netto", TwoDecimals(nets[0]));
    Caption("t_re_netto2", TwoDecimals(nets[1]));
    Caption("t_re_netto3", TwoDecimals(nets[2]));
  }
  const bool gross = v_wahlbruttoausgabe;
  if (gross && !CaptionOf("t_pospreis").empty()) {
    const double price = RovazadPOS_Satz["fa_d_pospreis"].Float();
    const std::string text = Rounded(price + price / 100 * rate);
    Caption("t_pospreis", text == "0,00" ? "" : text);
  }
  const std::string total = Rounded(gross ? sum + sum / 100 * rate : sum);
  Caption("t_possumme", total == "0,00" ? "" : total);
}

}  // namespace invoice

KV_START(FA_DruckRechnung) {
  invoice::Print();
  return 0;
}

KV_ON(FA_DruckRechnung, fa_reportrechnung, SatzNachfrage) {
  invoice::Position();
  return 0;
}
