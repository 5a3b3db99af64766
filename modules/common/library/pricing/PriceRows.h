// A row of an article's eight scale prices (the fields <stem>1 … <stem>8 of the record
// buffer, as ak_d_vkpreis, ak_d_ekpreis): their sum, the sum of all four rows, and the row
// moved into another currency by the factors of the factor lookup, each price rounded to
// cents by gl_zahlrunden.
#pragma once

namespace kvlib::pricing {

inline constexpr int kScalePrices = 8;

double RowSum(const char* stem);
// The 32 prices of the four rows: first and second sales and purchase prices.
double PriceSum();
// price × from ÷ to for each of the eight prices, in order 1 to 8.
void ConvertRow(const char* stem, double from, double to);

}  // namespace kvlib::pricing
