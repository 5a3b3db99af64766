// One stock booking row of LA_DATEI, as every program that books stock writes it: the
// booking number drawn for the logged-in user first (a refused draw writes nothing), then the
// row from the record buffer LagER_Satz with its direction in LA_D_ZUABGANG alone ("Z" adds,
// "A" subtracts) and the quantity as entered.
//
//   kvlib::stock::Booking b{number, text, quantity, kvlib::stock::kReceipt};
//   if (!kvlib::stock::WriteBooking(b)) return;   // the draw has said why
#pragma once

#include <string>

namespace kvlib::stock {

inline constexpr const char* kReceipt = "Z";
inline constexpr const char* kIssue = "A";
// The name a booking without customer carries.
inline constexpr const char* kReceiptName = "*** Lagerzugang ***";

struct Booking {
  std::string articleNumber;
  std::string description;
  int quantity = 0;
  const char* direction = kReceipt;
  double sum = 0;
};

// Draws the booking number (gl_user_naechtelagerbuchungsnummer) and appends the row: number
// and process number the drawn one, the working date v_systemdatum, no customer number, the
// name kept when LagER_Satz holds one (else kReceiptName), postcode and place empty. False,
// with nothing written, when no number could be drawn (the draw shows its notice).
bool WriteBooking(const Booking& booking);

// The first of count booking numbers in a row from the logged-in user's block (what
// gl_user_naechtelagerbuchungsnummer hands out one at a time), stored at once; 0, with the
// notice or message shown, when the user's row is missing or the block has no room for them.
int DrawNumbers(int count);

}  // namespace kvlib::stock
