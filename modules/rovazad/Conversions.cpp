// One document made out of another inside the order tables: the shown document moved onto an
// open collective invoice of its customer and cancelled, copied under the next number, its
// marked positions offered for a partial copy or delivery, and the source of a saved partial
// delivery reduced and closed. The writes go through the document core, each in one
// transaction; questions and messages come before or after them.
#include <optional>
#include <string>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/Transaction.h"
#include "library/document/Conversions.h"
#include "library/document/DocumentRules.h"
#include "library/document/Positions.h"
#include "library/document/Header.h"
#include "library/stock/DocumentBooking.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;
using rovazad::Text;

namespace conversions {

// Head and Pos are the shared records of the card, not copies. The procedures called below work on
// the same records, so values needed after such a call are first put into locals.
const Record& Head = Rovazad_Satz;
const Record& Pos = RovazadPOS_Satz;

std::string HeadText(const char* field) { return Text(Head[field].Text()); }
std::string Mark() { return Text(v_poszeichen.Get()); }

// The window stays up while the work goes on. A further call just changes its text, and NoticeOff
// has to take it away at the end.
void Notice(const std::string& text) {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(text.c_str());
  Call(gl_na_fenster_zeigen);
}
void NoticeOff() { kvlib::GL_NA_Fenster.SetVisible(false); }

// A conversion starts from a document read and unchanged.
bool Unchanged(const char* refusal) {
  // Any other status is refused with the caller's message, among them "GEÄNDERT" and "ERSTANLAGE",
  // which this file sets or tests itself.
  if (SameText(v_fa_statusvorgang, "VORHANDEN")) return true;
  kvlib::Message(refusal);
  return false;
}

// Every position 1 … count of the document is there; a gap would copy the wrong rows.
bool Contiguous(long long document, int count) {
  // A document without positions has no gap, so it passes without a query.
  if (count < 1) return true;
  const auto missing = document::MissingPosition(document::kOrders, document, 1, count, Mark());
  if (!missing) return true;
  kvlib::Message("Die Position Nr. " + rovazad::Number(*missing) +
                 " fehlt in diesem Vorgang, die Positionen wurden nicht umnummeriert.");
  return false;
}

// The stored position count of a document; 0 when it has no header.
int StoredCount(long long number) {
  // The shared query is closed before its database is changed, and closed again at the end so that
  // the next user finds it inactive.
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  sql::Statement select("Select FA_D_MAXPOSITIONEN from FA_DATEI Where FA_D_NUMMER= ");
  select.Value(static_cast<std::int64_t>(number));
  SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
  int count = 0;
  // The end of file is tested before the field is read: with no row there is no value to fetch,
  // and the count stays 0.
  if (!SQL_Suchdatei.BoolProperty("eof")) {
    SQL_Suchdatei.SetProperty("field", "FA_D_MAXPOSITIONEN");
    count = static_cast<int>(SQL_Suchdatei.FloatProperty("fieldvalue"));
  }
  SQL_Suchdatei.SetBoolProperty("active", false);
  return count;
}

// The customer's collective invoices in the search list; the chosen one's number, 0 when
// the list was cancelled.
long long ChosenCollectiveInvoice() {
  // Offers documents with the status 'Sammelrechnung' in group 2 for the customer in the header,
  // newest date first.
  kvlib::GL_SQLSuche.SetCaption("Wählen Sie eine Sammelrechnung dieses Kunden aus");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  v_breite = 764;
  Call(gl_sqlfelder_fa_kw);
  sql::Statement from(" from FA_DATEI where ((FA_D_STATUSVORGANG = 'Sammelrechnung') and (FA_D_KUNDENNUMMER = ");
  from.Value(static_cast<std::int64_t>(Head["fa_d_kundennummer"].Int()));
  from.Sql(") and (FA_D_Formulargruppe = 2)) order by FA_D_DATUM desc");
  // The from clause is added to V_Memo after gl_sqlfelder_fa_kw has run, and the search starts
  // with the memo's text complete. The order of these calls must stay.
  V_Memo.SetProperty("newitem", from.c_str());
  Call(gl_sqlsuche_start);
  if (!v_auswahl) return 0;
  // The number is taken from the row on which the search left SQL_Datei, so it has to be read
  // before that query is used again.
  SQL_Datei.SetProperty("field", "FA_D_NUMMER");
  return static_cast<long long>(SQL_Datei.FloatProperty("fieldvalue"));
}

// The old currency a copy in group 1 must be changed from.
void OldCurrencyWarning() {
  // This just tells the user and converts nothing. With EUR as the home currency a group 1
  // document in DM gets the message; where DM itself is the home currency it stays quiet.
  const std::string currency = HeadText("fa_d_waehrung");
  const std::string home = Text(v_landeswaehrung.Get());
  if (currency == home || (currency != "DM" && currency != "ÖS") || Head["fa_d_formulargruppe"].Int() != 1) return;
  kvlib::Message("Achtung: Dies ist ein alter Auftrag in der Währung: " + currency + "\n\r" +
                 "Dieser Auftrag muss von Ihnen auf der Seite ZUSATZ-DATEN auf " + home + " umgestellt werden !");
}

// The header fields a copy sets before its header is written.
void CopyHeaderFields() {
  // Changes the record in memory. Fields not named here, such as the customer and the currency,
  // keep the source's values and so pass into the copy.
  Head["fa_d_datum"].SetText(v_systemdatum.Get());
  Head["fa_d_erfasstam"].SetText(kvsystem.Property("datetime"));
  kvsystem.Order("NULL FA_D_KW");
  for (const char* empty : {"fa_d_zahldatum", "fa_d_mahndatum", "fa_d_intsuchkode", "fa_d_ltzveraenderung"})
    Head[empty].SetText("");
  for (const char* zero : {"fa_d_skontoabzug", "fa_d_skontobrutto", "fa_d_summe", "fa_d_eksumme"})
    Head[zero].SetFloat(0);
  // The rates come from the PROTAB record as it is now loaded, not from the source, so a copy of
  // an old document gets the present ones.
  Head["fa_d_mwst1"].SetFloat(Protab_Satz["protab_zahl1"].Float());
  Head["fa_d_mwst2"].SetFloat(Protab_Satz["protab_zahl2"].Float());
  Head["fa_d_mwst3"].SetFloat(Protab_Satz["protab_zahl15"].Float());
  Head["fa_d_gebucht"].SetText("U");
  // Kind text, kind number and group describe the same thing and must be changed together; the
  // card's combo box is set beside them to match.
  Head["fa_d_formulartyp"].SetText("Auftragsbestätigung");
  Head["fa_d_formularnr"].SetInt(1);
  Head["fa_d_formulargruppe"].SetInt(1);
  fa_kartei.fa_cb_formulartyp.SetProperty("item", "Auftragsbestätigung");
  // This field holds the number of the document a partial delivery came from. Zero keeps the copy
  // from being tied to the source's own origin.
  Head["fa_d_teillieferung"].SetInt(0);
  // The list control is emptied by loading an empty memo into it; the record's field is cleared
  // separately.
  V_Memo.Order("leeren");
  fa_kartei.fa_d_auftragsinfo.Order("LeseAus Memotext von V_Memo");
  Head["fa_d_auftragsinfo"].SetText("");
  // The old total stands for what the document has already counted at its customer. A new copy has
  // counted nothing, so it starts at 0.
  v_fasummealt = 0;
  Kunden_Satz["ku_d_budget"].SetFloat(0);
}

// The closed line of a fully delivered source position: the row under its key replaced.
void ClosePosition(long long delivery, const std::string& key) {
  // Works on the position record as ReadPosition filled it, so the key in it is still that of the
  // row to be replaced. The text names the delivery that finished the position.
  Pos["fa_d_posbezeichnung"].SetText(("komplett erledigt mit Vorgang Nr. " + rovazad::Number(delivery)).c_str());
  // These fields become null rather than 0, so the closed line carries no quantity, price or
  // supplier.
  for (const char* field : {"FA_D_POSSUMME", "FA_D_POSPREIS", "FA_D_POSEKPREIS", "FA_D_POSEKPREIS2",
                            "FA_D_POSLIEFERANT", "FA_D_POSSTUECKZAHL"})
    kvsystem.Order((std::string("NULL ") + field).c_str());
  Pos["fa_d_poslieferschein"].SetText("N");
  Pos["fa_d_posprovision"].SetText("N");
  // The added dot makes the number differ from the real article, "4711" becoming "4711.", so a
  // later delivery of 4711 no longer matches this closed line.
  Pos["fa_d_posartikelnummer"].SetText((Text(Pos["fa_d_posartikelnummer"].Text()) + ".").c_str());
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", RovazadPOS_Datei.Property("databasename"));
  // The old row is deleted before the record is written as a new one under the same key; the other
  // way round the statement would remove the new row too.
  sql::Statement remove("Delete from FA_POS Where FA_D_POSSCHLUESSEL = ");
  remove.Value(key);
  SQL_Suchdatei.SetProperty("sqlexec", remove.c_str());
  RovazadPOS_Datei.Order("SchreibeNeuAus RovazadPOS_Satz");
}

// The record on the row of exactly that key; false when there is none.
bool ReadPosition(const std::string& key) {
  // The position file must be on the key index and without a range that hides the row. The search
  // can stop at a neighbouring row, so the key found is compared before anything is loaded.
  Pos["fa_d_posschluessel"].SetText(key.c_str());
  RovazadPOS_Datei.Order("FindePassenden RovazadPOS_Satz");
  RovazadPOS_Datei.SetProperty("field", "FA_D_POSSCHLUESSEL");
  if (RovazadPOS_Datei.BoolProperty("eof") || Text(RovazadPOS_Datei.Property("fieldtext")) != key) return false;
  RovazadPOS_Datei.Order("LeseIn RovazadPOS_Satz");
  return true;
}

// An empty text is returned when no key can be formed for this document and position.
std::string Key(long long document, int position) {
  return document::PositionKey(document, position, Mark()).value_or("");
}

// The first source position of the delivered article takes the delivered quantity off.
void ReduceSource(long long delivery, long long source, int sourceCount, int quantity, const std::string& article) {
  // Takes the positions in the order of their numbers and stops after the first one with this
  // article. With the article on positions 2 and 5, only position 2 is changed; without a match
  // the source stays as it is.
  for (int n = 1; n <= sourceCount; ++n) {
    // Cleared first, so that after a failed read the hint does not show the article of the
    // previous row.
    Pos.Order("LöscheFeldinhalte");
    const std::string key = Key(source, n);
    const bool read = ReadPosition(key);
    rovazad::Hint("Artikel " + Text(Pos["fa_d_posartikelnummer"].Text()) + " bearbeitet...");
    if (!read || Text(Pos["fa_d_posartikelnummer"].Text()) != article) continue;
    // With 10 ordered and 4 delivered, 6 remain and the row is rewritten. With 4 ordered and 4
    // delivered, 0 remain and the position is closed.
    const int left = Pos["fa_d_posstueckzahl"].Int() - quantity;
    Pos["fa_d_posstueckzahl"].SetInt(left);
    if (left < 1) {
      ClosePosition(delivery, key);
    } else {
      Call(fa_possumme);
      // The row is sought again after fa_possumme, because the write goes onto the row where the
      // file stands. If that row does not have exactly this key, nothing is written.
      Pos["fa_d_posschluessel"].SetText(key.c_str());
      RovazadPOS_Datei.Order("FindePassenden RovazadPOS_Satz");
      RovazadPOS_Datei.SetProperty("field", "FA_D_POSSCHLUESSEL");
      if (!RovazadPOS_Datei.BoolProperty("eof") && Text(RovazadPOS_Datei.Property("fieldtext")) == key)
        RovazadPOS_Datei.Order("SchreibeAus RovazadPOS_Satz");
    }
    return;
  }
}

bool KindIn(int kind, std::initializer_list<int> kinds) {
  for (int k : kinds)
    if (k == kind) return true;
  return false;
}

// The position-selection dialog of a partial copy or delivery over the shown positions; the
// model is loaded. Marking rows, counting them and enabling OK are the dialog's own.
template <class Dialog>
void ShowSelection(const Dialog& dialog) {
  // One template serves both dialogs because their controls carry the same names. OK starts
  // disabled, so the dialog cannot be confirmed before a row is marked.
  dialog.fa_posauswahl_browser.SetProperty("datafilename", rovazad::NoSql() ? "RovazadPOS_DATEI" : "SQL_POSDATEI");
  dialog.fa_t_posauswahl2.SetCaption("Keine Position markiert");
  dialog.fa_posauswahl_browser.SetVisible(true);
  dialog.fa_b_posauswahl_ok.SetEnabled(false);
  dialog.Order("ExklusivAnzeigen");
}

}  // namespace conversions

using namespace conversions;

// Nothing is written until the document proved unchanged, a target was chosen, permission and
// confirmation were given and the positions had no gap. Then the move is made in the tables, and
// the target is read into the card and saved by the normal save.
KV_PROCEDURE(fa_sammelrechnung_komplett) {
  if (!Unchanged("Sie müssen zuerst den auf die Sammelrechnung zu übertragenen Vorgang neu eingelesen und noch keine "
                 "Änderungen angebracht haben. Bitte lesen Sie den gewünschten Vorgang nocheinmal ein, und rufen "
                 "erneut die Sammelrechnungsfunktion auf."))
    return 0;
  const long long target = ChosenCollectiveInvoice();
  if (target == 0) return 0;
  Call(fa_erlaubt);
  if (!v_erlaubt) return 0;
  // Number and count are kept in locals because fa_lesen further down replaces the header with
  // that of the collective invoice.
  const long long source = Head["fa_d_nummer"].Int();
  const int count = Head["fa_d_maxpositionen"].Int();
  if (!kvlib::Confirmed("Sind Sie sicher, daß Sie diesen Vorgang auf die Sammelrechnung Nr. " + rovazad::Number(target) +
                        " übertragen und nach dem Transfer diesen Vorgang stornieren möchten ? "))
    return 0;
  if (!Contiguous(source, count)) return 0;
  Notice(" Übergebe Vorgangspositionen, bitte warten... ");
  // Asked of the table, as the card still shows the source. With 12 positions on the target, the
  // moved ones start at 13.
  const int targetCount = StoredCount(target);
  document::CollectiveMove move;
  move.positions = {source, target, count, targetCount + 1, rovazad::Letter(17), false};
  move.shortContent = document::CollectiveShortContent(target, HeadText("fa_d_kurzinhalt"));
  move.stockTable = "LA_DATEI";
  move.stockFile = "LagER_DATEI";
  // The cancelled document takes back what it counted at its customer, as a cancellation's
  // save does: the collective invoice's save then counts the moved positions once.
  const document::CustomerChange change = document::TurnoverChange(5, 17, v_fasummealt, 0, false);
  move.addressee = document::AddresseeUpdate{Head["fa_d_kundennummer"].Int(), change, ""};
  Notice(" storniere Vorgang, bitte warten... ");
  document::MoveOntoCollective(document::kOrders, move, Mark());
  Notice(" aktualisiere Sammelrechnung, bitte warten... ");
  // The number in the header tells fa_lesen which document to read; from here on Head is the
  // collective invoice.
  Head["fa_d_nummer"].SetInt(static_cast<int>(target));
  Call(fa_lesen);
  // Set after the reading, so that the save treats header and positions as changed although the
  // user typed nothing.
  v_fa_statuspositionen = "GEÄNDERT";
  v_fa_statusvorgang = "GEÄNDERT";
  // The header just read is given the new count: 12 positions plus 3 moved ones make 15, the last
  // number used by the move.
  Head["fa_d_maxpositionen"].SetInt(targetCount + count);
  // The global is set for this one save and emptied straight after it, so that later procedures
  // reading v_alpha5 do not find it.
  v_alpha5 = "SODÄ";
  Call(fa_speichern);
  v_alpha5 = "";
  NoticeOff();
  rovazad::Hint(" Der Vorgang wurde auf die Sammelrechnung-Nr. " + rovazad::Number(target) + " übertragen....");
  return 0;
}

// Header first, positions second: the header fields are reset, fa_neuanlage creates the new
// document, and then the source's positions are copied under its number.
KV_PROCEDURE(fa_vorgangkopieren) {
  if (!Unchanged("Sie müssen zuerst den zu kopierenden Vorgang neu eingelesen und noch keine Änderungen angebracht "
                 "haben. Bitte lesen Sie den gewünschten Vorgang nocheinmal ein, und rufen erneut die Kopierfunktion "
                 "auf."))
    return 0;
  if (!kvlib::Confirmed(
          "Sind Sie sicher, daß Sie von diesem Vorgang eine Kopie auf die neueste derzeitige laufende Nummer erstellen "
          "möchten ? "))
    return 0;
  // Kept before fa_neuanlage runs, since the number in the header afterwards is that of the copy.
  const long long source = Head["fa_d_nummer"].Int();
  const int count = Head["fa_d_maxpositionen"].Int();
  if (!Contiguous(source, count)) return 0;
  CopyHeaderFields();
  Call(fa_neuanlage);
  // Any other status means that no new document came about, so no positions are copied.
  if (!SameText(v_fa_statusvorgang, "ERSTANLAGE")) return 0;
  fa_kartei.fa_ml_nurspeichern.SetEnabled(false);
  fa_kartei.fa_b_nurspeichern.SetEnabled(false);
  const long long copy = Head["fa_d_nummer"].Int();
  // The copy starts at position 1, so the positions keep the numbers they had in the source.
  document::CopyPositions(document::kOrders, {source, copy, count, 1, rovazad::Letter(17), true}, Mark());
  Pos.Order("LöscheFeldInhalte");
  v_fa_statuspositionen = "GEÄNDERT";
  v_fa_statusvorgang = "GEÄNDERT";
  fa_kartei.fa_d_nummer.SetEnabled(false);
  Call(fa_neueposition);
  rovazad::Hint(" Der gewünschte Vorgang wurde kopiert und in dieser Form gespeichert, bitte nun komplettieren und "
                "dann speichern...");
  // Comes last, when the copy exists. The currency tested is the source's, as the header reset
  // leaves it alone.
  OldCurrencyWarning();
  return 0;
}

// Runs with the partial delivery in the card and ends with its source there. First the delivered
// quantities are taken off the source's positions, then the source's header, totals, customer
// turnover and stock are brought into line.
KV_PROCEDURE(fa_teillieferung_abschliessen) {
  const long long delivery = Head["fa_d_nummer"].Int();
  const long long source = Head["fa_d_teillieferung"].Int();
  const int count = Head["fa_d_maxpositionen"].Int();
  // The header's own count belongs to the delivery, so the source's count comes from this global,
  // which must have been set earlier.
  const int sourceCount = v_famaxposoriginal;
  // The card's range over the delivery's positions would hide the source's rows.
  RovazadPOS_Datei.SetProperty("range", "");
  // ReadPosition and ReduceSource search by key, so the index has to be set before the loop.
  RovazadPOS_Datei.SetIndexName("FA_D_POSSCHLUESSEL");
  // The controls bound to the record are switched off while it runs through many rows, and on
  // again after the transaction.
  Pos.Order("BedienelementeAbschalten");
  // The reductions for all delivered positions share one transaction, so the source is not left
  // with only some of them taken off.
  kvlib::InTransaction(Text(RovazadPOS_Datei.Property("databasename")), [&] {
    for (int n = 1; n <= count; ++n) {
      if (!ReadPosition(Key(delivery, n))) continue;
      // Quantity and article are copied out because ReduceSource clears and refills the same
      // position record.
      const int quantity = Pos["fa_d_posstueckzahl"].Int();
      const std::string article = Text(Pos["fa_d_posartikelnummer"].Text());
      // A line without an article number, such as plain text, has nothing to match in the source.
      if (article.empty()) continue;
      ReduceSource(delivery, source, sourceCount, quantity, article);
    }
  });
  Pos.Order("BedienelementeAnschalten");
  Head.Order("BedienelementeAbschalten");
  // The delivery's header leaves the record here; number, count and source were saved in locals at
  // the start.
  Head.Order("LöscheFeldinhalte");
  Head.Order("BedienelementeAnschalten");
  Head["fa_d_nummer"].SetInt(static_cast<int>(source));
  Rovazad_Datei.SetIndexName("FA_D_NUMMER");
  Rovazad_Datei.Read(Rovazad_Satz);
  Head["fa_d_teillieferung"].SetInt(static_cast<int>(source));
  // The old total is exchanged before fa_summe and fa_ku_update run, so that they do not work with
  // the delivery's.
  v_fasummealt = v_fasummealtoriginal.Get();
  Head["fa_d_ltzaenderung"].SetText(kvsystem.Property("datetime"));
  Call(fa_summe);
  Call(fa_ku_update);
  // The header and its customer's turnover stand or fall together.
  document::WriteHeader(document::kOrders, source, rovazad::NoSql(), rovazad::TakeCustomerChange());
  v_fa_statuspositionen = "GEÄNDERT";
  v_fa_statusvorgang = "GESPEICHERT";
  const int kind = Head["fa_d_formularnr"].Int();
  // Opened before the two stock procedures and finished after them, so both belong to one step.
  kvlib::stock::DocumentStep stock;
  // Kinds 10 and 17 appear in this list but not in the next, so they get fa_la_stornieren alone.
  // The others listed get both, in this order, and a kind such as 5 gets neither.
  if (KindIn(kind, {1, 2, 3, 4, 9, 10, 12, 13, 17, 19, 20})) Call(fa_la_stornieren);
  if (KindIn(kind, {1, 2, 3, 4, 9, 12, 13, 19, 20})) Call(fa_la_abbuchen);
  stock.Finish();
  return 0;
}

// Checks and shows the dialog, nothing more: no result is read here when it closes.
KV_PROCEDURE(fa_teil_kopieren_start) {
  if (!Unchanged("Sie müssen zuerst den zu kopierenden Vorgang neu eingelesen und noch keine Änderungen angebracht "
                 "haben. Bitte lesen Sie den gewünschten Vorgang nocheinmal ein, und rufen erneut die "
                 "Teil-Kopierfunktion auf."))
    return 0;
  ShowSelection(FA_Teil_Kopieren);
  return 0;
}

// Differs from the partial copy in the refusal text and the dialog; the check and the display are
// shared.
KV_PROCEDURE(fa_teillieferung_start) {
  if (!Unchanged("Sie müssen zuerst den Vorgang neu eingelesen und noch keine Änderungen angebracht haben. Bitte "
                 "lesen Sie den gewünschten Vorgang nocheinmal ein, und rufen erneut die Teillieferungsfunktion auf."))
    return 0;
  ShowSelection(FA_Teillieferung);
  return 0;
}

// The menu item merely forwards. The checks sit in the procedure, so a call from elsewhere passes
// through them as well.
KV_ON(fa_kartei, fa_ml_sammelrechnung_komplett, Klick) {
  Call(fa_sammelrechnung_komplett);
  return 0;
}

// As with the collective invoice, the question to the user is asked in the procedure, not here.
KV_ON(fa_kartei, fa_ml_vorgangkopieren, Klick) {
  Call(fa_vorgangkopieren);
  return 0;
}
