// be_bestellbestand: an article's ordered stock is what its open purchase-order positions
// (group 1) still await, their quantities less what was received. Articles kept without stock
// ("KEIN Lager") keep theirs. The articles' values are summed by one select and written by one
// update per chunk of articles, so another workstation's purchase order in between is counted
// at the next run. A run that writes many purchase orders recounts their articles once, after
// the last of them (RecountOrderedStock).
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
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

// The article of every position of these purchase orders, one select per chunk of them.
void AddArticles(const std::vector<std::int64_t>& orders, std::set<std::string>& articles) {
  constexpr std::size_t kOrdersPerSelect = 100;
  const DataFile& rows = kvlib::SQL_Suchdatei;
  for (std::size_t first = 0; first < orders.size(); first += kOrdersPerSelect) {
    const std::size_t end = std::min(orders.size(), first + kOrdersPerSelect);
    rows.SetBoolProperty("active", false);
    rows.SetProperty("databasename", kvlib::BestellPOS_Datei.Property("databasename"));
    sql::Statement select("Select BE_D_POSARTIKELNUMMER from BE_POS Where BE_D_POSAUFTRAGSNUMMER");
    select.In(std::vector<std::int64_t>(orders.begin() + static_cast<std::ptrdiff_t>(first),
                                        orders.begin() + static_cast<std::ptrdiff_t>(end)));
    rows.SetProperty("sqlselect", select.c_str());
    while (!rows.BoolProperty("eof")) {
      rows.SetProperty("field", "BE_D_POSARTIKELNUMMER");
      const std::string article = Ring(rows.Property("fieldtext"));
      if (!article.empty()) articles.insert(article);
      rows.Order("Nächster");
    }
    rows.SetBoolProperty("active", false);
  }
}

// A select's sums per article: one pass over BE_POS for up to this many of them.
constexpr std::size_t kArticlesPerSelect = 40;
std::string Column(std::size_t n) { return "OFFEN" + std::to_string(n); }

// What the open positions of group 1 still await, for each of these articles: one select per
// chunk, each article's sum compared by the database as a select of its own would (its
// collation and blanks), absent ones 0.
std::vector<double> Awaited(const std::vector<std::string>& articles) {
  std::vector<double> awaited(articles.size(), 0);
  const DataFile& rows = kvlib::SQL_Suchdatei;
  for (std::size_t first = 0; first < articles.size(); first += kArticlesPerSelect) {
    const std::size_t end = std::min(articles.size(), first + kArticlesPerSelect);
    sql::Statement select("Select ");
    sql::Statement list(" in (");
    for (std::size_t i = first; i < end; ++i) {
      if (i > first) {
        select.Sql(", ");
        list.Sql(", ");
      }
      select.Sql("SUM(CASE WHEN BE_D_POSARTIKELNUMMER = ").Value(articles[i]);
      select.Sql(" THEN COALESCE(BE_D_POSSTUECKZAHL, 0) - COALESCE(BE_D_POSLAGERZUGANG, 0) END) as ")
          .Name(Column(i - first));
      list.Value(articles[i]);
    }
    list.Sql(")");
    select.Sql(" from BE_POS Where BE_D_POSFORMULARGRUPPE = 1 and BE_D_POSARTIKELNUMMER").Sql(list);
    rows.SetBoolProperty("active", false);
    rows.SetProperty("databasename", kvlib::BestellPOS_Datei.Property("databasename"));
    rows.SetProperty("sqlselect", select.c_str());
    if (!rows.BoolProperty("eof")) {
      for (std::size_t i = first; i < end; ++i) {
        rows.SetProperty("field", Column(i - first).c_str());
        awaited[i] = rows.FloatProperty("fieldvalue");
      }
    }
    rows.SetBoolProperty("active", false);
  }
  return awaited;
}

// Each article's value into its row, one update per chunk; the rows each article selects are
// the ones a statement of its own would update.
void Store(const std::vector<std::string>& articles, const std::vector<double>& awaited) {
  const DataFile& file = kvlib::SQL_UpdateDatei;
  for (std::size_t first = 0; first < articles.size(); first += kArticlesPerSelect) {
    const std::size_t end = std::min(articles.size(), first + kArticlesPerSelect);
    sql::Statement update("Update AK_DATEI SET AK_D_BESTELLBESTAND = CASE");
    sql::Statement list(" in (");
    for (std::size_t i = first; i < end; ++i) {
      update.Sql(" WHEN AK_D_NUMMER = ").Value(articles[i]).Sql(" THEN ").Value(awaited[i]);
      if (i > first) list.Sql(", ");
      list.Value(articles[i]);
    }
    list.Sql(")");
    update.Sql(" END Where AK_D_NUMMER").Sql(list);
    update.Sql(" and (AK_D_LAGERCODE is null or AK_D_LAGERCODE <> 'KEIN Lager')");
    file.SetBoolProperty("active", false);
    file.SetProperty("databasename", kvlib::Artikel_Datei.Property("databasename"));
    file.SetProperty("sqlexec", update.c_str());
  }
}

}  // namespace orderedstock
}  // namespace kvlib::stock

namespace kvlib::stock {

void RecountOrderedStock(const std::vector<std::int64_t>& orders) {
  namespace os = orderedstock;
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(" Bestellbestände werden korrigiert.... ");
  Call(gl_na_fenster_zeigen);
  std::set<std::string> articles;
  os::AddArticles(orders, articles);
  const Control& listed = kvlib::V_ArtNr_Memo;
  for (int i = 0; i < listed.IntProperty("itemcount"); ++i) {
    listed.SetIntProperty("itemindex", i);
    const std::string article = os::Ring(listed.Property("item"));
    if (!article.empty()) articles.insert(article);
  }
  const std::vector<std::string> listedArticles(articles.begin(), articles.end());
  os::Store(listedArticles, os::Awaited(listedArticles));
  kvlib::BestellPOS_Satz.Order("LöscheFeldInhalte");
  kvlib::Artikel_Satz.Order("LöscheFeldInhalte");
}

}  // namespace kvlib::stock

KV_PROCEDURE(be_bestellbestand) {
  kvlib::stock::RecountOrderedStock({static_cast<std::int64_t>(GetFloatField("be_d_nummer"))});
  return 0;
}
