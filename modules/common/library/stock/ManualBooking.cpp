// Manual issues, cancels and the closing pair (ManualBooking.h).
#include "library/stock/ManualBooking.h"

#include <cmath>

#include "library/DataFiles.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/Transaction.h"
#include "library/stock/BookingRules.h"
#include "library/stock/StockBooking.h"
#include "sdk/Sql.h"
#include "startup/Procedure.h"

using namespace kvmod;
using namespace kvmod::stock;

namespace kvlib::stock {
namespace {

std::string Text(const char* ring) { return TextOf(ring); }
std::string Alias(const DataFile& file) { return Text(file.Property("databasename")); }

// The statement runs on the database of ofAlias. SQL_UpdateDatei is shared, so it is closed and
// given that alias before each statement. Inside a transaction the alias has to be one of those
// named to InTransactions.
void Exec(const DataFile& ofAlias, const sql::Statement& statement) {
  SQL_UpdateDatei.SetBoolProperty("active", false);
  SQL_UpdateDatei.SetProperty("databasename", ofAlias.Property("databasename"));
  SQL_UpdateDatei.SetProperty("sqlexec", statement.c_str());
}

// The stock of the article moved by delta on the server.
void MoveStock(const std::string& articleIndex, int delta) {
  if (delta == 0) return;
  // The server adds to the value it holds at that moment, so nothing read earlier can overwrite a
  // booking from elsewhere. A null stock counts as 0: delta -3 on null leaves -3. The brackets
  // keep a negative delta a valid term, "+ (-3)".
  sql::Statement s("Update AK_DATEI SET AK_D_LAGERBESTAND = COALESCE(AK_D_LAGERBESTAND, 0) + (");
  s.Value(delta).Sql(") where AK_D_ARTIKELINDEX = ").Value(articleIndex);
  Exec(Artikel_Datei, s);
}

// SQLite's data files see rows written through SQL after they are opened again.
void Reopen(const DataFile& file) {
  file.SetBoolProperty("active", false);
  file.SetBoolProperty("active", true);
}

// Fills just the fields that issues and closing rows share. The direction mark, process number,
// customer number, postcode and place keep what LagER_Satz held before, so the caller has to set
// those it does not want carried over.
void FillRow(std::int64_t number, const std::string& article, const std::string& date, const std::string& name,
             int quantity, const std::string& description) {
  const Record& row = LagER_Satz;
  row["la_d_nummer"].SetFloat(static_cast<double>(number));
  row["la_d_artikelnummer"].SetText(article.c_str());
  row["la_d_datum"].SetText(date.c_str());
  row["la_d_kundenname"].SetText(name.c_str());
  row["la_d_stueckzahl"].SetInt(quantity);
  row["la_d_bezeichnung"].SetText(description.c_str());
  row["la_d_summe"].SetFloat(0);
}

// Has to be read straight after the write it asks about; a value other than 1 counts as refused.
bool Posted() { return GetBoolField("eindeutig") == 1; }

}  // namespace

std::int64_t BookIssue(const Issue& issue) {
  // A number left here after a refusal says the row was refused, not the draw.
  SetIntField("la_d_nummer", 0);
  // Drawn before the transaction starts, and not handed back when the row is refused later, so
  // booking numbers can have gaps.
  const int number = DrawNumbers(1);
  if (number == 0) return 0;
  const Record& row = LagER_Satz;
  FillRow(number, issue.articleNumber, Text(GetCharField("v_systemdatum")), issue.customerName, issue.quantity,
          issue.description);
  // A process number typed by the user stays. Without one the issue becomes its own process; the
  // fraction is cut first, so 0.4 counts as none too.
  if (static_cast<std::int64_t>(std::trunc(GetFloatField("la_d_vorgangsnummer"))) == 0)
    row["la_d_vorgangsnummer"].SetFloat(number);
  row["la_d_zuabgang"].SetText(kIssue);
  EnsureActive(LagER_DATEI);
  bool written = false;
  // Both aliases are named because the row and the stock figure may lie in different databases and
  // have to be committed together.
  InTransactions({Alias(LagER_DATEI), Alias(Artikel_Datei)}, [&] {
    LagER_DATEI.Write(row);
    written = Posted();
    // The stock moves by the negated quantity, and not before the row is known to be written: an
    // issue of 5 turns a stock of 12 into 7.
    if (written) MoveStock(issue.articleIndex, -issue.quantity);
  });
  if (!written) return 0;
  // The article's stock was changed through SQL, past the open data file. LagER_DATEI took its row
  // through the file itself and needs no reopening here.
  Reopen(Artikel_Datei);
  return number;
}

// The stored row supplies quantity and mark, but its article is not compared with articleIndex.
// The caller has to pass the key of the article the booking belongs to, or another article's stock
// is moved.
CancelOutcome CancelBooking(std::int64_t number, const std::string& articleIndex) {
  bool present = false;
  InTransactions({Alias(LagER_DATEI), Alias(Artikel_Datei)}, [&] {
    // The row as stored decides, read inside the transaction that deletes it.
    sql::Statement select("Select LA_D_STUECKZAHL, LA_D_ZUABGANG from LA_DATEI where LA_D_NUMMER = ");
    select.Value(number);
    SQL_Suchdatei.SetBoolProperty("active", false);
    SQL_Suchdatei.SetProperty("databasename", LagER_DATEI.Property("databasename"));
    SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
    present = !SQL_Suchdatei.BoolProperty("eof");
    // Leaves just the lambda: the transaction ends with nothing changed, and the steps after it
    // still run.
    if (!present) return;
    SQL_Suchdatei.SetProperty("field", "LA_D_STUECKZAHL");
    const int quantity = static_cast<int>(std::trunc(SQL_Suchdatei.FloatProperty("fieldvalue")));
    SQL_Suchdatei.SetProperty("field", "LA_D_ZUABGANG");
    const std::string mark = Text(SQL_Suchdatei.Property("fieldtext"));
    // Closed once both values are copied, before the row they came from is deleted.
    SQL_Suchdatei.SetBoolProperty("active", false);
    sql::Statement remove("Delete from LA_DATEI where LA_D_NUMMER = ");
    Exec(LagER_DATEI, remove.Value(number));
    // Cancelling an issue gives its pieces back; cancelling a receipt takes them away.
    MoveStock(articleIndex, -SignedQuantity(mark, quantity));
  });
  // Needed for the path where no row was found, which leaves the lambda with the select still
  // open.
  SQL_Suchdatei.SetBoolProperty("active", false);
  Reopen(LagER_DATEI);
  Reopen(Artikel_Datei);
  return present ? CancelOutcome::Cancelled : CancelOutcome::Vanished;
}

bool WriteClosingPair(const ClosingPair& pair) {
  // Reserves two consecutive numbers at once: the closing row takes first, the opening row first +
  // 1.
  const int first = DrawNumbers(2);
  if (first == 0) return false;
  const Record& row = LagER_Satz;
  EnsureActive(LagER_DATEI);
  InTransaction(Alias(LagER_DATEI), [&] {
    // Both rows are marked as receipts and differ in sign. With a stock of 40 the closing row
    // books -40 and the opening row 40, so the sum over the article's bookings stays the same. The
    // dates are references into pair, which outlives the array; the names are built here and
    // therefore held by value.
    const struct {
      std::int64_t number;
      const std::string& date;
      std::string name;
      int quantity;
    } rows[] = {{first, pair.closingDate, ClosingRowName(pair.closingDate), -pair.stock},
                {first + 1, pair.openingDate, OpeningRowName(pair.openingDate), pair.stock}};
    for (const auto& r : rows) {
      FillRow(r.number, pair.articleNumber, r.date, r.name, r.quantity, pair.description);
      row["la_d_vorgangsnummer"].SetFloat(static_cast<double>(r.number));
      SetProperty("order", kvsystem, "NULL LA_D_KUNDENNUMMER");
      // LagER_Satz may still hold the address of an earlier booking, which would otherwise be
      // written into both rows.
      row["la_d_plz"].SetText("");
      row["la_d_ort"].SetText("");
      row["la_d_zuabgang"].SetText(kReceipt);
      row["la_d_memotext"].SetText(kvsystem.Property("datetime"));
      LagER_DATEI.SetIndexName("LA_D_NUMMER");
      LagER_DATEI.Order("SchreibeNeuAus LagER_Satz");
    }
  });
  // Leaves the opening row's number in the field, the last one used.
  SetIntField("la_d_nummer", first + 1);
  return true;
}

// A result of 0 can mean a stock of 0 or no such article; the caller cannot tell them apart.
// SQL_Suchdatei is taken over, so a select still open on it is lost.
int StoredStock(const std::string& articleIndex) {
  sql::Statement select("Select AK_D_LAGERBESTAND from AK_DATEI where AK_D_ARTIKELINDEX = ");
  select.Value(articleIndex);
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", Artikel_Datei.Property("databasename"));
  SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
  int stock = 0;
  if (!SQL_Suchdatei.BoolProperty("eof")) {
    SQL_Suchdatei.SetProperty("field", "AK_D_LAGERBESTAND");
    stock = static_cast<int>(std::trunc(SQL_Suchdatei.FloatProperty("fieldvalue")));
  }
  SQL_Suchdatei.SetBoolProperty("active", false);
  return stock;
}

}  // namespace kvlib::stock
