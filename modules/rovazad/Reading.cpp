// Finding a stored document and reading it onto the card: by number, through the document
// lists (all, the customer's, a group's, a kind's, a field search's) and the row chosen in
// them, the card filled from the header read, and the card restored when the program comes
// back from another one.
#include <string>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/document/HeadRules.h"
#include "library/document/Reading.h"
#include "sdk/Globals.h"

using namespace kvmod;
using rovazad::Text;

// A namespace of its own: the program's sources are compiled as one unit.
namespace reading {

// Brings stored documents onto the card. A typed number goes straight to ReadDocument; the
// searches build a statement with PrepareList, let ShowList run it and pass the chosen row on to
// the same function. After a hit fa_nacheinlesen fills the card from the header in Rovazad_Satz,
// which is the state everything here shares, along with SQL_Datei and V_Memo for the lists.
// PrepareList has to run before ShowList, which appends the from-clause to what is already there.
// fa_nachrueckkehr rebuilds the card after a return, using the full read only for a stored
// document.
const Record& Head = Rovazad_Satz;

std::string HeadText(const char* name) { return Text(Head[name].Text()); }

// A stored text the list does not hold is added to it and selected.
void SelectOrAdd(const Control& list, const char* field) {
  const std::string text = HeadText(field);
  // An empty field leaves the list's selection alone.
  if (!text.empty()) rovazad::SelectOrAdd(list, text);
}

// What a read and a return show alike: language and terms, the terms lists, print kind,
// recipient and kind.
void ShowLists(bool emptyRecipients) {
  const auto& c = fa_kartei;
  c.fa_cb_sprache.SetProperty("item", Head["fa_d_sprache"].Text());
  Call(fa_bedingungen);
  // Both lists go to their first entry beforehand, so a document without terms does not keep
  // showing those of the one before.
  for (const Control* list : {&c.fa_cb_zahlungsbedingungen, &c.fa_cb_versandbedingungen})
    list->SetIntProperty("itemindex", 0);
  SelectOrAdd(c.fa_cb_zahlungsbedingungen, "fa_d_zahlungsbedingungen");
  SelectOrAdd(c.fa_cb_versandbedingungen, "fa_d_versandbedingungen");
  SelectOrAdd(c.fa_cb_auftragvom, "fa_d_auftragvom");
  c.fa_rg_druckart.SetProperty("item", Head["fa_d_brieffax"].Text());
  // Reading a document starts a new recipient list, while a return to the card keeps the entries
  // and only adds to them.
  if (emptyRecipients) c.fa_cb_zuhaenden.Order("leeren");
  c.fa_cb_zuhaenden.SetProperty("newitem", Head["fa_d_zuhaenden"].Text());
  c.fa_cb_zuhaenden.SetProperty("item", Head["fa_d_zuhaenden"].Text());
  c.fa_cb_formulartyp.SetProperty("item", Head["fa_d_formulartyp"].Text());
}

// Labels the discount as gross. fa_nacheinlesen may change that caption to net afterwards, so this
// has to run before it.
void CurrencyCaptions() {
  const std::string currency = HeadText("fa_d_waehrung");
  fa_kartei.t_zahlbetrag.SetCaption("");
  fa_kartei.fa_t_skontoabzug.SetCaption(("Brutto-Skontoabzug " + currency).c_str());
  fa_kartei.fa_b_zahlbetrag.SetCaption(("Zahlbetrag in " + currency).c_str());
}

// Compares the whole text and its case: "Rechnung" does not match "Rechnung + Lieferschein", which
// is why callers list combined kinds separately.
bool KindIs(std::initializer_list<const char*> kinds) {
  const std::string kind = HeadText("fa_d_formulartyp");
  for (const char* k : kinds)
    if (kind == k) return true;
  return false;
}

}  // namespace reading

namespace rovazad {

// Sets which boxes are visible for the document kind in the header, so it has to run again
// whenever another document is shown.
void ChoiceBoxes() {
  using reading::KindIs;
  const auto& c = fa_kartei;
  c.v_wahlbruttoausgabe.SetVisible(KindIs({"Rechnung + Lieferschein", "Rechnung", "Musterrechnung", "Gutschrift"}));
  const bool neutral = KindIs({"Lieferschein", "Fullservice Lieferschein", "Auftragsbestätigung + Lieferschein",
                               "Rechnung + Lieferschein"});
  c.v_wahldialog1.SetVisible(neutral);
  if (neutral) {
    c.v_wahldialog1.SetCaption("neutral");
    c.v_wahldialog1.SetProperty("hint", "Neutraler Lieferschein mit Fremdabsender");
  }
  // One box serves two purposes and this block has the last word: "Auftragsbestätigung +
  // Lieferschein" matches both lists and ends as "Adressentausch" when letter 60 is set, else as
  // "neutral". Swapping the blocks would reverse that.
  if (KindIs({"Auftragsbestätigung", "Auftragsbestätigung + Lieferschein"}) && rovazad::Letter(60)) {
    c.v_wahldialog1.SetCaption("Adressentausch");
    c.v_wahldialog1.SetProperty("hint", "Versandanschrift ist dann die Angebotsanschrift.");
    c.v_wahldialog1.SetVisible(true);
  }
}

// Week 1 to 51 of the working date's year: 1 January moved on by seven days a week, then back
// by its day of the week (1 Monday to 7 Sunday) plus four; week 52 and 0 leave the date.
void InternalDeliveryDate() {
  using reading::Head;
  const int week = Head["fa_d_kw"].Int();
  if (week < 1 || week > 51) return;
  const std::string today = Text(v_systemdatum.Get());
  // Also guards the substr below, which takes the year from place 6 of a date such as dd.mm.yyyy
  // and would throw on a text shorter than that.
  if (!document::IsDate(today)) return;
  const std::string year = today.substr(6, 4);
  kvsystem.SetProperty("calendardatetime", ("01.01." + year).c_str());
  kvsystem.SetProperty("calendarcalc", ("Tag + " + std::to_string(7 * week)).c_str());
  const int weekday = kvsystem.IntProperty("dayofweek");
  // Lands on a Wednesday. In a year that begins on a Monday, week 10 gives 1 January plus 70 days,
  // again a Monday; 1 + 4 = 5 days back is the Wednesday of the tenth week.
  kvsystem.SetProperty("calendarcalc", ("Tag - " + std::to_string(weekday + 4)).c_str());
  Head["fa_d_internerliefertermin"].SetText(kvsystem.Property("calendardatetime"));
  // The calendar belongs to the whole program, so it is put back to the working date after the
  // calculation.
  kvsystem.SetProperty("calendardatetime", v_systemdatum.Get());
}

}  // namespace rovazad

namespace reading {

void PartDeliveryHint() {
  // Without a part delivery mark neither the hint line nor the menu entry is touched.
  // fa_nachrueckkehr disables that entry itself and therefore calls this afterwards.
  if (Head["fa_d_teillieferung"].Float() <= 0) return;
  rovazad::Hint(
      " Dieser Auftrag besitzt eine Teillieferungskennung, eine entsprechende Liste ist unter WERKZEUGE ersichtlich...");
  fa_kartei.fa_ml_teillieferungsliste.SetEnabled(true);
}

// For a stored document. The table command goes the other way: it is off here and on for a sheet
// that is not stored, as fa_nachrueckkehr sets it.
void EnableReadCommands() {
  const auto& c = fa_kartei;
  for (const Control* on : {&c.fa_ml_angebot_teilweise, &c.fa_ml_angebot_komplett, &c.fa_ml_druck_vorgang,
                            &c.fa_ml_druckvorschau, &c.fa_ml_teillieferung, &c.fa_ml_werksauftrag1,
                            &c.fa_ml_fertigungsblatt, &c.fa_ml_freigabedrucken, &c.fa_ml_skontoanmahnungdrucken,
                            &c.fa_ml_versandavisierungdrucken, &c.fa_ml_nachfassbriefedrucken,
                            &c.fa_ml_nurspeichern, &c.fa_b_nurspeichern, &c.fa_ml_vorgangkopieren,
                            &c.fa_ml_teil_kopie})
    on->SetEnabled(true);
  c.fa_ml_tabelle.SetEnabled(false);
}

void CurrencyWarning() {
  const std::string currency = HeadText("fa_d_waehrung");
  const std::string home = Text(v_landeswaehrung.Get());
  // Speaks up only for "DM" or "ÖS", and only where that is not the home currency: an order in
  // "DM" passes silently while the home currency is "DM" too.
  if (currency == home || (currency != "DM" && currency != "ÖS")) return;
  // Group 1 is asked to convert the document; the other groups are just told its currency.
  if (Head["fa_d_formulargruppe"].Int() == 1)
    kvlib::Message("Achtung: Dies ist ein alter Auftrag in der Währung: " + currency +
                   "\n\rDieser Auftrag muss von Ihnen auf der Seite ZUSATZ-DATEN auf " + home + " umgestellt werden !");
  else
    kvlib::Message("Achtung: Die Auftragswährung: " + currency + " !");
}

void ToHeadPage(const char* focus) {
  kvsystem.SetProperty("activeform", "FA_Kartei");
  fa_kartei.fa_kartei_register1.SetProperty("activepage", "Auftrags-Stammdaten");
  // Pending window messages are worked through between the page change and the focus, so that the
  // page is up before one of its controls is made active.
  kvsystem.Order("NachrichtenAbarbeiten");
  fa_kartei.SetProperty("activecontrol", focus);
}

// The list's columns and statement start, caption and width; then the from-clause.
void PrepareList(const std::string& caption, int width) {
  kvlib::GL_SQLSuche.SetCaption(caption.c_str());
  // The list's query is closed before it is pointed at the orders' database.
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  // The width is handed over in a global and has to be set before the call that follows.
  v_breite = width;
  Call(gl_sqlfelder_fa_suchen);
}

constexpr const char* kGroupColumns[] = {
    "FA_D_NUMMER;'Nummer';'';'';6",           "FA_D_FORMULARTYP;'Formulartyp';'';'';20",
    "FA_D_DATUM;'Datum';'';'';10",            "FA_D_KURZINHALT;'Kurzinhalt';'';'';45",
    "FA_D_SUMME;'VK-Netto';'';'0,.00';10",    "FA_D_BRUTTOSUMME;'VK-Brutto';'';'0,.00';10",
    "FA_D_VERTRETERNR;'Vertr.Nr';'';'';3",    "FA_D_KW;'KW';'';'00 KW';5",
    "FA_D_FIXTERMIN;'Fixtermin';'';'';10",    "FA_D_WIEDERVORLAGE;'Wiedervorlage';'';'';10"};

// The from-clause, the list, and the chosen row read (after fa_erlaubt when guarded). A group
// list of one customer has columns of its own, which follow the from-clause.
void ShowList(const std::string& from, bool guarded, bool groupColumns = false) {
  if (groupColumns) {
    // Replaces the width PrepareList set, as this list brings its own columns.
    v_breite = 794;
    V_Memo2.Order("leeren");
    for (const char* column : kGroupColumns) V_Memo2.SetProperty("newitem", column);
  }
  V_Memo.SetProperty("newitem", from.c_str());
  if (groupColumns) V_Memo2.Order("schreibeIn SichtbareFelder von SQL_Datei");
  Call(gl_sqlsuche_start);
  // Nothing chosen: the document on the card stays untouched.
  if (!v_auswahl) return;
  if (guarded) {
    // fa_erlaubt gives its answer in v_erlaubt; a refusal ends here, before the chosen row
    // replaces the header.
    Call(fa_erlaubt);
    if (!v_erlaubt) return;
  }
  Call(fa_sql_einlesen);
}

std::string CustomerCaption() { return "Aufträge von " + HeadText("fa_d_name") + " aus Vorgangsdatei suchen"; }

// A group's or a kind's documents, of every customer or of the shown one.
void CodeList(const char* field) {
  // The group or kind comes from the caller in v_zahl5; 0 means none was given and no list opens.
  const int code = v_zahl5;
  if (code == 0) return;
  // The shown header decides the scope: customer 0 lists the documents of all customers, any other
  // number just that customer's.
  const long long customer = Head["fa_d_kundennummer"].Int();
  PrepareList(customer == 0 ? std::string("Aufträge eines Typs aller Kunden aus Vorgangsdatei suchen") : CustomerCaption(),
              791);
  // The field name is compared as std::string, by its text; comparing the two char pointers would
  // not be reliable.
  ShowList(document::DocumentListFrom(document::kOrders, customer, field, code), true,
           customer != 0 && std::string(field) == "FORMULARGRUPPE");
}

}  // namespace reading

namespace rovazad {

// The way in for other lists with a caption and from-clause of their own; the choice goes through
// the same permission check.
void DocumentList(const std::string& caption, const std::string& from) {
  reading::PrepareList(caption, 791);
  reading::ShowList(from, true);
}

// Returns true once the document is read and the card filled. A miss leaves the rest of the card
// alone and shows the given text.
bool ReadDocument(long long number, const std::string& notFound) {
  if (document::ReadHeader(document::kOrders, number)) {
    Call(fa_nacheinlesen);
    return true;
  }
  // The record may still hold the number that was not found, so the one from ShownNumber() is put
  // back.
  reading::Head["fa_d_nummer"].SetInt(static_cast<int>(ShownNumber()));
  Hint(notFound);
  return false;
}

}  // namespace rovazad


KV_PROCEDURE(fa_lesen) {
  Call(fa_erlaubt);
  if (!v_erlaubt) return 0;
  // A typed value reaches its field only when the control is left, so the focus moves to the
  // button before the number is read below.
  rovazad::Focus("FA_B_Lesen");
  v_weiterlesen = false;
  rovazad::ReadDocument(reading::Head["fa_d_nummer"].Int(), " Kein Vorgang unter dieser Nummer gefunden....");
  // Applies after a miss too, where the card has not been refilled and the focus would otherwise
  // stay on the read button.
  if (SameText(fa_kartei.fa_kartei_register1.Property("activepage"), "Auftrags-Stammdaten"))
    fa_kartei.SetProperty("activecontrol", "FA_CB_Formulartyp");
  return 0;
}

KV_PROCEDURE(fa_suchen) {
  const long long customer = reading::Head["fa_d_kundennummer"].Int();
  reading::PrepareList(customer == 0 ? std::string("Vorgänge aus Vorgangsdatei suchen") : reading::CustomerCaption(), 791);
  reading::ShowList(document::DocumentListFrom(document::kOrders, customer), true);
  return 0;
}

// For a single customer this list shows the group columns; the search by FORMULARNR keeps the
// usual ones.
KV_PROCEDURE(fa_suchen_gruppe) {
  reading::CodeList("FORMULARGRUPPE");
  return 0;
}

KV_PROCEDURE(fa_suchen_nr) {
  reading::CodeList("FORMULARNR");
  return 0;
}

// The field search's condition, its values quoted there; an empty one shows nothing.
KV_PROCEDURE(fa_sql_suchliste) {
  const std::string condition = Text(GetCharField("pr_alpha_lang1"));
  // Without a condition the statement would end in a bare "where".
  if (condition.empty()) return 0;
  // Emptied first, so the new statement does not follow lines left from earlier use.
  V_Memo.Order("leeren");
  reading::PrepareList("Suche in einem Feld der Auftragskartei", 791);
  reading::ShowList(" from FA_DATEI where " + condition, false);
  return 0;
}

// The row chosen in a list; one that has gone meanwhile leaves the card as it was.
KV_PROCEDURE(fa_sql_einlesen) {
  // The row gives only its number; the header is then read afresh from the orders, not taken from
  // the list.
  rovazad::ReadDocument(document::NumberOfRow(document::kOrders, "SQL_Datei"), " Kein Vorgang unter dieser Nummer gefunden....");
  return 0;
}

// Expects the header already in Rovazad_Satz. It resets what belonged to the previous document,
// fills the controls, sets the status and ends on the header page.
KV_PROCEDURE(fa_nacheinlesen) {
  const auto& c = fa_kartei;
  rovazad::Hint("");
  kvsystem.Order("NachrichtenAbarbeiten");
  const int number = reading::Head["fa_d_nummer"].Int();
  kvlib::GL_NA_Fenster.TV_LTZ_Rovazad.SetCaption(rovazad::Number(number).c_str());
  const int kind = reading::Head["fa_d_formularnr"].Int();
  // Remembers the total as it was read, before anyone edits it; kinds 10 and 17 count as 0.
  v_fasummealt = kind == 10 || kind == 17 ? 0.0 : rovazad::Cents(reading::Head["fa_d_summe"].Float());
  v_plzbisher = reading::Head["fa_d_plz"].Text();
  reading::ShowLists(true);
  // A document without a clerk gets the current user's sign, but only in the record: nothing is
  // stored here.
  if (reading::HeadText("fa_d_sachbearbeiter").empty()) reading::Head["fa_d_sachbearbeiter"].SetText(v_userzeichen.Get());
  c.gl_cb_kurzzeichen.SetProperty("item", reading::Head["fa_d_sachbearbeiter"].Text());
  c.fa_cb_waehrung.SetProperty("item", reading::Head["fa_d_waehrung"].Text());
  reading::CurrencyCaptions();
  const int quotation = reading::Head["fa_d_angebotsnummer"].Int();
  c.fa_t_angebotsnummer.SetCaption(quotation == 0 ? "" : ("Aus Angebotswesen Nr.: " + rovazad::Number(quotation)).c_str());
  rovazad::ChoiceBoxes();
  // Only kinds 3, 4, 11, 12 and 15 remember their group; 0 stands for the others, so a group from
  // the previous document does not linger.
  const bool keepsGroup = kind == 3 || kind == 4 || kind == 11 || kind == 12 || kind == 15;
  v_formulargruppe_bisher = keepsGroup ? reading::Head["fa_d_formulargruppe"].Int() : 0;
  c.fa_cb_status.SetProperty("item", reading::Head["fa_d_statusvorgang"].Text());
  if (reading::HeadText("fa_d_anrede").empty()) reading::Head["fa_d_anrede"].SetText("Sehr geehrte Damen und Herren,");
  // Marks the card as showing a stored document. The transfer of marked positions insists on this
  // value, and fa_nachrueckkehr reads it to choose its way.
  v_fa_statusvorgang = "VORHANDEN";
  rovazad::SetDocumentIdentity(number);
  rovazad::InternalDeliveryDate();
  Call(fa_neueposition);
  // Overrides the gross caption set by CurrencyCaptions above, now with the home currency. An
  // amount of exactly 1 or less keeps the gross caption.
  if (reading::Head["fa_d_skontoabzug"].Float() > 1) {
    c.fa_t_skontoabzug.SetCaption(("Netto-Skontoabzug " + Text(v_landeswaehrung.Get())).c_str());
    c.fa_d_skontoabzug.SetProperty("hint", "Aus Ihrer Brutto-Skontoeingabe errechneter Nettobetrag.");
  }
  reading::PartDeliveryHint();
  c.t_zahlbetrag.SetCaption("");
  reading::EnableReadCommands();
  Call(ku_partner_erneut_lesen);
  // The memo window shows the document's info text when it has lines.
  V_Memo.Order("LeseAus Memotext von FA_D_AUFTRAGSINFO");
  Call(gl_memofenstertest);
  reading::CurrencyWarning();
  reading::ToHeadPage("FA_CB_Formulartyp");
  kvsystem.SetProperty("cursor", "crStandard");
  return 0;
}

KV_PROCEDURE(fa_nachrueckkehr) {
  const auto& c = fa_kartei;
  Call(fa_posbrowser_datei);
  // A stored document is shown again by the full routine; what follows is for a sheet not yet
  // stored.
  if (SameText(v_fa_statusvorgang, "VORHANDEN")) {
    Call(fa_nacheinlesen);
    return 0;
  }
  reading::ShowLists(false);
  c.fa_cb_status.SetProperty("item", reading::Head["fa_d_statusvorgang"].Text());
  c.gl_cb_kurzzeichen.SetProperty("item", reading::Head["fa_d_sachbearbeiter"].Text());
  c.fa_cb_waehrung.SetProperty("item", reading::Head["fa_d_waehrung"].Text());
  reading::CurrencyCaptions();
  for (const Control* on : {&c.fa_ml_angebot_teilweise, &c.fa_ml_angebot_komplett, &c.fa_ml_tabelle})
    on->SetEnabled(true);
  // These commands work on a stored document, so they stay off for this sheet.
  for (const Control* off : {&c.fa_ml_teillieferungsliste, &c.fa_ml_teillieferung, &c.fa_ml_werksauftrag1,
                             &c.fa_ml_fertigungsblatt, &c.fa_ml_freigabedrucken, &c.fa_ml_skontoanmahnungdrucken,
                             &c.fa_ml_versandavisierungdrucken, &c.fa_ml_nachfassbriefedrucken, &c.fa_b_nurspeichern,
                             &c.fa_ml_vorgangkopieren, &c.fa_ml_teil_kopie, &c.fa_ml_druck_vorgang,
                             &c.fa_ml_druckvorschau})
    off->SetEnabled(false);
  // The customer's price list, "1" when the customer has gone.
  Kunden_Satz["ku_d_preisliste"].SetText("1");
  // The index is chosen before the search, which goes by the customer number put into the record.
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  Kunden_Satz["ku_d_nummer"].SetInt(reading::Head["fa_d_kundennummer"].Int());
  Kunden_Datei.Order("FindePassenden Kunden_Satz");
  Kunden_Datei.SetProperty("field", "KU_D_NUMMER");
  // The search may end on another customer's row, so the number found is compared as well. If it
  // differs, or the file is at its end, price list "1" from above remains.
  if (!Kunden_Datei.BoolProperty("eof") &&
      static_cast<int>(Kunden_Datei.FloatProperty("fieldvalue")) == reading::Head["fa_d_kundennummer"].Int()) {
    Kunden_Datei.SetProperty("field", "KU_D_PREISLISTE");
    Kunden_Satz["ku_d_preisliste"].SetText(Kunden_Datei.Property("fieldtext"));
  }
  Call(fa_neueposition);
  reading::PartDeliveryHint();
  reading::ToHeadPage("FA_D_NUMMER");
  // A header without a kind holds no document worth restoring, so the card starts on a new sheet.
  if (reading::HeadText("fa_d_formulartyp").empty()) Call(fa_neuesblatt);
  return 0;
}
