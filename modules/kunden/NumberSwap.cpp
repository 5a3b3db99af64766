// The customer number swap: every document, position, purchase order, quotation and stock
// booking of the old customer number moves to the new one (the dialog KU_Nummerntausch). The
// customer rows, their contacts and discount rows keep their numbers. The whole swap is one
// transaction per database, so a failure leaves every table as it was.
#include <string>
#include <vector>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/Transaction.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

// A namespace of its own: the program's sources are compiled as one unit.
namespace swap {

// The statement that moves one field of a table from one number to the other.
using Update = sql::Statement (*)(int from, int to);

struct SwapField {
  const char* name;
  Update update;
};

struct SwapTable {
  const char* notice;
  const DataFile& file;
  std::vector<SwapField> fields;
};

#define KU_SWAP_FIELD(table, field)                                                 \
  SwapField {                                                                        \
    field, [](int from, int to) {                                                    \
      sql::Statement update("Update " table " set " field " = ");                   \
      update.Value(to).Sql(" where " field " = ").Value(from);                       \
      return update;                                                                 \
    }                                                                                \
  }

const std::vector<SwapTable>& Tables() {
  static const std::vector<SwapTable> tables = {
      {" in Auftr\xE4gen.... ", Rovazad_Datei,
       {KU_SWAP_FIELD("FA_DATEI", "FA_D_Kundennummer"), KU_SWAP_FIELD("FA_DATEI", "FA_D_VersandNummer")}},
      {" in Auftrags-Positionen.... ", fakturapos_datei, {KU_SWAP_FIELD("FA_POS", "FA_D_POSKundennummer")}},
      {" in Bestellungen.... ", Bestell_Datei,
       {KU_SWAP_FIELD("BE_DATEI", "BE_D_Kundennummer"), KU_SWAP_FIELD("BE_DATEI", "BE_D_RechnungNr")}},
      {" in Angeboten.... ", Anfrage_Datei, {KU_SWAP_FIELD("AN_DATEI", "AN_D_Kundennummer")}},
      {" in Angebots-Positionen.... ", AnfragePOS_Datei, {KU_SWAP_FIELD("AN_POS", "AN_D_POSKundennummer")}},
      {" in Lagerbuchungen.... ", LagER_DATEI, {KU_SWAP_FIELD("LA_DATEI", "LA_D_Kundennummer")}},
  };
  return tables;
}

#undef KU_SWAP_FIELD

std::string Alias(const DataFile& file) { return kvlib::TextOf(file.Property("databasename")); }

void Notice(int from, int to, const char* area) {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(
      (" Tausche " + std::to_string(from) + " gegen " + std::to_string(to) + area).c_str());
  Call(gl_na_fenster_zeigen);
  kvsystem.Order("NachrichtenAbarbeiten");
}

// The notices come before the transaction: no window opens inside it.
void InOneTransaction(int from, int to, void (*table)(const SwapTable&, int, int)) {
  std::vector<std::string> aliases;
  for (const SwapTable& t : Tables()) {
    t.file.SetBoolProperty("active", true);
    aliases.push_back(Alias(t.file));
  }
  kvlib::InTransactions(aliases, [&] {
    for (const SwapTable& t : Tables()) {
      Notice(from, to, t.notice);
      table(t, from, to);
    }
  });
}

// One set-oriented statement per field.
void UpdateTable(const SwapTable& t, int from, int to) {
  for (const SwapField& field : t.fields) {
    SQL_UpdateDatei.SetBoolProperty("active", false);
    SQL_UpdateDatei.SetProperty("databasename", Alias(t.file).c_str());
    SQL_UpdateDatei.SetProperty("sqlexec", field.update(from, to).c_str());
  }
}

// Every row visited once in the table's own order (no index): an index over a swapped field
// would move the row being written past rows not visited yet.
void WalkTable(const SwapTable& t, int from, int to) {
  const std::string index = kvlib::TextOf(t.file.IndexName());
  t.file.SetIndexName("");
  // A table with one such field names it once for the whole walk, not at every row.
  const bool oneField = t.fields.size() == 1;
  if (oneField) t.file.SetProperty("field", t.fields.front().name);
  for (t.file.Order("Erster"); !t.file.BoolProperty("eof"); t.file.Order("N\xE4" "chster"))
    for (const SwapField& field : t.fields) {
      if (!oneField) t.file.SetProperty("field", field.name);
      // Written as text: a refused write then ends the swap (and rolls it back) instead of
      // only showing its message.
      if (static_cast<int>(t.file.FloatProperty("fieldvalue")) == from)
        t.file.SetProperty("fieldtext", std::to_string(to).c_str());
    }
  t.file.SetIndexName(index.c_str());
}

}  // namespace swap

KV_PROCEDURE(ku_nummerntausch_ausfuehren_sql) {
  swap::InOneTransaction(v_zahl1, v_zahl2, swap::UpdateTable);
  return 0;
}

KV_PROCEDURE(ku_nummerntausch_ausfuehren_nosql) {
  swap::InOneTransaction(v_zahl1, v_zahl2, swap::WalkTable);
  return 0;
}

KV_START(KU_Nummerntausch) { return 0; }

KV_ON(KU_Nummerntausch, KU_Nummerntausch, Aktivierung) {
  v_zahl1 = 0;
  v_zahl2 = 0;
  kvsystem.Order("NULL V_ZAHL1");
  kvsystem.Order("NULL V_ZAHL2");
  return 0;
}

// Without both numbers, or on a database of neither kind, the dialog stays open.
KV_ON(KU_Nummerntausch, ku_b_nummerntausch_ok, Klick) {
  if (static_cast<int>(v_zahl1) == 0 || static_cast<int>(v_zahl2) == 0) return 0;
  const std::string database = kvlib::TextOf(v_database.Get());
  if (database.rfind("SQL", 0) == 0) Call(ku_nummerntausch_ausfuehren_sql);
  else if (database.rfind("NOSQL", 0) == 0) Call(ku_nummerntausch_ausfuehren_nosql);
  else return 0;
  KU_Nummerntausch.Order("Schliessen");
  return 0;
}

KV_ON(KU_Nummerntausch, ku_b_nummerntausch_abbruch, Klick) {
  KU_Nummerntausch.Order("Schliessen");
  return 0;
}

KV_ON(KU_Nummerntausch, KU_Nummerntausch, Schliessen) {
  KU_Nummerntausch.Order("Schliessen");
  return 0;
}
