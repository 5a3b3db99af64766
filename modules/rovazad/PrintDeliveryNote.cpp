// The delivery-note form FA_DruckLieferschein and its variants: partial, remaining, sample and
// replacement deliveries, the pick-up note, the full-service note, the packing list and the
// neutral note with another sender. No prices: quantity, article, description and by the
// settings the storage location and the delivery week; positions marked "N" stay off.
#include "Print.h"
#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/docprint/DocPrintRules.h"
#include "library/docprint/FormPrint.h"
#include "library/docprint/PrintProcedures.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;

namespace deliverynote {

using namespace kvlib::docprint;
using namespace kvmod::docprint;

constexpr const char* kSenderText =
    "Sie können hier einen Fremdabsender eingeben, der auf dem neutralen Lieferschein ausgedruckt wird. "
    "Gleichzeitig wird Ihre eventuell vorhandene Telefaxgrafik entfernt ohne die Faxfunktionen zu beinflussen.";

std::string Number(const char* field) { return rovazad::Number(Rovazad_Satz[field].Int()); }

// The positions in the order of their storage location, on either database.
void PositionsByStorage() {
  // This takes the place of fa_database_posbereich: it leaves v_datendatei pointing at the query,
  // which BindPositions then uses. The query is made inactive before its database and statement
  // change, and it takes the database name from RovazadPOS_Datei so that both read the same one.
  kv4::Component* query = GetCompPointer("SQL_POSDATEI");
  SetBoolProperty("active", query, 0);
  SetProperty("databasename", query, RovazadPOS_Datei.Property("databasename"));
  SetProperty("sqlselect", query,
              ("Select * from FA_POS Where FA_D_POSAUFTRAGSNUMMER= " +
               sql::Quote(Rovazad_Satz["fa_d_nummer"].Int()) +
               " order by FA_D_POSSELEKTIONSKODE2 ASC")
                  .c_str());
  SetProperty("order", kvlib::V_FeldNamen_Memo, "schreibeIn SichtbareFelder von SQL_POSDATEI");
  v_datendatei = "SQL_POSDATEI";
}

// Row 9 of the settings (the quotation row): its letters 7 and 18; none when it is missing.
struct QuotationRow {
  // Both start as false, which is also the answer when the row cannot be found.
  bool letter7 = false;
  bool letter18 = false;
};
QuotationRow ReadQuotationRow() {
  QuotationRow row;
  kvlib::ProtabVisit visit;
  if (!visit.Position(9)) return row;
  const std::string letters = visit.Text("PROTAB_EINSTELLUNGEN");
  // Letters count from 1 and the string from 0, so letter 7 is index 6. The length is tested first
  // because the text may be shorter: "NNNNNNJ" gives letter7 true and letter18 false.
  row.letter7 = letters.size() >= 7 && letters[6] == 'J';
  row.letter18 = letters.size() >= 18 && letters[17] == 'J';
  return row;
}

// Print calls this for German first and then again for another language, so whatever the second
// call does not write keeps its earlier text.
void Texts(kvmod::docprint::Language language) {
  const DeliveryTexts& t = DeliveryTextsOf(language);
  Caption("t_artikelzeile", t.columns);
  Caption("t_eigentum1", t.retention1);
  Caption("t_eigentum2", t.retention2);
  Caption("t_eigentum3", t.retention3);
  Caption("ta_nummer", t.customerNumber + Number("fa_d_kundennummer"));
  // A language without a greeting leaves t_mfg as it stands.
  if (t.greeting != nullptr) Caption("t_mfg", t.greeting);
  PageText(t.page);
}

void PicturesAndSending(kv4::Component* report) {
  const std::string kind = FieldText("fa_d_brieffax");
  const std::string n = Number("fa_d_nummer");
  LetterheadPicture(true);
  if (kind == "eMail") {
    // Letter 69 takes the address from the separate delivery-note field instead of the document's
    // own.
    const std::string address = Letter(69) ? rovazad::Text(v_lf_emailadresse.Get()) : FieldText("fa_d_email");
    PrepareSending(report, address, "Lieferschein Nr. " + n, true);
  } else {
    PrepareSending(report, "", "", true);
  }
  // Has to follow LetterheadPicture, whose picture it replaces when form 2 goes out by fax.
  if (Rovazad_Satz["fa_d_formularnr"].Int() == 2 && kind == "Fax") LoadPicture("fax_grafik", "NEUTRAL.BMP");
  CustomerGroupPicture();
}

// The neutral note: the other sender framed instead of the letterhead, asked for in the
// sender dialog, prefilled from the document when it is empty.
void NeutralSender() {
  // Hidden first, so an ordinary note shows no sender frame; only v_wahldialog1 goes on to the
  // part that shows it again.
  for (const char* control : {"tabs_name", "tabs_strasse", "tabs_ort", "fa_lieferscheinrahmen1"}) Show(control, false);
  Show("ta_kopie", true);
  if (!v_wahldialog1) return;
  // The name alone decides: if it is filled, the street and town are kept as well, so a sender
  // entered before is offered again in the dialog.
  if (rovazad::Text(v_abs_name.Get()).empty()) {
    v_abs_name = Rovazad_Satz["fa_d_name"].Text();
    SetCharField("v_abs_strasse", FieldText("fa_d_strasse").c_str());
    SetCharField("v_abs_plz_ort", (FieldText("fa_d_plz") + " " + FieldText("fa_d_ort")).c_str());
  }
  // The captions further down are filled after the dialog, so what is changed there reaches the
  // paper. The text must be set between loading and showing, while the package exists.
  kvsystem.Order("Lade GL_Paket_Fremdabsender");
  SetProperty("caption", GetCompPointer("gl_paket_fremdabsender___gl_text_fremdabsender"), kSenderText);
  SetProperty("order", GetCompPointer("GL_Paket_Fremdabsender"), "ExklusivAnzeigen");
  kvsystem.Order("Lösche GL_Paket_Fremdabsender");
  // This removes the letterhead that PicturesAndSending loaded, so NeutralSender has to run after
  // it.
  LoadPicture("fax_grafik", "LEER.BMP");
  Caption("ta_kunde", rovazad::Text(v_abs_name.Get()));
  // The date is written again without the clerk's sign, and the captions below that could point to
  // the real sender are emptied.
  Caption("ta_datum", FieldText("fa_d_datum"));
  for (const char* control : {"ta_nummer", "t_eigentum1", "t_eigentum2", "t_eigentum3", "ta_absadresse",
                              "ta_faxnummer", "t_ueberschrift"})
    Caption(control, "");
  Caption("tabs_name", rovazad::Text(v_abs_name.Get()));
  Caption("tabs_strasse", FieldText("v_abs_strasse"));
  Caption("tabs_ort", FieldText("v_abs_plz_ort"));
  for (const char* control : {"tabs_name", "tabs_strasse", "tabs_ort", "fa_lieferscheinrahmen1"}) Show(control, true);
  Show("ta_kopie", false);
  // Other languages keep the greeting that Texts or Print has set.
  if (FieldText("fa_d_sprache") == "Deutsch") Caption("t_mfg", "Mit freundlichen Grüßen");
}

void Print() {
  RecordsKept kept;
  // Read before anything prints, because v_druckzaehler also serves as the counter of the copies.
  const bool pickUp = v_druckzaehler == kvmod::docprint::kPickUpCopy;
  Call(fa_erlaubt);
  if (!v_erlaubt) return;
  kv4::Component* report = FA_DruckLieferschein.fa_drucklieferschein_report;
  MarginAndClerk(report);
  // Either branch leaves the source of the positions in v_datendatei, which the binding below
  // needs.
  if (Letter(63))
    PositionsByStorage();
  else
    Call(fa_database_posbereich);
  BindPositions(report, {FA_DruckLieferschein.fa_d_posbezeichnung});
  Caption("ta_kunde", rovazad::Text(v_kunde.Get()));
  Caption("ta_faxnummer", FieldText("fa_d_telefax"));
  Call(gl_stand_adresse);
  const std::string clerk = FieldText("fa_d_sachbearbeiter");
  std::string date = Letter(64) ? "" : FieldText("fa_d_datum");
  // Letter 64 drops the date. With the clerk "MK" the caption is then just "MK", otherwise the
  // date followed by " / MK"; without a clerk it is the date alone or, under letter 64, empty.
  if (!clerk.empty()) date = Letter(64) ? clerk : FieldText("fa_d_datum") + " / " + clerk;
  Caption("ta_datum", date);
  Caption("t_restbudget", "");
  if (Letter(45))
    Caption("t_restbudget", "(akt. Budget: " + Rounded(Kunden_Satz["ku_d_budget"].Float()) + " " +
                                rovazad::Text(v_landeswaehrung.Get()) + ")");
  // The adapted text goes into the record itself, not just into the caption, and the heading is
  // read back from there.
  Rovazad_Satz["fa_d_auftragvom"].SetText(DeliveredHeadText(FieldText("fa_d_auftragvom")).c_str());
  Caption("t_ueberschrift", FieldText("fa_d_auftragvom"));
  Caption("t_mfg", rovazad::Text(v_mfg.Get()));
  // German comes first as the base; the language of the document is laid over it below.
  Texts(kvmod::docprint::Language::German);
  const int kind = Rovazad_Satz["fa_d_formularnr"].Int();
  const kvmod::docprint::Language language = LanguageOf(FieldText("fa_d_sprache"));
  Caption("t_formular", DeliveryNoteTitle({language, kind, FieldText("fa_d_statusvorgang"),
                                           Rovazad_Satz["fa_d_nummer"].Int(), pickUp, Letter(58)}));
  PageText("Seite: ");
  if (language != kvmod::docprint::Language::German) Texts(language);
  Call(fa_adresse_strasse);
  Caption("t_auftraggeber", "");
  if (!FieldText("fa_d_versandname").empty()) {
    // The shipping address replaces the street address set just before, so letter 59 can name the
    // ordering customer in a line of its own.
    Call(fa_adresse_versand);
    if (Letter(59))
      Caption("t_auftraggeber", "Auftraggeber: " + FieldText("fa_d_name") + " " + FieldText("fa_d_abteilung") + ", " +
                                    FieldText("fa_d_strasse") + ", " + FieldText("fa_d_plz") + " " + FieldText("fa_d_ort"));
    // Form 2 with letter 58 must not name the ordering customer, so the line is emptied again.
    if (kind == 2 && Letter(58)) Caption("t_auftraggeber", "");
  }
  Caption("t_formular", Suffixed(CaptionOf("t_formular")));
  const QuotationRow row = ReadQuotationRow();
  // Must follow both calls of Texts, which could write the greeting again. With another sender the
  // greeting is left to NeutralSender.
  if (row.letter7 && !v_wahldialog1) Caption("t_mfg", "");
  Caption("t_lieferbedingung", row.letter18 ? FieldText("fa_d_versandbedingungen") : "");
  PageFoot("protab_text7");
  PicturesAndSending(report);
  NeutralSender();
  if (v_wahldialog1) Caption("ta_faxnummer", "");
  RunPrints({report, "protab_zahl5", Prints::Printer::ByKind, true, true, false, Letter(58),
             static_cast<bool>(v_wahldialog1), {}});
  kvlib::GL_NA_Fenster.SetVisible(false);
  Call(fa_lieferschein_faxen);
  Call(fa_lieferschein_mailen);
  ArticleLabels();
}

void Position() {
  // The page number returns and the representative's number goes as soon as a position is
  // requested.
  Show("sys_seite", true);
  Show("ta_vertreter", false);
  SkipMarkedPositions(FA_DruckLieferschein.fa_drucklieferschein_report);
  const double quantity = RovazadPOS_Satz["fa_d_posstueckzahl"].Float();
  // A quantity of 0 prints empty rather than as "0". The setting below overrides this too and puts
  // a blank rule in place of any quantity.
  std::string count = quantity == 0 ? "" : rovazad::Text(FloatToStr(quantity));
  if (LetterNo(1)) count = "_____";
  Caption("t_stueckzahl", count);
  // Letter 13 prints the first selection code in place of the article number.
  Caption("t_posartikelnummer",
          rovazad::Text(RovazadPOS_Satz[Letter(13) ? "fa_d_posselektionskode1" : "fa_d_posartikelnummer"].Text()));
  Caption("td_lagerort", rovazad::Text(RovazadPOS_Satz["fa_d_posselektionskode2"].Text()));
  Show("td_lagerort", Letter(21));
  // The week is taken from the order, not from the position, so the lines of one note show the
  // same week: 7 gives "7. KW", and 0 prints nothing.
  const int week = Rovazad_Satz["fa_d_kw"].Int();
  Caption("t_lieferkw", Letter(16) && week > 0 ? rovazad::Number(week) + ". KW" : "");
}

}  // namespace deliverynote

KV_START(FA_DruckLieferschein) {
  deliverynote::Print();
  return 0;
}

KV_ON(FA_DruckLieferschein, fa_drucklieferschein_report, SatzNachfrage) {
  deliverynote::Position();
  return 0;
}
