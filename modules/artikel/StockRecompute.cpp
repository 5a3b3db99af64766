// The stock figures recomputed from their source rows (library/stock/Recomputation.h): the
// stock, the order stock and the ordered stock of the card's article or of a range of stock
// articles chosen in the stock selection dialog, the card's stock correction and the two
// lists of the positions behind the order stock and the ordered stock.
//
// A single correction leaves a figure without source rows as it is; a range run sets each
// figure to 0 first, so such an article ends with 0. Only the row of exactly the article's key
// takes a figure.
#include <functional>
#include <map>
#include <optional>
#include <cstdlib>
#include <string>
#include <vector>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/article/ArticleIndex.h"
#include "library/stock/BookingRules.h"
#include "library/stock/Recomputation.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

struct Figure {
  const char* noticeWord;  // " Lagerbestände " …
  const char* variable;    // the card's field
  const char* column;      // the article row's column
  std::optional<int> (*recompute)(const std::string&);
  const char* info;        // the selection dialog's info line and caption of a range run
  const char* caption;
  bool timedFromList;      // the run time starts before the work list is made
};

const Figure kStock{" Lagerbestände ", "ak_d_lagerbestand", "AK_D_LAGERBESTAND", kvlib::stock::StockFromBookings,
                    "Bitte geben Sie die Selektionsdaten für die Lagerbestandskorrektur ein.",
                    "Selektion für Lagerbestandskorrektur", true};
const Figure kOrderStock{" Auftragsbestände ", "ak_d_auftragsbestand", "AK_D_AUFTRAGSBESTAND",
                         kvlib::stock::OrderStockFromPositions,
                         "Bitte geben Sie die Selektionsdaten für die Auftragsbestandskorrektur ein.",
                         "Selektion für Auftragsbestandskorrektur", false};
const Figure kOrderedStock{" Bestellbestände ", "ak_d_bestellbestand", "AK_D_BESTELLBESTAND",
                           kvlib::stock::OrderedStockFromPositions,
                           "Bitte geben Sie die Selektionsdaten für die Bestellbestandskorrektur ein.",
                           "Selektion für Bestellbestandskorrektur", false};

std::string CardNumber() { return kvlib::TextOf(Artikel_Satz["ak_d_nummer"].Text()); }

void WriteFigure(const char* column, int value) {
  Artikel_Datei.SetProperty("field", column);
  Artikel_Datei.SetFloatProperty("fieldvalue", value);
}

// The one article of ak_d_nummer (its key already in ak_d_artikelindex).
void RecomputeOne(const Figure& figure) {
  artikel::Notice(Cat(figure.noticeWord, CardNumber().c_str(), " errechnen und korrigieren.... "));
  const std::optional<int> value = figure.recompute(CardNumber());
  if (!value) {
    kvlib::GL_NA_Fenster.SetVisible(false);
    return;
  }
  SetIntField(figure.variable, *value);
  Artikel_Datei.SetIndexName("AK_D_ARTIKELINDEX");
  Artikel_Datei.Order("FindePassenden Artikel_Satz");
  Artikel_Datei.SetProperty("field", "AK_D_ARTIKELINDEX");
  if (!SameText(Artikel_Datei.Property("fieldtext"), Artikel_Satz["ak_d_artikelindex"].Text())) return;
  WriteFigure(figure.column, *value);
  kvlib::GL_NA_Fenster.SetVisible(false);
}

int SecondsOfDay() {
  kvsystem.SetProperty("calendardatetime", kvsystem.Property("datetime"));
  return kvsystem.IntProperty("secsofcalendar");
}

// The range of the dialog: every stock article from v_alpha1 up to v_alpha2 and the numbers
// that begin with it; false when the dialog was left without confirming.
bool ChooseRange(const Figure& figure) {
  v_alpha3 = "";
  V_Memo2.Order("leeren");
  kvsystem.Order("Lade AK_Lager_SQL_Selektion");
  const auto& d = AK_Lager_SQL_Selektion;
  d.ak_lager_sql_selektionsinfo.SetCaption(figure.info);
  d.SetCaption(figure.caption);
  for (const Control* c : {&d.v_datum1, &d.v_datum2, &d.tkv_alpha3, &d.tkv_alpha4}) c->SetVisible(false);
  Call(ak_lager_sql_selektion);
  kvsystem.Order("Lösche AK_Lager_SQL_Selektion");
  return SameText(v_alpha3.Get(), "SELECT");
}

sql::Statement& InRange(sql::Statement& s) {
  s.Sql(" from AK_DATEI where AK_D_LAGERCODE <> 'KEIN Lager'");
  const std::string from = kvlib::TextOf(v_alpha1.Get());
  const std::string to = kvlib::TextOf(v_alpha2.Get());
  if (!from.empty()) s.Sql(" and AK_D_NUMMER >= ").Value(from);
  if (!to.empty()) s.Sql(" and AK_D_NUMMER <= ").Value(stock::UpperArticleBound(to));
  return s;
}

void RecomputeRange(const Figure& figure) {
  if (!ChooseRange(figure)) return;
  artikel::Notice(" Selektiere Artikel, bitte warten.... ");
  kvsystem.SetProperty("cursor", "crWarteSQL");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Artikel_Datei.Property("databasename"));
  sql::Statement count("Select Count(AK_D_NUMMER) as VL_Anzahl");
  SQL_Datei.SetProperty("sqlselect", InRange(count).c_str());
  artikel::StartProgress(std::atoi(kvlib::TextOf(SQL_Datei.Property("_vl_anzahl")).c_str()));
  SQL_Datei.SetBoolProperty("active", false);
  sql::Statement numbers("Select AK_D_NUMMER");
  SQL_Datei.SetProperty("sqlselect", InRange(numbers).Sql(" order by AK_D_NUMMER").c_str());
  kvsystem.SetProperty("cursor", "crStandard");
  if (SQL_Datei.BoolProperty("eof")) return artikel::HideProgress();
  int start = figure.timedFromList ? SecondsOfDay() : 0;
  artikel::Notice(" Lagerartikelliste erstellen, bitte warten.... ");
  std::vector<std::string> articles;
  for (SQL_Datei.Order("Erster"); !SQL_Datei.BoolProperty("eof"); SQL_Datei.Order("Nächster")) {
    SQL_Datei.SetProperty("field", "AK_D_NUMMER");
    articles.push_back(kvlib::TextOf(SQL_Datei.Property("fieldtext")));
    V_Memo2.SetProperty("newitem", articles.back().c_str());
    artikel::AdvanceProgress();
  }
  SQL_Datei.SetBoolProperty("active", false);
  if (!figure.timedFromList) start = SecondsOfDay();
  artikel::StartProgress(static_cast<int>(articles.size()));
  v_schleifenzaehler = 0;
  // The stock of every article from one pass over the bookings rather than a select of the
  // whole table per article (the bookings have no index on their article).
  const bool onePass = &figure == &kStock;
  const std::map<std::string, int> stocks = onePass ? kvlib::stock::StockByArticleKey() : std::map<std::string, int>{};
  for (const std::string& number : articles) {
    Artikel_Satz["ak_d_nummer"].SetText(number.c_str());
    artikel::AdvanceProgress();
    if (kvlib::article::PositionByNumber()) {
      if (onePass) {
        // Zeroed, then recomputed: an article without bookings ends with 0.
        const auto found = stocks.find(kvlib::TextOf(Artikel_Satz["ak_d_artikelindex"].Text()));
        const int value = found == stocks.end() ? 0 : found->second;
        SetIntField(figure.variable, value);
        WriteFigure(figure.column, value);
      } else {
        WriteFigure(figure.column, 0);
        RecomputeOne(figure);
      }
    }
    v_schleifenzaehler = v_schleifenzaehler + 1;
  }
  artikel::HideProgress();
  v_zahl1 = stock::ElapsedSeconds(start, SecondsOfDay());
  kvlib::Message(Cat("Programmlauf dauerte ", IntToStr(v_zahl1), " sec"));
}

void AskThenRecompute(const char* question, const Figure& figure) {
  if (!kvlib::Confirmed(question)) return;
  RecomputeRange(figure);
  Call(ak_neuesblatt);
}

// The positions behind a figure in the search list; the row chosen is not used.
void PositionList(const char* caption, const DataFile& ofAlias, int width, const sql::Statement& select,
                  kv4::Procedure columns) {
  kvlib::GL_SQLSuche.SetCaption(Cat(caption, CardNumber().c_str()));
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", ofAlias.Property("databasename"));
  v_breite = width;
  V_Memo.Order("leeren");
  V_Memo.SetProperty("newitem", select.c_str());
  Call(columns);
  V_SBFMemo.Order("schreibeIn SichtbareFelder von SQL_Datei");
  Call(gl_sqlsuche_start);
}

}  // namespace

KV_PROCEDURE(ak_bestand_korrigieren) {
  RecomputeOne(kStock);
  return 0;
}

KV_PROCEDURE(ak_abbestand_korrigieren) {
  RecomputeOne(kOrderStock);
  return 0;
}

KV_PROCEDURE(ak_bebestand_korrigieren) {
  RecomputeOne(kOrderedStock);
  return 0;
}

KV_PROCEDURE(ak_lager_korrigieren) {
  RecomputeRange(kStock);
  return 0;
}

KV_PROCEDURE(ak_ablager_korrigieren) {
  RecomputeRange(kOrderStock);
  return 0;
}

KV_PROCEDURE(ak_belager_korrigieren) {
  RecomputeRange(kOrderedStock);
  return 0;
}

KV_ON(ak_kartei, ak_ml_lager_korrigieren, Klick) {
  AskThenRecompute("Sollen die Lagerbestände aufgrund der Lagerbuchungen neu errechnet und auf die Artikelkarte "
                   "eingetragen werden ?",
                   kStock);
  return 0;
}

KV_ON(ak_kartei, ak_ml_abbestand_korrigieren, Klick) {
  AskThenRecompute("Sollen die Auftragsbestände aufgrund der Auftragsbestätigungen neu errechnet und auf die "
                   "Artikelkarte eingetragen werden ?",
                   kOrderStock);
  return 0;
}

KV_ON(ak_kartei, ak_ml_bestellbestand_korrigieren, Klick) {
  AskThenRecompute("Sollen die Bestellbestände aufgrund der laufenden Bestellungen neu errechnet und auf die "
                   "Artikelkarte eingetragen werden ?",
                   kOrderedStock);
  return 0;
}

KV_ON(ak_kartei, ak_b_lagerbestandkorrektur, Klick) {
  if (CardNumber().empty()) {
    kvlib::Message("Sie müssen einen Artikel einlesen um eine Lagerbestandskorrektur zu ermöglichen.");
    return 0;
  }
  if (SameText(Artikel_Satz["ak_d_lagercode"].Text(), "KEIN Lager")) {
    kvlib::Message("Dieser Artikel ist kein Lagerartikel.....");
    return 0;
  }
  Call(gl_artikelindexgross);
  Call(ak_bestand_korrigieren);
  Call(ak_verfuegbarer_bestand);
  return 0;
}

KV_ON(ak_kartei, ak_b_artikel_bestellbestand, Klick) {
  sql::Statement select("Select * from BE_POS where BE_D_POSARTIKELNUMMER = ");
  select.Value(CardNumber()).Sql(" and BE_D_POSFORMULARGRUPPE = 1 order by BE_D_POSKW");
  PositionList("Liste aller Positionen aus laufenden Bestellungen über den Artikel  ", BestellPOS_Datei, 742, select,
               gl_sbf_bp_beartikel);
  return 0;
}

KV_ON(ak_kartei, ak_b_artikel_auftragsbestand, Klick) {
  sql::Statement select("Select * from FA_POS where FA_D_POSARTIKELNUMMER = ");
  select.Value(CardNumber()).Sql(" and FA_D_POSFORMULARGRUPPE = 1 order by FA_D_POSKW");
  PositionList("Liste aller Positionen aus Auftragsbestätigungen über den Artikel  ", fakturapos_datei, 683, select,
               gl_sbf_fp_abartikel);
  return 0;
}
