// The four distribution statistics of the card's menu (by calendar week, internal delivery
// date, customer, date and customer): the selected order positions summed per article and
// column value into PR_STATI.db, turned into PR_Feld.db with one row per article, and printed
// on the model AK_VerteilStatistik ten columns a page; and that model's printer with its
// record request.
#include <climits>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "Artikel.h"
#include "StatisticsRules.h"
#include "kvjet/Artikel.h"
#include "library/DataFiles.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/Transaction.h"
#include "library/article/ArticleIndex.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;
namespace st = artikel::statistics;

KV_EXTERN_PROCEDURE(ak_verteilstatistik);
KV_EXTERN_PROCEDURE(ak_vt_grundtabelle);
KV_EXTERN_PROCEDURE(ak_vt_spalten_loeschen);

namespace artikel::spread {

using st::Spread;

constexpr int kColumnsPerPage = 10;
constexpr std::size_t kKeyLength = 35;  // ST_D_Alpha1

struct Variant {
  Spread spread;
  const char* selectionCaption;
  const char* title;
  const char* columnNotice;
  const char* columnQuery;
  const char* columnField;  // the first field of the column query
};

constexpr Variant kVariants[] = {
    {Spread::Week, "Selektion für Artikel-Verteilstatistik nach KW", "Artikel-Verteilstatistik nach KW's",
     " Suche verschiedene KW's.... ", "Select distinct ST_D_ZAHL3 from PR_STATI order by ST_D_ZAHL3", "ST_D_ZAHL3"},
    {Spread::Date, "Selektion für Artikel-Verteilstatistik nach internem Liefertermin",
     "Artikel-Verteilstatistik nach internem Liefertermin", " Suche verschiedene Liefertermine.... ",
     "Select distinct ST_D_Alpha4, ST_D_Zahl4 from PR_STATI order by ST_D_Zahl4 ASC", "ST_D_Alpha4"},
    {Spread::Customer, "Selektion für Artikel-Verteilstatistik nach Kunden", "Artikel-Verteilstatistik nach Kunden",
     " Suche verschiedene Kunden.... ", "Select distinct ST_D_Alpha5, ST_D_Zahl3 from PR_STATI order by ST_D_Zahl3 ASC",
     "ST_D_Alpha5"},
    {Spread::DateAndCustomer, "Selektion für Artikel-Verteilstatistik nach internem Liefertermin und Kunde",
     "Artikel-Verteilstatistik nach internem Liefertermin und Kunde", " Suche verschiedene Liefertermine.... ",
     "Select distinct ST_D_Alpha5, ST_D_NUM4 from PR_STATI order by ST_D_NUM4 ASC", "ST_D_Alpha5"},
};

std::string Text(const char* text) { return kvlib::TextOf(text); }

std::string FieldText(const DataFile& file, const char* field) {
  file.SetProperty("field", field);
  return Text(file.Property("fieldtext"));
}

double FieldNumber(const DataFile& file, const char* field) {
  file.SetProperty("field", field);
  return file.FloatProperty("fieldvalue");
}

std::string UpperCase(const std::string& text) {
  TextManager.SetProperty("text", text.c_str());
  TextManager.Order("SchreibeGross");
  return Text(TextManager.Property("text"));
}

void Notice(const std::string& text) { artikel::Notice(text.c_str()); }

// The running notice: its text at every position, painted at every hundredth (a paint per
// position took most of a long run's time, and nobody reads 20,000 notices).
constexpr int kPaintEvery = 100;
int g_positionsSincePaint = 0;

void ShowProgress(const std::string& text) {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(text.c_str());
  if (g_positionsSincePaint++ % kPaintEvery == 0) Call(gl_na_fenster_zeigen);
}

// The working values of one position.
struct Position {
  std::string article, text, date;
  int week = 0;
  long long quantity = 0, customer = 0;
};

Position ReadPosition() {
  Position p;
  p.article = FieldText(SQL_Selektdatei, "FA_D_POSARTIKELNUMMER");
  p.text = FieldText(SQL_Selektdatei, "FA_D_POSBEZEICHNUNG");
  p.week = st::StatisticWeek(st::Whole(FieldNumber(SQL_Selektdatei, "FA_D_POSKW")));
  p.quantity = st::StatisticQuantity(FieldNumber(SQL_Selektdatei, "FA_D_POSSTUECKZAHL"));
  p.customer = st::Whole(FieldNumber(SQL_Selektdatei, "FA_D_POSKUNDENNUMMER"));
  p.date = FieldText(SQL_Selektdatei, "FA_D_POSINTLIEFERTERMIN");
  const auto& r = RovazadPOS_Satz;
  r["fa_d_posartikelnummer"].SetText(p.article.c_str());
  r["fa_d_poskw"].SetInt(p.week);
  r["fa_d_posstueckzahl"].SetInt(static_cast<int>(p.quantity));
  r["fa_d_poskundennummer"].SetInt(static_cast<int>(p.customer));
  return p;
}

// What a run has looked up already: the positions of one article or customer are many.
std::map<std::string, std::string> g_designations;
std::map<long long, std::string> g_customerLabels;
// The upper-cased keys of the run: the same few keys come back position after position.
std::unordered_map<std::string, std::string> g_upperKeys;

const std::string& UpperKey(const std::string& key) {
  const auto known = g_upperKeys.find(key);
  if (known != g_upperKeys.end()) return known->second;
  return g_upperKeys.emplace(key, UpperCase(key)).first->second;
}

// KU_D_SUCHKODE of the customer, else the number.
std::string LookUpCustomerLabel(long long customer) {
  kvlib::EnsureActive(Kunden_Datei);
  Kunden_Satz["ku_d_nummer"].SetFloat(static_cast<double>(customer));
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  Kunden_Datei.Order("Findepassenden Kunden_Satz");
  if (st::Whole(FieldNumber(Kunden_Datei, "KU_D_NUMMER")) != customer) return std::to_string(customer);
  return FieldText(Kunden_Datei, "KU_D_SUCHKODE");
}

std::string CustomerLabel(long long customer) {
  const auto known = g_customerLabels.find(customer);
  if (known != g_customerLabels.end()) return known->second;
  return g_customerLabels[customer] = LookUpCustomerLabel(customer);
}

// The position text made plain, for an article without record.
std::string PlainDesignation(const Position& p) {
  v_zahltext = p.text.c_str();
  Call(gl_nurascii);
  return Text(v_zahltext.Get());
}

// The article's designation, by its upper-case key; else the position text made plain. An
// article without record takes each position's own text, so only found ones are kept.
std::string Designation(const Position& p) {
  const auto known = g_designations.find(p.article);
  if (known != g_designations.end()) return known->second;
  SetCharField("ak_d_nummer", p.article.c_str());
  if (!kvlib::article::PositionByNumber()) return PlainDesignation(p);
  return g_designations[p.article] = FieldText(Artikel_Datei, "AK_D_ARTIKELBEZEICHNUNG");
}

// The work table's rows of a run, gathered in one walk: a key's row takes the first position
// of its key and the sum of all of them. The rows go into PR_STATI.db in the order their keys
// came, as a look-up per position that wrote a new row or added in place left them, so the
// table ends the same without a keyed search and a write per position.
struct CountedRow {
  std::string key;
  long long quantity = 0;
  Position first;
  int week = 0;
  std::string designation, label;
};
std::vector<CountedRow> g_rows;
std::unordered_map<std::string, std::size_t> g_rowOfKey;

void Count(Spread spread, const Position& p, int week, const std::string& designation, const std::string& label) {
  const std::string key = UpperKey(st::SpreadKey(spread, p.article, week, p.date, p.customer)).substr(0, kKeyLength);
  const auto known = g_rowOfKey.find(key);
  if (known != g_rowOfKey.end()) {
    g_rows[known->second].quantity += p.quantity;
    return;
  }
  g_rowOfKey.emplace(key, g_rows.size());
  g_rows.push_back({key, p.quantity, p, week, designation, label});
  v_zahl1 = v_zahl1 + 1;
}

void WriteRow(Spread spread, const CountedRow& row) {
  const Position& p = row.first;
  const auto& s = Statistik_Satz;
  s["st_d_alpha1"].SetText(row.key.c_str());
  if (row.quantity >= INT_MIN && row.quantity <= INT_MAX) s["st_d_zahl1"].SetInt(static_cast<int>(row.quantity));
  else s["st_d_zahl1"].SetFloat(static_cast<double>(row.quantity));
  s["st_d_zahl2"].SetInt(static_cast<int>(p.customer));
  s["st_d_zahl3"].SetInt(spread == Spread::Customer ? static_cast<int>(p.customer) : row.week);
  s["st_d_alpha2"].SetText(p.article.c_str());
  s["st_d_alpha3"].SetText(row.designation.c_str());
  switch (spread) {
    case Spread::Week: break;
    case Spread::Date:
      s["st_d_alpha4"].SetText(p.date.c_str());
      s["st_d_zahl4"].SetInt(static_cast<int>(st::DateSortValue(p.date)));
      break;
    case Spread::Customer: s["st_d_alpha5"].SetText(row.label.c_str()); break;
    case Spread::DateAndCustomer:
      s["st_d_alpha4"].SetText(p.date.c_str());
      s["st_d_alpha5"].SetText(st::DateCustomerLabel(p.date, row.label).c_str());
      s["st_d_num4"].SetFloat(st::DateCustomerSortValue(p.date, p.customer));
      break;
  }
  Statistik_Datei.Order("SchreibeNEUAus Statistik_Satz");
}

void WriteRows(Spread spread) {
  for (const CountedRow& row : g_rows) WriteRow(spread, row);
}

void Analyse(Spread spread, const Position& p) {
  const bool byCustomer = spread == Spread::Customer || spread == Spread::DateAndCustomer;
  const std::string label = byCustomer ? CustomerLabel(p.customer) : "";
  const std::string designation = Designation(p);
  Count(spread, p, p.week, designation, label);
  // Every position once more in the total column.
  if (spread == Spread::Week) Count(spread, p, st::kAllWeeks, designation, label);
  ShowProgress("verarbeitet " + std::to_string(v_zahl1) + " = Artikel " + p.article);
}

bool SelectPositions(const Variant& v) {
  FP_MSBF_Filter.Order("schreibeIn SichtbareFelder von RovazadPOS_Datei");
  const auto& d = kvlib::GL_SQLSelektion;
  d.SetCaption(v.selectionCaption);
  v_zusatzselekt = "(FA_D_POSARTIKELNUMMER <> '')";
  v_suchdatei = "RovazadPOS_Datei";
  d.TV_Sortfeld1.SetCaption("FA_D_POSARTIKELNUMMER");
  d.GL_CB1_Reihenfolge.SetIntProperty("itemindex", 0);
  d.GL_CB1_Reihenfolge.SetEnabled(true);
  d.GL_CB1_Sortierung.SetEnabled(false);
  Call(gl_start_selektion);
  return !SameText(v_ergebniss.Get(), "ABBRUCH") && !SameText(v_ergebniss.Get(), "LEER");
}

void EmptyWorkTables() {
  kvlib::EnsureActive(Statistik_Datei);
  Statistik_Datei.DeleteAll();
  Statistik_Satz.Order("BedienelementeAbschalten");
  Statistik_Satz.Order("LöscheFeldInhalte");
  Statistik_Datei.SetIndexName("ST_D_Alpha1");
  DruckFeld_Satz.Order("BedienelementeAbschalten");
  DruckFeld_Satz.Order("LöscheFeldInhalte");
}

void OnWorkTable(const char* select) {
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Statistik_Datei.Property("databasename"));
  SQL_Datei.SetProperty("sqlselect", select);
}

// The column values in the order of the variant's query, also listed in v_memo.
std::vector<std::string> FindColumns(const Variant& v) {
  OnWorkTable(v.columnQuery);
  std::vector<std::string> columns;
  V_Memo.Order("Leeren");
  for (; !SQL_Datei.BoolProperty("eof"); SQL_Datei.Order("Nächster")) {
    const std::string value = FieldText(SQL_Datei, v.columnField);
    columns.push_back(value);
    V_Memo.SetProperty("newitem", value.c_str());
  }
  SQL_Datei.SetBoolProperty("active", false);
  return columns;
}

// The rows of a column value, the value bound.
sql::Statement ColumnRows(Spread spread, const std::string& value) {
  sql::Statement s("Select ST_D_Alpha2, ST_D_Zahl1 from PR_STATI where ");
  switch (spread) {
    case Spread::Week: s.Sql("ST_D_Zahl3 = ").Value(static_cast<std::int64_t>(StrToInt(value.c_str()))); break;
    case Spread::Date:
      // An undated position's text may be stored as no value at all.
      if (value.empty()) s.Sql("(ST_D_Alpha4 = '' or ST_D_Alpha4 is null)");
      else s.Sql("ST_D_Alpha4 = ").Value(value);
      break;
    case Spread::Customer:
    case Spread::DateAndCustomer: s.Sql("ST_D_Alpha5 = ").Value(value); break;
  }
  return s;
}

// The column's sums into PR_NUM<column> of each article's print row; false when it has none.
bool FillColumn(Spread spread, const std::string& value, int column) {
  OnWorkTable(ColumnRows(spread, value).c_str());
  bool any = false;
  const std::string field = "PR_NUM" + std::to_string(column);
  for (; !SQL_Datei.BoolProperty("eof"); SQL_Datei.Order("Nächster")) {
    DruckFeld_Satz["pr_alphaindex"].SetText(FieldText(SQL_Datei, "ST_D_Alpha2").c_str());
    DruckFeld_Datei.SetIndexName("PR_Alphaindex");
    DruckFeld_Datei.Order("FindePassenden Druckfeld_Satz");
    const double sum = FieldNumber(SQL_Datei, "ST_D_Zahl1");
    DruckFeld_Datei.SetProperty("field", field.c_str());
    DruckFeld_Datei.SetFloatProperty("fieldvalue", sum);
    any = true;
  }
  SQL_Datei.SetBoolProperty("active", false);
  return any;
}

const Control& Heading(int column) {
  const auto& f = AK_VerteilStatistik;
  const Control* headings[kColumnsPerPage] = {&f.t_spalte1, &f.t_spalte2, &f.t_spalte3, &f.t_spalte4, &f.t_spalte5,
                                              &f.t_spalte6, &f.t_spalte7, &f.t_spalte8, &f.t_spalte9, &f.t_spalte10};
  return *headings[column - 1];
}

void PrintColumns(const Variant& v, const std::vector<std::string>& columns) {
  Call(ak_vt_grundtabelle);
  Call(ak_vt_spalten_loeschen);
  v_zahl1 = 0;
  bool pageHasValues = false;
  for (v_schleifenzaehler = 0; v_schleifenzaehler < static_cast<int>(columns.size());
       v_schleifenzaehler = v_schleifenzaehler + 1) {
    v_zahl1 = v_zahl1 + 1;
    if (v_zahl1 == kColumnsPerPage + 1) {
      Call(ak_verteilstatistik);
      Call(ak_vt_grundtabelle);
      pageHasValues = false;
      v_zahl1 = 1;
    }
    const std::string& value = columns[static_cast<std::size_t>(v_schleifenzaehler)];
    v_alpha5 = Cat("T_Spalte", IntToStr(v_zahl1));
    Heading(v_zahl1).SetCaption(st::ColumnHeading(v.spread, value).c_str());
    if (FillColumn(v.spread, value, v_zahl1)) pageHasValues = true;
  }
  if (pageHasValues) Call(ak_verteilstatistik);
}

void RunStatistic(const Variant& v) {
  if (!SelectPositions(v)) return;
  EmptyWorkTables();
  kvsystem.Order("Lade AK_VerteilStatistik");
  Call(gl_infoueberschrift);
  AK_VerteilStatistik.td_infozeile.SetCaption(v_listeninhalt.Get());
  AK_VerteilStatistik.t_kopf.SetCaption(v.title);
  Notice(" Einen Moment bitte, errechne Artikelstatistikdaten.... ");
  v_alpha1 = "";
  v_zahl1 = 0;
  g_positionsSincePaint = 0;
  g_designations.clear();
  g_customerLabels.clear();
  g_upperKeys.clear();
  g_rows.clear();
  g_rowOfKey.clear();
  ak_kartei.gauge1.SetIntProperty("progress", 0);
  // The work table is the workstation's own: its many small writes go in one transaction
  // rather than one disk sync each.
  kvlib::InTransaction("TOVLOKAL", [&] {
    for (SQL_Selektdatei.Order("Erster"); !SQL_Selektdatei.BoolProperty("eof"); SQL_Selektdatei.Order("Nächster")) {
      artikel::AdvanceProgress();
      const Position p = ReadPosition();
      v_zahltext = p.text.c_str();
      if (st::Settled(p.text)) {
        RovazadPOS_Satz["fa_d_posartikelnummer"].SetText("");
        continue;
      }
      Analyse(v.spread, p);
    }
    WriteRows(v.spread);
  });
  ak_kartei.gauge1.SetVisible(false);
  Notice(v.columnNotice);
  const std::vector<std::string> columns = FindColumns(v);
  PrintColumns(v, columns);
  // Nothing counted prints nothing: the notice does not stay behind.
  kvlib::GL_NA_Fenster.SetVisible(false);
  Statistik_Satz.Order("BedienelementeAnschalten");
  DruckFeld_Satz.Order("BedienelementeAnschalten");
  kvsystem.Order("Lösche AK_VerteilStatistik");
}

void FromMenu(const Variant& v) {
  v_drucker = "Vorschau";
  RunStatistic(v);
  Call(ak_neuesblatt);
  artikel::ActivateCard();
}

// The exports, inside the namespace so that a unity build keeps the helpers apart.

KV_PROCEDURE(ak_vtkw_posstartprogramm) {
  RunStatistic(kVariants[0]);
  return 0;
}
KV_PROCEDURE(ak_vtdat_posstartprogramm) {
  RunStatistic(kVariants[1]);
  return 0;
}
KV_PROCEDURE(ak_vtkd_posstartprogramm) {
  RunStatistic(kVariants[2]);
  return 0;
}
KV_PROCEDURE(ak_vtdatku_posstartprogramm) {
  RunStatistic(kVariants[3]);
  return 0;
}

KV_PROCEDURE(ak_vt_grundtabelle) {
  kvlib::EnsureActive(DruckFeld_Datei);
  DruckFeld_Datei.DeleteAll();
  DruckFeld_Satz.Order("LöscheFeldInhalte");
  Notice(" Grundtabelle wird generiert.... ");
  OnWorkTable("Select distinct ST_D_Alpha2, ST_D_Alpha3  from PR_STATI order by ST_D_Alpha2 ASC");
  v_zahl1 = 0;
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  int rows = 0;
  for (; !SQL_Datei.BoolProperty("eof"); SQL_Datei.Order("Nächster")) {
    DruckFeld_Satz["pr_alphaindex"].SetText(FieldText(SQL_Datei, "ST_D_Alpha2").c_str());
    DruckFeld_Satz["pr_alpha1"].SetText(FieldText(SQL_Datei, "ST_D_Alpha3").c_str());
    DruckFeld_Satz["pr_feldindex"].SetInt(++rows);
    DruckFeld_Datei.Order("SchreibeNeuAus Druckfeld_Satz");
  }
  SQL_Datei.SetBoolProperty("active", false);
  Notice(" Erstelle Daten-Drucktabelle.... ");
  return 0;
}

KV_PROCEDURE(ak_vt_spalten_loeschen) {
  for (int column = 1; column <= kColumnsPerPage; ++column) Heading(column).SetCaption("");
  return 0;
}

// One page: the rows in article order, then the headings cleared for the next page.
KV_PROCEDURE(ak_verteilstatistik) {
  kv4::Component* report = AK_VerteilStatistik.ak_statistik_verteil_report.Get();
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  const std::string device = Text(v_druckkanal_listen.Get());
  SetBoolProperty("displayprintdialog", report, device.empty() ? 1 : 0);
  if (!device.empty()) SetProperty("device", report, device.c_str());
  SetProperty("state", report, v_drucker.Get());
  kvlib::GL_NA_Fenster.SetVisible(false);
  Call(ak_vt_spalten_loeschen);
  return 0;
}

// A named column shows its sum or "-", a column without heading nothing while it is 0.
KV_ON(AK_VerteilStatistik, ak_statistik_verteil_report, SatzNachfrage) {
  const auto& f = AK_VerteilStatistik;
  const Control* cells[kColumnsPerPage] = {&f.t_stueck1, &f.t_stueck2, &f.t_stueck3, &f.t_stueck4, &f.t_stueck5,
                                           &f.t_stueck6, &f.t_stueck7, &f.t_stueck8, &f.t_stueck9, &f.t_stueck10};
  for (int column = 1; column <= kColumnsPerPage; ++column) {
    const Control& cell = *cells[column - 1];
    cell.SetCaption(Text(Heading(column).Caption()).empty() ? "" : "-");
    const double value = GetFloatField(("pr_num" + std::to_string(column)).c_str());
    if (value != 0) cell.SetCaption(FloatToStr(value));
  }
  return 0;
}

KV_ON(ak_kartei, ak_ml_verteilstat_kw_v, Klick) {
  FromMenu(kVariants[0]);
  return 0;
}
KV_ON(ak_kartei, ak_ml_verteilstat_dat_v, Klick) {
  FromMenu(kVariants[1]);
  return 0;
}
KV_ON(ak_kartei, ak_ml_verteilstat_ku_v, Klick) {
  FromMenu(kVariants[2]);
  return 0;
}
KV_ON(ak_kartei, ak_ml_verteilstat_datku_v, Klick) {
  FromMenu(kVariants[3]);
  return 0;
}

}  // namespace artikel::spread
