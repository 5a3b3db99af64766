// The year's end of the stock bookings: the closing, which carries every stock article's stock
// into the new period with a closing and an opening booking (both numbers drawn first, the
// pair written in one transaction: library/stock/ManualBooking.h), the search and removal of
// bookings whose article is gone, and the start of the doubles list.
//
// Closing twice for the same dates writes a second pair per article, and the order of the two
// dates is not checked: the pairs cancel each other out, so neither changes a stock.
#include <cstdlib>
#include <string>
#include <vector>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/article/ArticleIndex.h"
#include "library/stock/ManualBooking.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// Guards only the removal; the search for orphans asks for no right.
constexpr int kOrphanRemovalRight = 46;
constexpr const char* kNoOrphans = "Es wurden keine Buchungen ohne Artikel in der Artikelkartei gefunden.";

// The column is chosen through the "field" property and stays selected on the file afterwards, so
// a later read of "fieldtext" without a new choice would get this column.
std::string Field(const DataFile& file, const char* field) {
  file.SetProperty("field", field);
  return kvlib::TextOf(file.Property("fieldtext"));
}

// The stock articles' numbers in the order of the select, counted on the gauge first.
std::vector<std::string> StockArticles() {
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Artikel_Datei.Property("databasename"));
  SQL_Datei.SetProperty("sqlselect",
                        "Select Count(AK_D_NUMMER) as VL_Anzahl from AK_DATEI where AK_D_LAGERCODE <> 'KEIN Lager' ");
  // The count is read back under its alias VL_Anzahl, as the property "_vl_anzahl", and becomes
  // the end of the gauge. Its condition must stay the same as that of the select below, or the
  // gauge no longer fits the number of articles.
  ak_kartei.gauge1.SetIntProperty("maxvalue", std::atoi(kvlib::TextOf(SQL_Datei.Property("_vl_anzahl")).c_str()));
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("sqlselect", "Select AK_D_NUMMER from AK_DATEI where AK_D_LAGERCODE <> 'KEIN Lager' ");
  std::vector<std::string> numbers;
  if (SQL_Datei.BoolProperty("eof")) return numbers;
  artikel::Notice(" Lagerartikelliste erstellen, bitte warten.... ");
  // All numbers are copied into the vector before any booking is written, so the closing loop does
  // not depend on SQL_Datei staying open. V_Memo2 receives the same numbers.
  for (SQL_Datei.Order("Erster"); !SQL_Datei.BoolProperty("eof"); SQL_Datei.Order("Nächster")) {
    numbers.push_back(Field(SQL_Datei, "AK_D_NUMMER"));
    V_Memo2.SetProperty("newitem", numbers.back().c_str());
    artikel::AdvanceProgress();
  }
  SQL_Datei.SetBoolProperty("active", false);
  return numbers;
}

void CloseStock() {
  // The dialog is loaded, run and removed again. Its answer comes back through globals: v_alpha1
  // holds "OK" when the closing is to go on, v_datum1 and v_datum2 hold the two dates.
  kvsystem.Order("Lade AK_LA_Buchungsabschluss");
  Call(ak_la_buchungsabschluss);
  kvsystem.Order("Lösche AK_LA_Buchungsabschluss");
  kvsystem.Order("NachrichtenAbarbeiten");
  if (!SameText(v_alpha1.Get(), "OK")) return;
  ak_kartei.ak_phinweis.SetProperty("font_farbe", "faHellblau");
  artikel::Hint("");
  artikel::Notice(" Suche Lagerartikel, bitte warten.... ");
  artikel::StartProgress(0);
  V_Memo2.Order("leeren");
  const std::vector<std::string> numbers = StockArticles();
  // Without any stock article nothing is booked; only the gauge is hidden.
  if (numbers.empty()) return artikel::HideProgress();
  // The gauge runs twice over the same maximum: with 200 articles it has advanced 200 steps while
  // the list was built, and starts again from 0 for the bookings.
  ak_kartei.gauge1.SetIntProperty("progress", 0);
  artikel::Notice(" Lagerbuchungen ausführen, bitte warten.... ");
  v_schleifenzaehler = 0;
  // The dates are copied before the loop, so calls made inside it cannot change them between two
  // articles.
  const std::string closing = kvlib::TextOf(v_datum1.Get());
  const std::string opening = kvlib::TextOf(v_datum2.Get());
  for (const std::string& number : numbers) {
    artikel::AdvanceProgress();
    Artikel_Satz["ak_d_nummer"].SetText(number.c_str());
    // PositionByNumber gets no argument, so the number is put into Artikel_Satz first. The stock
    // and description are then read from the stored row, not from the card. An article with a
    // stock of 12 passes 12 once, together with both dates, for its pair. A number without a row
    // gets no booking.
    if (kvlib::article::PositionByNumber()) {
      const int stock = kvlib::article::StoredWhole("AK_D_LAGERBESTAND");
      Artikel_Satz["ak_d_lagerbestand"].SetInt(stock);
      const std::string description = Field(Artikel_Datei, "AK_D_ARTIKELBEZEICHNUNG");
      Artikel_Satz["ak_d_artikelbezeichnung"].SetText(description.c_str());
      // No numbers to draw: the pairs written so far stay, nothing half of one.
      if (!kvlib::stock::WriteClosingPair({number, description, stock, closing, opening})) break;
    }
    // Counts the articles passed, including those whose row was not found; an article at which the
    // loop breaks off is not counted.
    v_schleifenzaehler = v_schleifenzaehler + 1;
  }
  artikel::HideProgress();
  artikel::ActivateCard();
}

// The distinct article numbers of the bookings whose article has no row; into v_memo too.
std::vector<std::string> OrphanNumbers() {
  artikel::Notice(" Ermittle nicht (mehr) vorhandene Artikel.... ");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", LagER_DATEI.Property("databasename"));
  // Empty numbers are left out here, so RemoveOrphans never passes an empty number on to the
  // delete.
  SQL_Datei.SetProperty("sqlselect", "Select distinct LA_D_ARTIKELNUMMER from LA_DATEI where (LA_D_ARTIKELNUMMER <> '')");
  std::vector<std::string> numbers;
  if (SQL_Datei.BoolProperty("eof")) return numbers;
  for (SQL_Datei.Order("Erster"); !SQL_Datei.BoolProperty("eof"); SQL_Datei.Order("Nächster"))
    numbers.push_back(Field(SQL_Datei, "LA_D_ARTIKELNUMMER"));
  SQL_Datei.SetBoolProperty("active", false);
  std::vector<std::string> orphans;
  // With bookings for A1, A1 and B7 and an article row only for A1, the select gives A1 and B7,
  // and just B7 is returned. The loop overwrites ak_d_nummer each time, so the card's number is
  // lost afterwards.
  for (const std::string& number : numbers) {
    Artikel_Satz["ak_d_nummer"].SetText(number.c_str());
    artikel::Notice(Cat(" Prüfe Artikel-Nr ", number.c_str(), " .... "));
    if (kvlib::article::PositionByNumber()) continue;
    V_Memo.SetProperty("newitem", number.c_str());
    orphans.push_back(number);
  }
  return orphans;
}

bool Asked(const char* question) {
  // Haupt_Dialog1 is shared with other messages, so kind, type and buttons are set anew for each
  // question.
  Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  Haupt_Dialog1.SetProperty("messagedialogtype", "mdInformation");
  Haupt_Dialog1.SetProperty("buttons", "mbJa mbNein");
  Haupt_Dialog1.SetCaption(question);
  Haupt_Dialog1.Order("StarteDialog");
  const std::string answer = kvlib::TextOf(Haupt_Dialog1.Property("messagereturn"));
  // Two spellings of yes are accepted; any other return value counts as no.
  return answer == "daJa" || answer == "mrYes";
}

void SearchOrphans() {
  if (!Asked("Dieser Programmteil überprüft Ihre Lagerkartei auf Buchungen von Artikeln die nicht mehr in der "
             "Artikelkartei vorhanden sind. Möchten Sie nun beginnen ?"))
    return;
  // The memo is emptied and given its heading before the search, because OrphanNumbers appends the
  // numbers it finds to the same V_Memo.
  V_Memo.Order("Leeren");
  for (const char* line : {"Die in dieser Liste vorhandenen Artikelnummern aus Lagerbuchungen sind nicht mehr",
                           "in der Artikelkartei enthalten. Da Sie keinen Zugriff auf diese Buchungen haben, ",
                           "können Sie diese Lagerbuchungen nach einer Datensicherung, auch löschen lassen.", ""})
    V_Memo.SetProperty("newitem", line);
  const std::vector<std::string> orphans = OrphanNumbers();
  artikel::HideProgress();
  // Without orphans the memo, which then holds just the heading, is not shown.
  if (orphans.empty()) return kvlib::Message(kNoOrphans);
  Call(gl_memofensterinfo);
  artikel::ActivateCard();
}

void RemoveOrphans() {
  if (!kvlib::Permitted(kOrphanRemovalRight)) return;
  if (!Asked("Dieser Programmteil überprüft Ihre Lagerkartei auf Buchungen von Artikeln die nicht mehr in der "
             "Artikelkartei vorhanden sind. Das Programm fragt Sie später nocheinmal ob diese dann gelöscht werden "
             "sollen. Möchten Sie nun beginnen ?"))
    return;
  V_Memo.Order("Leeren");
  // The list is determined afresh rather than taken from an earlier search, so bookings and
  // articles changed since then are taken into account.
  const std::vector<std::string> orphans = OrphanNumbers();
  if (orphans.empty()) {
    kvlib::Message(kNoOrphans);
    return artikel::HideProgress();
  }
  // Second question, asked only when there is something to remove. Until it is confirmed no
  // booking has been deleted.
  if (!kvlib::Confirmed("Sollen die Lagerbuchungen ohne Artikelkarte in der Artikelkartei nun gelöscht werden ?")) return;
  ak_kartei.gauge1.SetVisible(true);
  int removed = 0;
  v_schleifenzaehler = 0;
  for (const std::string& number : orphans) {
    artikel::AdvanceProgress();
    // lagerleichen_loeschen takes its number from Artikel_Satz and returns its count in v_zahl1,
    // so the count must be added before the next call overwrites it. Orphans with 3 and 5 bookings
    // give removed = 8, and the message names 2 articles with 8 bookings.
    Artikel_Satz["ak_d_nummer"].SetText(number.c_str());
    Call(lagerleichen_loeschen);
    removed += v_zahl1;
    v_schleifenzaehler = v_schleifenzaehler + 1;
  }
  // The bookings were deleted through SQL_Datei, so LagER_DATEI is closed and reopened to show the
  // table without them.
  LagER_DATEI.SetBoolProperty("active", false);
  LagER_DATEI.SetBoolProperty("active", true);
  artikel::HideProgress();
  // The loop leaves the last orphan's number in the record; it is cleared so that the card does
  // not keep the number of an article that has no row.
  Artikel_Satz["ak_d_nummer"].SetText("");
  kvlib::Message(Cat(Cat("Insgesamt wurden ", IntToStr(static_cast<int>(orphans.size()))),
                     Cat(Cat(" verschiedene Artikel mit zusammen ", IntToStr(removed)),
                         " Lagerbuchungen entfernt. Um die bei der Löschung entstandenen 'Löcher' zu entfernen, "
                         "empfehlen wir eine Indexreparatur durchzuführen.")));
}

}  // namespace

// Every booking of exactly the number ak_d_nummer goes; v_zahl1 counts them.
KV_PROCEDURE(lagerleichen_loeschen) {
  const std::string number = kvlib::TextOf(Artikel_Satz["ak_d_nummer"].Text());
  artikel::Notice(Cat(" Suche Buchungen von ", number.c_str(), " .... "));
  artikel::StartProgress(0);
  // The rows are counted before the delete, since afterwards there would be nothing left to count.
  // Count and delete use the same condition on the same number, so v_zahl1 stands for the rows the
  // delete is about to remove.
  sql::Statement count("Select Count(LA_D_NUMMER) as VL_Anzahl from LA_DATEI where LA_D_ARTIKELNUMMER = ");
  count.Value(number);
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", LagER_DATEI.Property("databasename"));
  SQL_Datei.SetProperty("sqlselect", count.c_str());
  const int rows = std::atoi(kvlib::TextOf(SQL_Datei.Property("_vl_anzahl")).c_str());
  SQL_Datei.SetBoolProperty("active", false);
  ak_kartei.gauge1.SetIntProperty("maxvalue", rows);
  v_zahl1 = rows;
  // The alias set for the count still applies to SQL_Datei, so the delete reaches the same
  // database. There is no question here; the caller must have asked.
  sql::Statement remove("Delete from LA_DATEI where LA_D_ARTIKELNUMMER = ");
  remove.Value(number);
  SQL_Datei.SetProperty("sqlexec", remove.c_str());
  return 0;
}

KV_ON(ak_kartei, ak_ml_lagerabschluss, Klick) {
  CloseStock();
  return 0;
}

KV_ON(ak_kartei, ak_ml_buchungsleichen_suchen, Klick) {
  SearchOrphans();
  return 0;
}

KV_ON(ak_kartei, ak_ml_buchungsleichen_loeschen, Klick) {
  RemoveOrphans();
  return 0;
}

KV_ON(ak_kartei, la_ml_buchungsdoubletten, Klick) {
  // gl_reportmodell takes no arguments, so the output target and the report's name are set in
  // globals before the call.
  v_drucker = "Vorschau";
  v_modellname = "LA_DoublettenListe";
  Call(gl_reportmodell);
  artikel::ActivateCard();
  return 0;
}
