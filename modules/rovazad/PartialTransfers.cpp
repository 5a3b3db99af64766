// The card's partial transfers: the menu entries that open the three position-selection
// dialogs, the dialogs' own handlers (marking, deselecting, OK), the partial copy into a new
// order confirmation and the partial delivery into a document tied to its source, and the list
// of the purchase orders made from the order. The selection dialogs' opening procedures and
// the closing of a saved partial delivery are in Conversions.cpp, the quotation in Quotation.cpp.
#include <string>
#include <vector>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/Transaction.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;
using rovazad::Text;

KV_EXTERN_PROCEDURE(fa_teil_kopieren_start);
KV_EXTERN_PROCEDURE(fa_teillieferung_start);
KV_EXTERN_PROCEDURE(fa_an_teiluebertragung_start);

namespace partial {

const Record& Head = Rovazad_Satz;
const Record& Pos = RovazadPOS_Satz;

// One selection dialog's controls, whatever its form.
struct Selection {
  const Control& form;
  const Control& browser;
  const Control& count;
  const Control& ok;
};

Selection CopyDialog() {
  const auto& d = FA_Teil_Kopieren;
  return {d, d.fa_posauswahl_browser, d.fa_t_posauswahl2, d.fa_b_posauswahl_ok};
}
Selection DeliveryDialog() {
  const auto& d = FA_Teillieferung;
  return {d, d.fa_posauswahl_browser, d.fa_t_posauswahl2, d.fa_b_posauswahl_ok};
}
Selection QuotationDialog() {
  const auto& d = FA_AN_Teiluebertragung;
  return {d, d.fa_an_posauswahl_browser, d.fa_an_t_posauswahl2, d.fa_an_b_posauswahl_ok};
}

// OK only while a row is marked.
void ShowMarks(const Selection& s) {
  s.ok.SetEnabled(false);
  s.count.SetCaption("Keine Position markiert");
  const int marked = s.browser.IntProperty("selectcount");
  if (marked <= 0) return;
  s.count.SetCaption((rovazad::Number(marked) + " markiert").c_str());
  s.ok.SetEnabled(true);
}

void Unmark(const Selection& s) {
  s.ok.SetEnabled(false);
  s.count.SetCaption("Keine Position markiert");
  s.browser.Order("LöscheSelektierung");
}

// The dialog's form as a control of its own (its close order).
void Close(const Selection& s) { s.form.Order("Schliessen"); }

// The keys of the marked positions of source, in the order the browser walks its marks.
std::vector<std::string> MarkedKeys(const Selection& s, long long source) {
  s.browser.SetVisible(false);
  V_ArtNr_Memo.Order("leeren");
  std::vector<std::string> keys;
  const DataFile& rows = rovazad::NoSql() ? static_cast<const DataFile&>(RovazadPOS_Datei) : SQL_POSDATEI;
  const int marked = s.browser.IntProperty("selectcount");
  v_zahl2 = 0;
  s.browser.SetIntProperty("selectindex", 0);
  while (v_zahl2 < marked) {
    s.browser.SetProperty("selectedfield", "FA_D_POSNUMMER");
    rows.SetProperty("field", "FA_D_POSNUMMER");
    Pos["fa_d_posnummer"].SetFloat(rows.FloatProperty("fieldvalue"));
    keys.push_back(rovazad::Number(source) + "/" + rovazad::Number(Pos["fa_d_posnummer"].Int()) +
                   Text(v_poszeichen.Get()));
    V_ArtNr_Memo.SetProperty("newitem", keys.back().c_str());
    v_zahl2 = s.browser.IntProperty("selectindex") + 1;
    s.browser.SetIntProperty("selectindex", s.browser.IntProperty("selectindex") + 1);
  }
  return keys;
}

// The marked source positions written as positions 1 … n of the new document, all in one
// transaction: a failure leaves no half of them. A copy leaves the week empty and, with
// settings letter 17, the purchase-order designation; a delivery keeps both.
void WritePositions(const std::vector<std::string>& keys, long long target, bool copy) {
  const bool dropPurchaseText = copy && rovazad::Letter(17);
  const std::string mark = Text(v_poszeichen.Get());
  RovazadPOS_Datei.SetProperty("range", "");
  RovazadPOS_Datei.SetIndexName("FA_D_POSSCHLUESSEL");
  Pos.Order("BedienelementeAbschalten");
  kvlib::InTransaction(Text(RovazadPOS_Datei.Property("databasename")), [&] {
    int number = 0;
    for (const std::string& key : keys) {
      Pos["fa_d_posschluessel"].SetText(key.c_str());
      RovazadPOS_Datei.Order("FindePassenden RovazadPOS_Satz");
      RovazadPOS_Datei.Order("LeseIn RovazadPOS_Satz");
      ++number;
      Pos["fa_d_posnummer"].SetInt(number);
      Pos["fa_d_posschluessel"].SetText((rovazad::Number(target) + "/" + rovazad::Number(number) + mark).c_str());
      Pos["fa_d_posauftragsnummer"].SetFloat(static_cast<double>(target));
      if (copy) kvsystem.Order("NULL FA_D_POSKW");
      if (dropPurchaseText) Pos["fa_d_posbebezeichnung"].SetText("");
      RovazadPOS_Datei.Order("SchreibeNeuAus RovazadPOS_Satz");
    }
  });
  Pos.Order("BedienelementeAnschalten");
}

// The old currency a copy in group 1 must be changed from.
void OldCurrencyWarning() {
  const std::string currency = Text(Head["fa_d_waehrung"].Text());
  const std::string home = Text(v_landeswaehrung.Get());
  if (currency == home || (currency != "DM" && currency != "ÖS") || Head["fa_d_formulargruppe"].Int() != 1) return;
  kvlib::Message("Achtung: Dies ist ein alter Auftrag in der Währung: " + currency + "\n\r" +
                 "Dieser Auftrag muss von Ihnen auf der Seite ZUSATZ-DATEN auf " + home + " umgestellt werden !");
}

// The head reset for a partial copy: a new order confirmation of today without totals.
void ResetForCopy() {
  for (const char* empty : {"fa_d_zahldatum", "fa_d_mahndatum"}) Head[empty].SetText("");
  Head["fa_d_skontoabzug"].SetFloat(0);
  Head["fa_d_skontobrutto"].SetFloat(0);
  Head["fa_d_datum"].SetText(v_systemdatum.Get());
  Head["fa_d_erfasstam"].SetText(kvsystem.Property("datetime"));
  v_fasummealt = 0;
  Head["fa_d_summe"].SetFloat(0);
  Head["fa_d_eksumme"].SetFloat(0);
  Kunden_Satz["ku_d_budget"].SetFloat(0);
  Head["fa_d_teillieferung"].SetInt(0);
  kvsystem.Order("NULL FA_D_KW");
  Head["fa_d_mwst1"].SetFloat(Protab_Satz["protab_zahl1"].Float());
  Head["fa_d_mwst2"].SetFloat(Protab_Satz["protab_zahl2"].Float());
  Head["fa_d_mwst3"].SetFloat(Protab_Satz["protab_zahl15"].Float());
  Head["fa_d_gebucht"].SetText("U");
  Head["fa_d_formulartyp"].SetText("Auftragsbestätigung");
  fa_kartei.fa_cb_formulartyp.SetProperty("item", "Auftragsbestätigung");
  Head["fa_d_formularnr"].SetInt(1);
  Head["fa_d_formulargruppe"].SetInt(1);
  Head["fa_d_intsuchkode"].SetText("");
  V_Memo.Order("leeren");
  fa_kartei.fa_d_auftragsinfo.Order("LeseAus Memotext von V_Memo");
  Head["fa_d_auftragsinfo"].SetText("");
  Head["fa_d_ltzveraenderung"].SetText("");
}

// The head reset for a partial delivery: the source's head of today, its totals for the close.
void ResetForDelivery(long long source) {
  Head["fa_d_datum"].SetText(v_systemdatum.Get());
  v_fasummealtoriginal = v_fasummealt.Get();
  v_famaxposoriginal = Head["fa_d_maxpositionen"].Int();
  v_fasummealt = 0;
  Head["fa_d_summe"].SetFloat(0);
  Head["fa_d_teillieferung"].SetFloat(static_cast<double>(source));
  Head["fa_d_statusvorgang"].SetText("");
}

// What the resets change outside the head record, kept for a refused new header.
struct Outside {
  double summeAlt = v_fasummealt.Get();
  double summeAltOriginal = v_fasummealtoriginal.Get();
  int maxPosOriginal = v_famaxposoriginal.Get();
  double budget = Kunden_Satz["ku_d_budget"].Float();
  void Restore() const {
    v_fasummealt = summeAlt;
    v_fasummealtoriginal = summeAltOriginal;
    v_famaxposoriginal = maxPosOriginal;
    Kunden_Satz["ku_d_budget"].SetFloat(budget);
  }
};

// The new header stored under the next number after the reset; refused, the card shows the
// source document again as it was read (its head comes back off the record stack).
bool NewHeader(void (*reset)(long long), long long source) {
  const Outside outside;
  const int depth = Head.IntProperty("stackcount");
  const std::string form = Text(fa_kartei.fa_cb_formulartyp.Property("text"));
  Head.Order("SchreibeStack");
  reset(source);
  Call(fa_neuanlage);
  if (SameText(v_fa_statusvorgang, "ERSTANLAGE")) {
    // Only the card's handlers use the head's stack at this depth: nothing of another is lost.
    if (depth == 0) Head.Order("LeereStack");
    return true;
  }
  Head.Order("LeseStack");
  outside.Restore();
  fa_kartei.fa_cb_formulartyp.SetProperty("item", form.c_str());
  rovazad::SetDocumentIdentity(source);
  v_fa_statusvorgang = "VORHANDEN";
  return false;
}

void CopyReset(long long) { ResetForCopy(); }

// A partial copy or delivery after its question: the new header, the marked positions, the
// card on the new document.
void Transfer(const Selection& s, bool copy, const std::string& question, const std::string& done) {
  if (!kvlib::Confirmed(question)) return;
  const long long source = static_cast<long long>(Head["fa_d_nummer"].Float());
  if (!NewHeader(copy ? &CopyReset : &ResetForDelivery, source)) return;
  const long long target = static_cast<long long>(Head["fa_d_nummer"].Float());
  const std::vector<std::string> keys = MarkedKeys(s, source);
  WritePositions(keys, target, copy);
  Pos.Order("LöscheFeldInhalte");
  Head["fa_d_maxpositionen"].SetInt(static_cast<int>(keys.size()));
  v_fa_statuspositionen = "GEÄNDERT";
  v_fa_statusvorgang = "GEÄNDERT";
  fa_kartei.fa_d_nummer.SetEnabled(false);
  Call(fa_neueposition);
  rovazad::Hint(done);
  OldCurrencyWarning();
  fa_kartei.fa_ml_nurspeichern.SetEnabled(false);
  fa_kartei.fa_b_nurspeichern.SetEnabled(false);
  Close(s);
}

// A dialog model shown by its opening procedure, deleted afterwards.
void RunDialog(const char* model, kv4::Procedure start) {
  Call(fa_erlaubt);
  if (!v_erlaubt) return;
  kvsystem.Order((std::string("Lade ") + model).c_str());
  Call(start);
  kvsystem.Order((std::string("Lösche ") + model).c_str());
  kvsystem.SetProperty("activeform", "FA_Kartei");
}

}  // namespace partial

using namespace partial;

KV_ON(fa_kartei, fa_ml_teil_kopie, Klick) {
  RunDialog("FA_Teil_Kopieren", fa_teil_kopieren_start);
  return 0;
}

KV_ON(fa_kartei, fa_ml_teillieferung, Klick) {
  RunDialog("FA_Teillieferung", fa_teillieferung_start);
  return 0;
}

KV_ON(fa_kartei, fa_ml_angebot_teilweise, Klick) {
  RunDialog("FA_AN_Teiluebertragung", fa_an_teiluebertragung_start);
  return 0;
}

// The purchase orders are only shown: a chosen row is not read.
KV_ON(fa_kartei, fa_ml_bestellungen, Klick) {
  const long long order = static_cast<long long>(Head["fa_d_nummer"].Float());
  kvlib::GL_SQLSuche.SetCaption(("Liste der Bestellungen des Kunden-Auftrages " + rovazad::Number(order)).c_str());
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Bestell_Datei.Property("databasename"));
  v_breite = 798;
  Call(gl_sqlfelder_be_suchen);
  sql::Statement from(" from BE_DATEI where BE_D_KUNDENAUFTRAGSNR= ");
  from.Value(static_cast<std::int64_t>(order)).Sql(" order by BE_D_DATUM desc");
  V_Memo.SetProperty("newitem", from.c_str());
  Call(gl_sqlsuche_start);
  return 0;
}

KV_ON(FA_Teil_Kopieren, FA_Teil_Kopieren, Schliessen) {
  Close(CopyDialog());
  return 0;
}
KV_ON(FA_Teil_Kopieren, fa_b_posauswahl_abbruch, Klick) {
  Close(CopyDialog());
  return 0;
}
KV_ON(FA_Teil_Kopieren, fa_posauswahl_browser, MaustasteDruecken) {
  ShowMarks(CopyDialog());
  return 0;
}
KV_ON(FA_Teil_Kopieren, fa_b_posauswahlabwaehlen, Klick) {
  Unmark(CopyDialog());
  return 0;
}
KV_ON(FA_Teil_Kopieren, fa_b_posauswahl_ok, Klick) {
  Transfer(CopyDialog(), true,
           "Sind Sie sicher, daß Sie von diesem Vorgang die von Ihnen markierten Positionen als Teil-Kopie auf die "
           "neueste derzeitige laufende Nummer erstellen möchten ? ",
           " Der gewünschte Vorgang wurde als Teil-Kopie erstellt, bitte nun komplettieren und dann endgültig "
           "speichern...");
  return 0;
}

KV_ON(FA_Teillieferung, FA_Teillieferung, Schliessen) {
  Close(DeliveryDialog());
  return 0;
}
KV_ON(FA_Teillieferung, fa_b_posauswahl_abbruch, Klick) {
  Close(DeliveryDialog());
  return 0;
}
KV_ON(FA_Teillieferung, fa_posauswahl_browser, MaustasteDruecken) {
  ShowMarks(DeliveryDialog());
  return 0;
}
KV_ON(FA_Teillieferung, fa_b_posauswahlabwaehlen, Klick) {
  Unmark(DeliveryDialog());
  return 0;
}
KV_ON(FA_Teillieferung, fa_b_posauswahl_ok, Klick) {
  Transfer(DeliveryDialog(), false,
           "Sind Sie sicher, daß Sie von diesem Vorgang die von Ihnen markierten Positionen als Teillieferung auf die "
           "neueste derzeitige laufende Nummer erstellen möchten ? ",
           " Der gewünschte Vorgang wurde als Teillieferung erstellt und in dieser Form gespeichert, bitte nun "
           "komplettieren und dann endgültig speichern...");
  return 0;
}

KV_ON(FA_AN_Teiluebertragung, FA_AN_Teiluebertragung, Schliessen) {
  Close(QuotationDialog());
  return 0;
}
KV_ON(FA_AN_Teiluebertragung, fa_an_b_posauswahl_abbruch, Klick) {
  Close(QuotationDialog());
  return 0;
}
KV_ON(FA_AN_Teiluebertragung, fa_an_posauswahl_browser, MaustasteDruecken) {
  ShowMarks(QuotationDialog());
  return 0;
}
KV_ON(FA_AN_Teiluebertragung, fa_an_b_posauswahlabwaehlen, Klick) {
  Unmark(QuotationDialog());
  return 0;
}
// The quotation itself is made by the opening procedure once the dialog has closed.
KV_ON(FA_AN_Teiluebertragung, fa_an_b_posauswahl_ok, Klick) {
  if (!kvlib::Confirmed("Sind Sie sicher, daß Sie von diesem Vorgang die von Ihnen markierten Positionen als "
                        "Teilübergabe auf die neueste derzeitige laufende Angebotsnummer übertragen möchten ?"))
    return 0;
  v_alpha1 = "TEIL";
  Close(QuotationDialog());
  return 0;
}
