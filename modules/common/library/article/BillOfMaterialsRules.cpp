// The bill of materials' rules (BillOfMaterialsRules.h).
#include "library/article/BillOfMaterialsRules.h"

#include <cmath>

namespace kvlib::article {

// Derives keys, quantities, prices and print rows of a bill of materials from the arguments alone,
// with no shared state. RolledUpQuantity builds on StoredQuantity, whereas ComponentDemand has a
// rule of its own: there only the position's quantity is raised from 0 to 1.
std::string BillOfMaterialsKey(std::string_view article, std::string_view component) {
  std::string key = ">";
  key.append(article).append(".").append(component).append("<");
  return key;
}

double StoredQuantity(double perUnit) { return perUnit == 0 ? 1 : perUnit; }

double RolledUpQuantity(double perUnit) { return std::floor(StoredQuantity(perUnit) + 0.5); }

double ConvertedPrice(double quantity, double price, double fromRate, double toRate, double (*round)(double)) {
  if (fromRate == 0) fromRate = 1;
  if (toRate == 0) toRate = 1;
  // The product is rounded once, at the end: 3 × (10 × 1 / 4) hands 7.5 to `round`.
  return round(quantity * (price * fromRate / toRate));
}

long long ComponentDemand(double positionQuantity, double perUnit) {
  long long pieces = static_cast<long long>(std::trunc(positionQuantity));
  if (pieces == 0) pieces = 1;
  // A perUnit below 1 is cut to 0, and so is the demand: 4 × 0.5 gives 0.
  return pieces * static_cast<long long>(std::trunc(perUnit));
}

std::vector<PrintRow> ListBlock(const ListedArticle& article, const std::vector<ListedComponent>& components, int last) {
  std::vector<PrintRow> rows;
  PrintRow row;
  row.index = ++last;
  row.alphaIndex = article.number;
  row.alpha1 = article.designation;
  row.alpha3 = article.stockIssue;
  for (const ListedComponent& component : components) {
    row.zahl1 = static_cast<long long>(std::trunc(component.perUnit));
    row.alpha2 = component.number;
    row.alpha4 = component.designation;
    if (article.orderStock) {
      row.zahl2 = component.stock;
      row.zahl3 = row.zahl1 * *article.orderStock;
      row.zahl4 = component.ordered;
      const bool bookedOnConfirmation =
          component.stockCode == "Auftragsbest\xE4tigung" || component.stockCode == "Immer Buchen";
      row.zahl5 = row.zahl2 + row.zahl4 - (bookedOnConfirmation ? 0 : row.zahl3);
    }
    rows.push_back(row);
    // Clearing the row keeps the article's texts in the first row only. From last = 0, two
    // components get 1 and 2 and the closing row 4.
    row = PrintRow{};
    row.index = ++last;
  }
  PrintRow closing;
  closing.index = ++last;
  rows.push_back(closing);
  return rows;
}

}  // namespace kvlib::article
