// The sales-quantity and the gross-profit journal over the order positions (FA_POS): an
// article range and period from the stock selection dialog, the article numbers buffered in
// v_memo2, per article its position figures (ak_faumsatzliste_abbestand, _vkbestand,
// ak_farohertragliste_umsatzbestand) and one print row, then the report with its record
// request. The card's entries behind right 44 start them.
//
// Article numbers and dates enter every statement as quoted values (kvmod::sql); the period's
// dates stay in v_datum1 and v_datum2 beside its condition in v_alpha3, from where the
// per-article queries bind them.
#include <cmath>
#include <string>

#include "Artikel.h"
#include "StatisticsRules.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/article/ArticleIndex.h"
#include "library/lists/ListRun.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;
namespace st = artikel::statistics;

// QuantityFigures and GrossProfitFigures call the first three of these above the place where their
// bodies stand, so the declarations have to come first.
KV_EXTERN_PROCEDURE(ak_faumsatzliste_abbestand);
KV_EXTERN_PROCEDURE(ak_faumsatzliste_vkbestand);
KV_EXTERN_PROCEDURE(ak_farohertragliste_umsatzbestand);
KV_EXTERN_PROCEDURE(ak_faumsatzliste);
KV_EXTERN_PROCEDURE(ak_farohertragliste);

namespace artikel::sales {

constexpr int kStatisticsRight = 44;

std::string Text(const char* text) { return kvlib::TextOf(text); }

// gl_zahlrunden takes its input from v_rundung and leaves the result there, so each call
// overwrites that global. The gross-profit procedure passes this function to its accumulator as
// the rounding step.
double Rounded(double value) {
  v_rundung = value;
  Call(gl_zahlrunden);
  return v_rundung;
}

// Uses the same library call as Rounded but takes the text form from v_zahltext. The text is
// copied into a string at once, because the next rounding goes through the same globals.
std::string MoneyText(double value) {
  v_rundung = value;
  Call(gl_zahlrunden);
  return Text(v_zahltext.Get());
}

std::string WholeText(double value) { return std::to_string(st::Whole(value)); }

// The position groups a journal's figure counts.
enum class Groups { Ordered, Invoiced, Sold };

// " where (FA_D_POSARTIKELNUMMER = <nr>) and (<groups>) and (<period>)".
void PositionConditions(sql::Statement& s, Groups groups) {
  // The article comes from the card field ak_d_nummer and not from a parameter, so a caller must
  // have set that field before any position query is built.
  s.Sql(" from FA_POS where (FA_D_POSARTIKELNUMMER = ").Value(Text(GetCharField("ak_d_nummer")));
  switch (groups) {
    // Sold is not limited to invoices: its upper bound of 3 takes in group 1, which Ordered
    // counts, and groups 2 and 3, which Invoiced counts. Ordered and Invoiced do not overlap, so
    // their quantities can be added without counting a position twice.
    case Groups::Ordered: s.Sql(") and (FA_D_POSFORMULARGRUPPE = 1)"); break;
    case Groups::Invoiced: s.Sql(") and (FA_D_POSFORMULARGRUPPE between 2 and 3)"); break;
    case Groups::Sold: s.Sql(") and (FA_D_POSFORMULARGRUPPE <= 3)"); break;
  }
  // Both ends are inclusive, and an empty date leaves its side open. With both empty the article's
  // positions are taken whatever their date.
  const std::string from = Text(v_datum1.Get()), to = Text(v_datum2.Get());
  if (!from.empty()) s.Sql(" and (FA_D_POSDATUM >= ").Value(from).Sql(")");
  if (!to.empty()) s.Sql(" and (FA_D_POSDATUM <= ").Value(to).Sql(")");
}

void OnPositions(const sql::Statement& s) {
  // The one SQL_Datei dataset serves the article list, the counts and the position rows in turn.
  // It is closed before its database and statement change, and whatever result it held before is
  // gone afterwards.
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", RovazadPOS_Datei.Property("databasename"));
  SQL_Datei.SetProperty("sqlselect", s.c_str());
}

// The gauge sized by the count of the positions about to be walked.
void CountPositions(Groups groups) {
  // Built with the same PositionConditions as the select that follows, so the gauge's maximum
  // matches the rows walked. It leaves SQL_Datei on the count, which is why callers put their own
  // select on it afterwards.
  sql::Statement count("Select Count(FA_D_POSAUFTRAGSNUMMER) as VL_Anzahl");
  PositionConditions(count, groups);
  OnPositions(count);
  artikel::StartProgress(StrToInt(SQL_Datei.Property("_vl_anzahl")));
}

// Reading is a two-step access: the field is chosen by name, then its value is taken from the
// current row. The chosen field stays set on SQL_Datei.
double Column(const char* field) {
  SQL_Datei.SetProperty("field", field);
  return SQL_Datei.FloatProperty("fieldvalue");
}

std::string ColumnText(const char* field) {
  SQL_Datei.SetProperty("field", field);
  return Text(SQL_Datei.Property("fieldtext"));
}

// The quantity of the article's positions in the groups, each quantity cut toward zero (so
// that the sum does not depend on the order the rows come in).
int QuantityOf(Groups groups, const char* notice) {
  artikel::Notice(Cat(notice, GetCharField("ak_d_nummer"), " errechnen.... "));
  CountPositions(groups);
  sql::Statement select("Select FA_D_POSSTUECKZAHL");
  PositionConditions(select, groups);
  OnPositions(select);
  // Cutting happens per row, before adding: quantities 2.9 and 1.9 give 2 + 1 = 3, not the 4 that
  // cutting the sum 4.8 would give. The sum runs in a wide integer and is narrowed to int only on
  // return.
  long long sum = 0;
  for (SQL_Datei.Order("erster"); !SQL_Datei.BoolProperty("eof"); SQL_Datei.Order("nächster")) {
    artikel::AdvanceProgress();
    sum += st::Whole(Column("FA_D_POSSTUECKZAHL"));
  }
  SQL_Datei.SetBoolProperty("active", false);
  return static_cast<int>(sum);
}

// The journal's own part: its texts, its figures per article and its report.
struct Journal {
  const char* info;
  const char* caption;
  const char* working;
  // Runs once per article with ak_d_nummer already set, and leaves its results in the v_ globals.
  void (*figures)();
  // Copies those globals into the print row, so it has to follow figures for the same article.
  void (*rowValues)();
  const char* printIndex;
  // Clears the globals that the last article's figures still occupy, before the report's record
  // requests use them.
  void (*startValues)();
  // Heading and report are functions, not stored controls, so the form's members are looked up
  // when the journal runs and not when these constants are initialised.
  const Control& (*heading)();
  kv4::Component* (*report)();
};

// AK_D_NUMMER between from and to (the to-value followed by fifteen z), as bound values.
sql::Statement ArticleQuery(sql::Statement s) {
  s.Sql(" from AK_DATEI where (AK_D_NUMMER >= ").Value(Text(v_alpha1.Get())).Sql(")");
  const std::string to = Text(v_alpha2.Get());
  if (!to.empty()) s.Sql(" and (AK_D_NUMMER <= ").Value(st::UpperArticleBound(to)).Sql(")");
  return s;
}

// Same steps as OnPositions, but on the article table's database, which is taken from
// Artikel_Datei.
void OnArticles(const sql::Statement& s) {
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Artikel_Datei.Property("databasename"));
  SQL_Datei.SetProperty("sqlselect", s.c_str());
}

// v_alpha3 as the per-article queries add it; its dates are bound from v_datum1 and v_datum2.
void KeepPeriodCondition() {
  // With both dates set the text is one bracket with two comparisons, with one date a single
  // comparison, and with none it is empty. This overwrites the dialog's answer in v_alpha3, so it
  // may run only after SelectedInDialog has read it.
  const std::string from = Text(v_datum1.Get()), to = Text(v_datum2.Get());
  std::string condition;
  if (!from.empty() && !to.empty())
    condition = "and (FA_D_POSDATUM >= " + sql::Quote(from) + " and FA_D_POSDATUM <= " + sql::Quote(to) + ")";
  else if (!from.empty()) condition = "and (FA_D_POSDATUM >= " + sql::Quote(from) + ")";
  else if (!to.empty()) condition = "and (FA_D_POSDATUM <= " + sql::Quote(to) + ")";
  v_alpha3 = condition.c_str();
}

bool SelectedInDialog(const Journal& j) {
  // The form must be loaded before its captions can be set. It is freed again before the answer is
  // tested, which works because the dialog reports through the global v_alpha3; any text other
  // than SELECT ends the journal.
  kvsystem.Order("Lade AK_Lager_SQL_Selektion");
  AK_Lager_SQL_Selektion.ak_lager_sql_selektionsinfo.SetCaption(j.info);
  AK_Lager_SQL_Selektion.SetCaption(j.caption);
  Call(ak_lager_sql_selektion);
  kvsystem.Order("Lösche AK_Lager_SQL_Selektion");
  return SameText(v_alpha3.Get(), "SELECT");
}

// The selected article numbers into v_memo2; false when there is none.
bool BufferArticles() {
  // The numbers are copied out first because the figures of each article reuse SQL_Datei for their
  // own queries, which would end a walk over the article list still in progress.
  kvsystem.SetProperty("cursor", "crWarteSQL");
  OnArticles(ArticleQuery(sql::Statement("Select Count(AK_D_NUMMER) as VL_Anzahl")));
  artikel::StartProgress(StrToInt(SQL_Datei.Property("_vl_anzahl")));
  // Ordered, so that a print in query order is the same on every driver.
  OnArticles(ArticleQuery(sql::Statement("Select AK_D_NUMMER")).Sql(" order by AK_D_NUMMER"));
  kvsystem.SetProperty("cursor", "crStandard");
  // Being at the end directly after the query means that no article matched. The gauge started for
  // the count is hidden here, since RunJournal returns at once and never reaches its own
  // HideProgress.
  if (SQL_Datei.BoolProperty("eof")) {
    artikel::HideProgress();
    return false;
  }
  artikel::Notice(" Erstelle Artikelliste, bitte warten.... ");
  V_Memo2.Order("leeren");
  for (SQL_Datei.Order("Erster"); !SQL_Datei.BoolProperty("eof"); SQL_Datei.Order("Nächster")) {
    V_Memo2.SetProperty("newitem", ColumnText("AK_D_NUMMER").c_str());
    artikel::AdvanceProgress();
  }
  SQL_Datei.SetBoolProperty("active", false);
  return true;
}

void BuildRows(const Journal& j) {
  ak_kartei.gauge1.SetIntProperty("progress", 0);
  ak_kartei.gauge1.SetVisible(true);
  artikel::Notice(j.working);
  kvlib::lists::PrintTable table;
  const int count = V_Memo2.IntProperty("itemcount");
  // The counter is a global, so nothing called inside the loop may change it. It runs from 0 to
  // count - 1, matching the memo's item index.
  for (v_schleifenzaehler = 0; v_schleifenzaehler < count; v_schleifenzaehler = v_schleifenzaehler + 1) {
    artikel::AdvanceProgress();
    V_Memo2.SetIntProperty("itemindex", v_schleifenzaehler);
    const std::string number = Text(V_Memo2.Property("item"));
    // The search and the position queries both read the number from this field, so it is set
    // before either runs.
    SetCharField("ak_d_nummer", number.c_str());
    // A number that no longer leads to an article gets no figures and no print row; the loop goes
    // on with the next one.
    if (!kvlib::article::PositionByNumber()) continue;
    Artikel_Datei.SetProperty("field", "AK_D_ARTIKELBEZEICHNUNG");
    const std::string designation = Text(Artikel_Datei.Property("fieldtext"));
    SetCharField("ak_d_artikelbezeichnung", designation.c_str());
    j.figures();
    // The print row is one shared buffer. Emptying it keeps fields that this journal does not fill
    // from carrying over the previous article's values.
    DruckFeld_Satz.Order("LöscheFeldInhalte");
    DruckFeld_Satz["pr_alphaindex"].SetText(number.c_str());
    DruckFeld_Satz["pr_alpha1"].SetText(designation.c_str());
    j.rowValues();
    table.Append();
  }
}

// Each step relies on the one before: the dialog fills the range and period, the memo buffers the
// articles, the rows are built from the memo, and only then is the report printed. A cancelled
// dialog or an empty selection ends the run before any row is made.
void RunJournal(const Journal& j) {
  if (!SelectedInDialog(j)) return;
  artikel::Notice(" Selektiere Artikel, bitte warten.... ");
  KeepPeriodCondition();
  if (!BufferArticles()) return;
  BuildRows(j);
  DruckFeld_Datei.SetIndexName(j.printIndex);
  artikel::HideProgress();
  // Called just before v_listeninhalt is read for the report's heading line.
  Call(gl_infoueberschrift);
  j.heading().SetCaption(v_listeninhalt.Get());
  // Has to stand between BuildRows and Print: earlier, the figures would fill the globals again;
  // later, the report would start from the last article's values.
  j.startValues();
  kvlib::lists::Print(j.report(), Artikel_Satz);
}

void QuantityFigures() {
  Call(ak_faumsatzliste_abbestand);
  Call(ak_faumsatzliste_vkbestand);
}

void QuantityRow() {
  DruckFeld_Satz["pr_zahl1"].SetInt(v_zahl1);
  DruckFeld_Satz["pr_zahl2"].SetInt(v_zahl2);
  // The total is formed here and not queried: 12 ordered and 30 invoiced pieces print as 42.
  DruckFeld_Satz["pr_zahl3"].SetInt(v_zahl1 + v_zahl2);
}

void QuantityStart() {
  for (const auto* v : {&v_zahl1, &v_zahl2, &v_zahl3, &v_zahl4, &v_zahl5}) *v = 0;
  v_num1 = 0;
}

void GrossProfitFigures() { Call(ak_farohertragliste_umsatzbestand); }

void GrossProfitRow() {
  DruckFeld_Satz["pr_zahl1"].SetInt(v_zahl1);
  DruckFeld_Satz["pr_num1"].SetFloat(v_num1);
  DruckFeld_Satz["pr_num2"].SetFloat(v_num2);
  DruckFeld_Satz["pr_num3"].SetFloat(v_num3);
  DruckFeld_Satz["pr_num4"].SetFloat(v_num4);
  DruckFeld_Satz["pr_num5"].SetFloat(v_num5);
}

void GrossProfitStart() {
  // For the record request v_num1 to v_num3 become the running totals and v_num5 the index of the
  // last row handled, so the margin left there by the last article must not remain.
  for (const auto* v : {&v_num1, &v_num2, &v_num3, &v_num4, &v_num5}) *v = 0;
}

// Prints in the order of PR_Alphaindex, the field BuildRows fills with the article number; the
// gross-profit journal prints by PR_Feldindex instead.
const Journal kQuantityJournal{
    "Bitte geben Sie die Selektionsdaten für das Artikel-Umsatzmengenjournal ein.",
    "Artikel-Umsatzmengen-Journal aus Aufträgen",
    " Umsatzzahlen ermitteln, bitte warten.... ",
    QuantityFigures,
    QuantityRow,
    "PR_Alphaindex",
    QuantityStart,
    []() -> const Control& { return AK_FAUmsatzliste.td_infozeile; },
    [] { return AK_FAUmsatzliste.ak_faumsatzliste_report.Get(); }};

const Journal kGrossProfitJournal{
    "Bitte geben Sie die Selektionsdaten für das Artikel-Rohertragsjournal ein.",
    "Artikel-Rohertragsjournal aus Aufträgen",
    " Rohertragszahlen ermitteln, bitte warten.... ",
    GrossProfitFigures,
    GrossProfitRow,
    "PR_Feldindex",
    GrossProfitStart,
    []() -> const Control& { return AK_FARohertragliste.td_infozeile; },
    [] { return AK_FARohertragliste.ak_farohertragliste_report.Get(); }};

// The card's entries: right 44, the output, the model loaded, run and freed.
void RunModel(const char* output, const char* model, kv4::Procedure procedure) {
  // Without the right nothing is loaded or changed. The report form has to be loaded before the
  // procedure runs, because the journal sets its heading and prints its report, and it is freed
  // only afterwards.
  if (!kvlib::Permitted(kStatisticsRight)) return;
  v_drucker = output;
  kvsystem.Order(Cat("Lade ", model));
  Call(procedure);
  kvsystem.Order(Cat("Lösche ", model));
  kvsystem.SetProperty("activeform", "AK_Kartei");
  // BuildRows leaves the last article's number in the card field, so it is emptied once the
  // journal is done.
  SetCharField("ak_d_nummer", "");
  kvsystem.Order("NachrichtenAbarbeiten");
}

void RunSums(const char* output) {
  if (!kvlib::Permitted(kStatisticsRight)) return;
  v_drucker = output;
  // gl_reportmodell has no parameters here: the form's name and the output reach it through
  // v_modellname and v_drucker, which must be set before the call.
  v_modellname = "AK_Statistik_Summenliste";
  Call(gl_reportmodell);
  Call(ak_neuesblatt);
  artikel::ActivateCard();
}

// The exports, inside the namespace so that a unity build keeps the helpers apart.

KV_PROCEDURE(ak_faumsatzliste_abbestand) {
  v_zahl1 = 0;
  // QuantityRow picks the result up from v_zahl1; the invoiced quantity goes to v_zahl2, so the
  // two procedures can run one after the other without overwriting each other.
  v_zahl1 = QuantityOf(Groups::Ordered, " AB-Bestände ");
  return 0;
}

KV_PROCEDURE(ak_faumsatzliste_vkbestand) {
  v_zahl2 = 0;
  v_zahl2 = QuantityOf(Groups::Invoiced, " VK-Bestände ");
  return 0;
}

KV_PROCEDURE(ak_farohertragliste_umsatzbestand) {
  v_zahl1 = 0;
  for (const auto* v : {&v_num1, &v_num2, &v_num3, &v_num4, &v_num5}) *v = 0;
  artikel::Notice(Cat(" Bestände ", GetCharField("ak_d_nummer"), " errechnen.... "));
  // Count and select must use the same groups, or the gauge would not fit the rows.
  CountPositions(Groups::Sold);
  sql::Statement select(
      "Select FA_D_POSSTUECKZAHL, FA_D_POSSUMME, FA_D_POSPREISGRUPPE, FA_D_POSEKPREIS, FA_D_POSWAEHRUNGSKURS");
  PositionConditions(select, Groups::Sold);
  OnPositions(select);
  st::GrossProfit figures;
  for (SQL_Datei.Order("erster"); !SQL_Datei.BoolProperty("eof"); SQL_Datei.Order("nächster")) {
    artikel::AdvanceProgress();
    figures.Add(Column("FA_D_POSSTUECKZAHL"), Column("FA_D_POSSUMME"), ColumnText("FA_D_POSPREISGRUPPE"),
                Column("FA_D_POSEKPREIS"), Column("FA_D_POSWAEHRUNGSKURS"), Rounded);
  }
  SQL_Datei.SetBoolProperty("active", false);
  // Comes after the last row has been added and before any of the results is copied into the
  // globals.
  figures.Finish();
  v_zahl1 = static_cast<int>(figures.quantity);
  v_num1 = figures.sales;
  v_num2 = figures.cost;
  v_num3 = figures.profit;
  v_num4 = figures.markup;
  v_num5 = figures.margin;
  return 0;
}

KV_PROCEDURE(ak_faumsatzliste) {
  RunJournal(kQuantityJournal);
  return 0;
}

KV_PROCEDURE(ak_farohertragliste) {
  RunJournal(kGrossProfitJournal);
  return 0;
}

KV_ON(AK_FAUmsatzliste, ak_faumsatzliste_report, SatzNachfrage) {
  // A request that does not count as new leaves the captions as they are.
  if (!kvlib::lists::NewRequest(GetFloatField("pr_feldindex"))) return 0;
  const auto& f = AK_FAUmsatzliste;
  f.t_abbestand.SetCaption(WholeText(GetFloatField("pr_zahl1")).c_str());
  f.t_vkmenge.SetCaption(WholeText(GetFloatField("pr_zahl2")).c_str());
  f.t_summe.SetCaption(WholeText(GetFloatField("pr_zahl3")).c_str());
  return 0;
}

// Row percentages print bare; the totals' percentages come from the running sums on every row.
KV_ON(AK_FARohertragliste, ak_farohertragliste_report, SatzNachfrage) {
  const double row = GetFloatField("pr_feldindex");
  // The report can ask for the same row more than once. Without this test a repeated request would
  // add the row's sales, cost and profit to the totals again.
  if (v_num5 == row) return 0;
  v_num5 = row;
  const auto& f = AK_FARohertragliste;
  f.t_vkmenge.SetCaption(WholeText(GetFloatField("pr_zahl1")).c_str());
  const double sales = GetFloatField("pr_num1"), cost = GetFloatField("pr_num2"), profit = GetFloatField("pr_num3");
  f.t_vkumsatz.SetCaption(MoneyText(sales).c_str());
  f.t_ekumsatz.SetCaption(MoneyText(cost).c_str());
  f.t_rohertrag.SetCaption(MoneyText(profit).c_str());
  f.t_aufschlagprozente.SetCaption(MoneyText(GetFloatField("pr_num4")).c_str());
  f.t_abschlagprozente.SetCaption(MoneyText(GetFloatField("pr_num5")).c_str());
  v_num1 = v_num1 + sales;
  v_num2 = v_num2 + cost;
  v_num3 = v_num3 + profit;
  f.t_vkumsatz_gesamt.SetCaption(MoneyText(v_num1).c_str());
  f.t_ekumsatz_gesamt.SetCaption(MoneyText(v_num2).c_str());
  f.t_rohertrag_gesamt.SetCaption(MoneyText(v_num3).c_str());
  // Both total percentages are worked out from the summed amounts, not averaged from the rows, so
  // an article with large sales weighs more than one with small sales.
  f.t_aufschlagprozente_gesamt.SetCaption((MoneyText(st::Markup(v_num3, v_num2)) + "%").c_str());
  f.t_abschlagprozente_gesamt.SetCaption((MoneyText(st::Margin(v_num1, v_num2)) + "%").c_str());
  return 0;
}

// The entries come in pairs that differ only in the output: a fixed preview here, the output
// chosen in v_ausgabe in the other.
KV_ON(ak_kartei, ak_ml_umsatzstatistik_v, Klick) {
  RunModel("Vorschau", "AK_FAUmsatzliste", ak_faumsatzliste);
  return 0;
}
KV_ON(ak_kartei, ak_ml_umsatzstatistik_d, Klick) {
  RunModel(v_ausgabe.Get(), "AK_FAUmsatzliste", ak_faumsatzliste);
  return 0;
}
KV_ON(ak_kartei, ak_ml_rohertragsliste_v, Klick) {
  RunModel("Vorschau", "AK_FARohertragliste", ak_farohertragliste);
  return 0;
}
KV_ON(ak_kartei, ak_ml_rohertragsliste_d, Klick) {
  RunModel(v_ausgabe.Get(), "AK_FARohertragliste", ak_farohertragliste);
  return 0;
}
KV_ON(ak_kartei, ak_ml_summenstatistik, Klick) {
  RunSums(v_ausgabe.Get());
  return 0;
}
KV_ON(ak_kartei, ak_ml_summenstatistik_v, Klick) {
  RunSums("Vorschau");
  return 0;
}

}  // namespace artikel::sales
