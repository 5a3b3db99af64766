// The stock rules of an article as functions of its figures: the available figure and the
// line the cards show for it, the figures after a stock receipt, and which document kinds
// book and reverse an article's issues by its stock code, with the value of a bill of
// materials' component. Texts are Windows-1252 bytes; nothing here calls a service.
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

// The stock codes that book articles by document kind; any other code books nothing.
inline constexpr std::string_view kOnConfirmation = "Auftragsbest\xE4tigung";
inline constexpr std::string_view kOnInvoice = "Rechnung";
inline constexpr std::string_view kOnDeliveryNote = "Lieferschein";
inline constexpr std::string_view kAlways = "Immer Buchen";

bool IsCreditNote(int kind);
// A position of this stock code is booked out when a document of this kind is saved (the
// "Immer Buchen" articles only while the positions changed, which the caller decides).
bool Books(std::string_view stockCode, int kind);
// A credit note books its goods back (negated) when the code is one of the four and the
// settings let credit notes book (letter 44).
bool BooksBack(std::string_view stockCode, int kind, bool creditNotesBook);
// An earlier issue of an article of this code is reversed by a save of this kind.
bool Reverses(std::string_view stockCode, int kind);

// The quantity a movement carries: a credit note's 0 books back one piece.
int MovementQuantity(int kind, int quantity);
// The order stock after a change by delta, never below 0.
int OrderStockAfter(int orderStock, int delta);

// What the value of a component is computed from: the eight selling prices of list 1 and
// list 2, the minimum quantities of steps 2 to 8 (index 1 to 7; all 0 without a scale row),
// the price group ("H" per 100, "T" per 1000) and the subsidy price of type "S".
struct ComponentPrices {
  double list1[8] = {};
  double list2[8] = {};
  double threshold[8] = {};
  std::string priceGroup;
  bool subsidised = false;
  double subsidyPrice = 0;
};
// The price for quantity units of price list 1 or 2: the last step from 2 to 8 with a price
// above 0 whose threshold the quantity reaches, else step 1; the subsidy price for type "S".
double ComponentPrice(const ComponentPrices& prices, bool list2, int quantity);
// The units the price applies to: the quantity, in hundreds for "H", in thousands for "T"
// (cut toward zero).
int PricedUnits(std::string_view priceGroup, int quantity);

}  // namespace kvmod::stock
