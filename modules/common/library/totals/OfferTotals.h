// The positions a run writes for one purchase order, handed to gm_be_summe: its sum takes them
// as they were written instead of reading back the rows just written.
#pragma once

#include <cstdint>

namespace kvmod::totals {

// While one stands, each purchase-order position written is noted (NoteWritten, right after
// the write of BestellPOS_Satz), and gm_be_summe of that purchase order sums the noted
// positions, provided the position file holds those rows alone and each holds the header's
// values already; otherwise it reads the rows as before.
class WrittenPurchasePositions {
public:
  explicit WrittenPurchasePositions(std::int64_t number);
  ~WrittenPurchasePositions();
  WrittenPurchasePositions(const WrittenPurchasePositions&) = delete;
  WrittenPurchasePositions& operator=(const WrittenPurchasePositions&) = delete;

  // The position record as it stands after its row was written.
  static void NoteWritten();
};

}  // namespace kvmod::totals
