// The stock bookings a user makes by hand and the closing, each written with its stock change
// in one transaction, so no row stands without its change and no change without its row:
//
//   an issue      the row from LagER_Satz (number drawn first, mark "A"), the article's stock
//                 lowered on the server (AK_D_LAGERBESTAND - n, never read and written back);
//   a cancel      the row deleted by its number, the stock moved back by what the row as
//                 stored held, only when the row was still there;
//   a closing     both numbers drawn before the pair, then the closing and the opening row
//                 together (their quantities cancel, the stock is not touched).
//
// A refused draw writes nothing (the draw has shown why).
#pragma once

#include <cstdint>
#include <string>

namespace kvlib::stock {

// The issue of the panel: LagER_Satz holds the process number, customer number, postcode and
// place as typed; the rest comes from here. The booking number, 0 when none could be drawn or
// the row could not be written (then nothing changed).
struct Issue {
  std::string articleNumber;
  std::string articleIndex;
  std::string description;
  std::string customerName;
  int quantity = 0;
};
std::int64_t BookIssue(const Issue& issue);

enum class CancelOutcome { Cancelled, Vanished };
// Deletes booking `number` and moves the stock of the article of key `articleIndex` back.
CancelOutcome CancelBooking(std::int64_t number, const std::string& articleIndex);

// The closing and opening row of one article; false when no numbers could be drawn.
struct ClosingPair {
  std::string articleNumber;
  std::string description;
  int stock = 0;
  std::string closingDate;
  std::string openingDate;
};
bool WriteClosingPair(const ClosingPair& pair);

// The article's stored stock figure as it stands in its row now (0 without a row).
int StoredStock(const std::string& articleIndex);

}  // namespace kvlib::stock
