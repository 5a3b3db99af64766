// The rules of the document journals (JournalRules.h).
#include "library/lists/JournalRules.h"

#include <cctype>

namespace kvlib::lists {

// The flags do not exclude each other: group 3 with form 3 sets both the second and the third, and
// a document may set none.
std::array<bool, 4> DocumentJournalColumns(int group, int kind) {
  const bool invoice = kind == 3 || kind == 4 || kind == 9 || kind == 11 || kind == 12 || kind == 15;
  return {group == 1, invoice, group == 3, kind >= 6 && kind <= 8};
}

// A caller has to test for -1 before using the result as an index.
int AgencyJournalColumn(int kind) { return kind >= 14 && kind <= 16 ? kind - 14 : -1; }

bool SteppedOverInInvoiceJournals(int kind) { return kind == 9 || kind == 19; }

// Only a divisor of exactly 0 is caught; a very small one still gives a very large result.
double Share(double dividend, double divisor) { return divisor != 0 ? dividend / divisor : 0; }

// A net discount of 2 on net 100 and gross 119 gives 2 * 119 / 100 = 2.38.
double GrossDiscount(double netDiscount, double gross, double net) { return Share(netDiscount * gross, net); }

double AmountPaid(int group, double gross, double grossDiscount) { return group == 3 ? gross - grossDiscount : 0; }

// The discount counts as cost. Net 200, cost 120 and discount 5 give a profit of 75, a mark-up of
// 75 / 1.25 = 60 and a margin of 100 - 62.5 = 37.5.
GrossProfitFigures DocumentGrossProfit(double net, double cost, double discount) {
  GrossProfitFigures f;
  f.grossProfit = net - cost - discount;
  f.markup = Share(f.grossProfit, (cost + discount) / 100);
  f.margin = net != 0 ? 100 - 100 * ((cost + discount) / net) : 0;
  return f;
}

// Cost is worked back as sales less profit, so discounts already taken off the profit are part of
// it: 200 and 75 give cost 125, and again 60 and 37.5.
GrossProfitFigures TotalsGrossProfit(double sales, double grossProfit) {
  GrossProfitFigures f;
  f.grossProfit = grossProfit;
  const double cost = sales - grossProfit;
  f.markup = Share(grossProfit, cost / 100);
  f.margin = sales != 0 ? 100 - 100 * (cost / sales) : 0;
  return f;
}

std::string OpenItemKindText(int kind) {
  switch (kind) {
    case 6: return "1.Mahnung";
    case 7: return "2.Mahnung";
    case 8: return "3.Mahnung";
    case 9: return "Lieferschein";
    case 11: return "Muster";
    case 12: return "Gutschrift";
    case 15: return "Vertretung";
    default: return "Rechnung";
  }
}

int ScreenJournalGroup(int kind) {
  // Indexed by the form number, so the order of the entries matters: form 5 gives row 2 and form
  // 12 gives row 6. Numbers outside the table give 0.
  constexpr int kGroupOf[] = {0, 1, 1, 3, 3, 2, 5, 5, 5, 8, 0, 4, 6, 7, 9, 10, 11, 0, 0, 2, 8};
  return kind >= 0 && kind < static_cast<int>(std::size(kGroupOf)) ? kGroupOf[kind] : 0;
}

std::string DocumentOrderField(const std::string& index) {
  std::string upper;
  // The cast matters because toupper is undefined for negative char values, which letters outside
  // ASCII can have.
  for (char c : index) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* allowed : {"FA_D_DATUM", "FA_D_NUMMER", "FA_D_KUNDENNUMMER", "FA_D_POSAUFTRAGSNUMMER"})
    if (upper == allowed) return upper;
  return "FA_D_DATUM";
}

bool ListDate(const std::string& text) {
  // The length is tested before any index is used, and the digits before stoi, which would
  // otherwise throw on other text.
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return false;
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  const int day = std::stoi(text.substr(0, 2)), month = std::stoi(text.substr(3, 2)), year = std::stoi(text.substr(6));
  if (month < 1 || month > 12 || day < 1 || year < 1) return false;
  // February stands at 29 and is cut to 28 outside leap years: 29.02.2000 passes, 29.02.1900 does
  // not.
  constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= (month == 2 && !leap ? 28 : kDays[month - 1]);
}

// Tests the beginning only, so a document number may follow; a shorter text simply does not match.
bool ClosingPositionText(const std::string& text) { return text.compare(0, 29, "komplett erledigt mit Vorgang") == 0; }

}  // namespace kvlib::lists
