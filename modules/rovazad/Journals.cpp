// The order program's document journals: the document journal, the invoice journal and the
// invoice journal by customer, the booking journal, the open-items list, the gross-profit
// journal, the agency journal and the three info journals. Each procedure chooses the
// documents and starts its report; the report's record request shapes each row (the shared
// steps are library/lists/JournalSteps.h, the rules JournalRules.h). Amounts print through
// labels with the rounded text; the per-document values and running totals also stand in the
// user's print-field row.
#include <array>
#include <string>
#include <utility>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/lists/JournalRules.h"
#include "library/lists/JournalSteps.h"
#include "sdk/Globals.h"

using namespace kvmod;
namespace lists = kvlib::lists;

namespace journals {
namespace {

// Condition text for the three journals that list groups 2 and 3; the open-items list writes its
// own query for group 2 alone. The parentheses keep the "or" together should the text be joined to
// a further condition with "and".
constexpr const char* kInvoiceGroups = "(FA_D_FORMULARGRUPPE= 2 or FA_D_FORMULARGRUPPE= 3)";

// The user's print-field row is written at every document while the report prepares its
// pages: those writes go into one transaction on the row's database rather than one disk
// sync each. It ends with the last document, before the preview opens (no dialog inside),
// or after the report when that ended otherwise; a failing report rolls it back.
std::string g_rowWrites;  // the alias while the transaction is open

// Ends the open transaction and does nothing when none is open, so the last row and the code after
// the report can both call it. The alias is appended directly to the order word, so a caller's
// text must end with a blank, as "Commit " and "Rollback " do.
void EndRowWrites(const char* how = "Commit ") {
  if (g_rowWrites.empty()) return;
  // The alias is taken out before the order runs: should the order throw, a later call finds it
  // empty and does not try to end the same transaction again.
  const std::string alias = std::exchange(g_rowWrites, std::string());
  kvsystem.Order((how + alias).c_str());
}

// Runs a journal's report; the report's record requests fire inside the library call and come back
// here through Taken. Whatever is still open is committed first, because g_rowWrites can hold only
// one alias.
void PrintJournal(kv4::Component* report) {
  EndRowWrites();
  const std::string alias = rovazad::Text(DruckFeld_Datei.Property("databasename"));
  kvsystem.Order(("StarteTransaktion " + alias + " tiReadCommitted").c_str());
  // Set only once the start order has returned, so a start that throws leaves no alias for
  // EndRowWrites to act on.
  g_rowWrites = alias;
  try {
    lists::PrintJournal(report, {&Rovazad_Satz});
  } catch (const kv4::ServiceError&) {
    // Takes back the row writes only while the transaction is still open. Once Taken has committed
    // at the end of the rows, a later failure in the same call, such as in the preview, finds an
    // empty alias and undoes nothing.
    EndRowWrites("Rollback ");
    throw;
  }
  // Has an effect only when the report returned before a record request was answered with false,
  // for example after it was broken off; otherwise Taken has already committed.
  EndRowWrites();
}

// The report's request for one more row, answered: the rows are at an end without it.
bool Taken(bool row) {
  // Hands the answer through unchanged and commits on false. Every record request in these
  // journals has to pass its answer through here before it returns, or the transaction would stay
  // open into the preview.
  if (!row) EndRowWrites();
  return row;
}

double DocAmount(const char* field) { return Rovazad_Satz[field].Float(); }
int DocWhole(const char* field) { return Rovazad_Satz[field].Int(); }
// Reads by name, so the same helpers reach the v_num variables and the pr_ print fields alike.
double VarAmount(const char* name) { return GetFloatField(name); }
void SetVarAmount(const char* name, double value) { SetFloatField(name, value); }
// Only adds to what is there, so each running total needs to be emptied or zeroed before its
// report starts.
void AddToVar(const char* name, double value) { SetFloatField(name, GetFloatField(name) + value); }

// Slot numbers begin at 1 while the loops count from 0: index 0 of a four-column journal gives
// "pr_waehrung1" for the line and, with 5 added, "pr_waehrung5" for its total.
std::string Slot(const char* slot, int n) { return std::string(slot) + std::to_string(n); }

// The amount of a document as the question chose it.
double ChosenAmount() { return lists::GrossAmounts() ? DocAmount("fa_d_bruttosumme") : DocAmount("fa_d_summe"); }

std::string JournalTotalsCaption() { return "Gesamtsummen: (" + rovazad::Text(v_landeswaehrung.Get()) + ")"; }

// Rounds the caption only. The caller's value keeps its full precision, so a total built from
// unrounded amounts can differ slightly from the sum of the printed lines.
void ShowRounded(const Control& label, double value) { label.SetCaption(lists::RoundedText(value).c_str()); }
void BlankLabel(const Control& label) { label.SetCaption(""); }

// One run state per journal, kept between record requests, so each procedure resets its own before
// printing. The customer journal names v_num5 because v_num1 to v_num4 hold its block sums.
lists::JournalRun g_document, g_invoice("v_num1"), g_customer("v_num5"), g_booking, g_open, g_profit("v_num1"),
    g_agency, g_info, g_salesCost;

}  // namespace
}  // namespace journals

using namespace journals;

// ---- document journal ----

KV_PROCEDURE(fa_vliste) {
  // The totals in pr_waehrung5 to pr_waehrung8 are only added to during the report, so the row is
  // emptied before anything else.
  lists::EmptyUserRow();
  if (!lists::SelectDocuments({"Selektion f\xFCr Vorgangsjournal", "", "FA_D_DATUM"})) return 0;
  // Asked before the report starts because ChosenAmount looks the answer up for every document; a
  // change during the run would mix gross and net in one total.
  lists::AskGrossOrNet();
  FA_VListe.t_summe.SetCaption(JournalTotalsCaption().c_str());
  g_document.Reset();
  PrintJournal(FA_VListe.fa_vliste_report);
  return 0;
}

KV_ON(FA_VListe, fa_vliste_report, SatzNachfrage) {
  const auto& f = FA_VListe;
  if (!Taken(lists::TakeRow(g_document, f.fa_vliste_report))) return 0;
  const Control* const lines[] = {&f.td_waehrung1, &f.td_waehrung2, &f.td_waehrung3, &f.td_waehrung4};
  const Control* const totals[] = {&f.td_waehrung5, &f.td_waehrung6, &f.td_waehrung7, &f.td_waehrung8};
  const double a = ChosenAmount();
  // The rule decides from group and number which of the four columns take the document's amount.
  const std::array<bool, 4> columns = lists::DocumentJournalColumns(DocWhole("fa_d_formulargruppe"), DocWhole("fa_d_formularnr"));
  for (int i = 0; i < 4; ++i) {
    const std::string line = Slot("pr_waehrung", i + 1), total = Slot("pr_waehrung", i + 5);
    // Columns the document does not belong to are set to zero, so that the previous document's
    // amount does not stay in the row. With an amount of 100 in the second column only,
    // pr_waehrung2 becomes 100, pr_waehrung6 grows by 100, and slots 1, 3 and 4 become 0 with
    // blank labels.
    SetVarAmount(line.c_str(), columns[i] ? a : 0);
    if (columns[i]) AddToVar(total.c_str(), a);
    if (columns[i]) ShowRounded(*lines[i], a);
    else BlankLabel(*lines[i]);
    // Shown for all four columns, including those this document leaves unchanged, so each row
    // carries the complete totals so far.
    ShowRounded(*totals[i], VarAmount(total.c_str()));
  }
  lists::WriteUserRow();
  g_document.Count(f.t_satzzaehler);
  return 0;
}

// ---- invoice journal ----

KV_PROCEDURE(fa_rliste) {
  lists::EmptyUserRow();
  // A sort order set beforehand takes precedence: both sort choices are disabled before the
  // selection starts.
  if (!rovazad::Text(v_sortorder.Get()).empty()) {
    kvlib::GL_SQLSelektion.GL_CB1_Sortierung.SetEnabled(false);
    kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge.SetEnabled(false);
  }
  if (!lists::SelectDocuments({"Selektion f\xFCr Rechnungsjournal", kInvoiceGroups, "FA_D_NUMMER"})) return 0;
  FA_RListe.t_summe.SetCaption(JournalTotalsCaption().c_str());
  g_invoice.Reset();
  PrintJournal(FA_RListe.fa_rliste_report);
  return 0;
}

namespace journals {
namespace {

// Gross, net and the two VAT amounts of the document, unrounded.
std::array<double, 4> InvoiceAmountsOfRow() {
  // This order is relied on by position: the label and sum arrays of both invoice journals list
  // gross, net, first and second VAT in the same sequence.
  return {DocAmount("fa_d_bruttosumme"), DocAmount("fa_d_summe"), DocAmount("fa_d_mwstbetrag1"), DocAmount("fa_d_mwstbetrag2")};
}

}  // namespace
}  // namespace journals

KV_ON(FA_RListe, fa_rliste_report, SatzNachfrage) {
  const auto& f = FA_RListe;
  if (!Taken(lists::TakeInvoiceRow(g_invoice, f.fa_rliste_report))) return 0;
  const Control* const lines[] = {&f.td_waehrung1, &f.td_waehrung2, &f.td_waehrung3, &f.td_waehrung4};
  const Control* const totals[] = {&f.td_waehrung5, &f.td_waehrung6, &f.td_waehrung7, &f.td_waehrung8};
  const std::array<double, 4> amounts = InvoiceAmountsOfRow();
  for (int i = 0; i < 4; ++i) {
    // Amount i goes to slot i + 1 and its running total to slot i + 5, so net (index 1) stands in
    // pr_waehrung2 and adds to pr_waehrung6.
    const std::string total = Slot("pr_waehrung", i + 5);
    SetVarAmount(Slot("pr_waehrung", i + 1).c_str(), amounts[i]);
    AddToVar(total.c_str(), amounts[i]);
    ShowRounded(*lines[i], amounts[i]);
    ShowRounded(*totals[i], VarAmount(total.c_str()));
  }
  lists::WriteUserRow();
  return 0;
}

// ---- invoice journal by customer ----

KV_PROCEDURE(fa_rkliste) {
  lists::EmptyUserRow();
  if (!lists::SelectDocuments({"Selektion f\xFCr Rechnungsjournal", kInvoiceGroups, "FA_D_NUMMER"})) return 0;
  FA_RKListe.t_summe.SetCaption(JournalTotalsCaption().c_str());
  for (const char* sum : {"v_num1", "v_num2", "v_num3", "v_num4"}) SetVarAmount(sum, 0);
  // Zero stands for "no customer yet" and keeps the first row from printing a block sum.
  v_zahl2 = 0;
  g_customer.Reset();
  PrintJournal(FA_RKListe.fa_rkliste_report);
  return 0;
}

// A block is a run of rows of one customer; its sums stand above the first row of the next
// block, and the last block's in the summary (pr_num1 .. pr_num4) above the grand totals.
KV_ON(FA_RKListe, fa_rkliste_report, SatzNachfrage) {
  const auto& f = FA_RKListe;
  if (!Taken(lists::TakeInvoiceRow(g_customer, f.fa_rkliste_report))) return 0;
  const char* const sums[] = {"v_num1", "v_num2", "v_num3", "v_num4"};
  const Control* const block[] = {&f.td_brutto, &f.td_netto, &f.td_mwst1, &f.td_mwst2};
  const Control* const lines[] = {&f.td_ebrutto, &f.td_enetto, &f.td_emwst1, &f.td_emwst2};
  const Control* const last[] = {&f.td_lbrutto, &f.td_lnetto, &f.td_lmwst1, &f.td_lmwst2};
  const Control* const grand[] = {&f.td_gbrutto, &f.td_gnetto, &f.td_gmwst1, &f.td_gmwst2};
  const int customer = DocWhole("fa_d_kundennummer");
  const bool newBlock = customer != v_zahl2;
  // For customers 10, 10, 20 the first row opens a block without a sum, the second continues it,
  // and the third shows the sum for 10. A customer who returns later in the order opens a new
  // block.
  const bool afterBlock = newBlock && v_zahl2 != 0;
  f.t_block.SetCaption(afterBlock ? ("Summe Kunde " + std::to_string(v_zahl2) + ":").c_str() : "");
  for (int i = 0; i < 4; ++i) {
    if (afterBlock) ShowRounded(*block[i], VarAmount(sums[i]));
    else BlankLabel(*block[i]);
  }
  // Must follow the labels above, which still need the old customer number and the finished sums;
  // this row's amounts are then added to the fresh sums.
  if (newBlock) {
    for (const char* sum : sums) SetVarAmount(sum, 0);
    v_zahl2 = customer;
  }
  const std::array<double, 4> amounts = InvoiceAmountsOfRow();
  for (int i = 0; i < 4; ++i) {
    ShowRounded(*lines[i], amounts[i]);
    AddToVar(sums[i], amounts[i]);
    const std::string total = Slot("pr_num", i + 5);
    AddToVar(total.c_str(), amounts[i]);
    // Overwritten with the current block's sums on every row, so after the last row pr_num1 to
    // pr_num4 hold the last block; pr_num5 to pr_num8 keep growing across all blocks.
    SetVarAmount(Slot("pr_num", i + 1).c_str(), VarAmount(sums[i]));
    ShowRounded(*last[i], VarAmount(sums[i]));
    ShowRounded(*grand[i], VarAmount(total.c_str()));
  }
  lists::WriteUserRow();
  return 0;
}

// ---- booking journal ----

// Its running totals stay in the record buffer: the list writes no print-field row.
KV_PROCEDURE(fa_bliste) {
  DruckFeld_Satz.Order("L\xF6scheFeldInhalte");
  // One running total for each of the six columns, which the record request adds to.
  for (int i = 1; i <= 6; ++i) SetVarAmount(Slot("pr_num", i).c_str(), 0);
  if (!lists::SelectDocuments({"Selektion f\xFCr Buchungsjournal", kInvoiceGroups, "FA_D_NUMMER"})) return 0;
  FA_BListe.t_summe.SetCaption(("Betr\xE4ge in " + rovazad::Text(v_landeswaehrung.Get()) + " !").c_str());
  g_booking.Reset();
  PrintJournal(FA_BListe.fa_bliste_report);
  return 0;
}

KV_ON(FA_BListe, fa_bliste_report, SatzNachfrage) {
  const auto& f = FA_BListe;
  if (!Taken(lists::TakeInvoiceRow(g_booking, f.fa_bliste_report))) return 0;
  const double gross = DocAmount("fa_d_bruttosumme");
  // Worked out before the list of values because the amount paid depends on it as well.
  const double discount = lists::GrossDiscount(DocAmount("fa_d_skontoabzug"), gross, DocAmount("fa_d_summe"));
  // The sequence has to match the two label arrays below; position i also decides the sum, so the
  // discount at index 3 adds to pr_num4.
  const double values[] = {gross,
                           DocAmount("fa_d_mwstbetrag1"),
                           DocAmount("fa_d_mwstbetrag2"),
                           discount,
                           lists::AmountPaid(DocWhole("fa_d_formulargruppe"), gross, discount),
                           DocAmount("fa_d_akontozahlung")};
  const Control* const line[] = {&f.td_e_bruttobetrag, &f.td_e_mwst1, &f.td_e_mwst2,
                                 &f.td_e_skonto,       &f.td_e_zbetrag, &f.td_e_abetrag};
  const Control* const total[] = {&f.td_s_bruttobetrag, &f.td_s_mwst1, &f.td_s_mwst2,
                                  &f.td_s_skonto,       &f.td_s_zbetrag, &f.td_s_abetrag};
  for (int i = 0; i < 6; ++i) {
    const std::string sum = Slot("pr_num", i + 1);
    // ShowAmount fills the label and returns the amount to add, so the sum follows what it returns
    // and not the raw field value.
    AddToVar(sum.c_str(), lists::ShowAmount(*line[i], values[i]));
    ShowRounded(*total[i], VarAmount(sum.c_str()));
  }
  f.td_bank.SetCaption(std::to_string(DocWhole("fa_d_fibukontobank")).c_str());
  g_booking.Count(f.t_satzzaehler);
  return 0;
}

// ---- open items ----

KV_PROCEDURE(fa_oliste) {
  lists::EmptyUserRow();
  // The query is closed before its database and text are replaced. This journal puts its query
  // together itself, so there is no refused selection to return from.
  SQL_Selektdatei.SetBoolProperty("active", false);
  SQL_Selektdatei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  const std::string order = lists::DocumentOrderField(rovazad::Text(v_faindex.Get()));
  SQL_Selektdatei.SetProperty("sqlselect",
                              ("Select * from FA_DATEI Where FA_D_FORMULARGRUPPE= 2 order by " + order + " ASC").c_str());
  Call(gl_selekting);
  lists::AskGrossOrNet();
  FA_OListe.t_summe.SetCaption(JournalTotalsCaption().c_str());
  g_open.Reset();
  PrintJournal(FA_OListe.fa_oliste_report);
  return 0;
}

KV_ON(FA_OListe, fa_oliste_report, SatzNachfrage) {
  const auto& f = FA_OListe;
  if (!Taken(lists::TakeInvoiceRow(g_open, f.fa_oliste_report))) return 0;
  const double open = ChosenAmount() - DocAmount("fa_d_akontozahlung");
  // Follows the same gross or net answer as ChosenAmount, so both columns of a row rest on one
  // basis.
  const double discount = lists::GrossAmounts() ? DocAmount("fa_d_skontobrutto") : DocAmount("fa_d_skonto");
  // Slots 1 and 2 are replaced for each document, slots 3 and 4 accumulate. A chosen amount of 119
  // with 19 in fa_d_akontozahlung puts 100 in slot 1 and adds 100 to slot 3.
  SetVarAmount("pr_waehrung1", open);
  SetVarAmount("pr_waehrung2", discount);
  AddToVar("pr_waehrung3", open);
  AddToVar("pr_waehrung4", discount);
  SetCharField("pr_alpha2", lists::OpenItemKindText(DocWhole("fa_d_formularnr")).c_str());
  ShowRounded(f.td_waehrung1, open);
  ShowRounded(f.td_waehrung2, discount);
  ShowRounded(f.td_waehrung3, VarAmount("pr_waehrung3"));
  ShowRounded(f.td_waehrung4, VarAmount("pr_waehrung4"));
  lists::WriteUserRow();
  g_open.Count(f.t_satzzaehler);
  return 0;
}

// ---- gross profit ----

KV_PROCEDURE(fa_rgwliste) {
  lists::EmptyUserRow();
  // Documents with a zero cost amount are left out, as are those of group 4 and above.
  if (!lists::SelectDocuments({"Selektion f\xFCr Vorgangsjournal", "(FA_D_EKSUMME <> 0) and (FA_D_FORMULARGRUPPE < 4)",
                               "FA_D_NUMMER"}))
    return 0;
  DruckFeld_Satz.Order("L\xF6scheFeldInhalte");
  FA_RGWListe.t_summe.SetCaption(JournalTotalsCaption().c_str());
  g_profit.Reset();
  PrintJournal(FA_RGWListe.fa_rgwliste_report);
  return 0;
}

KV_ON(FA_RGWListe, fa_rgwliste_report, SatzNachfrage) {
  const auto& f = FA_RGWListe;
  if (!Taken(lists::TakeRow(g_profit, f.fa_rgwliste_report))) return 0;
  const lists::GrossProfitFigures document =
      lists::DocumentGrossProfit(DocAmount("fa_d_summe"), DocAmount("fa_d_eksumme"), DocAmount("fa_d_skontoabzug"));
  SetVarAmount("pr_waehrung1", DocAmount("fa_d_summe"));
  SetVarAmount("pr_waehrung2", document.grossProfit);
  AddToVar("pr_waehrung3", VarAmount("pr_waehrung1"));
  AddToVar("pr_waehrung4", VarAmount("pr_waehrung2"));
  // Needs the sums already raised by this document. The total percentages come from the sums, not
  // from averaging the documents: revenues of 100 and 300 with profits of 50 and 30 pass in 400
  // and 80.
  const lists::GrossProfitFigures totals = lists::TotalsGrossProfit(VarAmount("pr_waehrung3"), VarAmount("pr_waehrung4"));
  // The percentages are stored rounded, whereas the amounts in pr_waehrung1 to pr_waehrung4 stay
  // unrounded so that the sums remain exact.
  SetVarAmount("pr_num1", lists::Rounded(document.markup));
  SetVarAmount("pr_num2", lists::Rounded(document.margin));
  SetVarAmount("pr_num3", lists::Rounded(totals.markup));
  SetVarAmount("pr_num4", lists::Rounded(totals.margin));
  ShowRounded(f.td_waehrung1, VarAmount("pr_waehrung1"));
  ShowRounded(f.td_waehrung2, VarAmount("pr_waehrung2"));
  ShowRounded(f.td_waehrung3, VarAmount("pr_waehrung3"));
  ShowRounded(f.td_waehrung4, VarAmount("pr_waehrung4"));
  ShowRounded(f.td_num1, VarAmount("pr_num1"));
  ShowRounded(f.td_num2, VarAmount("pr_num2"));
  ShowRounded(f.td_num3, VarAmount("pr_num3"));
  ShowRounded(f.td_num4, VarAmount("pr_num4"));
  lists::WriteUserRow();
  return 0;
}

// ---- agency journal ----

KV_PROCEDURE(fa_vertretungs_liste) {
  lists::EmptyUserRow();
  if (!lists::SelectDocuments(
          {"Selektion f\xFCr Vertretungsjournal", "(FA_D_FORMULARNR >= 14 and FA_D_FORMULARNR <= 16)", "FA_D_NUMMER"}))
    return 0;
  lists::AskGrossOrNet();
  g_agency.Reset();
  PrintJournal(FA_VERTRETUNGS_Liste.fa_vertliste_report);
  return 0;
}

KV_ON(FA_VERTRETUNGS_Liste, fa_vertliste_report, SatzNachfrage) {
  const auto& f = FA_VERTRETUNGS_Liste;
  if (!Taken(lists::TakeRow(g_agency, f.fa_vertliste_report))) return 0;
  const Control* const lines[] = {&f.td_waehrung1, &f.td_waehrung2, &f.td_waehrung3};
  const Control* const totals[] = {&f.td_waehrung5, &f.td_waehrung6, &f.td_waehrung7};
  // Clears the previous document's amount, since at most one of these slots is filled below.
  for (int i = 1; i <= 4; ++i) SetVarAmount(Slot("pr_waehrung", i).c_str(), 0);
  f.t_vertretung.SetCaption(Rovazad_Satz["fa_d_vertretung"].Text());
  const int column = lists::AgencyJournalColumn(DocWhole("fa_d_formularnr"));
  const double a = ChosenAmount();
  // A negative column means the document has no place in the table: nothing is stored or added,
  // and all three line labels stay blank. Column 1 fills pr_waehrung2 and adds to pr_waehrung6.
  if (column >= 0) {
    SetVarAmount(Slot("pr_waehrung", column + 1).c_str(), a);
    AddToVar(Slot("pr_waehrung", column + 5).c_str(), a);
  }
  for (int i = 0; i < 3; ++i) {
    if (i == column) ShowRounded(*lines[i], a);
    else BlankLabel(*lines[i]);
    ShowRounded(*totals[i], VarAmount(Slot("pr_waehrung", i + 5).c_str()));
  }
  lists::WriteUserRow();
  g_agency.Count(f.t_satzzaehler);
  return 0;
}

// ---- info journals ----

KV_PROCEDURE(fa_iliste) {
  // No selection is made here, so the documents have to be chosen before this procedure is called.
  g_info.Reset();
  PrintJournal(FA_IListe.fa_iliste_report);
  kvlib::GL_NA_Fenster.SetVisible(false);
  return 0;
}

KV_ON(FA_IListe, fa_iliste_report, SatzNachfrage) {
  const auto& f = FA_IListe;
  if (!Taken(lists::TakeRow(g_info, f.fa_iliste_report))) return 0;
  // v_zahltext carries the value both ways: gl_zahltext takes the number text from it and leaves
  // there the text that the label shows.
  v_zahltext = FloatToStr(DocAmount("fa_d_summe"));
  Call(gl_zahltext);
  f.td_summe.SetCaption(v_zahltext.Get());
  g_info.Count(f.t_satzzaehler);
  return 0;
}

// The rows print as they are: the form has no record request.
KV_PROCEDURE(fa_infopliste) {
  // Calls the library's print directly, without the transaction, because no record request writes
  // the print-field row here.
  lists::PrintJournal(FA_InfoPListe.fa_infolistep_report, {&Rovazad_Satz});
  kvlib::GL_NA_Fenster.SetVisible(false);
  return 0;
}

KV_PROCEDURE(fa_ieliste) {
  // The running totals of this journal live in v_num1 (sales) and v_num2 (cost), not in print
  // fields, so they are zeroed here by hand.
  v_num1 = 0;
  v_num2 = 0;
  const auto& f = FA_IEListe;
  f.t_kopf.SetCaption("VK-EK Info-Journal Auftragswesen");
  f.td_gesamtsumme.SetCaption(("Gesamtsummen (" + rovazad::Text(v_landeswaehrung.Get()) + ") :").c_str());
  if (!lists::SelectDocuments({"Selektion f\xFCr VK-EK Info-Journal", "", "FA_D_NUMMER"})) return 0;
  g_salesCost.Reset();
  PrintJournal(FA_IEListe.fa_ieliste_report);
  kvlib::GL_NA_Fenster.SetVisible(false);
  return 0;
}

KV_ON(FA_IEListe, fa_ieliste_report, SatzNachfrage) {
  const auto& f = FA_IEListe;
  if (!Taken(lists::TakeRow(g_salesCost, f.fa_ieliste_report))) return 0;
  // As in the booking journal, the total grows by what ShowAmount returns for the label, and the
  // new total is shown straight after.
  v_num1 = v_num1 + lists::ShowAmount(f.td_summe, DocAmount("fa_d_summe"));
  ShowRounded(f.td_gsumme, v_num1);
  v_num2 = v_num2 + lists::ShowAmount(f.td_eksumme, DocAmount("fa_d_eksumme"));
  ShowRounded(f.td_geksumme, v_num2);
  g_salesCost.Count(f.t_satzzaehler);
  return 0;
}
