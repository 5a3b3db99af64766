// Stock figures recomputed from their source rows (Recomputation.h), and the opening stock
// procedure of the stock journals and stock cards (la_anfangsbestand_ermitteln).
#include "library/stock/Recomputation.h"

#include <vector>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/article/ArticleIndex.h"
#include "library/stock/BookingRules.h"
#include "library/stock/StockProcedures.h"
#include "sdk/Sql.h"
#include "startup/Procedure.h"

using namespace kvmod;
using namespace kvmod::stock;

namespace kvlib::stock {
namespace {

// The rows of the select on the database of `ofAlias`, each handed to `row` while the work
// file stands on it; false when there was none.
template <class Row>
bool EachRow(const DataFile& work, const DataFile& ofAlias, const sql::Statement& select, Row row) {
  // The work file is repointed here and closed again on both ways out. The row callback may read
  // fields from it but must not start another select on it or move it.
  work.SetBoolProperty("active", false);
  work.SetProperty("databasename", ofAlias.Property("databasename"));
  work.SetProperty("sqlselect", select.c_str());
  // An empty result is reported apart from rows that add up to 0, which lets the callers return no
  // figure instead of zero.
  if (work.BoolProperty("eof")) {
    work.SetBoolProperty("active", false);
    return false;
  }
  // The literal is split after \xE4 because the following "c" is a hex digit and would be read as
  // part of the escape.
  for (work.Order("Erster"); !work.BoolProperty("eof"); work.Order("N\xE4" "chster")) row();
  work.SetBoolProperty("active", false);
  return true;
}

// Picks the column first, then reads its value on the current row. The choice stays set on the
// work file, so each read has to name its own field.
double Number(const DataFile& work, const char* field) {
  work.SetProperty("field", field);
  return work.FloatProperty("fieldvalue");
}

std::string Text(const DataFile& work, const char* field) {
  work.SetProperty("field", field);
  return TextOf(work.Property("fieldtext"));
}

// The select has to deliver both LA_D_STUECKZAHL and LA_D_ZUABGANG. The out parameter any tells
// whether there was a row at all.
std::vector<MarkedQuantity> Bookings(const DataFile& work, const sql::Statement& select, bool& any) {
  std::vector<MarkedQuantity> bookings;
  any = EachRow(work, LagER_DATEI, select, [&] {
    bookings.push_back({Number(work, "LA_D_STUECKZAHL"), Text(work, "LA_D_ZUABGANG")});
  });
  return bookings;
}

}  // namespace

// Capitals on both sides let "abc" find bookings stored as "ABC". The plain equals sign keeps "_"
// and "%" from acting as wildcards.
std::optional<int> StockFromBookings(const std::string& articleNumber) {
  sql::Statement select("Select LA_D_STUECKZAHL, LA_D_ZUABGANG from LA_DATEI where UPPER(LA_D_ARTIKELNUMMER) = UPPER(");
  select.Value(articleNumber).Sql(")");
  bool any = false;
  const std::vector<MarkedQuantity> bookings = Bookings(SQL_Datei, select, any);
  if (!any) return std::nullopt;
  return BookedStock(bookings);
}

// The number is compared as it stands, without UPPER, so whether letter case matters is up to the
// database.
std::optional<int> OrderStockFromPositions(const std::string& articleNumber) {
  sql::Statement select("Select FA_D_POSSTUECKZAHL from FA_POS where FA_D_POSARTIKELNUMMER = ");
  select.Value(articleNumber).Sql(" and FA_D_POSFORMULARGRUPPE = 1");
  std::vector<double> quantities;
  if (!EachRow(SQL_Datei, fakturapos_datei, select, [&] { quantities.push_back(Number(SQL_Datei, "FA_D_POSSTUECKZAHL")); }))
    return std::nullopt;
  return OrderStock(quantities);
}

// Each position hands over its ordered and its received quantity as a pair, and OrderedStock makes
// one figure from all pairs.
std::optional<int> OrderedStockFromPositions(const std::string& articleNumber) {
  sql::Statement select("Select BE_D_POSSTUECKZAHL, BE_D_POSLAGERZUGANG from BE_POS where BE_D_POSARTIKELNUMMER = ");
  select.Value(articleNumber).Sql(" and BE_D_POSFORMULARGRUPPE = 1");
  std::vector<OrderedPosition> positions;
  if (!EachRow(SQL_Datei, BestellPOS_Datei, select, [&] {
        positions.push_back({Number(SQL_Datei, "BE_D_POSSTUECKZAHL"), Number(SQL_Datei, "BE_D_POSLAGERZUGANG")});
      }))
    return std::nullopt;
  return OrderedStock(positions);
}

// Groups in two steps: first by the number as stored, then by article key, so KeyOf runs once per
// distinct number rather than once per booking. Receipts of 5 on "abc" and 3 on "ABC" end as 8
// under one key. An empty LA_DATEI gives an empty map.
std::map<std::string, int> StockByArticleKey() {
  std::map<std::string, std::vector<MarkedQuantity>> byNumber;
  EachRow(SQL_Datei, LagER_DATEI,
          sql::Statement("Select LA_D_ARTIKELNUMMER, LA_D_STUECKZAHL, LA_D_ZUABGANG from LA_DATEI"), [&] {
            byNumber[Text(SQL_Datei, "LA_D_ARTIKELNUMMER")].push_back(
                {Number(SQL_Datei, "LA_D_STUECKZAHL"), Text(SQL_Datei, "LA_D_ZUABGANG")});
          });
  // Numbers that differ only in letter case book on one article; the run-time's capitals.
  std::map<std::string, std::vector<MarkedQuantity>> byKey;
  for (auto& [number, bookings] : byNumber) {
    std::vector<MarkedQuantity>& into = byKey[kvlib::article::KeyOf(number)];
    into.insert(into.end(), bookings.begin(), bookings.end());
  }
  std::map<std::string, int> stock;
  for (const auto& [key, bookings] : byKey) stock[key] = BookedStock(bookings);
  return stock;
}

// The comparison is strict, so bookings dated on the day itself do not count. The select runs on
// SQL_Suchdatei and must not be called from a loop that is still reading it.
int OpeningStock(const std::string& articleNumber, const std::string& date) {
  if (date.empty()) return 0;
  sql::Statement select("Select LA_D_STUECKZAHL, LA_D_ZUABGANG from LA_DATEI where LA_D_ARTIKELNUMMER = ");
  select.Value(articleNumber).Sql(" and LA_D_DATUM < ").Value(date);
  bool any = false;
  const std::vector<MarkedQuantity> bookings = Bookings(SQL_Suchdatei, select, any);
  return any ? BookedStock(bookings) : 0;
}

std::map<std::string, int> OpeningStocks(const std::string& date) {
  std::map<std::string, std::vector<MarkedQuantity>> byNumber;
  if (date.empty()) return {};
  sql::Statement select("Select LA_D_ARTIKELNUMMER, LA_D_STUECKZAHL, LA_D_ZUABGANG from LA_DATEI where LA_D_DATUM < ");
  select.Value(date);
  EachRow(SQL_Suchdatei, LagER_DATEI, select, [&] {
    std::string number = Text(SQL_Suchdatei, "LA_D_ARTIKELNUMMER");
    // For "AB  " the last non-blank is at 1, so erasing starts at 2 and leaves "AB". A number of
    // blanks alone finds npos, which plus 1 wraps to 0 and clears the string.
    number.erase(number.find_last_not_of(' ') + 1);
    byNumber[number].push_back({Number(SQL_Suchdatei, "LA_D_STUECKZAHL"), Text(SQL_Suchdatei, "LA_D_ZUABGANG")});
  });
  std::map<std::string, int> stock;
  // Numbers that differ in letter case stay separate entries here, unlike in StockByArticleKey.
  for (const auto& [number, bookings] : byNumber) stock[number] = BookedStock(bookings);
  return stock;
}

}  // namespace kvlib::stock

// Takes its input from the fields v_datum2 and la_d_artikelnummer and hands the result back in
// v_zahl3; the return value carries no stock. Without a date the result is 0 and the notice stays
// as it is.
KV_PROCEDURE(la_anfangsbestand_ermitteln) {
  const std::string date = kvlib::TextOf(GetCharField("v_datum2"));
  const int stock = kvlib::stock::OpeningStock(kvlib::TextOf(GetCharField("la_d_artikelnummer")), date);
  // A zero opening stock takes the notice away, as the journals have it.
  if (stock == 0 && !date.empty()) kvlib::GL_NA_Fenster.SetVisible(false);
  SetIntField("v_zahl3", stock);
  return 0;
}
