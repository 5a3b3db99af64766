// The scale prices of a row (PriceRows.h).
#include "library/pricing/PriceRows.h"

#include <string>

#include "library/Procedures.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvlib::pricing {
namespace {

// n is the scale number from 1 upward, as the field names carry it: stem "ak_d_vkpreis" and n 3
// give "ak_d_vkpreis3".
std::string PriceName(const char* stem, int n) { return stem + std::to_string(n); }

}  // namespace

double RowSum(const char* stem) {
  double sum = 0;
  for (int n = 1; n <= kScalePrices; ++n) sum += GetFloatField(PriceName(stem, n).c_str());
  return sum;
}

double PriceSum() {
  double sum = 0;
  for (const char* stem : {"ak_d_vkpreis", "ak_d_vk2preis", "ak_d_ekpreis", "ak_d_ek2preis"}) sum += RowSum(stem);
  return sum;
}

void ConvertRow(const char* stem, double from, double to) {
  for (int n = 1; n <= kScalePrices; ++n) {
    const std::string name = PriceName(stem, n);
    // The amount travels through the shared field v_rundung: set here, rounded by gl_zahlrunden,
    // read back below, so the order must stay and an earlier value of v_rundung is lost. With from
    // 2 and to 4 a price of 10 goes in as 5; to must not be 0.
    SetFloatField("v_rundung", GetFloatField(name.c_str()) * from / to);
    Call(gl_zahlrunden);
    SetFloatField(name.c_str(), GetFloatField("v_rundung"));
  }
}

}  // namespace kvlib::pricing
