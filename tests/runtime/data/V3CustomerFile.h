// A small customer file of version 3 shared by the reader's tests: three indexes (name,
// number in key form, place), equal keys, negative and fractional amounts, an array field
// and names that share prefixes, so the name index has six levels of key pages.
#pragma once

#include "runtime/data/V3Fixture.h"

#include <string>
#include <vector>

namespace kv::v3::fixture {

// NR 6 N     (key form)  off  0, 6 bytes   index 2
// NAME 20                off  6            index 1
// BETRAG 10 N 2          off 26, 8 bytes
// MENGE(2) 4 N 1         off 34 and 40, 6 bytes each
// ORT 10                 off 46            index 3
inline std::vector<std::string> CustomerDefinition() {
  return {"NR 6 N", "NAME 20", "BETRAG 10 N 2", "MENGE(2) 4 N 1", "ORT 10"};
}

struct Customer {
  int number;
  const char* name;  // OEM bytes
  bool negative;
  std::uint16_t amountHigh, amountLow, amountCents;
  std::uint16_t quantity1, tenths1, quantity2, tenths2;
  const char* place;  // OEM bytes
};

inline const std::vector<Customer>& Customers() {
  static const std::vector<Customer> customers = {
      {123, "MEIER", true, 0, 1234, 5000, 2, 5000, 0, 5000, "K\x99LN"},
      {7, "MEIERHOFER", false, 0, 0, 500, 1, 0, 3, 0, "BONN"},
      {45, "M\x9ALLER", false, 12, 3456, 7800, 0, 0, 0, 0, "K\x99LN"},
      {9000, "SCHMIDT", false, 0, 10, 0, 4, 2500, 0, 0, "K\x99LN"},
      {12, "SCHMIDT", true, 0, 0, 1, 0, 0, 0, 0, "BONN"},
      {300, "SCHMIDT", false, 0, 99, 9900, 0, 0, 0, 0, "AACHEN"},
      {8, "ABEL", false, 0, 0, 0, 0, 0, 0, 0, "D\x81REN"},
      {99, "MEISTER", false, 0, 5, 0, 0, 0, 0, 0, "AACHEN"},
      {-5, "ZANDER", false, 0, 1, 0, 0, 0, 0, 0, "BONN"},
  };
  return customers;
}

inline Bytes CustomerRecord(const Customer& c) {
  const bool negativeNumber = c.number < 0;
  const auto magnitude = static_cast<unsigned>(negativeNumber ? -c.number : c.number);
  return Concat({KeyNumber(negativeNumber, {static_cast<std::uint16_t>(magnitude / 10000),
                                            static_cast<std::uint16_t>(magnitude % 10000)},
                           {}),
                 Alpha(c.name, 20), PlainNumber(c.negative, {c.amountHigh, c.amountLow}, {c.amountCents}),
                 PlainNumber(false, {c.quantity1}, {c.tenths1}), PlainNumber(false, {c.quantity2}, {c.tenths2}),
                 Alpha(c.place, 10)});
}

inline FileContent CustomerFileContent(std::size_t ambBlockSize = 64) {
  FileContent content;
  for (const Customer& c : Customers()) content.records.push_back(CustomerRecord(c));
  content.indexes = {{6, 20}, {0, 6}, {46, 10}};
  content.ambBlockSize = ambBlockSize;
  return content;
}

}  // namespace kv::v3::fixture
