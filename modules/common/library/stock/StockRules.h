// The stock rules of an article as functions of its figures: the available figure and the
// line the cards show for it, and the figures after a stock receipt. Texts are Windows-1252 bytes; nothing here calls a service.
#pragma once

#include <string>
#include <string_view>

namespace kvmod::stock {

// Stock codes of AK_D_LAGERCODE with a meaning of their own.
inline constexpr std::string_view kNoStock = "KEIN Lager";
// Articles of these codes are booked off at the order confirmation already, so the order
// stock is not subtracted once more.
bool BookedAtConfirmation(std::string_view stockCode);

// Stock + ordered, less the order stock unless the code books at the confirmation.
int Available(int stock, int ordered, int orderStock, std::string_view stockCode);
// "Verfügbar ist (Lager + Bestellt - AB's) = -7 Stück." or "… (Lager + Bestellt) = 13 Stück.".
std::string AvailableLine(int stock, int ordered, int orderStock, std::string_view stockCode);

// The stock and ordered figures after a receipt of `quantity` (negative ones too): the
// ordered stock falls by it unless the settings keep it, and never goes below 0.
struct ReceiptFigures {
  int stock = 0;
  int ordered = 0;
};
ReceiptFigures AfterReceipt(int stock, int ordered, int quantity, bool keepOrdered);

}  // namespace kvmod::stock
