// The customers' turnover by commodity group (the position's selection code 1) and by the
// full-service code (selection code 3): the sums of one year from a start date, the journal of
// one customer's groups (all groups of its positions, or its group discount rows) and the rows
// of the statistics over a selection of customers, both from the print table PR_Feld.db.
#include <cstdlib>
#include <string>
#include <vector>

#include "CustomerLists.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/DataFiles.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/lists/ListRun.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kulists {

std::string CustomerText(const char* field) { return kvlib::TextOf(Kunden_Satz[field].Text()); }
std::string PrintText(const char* field) { return kvlib::TextOf(DruckFeld_Satz[field].Text()); }
// The record hands the number out as a float. The integer form goes into the SQL conditions and
// into the discount key, where a decimal part would spoil the match.
int CardCustomer() { return static_cast<int>(Kunden_Satz["ku_d_nummer"].Float()); }

// Characters 7 to 10 of a date text dd.mm.yyyy.
std::string YearOf(const std::string& date) { return date.size() >= 7 ? date.substr(6, 4) : std::string(); }

// The positions' sum of the customer from v_datum1 to the end of its year whose code field
// holds the code: credit notes (12, 13) subtracted, quotations, cancelled and pro-forma
// documents (10, 17, 18) left out. v_datum2 is left at the year's end.
double PositionTurnover(sql::Statement codeCondition) {
  // v_datum1 must hold a date as dd.mm.yyyy. A start of 01.07.2023 gives the range 01.07.2023 to
  // 31.12.2023, so one call never crosses a year.
  const std::string from = kvlib::TextOf(v_datum1.Get());
  const std::string to = "31.12." + YearOf(from);
  v_datum2 = to.c_str();
  sql::Statement select("Select FA_D_POSSUMME, FA_D_POSFORMULARNR from FA_POS where (FA_D_POSDATUM between ");
  select.Value(from).Sql(" and ").Value(to).Sql(") and (FA_D_POSKUNDENNUMMER = ").Value(CardCustomer()).Sql(") and ");
  // The fixed part ends in "and", so the caller's condition must not be empty and brings its own
  // parentheses.
  const std::string text = select.Text() + codeCondition.Text();
  const DataFile& rows = SQL_Datei;
  // SQL_Datei is shared by the queries of these procedures and may still be open, so it is closed
  // before the database and the select are replaced.
  rows.SetBoolProperty("active", false);
  rows.SetProperty("databasename", fakturapos_datei.Property("databasename"));
  rows.SetProperty("sqlselect", text.c_str());
  // The sign is decided row by row from the form number. A position of 500 on form 11, one of 120
  // on form 12 and one of 900 on form 10 add up to 500 - 120 = 380.
  double sum = 0;
  for (rows.Order("Erster"); !rows.BoolProperty("eof"); rows.Order("Nächster")) {
    const int kind = static_cast<int>(ColumnValue(rows, "FA_D_POSFORMULARNR"));
    RovazadPOS_Satz["fa_d_posformularnr"].SetInt(kind);
    const double amount = ColumnValue(rows, "FA_D_POSSUMME");
    if (kind == 12 || kind == 13) sum -= amount;
    else if (kind != 10 && kind != 17 && kind != 18) sum += amount;
  }
  rows.SetBoolProperty("active", false);
  return sum;
}

// The current and the previous year's turnover of the group in pr_alpha1 into pr_num5 and
// pr_num6.
void TurnoverPair();

// The customer's distinct non-empty groups of its order positions.
std::vector<std::string> CustomerGroups() {
  // Neither date nor form number limits this select. A group last sold years ago, or found on
  // quotations only, is therefore listed too, with 0 for both years.
  sql::Statement select("Select distinct FA_D_POSSELEKTIONSKODE1 from FA_POS where (FA_D_POSSELEKTIONSKODE1 <> '') and "
                        "(FA_D_POSKUNDENNUMMER = ");
  select.Value(CardCustomer()).Sql(")");
  // The groups are copied out and the query is closed before anything is computed, because
  // PositionTurnover uses the same SQL_Datei for each group and would end a walk still in
  // progress.
  std::vector<std::string> groups;
  const DataFile& rows = SQL_Datei;
  rows.SetBoolProperty("active", false);
  rows.SetProperty("databasename", fakturapos_datei.Property("databasename"));
  rows.SetProperty("sqlselect", select.c_str());
  for (rows.Order("Erster"); !rows.BoolProperty("eof"); rows.Order("Nächster"))
    groups.push_back(Column(rows, "FA_D_POSSELEKTIONSKODE1"));
  rows.SetBoolProperty("active", false);
  return groups;
}

// Lets ku_warengruppen_eine_fagruppe drop a customer without the wanted group instead of writing a
// row of zeros for it. Like CustomerGroups it looks at positions of any date and form.
bool CustomerHasGroup(const std::string& group) {
  sql::Statement select("Select FA_D_POSSELEKTIONSKODE1 from FA_POS where (FA_D_POSSELEKTIONSKODE1 = ");
  select.Value(group).Sql(") and (FA_D_POSKUNDENNUMMER = ").Value(CardCustomer()).Sql(")");
  const DataFile& rows = SQL_Datei;
  rows.SetBoolProperty("active", false);
  rows.SetProperty("databasename", fakturapos_datei.Property("databasename"));
  rows.SetProperty("sqlselect", select.c_str());
  // Must be read before the file is closed; a result set that is not at its end straight after the
  // select holds at least one row.
  const bool found = !rows.BoolProperty("eof");
  rows.SetBoolProperty("active", false);
  return found;
}

// The flag separates a stored row whose discounts are all 0 from no row at all: JournalRequest
// shows numbers for the first and empty labels for the second.
struct GroupDiscounts {
  bool entered = false;
  double discount[3] = {0, 0, 0};
};

// The customer's discount row of the group (key K<number>.<group>.Y), when there is one.
GroupDiscounts DiscountsOfGroup(const std::string& group) {
  // Customer 1042 and group HOLZ give the key K1042.HOLZ.Y.
  const std::string key = "K" + std::to_string(CardCustomer()) + "." + group + ".Y";
  kvlib::EnsureActive(Rabatt_Datei);
  Rabatt_Datei.SetIndexName("RB_SCHLUESSEL");
  Rabatt_Satz["rb_schluessel"].SetText(key.c_str());
  Rabatt_Datei.Order("Findepassenden Rabatt_Satz");
  GroupDiscounts found;
  // The find can stop on a neighbouring key, so the full key is compared before the row is read
  // in. Otherwise another customer's discounts could appear in the journal.
  if (Rabatt_Datei.BoolProperty("eof") || Column(Rabatt_Datei, "RB_SCHLUESSEL") != key) return found;
  Rabatt_Datei.Order("Lesein Rabatt_Satz");
  found.entered = true;
  found.discount[0] = Rabatt_Satz["rb_rabatt1"].Float();
  found.discount[1] = Rabatt_Satz["rb_rabatt2"].Float();
  found.discount[2] = Rabatt_Satz["rb_rabatt3"].Float();
  return found;
}

// Has to run before the first WriteJournalRow, or rows of an earlier list would be printed along
// with the new ones.
void EmptyPrintTable() {
  kvlib::lists::PrintTable emptied;
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
}

// The order matters: pr_alpha1 must be set before TurnoverPair, which has the turnover procedure
// read the group from there, and the record may be written only after TurnoverPair has filled
// pr_num5 and pr_num6.
void WriteJournalRow(int index, const std::string& group, const GroupDiscounts& discounts) {
  DruckFeld_Satz["pr_feldindex"].SetInt(index);
  DruckFeld_Satz["pr_alpha1"].SetText(group.c_str());
  DruckFeld_Satz["pr_num1"].SetFloat(discounts.discount[0]);
  DruckFeld_Satz["pr_num2"].SetFloat(discounts.discount[1]);
  DruckFeld_Satz["pr_num3"].SetFloat(discounts.discount[2]);
  // This text carries the flag through the print table to JournalRequest, which compares it
  // literally; both places have to change together.
  DruckFeld_Satz["pr_alpha6"].SetText(discounts.entered ? "EINGETRAGEN" : "");
  TurnoverPair();
  DruckFeld_Datei.Order("SchreibeNeuAus Druckfeld_Satz");
}

// The journal's model exists only for the print. Its start procedure, PrintCommodityJournal, fills
// the head and runs the report, so the print table must be complete by now.
void PrintJournal() {
  HideNotice();
  kvsystem.Order("Lade KU_Warengruppenjournal");
  Call(ku_warengruppenjournal);
  kvsystem.Order("Lösche KU_Warengruppenjournal");
}

// With a system date of 15.03.2024 the two calls start at 01.01.2024 and 01.01.2023, and
// PositionTurnover ends each at 31.12. of its year. The current sum thus covers the year so far,
// the previous one a whole year. Each result arrives in v_num1 and is saved at once, as the second
// call overwrites it; v_datum1 and v_datum2 are left on the previous year.
void TurnoverPair() {
  const std::string year = YearOf(kvlib::TextOf(v_systemdatum.Get()));
  const int current = std::atoi(year.c_str());
  v_datum1 = ("01.01." + year).c_str();
  Call(ku_warengruppen_umsatz);
  DruckFeld_Satz["pr_num5"].SetFloat(v_num1);
  v_datum1 = ("01.01." + std::to_string(current - 1)).c_str();
  Call(ku_warengruppen_umsatz);
  DruckFeld_Satz["pr_num6"].SetFloat(v_num1);
}

// The journal's running values: the row asked last and the two year totals.
void JournalRequest() {
  const int index = DruckFeld_Satz["pr_feldindex"].Int();
  // A repeated request for the same row ends here; otherwise its turnover would be added to the
  // totals twice. Row indexes start at 1, so the 0 set before printing matches no row.
  if (index == static_cast<int>(v_zahl1)) return;
  v_zahl1 = index;
  const bool entered = PrintText("pr_alpha6") == "EINGETRAGEN";
  const Control* discounts[] = {&KU_Warengruppenjournal.td_gruppe1, &KU_Warengruppenjournal.td_gruppe2,
                                &KU_Warengruppenjournal.td_gruppe3};
  const char* fields[] = {"pr_num1", "pr_num2", "pr_num3"};
  // The labels keep their captions from row to row, so a group without a discount row has to clear
  // them.
  for (int i = 0; i < 3; ++i)
    discounts[i]->SetCaption(entered ? Rounded(DruckFeld_Satz[fields[i]].Float()).c_str() : "");
  const double current = DruckFeld_Satz["pr_num5"].Float();
  const double previous = DruckFeld_Satz["pr_num6"].Float();
  KU_Warengruppenjournal.td_umsatz_aktuell.SetCaption(Rounded(current).c_str());
  KU_Warengruppenjournal.td_umsatz_vorjahr.SetCaption(Rounded(previous).c_str());
  // The totals grow with the rows: 100, 250 and 50 show as 100, 350 and 400. That is why no other
  // code may use v_num1 or v_num2 while the report runs.
  v_num1 = v_num1 + current;
  v_num2 = v_num2 + previous;
  KU_Warengruppenjournal.td_umsatz_gesamt.SetCaption(Rounded(v_num1).c_str());
  KU_Warengruppenjournal.td_umsatz_gesamt_vj.SetCaption(Rounded(v_num2).c_str());
}

// The full-service code's turnover of one year into its label.
void FullServiceYear(int year, const Control& label) {
  v_alpha1 = std::to_string(year).c_str();
  v_datum1 = ("01.01." + std::to_string(year)).c_str();
  // The code itself is not passed, the procedure reads it from protab_text10. Its result comes
  // back in v_num1, the same variable that later holds the journal's running total.
  Call(ku_fullservicecode_umsatz);
  label.SetCaption(Rounded(v_num1).c_str());
}

// Fills the labels that stay the same for the whole journal, then starts the report, whose rows
// are served by JournalRequest.
void PrintCommodityJournal() {
  v_num1 = 0;
  v_num2 = 0;
  v_zahl1 = 0;
  for (const Control* label : {&KU_Warengruppenjournal.td_codetext, &KU_Warengruppenjournal.td_fsc_umsatz_aktuell,
                               &KU_Warengruppenjournal.td_fsc_umsatz_vorjahr, &KU_Warengruppenjournal.td_umsatz_vorjahr,
                               &KU_Warengruppenjournal.td_umsatz_gesamt_vj})
    label->SetCaption("");
  const std::string code = kvlib::TextOf(Protab_Satz["protab_text10"].Text());
  // Without a code the two queries are skipped and the labels cleared above stay empty.
  if (!code.empty()) {
    const int year = std::atoi(YearOf(kvlib::TextOf(v_systemdatum.Get())).c_str());
    FullServiceYear(year, KU_Warengruppenjournal.td_fsc_umsatz_aktuell);
    v_zahl1 = year - 1;
    FullServiceYear(year - 1, KU_Warengruppenjournal.td_fsc_umsatz_vorjahr);
    KU_Warengruppenjournal.td_codetext.SetCaption(("daraus Umsatz mit Fullservicecode " + code).c_str());
  }
  KU_Warengruppenjournal.td_kundenname.SetCaption((kvlib::TextOf(v_systemdatum.Get()) + ":     " +
                                                   std::to_string(CardCustomer()) + ",  " + CustomerText("ku_d_name") +
                                                   ",  " + CustomerText("ku_d_ort"))
                                                      .c_str());
  KU_Warengruppenjournal.td_zahlung.SetCaption(Kunden_Satz["ku_d_zahlungsbedingungen"].Text());
  KU_Warengruppenjournal.td_versand.SetCaption(Kunden_Satz["ku_d_versandbedingungen"].Text());
  KU_Warengruppenjournal.td_tourennummer.SetCaption(
      ("Tourennummer: " + CustomerText("ku_d_tourennummer") + "      GR " +
       kvlib::TextOf(FloatToStr(Kunden_Satz["ku_d_rabatt"].Float())))
          .c_str());
  // Needed a second time, because the full-service queries left their last sum in v_num1 and
  // v_zahl1 holds a year. With 800 left over, a first row of 100 would show a total of 900.
  v_num1 = 0;
  v_num2 = 0;
  v_zahl1 = 0;
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  kvlib::lists::Print(KU_Warengruppenjournal.ku_warengruppenreport.Get(), Kunden_Satz);
}

}  // namespace kulists

// Works entirely through shared variables: the group comes from pr_alpha1 of the print record and
// the start date from v_datum1, the sum goes to v_num1. A caller must set both inputs first and
// fetch the sum before the next call.
KV_PROCEDURE(ku_warengruppen_umsatz) {
  const std::string group = kulists::PrintText("pr_alpha1");
  kulists::Notice(("Ermittle ab " + kvlib::TextOf(v_datum1.Get()) + " für " + group).c_str());
  sql::Statement condition("(FA_D_POSSELEKTIONSKODE1 = ");
  condition.Value(group).Sql(")");
  v_num1 = kulists::PositionTurnover(std::move(condition));
  return 0;
}

// Same contract as ku_warengruppen_umsatz, but matched on selection code 3 with the code from
// protab_text10. The procedure does not check for an empty code; PrintCommodityJournal does so
// before calling.
KV_PROCEDURE(ku_fullservicecode_umsatz) {
  const std::string code = kvlib::TextOf(Protab_Satz["protab_text10"].Text());
  kulists::Notice(("Ermittle ab " + kvlib::TextOf(v_datum1.Get()) + " für Code " + code).c_str());
  sql::Statement condition("(FA_D_POSSELEKTIONSKODE3 = ");
  condition.Value(code).Sql(")");
  v_num1 = kulists::PositionTurnover(std::move(condition));
  return 0;
}

KV_PROCEDURE(ku_warengruppen_allegruppen) {
  kulists::Notice(" Ermittle Warengruppen aus Aufträgen.... ");
  const std::vector<std::string> groups = kulists::CustomerGroups();
  // A customer without groups gets no journal and no message, and the print table is left as it
  // was.
  if (groups.empty()) {
    kulists::HideNotice();
    return 0;
  }
  kulists::EmptyPrintTable();
  kulists::Notice(" Einen Moment bitte, berechne Umsätze.... ");
  int index = 0;
  // The index counts from 1, which JournalRequest relies on. A group without a discount row still
  // gets its line, with the discounts left blank.
  for (const std::string& group : groups)
    kulists::WriteJournalRow(++index, group, kulists::DiscountsOfGroup(group));
  kulists::PrintJournal();
  return 0;
}

// v_zahl5 is 1 when the customer had discount rows (the journal was printed), else 0.
KV_PROCEDURE(ku_warengruppen_kundengruppen) {
  kulists::Notice(" Suche Kunden-Warengruppen.... ");
  sql::Statement select("Select * from RB_DATEI where RB_KUNDENNUMMER =");
  select.Value(kulists::CardCustomer()).Sql(" and RB_RABATTTYP = 'KW'");
  // The rows are buffered for the same reason as in CustomerGroups: the turnover queries reuse
  // SQL_Datei, so it must be read to the end and closed first.
  struct Row {
    std::string group;
    kulists::GroupDiscounts discounts;
  };
  std::vector<Row> rows;
  const DataFile& found = SQL_Datei;
  found.SetBoolProperty("active", false);
  found.SetProperty("databasename", Rabatt_Datei.Property("databasename"));
  found.SetProperty("sqlselect", select.c_str());
  for (found.Order("Erster"); !found.BoolProperty("eof"); found.Order("Nächster")) {
    Row row{kulists::Column(found, "RB_WARENGRUPPE"), {}};
    // Each of these rows comes from a stored discount, so its values are shown even when they are
    // 0.
    row.discounts.entered = true;
    row.discounts.discount[0] = kulists::ColumnValue(found, "RB_RABATT1");
    row.discounts.discount[1] = kulists::ColumnValue(found, "RB_RABATT2");
    row.discounts.discount[2] = kulists::ColumnValue(found, "RB_RABATT3");
    rows.push_back(row);
  }
  found.SetBoolProperty("active", false);
  // Set before the early return, so that CardJournal finds a definite answer on both paths.
  v_zahl5 = rows.empty() ? 0 : 1;
  if (rows.empty()) return 0;
  kulists::EmptyPrintTable();
  kulists::Notice(" Einen Moment bitte, ermittle Umsätze.... ");
  int index = 0;
  for (const Row& row : rows) {
    Rabatt_Satz["rb_warengruppe"].SetText(row.group.c_str());
    kulists::WriteJournalRow(++index, row.group, row.discounts);
  }
  kulists::PrintJournal();
  return 0;
}

// Called once for each customer of the statistics. An empty v_alpha5 means all groups of the
// customer; otherwise only that group, and only if the customer has it. A customer with no
// matching group adds no row and leaves the running index v_zahl2 unchanged.
KV_PROCEDURE(ku_warengruppen_eine_fagruppe) {
  const std::string only = kvlib::TextOf(v_alpha5.Get());
  std::vector<std::string> groups;
  if (only.empty()) groups = kulists::CustomerGroups();
  else if (kulists::CustomerHasGroup(only)) groups.push_back(only);
  const std::string year = kulists::YearOf(kvlib::TextOf(v_systemdatum.Get()));
  const std::string previousYear = std::to_string(std::atoi(year.c_str()) - 1);
  for (const std::string& group : groups) {
    v_zahl2 = v_zahl2 + 1;
    DruckFeld_Satz["pr_feldindex"].SetInt(v_zahl2);
    DruckFeld_Satz["pr_alpha1"].SetText(group.c_str());
    DruckFeld_Satz["pr_alpha2"].SetText(Kunden_Satz["ku_d_name"].Text());
    DruckFeld_Satz["pr_alpha3"].SetText((kulists::CustomerText("ku_d_plz") + " " + kulists::CustomerText("ku_d_ort")).c_str());
    DruckFeld_Satz["pr_zahl1"].SetInt(kulists::CardCustomer());
    // The print record keeps its values between writes. The statistics have no discounts, so the
    // three fields are zeroed lest figures from an earlier row or journal be stored.
    for (const char* field : {"pr_num1", "pr_num2", "pr_num3"}) DruckFeld_Satz[field].SetFloat(0);
    DruckFeld_Satz["pr_alpha4"].SetText(year.c_str());
    DruckFeld_Satz["pr_alpha5"].SetText(previousYear.c_str());
    // Comes after pr_alpha1 is set and before the row is written, as in WriteJournalRow.
    kulists::TurnoverPair();
    DruckFeld_Datei.SetIndexName("PR_Feldindex");
    DruckFeld_Datei.Order("SchreibeNeuAus Druckfeld_Satz");
  }
  return 0;
}

// The model's start procedure prints the journal of the customer on the card.
KV_START(KU_Warengruppenjournal) {
  kulists::PrintCommodityJournal();
  return 0;
}

KV_ON(KU_Warengruppenjournal, ku_warengruppenreport, SatzNachfrage) {
  kulists::JournalRequest();
  return 0;
}
