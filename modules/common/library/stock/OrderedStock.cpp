// be_bestellbestand: an article's ordered stock is what its open purchase-order positions
// (group 1) still await, their quantities less what was received. Articles kept without stock
// ("KEIN Lager") keep theirs. Each article's value is summed and written by one statement.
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

// The select's text field of every row.
std::set<std::string> Articles(std::int64_t order) {
  std::set<std::string> articles;
  const DataFile& rows = kvlib::SQL_Suchdatei;
  rows.SetBoolProperty("active", false);
  rows.SetProperty("databasename", kvlib::BestellPOS_Datei.Property("databasename"));
  sql::Statement select("Select BE_D_POSARTIKELNUMMER from BE_POS Where BE_D_POSAUFTRAGSNUMMER = ");
  select.Value(order);
  rows.SetProperty("sqlselect", select.c_str());
  while (!rows.BoolProperty("eof")) {
    rows.SetProperty("field", "BE_D_POSARTIKELNUMMER");
    const std::string article = Ring(rows.Property("fieldtext"));
    if (!article.empty()) articles.insert(article);
    rows.Order("Nächster");
  }
  rows.SetBoolProperty("active", false);
  return articles;
}

// Articles per statement: the list of each stays short.
constexpr std::size_t kArticlesPerStatement = 40;

// Each of these articles' rows takes what the open positions of group 1 still await, one
// statement per chunk: the database sums each row's positions while it writes the row, so
// the positions an article selects are the ones a select of its own would sum (its collation
// and blanks), an article without any gets 0, and nothing comes between the sum and the write.
void Recount(const std::vector<std::string>& articles) {
  const DataFile& file = kvlib::SQL_UpdateDatei;
  for (std::size_t first = 0; first < articles.size(); first += kArticlesPerStatement) {
    const std::size_t end = std::min(articles.size(), first + kArticlesPerStatement);
    sql::Statement update(
        "Update AK_DATEI SET AK_D_BESTELLBESTAND = COALESCE((Select SUM(COALESCE(BE_D_POSSTUECKZAHL, 0) - "
        "COALESCE(BE_D_POSLAGERZUGANG, 0)) from BE_POS Where BE_D_POSFORMULARGRUPPE = 1 and "
        "BE_D_POSARTIKELNUMMER = AK_DATEI.AK_D_NUMMER), 0) Where AK_D_NUMMER in (");
    for (std::size_t i = first; i < end; ++i) {
      if (i > first) update.Sql(", ");
      update.Value(articles[i]);
    }
    update.Sql(") and (AK_D_LAGERCODE is null or AK_D_LAGERCODE <> 'KEIN Lager')");
    file.SetBoolProperty("active", false);
    file.SetProperty("databasename", kvlib::Artikel_Datei.Property("databasename"));
    file.SetProperty("sqlexec", update.c_str());
  }
}

}  // namespace orderedstock
}  // namespace kvlib::stock

KV_PROCEDURE(be_bestellbestand) {
  namespace os = kvlib::stock::orderedstock;
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(" Bestellbestände werden korrigiert.... ");
  Call(gl_na_fenster_zeigen);
  std::set<std::string> articles = os::Articles(static_cast<std::int64_t>(GetFloatField("be_d_nummer")));
  const Control& listed = kvlib::V_ArtNr_Memo;
  for (int i = 0; i < listed.IntProperty("itemcount"); ++i) {
    listed.SetIntProperty("itemindex", i);
    const std::string article = os::Ring(listed.Property("item"));
    if (!article.empty()) articles.insert(article);
  }
  os::Recount(std::vector<std::string>(articles.begin(), articles.end()));
  kvlib::BestellPOS_Satz.Order("LöscheFeldInhalte");
  kvlib::Artikel_Satz.Order("LöscheFeldInhalte");
  return 0;
}
