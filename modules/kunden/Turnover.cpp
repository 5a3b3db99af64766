// The customers' stored turnover: recomputed from a selection of documents (per customer the
// sums less cash discount, quotations, cancelled and pro-forma documents left out), reset for
// every customer, and the per-year list of the card's customer beside its turnover field.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "CustomerLists.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/TextRules.h"
#include "library/Transaction.h"
#include "library/lists/ListRun.h"
#include "library/lists/TurnoverRules.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kulists {

// The correction walks the selected documents in customer order, collects one sum per customer,
// and only then writes the sums into the customer rows. That order is essential, because a change
// of customer number is what closes a sum. A customer with no document in the selection keeps its
// old turnover, so a full rebuild takes the reset first and the correction after it. The year list
// is separate: it reads the documents afresh through SQL_Datei on each call and stores nothing.
struct CustomerSum {
  double customer = 0;
  double sum = 0;
};

// The sums of the selected documents per customer, in the selection's customer order.
std::vector<CustomerSum> SelectedCustomerSums() {
  std::vector<CustomerSum> sums;
  const DataFile& selected = kvlib::SQL_Selektdatei;
  ku_kartei.gauge1.SetIntProperty("maxvalue", std::max(1, selected.IntProperty("recordcount")));
  ku_kartei.gauge1.SetIntProperty("progress", 0);
  ku_kartei.gauge1.SetVisible(true);
  // 0 stands for "no customer yet", so the first row closes no sum.
  double previous = 0;
  double sum = 0;
  for (selected.Order("Erster"); !selected.BoolProperty("eof"); selected.Order("Nächster")) {
    ku_kartei.gauge1.SetIntProperty("progress", ku_kartei.gauge1.IntProperty("progress") + 1);
    const double current = ColumnValue(selected, "FA_D_KUNDENNUMMER");
    // Control break: rows 5: 100 less 2, 5: 50, 7: 30 give {5, 148} and, after the loop, {7, 30}.
    if (current != previous && previous != 0) {
      sums.push_back({previous, sum});
      sum = 0;
    }
    if (kvlib::lists::CountsForTurnover(static_cast<int>(ColumnValue(selected, "FA_D_FORMULARNR"))))
      sum += ColumnValue(selected, "FA_D_SUMME") - ColumnValue(selected, "FA_D_SKONTOABZUG");
    // Set for documents that do not count as well: a customer with nothing but those still gets an
    // entry, with sum 0, and its stored turnover is overwritten with 0.
    previous = current;
  }
  // No further row follows to close the last customer's sum.
  if (previous != 0) sums.push_back({previous, sum});
  ku_kartei.gauge1.SetVisible(false);
  return sums;
}

// The rounded sum written into the customer's row; a customer without a row is skipped.
void StoreTurnover(const CustomerSum& s) {
  // The record serves as the search key; the lookup relies on the index KU_D_NUMMER that
  // CorrectTurnover sets beforehand.
  Kunden_Satz["ku_d_nummer"].SetFloat(s.customer);
  Kunden_Datei.Order("FindePassenden Kunden_Satz");
  // The search may stop on another customer's row, so the number found is compared before anything
  // is written.
  if (Kunden_Datei.BoolProperty("eof") || ColumnValue(Kunden_Datei, "KU_D_NUMMER") != s.customer) return;
  Kunden_Datei.SetProperty("field", "KU_D_UMSATZ");
  Kunden_Datei.SetFloatProperty("fieldvalue", text::RundeBetrag(s.sum, [](double x) { return std::round(x); }));
}

void CorrectTurnover() {
  if (!kvlib::lists::Select({"Selektion für Kunden-Umsatzkorrektur", "", "Rovazad_Datei", "", "FA_D_KUNDENNUMMER"}))
    return;
  Notice(" Einen Moment bitte, berechne Umsatz für Kunden.... ");
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  // Summed completely before the transaction opens, so that it spans only the writes.
  const std::vector<CustomerSum> sums = SelectedCustomerSums();
  // Every customer's store or none: a failure leaves each turnover as it was.
  kvlib::InTransaction(kvlib::TextOf(Kunden_Datei.Property("databasename")), [&] {
    for (const CustomerSum& s : sums) StoreTurnover(s);
  });
  // StoreTurnover leaves the last customer's number in the record.
  Kunden_Satz.Order("LöscheFeldInhalte");
  Rovazad_Satz.Order("LöscheFeldInhalte");
  Call(ku_neuesblatt);
  kunden::Hint(" Umsatzkorrektur gemäß Ihren Selektionsbedigungen ausgeführt....");
}

void ResetTurnover() {
  if (!kvlib::Confirmed("Sind Sie sicher, daß Sie die bisherigen Umsatzzahlen aus der Kundenkartei entfernen möchten ?"))
    return;
  Notice(" Einen Moment bitte, lösche Umsatz der Kunden.... ");
  SQL_UpdateDatei.SetBoolProperty("active", false);
  SQL_UpdateDatei.SetProperty("databasename", Kunden_Datei.Property("databasename"));
  // Rows already at 0 are not touched, nor are those with NULL, for which the comparison is not
  // true.
  SQL_UpdateDatei.SetProperty("sqlexec", "Update KU_DATEI SET KU_D_UMSATZ = 0 where KU_D_UMSATZ <> 0");
  // The update went past Kunden_Datei through SQL_UpdateDatei; closing and reopening makes it read
  // the changed rows.
  Kunden_Datei.SetBoolProperty("active", false);
  Kunden_Datei.SetBoolProperty("active", true);
  Call(ku_neuesblatt);
  kunden::Hint(" Umsatz-Saldo bei allen Kunden entfernt, eventuell nun eine Umsatzkorrektur starten....");
}

// The last `width` characters of the text behind ten blanks.
std::string RightAligned(const std::string& text, std::size_t width) {
  const std::string padded = "          " + text;
  // "12" at width 5 becomes three blanks and "12"; a text longer than the width loses its first
  // characters. The minimum keeps the unsigned subtraction from wrapping, as with an empty text at
  // width 11.
  return padded.substr(padded.size() - std::min(width, padded.size()));
}

// With a four-digit year the lead "2003: " is as long as "Summe ", so the amounts start at the
// same position in both kinds of line.
std::string YearLine(const std::string& lead, double sum, int count) {
  return lead + RightAligned(Rounded(sum), 11) + " " + kvlib::TextOf(v_landeswaehrung.Get()) + ", " +
         RightAligned(std::to_string(count), 5) + " Stck";
}

void HideYearList() {
  ku_kartei.ku_lb_umsatz.SetIntProperty("height", 24);
  ku_kartei.ku_lb_umsatz.SetVisible(false);
}

void ShowYearList() {
  const Control& list = ku_kartei.ku_lb_umsatz;
  list.SetVisible(true);
  list.Order("leeren");
  list.SetProperty("newitem", "Berechne, bitte warten....");
  // Lets the waiting line be painted before the select blocks the program.
  kvsystem.Order("NachrichtenAbarbeiten");
  const int customer = static_cast<int>(Kunden_Satz["ku_d_nummer"].Float());
  if (customer == 0) return HideYearList();
  const DataFile& rows = SQL_Datei;
  rows.SetBoolProperty("active", false);
  rows.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  // The form numbers are excluded in the SQL itself, so a change to CountsForTurnover does not
  // reach this list. The descending date keeps each year's rows together, newest year first.
  rows.SetProperty("sqlselect", ("Select FA_D_DATUM, FA_D_SUMME, FA_D_SKONTOABZUG from FA_DATEI where (FA_D_KUNDENNUMMER= " +
                                 std::to_string(customer) +
                                 ") and (FA_D_FORMULARNR <> 10) and (FA_D_FORMULARNR <> 17) and (FA_D_FORMULARNR <> 18) "
                                 "order by FA_D_DATUM desc")
                                    .c_str());
  if (rows.BoolProperty("eof")) {
    rows.SetBoolProperty("active", false);
    return HideYearList();
  }
  std::vector<std::string> lines;
  rows.Order("Erster");
  // Taken from the first row, so that the loop starts inside a year and writes no empty line.
  std::string year = YearOf(Column(rows, "FA_D_DATUM"));
  double yearSum = 0, totalSum = 0;
  int yearCount = 0, totalCount = 0;
  for (; !rows.BoolProperty("eof"); rows.Order("Nächster")) {
    const std::string rowYear = YearOf(Column(rows, "FA_D_DATUM"));
    const double amount = ColumnValue(rows, "FA_D_SUMME") - ColumnValue(rows, "FA_D_SKONTOABZUG");
    totalSum += amount;
    ++totalCount;
    if (rowYear == year) {
      yearSum += amount;
      ++yearCount;
      continue;
    }
    lines.push_back(YearLine(year + ": ", yearSum, yearCount));
    // The row that reveals the new year already belongs to it, hence its amount and a count of 1
    // instead of zeros.
    yearSum = amount;
    yearCount = 1;
    year = rowYear;
  }
  rows.SetBoolProperty("active", false);
  lines.push_back(YearLine(year + ": ", yearSum, yearCount));
  lines.push_back("--------------------------------");
  lines.push_back(YearLine("Summe ", totalSum, totalCount));
  list.Order("leeren");
  for (const std::string& line : lines) list.SetProperty("newitem", line.c_str());
  int height = 15 * (static_cast<int>(lines.size()) - 1) + 20;
  if (height == 20) height = 24;
  int top = ku_kartei.ku_d_umsatz.IntProperty("top");
  // Beyond 140 the list grows upwards and its lower edge stays put: eight years make 10 lines,
  // height 155, and the top moves up by 15. Starting from the turnover field's top each time keeps
  // the shifts from adding up.
  if (height > 140) top -= height - 140;
  list.SetIntProperty("top", top);
  list.SetIntProperty("height", height);
}

}  // namespace kulists

KV_PROCEDURE(ku_umsatzkorrigieren) {
  kulists::CorrectTurnover();
  return 0;
}

KV_PROCEDURE(ku_umsatzloeschen) {
  kulists::ResetTurnover();
  return 0;
}

KV_ON(ku_kartei, ku_ml_umsatzkorrigierenl, Klick) {
  kulists::CorrectTurnover();
  return 0;
}

KV_ON(ku_kartei, ku_ml_umsatzloeschen, Klick) {
  kulists::ResetTurnover();
  return 0;
}

KV_ON(ku_kartei, ku_b_umsatz, Klick) {
  kulists::ShowYearList();
  return 0;
}

// A click on the list itself closes it.
KV_ON(ku_kartei, ku_lb_umsatz, Klick) {
  kulists::HideYearList();
  return 0;
}
