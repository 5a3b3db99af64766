// The three stock journals over selected bookings (monthly balances, monthly sales, sales) and
// the list of suspected doubled bookings: each builds its rows in the print table PR_Feld.db
// and prints them; the journals' record requests fill the printed figures of each row.
//
// A journal walks its selection twice: first for the earliest booking date of the whole
// selection (the opening stock of every article is taken before it), then for the rows, one
// per article and month (the sales journal: per article), each written with the figures
// reached before the booking that broke it. A booking marked neither "Z" nor "A" counts
// nothing but still breaks months and articles.
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/Transaction.h"
#include "library/article/ArticleIndex.h"
#include "library/lists/ListRun.h"
#include "library/stock/BookingRules.h"
#include "library/stock/Recomputation.h"
#include "library/stock/StockProcedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

struct Journal {
  const char* title;
  bool monthly;
  kv4::Component* (*report)();
  const Control& (*heading)();
};

std::string Selected(const char* field) {
  SQL_Selektdatei.SetProperty("field", field);
  return kvlib::TextOf(SQL_Selektdatei.Property("fieldtext"));
}

void Notice(const char* text) { artikel::Notice(text); }

// A selected booking's columns that the journal rows take.
struct Booking {
  std::string article, date, description, mark;
  int quantity = 0;
};

// The selection walked once: its bookings serve the earliest date and then the rows, where a
// second walk would read every row of the selection again.
std::vector<Booking> ReadBookings() {
  Notice(" ermittle Bereichsgrenzen für Anfangsbestände... ");
  std::vector<Booking> bookings;
  for (SQL_Selektdatei.Order("Erster"); !SQL_Selektdatei.BoolProperty("eof"); SQL_Selektdatei.Order("Nächster")) {
    Booking b{Selected("LA_D_ARTIKELNUMMER"), Selected("LA_D_DATUM"), Selected("LA_D_BEZEICHNUNG"),
              Selected("LA_D_ZUABGANG")};
    SQL_Selektdatei.SetProperty("field", "LA_D_STUECKZAHL");
    b.quantity = static_cast<int>(std::trunc(SQL_Selektdatei.FloatProperty("fieldvalue")));
    bookings.push_back(std::move(b));
  }
  return bookings;
}

// The earliest booking date of the selection into v_datum2 (empty when none lies below
// 31.12.2099, so every article then starts at 0).
void FindEarliestDate(const std::vector<Booking>& bookings) {
  std::vector<std::string> dates;
  dates.reserve(bookings.size());
  for (const Booking& b : bookings) dates.push_back(b.date);
  v_datum2 = stock::EarliestDate(dates).c_str();
}

struct Running {
  std::string article, month, description;
  int receipts = 0, issues = 0, stock = 0;
};

void WriteRow(kvlib::lists::PrintTable& table, const Running& r) {
  DruckFeld_Satz["pr_alphaindex"].SetText(r.article.c_str());
  DruckFeld_Satz["pr_alpha1"].SetText(r.description.c_str());
  DruckFeld_Satz["pr_alpha2"].SetText(r.month.c_str());
  DruckFeld_Satz["pr_zahl1"].SetInt(r.receipts);
  DruckFeld_Satz["pr_zahl2"].SetInt(r.issues);
  DruckFeld_Satz["pr_zahl3"].SetInt(r.stock);
  table.Append();
}

// Every article's opening stock before v_datum2, as la_anfangsbestand_ermitteln gives it, taken
// from one pass over the bookings: LA_DATEI has no index on the article number, so a select per
// article would read the whole table once for every article.
class OpeningStocks {
public:
  OpeningStocks() : m_date(kvlib::TextOf(v_datum2.Get())), m_stocks(kvlib::stock::OpeningStocks(m_date)) {}

  int Of(std::string article) const {
    article.erase(article.find_last_not_of(' ') + 1);
    const auto it = m_stocks.find(article);
    const int stock = it != m_stocks.end() ? it->second : 0;
    // A zero opening stock takes the notice away, as the procedure does.
    if (stock == 0 && !m_date.empty()) kvlib::GL_NA_Fenster.SetVisible(false);
    v_zahl3 = stock;
    return stock;
  }

private:
  std::string m_date;
  std::map<std::string, int> m_stocks;
};

// The card's stock fields are detached from the booking buffer while the walk fills it: a
// shown field redrawn per booking costs more than the booking's row. Attached again (and so
// showing the last booking) however the walk ends.
class DetachedBookings {
public:
  DetachedBookings() { LagER_Satz.Order("BedienelementeAbschalten"); }
  ~DetachedBookings() { LagER_Satz.Order("BedienelementeAnschalten"); }
  DetachedBookings(const DetachedBookings&) = delete;
  DetachedBookings& operator=(const DetachedBookings&) = delete;
};

void BuildRows(bool monthly, const std::vector<Booking>& bookings) {
  Notice(" Erstelle Saldendatei, bitte warten.... ");
  const OpeningStocks openings;
  const DetachedBookings detached;
  int walked = 0;
  // The print table is the workstation's own: its rows go in one transaction rather than one
  // disk sync each.
  kvlib::InTransaction(kvlib::TextOf(DruckFeld_Datei.Property("databasename")), [&] {
    kvlib::lists::PrintTable table;
    Running r;
    bool first = true;
    // A row's description is the booking's as the buffer's field holds it; bookings in a row
    // mostly share theirs, which then goes through the field once.
    const std::string* described = nullptr;
    std::string description;
    for (const Booking& b : bookings) {
      const std::string& article = b.article;
      const std::string& date = b.date;
      if (!described || *described != b.description) {
        LagER_Satz["la_d_bezeichnung"].SetText(b.description.c_str());
        description = kvlib::TextOf(LagER_Satz["la_d_bezeichnung"].Text());
        described = &b.description;
      }
      const std::string& mark = b.mark;
      const int quantity = b.quantity;
      const std::string key = stock::MonthKey(date);
      if (first) {
        r.stock = openings.Of(article);
        r.article = article;
        r.month = key;
        first = false;
      }
      if (r.article != article) {
        WriteRow(table, r);
        r.receipts = r.issues = 0;
        r.stock = openings.Of(article);
        r.month = key;
      } else if (monthly && key != r.month) {
        WriteRow(table, r);
        r.receipts = r.issues = 0;
      }
      if (mark == "Z") r.receipts += quantity;
      else if (mark == "A") r.issues += quantity;
      r.stock += stock::SignedQuantity(mark, quantity);
      r.month = key;
      r.description = description;
      r.article = article;
      // The gauge moves by hundreds: a step per booking costs more than a short one's work.
      if (++walked % 100 == 0) ak_kartei.gauge1.SetIntProperty("progress", ak_kartei.gauge1.IntProperty("progress") + 100);
    }
    if (!first) WriteRow(table, r);
    // The buffer holds the last booking, as a walk that filled it booking by booking leaves it.
    if (!bookings.empty()) {
      const Booking& last = bookings.back();
      LagER_Satz["la_d_artikelnummer"].SetText(last.article.c_str());
      LagER_Satz["la_d_datum"].SetText(last.date.c_str());
      LagER_Satz["la_d_bezeichnung"].SetText(last.description.c_str());
      LagER_Satz["la_d_zuabgang"].SetText(last.mark.c_str());
      LagER_Satz["la_d_stueckzahl"].SetInt(last.quantity);
    }
  });
  ak_kartei.gauge1.SetIntProperty("progress", ak_kartei.gauge1.IntProperty("progress") + walked % 100);
}

void RunJournal(const Journal& journal) {
  if (!kvlib::lists::Select({journal.title, "", "LagER_DATEI", "LA_D_ARTIKELNUMMER asc, LA_D_DATUM asc", "LA_D_ARTIKELNUMMER"}))
    return;
  const std::vector<Booking> bookings = ReadBookings();
  FindEarliestDate(bookings);
  BuildRows(journal.monthly, bookings);
  kvlib::GL_NA_Fenster.SetVisible(false);
  Call(gl_infoueberschrift);
  journal.heading().SetCaption(v_listeninhalt.Get());
  for (const auto* v : {&v_zahl1, &v_zahl2, &v_zahl3, &v_zahl4, &v_zahl5}) *v = 0;
  v_num1 = 0;
  v_alpha1 = "";
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  kvlib::lists::Print(journal.report(), LagER_Satz);
}

std::string JournalWhole(const char* field) { return std::to_string(static_cast<int>(std::trunc(GetFloatField(field)))); }

std::string JournalRounded(double value) {
  v_rundung = value;
  Call(gl_zahlrunden);
  return kvlib::TextOf(v_zahltext.Get());
}

// The sales figures of a row: the first sales price of its article ("0,00" when the article
// is gone) rounded, times the issues, rounded again.
struct SalesLabels {
  const Control& price;
  const Control& sum;
  const Control& receipts;
  const Control& issues;
  const Control& stock;
};

void SalesRow(const SalesLabels& l) {
  if (!kvlib::lists::NewRequest(GetFloatField("pr_feldindex"))) return;
  l.price.SetCaption("0,00");
  l.sum.SetCaption("0,00");
  Artikel_Satz["ak_d_nummer"].SetText(GetCharField("pr_alphaindex"));
  if (kvlib::article::PositionByNumber()) {
    Artikel_Datei.SetProperty("field", "AK_D_VKPREIS1");
    const std::string price = JournalRounded(Artikel_Datei.FloatProperty("fieldvalue"));
    l.price.SetCaption(price.c_str());
    l.sum.SetCaption(JournalRounded(v_rundung * GetFloatField("pr_zahl2")).c_str());
  }
  l.receipts.SetCaption(JournalWhole("pr_zahl1").c_str());
  l.issues.SetCaption(JournalWhole("pr_zahl2").c_str());
  l.stock.SetCaption(JournalWhole("pr_zahl3").c_str());
}

struct Previous {
  int process = 0;
  std::string article, description, date, number;
};

void WriteDouble(kvlib::lists::PrintTable& table, const std::string& process, const std::string& description,
                 const std::string& number, const std::string& article, const std::string& date) {
  DruckFeld_Satz["pr_alphaindex"].SetText(process.c_str());
  DruckFeld_Satz["pr_alpha1"].SetText(description.c_str());
  DruckFeld_Satz["pr_alpha3"].SetText(number.c_str());
  DruckFeld_Satz["pr_alpha4"].SetText(article.c_str());
  DruckFeld_Satz["pr_alpha5"].SetText(date.c_str());
  table.Append();
}

std::string Column(const char* field) {
  SQL_Datei.SetProperty("field", field);
  return kvlib::TextOf(SQL_Datei.Property("fieldtext"));
}

}  // namespace

KV_PROCEDURE(la_msliste) {
  RunJournal({"Selektion für Monatssaldenjournal", true, [] { return LA_MSListe.la_msjournal_report.Get(); },
              []() -> const Control& { return LA_MSListe.td_infozeile; }});
  return 0;
}

KV_PROCEDURE(la_msvkliste) {
  RunJournal({"Selektion für monatliche Verkaufszahlen", true, [] { return LA_MSVKListe.la_msvkjournal_report.Get(); },
              []() -> const Control& { return LA_MSVKListe.td_infozeile; }});
  return 0;
}

KV_PROCEDURE(la_bliste) {
  RunJournal({"Selektion für Lager-Verkaufszahlen", false, [] { return LA_BListe.la_bjournal_report.Get(); },
              []() -> const Control& { return LA_BListe.td_infozeile; }});
  return 0;
}

// The article's totals go on every row, so the footer after its last row shows them whole.
KV_ON(LA_MSListe, la_msjournal_report, SatzNachfrage) {
  if (!kvlib::lists::NewRequest(GetFloatField("pr_feldindex"))) return 0;
  if (!SameText(v_alpha1.Get(), GetCharField("pr_alphaindex"))) {
    v_zahl1 = 0;
    v_zahl2 = 0;
    v_alpha1 = GetCharField("pr_alphaindex");
  }
  v_zahl1 = v_zahl1 + static_cast<int>(std::trunc(GetFloatField("pr_zahl1")));
  v_zahl2 = v_zahl2 + static_cast<int>(std::trunc(GetFloatField("pr_zahl2")));
  const auto& f = LA_MSListe;
  f.t_zugang.SetCaption(JournalWhole("pr_zahl1").c_str());
  f.t_abgang.SetCaption(JournalWhole("pr_zahl2").c_str());
  f.t_bestand.SetCaption(JournalWhole("pr_zahl3").c_str());
  f.s_bestand.SetCaption(JournalWhole("pr_zahl3").c_str());
  f.s_zugang.SetCaption(IntToStr(v_zahl1));
  f.s_abgang.SetCaption(IntToStr(v_zahl2));
  return 0;
}

KV_ON(LA_MSVKListe, la_msvkjournal_report, SatzNachfrage) {
  const auto& f = LA_MSVKListe;
  SalesRow({f.t_vkpreis, f.t_summe, f.t_zugang, f.t_abgang, f.t_bestand});
  return 0;
}

KV_ON(LA_BListe, la_bjournal_report, SatzNachfrage) {
  const auto& f = LA_BListe;
  SalesRow({f.t_vkpreis, f.t_summe, f.t_zugang, f.t_abgang, f.t_bestand});
  return 0;
}

// Issues with a process number, by process and article: every booking that agrees with the one
// before in both makes a pair (three of them make two), each pair followed by an empty row.
KV_PROCEDURE(la_doublettenliste) {
  Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  Haupt_Dialog1.SetProperty("messagedialogtype", "mdInformation");
  Haupt_Dialog1.SetProperty("buttons", "mbJa mbAbbrechen");
  Haupt_Dialog1.SetCaption(
      "Sie können mit diesem Hilfsprogramm einen Doublettenabgleich durchführen, dabei werden alle Lagerbuchungen "
      "bei denen die Vorgangsnummer und die Artikelnummer gleich lauten als vermutliche Doppeleinträge angezeigt. "
      "Möchten Sie die Doublettenliste ausgeben lassen ? ");
  Haupt_Dialog1.Order("StarteDialog");
  const std::string answer = kvlib::TextOf(Haupt_Dialog1.Property("messagereturn"));
  if (answer == "daAbbrechen" || answer == "mrCancel") return 0;
  Notice(" Anzahlermittlung der Buchungen, bitte warten.... ");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", LagER_DATEI.Property("databasename"));
  SQL_Datei.SetProperty("sqlselect", "Select Count(LA_D_NUMMER) as VL_Anzahl from LA_DATEI where (LA_D_ZUABGANG = 'A') and "
                                     "(LA_D_VORGANGSNUMMER <> 0)");
  ak_kartei.gauge1.SetIntProperty("maxvalue", std::atoi(kvlib::TextOf(SQL_Datei.Property("_vl_anzahl")).c_str()));
  ak_kartei.gauge1.SetIntProperty("progress", 0);
  ak_kartei.gauge1.SetVisible(true);
  Notice(" Lesen und sortieren der Buchungen, bitte warten.... ");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("sqlselect", "Select LA_D_NUMMER, LA_D_BEZEICHNUNG, LA_D_ARTIKELNUMMER, LA_D_VORGANGSNUMMER, LA_D_DATUM "
                                     "from LA_DATEI where (LA_D_ZUABGANG = 'A') and (LA_D_VORGANGSNUMMER <> 0) order by "
                                     "LA_D_VORGANGSNUMMER, LA_D_ARTIKELNUMMER");
  if (SQL_Datei.BoolProperty("eof")) {
    ak_kartei.gauge1.SetVisible(false);
    kvlib::GL_NA_Fenster.SetVisible(false);
    return 0;
  }
  kvlib::lists::PrintTable table;
  v_schleifenzaehler = 0;
  Notice(" Suche nach Doubletten, bitte warten.... ");
  Previous previous;
  for (SQL_Datei.Order("Erster"); !SQL_Datei.BoolProperty("eof"); SQL_Datei.Order("Nächster")) {
    ak_kartei.gauge1.SetIntProperty("progress", ak_kartei.gauge1.IntProperty("progress") + 1);
    SQL_Datei.SetProperty("field", "LA_D_VORGANGSNUMMER");
    const int process = static_cast<int>(std::trunc(SQL_Datei.FloatProperty("fieldvalue")));
    const std::string article = Column("LA_D_ARTIKELNUMMER");
    const std::string description = Column("LA_D_BEZEICHNUNG");
    const std::string date = Column("LA_D_DATUM");
    SQL_Datei.SetProperty("field", "LA_D_NUMMER");
    const std::string number = std::to_string(static_cast<long long>(std::trunc(SQL_Datei.FloatProperty("fieldvalue"))));
    LagER_Satz["la_d_vorgangsnummer"].SetInt(process);
    LagER_Satz["la_d_artikelnummer"].SetText(article.c_str());
    if (process == previous.process && article == previous.article) {
      const std::string processText = std::to_string(process);
      WriteDouble(table, processText, description, number, article, date);
      WriteDouble(table, std::to_string(previous.process), previous.description, previous.number, previous.article,
                  previous.date);
      WriteDouble(table, "", "", "", "", "");
    }
    previous = {process, article, description, date, number};
  }
  v_schleifenzaehler = table.Rows();
  ak_kartei.gauge1.SetVisible(false);
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  Call(gl_infoueberschrift);
  LA_DoublettenListe.td_infozeile.SetCaption(v_listeninhalt.Get());
  Call(gl_selekting);
  kvlib::lists::Print(LA_DoublettenListe.la_doublettenreport.Get(), LagER_Satz);
  kvlib::GL_NA_Fenster.SetVisible(false);
  SQL_Datei.SetBoolProperty("active", false);
  Call(ak_neuesblatt);
  return 0;
}
