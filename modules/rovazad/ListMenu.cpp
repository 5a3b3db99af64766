// The card's lists and statistics menu: the model lists (a right, the permission, what the
// model reads, the model run, a fresh sheet), the list forms the card loads and fills itself
// (the order-confirmation, status and info journals) and the search lists of documents that
// share a value with the one on the card (status, follow-up date, week, fixed date, partial
// delivery), which end with the chosen document on the card.
#include <string>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/lists/JournalRules.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;
namespace lists = kvlib::lists;

namespace rovazad {

// Every journal that has run ends here. The fresh sheet comes first, then the card is made the
// active form and the pending messages are worked off. The sheet clears working fields such as
// v_alpha5, so a caller that still needs a value from the card has to keep it beforehand, as
// StatusJournal does.
void BackToCard() {
  Call(fa_neuesblatt);
  kvsystem.SetProperty("activeform", "FA_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
}

// Right 0 stands for a list without an entry in the rights table, where only fa_erlaubt decides. A
// refused right returns before fa_erlaubt runs, and v_erlaubt then still holds an older answer:
// callers must go by the return value, not by v_erlaubt.
bool MayRun(int right) {
  if (right != 0 && !kvlib::Permitted(right)) return false;
  Call(fa_erlaubt);
  return v_erlaubt;
}

}  // namespace rovazad

namespace listmenu {
namespace {

// Program parts of the rights table.
constexpr int kTurnoverHitList = 14, kDocumentJournal = 101, kInvoiceJournal = 102, kGrossProfit = 103,
              kOpenItems = 104, kArticleRecipients = 105, kGrossProfitHitList = 106, kWeekList = 108,
              kStatusJournal = 109, kBookingJournal = 110, kScreenJournal = 111, kSalesCostJournal = 118;

using rovazad::BackToCard;
using rovazad::MayRun;

// Chosen takes over the output the user has set in v_ausgabe, Preview fixes "Vorschau", and None
// leaves v_drucker as it stands.
enum class Output { Chosen, Preview, None };

void SetOutput(Output output) {
  if (output == Output::Preview) v_drucker = "Vorschau";
  else if (output == Output::Chosen) v_drucker = v_ausgabe.Get();
}

// The entries are written as positional braces, here and in FA_MODEL_LIST, so the order of the
// fields matters. The strings are kept as bare pointers and must outlive the run; string literals
// do.
struct ModelList {
  int right;
  const char* index;  // v_faindex, or none
  Output output;
  const char* model;
};

// The globals are the model's input, so all of them are set before gl_reportmodell is called. A
// refused right returns before any of them is touched and without a fresh sheet. The prepare step
// runs after the index is set and before the output, for lists that need one more global, such as
// a sort order or a filter.
void RunModel(const ModelList& list, void (*prepare)() = nullptr) {
  if (!MayRun(list.right)) return;
  if (list.index != nullptr) v_faindex = list.index;
  if (prepare != nullptr) prepare();
  SetOutput(list.output);
  v_modellname = list.model;
  Call(gl_reportmodell);
  BackToCard();
}

// A list form the card has loaded: hidden, removed, then the fresh sheet.
void EndListForm(const char* form, const Control& shown) {
  shown.SetVisible(false);
  kvsystem.Order(("L\xF6sche " + std::string(form)).c_str());
  kvsystem.Order("NachrichtenAbarbeiten");
  BackToCard();
}

// Closes the query before its database and statement are replaced. It serves statements without
// parameters; StatusJournal goes through the same steps itself because its parameter has to be in
// place before the statement.
void SelectIntoSelection(const char* select) {
  SQL_Selektdatei.SetBoolProperty("active", false);
  SQL_Selektdatei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  SQL_Selektdatei.SetProperty("sqlselect", select);
}

void OrderConfirmationJournal(Output output) {
  if (!MayRun(kWeekList)) return;
  Call(gl_selekting);
  // The card is locked only while the selection is made. There is no return between the two calls,
  // and one added here would leave the card disabled.
  fa_kartei.SetEnabled(false);
  SelectIntoSelection("Select * from FA_DATEI where FA_D_FORMULARGRUPPE= 1 order by FA_D_KW");
  fa_kartei.SetEnabled(true);
  kvlib::GL_NA_Fenster.SetVisible(false);
  SetOutput(output);
  kvsystem.Order("Lade FA_IListe");
  const auto& f = FA_IListe;
  f.t_kopf.SetCaption("AB-Journal Auftragswesen");
  f.td_summe.SetVisible(true);
  // The heading with the sum and the sum band apply to this journal's run only. Both are set back
  // after fa_iliste, before EndListForm removes the form; StatusJournal and the info journal use
  // the same form without them.
  f.t_kw.SetCaption("Summe   KW");
  Call(fa_iliste);
  f.t_kw.SetCaption("KW");
  f.td_summe.SetVisible(false);
  EndListForm("FA_IListe", f);
}

// The status comes from the choice dialog; the card shows its own status again afterwards,
// also when the choice was cancelled. It is emptied first, so that the dialog's close box
// counts as no choice.
void StatusJournal() {
  if (!MayRun(kStatusJournal)) return;
  // The fresh sheet after the journal empties v_alpha5: the card's status is kept here too.
  const std::string before = rovazad::Text(Rovazad_Satz["fa_d_statusvorgang"].Text());
  v_alpha5 = before.c_str();
  Rovazad_Satz["fa_d_statusvorgang"].SetText("");
  kvsystem.Order("Lade FA_StatusAuswahl");
  FA_StatusAuswahl.Order("ExklusivAnzeigen");
  kvsystem.Order("L\xF6sche FA_StatusAuswahl");
  // Whatever the dialog left in the field is the choice. An empty field skips the journal but
  // still reaches the restore at the end. From the emptying of the field onwards there must be no
  // early return, or the card would lose its status.
  const std::string status = rovazad::Text(Rovazad_Satz["fa_d_statusvorgang"].Text());
  if (!status.empty()) {
    Call(gl_selekting);
    SQL_Selektdatei.SetBoolProperty("active", false);
    SQL_Selektdatei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
    // The status travels as the parameter that the statement names :status instead of being joined
    // into the SQL text. Name and value are set before the statement that uses them.
    SQL_Selektdatei.SetProperty("paramname", "status");
    SQL_Selektdatei.SetProperty("paramvalue", sql::Quote(status).c_str());
    SQL_Selektdatei.SetProperty("sqlselect", "Select * from FA_DATEI where FA_D_STATUSVORGANG = :status order by FA_D_KW");
    kvlib::GL_NA_Fenster.SetVisible(false);
    v_drucker = "Vorschau";
    kvsystem.Order("Lade FA_IListe");
    FA_IListe.t_kopf.SetCaption(("Status-Journal (" + status + ")").c_str());
    Call(fa_iliste);
    EndListForm("FA_IListe", FA_IListe);
  }
  // The restore comes after EndListForm, whose fresh sheet would otherwise run over the restored
  // card. It takes the local copy, since v_alpha5 is empty by then.
  Rovazad_Satz["fa_d_statusvorgang"].SetText(before.c_str());
}

// The info journals' selection over the documents. A cancelled or empty selection removes the
// form again at once and leaves the card's document in place.
template <class ListForm>
void InfoJournal(const char* form, const ListForm& f, const char* caption, kv4::Procedure procedure) {
  // The name and the form object must denote the same form: the name loads and removes it, the
  // object sets its heading and hides it. No permission is checked here, so the click handlers ask
  // MayRun first.
  v_drucker = "Vorschau";
  kvsystem.Order(("Lade " + std::string(form)).c_str());
  f.t_kopf.SetCaption("Info-Journal Auftragswesen");
  kvlib::GL_SQLSelektion.SetCaption(caption);
  // The selection dialog is shared, so its data file, caption and first sort field are set anew
  // before each start. BillOfMaterialsJournal points the same dialog at the positions instead.
  v_suchdatei = "Rovazad_Datei";
  kvlib::GL_SQLSelektion.TV_Sortfeld1.SetCaption("FA_D_NUMMER");
  kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge.SetIntProperty("itemindex", 0);
  Call(gl_start_selektion);
  if (SameText(v_ergebniss, "ABBRUCH") || SameText(v_ergebniss, "LEER")) {
    kvsystem.Order(("L\xF6sche " + std::string(form)).c_str());
    return;
  }
  Call(procedure);
  EndListForm(form, f);
}

// The positions' selection (their visible fields from the card's list); the form stays
// visible until it is removed.
void BillOfMaterialsJournal() {
  if (!MayRun(0)) return;
  FP_MSBF_Filter.Order("schreibeIn SichtbareFelder von RovazadPOS_Datei");
  // The literal is split after \xFC because a hex escape takes in every hex digit that follows,
  // and the c of "cklisten" is one. In "L\xF6sche" no split is needed, as s is not a hex digit.
  kvlib::GL_SQLSelektion.SetCaption("Selektion f\xFCr Auftragsst\xFC" "cklisten / Fertigungsjournal");
  v_suchdatei = "RovazadPOS_Datei";
  kvlib::GL_SQLSelektion.TV_Sortfeld1.SetCaption("FA_D_POSAUFTRAGSNUMMER");
  kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge.SetIntProperty("itemindex", 0);
  kvlib::GL_SQLSelektion.GL_CB1_Sortierung.SetEnabled(false);
  kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge.SetEnabled(false);
  Call(gl_start_selektion);
  // The form is loaded only after the selection, so a cancelled or empty one has nothing to remove
  // here, unlike in InfoJournal.
  if (SameText(v_ergebniss, "ABBRUCH") || SameText(v_ergebniss, "LEER")) return;
  v_drucker = "Vorschau";
  kvsystem.Order("Lade FA_Stuecklistenjournal");
  FA_Stuecklistenjournal.t_kopf.SetCaption("Auftrags-St\xFC" "cklistenjournal");
  Call(fa_stuecklistenjournal);
  kvsystem.Order("L\xF6sche FA_Stuecklistenjournal");
  BackToCard();
}

void SalesCostJournal() {
  if (!MayRun(kSalesCostJournal)) return;
  v_drucker = "Vorschau";
  kvsystem.Order("Lade FA_IEListe");
  Call(fa_ieliste);
  EndListForm("FA_IEListe", FA_IEListe);
}

// ---- search lists ----

struct SearchList {
  std::string caption;
  std::string tail;      // from, where and order
  // Most lists give only caption and tail and take these defaults; the partial delivery list sets
  // both, with 791 and true.
  int width = 764;
  bool partialDelivery = false;
};

// The list over the documents; the chosen one read onto the card. A bound value goes to
// SQL_Datei before the list runs its statement.
void ShowSearchList(const SearchList& list) {
  kvlib::GL_SQLSuche.SetCaption(list.caption.c_str());
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  v_breite = list.width;
  // The tail starts at "from", so the procedure for the fields has to run before the tail is added
  // to V_Memo.
  Call(list.partialDelivery ? gl_sqlfelder_fa_suchen : gl_sqlfelder_fa_kw);
  V_Memo.SetProperty("newitem", list.tail.c_str());
  Call(gl_sqlsuche_start);
  // Without a choice the card keeps its document. With one, the permission is asked again, because
  // reading the chosen document replaces the one on the card.
  if (!v_auswahl) return;
  Call(fa_erlaubt);
  if (v_erlaubt) Call(fa_sql_einlesen);
}

// A date goes into the condition only as a real day, quoted; any other text finds nothing.
std::string DateCondition(const std::string& date) {
  // A comparison with NULL is never true in SQL, so "between '01.01.1960' and NULL" stays a valid
  // statement and returns no rows.
  return lists::ListDate(date) ? sql::Quote(date) : std::string("NULL");
}

std::string CardText(const char* field) { return rovazad::Text(Rovazad_Satz[field].Text()); }
int Representative() { return Rovazad_Satz["fa_d_vertreternr"].Int(); }

void StatusList() {
  const std::string status = CardText("fa_d_statusvorgang");
  // Without a status there is nothing to search for: the user is taken to the status field on its
  // page with a hint, and no list opens.
  if (status.empty()) {
    fa_kartei.fa_kartei_register1.SetProperty("activepage", "Auftrags-Stammdaten");
    kvsystem.SetProperty("activeform", "FA_Kartei");
    fa_kartei.SetProperty("activecontrol", "FA_CB_Status");
    fa_kartei.fa_phinweis.SetCaption(" Bitte w\xE4hlen Sie einen Status aus, von der eine Liste ausgegeben werden soll.");
    return;
  }
  SQL_Datei.SetProperty("paramname", "status");
  SQL_Datei.SetProperty("paramvalue", sql::Quote(status).c_str());
  ShowSearchList({"Statusliste aller Vorg\xE4nge mit dem Status: " + status,
                  " from FA_DATEI where FA_D_STATUSVORGANG = :status order by FA_D_DATUM desc"});
}

void FollowUpList() {
  // An empty follow-up date becomes today's and is written into the card's row, so the card and
  // the list agree on the day.
  if (CardText("fa_d_wiedervorlage").empty()) Rovazad_Satz["fa_d_wiedervorlage"].SetText(v_systemdatum.Get());
  const std::string date = CardText("fa_d_wiedervorlage");
  const int representative = Representative();
  // The early lower bound makes this "everything up to the date". Documents without a follow-up
  // date drop out, since NULL lies in no range.
  const std::string range = " FA_D_WIEDERVORLAGE between '01.01.1960' and " + DateCondition(date);
  if (representative > 0)
    ShowSearchList({"Liste der Wiedervorlagen des Vertreters Nr.:  " + std::to_string(representative) + " bis zum " + date,
                    " from FA_DATEI where FA_D_VERTRETERNR = " + std::to_string(representative) + " and" + range +
                        " order by FA_D_WIEDERVORLAGE desc"});
  else
    ShowSearchList({"Liste der Wiedervorlagen bis zum " + date,
                    " from FA_DATEI where" + range + " order by FA_D_WIEDERVORLAGE desc"});
}

void WeekList() {
  if (Rovazad_Satz["fa_d_kw"].Int() == 0) Rovazad_Satz["fa_d_kw"].SetInt(kvsystem.IntProperty("weekofyear"));
  const std::string week = std::to_string(Rovazad_Satz["fa_d_kw"].Int());
  ShowSearchList({"Liste der laufenden Kundenauftr\xE4ge in der " + week + ". KW",
                  " from FA_DATEI where FA_D_KW = " + week + " and FA_D_FORMULARGRUPPE = 1 order by FA_D_KW"});
}

void FixedDateList() {
  const std::string today = rovazad::Text(v_systemdatum.Get());
  const std::string fixed = CardText("fa_d_fixtermin");
  // A single blank counts as empty too. The default is four days on: from 28.02.2023 it gives
  // 04.03.2023. The cut to ten characters keeps the day and drops a time behind it.
  if (fixed.empty() || fixed == " ") {
    kvsystem.SetProperty("calendardatetime", today.c_str());
    kvsystem.SetProperty("calendarcalc", "Tag + 4");
    Rovazad_Satz["fa_d_fixtermin"].SetText(rovazad::Text(kvsystem.Property("calendardatetime")).substr(0, 10).c_str());
  }
  const std::string date = CardText("fa_d_fixtermin");
  const int representative = Representative();
  // The range runs from today to the fixed date, both included; a fixed date before today
  // therefore gives an empty list.
  const std::string range = " FA_D_FIXTERMIN between " + DateCondition(today) + " and " + DateCondition(date);
  if (representative > 0)
    ShowSearchList({"Liste der Fixtermine des Vertreters Nr.:  " + std::to_string(representative) + " am " + date,
                    " from FA_DATEI where FA_D_VERTRETERNR = " + std::to_string(representative) + " and" + range +
                        " order by FA_D_FIXTERMIN desc"});
  else
    ShowSearchList({"Liste der Fixtermine vom " + today + " bis " + date,
                    " from FA_DATEI where" + range + " order by FA_D_FIXTERMIN desc"});
}

void PartialDeliveryList() {
  Call(fa_erlaubt);
  if (!v_erlaubt) return;
  const int number = Rovazad_Satz["fa_d_teillieferung"].Int();
  // Zero means that the document belongs to no partial delivery; searching for it would list all
  // documents that carry zero.
  if (number == 0) return;
  const std::string n = std::to_string(number);
  ShowSearchList({"Liste der Vorg\xE4nge mit Teillieferungen des Auftrages " + n,
                  " from FA_DATEI where FA_D_TEILLIEFERUNG = " + n + " order by FA_D_DATUM desc", 791, true});
}

// These three are prepare steps for RunModel: each sets the one global its list needs beyond the
// ModelList fields.
void ByDateAndNumber() { v_sortorder = "FA_D_DATUM asc, FA_D_NUMMER asc"; }
void AllDocuments() { v_alpha1 = ""; }
void OrderConfirmationsOnly() { v_alpha1 = "NURABS"; }

}  // namespace
}  // namespace listmenu

using listmenu::ModelList;
using listmenu::Output;
using listmenu::RunModel;

// The output is given as the bare enumerator and completed to Output::Chosen, Output::Preview or
// Output::None here.
#define FA_MODEL_LIST(control, right, index, output, model)     \
  KV_ON(fa_kartei, control, Klick) {                            \
    RunModel({right, index, Output::output, model});            \
    return 0;                                                   \
  }

FA_MODEL_LIST(fa_ml_auftragsliste, listmenu::kDocumentJournal, "FA_D_DATUM", Chosen, "FA_VListe")
FA_MODEL_LIST(fa_ml_auftragslistevorschau, listmenu::kDocumentJournal, "FA_D_DATUM", Preview, "FA_VListe")
FA_MODEL_LIST(fa_ml_rechungsbuch, listmenu::kInvoiceJournal, "FA_D_DATUM", Chosen, "FA_RListe")
FA_MODEL_LIST(fa_ml_rechnungsbuch_v, listmenu::kInvoiceJournal, "FA_D_DATUM", Preview, "FA_RListe")
FA_MODEL_LIST(fa_ml_rechnungsausgang_kundenblock, listmenu::kInvoiceJournal, nullptr, Preview, "FA_RKListe")
FA_MODEL_LIST(fa_ml_rohgewinn, listmenu::kGrossProfit, "FA_D_NUMMER", Chosen, "FA_RGWListe")
FA_MODEL_LIST(fa_ml_rohgewinn_v, listmenu::kGrossProfit, "FA_D_NUMMER", Preview, "FA_RGWListe")
FA_MODEL_LIST(fa_ml_rechnungoffen, listmenu::kOpenItems, "FA_D_DATUM", Chosen, "FA_OListe")
FA_MODEL_LIST(fa_ml_rechnungoffen_v, listmenu::kOpenItems, "FA_D_DATUM", Preview, "FA_OListe")
FA_MODEL_LIST(fa_ml_hitlisterohgewinn_d, listmenu::kGrossProfitHitList, nullptr, Chosen, "GM_FAKU_UHRListe")
FA_MODEL_LIST(fa_ml_hitlisterohgewinn_v, listmenu::kGrossProfitHitList, nullptr, Preview, "GM_FAKU_UHRListe")
FA_MODEL_LIST(fa_ml_hitliste, listmenu::kTurnoverHitList, nullptr, Chosen, "GM_FAKU_UListe")
FA_MODEL_LIST(fa_ml_hitliste_v, listmenu::kTurnoverHitList, nullptr, Preview, "GM_FAKU_UListe")
FA_MODEL_LIST(fa_ml_buchungsliste_v, listmenu::kBookingJournal, "FA_D_NUMMER", Preview, "FA_BListe")
FA_MODEL_LIST(fa_ml_artikelx, listmenu::kArticleRecipients, "FA_D_POSAUFTRAGSNUMMER", Chosen, "FA_XListe")
FA_MODEL_LIST(fa_ml_artikelx_v, listmenu::kArticleRecipients, "FA_D_POSAUFTRAGSNUMMER", Preview, "FA_XListe")
// The screen journal always shows its preview: the item sets no output.
FA_MODEL_LIST(fa_ml_bildschirmjournal, listmenu::kScreenJournal, nullptr, None, "FA_Bildschirmjournal")

KV_ON(fa_kartei, fa_ml_rechnungsbuch_dat_nr_v, Klick) {
  // No index is given, so v_faindex keeps its value; the order by date, then number, goes through
  // v_sortorder.
  RunModel({listmenu::kInvoiceJournal, nullptr, Output::Preview, "FA_RListe"}, listmenu::ByDateAndNumber);
  return 0;
}

KV_ON(fa_kartei, fa_ml_liefervorschlagsliste, Klick) {
  // Both delivery proposal items preview the same model. They differ in the index and in v_alpha1,
  // which is empty here and "NURABS" in the other.
  RunModel({0, "FA_D_KUNDENNUMMER", Output::Preview, "FA_LV_Vorschlagsliste"}, listmenu::AllDocuments);
  return 0;
}

KV_ON(fa_kartei, fa_ml_liefervorschlagsliste_v, Klick) {
  RunModel({0, "FA_D_NUMMER", Output::Preview, "FA_LV_Vorschlagsliste"}, listmenu::OrderConfirmationsOnly);
  return 0;
}

KV_ON(fa_kartei, fa_ml_abinfoliste, Klick) {
  listmenu::OrderConfirmationJournal(Output::Chosen);
  return 0;
}

KV_ON(fa_kartei, fa_ml_abinfoliste_v, Klick) {
  listmenu::OrderConfirmationJournal(Output::Preview);
  return 0;
}

KV_ON(fa_kartei, fa_ml_vorgangsstatus, Klick) {
  listmenu::StatusJournal();
  return 0;
}

KV_ON(fa_kartei, fa_ml_vorgangsstatus_v, Klick) {
  listmenu::StatusJournal();
  return 0;
}

KV_ON(fa_kartei, fa_ml_infoliste_v, Klick) {
  if (!rovazad::MayRun(0)) return 0;
  listmenu::InfoJournal("FA_IListe", FA_IListe, "Selektion f\xFCr Info-Journal", fa_iliste);
  return 0;
}

KV_ON(fa_kartei, fa_ml_infoliste_p, Klick) {
  if (!rovazad::MayRun(0)) return 0;
  listmenu::InfoJournal("FA_InfoPListe", FA_InfoPListe, "Selektion f\xFCr Info-Journal mit Ansprechpartner", fa_infopliste);
  return 0;
}

KV_ON(fa_kartei, fa_ml_infoliste_vkek, Klick) {
  listmenu::SalesCostJournal();
  return 0;
}

KV_ON(fa_kartei, fa_ml_stuecklistenjournal, Klick) {
  listmenu::BillOfMaterialsJournal();
  return 0;
}

KV_ON(fa_kartei, fa_b_statusliste, Klick) {
  listmenu::StatusList();
  return 0;
}

KV_ON(fa_kartei, fa_b_wvliste, Klick) {
  listmenu::FollowUpList();
  return 0;
}

KV_ON(fa_kartei, fa_b_kwliste, Klick) {
  listmenu::WeekList();
  return 0;
}

KV_ON(fa_kartei, fa_b_fixterminliste, Klick) {
  listmenu::FixedDateList();
  return 0;
}

KV_ON(fa_kartei, fa_ml_teillieferungsliste, Klick) {
  listmenu::PartialDeliveryList();
  return 0;
}
