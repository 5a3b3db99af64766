// The order sheet of the card's customer: its order positions, limited by date and to
// confirmations, open and paid documents when asked, one line per position with a sum, each
// document's subtotal on the first line of the next one and the grand total; and the date
// dialog that asks the limits.
#include <cmath>
#include <string>

#include "CustomerLists.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/TextRules.h"
#include "library/lists/ListRun.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kulists {

constexpr int kOrderSheetRight = 11;
// Height of a position's line, and of the first line of a document after another one (its
// subtotal above the position).
constexpr int kLineHeight = 20;
constexpr int kSubtotalHeight = 35;

bool IsDate(const std::string& text);

// The array type has nine places. A list with more entries does not compile, but a shorter one
// does and leaves null pointers that the loop would dereference.
void SetFreeFieldLabels(const Control* const (&labels)[9]) {
  for (int i = 0; i < 9; ++i)
    labels[i]->SetCaption(Protab_Satz[("protab_text" + std::to_string(i + 1)).c_str()].Text());
}

// The positions' statement; false when a date limit is no date (the user has been told).
bool PrepareOrderPositions() {
  // Both limits are checked before the shared query is touched, so a wrong date leaves SQL_Datei
  // as it was. An empty limit is valid and simply adds no condition.
  const std::string from = kvlib::TextOf(v_datum1.Get()), to = kvlib::TextOf(v_datum2.Get());
  for (const std::string& date : {from, to})
    if (!date.empty() && !IsDate(date)) {
      kvlib::Message("Bitte geben Sie ein gültiges Datum ein (TT.MM.JJJJ).");
      return false;
    }
  // SQL_Datei is shared with other lists of the card, whose result is gone from here on. It is
  // closed before its database and statement change.
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", fakturapos_datei.Property("databasename"));
  // The statement grows piece by piece in V_Memo. The where line is always present, so each
  // optional condition can begin with "and".
  V_Memo.Order("leeren");
  V_Memo.SetProperty("newitem", "Select * from FA_POS ");
  V_Memo.SetProperty("newitem",
                     ("where FA_D_POSKUNDENNUMMER= " + sql::Quote(static_cast<int>(Kunden_Satz["ku_d_nummer"].Float())) + " ")
                         .c_str());
  if (v_wahl3) V_Memo.SetProperty("newitem", "and (FA_D_POSFORMULARGRUPPE < 4) ");
  // Both limits are inclusive. A first date later than the second matches no position.
  if (!from.empty()) V_Memo.SetProperty("newitem", ("and (FA_D_POSDATUM >= " + sql::Quote(from) + ") ").c_str());
  if (!to.empty()) V_Memo.SetProperty("newitem", ("and (FA_D_POSDATUM <= " + sql::Quote(to) + ") ").c_str());
  // OrderSheetRequest detects a new document only by comparing with the line before. Without this
  // order a document's positions could be scattered and its subtotal split.
  V_Memo.SetProperty("newitem", " order by FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER");
  Call(gl_sbf_fp_normal);
  V_FeldNamen_Memo.Order("schreibeIn SichtbareFelder von SQL_Datei");
  Call(gl_selekting);
  V_Memo.Order("SchreibeIn SQL von SQL_Datei");
  kvsystem.SetProperty("cursor", "crWarteSQL");
  SQL_Datei.SetBoolProperty("active", true);
  kvsystem.SetProperty("cursor", "crStandard");
  return true;
}

// A refused right, an empty card or a wrong date each end the request before the report is
// started; after a wrong date the dialog is not shown again.
void OrderSheet(const char* output) {
  if (!kvlib::Permitted(kOrderSheetRight)) return;
  // Refused only when name and town are both empty; one of them is enough.
  if (kunden::Empty("ku_d_name") && kunden::Empty("ku_d_ort")) {
    kunden::Hint(" Keine Adresse angezeigt, Kundenauftragsblatt abgebrochen....");
    return;
  }
  kvsystem.Order("Lade KU_Datumseingrenzung");
  KU_Datumseingrenzung.Order("ExklusivAnzeigen");
  // The dialog can go before the statement is built, since the limits are read from v_datum1,
  // v_datum2 and v_wahl3 and not from its controls.
  kvsystem.Order("Lösche KU_Datumseingrenzung");
  if (!PrepareOrderPositions()) return;
  v_drucker = output;
  v_modellname = "KU_Auftragsblatt";
  Call(gl_reportmodell);
  kvsystem.SetProperty("activeform", "KU_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
  kvsystem.SetProperty("cursor", "crStandard");
}

// Resets what OrderSheetRequest carries from line to line: v_zahl2 is the document printed last (0
// for none yet), v_num4 that document's running sum and v_num5 the grand total. This must happen
// before Print, during which the requests come.
void PrintOrderSheet() {
  v_zahl2 = 0;
  v_num5 = 0;
  v_num4 = 0;
  const auto& sheet = KU_Auftragsblatt;
  SetFreeFieldLabels({&sheet.blatt_t1, &sheet.blatt_t2, &sheet.blatt_t3, &sheet.blatt_t4, &sheet.blatt_t5, &sheet.blatt_t6,
                      &sheet.blatt_t7, &sheet.blatt_t8, &sheet.blatt_t9});
  kvlib::lists::Print(sheet.ku_auftragsblatt_report.Get(), Kunden_Satz);
  // Each printed line switches the head band off, so it is switched on again for the next run.
  sheet.band_kopf.SetBoolProperty("enabled", true);
  ku_kartei.gauge1.SetVisible(false);
}

double Position(const char* field) { return RovazadPOS_Satz[field].Float(); }

// The subtotal above the position, or the position alone.
void LayOutLine(bool subtotal) {
  const auto& sheet = KU_Auftragsblatt;
  // With a subtotal the position moves down to 35 - 20 + 2 = 17, leaving the space above it free;
  // alone it stands at 2.
  const int top = subtotal ? kSubtotalHeight - kLineHeight + 2 : 2;
  for (const Control* c : {&sheet.td_posdatum, &sheet.td_posauftragsnummer, &sheet.td_posartikel,
                           &sheet.td_artikelbezeichnung, &sheet.t_d_pospreis, &sheet.t_d_possumme})
    c->SetIntProperty("top", top);
  sheet.td_possumme.SetVisible(subtotal);
  sheet.band_detail1.SetFloatProperty("height", subtotal ? kSubtotalHeight : kLineHeight);
}

// A request whose position key equals the one kept in v_alpha1 returns before any sum is touched.
// Otherwise it skips lines without a sum, fills the captions, and adds the amount to both sums.
void OrderSheetRequest() {
  const auto& sheet = KU_Auftragsblatt;
  const std::string key = kvlib::TextOf(RovazadPOS_Satz["fa_d_posschluessel"].Text());
  if (kvlib::TextOf(v_alpha1.Get()) == key) return;
  v_alpha1 = key.c_str();
  // Positions without a sum (text lines) get no line of their own.
  while (Position("fa_d_possumme") == 0 && !SQL_Datei.BoolProperty("eof")) SQL_Datei.Read(RovazadPOS_Satz, "N");
  // Text lines at the end: nothing more to print.
  if (Position("fa_d_possumme") == 0) {
    // The loop stopped at the end of the query on a line without a sum, so this line is refused
    // and the sums stay unchanged.
    sheet.ku_auftragsblatt_report.SetBoolProperty("accept", false);
    return;
  }
  const double rate = Position("fa_d_poswaehrungskurs");
  sheet.t_d_possumme.SetCaption(Rounded(Position("fa_d_possumme") * rate).c_str());
  sheet.t_d_pospreis.SetCaption(Rounded(Position("fa_d_pospreis") * rate).c_str());
  // Blank by default, so date and document number appear only on a document's first line.
  sheet.td_posdatum.SetCaption("");
  sheet.td_posauftragsnummer.SetCaption("");
  bool subtotal = false;
  const int document = static_cast<int>(Position("fa_d_posauftragsnummer"));
  // Document 7 with 10 and 20, then document 8 with 5: the first line has no subtotal because
  // v_zahl2 is still 0, the second brings v_num4 to 30, and the third shows 30 above itself and
  // starts again with 5.
  if (document != static_cast<int>(v_zahl2)) {
    sheet.td_posdatum.SetCaption(RovazadPOS_Satz["fa_d_posdatum"].Text());
    sheet.td_posauftragsnummer.SetCaption(std::to_string(document).c_str());
    if (static_cast<int>(v_zahl2) != 0) {
      subtotal = true;
      sheet.td_possumme.SetCaption(Rounded(v_num4).c_str());
      sheet.td_possumme2.SetCaption(Rounded(v_num4).c_str());
      v_num4 = 0;
    }
  }
  LayOutLine(subtotal);
  v_zahl2 = document;
  sheet.band_kopf.SetBoolProperty("enabled", false);
  const std::string text = kvlib::TextOf(RovazadPOS_Satz["fa_d_posbezeichnung"].Text());
  // Only the first line of the description is printed: "Schraube\r\nM6" gives "Schraube". Without
  // a line break, find_first_of returns npos and substr keeps the whole text.
  sheet.td_artikelbezeichnung.SetCaption(text.substr(0, text.find_first_of("\r\n")).c_str());
  const std::string total = "Summe " + kvlib::TextOf(v_landeswaehrung.Get());
  sheet.td_gesamt.SetCaption(total.c_str());
  sheet.td_gesamt2.SetCaption(total.c_str());
  // The sums add the unrounded amount, not the text shown on the line, so a subtotal can differ
  // slightly from the sum of the printed figures.
  const double amount = Position("fa_d_possumme") * rate;
  v_num4 = v_num4 + amount;
  // Kept current on every line because no later document follows the last one to print its
  // subtotal.
  sheet.td_possumme2.SetCaption(Rounded(v_num4).c_str());
  v_num5 = v_num5 + amount;
  // The grand total cut to two decimals, not rounded.
  sheet.td_listensumme.SetCaption(("Kundengesamtsumme ohne Skontoabzüge " + kvlib::TextOf(v_landeswaehrung.Get()) +
                                   "       " + text::ZahlText(kvlib::TextOf(FloatToStr(v_num5))))
                                      .c_str());
}

}  // namespace kulists

KV_START(KU_Auftragsblatt) {
  kulists::PrintOrderSheet();
  kulists::HideNotice();
  Kunden_Satz.Order("BedienelementeAnschalten");
  return 0;
}

KV_ON(KU_Auftragsblatt, ku_auftragsblatt_report, SatzNachfrage) {
  kulists::OrderSheetRequest();
  return 0;
}

KV_START(KU_Datumseingrenzung) { return 0; }

KV_ON(KU_Datumseingrenzung, KU_Datumseingrenzung, Aktivierung) {
  KU_Datumseingrenzung.SetProperty("activecontrol", "V_Datum1");
  return 0;
}

// The button only closes the dialog; PrepareOrderPositions checks the dates afterwards.
KV_ON(KU_Datumseingrenzung, gl_b_datumweiter, Klick) {
  KU_Datumseingrenzung.Order("Schliessen");
  return 0;
}

KV_ON(ku_kartei, ku_ml_auftragsblatt_v, Klick) {
  kulists::OrderSheet("Vorschau");
  return 0;
}

KV_ON(ku_kartei, ku_ml_auftragsblatt_d, Klick) {
  kulists::OrderSheet(v_ausgabe.Get());
  return 0;
}
