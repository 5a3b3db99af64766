// The article number swap: the old number replaced by the new one in the order, purchase-order
// and quotation positions and the stock movements, then the article renamed (its bill of
// materials moved along) or, when the new number has an article already, merged into it (the
// old row and its bill deleted). Both the SQL road and the row-by-row road of Paradox tables
// find the article by its upper-case key, and the whole swap stands or falls in one
// transaction per database.
#include <string>
#include <vector>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/Transaction.h"
#include "library/article/ArticleIndex.h"
#include "library/article/BillOfMaterials.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

constexpr int kNumberSwapRight = 48;

// Selects the SQL statement in PositionUpdate; the row-by-row road does not use it.
enum class Positions { Orders, PurchaseOrders, Quotations, Stock };

// One table to be changed, described for both roads: kind serves the SQL statement, field the row
// walk, notice the message. The file is held by reference and not owned.
struct PositionTable {
  Positions kind;
  const DataFile& file;
  const char* field;
  const char* notice;
};

std::vector<PositionTable> PositionTables() {
  return {{Positions::Orders, RovazadPOS_Datei, "FA_D_POSArtikelnummer", " in Auftrags-Positionen.... "},
          {Positions::PurchaseOrders, BestellPOS_Datei, "BE_D_POSArtikelnummer", " in Bestell-Positionen.... "},
          {Positions::Quotations, AnfragePOS_Datei, "AN_D_POSArtikelnummer", " in Angebots-Positionen.... "},
          {Positions::Stock, LagER_DATEI, "LA_D_ArtikelNummer", " in Lagerbuchungen.... "}};
}

std::string Variable(const char* name) { return kvlib::TextOf(GetCharField(name)); }

// Works through the shared TextManager and overwrites the text it held.
std::string Upper(const std::string& text) {
  TextManager.SetProperty("text", text.c_str());
  TextManager.Order("Schreibegross");
  return kvlib::TextOf(TextManager.Property("text"));
}

std::string Index(const std::string& number) { return kvlib::article::KeyOf(number); }

void Announce(const std::string& from, const std::string& to, const char* where) {
  artikel::Notice((" Tausche " + from + " gegen " + to + where).c_str());
}

// Runs a statement on the database in which the given file lives. The shared update query is
// closed first, and the database name has to be set before sqlexec, because assigning sqlexec runs
// the statement.
void ExecuteOn(const DataFile& on, const sql::Statement& statement) {
  SQL_UpdateDatei.SetBoolProperty("active", false);
  SQL_UpdateDatei.SetProperty("databasename", on.Property("databasename"));
  SQL_UpdateDatei.SetProperty("sqlexec", statement.c_str());
}

// For AB1 to AB2 and Orders, the statement sets FA_D_POSARTIKELNUMMER to AB2 where it is AB1.
// Table and field names are fixed text; only the numbers pass through Value.
sql::Statement PositionUpdate(Positions kind, const std::string& from, const std::string& to) {
  switch (kind) {
    case Positions::Orders: {
      sql::Statement s("Update FA_POS set FA_D_POSARTIKELNUMMER = ");
      return std::move(s.Value(to).Sql(" where FA_D_POSARTIKELNUMMER = ").Value(from));
    }
    case Positions::PurchaseOrders: {
      sql::Statement s("Update BE_POS set BE_D_POSARTIKELNUMMER = ");
      return std::move(s.Value(to).Sql(" where BE_D_POSARTIKELNUMMER = ").Value(from));
    }
    case Positions::Quotations: {
      sql::Statement s("Update AN_POS set AN_D_POSARTIKELNUMMER = ");
      return std::move(s.Value(to).Sql(" where AN_D_POSARTIKELNUMMER = ").Value(from));
    }
    // Stock leaves the switch for the statement below it, so every path returns one.
    case Positions::Stock: break;
  }
  sql::Statement s("Update LA_DATEI set LA_D_ARTIKELNUMMER = ");
  return std::move(s.Value(to).Sql(" where LA_D_ARTIKELNUMMER = ").Value(from));
}

// Row by row: every row whose number is exactly the old one gets the new one, posted at once.
void WalkPositions(const PositionTable& table, const std::string& from, const std::string& to) {
  table.file.SetBoolProperty("active", true);
  table.file.Order("Erster");
  // The literal is split because "c" is a hex digit and would otherwise be read as part of the
  // \xE4 escape.
  for (; !table.file.BoolProperty("eof"); table.file.Order("N\xE4" "chster")) {
    table.file.SetProperty("field", table.field);
    // The comparison is exact: a row holding "ab1" is not changed when the old number is "AB1",
    // although the article itself is found by its upper-case key.
    if (kvlib::TextOf(table.file.Property("fieldtext")) == from) table.file.SetProperty("fieldtext", to.c_str());
  }
}

// More than a query: it writes the number into Artikel_Satz and moves Artikel_Datei to the article
// found, which RenameRow relies on.
bool ArticleExists(const std::string& number) {
  Artikel_Satz["ak_d_nummer"].SetText(number.c_str());
  return kvlib::article::PositionByNumber();
}

// Deletes through SQL on both roads, and removes the bill of materials of the old number as well.
void DeleteOldArticle(const std::string& from) {
  sql::Statement remove("Delete from AK_DATEI where AK_D_ARTIKELINDEX = ");
  ExecuteOn(Artikel_Datei, remove.Value(Index(from)));
  kvlib::article::DeleteBillOfMaterials(from);
}

// Number and key change in one statement; a row left with the old key would no longer be found
// under its new number.
void RenameBySql(const std::string& from, const std::string& to) {
  sql::Statement rename("Update AK_DATEI set AK_D_NUMMER = ");
  rename.Value(to).Sql(", AK_D_ARTIKELINDEX = ").Value(Index(to)).Sql(" where AK_D_ARTIKELINDEX = ").Value(Index(from));
  ExecuteOn(Artikel_Datei, rename);
}

// Writes into the current row without searching, so ArticleExists(from) must have succeeded just
// before.
void RenameRow(const std::string& to) {
  Artikel_Datei.SetProperty("field", "AK_D_ARTIKELINDEX");
  Artikel_Datei.SetProperty("fieldtext", Index(to).c_str());
  Artikel_Datei.SetProperty("field", "AK_D_NUMMER");
  Artikel_Datei.SetProperty("fieldtext", to.c_str());
}

void Swap(bool bySql, const std::string& from, const std::string& to) {
  for (const PositionTable& table : PositionTables()) {
    Announce(from, to, table.notice);
    if (bySql) ExecuteOn(table.file, PositionUpdate(table.kind, from, to));
    else WalkPositions(table, from, to);
  }
  // Decides between merge and rename. If AB2 exists already, AB1's row and bill go and AB2 keeps
  // its own data; otherwise AB1 becomes AB2.
  if (ArticleExists(to)) {
    DeleteOldArticle(from);
    return;
  }
  Announce(from, to, " in Artikelkartei.... ");
  // Without an article under the old number there is nothing to rename, but the changed positions
  // stand. The call also moves the file back to the old article after the search for the new
  // number.
  if (!ArticleExists(from)) return;
  if (bySql) RenameBySql(from, to);
  else RenameRow(to);
  kvlib::article::MoveBillOfMaterials(from, to);
}

// Names the databases that take part in the transaction, possibly the same one several times. A
// table added to PositionTables needs its file here too, or its changes could fall outside the
// transaction.
std::vector<std::string> Aliases() {
  std::vector<std::string> aliases;
  for (const DataFile* file : {&RovazadPOS_Datei, &BestellPOS_Datei, &AnfragePOS_Datei, &LagER_DATEI, &Artikel_Datei,
                               &Rabatt_Datei})
    aliases.push_back(kvlib::TextOf(file->Property("databasename")));
  return aliases;
}

void SwapInOneTransaction(bool bySql) {
  const std::string from = Variable("v_alpha1");
  const std::string to = Variable("v_alpha2");
  // The notice window is hidden on failure as well, and the exception passes on to the caller.
  try {
    kvlib::InTransactions(Aliases(), [&] { Swap(bySql, from, to); });
  } catch (...) {
    kvlib::GL_NA_Fenster.SetVisible(false);
    throw;
  }
  kvlib::GL_NA_Fenster.SetVisible(false);
}

// Matches at the start only, so "NOSQL" does not count as "SQL" and the two roads exclude each
// other.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// Takes both numbers from v_alpha1 and v_alpha2 and does not check them; the OK button tests for
// empty and equal numbers before it calls.
KV_PROCEDURE(ak_nummerntausch_ausfuehren_sql) {
  SwapInOneTransaction(true);
  return 0;
}

KV_PROCEDURE(ak_nummerntausch_ausfuehren_nosql) {
  SwapInOneTransaction(false);
  return 0;
}

KV_START(AK_Nummerntausch) { return 0; }

KV_ON(AK_Nummerntausch, AK_Nummerntausch, Aktivierung) {
  v_alpha1 = "";
  v_alpha2 = "";
  return 0;
}

KV_ON(AK_Nummerntausch, ak_b_nummerntausch_ok, Klick) {
  const std::string from = Variable("v_alpha1");
  const std::string to = Variable("v_alpha2");
  const std::string database = Variable("v_database");
  const bool nosql = StartsWith(database, "NOSQL");
  const bool bySql = StartsWith(database, "SQL");
  // With a number missing or a database of neither kind, nothing happens and the dialog stays
  // open.
  if (from.empty() || to.empty() || (!nosql && !bySql)) return 0;
  // The new number's article would be the old one itself, and the merge would delete it.
  if (Upper(from) == Upper(to)) {
    // The comparison ignores case: "ab1" and "AB1" share one key and are refused.
    kvlib::Message("Alte und neue Artikelnummer sind gleich, der Tausch wird abgelehnt.");
    return 0;
  }
  // If the swap throws, the close order below is not reached.
  if (bySql) Call(ak_nummerntausch_ausfuehren_sql);
  else Call(ak_nummerntausch_ausfuehren_nosql);
  AK_Nummerntausch.Order("Schliessen");
  return 0;
}

KV_ON(AK_Nummerntausch, ak_b_nummerntausch_abbruch, Klick) {
  AK_Nummerntausch.Order("Schliessen");
  return 0;
}

KV_ON(AK_Nummerntausch, AK_Nummerntausch, Schliessen) {
  AK_Nummerntausch.Order("Schliessen");
  return 0;
}

KV_ON(ak_kartei, ak_ml_artikelnummerntausch, Klick) {
  if (!kvlib::Permitted(kNumberSwapRight)) return 0;
  Call(ak_neuesblatt);
  kvsystem.Order("Lade AK_Nummerntausch");
  // The form is shown exclusively and must be finished with before the next order removes it.
  AK_Nummerntausch.Order("ExklusivAnzeigen");
  kvsystem.Order("L\xF6sche AK_Nummerntausch");
  // ArticleExists left a number in Artikel_Satz during the swap, so the card is emptied once more.
  Call(ak_neuesblatt);
  return 0;
}
