// The card's entries whose program part this version does not have yet: each passes its
// rights check first, as it will then, and says so. The document lists set the document group
// or form number they stand for before they say so.
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/Notices.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

// Program parts of the guarded entries.
constexpr int kOrderSheetRight = 11;
constexpr int kAddressListRight = 12;
constexpr int kPhoneListRight = 13;
constexpr int kTurnoverListRight = 14;
constexpr int kSheetSeriesRight = 15;
constexpr int kBudgetListRight = 16;
constexpr int kPostcodeListRight = 17;
constexpr int kBirthdayListRight = 18;

void Guarded(int right) {
  if (kvlib::Permitted(right)) kvlib::NotYetAvailable();
}

void DocumentList(int group) {
  v_zahl5 = group;
  kvlib::NotYetAvailable();
}

}  // namespace

#define KU_NOT_YET(control)            \
  KV_ON(ku_kartei, control, Klick) {   \
    kvlib::NotYetAvailable();          \
    return 0;                          \
  }
#define KU_NOT_YET_GUARDED(control, right) \
  KV_ON(ku_kartei, control, Klick) {       \
    Guarded(right);                        \
    return 0;                              \
  }
#define KU_DOCUMENT_LIST(control, group) \
  KV_ON(ku_kartei, control, Klick) {     \
    DocumentList(group);                 \
    return 0;                            \
  }

// The documents of the quotation program by group, of the order program by group and by form.
KU_DOCUMENT_LIST(ku_ml_laufendekundenanfragen, 1)
KU_DOCUMENT_LIST(ku_ml_lfd_angeboteangebotswesen, 2)
KU_DOCUMENT_LIST(ku_ml_lieferscheine, 5)
KU_DOCUMENT_LIST(ku_ml_besuchsberichte, 6)
KU_DOCUMENT_LIST(ku_ml_an_allevorgangstypenauflistenangebotswesen, 99)
KU_DOCUMENT_LIST(ku_ml_auftragsbestaetigungen, 1)
KU_DOCUMENT_LIST(ku_ml_offenerechnungenmahnungengutschriften, 2)
KU_DOCUMENT_LIST(ku_ml_bezahlterechnungen, 3)
KU_DOCUMENT_LIST(ku_ml_lfd_angeboteauftragswesen, 4)
KU_DOCUMENT_LIST(ku_ml_stornierungen, 5)
KU_DOCUMENT_LIST(ku_ml_allevorgangstypeauflistenauftragswesen, 99)
KU_DOCUMENT_LIST(ku_ml_nurlieferscheine, 9)
KU_DOCUMENT_LIST(ku_ml_internerechnung, 19)
KU_DOCUMENT_LIST(ku_ml_fullservicelf, 20)

// Lists and sheets.
KU_NOT_YET_GUARDED(ku_ml_adressliste, kAddressListRight)
KU_NOT_YET_GUARDED(ku_ml_adresslistevorschau, kAddressListRight)
KU_NOT_YET_GUARDED(ku_ml_telefonliste, kPhoneListRight)
KU_NOT_YET_GUARDED(ku_ml_telefonlistevorschau, kPhoneListRight)
KU_NOT_YET_GUARDED(ku_ml_plzliste, kPostcodeListRight)
KU_NOT_YET_GUARDED(ku_ml_budgetliste, kBudgetListRight)
KU_NOT_YET_GUARDED(ku_ml_geburtstagsliste_vorschau, kBirthdayListRight)
KU_NOT_YET_GUARDED(ku_ml_umsatzhitliste_v, kTurnoverListRight)
KU_NOT_YET_GUARDED(ku_ml_umsatzhitliste_d, kTurnoverListRight)
KU_NOT_YET_GUARDED(ku_ml_kundenblattserie, kSheetSeriesRight)
KU_NOT_YET_GUARDED(ku_ml_auftragsblatt_v, kOrderSheetRight)
KU_NOT_YET_GUARDED(ku_ml_auftragsblatt_d, kOrderSheetRight)
KU_NOT_YET(ku_ml_lauftragsliste)
KU_NOT_YET(ku_ml_warengruppenumsatz_v)
KU_NOT_YET(ku_ml_warengruppenumsatz_d)
KU_NOT_YET(ku_ml_fawarengruppen_v)
KU_NOT_YET(ku_ml_fawarengruppen_d)
KU_NOT_YET(ku_ml_warengruppenblatt_v)
KU_NOT_YET(ku_ml_warengruppenblatt)
KU_NOT_YET(ku_ml_grafikumsatz)
KU_NOT_YET(ku_ml_kundenblatt)
KU_NOT_YET(ku_ml_kndruck)
// Letters, labels and stickers.
KU_NOT_YET(ku_b_kurznachricht)
// Exports.
// Settings and maintenance.
KU_NOT_YET(ku_ml_doublettenabgleich)
KU_NOT_YET(ku_ml_umsatzkorrigierenl)
KU_NOT_YET(ku_ml_umsatzloeschen)
// The card's other buttons: turnover and dates.
KU_NOT_YET(ku_b_umsatz)
KU_NOT_YET(ku_b_termine)
KU_NOT_YET(ku_b_termin2)
KU_NOT_YET(ku_b_vertreter_terminliste)
