// The bill of materials' rules (BillOfMaterialsRules.h).
#include "library/article/BillOfMaterialsRules.h"

#include <cmath>

namespace kvlib::article {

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
  return round(quantity * (price * fromRate / toRate));
}

long long ComponentDemand(double positionQuantity, double perUnit) {
  long long pieces = static_cast<long long>(std::trunc(positionQuantity));
  if (pieces == 0) pieces = 1;
  return pieces * static_cast<long long>(std::trunc(perUnit));
}

}  // namespace kvlib::article
