// Saving the shown document: the save's checks in their order, the header's completion, the
// totals and the exchange rate, the postings decided, then the header written together with
// the customer's turnover change and the postings in one transaction of the document core, the
// credit check, the stock step in a transaction of its own, and the card cleared; and the mail
// to the clerk of a paid payment-in-advance order. The steps that follow the stock (print,
// partial delivery, purchase orders) come with their programs' parts.
#include <cmath>
#include <optional>

#include "Print.h"
#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/Transaction.h"
#include "library/document/DocumentRules.h"
#include "library/document/Header.h"
#include "library/postings/Postings.h"
#include "library/stock/DocumentBooking.h"
#include "sdk/Globals.h"
#include "sdk/Shared.h"
#include "sdk/Sql.h"

using namespace kvmod;
using rovazad::Text;

namespace {

const Record& Head = Rovazad_Satz;

std::string HeadText(const char* name) { return Text(Head[name].Text()); }
int Kind() { return Head["fa_d_formularnr"].Int(); }
int Group() { return Head["fa_d_formulargruppe"].Int(); }
bool SaveOnly() { return SameText(v_alpha5, "SODÄ"); }

// The customer's change that the next header write carries: set by fa_ku_update while the
// save completes the header, taken by the write.
std::optional<document::AddresseeUpdate> g_customerChange;
// The completion found a text longer than its field: the save stops after it.
bool g_tooLong = false;

void Notice(const char* text) {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(text);
  Call(gl_na_fenster_zeigen);
}

// The dates of a write (steps 16 and 22): today for every group but the paid, unless saved
// only; dunning letters keep their date and get today as dunning date; a cancelled document
// keeps its date and loses its follow-up.
void SetDates(const std::string& kept) {
  const bool dated = Group() != 3 && !SaveOnly();
  if (dated) Head["fa_d_datum"].SetText(v_systemdatum.Get());
  if (Kind() == 6 || Kind() == 7 || Kind() == 8) {
    Head["fa_d_datum"].SetText(kept.c_str());
    if (dated) Head["fa_d_mahndatum"].SetText(v_systemdatum.Get());
  }
  if (Kind() == 17) {
    Head["fa_d_wiedervorlage"].SetText("");
    Head["fa_d_datum"].SetText(kept.c_str());
  }
}

bool KindIn(std::initializer_list<int> kinds) {
  for (int k : kinds)
    if (Kind() == k) return true;
  return false;
}

// The change log: "<stamp>=<user>, " before the old entries, kept to the field's 175 places.
void LogChange() {
  Head["fa_d_ltzaenderung"].SetText(kvsystem.Property("datetime"));
  constexpr std::size_t kLogLength = 175;
  std::string log = HeadText("fa_d_ltzaenderung") + "=" + rovazad::Number(v_usernummerorg) + ", " +
                    HeadText("fa_d_ltzveraenderung");
  if (log.size() > kLogLength) log.resize(kLogLength);
  Head["fa_d_ltzveraenderung"].SetText(log.c_str());
}

// Drop shipment and lock marks (steps 6 to 8).
void MarkShipmentAndLock() {
  const int orders = fa_kartei.fa_rg_bestellungen.IntProperty("itemindex");
  if (rovazad::Letter(28) && (orders == 1 || orders == 2) && !SameText(Head["fa_d_intsuchkode"].Text(), "GESPERRT"))
    Head["fa_d_intsuchkode"].SetText("STRECKE");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", RovazadPOS_Datei.Property("databasename"));
  sql::Statement count("Select Count(FA_D_POSLIEFERANT) as VL_Anzahl from FA_POS Where FA_D_POSAUFTRAGSNUMMER= ");
  count.Value(Head["fa_d_nummer"].Int()).Sql(" and FA_D_POSLIEFERANT <> 0");
  SQL_Datei.SetProperty("sqlselect", count.c_str());
  const std::string suppliers = Text(SQL_Datei.Property("_vl_anzahl"));
  SQL_Datei.SetBoolProperty("active", false);
  fa_kartei.gauge1.SetProperty("maxvalue", suppliers.c_str());
  if (suppliers == "0" && rovazad::Letter(28) && SameText(Head["fa_d_intsuchkode"].Text(), "STRECKE"))
    Head["fa_d_intsuchkode"].SetText("");
  if (SameText(Head["fa_d_intsuchkode"].Text(), "GESPERRT")) Head["fa_d_intsuchkode"].SetText("");
  if (rovazad::Letter(22) && Group() == 3) Head["fa_d_intsuchkode"].SetText("GESPERRT");
  if (SameText(Head["fa_d_intsuchkode"].Text(), "GESPERRT") && Kind() == 19) Head["fa_d_intsuchkode"].SetText("");
}

// An equal control number drops the fax number (other programs keep it); then its blanks go.
void CleanFax() {
  if (SameText(v_faxkontrolle, Head["fa_d_telefax"].Text())) Head["fa_d_telefax"].SetText("");
  v_faxkontrolle = "";
  v_zahltext = Head["fa_d_telefax"].Text();
  Call(gl_entferne_leerzeichen);
  Head["fa_d_telefax"].SetText(v_zahltext.Get());
}

void TakeChannel() {
  std::string channel = Text(fa_kartei.fa_rg_druckart.Property("item"));
  if (channel.empty() || (channel == "Fax" && HeadText("fa_d_telefax").empty()) ||
      (channel == "eMail" && HeadText("fa_d_email").empty()))
    channel = "Brief";
  Head["fa_d_brieffax"].SetText(channel.c_str());
}

void TakeLists() {
  const auto& c = fa_kartei;
  Head["fa_d_sprache"].SetText(c.fa_cb_sprache.Text());
  Head["fa_d_versandbedingungen"].SetText(c.fa_cb_versandbedingungen.Text());
  Head["fa_d_waehrung"].SetText(c.fa_cb_waehrung.Text());
  if (Head["fa_d_waehrungskurs"].Float() == 0) Call(fa_waehrung);
  Head["fa_d_zahlungsbedingungen"].SetText(c.fa_cb_zahlungsbedingungen.Text());
  Head["fa_d_zuhaenden"].SetText(c.fa_cb_zuhaenden.Text());
  v_plzbisher = "";
}

void DirectDebitBank() {
  const std::string terms = rovazad::Upper(HeadText("fa_d_zahlungsbedingungen"));
  if (terms.find("BANKEINZUG") == std::string::npos && terms.find("LASTSCHRIFT") == std::string::npos) return;
  const double bank = Head["fa_d_bankleitzahl"].Float();
  if (bank >= 10000000 && bank <= 99999999 && Head["fa_d_bankkontonummer"].Float() >= 1) return;
  kvlib::Message("Bei diesem Vorgang ist keine Bankverbindung vorhanden, sie wird nicht eingezogen, bitte evtl. abändern !");
}

// The clerk's internal mail: recipient's initials in v_zahltext, text in v_universal_alpha.
void MailClerk(const std::string& text) {
  v_zahltext = Head["fa_d_sachbearbeiter"].Text();
  v_universal_alpha = text.c_str();
  Call(gl_tovmail_senden);
}

// Payment in advance, written each time such a paid invoice is (step 4 of the completion).
void PaidInAdvance() {
  const std::string terms = rovazad::Upper(HeadText("fa_d_zahlungsbedingungen"));
  const bool advance = terms.find("VORKASSE") != std::string::npos ||
                       terms.find("PAYMENT IN ADVANCE") != std::string::npos ||
                       Text(fa_kartei.fa_cb_status.Text()) == "wartet auf Vorkasse";
  if (!advance || Text(fa_kartei.fa_cb_formulartyp.Text()) != "Rechnung bezahlt") return;
  MailClerk("Der Vorkasse-Auftrag Nr. " + rovazad::Number(Head["fa_d_nummer"].Int()) + " Firma " + HeadText("fa_d_name") +
            " ist bezahlt worden, bitte weiter bearbeiten.");
}

// Checks 1 to 9, in their order; false with the message shown.
bool Refused() {
  const std::string plz = [] {
    v_zahltext = Rovazad_Satz["fa_d_plz"].Text();
    Call(gl_reinebuchstaben);
    return rovazad::Trimmed(Text(v_zahltext.Get()));
  }();
  const bool foreign = !rovazad::Letter(69) && !plz.empty();
  if (!foreign) {
    Call(fa_test_lieferdatum);
    if (SameText(v_zahltext, "!ABBRUCH!")) return true;
  }
  const auto refuse = [](const char* text) {
    kvlib::Message(text);
    return true;
  };
  if (rovazad::Letter(22) && Group() == 3 && SameText(Head["fa_d_intsuchkode"].Text(), "GESPERRT"))
    return refuse("Ausgetragene Vorgänge können nicht geändert werden....");
  if (rovazad::Letter(38) && Group() != 3 && Group() != 5 && Group() != 6 && Kind() != 12 &&
      HeadText("fa_d_wiedervorlage").empty())
    return refuse("Der Vorgang enthält kein Wiedervorlagedatum, bitte nachtragen und dann erneut speichern.");
  if (rovazad::Letter(48) && Head["fa_d_vertreternr"].Int() < 1)
    return refuse("Der Vorgang enthält keine Vertreter-/Mitarbeiternummer, bitte nachtragen und dann erneut speichern.");
  if (rovazad::Letter(26) && Group() == 2 && v_formulargruppe_bisher == 2 && KindIn({3, 4, 11, 12, 15}) &&
      document::MonthOf(HeadText("fa_d_datum")) != document::MonthOf(Text(v_systemdatum.Get())))
    return refuse("offene Rechnungen nur innerhalb des gleichen Monates wie das Rechnungsdatum änderbar....");
  if (KindIn({14, 15, 16}) && HeadText("fa_d_vertretung").empty())
    return refuse("Sie haben keine Vertretung angegeben, daher kann dieser Vorgang nicht gespeichert werden....");
  if (Head["fa_d_maxpositionen"].Int() < 1)
    return refuse("Sie haben keine Auftragspositionen eingegeben, daher kann dieser Vorgang nicht gespeichert werden....");
  if (Head["fa_d_nummer"].Int() < 1)
    return refuse("Sie haben keine Auftragsnummer angegeben, daher kann dieser Vorgang nicht geändert werden....");
  if (HeadText("fa_d_name").empty())
    return refuse("Sie haben keinen Kundennamen angegeben, sicherheitshalber wird die Speicherung daher abgelehnt....");
  return false;
}

// A document that is not new is saved only under the number it was read or created under:
// a number typed over it would replace another document's header.
bool NumberChanged() {
  if (SameText(v_fa_statusvorgang, "NEU")) return false;
  if (Head["fa_d_nummer"].Int() == rovazad::DocumentIdentity()) return false;
  kvlib::Message("Die Vorgangsnummer wurde geändert, die Speicherung wird daher abgelehnt....");
  return true;
}

// The header's field description, read through the scratch list V_SBFMemo.
std::string HeaderFieldDesc() {
  V_SBFMemo.Order("leeren");
  V_SBFMemo.Order("LeseAus FieldDesc von Rovazad_Satz");
  std::string desc;
  const int lines = V_SBFMemo.IntProperty("itemcount");
  for (int i = 0; i < lines; ++i) {
    V_SBFMemo.SetIntProperty("itemindex", i);
    desc += Text(V_SBFMemo.Property("item")) + "\n";
  }
  V_SBFMemo.Order("leeren");
  return desc;
}

// A text longer than its field (a list's text taken into the header, say) would fail the
// totals' copy into the positions and the header's write: the save is refused before them.
bool TextTooLong() {
  const auto overlong = document::FirstOverlongText(
      HeaderFieldDesc(), [](const std::string& field) { return Text(Head[field.c_str()].Text()); });
  if (!overlong) return false;
  const std::string name = overlong->field.rfind("FA_D_", 0) == 0 ? overlong->field.substr(5) : overlong->field;
  kvlib::Message("Der Eintrag im Feld " + name + " ist länger als " + std::to_string(overlong->places) +
                 " Zeichen, die Speicherung wird daher abgelehnt....");
  return true;
}

// The budget is shown after the write, rounded, from the customer's row as it is now.
void BudgetExhausted(long long customer) {
  const auto stored = document::StoredBudget(document::kOrders, customer);
  if (!stored || stored->budget >= 0) return;
  v_rundung = stored->budget;
  Call(gl_zahlrunden);
  kvlib::Message("Das Kundebudget von " + stored->name + " ist erschöpft. Der aktuelle Betrag lautet:  " +
                 Text(v_zahltext.Get()) + " " + Text(v_landeswaehrung.Get()));
}

}  // namespace

KV_PROCEDURE(fa_summe) {
  Notice(" Errechne neue Auftragssummen, bitte warten... ");
  // Each position's sum is stored at once: in one transaction they cost one commit, and a
  // failure leaves the positions as they were.
  kvlib::InTransaction(Text(RovazadPOS_Datei.Property("databasename")), [] { Call(gm_fa_summe); });
  kvsystem.SetProperty("cursor", "crStandard");
  kvlib::GL_NA_Fenster.SetVisible(false);
  return 0;
}

// A currency outside the twelve takes the rate 1, as a rate of 0 does.
KV_PROCEDURE(fa_waehrung) {
  const std::string currency = HeadText("fa_d_waehrung");
  double rate = 0;
  if (const char* field = document::CurrencyRateField(currency)) {
    kvlib::ProtabVisit visit;
    if (visit.Position(6)) rate = visit.Value(field);
  }
  Head["fa_d_waehrungskurs"].SetFloat(rate == 0 ? 1.0 : rate);
  fa_kartei.fa_t_skontoabzug.SetCaption(("Brutto-Skontoabzug " + currency).c_str());
  return 0;
}

// The customer's change is carried by the save's header write; what is read here is the
// customer's number and its row.
KV_PROCEDURE(fa_ku_update) {
  g_customerChange.reset();
  Notice(" Update Kunden, bitte warten... ");
  const int customer = Head["fa_d_kundennummer"].Int();
  Kunden_Satz["ku_d_nummer"].SetInt(customer);
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  Kunden_Datei.Order("FindePassenden Kunden_Satz");
  Kunden_Datei.SetProperty("field", "KU_D_NUMMER");
  if (Kunden_Datei.BoolProperty("eof") || Kunden_Datei.FloatProperty("fieldvalue") != customer) {
    Kunden_Satz["ku_d_nummer"].SetInt(customer);
    rovazad::Hint(" Kunden einlesen: Es exsitiert keine Adresse (mehr) unter dieser Nummer !");
    return 0;
  }
  const document::CustomerChange change = document::TurnoverChange(
      Group(), Kind(), v_fasummealt, Head["fa_d_summe"].Float(), rovazad::Letter(49));
  g_customerChange = document::AddresseeUpdate{customer, change, HeadText("fa_d_ltzaenderung").substr(0, 10)};
  return 0;
}

KV_PROCEDURE(fa_vorschreiben) {
  if (Head["fa_d_code3"].Int() < 1) Head["fa_d_code3"].SetInt(0);
  const std::string kept = HeadText("fa_d_datum");
  if (Head["fa_d_fibukonto_kunde"].Int() < 1) Head["fa_d_fibukonto_kunde"].SetInt(Head["fa_d_kundennummer"].Int());
  for (const char* number : {"fa_d_bankkontonummer", "fa_d_bankleitzahl"})
    if (Head[number].Float() < 1) Head[number].SetFloat(0);
  Head["fa_d_rabatt"].SetFloat(rovazad::Cents(Head["fa_d_rabatt"].Float()));
  Head["fa_d_auftragvom"].SetText(fa_kartei.fa_cb_auftragvom.Text());
  LogChange();
  PaidInAdvance();
  Head["fa_d_formulartyp"].SetText(fa_kartei.fa_cb_formulartyp.Text());
  Call(fa_formulartypkodieren);
  MarkShipmentAndLock();
  CleanFax();
  if (HeadText("fa_d_erfasstam").empty()) Head["fa_d_erfasstam"].SetText(kvsystem.Property("datetime"));
  if (HeadText("fa_d_anrede").empty()) Head["fa_d_anrede"].SetText("Sehr geehrte Damen und Herren,");
  TakeChannel();
  if (HeadText("fa_d_zorimport") == "UNGEPRÜFT") Head["fa_d_zorimport"].SetText("");
  TakeLists();
  g_tooLong = TextTooLong();
  if (g_tooLong) return 0;
  const int labels = Head["fa_d_etikettanzahl"].Int();
  if (labels < 1 || labels > 99) Head["fa_d_etikettanzahl"].SetInt(1);
  Head["fa_d_ausdruckstatus"].SetText("J");
  SetDates(kept);
  // Not while the first position creates the header: the totals would empty the position
  // being stored, and a document without stored positions has no margin yet.
  if (rovazad::Letter(50) && !SameText(v_fa_statusvorgang, "AUTOANLAGE")) Call(fa_vertreterprozente_ermitteln);
  g_customerChange.reset();
  if (!SameText(v_fa_statusvorgang, "AUTOANLAGE")) {
    Call(fa_summe);
    Call(fa_ku_update);
  }
  if (rovazad::Letter(39) && Head["fa_d_summe"].Float() != v_fasummealt && SaveOnly()) {
    kvlib::Message(
        "Sie haben eine Änderung der Auftragssumme vorgenommen, aufgrund der Einstellungen in der "
        "Programmsteuertabelle ist eine Speicherung ohne Ausdruck nicht möglich, Funktion wurde ausser Kraft gesetzt "
        "und auf normales Speichern umgestellt.");
    v_alpha5 = "";
  }
  if (SaveOnly() || KindIn({5, 13, 14, 15, 16, 17, 19})) Head["fa_d_ausdruckstatus"].SetText("N");
  if (Group() == 3 && HeadText("fa_d_zahldatum").empty() && !SaveOnly()) Head["fa_d_zahldatum"].SetText(v_systemdatum.Get());
  SetDates(kept);
  if (rovazad::Letter(40) && KindIn({5, 13, 16})) Head["fa_d_wiedervorlage"].SetText("");
  DirectDebitBank();
  return 0;
}

// Exported for the card's users; no procedure of the program calls it.
KV_PROCEDURE(fa_freigabe_melden) {
  const std::string terms = rovazad::Upper(HeadText("fa_d_zahlungsbedingungen"));
  const std::size_t at = terms.find("VORKASSE");
  v_zahl1 = at == std::string::npos ? 0 : static_cast<int>(at) + 1;
  if (v_zahl1 <= 0 && HeadText("fa_d_statusvorgang") != "wartet auf Vorkasse") return 0;
  MailClerk("Der Auftrag Nr. " + rovazad::Number(Head["fa_d_nummer"].Int()) + " Firma " + HeadText("fa_d_name") +
            " ist bezahlt worden, bitte weiter bearbeiten");
  return 0;
}

KV_PROCEDURE(fa_speichern) {
  if (Refused() || NumberChanged()) return 0;
  if (SameText(v_fa_statusvorgang, "NEU")) {
    v_zahltext = "";
    Call(fa_test_vorhanden);
    if (SameText(v_zahltext, "ERROR")) return 0;
  }
  Call(fa_vorschreiben);
  if (g_tooLong) return 0;
  kvlib::postings::HeldPostings postings;
  Call(fa_fibu_schreiben);
  Notice(" Speichere Auftrag, bitte warten... ");
  const std::string number = rovazad::Number(Head["fa_d_nummer"].Int());
  kvlib::GL_NA_Fenster.TV_LTZ_Rovazad.SetCaption(number.c_str());
  kvlib::GL_NA_Fenster.TV_LTZ_FA_Speicherung.SetCaption(number.c_str());
  if (rovazad::Letter(66)) Call(gl_letztedaten);
  if (Group() == 3 || Kind() == 17) Head["fa_d_code3"].SetInt(0);
  if (Head["fa_d_code3"].Int() == 1) {
    v_fa_statuspositionen = "GEÄNDERT";
    Head["fa_d_code3"].SetInt(0);
  }
  const std::optional<document::AddresseeUpdate> customer = g_customerChange;
  g_customerChange.reset();
  document::WriteHeader(document::kOrders, Head["fa_d_nummer"].Int(), rovazad::NoSql(), customer,
                        [&](const std::string& alias) { postings.Write(alias); });
  v_fa_statusvorgang = "GESPEICHERT";
  rovazad::SetDocumentIdentity(Head["fa_d_nummer"].Int());
  if (customer && customer->change.budget != 0) BudgetExhausted(customer->number);
  if (Group() < 3) Call(fa_bonitaet);
  if (Group() == 3 || Kind() == 17) {
    Head["fa_d_code3"].SetInt(33);
    Call(fa_bonitaet);
    Head["fa_d_code3"].SetInt(0);
  }
  if (Head["fa_d_code3"].Int() != 55) {
    kvlib::stock::DocumentStep stock;
    if (KindIn({1, 2, 3, 4, 9, 10, 12, 13, 17, 19, 20})) Call(fa_la_stornieren);
    if (KindIn({1, 2, 3, 4, 9, 12, 13, 19, 20})) Call(fa_la_abbuchen);
    stock.Finish();
  }
  if (!SaveOnly()) printing::AskAfterSave();
  if (!SaveOnly() && v_famaxposoriginal > 0) Call(fa_teillieferung_abschliessen);
  const int purchaseOrders = fa_kartei.fa_rg_bestellungen.IntProperty("itemindex");
  if (purchaseOrders == 1 || purchaseOrders == 2) Call(fa_bestellungen);
  if (!v_ende) Call(fa_neuesblatt);
  return 0;
}

namespace rovazad {

std::optional<document::AddresseeUpdate> TakeCustomerChange() {
  std::optional<document::AddresseeUpdate> change = g_customerChange;
  g_customerChange.reset();
  return change;
}

}  // namespace rovazad

namespace {

void Save(bool only) {
  fa_kartei.fa_b_speichern.SetEnabled(false);
  fa_kartei.fa_ml_speichern.SetEnabled(false);
  if (only) v_alpha5 = "SODÄ";
  Call(fa_speichern);
  if (only) v_alpha5 = "";
  fa_kartei.fa_b_speichern.SetEnabled(true);
  fa_kartei.fa_ml_speichern.SetEnabled(true);
}

}  // namespace

KV_ON(fa_kartei, fa_b_speichern, Klick) {
  Save(false);
  return 0;
}

KV_ON(fa_kartei, fa_ml_speichern, Klick) {
  Save(false);
  return 0;
}

KV_ON(fa_kartei, fa_b_nurspeichern, Klick) {
  Save(true);
  return 0;
}

KV_ON(fa_kartei, fa_ml_nurspeichern, Klick) {
  Save(true);
  return 0;
}
