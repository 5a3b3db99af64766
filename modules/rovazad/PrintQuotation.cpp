// The quotation form FA_DruckAngebot: salutation and head text on the first page, the
// delivery time, its texts in four languages, no totals; after the prints the fax and e-mail
// sending and the article labels.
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

namespace quotation {

using namespace kvlib::docprint;
using namespace kvmod::docprint;

std::string Number(const char* field) { return rovazad::Number(Rovazad_Satz[field].Int()); }

// Decides which German price note Print uses; only amounts above 0 count.
bool AnyVat() {
  for (const char* field : {"fa_d_mwstbetrag1", "fa_d_mwstbetrag2", "fa_d_mwstbetrag3"})
    if (Rovazad_Satz[field].Float() > 0) return true;
  return false;
}

// The texts of a language over the German ones; German keeps its own price note and title.
void Texts(const QuotationTexts& t, bool german) {
  const std::string n = Number("fa_d_nummer");
  // Print has already written the German title, which may name a changed quotation, and the price
  // note; writing them here would lose that wording.
  if (!german) {
    Caption("t_formular", t.title + n);
    Caption("t_hinweis1", t.priceNote + FieldText("fa_d_waehrung") + t.priceEnding);
  }
  Caption("t_danke", t.thanks);
  // A language without a greeting of its own has a null pointer here and takes the text of v_mfg.
  Caption("t_mfg", t.greeting != nullptr ? t.greeting : rovazad::Text(v_mfg.Get()));
  Caption("ta_nummer", t.customerNumber + Number("fa_d_kundennummer"));
  PageText(t.page);
  Caption("t_rabattwort", t.discount);
  // Letter 3 takes the total out of the column heading; Print hides t_possumme under the same
  // letter, so the two must change together.
  Caption("t_artikelzeile", LetterNo(3) ? t.columnsNoTotal : t.columns);
}

// Works in layers: German texts first, another language over them, then the suffix, and only then
// the prints. A caption set at the wrong place in this order is overwritten or misses its suffix.
void Print() {
  RecordsKept kept;
  // The procedure answers through v_erlaubt; without permission the form ends before anything is
  // printed or sent.
  Call(fa_erlaubt);
  if (!v_erlaubt) return;
  kv4::Component* report = FA_DruckAngebot.fa_druckangebot_report;
  MarginAndClerk(report);
  Call(fa_database_posbereich);
  BindPositions(report, {FA_DruckAngebot.fa_d_posbezeichnung, FA_DruckAngebot.fa_d_posstueckzahl});
  DiscountHeading(true);
  // Emptied first, because a quotation with neither week nor fixed date writes no delivery line
  // below.
  Caption("t_lieferung", "");
  const std::string salutation = FieldText("fa_d_anrede");
  Caption("t_anrede", salutation.empty() ? "Sehr geehrte Damen und Herren," : salutation);
  Caption("ta_faxnummer", FieldText("fa_d_telefax"));
  Caption("ta_kunde", rovazad::Text(v_kunde.Get()));
  Call(gl_stand_adresse);
  Caption("ta_datum", DateLine());
  const std::string n = Number("fa_d_nummer");
  Caption("t_formular",
          (FieldText("fa_d_statusvorgang") == "Änderung abgegeben" ? "Änderungs-Angebot Nr.: " : "Angebot Nr.: ") + n);
  const kvmod::docprint::QuotationTexts& german = QuotationTextsOf(kvmod::docprint::Language::German);
  const std::string currency = FieldText("fa_d_waehrung");
  Caption("t_hinweis1", german.priceNote + currency + german.priceEnding);
  Texts(german, true);
  // Replaces the German price note set above, and has to come before the language's texts, which
  // bring their own note.
  if (AnyVat())
    Caption("t_hinweis1", "Preise in " + currency +
                              "/Stück oder angegebener Einheit, zzgl Mwst, vorbehaltlich unserer endgültigen Bestätigung.");
  const int week = Rovazad_Satz["fa_d_kw"].Int();
  // Letter 7 makes the number a count of weeks instead of a calendar week: 6 gives "ca. 6 Wochen
  // nach Auftragsklarheit." with it and "ca. 6. KW" without it.
  if (week > 0)
    Caption("t_lieferung", Letter(7) ? "Lieferung erfolgt ca. " + rovazad::Number(week) + " Wochen nach Auftragsklarheit."
                                     : "Lieferung erfolgt ca. " + rovazad::Number(week) + ". KW");
  // Comes after the week so that a fixed date wins when both are filled.
  if (!FieldText("fa_d_fixtermin").empty()) Caption("t_lieferung", "Lieferung erfolgt fix zum " + FieldText("fa_d_fixtermin"));
  const kvmod::docprint::Language language = LanguageOf(FieldText("fa_d_sprache"));
  if (language != kvmod::docprint::Language::German) Texts(QuotationTextsOf(language), false);
  if (LetterNo(3)) Show("t_possumme", false);
  // Has to follow the language's texts, which write the title anew without a suffix.
  Caption("t_formular", Suffixed(CaptionOf("t_formular")));
  Call(fa_adresse_strasse);
  // The post box needs both its postcode and its number; with only one of them the procedure is
  // not called.
  if (!FieldText("fa_d_plzpostfach").empty() && !FieldText("fa_d_postfachnr").empty()) Call(fa_adresse_postfach);
  PageFoot(nullptr);
  SignaturePicture();
  LetterheadPicture(true);
  PrepareSending(report, FieldText("fa_d_email"), "Angebot Nr. " + n, true);
  // Position hides the salutation and the reference line at every record, so they are shown again
  // for each print; otherwise a second copy would lack them.
  RunPrints({report, "protab_zahl6", Prints::Printer::ByKind, true, true, false, false, false, [] {
               Show("t_anrede", true);
               Show("dv_fa_d_auftragvom", true);
             }});
  kvlib::GL_NA_Fenster.SetVisible(false);
  // Both are called, but fa_d_brieffax holds one channel, so at most one of them asks its question
  // and sends.
  Call(fa_angebot_faxen);
  Call(fa_angebot_mailen);
  ArticleLabels();
}

// Runs at each record the report asks for. From the first position on, the salutation and
// reference line are hidden, which keeps them off the following pages.
void Position() {
  PositionLine();
  Show("t_anrede", false);
  Show("dv_fa_d_auftragvom", false);
  Caption("t_possumme", LineSum(RovazadPOS_Satz["fa_d_possumme"].Float()));
}

}  // namespace quotation

KV_START(FA_DruckAngebot) {
  quotation::Print();
  return 0;
}

KV_ON(FA_DruckAngebot, fa_druckangebot_report, SatzNachfrage) {
  quotation::Position();
  return 0;
}
