// The four document report models' procedures, run by gl_reportmodell while their model is
// loaded: the clerk, the positions, the head and its address blocks, the German captions and
// then the document's language, the totals, the pictures and what the fax and mail devices
// read, the copies with their copy lines, and after them the sending prints. The record
// request of each report shapes one position line.
#include <algorithm>
#include <initializer_list>

#include "Print.h"
#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/docprint/DocPrintRules.h"
#include "library/docprint/PrintProcedures.h"
#include "sdk/Globals.h"
#include "sdk/Shared.h"

using namespace kvmod;
using printing::Caption;

namespace printing {

std::string HeadField(const char* field) { return rovazad::Text(Rovazad_Satz[field].Text()); }

// How the four forms differ.
struct ReportForm {
  // One instance describes a form to FootAndPictures, PrepareSending and RunCopies, so these need
  // no knowledge of which document they handle.
  kv4::Component* report;
  const char* copies;  // the order row's copies field
  const char* foot;    // the order row's foot line, or none
  bool sends;          // order confirmation, quotation, delivery note
  // Both procedures may be null when sends is false, because RunCopies returns before calling
  // them.
  kv4::Procedure fax;
  kv4::Procedure mail;
  const char* subject;   // of the mail
  bool mailTitleMarked;  // the job title "µ" + address
};

// A rounded amount as the documents print it.
std::string Amount(double value) {
  // The shared procedure answers in v_zahltext, so the text is fetched at once; each call
  // overwrites what v_zahltext held before.
  Shared(gl_zahlrunden).With(v_rundung, value).Run();
  return rovazad::Text(v_zahltext.Get());
}

// A rate of 0 would make the division in Totals meaningless and therefore counts as 1.
double Rate() {
  const double rate = Rovazad_Satz["fa_d_waehrungskurs"].Float();
  return rate == 0 ? 1.0 : rate;
}

void SetReport(kv4::Component* report, const char* property, bool on) { SetBoolProperty(property, report, on ? 1 : 0); }

// Steps before the captions: margin, clerk, positions bound, head and address blocks.
// The data-bound texts are named like the positions' fields: reached by their handles.
void PrepareHead(kv4::Component* report, std::initializer_list<kv4::Component*> boundTexts, bool deliveryBlock) {
  // Every form calls this before its own captions. Later steps depend on it: WeeksDiffer needs the
  // v_datendatei found here, and the delivery note lays its shipping address over the block
  // written here.
  SetFloatProperty("leftmarginmm", report, v_linkerrand);
  // v_zahltext is the input of the user search, so no amount may be formatted between these two
  // lines.
  v_zahltext = HeadField("fa_d_sachbearbeiter").c_str();
  Call(gl_sucheuser_ueberkurzzeichen);
  Call(fa_database_posbereich);
  SetProperty("datafilename", report, v_datendatei.Get());
  // The bound texts need the same source as the report, otherwise they would not follow its rows.
  for (kv4::Component* bound : boundTexts) SetProperty("datafilename", bound, v_datendatei.Get());
  Call(gl_stand_adresse);
  const std::string clerk = HeadField("fa_d_sachbearbeiter");
  // The separator belongs to the clerk, so a document without one shows the bare date and no
  // trailing slash.
  Caption("ta_datum", HeadField("fa_d_datum") + (clerk.empty() ? "" : " / " + clerk));
  Caption("ta_faxnummer", HeadField("fa_d_telefax"));
  Caption("ta_kunde", rovazad::Text(v_kunde.Get()));
  Caption("ta_nummer", "Kunden-Nr.: " + rovazad::Number(Rovazad_Satz["fa_d_kundennummer"].Int()));
  Call(fa_adresse_strasse);
  // Runs after the street address so that a complete post office box, with both postcode and
  // number, can take its place.
  if (!HeadField("fa_d_plzpostfach").empty() && !HeadField("fa_d_postfachnr").empty()) Call(fa_adresse_postfach);
  // Only the invoice asks for this block; the confirmation puts the shipping address in a line of
  // text and the delivery note in the address itself.
  if (deliveryBlock && !HeadField("fa_d_versandname").empty()) Call(fa_adresse_lieferanschrift);
}

void FootAndPictures(const ReportForm& form) {
  // The height of the foot is worked out by the next call, so the text has to be in place first. A
  // form without a foot line prints an empty one.
  Caption("t_bankverbindung", form.foot != nullptr ? rovazad::Text(Protab_Satz[form.foot].Text()) : "");
  Call(gl_hoehe_seitenfuss);
  const std::string channel = HeadField("fa_d_brieffax");
  // The blank picture is the default, which covers letters, any other channel and forms that do
  // not send.
  const char* picture = "LEER.BMP";
  if (form.sends && channel == "Fax") picture = "FAX.BMP";
  if (form.sends && channel == "eMail") picture = "NEUTRAL.BMP";
  // A picture the directory lacks leaves the letterhead blank.
  const std::string file = rovazad::Text(v_alias.Get()) + picture;
  if (kvlib::FileExists(file)) SetProperty("order", GetCompPointer("fax_grafik"), ("LadeDatei " + file).c_str());
}

// What the fax and mail devices read: the clipboard and the job's title.
void PrepareSending(const ReportForm& form) {
  // Must run before RunCopies, since the devices read these values during the print. A channel
  // other than "Fax" or "eMail" leaves clipboard and title untouched.
  const std::string channel = HeadField("fa_d_brieffax");
  if (channel == "Fax") {
    kvsystem.SetProperty("clipboard", HeadField("fa_d_telefax").c_str());
    SetProperty("reporttitle", form.report, HeadField("fa_d_telefax").c_str());
  } else if (channel == "eMail") {
    const std::string address = HeadField("fa_d_email");
    SetCharField("pr_alpha_lang1", address.c_str());
    // The mark in the title depends on the form, while the clipboard below is marked in every
    // case.
    SetProperty("reporttitle", form.report, ((form.mailTitleMarked ? "µ" : "") + address).c_str());
    const std::string subject = form.subject + rovazad::Number(Rovazad_Satz["fa_d_nummer"].Int());
    // The mark separates the two parts: for delivery note 4711 the clipboard holds the mark, the
    // address, the mark again and "Lieferschein Nr. 4711".
    kvsystem.SetProperty("clipboard", ("µ" + address + "µ" + subject).c_str());
  }
}

// The representative's number in the page number's place on the first page.
void ShowRepresentative() {
  // A number of 0 means that no representative is named, and the label then stays hidden as
  // RunCopies left it.
  const int representative = Rovazad_Satz["fa_d_vertreternr"].Int();
  if (!rovazad::Letter(35) || representative == 0) return;
  kv4::Component* label = GetCompPointer("ta_vertreter");
  kv4::Component* page = GetCompPointer("sys_seite");
  SetBoolProperty("visible", label, 1);
  // The label takes over the position of the page number, which RunCopies hides before printing;
  // PositionLine swaps the two back.
  SetIntProperty("top", label, GetIntProperty("top", page));
  SetIntProperty("left", label, GetIntProperty("left", page));
  SetProperty("caption", label, ("Vertreter-Nr.: " + rovazad::Number(representative)).c_str());
  // Letter 34 moves the label up to the height of the copy line, which the same letter empties on
  // the first print.
  if (rovazad::Letter(34)) SetIntProperty("top", label, GetIntProperty("top", GetCompPointer("ta_kopie")));
}

// Prints the document as often as the order row asks and then starts the sending. Printer and
// dialog are settled once for the first print, and the further copies follow that choice.
void RunCopies(const ReportForm& form) {
  kv4::Component* report = form.report;
  const std::string channel = HeadField("fa_d_brieffax");
  // A document is printed at least once; more than nine copies are not made.
  int copies = std::clamp(static_cast<int>(Protab_Satz[form.copies].Float()), 1, 9);
  // A fax or mail goes out once, whatever number of copies is set.
  if (form.sends && (channel == "Fax" || channel == "eMail")) copies = 1;
  v_druckanzahl = copies;
  v_druckzaehler = 0;
  SetReport(report, "displayprintdialog", true);
  if (form.sends) SetReport(report, "showprogress", true);
  // A named printer makes the dialog unnecessary; an empty name changes nothing. As a later call
  // replaces the device of an earlier one, the letter or fax printer below wins over the general
  // one.
  const auto fixed = [&](const std::string& printer) {
    if (printer.empty()) return;
    SetReport(report, "displayprintdialog", false);
    SetProperty("device", report, printer.c_str());
  };
  fixed(rovazad::Text(v_druckerkanal.Get()));
  // The invoice does not send and so takes the letter printer whatever its channel is.
  if (!form.sends || channel == "Brief") fixed(rovazad::Text(v_druckkanal_briefbogen.Get()));
  if (form.sends && channel == "Fax") fixed(rovazad::Text(v_druckkanal_faxbogen.Get()));
  SetBoolProperty("visible", GetCompPointer("ta_vertreter"), 0);
  while (v_druckzaehler < v_druckanzahl) {
    // Kept locally because the shared counter is raised before the print, while the lines below
    // still need the number of prints already made.
    const int made = v_druckzaehler;
    // The first print carries the user's name and telephone, the later ones their number: three
    // prints read name, "1. Kopie" and "2. Kopie".
    Caption("ta_kopie", made == 0 ? rovazad::Text(v_username.Get()) + ", " + rovazad::Text(v_usertelefon.Get())
                                  : rovazad::Number(made) + ". Kopie");
    if (made == 0 && rovazad::Letter(34)) Caption("ta_kopie", "");
    ShowRepresentative();
    // Hidden again for every print, because PositionLine made it visible during the one before.
    SetBoolProperty("visible", GetCompPointer("sys_seite"), 0);
    v_druckzaehler = made + 1;
    // Further copies go without a dialog to the printer used for the first.
    if (made > 0) {
      SetReport(report, "displayprintdialog", false);
      SetProperty("device", report, v_druckerkanal.Get());
    }
    SetProperty("state", report, v_ausgabe.Get());
    // Read back after the print, because the user may have picked another printer in the dialog;
    // the copies then use that one.
    if (made == 0) v_druckerkanal = GetProperty("device", report);
  }
  if (!form.sends) return;
  kvlib::GL_NA_Fenster.SetVisible(false);
  // Both procedures are called whatever the channel is, after the last print.
  Call(form.fax);
  Call(form.mail);
}

// The document stores its sums in the base currency and prints them divided by the rate: 250 at a
// rate of 2 becomes 125.
void Totals() {
  const double rate = Rate();
  Caption("t_re_netto", Amount(Rovazad_Satz["fa_d_summe"].Float() / rate));
  Caption("t_re_mwst1", Amount(Rovazad_Satz["fa_d_mwstbetrag1"].Float() / rate));
  Caption("t_re_mwst2", Amount(Rovazad_Satz["fa_d_mwstbetrag2"].Float() / rate));
  Caption("t_re_brutto", Amount(Rovazad_Satz["fa_d_bruttosumme"].Float() / rate));
}

// The captions of the totals block in German.
void GermanTotals() {
  // Invoice and confirmation call this before their language procedure, so that it can replace the
  // German words.
  const std::string currency = HeadField("fa_d_waehrung");
  Caption("t_nettobetrag", "Nettobetrag");
  Caption("t_mwstbetrag1", "% MwSt.");
  Caption("t_mwstbetrag2", "% MwSt.");
  Caption("t_bruttobetrag", "Bruttobetrag " + currency);
  Caption("t_rabattwort", "Rabatt");
  SetProperty("text", GetCompPointer("sys_seite"), "Seite: ");
}

// Whether the positions name different delivery weeks (the data file back on its first row).
bool WeeksDiffer() {
  // Works on the source that PrepareHead found, so it must not be called earlier. Without that
  // component the answer is false, as it is for a file without rows.
  kv4::Component* positions = GetCompPointer(v_datendatei.Get());
  if (positions == nullptr) return false;
  int first = 0;
  bool differ = false;
  SetProperty("order", positions, "Erster");
  while (GetBoolProperty("eof", positions) != 1) {
    SetProperty("field", positions, "FA_D_POSKW");
    const int week = static_cast<int>(GetFloatProperty("fieldvalue", positions));
    // Rows without a week are passed over, at the start as well as later: 0, 12, 0, 12 does not
    // differ, while 0, 12, 0, 14 does.
    if (first == 0)
      first = week;
    else if (week != 0 && week != first)
      differ = true;
    SetProperty("order", positions, "Nächster");
  }
  // The report reads the same file afterwards and would otherwise find it at its end.
  SetProperty("order", positions, "Erster");
  return differ;
}

// One position line: the page number back, the representative's number gone, the article,
// price and line sum ("0,00" prints empty).
void PositionLine(bool prices) {
  // Undoes what RunCopies and ShowRepresentative arranged for the first page, as soon as a
  // position is requested.
  SetBoolProperty("visible", GetCompPointer("sys_seite"), 1);
  SetBoolProperty("visible", GetCompPointer("ta_vertreter"), 0);
  Caption("t_posartikelnummer", rovazad::Text(RovazadPOS_Satz["fa_d_posartikelnummer"].Text()));
  const std::string group = rovazad::Text(RovazadPOS_Satz["fa_d_pospreisgruppe"].Text());
  // The price group selects the sign behind the price: "H" gives the percent sign, "T" the per
  // mille sign, any other group none.
  Caption("t_einheit", !prices ? "" : group == "H" ? "%" : group == "T" ? "‰" : "");
  const auto money = [&](const char* field) {
    if (!prices) return std::string();
    const std::string text = Amount(RovazadPOS_Satz[field].Float());
    // The comparison uses the formatted text, so an amount that rounds to "0,00" disappears as
    // well.
    return text == "0,00" ? std::string() : text;
  };
  Caption("t_pospreis", money("fa_d_pospreis"));
  Caption("t_possumme", money("fa_d_possumme"));
  const std::string discount = money("fa_d_posrabatt");
  Caption("t_rabatt", discount);
  Caption("t_rabatt2", "");
}

}  // namespace printing

using printing::HeadField;

KV_START(FA_DruckRechnung) {
  Call(fa_erlaubt);
  if (!v_erlaubt) return 0;
  printing::PrepareHead(FA_DruckRechnung.fa_reportrechnung,
                        {FA_DruckRechnung.fa_d_posbezeichnung, FA_DruckRechnung.fa_d_posstueckzahl}, true);
  const int kind = Rovazad_Satz["fa_d_formularnr"].Int();
  // The texts are assigned by position, so their order must match the fields of InvoiceCaptions.
  // The title function picks among the last entries by the kind of form.
  static constexpr kvmod::docprint::InvoiceCaptions kGerman{
      "Menge     Artikel-Nr.     Bezeichnung                                                       Einzelpreis       "
      "Gesamt",
      "Wir danken f\xFCr Ihren Auftrag.",
      "Nettobetrag",
      "Kunden-Nr.: ",
      "% MwSt.",
      "Bruttobetrag ",
      "Rechnung Nr.: ",
      "Seite: ",
      "Rabatt",
      "Lieferanschrift: ",
      "Musterrechnung Nr.: ",
      "Gutschrift Nr.: ",
      "Proformarechnung Nr.: "};
  Caption("t_formular", kvmod::docprint::InvoiceTitle(kGerman, kind, Rovazad_Satz["fa_d_nummer"].Int(),
                                                      rovazad::Letter(18), Rovazad_Satz["fa_d_buchungsnummer"].Int(),
                                                      rovazad::Letter(19), Rovazad_Satz["fa_d_fibukonto_kunde"].Int()));
  Caption("t_artikelzeile", kGerman.columns);
  Caption("t_danke", kGerman.thanks);
  Caption("t_mfg", rovazad::Text(v_mfg.Get()));
  // Only the heading stands here; the address comes from the block that PrepareHead wrote under
  // the same condition.
  Caption("t_versandadresse", HeadField("fa_d_versandname").empty() ? "" : kGerman.deliveryAddress);
  printing::GermanTotals();
  printing::Totals();
  Call(fa_zahlungsbedingung);
  // The language procedure runs once the German captions, the totals and the payment terms are
  // set, so it can replace them; German itself needs none.
  switch (kvmod::docprint::LanguageOf(HeadField("fa_d_sprache"))) {
    case kvmod::docprint::Language::English:
      Call(fa_rechnung_englisch);
      break;
    case kvmod::docprint::Language::French:
      Call(fa_rechnung_franzoesisch);
      break;
    case kvmod::docprint::Language::Dutch:
      Call(fa_rechnung_niederlande);
      break;
    case kvmod::docprint::Language::German:
      break;
  }
  // With sends false there is no fax or mail picture and no sending, which is why the procedures
  // can be null and PrepareSending is not called.
  const printing::ReportForm form{
      FA_DruckRechnung.fa_reportrechnung, "protab_zahl4", "protab_text9", false, nullptr, nullptr, "", false};
  printing::FootAndPictures(form);
  printing::RunCopies(form);
  return 0;
}

KV_START(FA_DruckAB) {
  Call(fa_erlaubt);
  if (!v_erlaubt) return 0;
  printing::PrepareHead(FA_DruckAB.fa_druckab_report, {FA_DruckAB.fa_d_posbezeichnung, FA_DruckAB.fa_d_posstueckzahl},
                        false);
  // Needs the positions that PrepareHead bound, and is set before the language procedures run.
  v_wahl5 = printing::WeeksDiffer();
  // The umlaut is written as a single byte. A hexadecimal escape runs on as long as hexadecimal
  // digits follow, so the letter after it must not be one of 0-9 or a-f.
  Caption("t_formular", "Auftragsbest\xE4tigung Nr.: " + rovazad::Number(Rovazad_Satz["fa_d_nummer"].Int()));
  Caption(
      "t_artikelzeile",
      rovazad::Letter(2)
          ? "Menge     Artikel-Nr.     Bezeichnung                                                       Einzelpreis   "
            "    Gesamt"
          : "Menge     Artikel-Nr.     Bezeichnung                                                       Einzelpreis");
  Caption("t_danke", "Wir danken f\xFCr Ihren Auftrag.");
  Caption("t_mfg", rovazad::Text(v_mfg.Get()));
  const int week = Rovazad_Satz["fa_d_kw"].Int();
  Caption("t_lieferung", week > 0 ? "Liefertermin: KW " + rovazad::Number(week) : "");
  // A fixed date replaces the week written just above.
  if (!HeadField("fa_d_fixtermin").empty()) Caption("t_lieferung", "Liefertermin: " + HeadField("fa_d_fixtermin"));
  Caption("t_hinweis1", "Alle Preise in " + HeadField("fa_d_waehrung") + "/Stk. oder angegebener Einheit.");
  const kvmod::docprint::AddressLine main{HeadField("fa_d_name"), HeadField("fa_d_strasse"), HeadField("fa_d_plz"),
                                          HeadField("fa_d_ort")};
  const kvmod::docprint::AddressLine shipping{HeadField("fa_d_versandname"), HeadField("fa_d_versandstrasse"),
                                              HeadField("fa_d_versandplz"), HeadField("fa_d_versandort")};
  // Letter 31 is handed on, so the choice between the two addresses is made in the rule, not here.
  Caption("t_versandadresse",
          kvmod::docprint::ConfirmationShippingLine("Lieferanschrift:  ", main, shipping, rovazad::Letter(31)));
  printing::GermanTotals();
  printing::Totals();
  switch (kvmod::docprint::LanguageOf(HeadField("fa_d_sprache"))) {
    case kvmod::docprint::Language::English:
      Call(fa_auftragsbestaetigung_englisch);
      break;
    case kvmod::docprint::Language::French:
      Call(fa_auftragsbestaetigung_franzoesisch);
      break;
    case kvmod::docprint::Language::Dutch:
      Call(fa_auftragsbestaetigung_niederlande);
      break;
    case kvmod::docprint::Language::German:
      break;
  }
  const printing::ReportForm form{
      FA_DruckAB.fa_druckab_report,  "protab_zahl3", "protab_text8", true, fa_ab_faxen, fa_ab_mailen,
      "Auftragsbest\xE4tigung Nr. ", false};
  printing::FootAndPictures(form);
  printing::PrepareSending(form);
  printing::RunCopies(form);
  return 0;
}

KV_START(FA_DruckAngebot) {
  Call(fa_erlaubt);
  if (!v_erlaubt) return 0;
  // The quotation writes German captions only and runs neither Totals nor a language procedure.
  printing::PrepareHead(FA_DruckAngebot.fa_druckangebot_report,
                        {FA_DruckAngebot.fa_d_posbezeichnung, FA_DruckAngebot.fa_d_posstueckzahl}, false);
  Caption("t_formular", "Angebot Nr.: " + rovazad::Number(Rovazad_Satz["fa_d_nummer"].Int()));
  Caption("t_artikelzeile",
          "Menge     Artikel-Nr.     Bezeichnung                                                       Einzelpreis     "
          "  Gesamt");
  Caption("t_danke", "Wir freuen uns auf Ihren Auftrag.");
  Caption("t_mfg", rovazad::Text(v_mfg.Get()));
  Caption("t_lieferung", "");
  Caption("t_hinweis1", "");
  Caption("t_versandadresse", "");
  Caption("t_rabattwort", "Rabatt");
  SetProperty("text", GetCompPointer("sys_seite"), "Seite: ");
  // The missing foot line makes FootAndPictures print an empty one.
  const printing::ReportForm form{FA_DruckAngebot.fa_druckangebot_report,
                                  "protab_zahl6",
                                  nullptr,
                                  true,
                                  fa_angebot_faxen,
                                  fa_angebot_mailen,
                                  "Auftragsbest\xE4tigung Nr. ",
                                  true};
  printing::FootAndPictures(form);
  printing::PrepareSending(form);
  printing::RunCopies(form);
  return 0;
}

KV_START(FA_DruckLieferschein) {
  Call(fa_erlaubt);
  if (!v_erlaubt) return 0;
  // Must be read before RunCopies, which sets v_druckzaehler back to 0.
  const bool pickUp = v_druckzaehler == kvmod::docprint::kPickUpCopy;
  printing::PrepareHead(FA_DruckLieferschein.fa_drucklieferschein_report,
                        {FA_DruckLieferschein.fa_d_posbezeichnung, FA_DruckLieferschein.fa_d_posstueckzahl}, false);
  // Follows PrepareHead because it replaces the customer's address with the shipping address.
  if (!HeadField("fa_d_versandname").empty()) Call(fa_adresse_versand);
  const std::string number = rovazad::Number(Rovazad_Satz["fa_d_nummer"].Int());
  Caption("t_formular", (pickUp ? "Abhollieferschein Nr.: " : "Lieferschein Nr.: ") + number);
  Caption("t_artikelzeile", "Menge     Artikel-Nr.     Bezeichnung");
  Caption("t_danke", "");
  Caption("t_mfg", "");
  Caption("t_lieferung", "");
  Caption("t_hinweis1", "");
  Caption("t_versandadresse", "");
  SetProperty("text", GetCompPointer("sys_seite"), "Seite: ");
  const printing::ReportForm form{FA_DruckLieferschein.fa_drucklieferschein_report,
                                  "protab_zahl5",
                                  "protab_text7",
                                  true,
                                  fa_lieferschein_faxen,
                                  fa_lieferschein_mailen,
                                  "Lieferschein Nr. ",
                                  true};
  printing::FootAndPictures(form);
  printing::PrepareSending(form);
  printing::RunCopies(form);
  return 0;
}

KV_ON(FA_DruckRechnung, fa_reportrechnung, SatzNachfrage) {
  printing::PositionLine(true);
  return 0;
}

KV_ON(FA_DruckAB, fa_druckab_report, SatzNachfrage) {
  // The letter is read anew for each line; without it the unit, price, sum and discount stay
  // empty.
  printing::PositionLine(rovazad::Letter(2));
  return 0;
}

KV_ON(FA_DruckAngebot, fa_druckangebot_report, SatzNachfrage) {
  printing::PositionLine(true);
  return 0;
}

KV_ON(FA_DruckLieferschein, fa_drucklieferschein_report, SatzNachfrage) {
  // A delivery note shows no prices, so unit, price, sum and discount are emptied on each line.
  printing::PositionLine(false);
  return 0;
}
