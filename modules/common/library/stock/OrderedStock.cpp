// be_bestellbestand: an article's ordered stock is what its open purchase-order positions
// (group 1) still await, their quantities less what was received. Articles kept without stock
// ("KEIN Lager") keep theirs. The articles' values are summed by one select per chunk of
// articles and written by one update per sum, so another workstation's purchase order in
// between is counted at the next run. A run that writes many purchase orders recounts their
// articles once, after the last of them (RecountOrderedStock).
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/stock/StockProcedures.h"
#include "sdk/Sql.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvlib::stock {
// Named: the library is compiled in unity batches.
namespace orderedstock {

std::string Ring(const char* ring) { return ring != nullptr ? std::string(ring) : std::string(); }

// The orders of one select: a run of consecutive numbers (a run's purchase orders take the
// counter's numbers one after another) by its bounds, other numbers listed.
std::vector<sql::NumberSection<std::int64_t>> OrderSections(const std::vector<std::int64_t>& sorted) {
  constexpr std::size_t kShortestRange = 3;
  constexpr std::size_t kOrdersPerList = 100;
  return sql::NumberSections(std::span<const std::int64_t>(sorted), kShortestRange, kOrdersPerList);
}

// " in (the articles of these purchase orders' positions)", named by the orders' numbers
// rather than each article listed: a statement of hundreds of values is translated and
// prepared value by value.
sql::Statement OfOrders(const std::vector<std::int64_t>& sorted) {
  sql::Statement s(" in (Select BE_D_POSARTIKELNUMMER from BE_POS Where BE_D_POSARTIKELNUMMER <> '' and (");
  bool later = false;
  for (const auto& section : OrderSections(sorted)) {
    if (later) s.Sql(" or ");
    later = true;
    s.Sql("BE_D_POSAUFTRAGSNUMMER").Matching(section);
  }
  return s.Sql("))");
}

// The article of every position of these purchase orders, one select per section of them.
void AddArticles(const std::vector<std::int64_t>& sorted, std::set<std::string>& articles) {
  const DataFile& rows = kvlib::SQL_Suchdatei;
  for (const auto& section : OrderSections(sorted)) {
    rows.SetBoolProperty("active", false);
    rows.SetProperty("databasename", kvlib::BestellPOS_Datei.Property("databasename"));
    sql::Statement select("Select BE_D_POSARTIKELNUMMER from BE_POS Where BE_D_POSAUFTRAGSNUMMER");
    rows.SetProperty("sqlselect", select.Matching(section).c_str());
    while (!rows.BoolProperty("eof")) {
      rows.SetProperty("field", "BE_D_POSARTIKELNUMMER");
      const std::string article = Ring(rows.Property("fieldtext"));
      if (!article.empty()) articles.insert(article);
      rows.Order("Nächster");
    }
    rows.SetBoolProperty("active", false);
  }
}

// Articles kept without stock keep their ordered stock.
constexpr sql::Fragment kNotKeptWithout(" and (AK_D_LAGERCODE is null or AK_D_LAGERCODE <> 'KEIN Lager')");

// Articles per select: one pass over BE_POS (its article is no index) for up to this many.
// Each pass reads every position again, so the chunk is as large as a statement may safely
// be: 500 article numbers of 15 characters, quoted, stay far below a server's statement
// length and its limit of values in a list.
constexpr std::size_t kArticlesPerSelect = 500;

// What the open positions of group 1 still await, grouped by their article, for the articles
// of this list (or of these orders): each group's article as the positions spell it, and its
// sum.
std::vector<std::pair<std::string, double>> Awaited(const sql::Statement& list) {
  std::vector<std::pair<std::string, double>> groups;
  const DataFile& rows = kvlib::SQL_Suchdatei;
  sql::Statement select("Select BE_D_POSARTIKELNUMMER, SUM(COALESCE(BE_D_POSSTUECKZAHL, 0) - "
                        "COALESCE(BE_D_POSLAGERZUGANG, 0)) as OFFEN from BE_POS Where BE_D_POSFORMULARGRUPPE = 1 "
                        "and BE_D_POSARTIKELNUMMER");
  select.Sql(list).Sql(" group by BE_D_POSARTIKELNUMMER");
  rows.SetBoolProperty("active", false);
  rows.SetProperty("databasename", kvlib::BestellPOS_Datei.Property("databasename"));
  rows.SetProperty("sqlselect", select.c_str());
  while (!rows.BoolProperty("eof")) {
    rows.SetProperty("field", "BE_D_POSARTIKELNUMMER");
    std::string article = Ring(rows.Property("fieldtext"));
    rows.SetProperty("field", "OFFEN");
    groups.emplace_back(std::move(article), rows.FloatProperty("fieldvalue"));
    rows.Order("Nächster");
  }
  rows.SetBoolProperty("active", false);
  return groups;
}

// " in (a, b, ...)" of these articles, for a non-empty run of them.
sql::Statement& Listed(sql::Statement& s, const std::vector<std::string>& articles) {
  for (std::size_t i = 0; i < articles.size(); ++i) {
    if (i == 0) s.Sql(" in (");
    else s.Sql(", ");
    s.Value(articles[i]);
  }
  return s.Sql(")");
}

// The listed articles' rows take their groups' sums, 0 without one: the database matches each
// row to its group as it selected the group's positions (the columns' collation and blanks),
// so a row gets what a select of its own article would sum (a group's article is one of the
// list's). The rows of each sum by one update, those of no group (or of a group of 0) by one
// more: a single update choosing each row's sum among all groups compared every row with
// every group, and an update per group cost as much again in statements. When every listed
// article is spelled as one of the written groups, the rows of no group are none: the last
// update would match nothing and is left out.
void Store(const std::vector<std::string>& listed, const std::vector<std::pair<std::string, double>>& groups) {
  const auto exec = [](const sql::Statement& update) {
    const DataFile& file = kvlib::SQL_UpdateDatei;
    file.SetBoolProperty("active", false);
    file.SetProperty("databasename", kvlib::Artikel_Datei.Property("databasename"));
    file.SetProperty("sqlexec", update.c_str());
  };
  std::map<double, std::vector<std::string>> bySum;
  for (const auto& [article, sum] : groups)
    if (sum != 0) bySum[sum].push_back(article);
  std::vector<std::string> grouped;
  for (const auto& [sum, articles] : bySum) {
    sql::Statement update("Update AK_DATEI SET AK_D_BESTELLBESTAND = ");
    update.Value(sum).Sql(" Where AK_D_NUMMER");
    exec(Listed(update, articles).Sql(kNotKeptWithout));
    grouped.insert(grouped.end(), articles.begin(), articles.end());
  }
  const std::set<std::string> written(grouped.begin(), grouped.end());
  if (std::all_of(listed.begin(), listed.end(), [&](const std::string& a) { return written.count(a) != 0; })) return;
  sql::Statement others("Update AK_DATEI SET AK_D_BESTELLBESTAND = ");
  Listed(others.Value(0.0).Sql(" Where AK_D_NUMMER"), listed);
  if (!grouped.empty()) Listed(others.Sql(" and AK_D_NUMMER not"), grouped);
  exec(others.Sql(kNotKeptWithout));
}

// Each chunk of the articles summed by one grouped select and written by its updates. Articles
// that are all of these orders' (ofOrders) and fit one chunk are selected by their orders.
void Recount(const std::vector<std::string>& articles, const sql::Statement* ofOrders) {
  if (articles.empty()) return;
  if (ofOrders != nullptr && articles.size() <= kArticlesPerSelect) {
    Store(articles, Awaited(*ofOrders));
    return;
  }
  for (std::size_t first = 0; first < articles.size(); first += kArticlesPerSelect) {
    const std::size_t end = std::min(articles.size(), first + kArticlesPerSelect);
    const std::vector<std::string> chunk(articles.begin() + static_cast<std::ptrdiff_t>(first),
                                         articles.begin() + static_cast<std::ptrdiff_t>(end));
    sql::Statement list("");
    Store(chunk, Awaited(Listed(list, chunk)));
  }
}

}  // namespace orderedstock
}  // namespace kvlib::stock

namespace kvlib::stock {

void RecountOrderedStock(const std::vector<std::int64_t>& orders) {
  namespace os = orderedstock;
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(" Bestellbestände werden korrigiert.... ");
  Call(gl_na_fenster_zeigen);
  const std::vector<std::int64_t> sorted = sql::SortedOnce(orders);
  std::set<std::string> articles;
  os::AddArticles(sorted, articles);
  const Control& listed = kvlib::V_ArtNr_Memo;
  const int more = listed.IntProperty("itemcount");
  for (int i = 0; i < more; ++i) {
    listed.SetIntProperty("itemindex", i);
    const std::string article = os::Ring(listed.Property("item"));
    if (!article.empty()) articles.insert(article);
  }
  const std::vector<std::string> listedArticles(articles.begin(), articles.end());
  // Without articles listed besides the orders' they are the orders' articles.
  const sql::Statement ofOrders = os::OfOrders(sorted);
  os::Recount(listedArticles, more == 0 ? &ofOrders : nullptr);
  kvlib::BestellPOS_Satz.Order("LöscheFeldInhalte");
  kvlib::Artikel_Satz.Order("LöscheFeldInhalte");
}

}  // namespace kvlib::stock

KV_PROCEDURE(be_bestellbestand) {
  kvlib::stock::RecountOrderedStock({static_cast<std::int64_t>(GetFloatField("be_d_nummer"))});
  return 0;
}
