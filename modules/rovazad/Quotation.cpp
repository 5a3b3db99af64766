// A customer quotation made from the shown order: all its positions, or those the user
// marked, written into the quotation tables under the next quotation number, totalled, and
// the offer to change over to the quotation program. The order itself stays as it is.
#include <string>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/Chain.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/Protab.h"
#include "library/Transaction.h"
#include "library/document/DocumentRules.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;
using rovazad::Text;

// Turns the order held in the shared records into a new quotation. The menu command for the whole
// order and the dialog for marked positions both leave their choice in v_alpha1 and call
// fa_an_erstellen, which takes a number, fills the quotation header and opens a transaction.
// Inside it the chosen position procedure writes its rows, the totals are made and the header is
// stored last. Data passes through the global records instead of parameters, so the header record
// must be filled before the first position is written: each position takes its number and customer
// from there.
KV_EXTERN_PROCEDURE(fa_an_erstellen);

namespace quotation {

// The quotation area's row of PROTAB: its counter numbers the quotations.
constexpr int kQuotationRow = 9;

// These four are references to the program's shared record buffers, not copies: as soon as a row
// is read into RovazadPOS_Satz, Pos shows the new row.
const Record& Head = Rovazad_Satz;
const Record& Pos = RovazadPOS_Satz;
const Record& Offer = Anfrage_Satz;
const Record& OfferPos = AnfragePOS_Satz;

// Settings letter 17 as the order row had it before the quotation cleared the settings.
bool g_dropPurchaseText = false;

// The window stays up after the call; fa_an_erstellen hides it once the number has been taken.
void Notice(const std::string& text) {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(text.c_str());
  Call(gl_na_fenster_zeigen);
}

// The order's header fields of the same names.
constexpr const char* kSameHeaderFields[] = {
    "kundennummer",     "suchkode",          "name",           "abteilung",           "zuhaenden",
    "plzpostfach",      "postfachnr",        "plz",            "ort",                 "strasse",
    "branche",          "zahlungsbedingungen", "waehrungskurs", "mwst1",              "mwst2",
    "mwst3",            "mwstjn",            "sachbearbeiter", "bankkontonummer",     "bankleitzahl",
    "bankname",         "sprache",           "vertretungsprozente", "vertreterprozente", "vertreternr",
    "vertreternr2",     "vertretung",        "anrede",         "identnr",             "waehrung",
    "versandbedingungen", "telefax",         "kurzinhalt",     "fibukonto_kunde",     "auftragsinfo"};

// The order position's fields of the same names.
constexpr const char* kSamePositionFields[] = {
    "posstueckzahl",     "posartikelnummer",     "pospreis",         "posekpreis",       "posekpreis2",
    "pospreisgruppe",    "posbranche",           "posvertreternr",   "posprovisionprozente",
    "posvertreternr2",   "posprovisionprozent2", "poslieferant",     "posprovision",     "posskonto",
    "posrabatt",         "posrabatt2",           "posrabatt3",       "posmwst",          "possumme",
    "poswaehrungskurs",  "posveredler",          "poslieferschein",  "posartnrlieferant",
    "posselektionskode1", "posselektionskode2",  "posselektionskode3", "posbezeichnung"};

// Joins a table prefix to a bare field name, so one list entry serves both sides: "plz" gives
// "fa_d_plz" to read from and "an_d_plz" to write to.
std::string Named(const char* prefix, const char* field) { return std::string(prefix) + field; }

// Through the named variables, which carry each field in its own type.
void Copy(const std::string& from, const std::string& to) { SetCharField(to.c_str(), GetCharField(from.c_str())); }

// The quotation's first reference line: the first entry of AN_UEB_D.TAB, loaded into the
// card's reference list, which then gets the order's list back. No file: no line.
std::string FirstReferenceLine() {
  // The file names are appended directly, so v_alias has to end with its path separator.
  const std::string dir = Text(v_alias.Get());
  const std::string file = dir + "AN_UEB_D.TAB";
  if (!kvlib::FileExists(file)) return "";
  const Control& list = fa_kartei.fa_cb_auftragvom;
  // Kept because loading another file into the list disturbs what the card shows; it is set again
  // after the order's own list is back.
  const std::string shown = Text(list.Text());
  list.Order(("LadeDatei " + file).c_str());
  list.SetIntProperty("itemindex", 0);
  // Must be read before the next load replaces the entries.
  const std::string first = Text(list.Property("item"));
  list.Order(("LadeDatei " + dir + "FA_UEB_D.TAB").c_str());
  list.SetText(shown.c_str());
  return first;
}

// Expects the quotation record emptied and the order still in Rovazad_Satz. It only fills the
// record; the row is stored at the end of fa_an_erstellen, after the positions and totals have
// added their values.
void SetHeader(int number) {
  Offer["an_d_nummer"].SetInt(number);
  for (const char* field : kSameHeaderFields) Copy(Named("fa_d_", field), Named("an_d_", field));
  // Not part of the name list: the value is read as a floating number and cut to a whole one, 7.9
  // becoming 7.
  Offer["an_d_vertreterprozente2"].SetInt(static_cast<int>(Head["fa_d_vertreterprozente2"].Float()));
  Offer["an_d_formulartyp"].SetText("Kundenanfrage (unerledigt)");
  Offer["an_d_formularnr"].SetInt(1);
  Offer["an_d_formulargruppe"].SetInt(1);
  Offer["an_d_von_auftragsnummer"].SetInt(Head["fa_d_nummer"].Int());
  Offer["an_d_ltzaenderung"].SetText(v_systemdatum.Get());
  Offer["an_d_datum"].SetText(v_systemdatum.Get());
  Offer["an_d_erfasstam"].SetText(kvsystem.Property("datetime"));
  Offer["an_d_auftragvom"].SetText(FirstReferenceLine().c_str());
  Offer["an_d_fixtermin"].SetText("");
  Offer["an_d_kw"].SetInt(0);
  const std::string channel = Text(fa_kartei.fa_rg_druckart.Property("item"));
  // Uses the fax number copied by the loop above, so it has to come after it. Without a chosen
  // channel or without a fax number the quotation goes out as "Brief"; otherwise the card's
  // channel is taken as it stands.
  const bool letter = channel.empty() || Text(Offer["an_d_telefax"].Text()).empty();
  Offer["an_d_brieffax"].SetText(letter ? "Brief" : channel.c_str());
}

// The position in RovazadPOS_Satz as quotation position n.
void WritePosition(int n) {
  const int number = Offer["an_d_nummer"].Int();
  // The record is reused for each position; without emptying it, fields not set below would carry
  // over from the position before.
  OfferPos.Order("LöscheFeldInhalte");
  OfferPos["an_d_posnummer"].SetInt(n);
  // When no key can be formed, an empty one is stored and the position is written all the same.
  const std::string key = document::PositionKey(number, n, Text(v_poszeichen.Get())).value_or("");
  OfferPos["an_d_posschluessel"].SetText(key.c_str());
  OfferPos["an_d_posauftragsnummer"].SetInt(number);
  OfferPos["an_d_poskundennummer"].SetInt(Offer["an_d_kundennummer"].Int());
  for (const char* field : kSamePositionFields) Copy(Named("fa_d_", field), Named("an_d_", field));
  // The purchase text is left out of the name list because its two field names differ and because
  // the saved setting can suppress it.
  OfferPos["an_d_posbe_bezeichnung"].SetText(g_dropPurchaseText ? "" : Pos["fa_d_posbebezeichnung"].Text());
  OfferPos["an_d_posdatum"].SetText(v_systemdatum.Get());
  OfferPos["an_d_poskw"].SetInt(0);
  // The copy above has just put a zero into these fields; the order afterwards turns it into NULL,
  // so "none given" is not stored as the number 0.
  if (Pos["fa_d_posstueckzahl"].Int() == 0) kvsystem.Order("NULL AN_D_POSSTUECKZAHL");
  if (Pos["fa_d_poslieferant"].Int() == 0) kvsystem.Order("NULL AN_D_POSLIEFERANT");
  if (Pos["fa_d_posveredler"].Int() == 0) kvsystem.Order("NULL AN_D_POSVEREDLER");
  AnfragePOS_Datei.Order("SchreibeNeuAus AnfragePOS_Satz");
}

// The positions are walked with the article browser detached, so that it does not follow.
class BrowserDetached {
public:
  // The member is initialised before the body runs, so the old file name is saved before it is
  // overwritten.
  BrowserDetached() : m_file(Text(fa_kartei.fa_akbrowser1.Property("datafilename"))) {
    fa_kartei.fa_akbrowser1.SetProperty("datafilename", "");
  }
  // Runs on every way out of the block, an exception during writing included, so the browser gets
  // its file back.
  ~BrowserDetached() { fa_kartei.fa_akbrowser1.SetProperty("datafilename", m_file.c_str()); }
  // A copy would restore the browser a second time, so copying is ruled out.
  BrowserDetached(const BrowserDetached&) = delete;
  BrowserDetached& operator=(const BrowserDetached&) = delete;

private:
  std::string m_file;
};

bool Exists(int number) {
  // The shared search query is closed before its database and statement change, and closed again
  // once the answer is read.
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", Anfrage_Datei.Property("databasename"));
  sql::Statement select("Select AN_D_NUMMER from AN_DATEI Where AN_D_NUMMER= ");
  select.Value(number);
  SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
  // A result that stands at its end straight away has no row, which means the number is free.
  const bool exists = !SQL_Suchdatei.BoolProperty("eof");
  SQL_Suchdatei.SetBoolProperty("active", false);
  return exists;
}

// The next quotation number, or 0 after the message why there is none: no row 9, or a
// number taken already (then it is gone, as the counter moved on).
int TakeNumber() {
  const Protab protab(PROTAB_Datei, Protab_Satz, SQL_Datei, SQL_Query, kvsystem);
  if (!protab.Read(kQuotationRow)) {
    kvlib::Message("Die Programm-Steuerdatei enthält keinen Angebotszähler (Zeile 9), daher kann kein Angebot "
                   "erstellt werden....");
    return 0;
  }
  const int number = protab.NextNumber(kQuotationRow);
  // The check comes after the counter has moved, so a collision costs one number and the next
  // attempt tries the following one.
  if (!Exists(number)) return number;
  kvlib::Message("Es exsitiert schon ein Angebot unter der Nummer " + rovazad::Number(number) +
                 ". Die Speicherung wird daher abgelehnt....  ");
  return 0;
}

bool AskChange(int number) {
  Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  Haupt_Dialog1.SetProperty("messagedialogtype", "mdInformation");
  Haupt_Dialog1.SetProperty("buttons", "mbJa mbNein");
  Haupt_Dialog1.SetCaption(("Der Vorgang wurde als Angebot Nr. " + rovazad::Number(number) +
                            " erstellt. Möchten Sie nun in das Angebotswesen wechseln ?")
                               .c_str());
  Haupt_Dialog1.Order("StarteDialog");
  // Only an explicit "daNein" counts as no; any other result of the dialog leads to the change of
  // program.
  return !SameText(Haupt_Dialog1.Property("messagereturn"), "daNein");
}

}  // namespace quotation

using namespace quotation;

// Walks the order's positions from the first to the end and numbers them afresh from 1, whatever
// numbers they had. An order without positions writes none and gets 0 as its highest position.
KV_PROCEDURE(fa_an_pos_komplett) {
  int n = 0;
  Call(fa_database_posbereich);
  {
    const BrowserDetached detached;
    AnfragePOS_Datei.SetIndexName("AN_D_POSSCHLUESSEL");
    // The positions are reached through the component named in v_datendatei, so the same loop
    // serves whichever data source is in use.
    kv4::Component* positions = GetCompPointer(v_datendatei.Get());
    SetProperty("order", positions, "Erster");
    while (GetBoolProperty("eof", positions) != 1) {
      SetProperty("order", positions, "LeseIn RovazadPOS_Satz");
      WritePosition(++n);
      SetProperty("order", positions, "Nächster");
    }
    // Set only in the record; it reaches the table because the header is stored after the
    // positions.
    Offer["an_d_maxpositionen"].SetInt(n);
    if (rovazad::NoSql()) RovazadPOS_Datei.SetProperty("range", "");
  }
  return 0;
}

// Walks the marked rows of the selection browser by their index until "gefunden" is no longer 1.
// v_zahl2 holds the number of the next quotation position throughout.
KV_PROCEDURE(fa_an_pos_teile) {
  const BrowserDetached detached;
  const Control& browser = FA_AN_Teiluebertragung.fa_an_posauswahl_browser;
  browser.SetVisible(false);
  v_zahl2 = 1;
  browser.SetIntProperty("selectindex", 0);
  AnfragePOS_Datei.SetIndexName("AN_D_POSSCHLUESSEL");
  // Drops the order's short text that SetHeader copied; the loop refills it from the positions
  // taken over.
  Offer["an_d_kurzinhalt"].SetText("");
  while (GetBoolField("gefunden") == 1) {
    SetBoolField("eindeutig", 0);
    Call(fa_database_vorwaertslesen);
    if (Text(Offer["an_d_kurzinhalt"].Text()).empty()) {
      const std::string text = Text(Pos["fa_d_posbezeichnung"].Text());
      // Only the first line is used: "Becher\r\nrot" gives "Becher". Without a line break
      // find_first_of returns npos and the whole text is taken. A position with an empty text
      // leaves the field empty, so the next one is tried.
      Offer["an_d_kurzinhalt"].SetText(text.substr(0, text.find_first_of("\r\n")).c_str());
    }
    WritePosition(v_zahl2);
    v_zahl2 = v_zahl2 + 1;
    browser.SetIntProperty("selectindex", browser.IntProperty("selectindex") + 1);
  }
  // The counter is one ahead: after three marked rows it stands at 4, and 3 is stored.
  Offer["an_d_maxpositionen"].SetInt(v_zahl2 - 1);
  return 0;
}

KV_PROCEDURE(fa_an_teiluebertragung_start) {
  // fa_nacheinlesen sets this status when a stored document has been read onto the card.
  if (!SameText(v_fa_statusvorgang, "VORHANDEN")) {
    kvlib::Message("Sie müssen zuerst den Vorgang neu eingelesen und noch keine Änderungen angebracht haben. Bitte "
                   "lesen Sie den gewünschten Vorgang nocheinmal ein, und rufen erneut die Teilübertragungsfunktion "
                   "auf.");
    return 0;
  }
  const auto& dialog = FA_AN_Teiluebertragung;
  dialog.fa_an_posauswahl_browser.SetProperty("datafilename", rovazad::NoSql() ? "RovazadPOS_DATEI" : "SQL_POSDATEI");
  dialog.fa_an_t_posauswahl2.SetCaption("Keine Position markiert");
  dialog.fa_an_posauswahl_browser.SetVisible(true);
  dialog.fa_an_b_posauswahl_ok.SetEnabled(false);
  // Emptied before the dialog opens, so a value left from an earlier run cannot start a transfer;
  // only "TEIL" set meanwhile goes on.
  v_alpha1 = "";
  dialog.Order("ExklusivAnzeigen");
  if (SameText(v_alpha1, "TEIL")) Call(fa_an_erstellen);
  return 0;
}

// Expects "KOMPLETT" or "TEIL" in v_alpha1 and the order in Rovazad_Satz.
KV_PROCEDURE(fa_an_erstellen) {
  const std::string order = rovazad::Number(Head["fa_d_nummer"].Int());
  Notice(" Erzeuge Angebot von Auftrag Nr. " + order + ".... ");
  // Has to be read before the settings record is emptied below.
  g_dropPurchaseText = rovazad::Letter(17);
  OfferPos.Order("LöscheFeldInhalte");
  Offer.Order("LöscheFeldInhalte");
  const int number = TakeNumber();
  Protab_Satz.Order("LöscheFeldinhalte");
  kvlib::GL_NA_Fenster.SetVisible(false);
  if (number == 0) {
    // The card goes on with the order: its settings are read again.
    Call(fa_protab_lesen);
    return 0;
  }
  SetHeader(number);
  // Positions, totals and header stand or fall together.
  kvlib::InTransaction(Text(AnfragePOS_Datei.Property("databasename")), [&] {
    if (SameText(v_alpha1, "KOMPLETT")) Call(fa_an_pos_komplett);
    else if (SameText(v_alpha1, "TEIL")) Call(fa_an_pos_teile);
    Call(gm_an_summe);
    Anfrage_Datei.SetIndexName("AN_D_NUMMER");
    // Comes last because the position procedures and the totals still change the header record.
    Anfrage_Datei.Order("SchreibeNeuAus Anfrage_Satz");
  });
  v_zahl1 = number;
  if (!AskChange(number)) {
    Call(fa_neuesblatt);
    return 0;
  }
  fa_kartei.fa_kartei_register1.SetProperty("activepage", "Anfrage-Stammdaten");
  v_kundenauftragnr = -7777;
  // When the other program cannot be started, the card ends on a new sheet, just as after a "no".
  if (!kvlib::ChainTo("ROVAZAD", "ANFRAGE")) Call(fa_neuesblatt);
  return 0;
}

KV_ON(fa_kartei, fa_ml_angebot_komplett, Klick) {
  if (!kvlib::Confirmed("Sind Sie sicher, daß Sie diesen Vorgang komplett auf die neueste derzeitige laufende "
                        "Angebotsnummer übertragen möchten ? "))
    return 0;
  v_alpha1 = "KOMPLETT";
  Call(fa_an_erstellen);
  return 0;
}
