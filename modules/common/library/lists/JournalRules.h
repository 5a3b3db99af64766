// The rules of the document journals as functions of a document's numbers: which columns of
// the document journal and the agency journal a document fills, the kinds a journal steps
// over, the booking journal's gross discount and amount paid, the gross-profit percentages,
// the open-items kind texts, the groups of the screen sums journal and the sort fields a
// journal may be ordered by. The journals read rows and fill labels (JournalSteps.h and the
// programs' list files); nothing here calls a service.
#pragma once

#include <array>
#include <string>

namespace kvlib::lists {

// The four columns of the document journal, tested one after the other and independently:
// running orders (group 1), invoices (forms 3, 4, 9, 11, 12, 15), paid (group 3) and dunning
// letters (forms 6 to 8).
std::array<bool, 4> DocumentJournalColumns(int group, int kind);

// The column of the agency journal: 0 for form 14, 1 for 15, 2 for 16, -1 for any other.
int AgencyJournalColumn(int kind);

// Delivery notes (9) and internal invoices (19) are stepped over in the invoice journals.
bool SteppedOverInInvoiceJournals(int kind);

// The booking journal's cash discount in gross: the net discount raised in the proportion of
// gross to net; 0 for a document of net 0.
double GrossDiscount(double netDiscount, double gross, double net);
// The amount paid: gross less the gross discount, only for paid documents (group 3).
double AmountPaid(int group, double gross, double grossDiscount);

// A division that gives 0 where its divisor is 0.
double Share(double dividend, double divisor);

// Gross profit, mark-up on cost and margin on sales of a document or of the totals, in
// percent and unrounded; 0 where a divisor is 0.
struct GrossProfitFigures {
  double grossProfit = 0;
  double markup = 0;
  double margin = 0;
};
// Of one document: net S, purchase-price sum E, cash discount K.
GrossProfitFigures DocumentGrossProfit(double net, double cost, double discount);
// Of the running totals: net sales and gross profit.
GrossProfitFigures TotalsGrossProfit(double sales, double grossProfit);

// The kind text of the open-items list: "Rechnung" unless the form number names another.
std::string OpenItemKindText(int kind);

// The row of the screen sums journal of a form number (1 to 11), 0 for none (quotations,
// cancelled documents, pro-forma invoices and anything unknown).
int ScreenJournalGroup(int kind);
inline constexpr int kScreenJournalGroups = 11;

// The document fields a journal may be ordered by; any other index name gives FA_D_DATUM.
std::string DocumentOrderField(const std::string& index);

// A date as the card holds it, "dd.mm.yyyy" of a real day: the only text a search list's date
// condition takes.
bool ListDate(const std::string& text);

// The first 29 characters of a position text that closes a delivered position.
bool ClosingPositionText(const std::string& text);

}  // namespace kvlib::lists
