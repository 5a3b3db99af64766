// The rules of an order document's postings that depend on its kind and texts alone: which
// kinds are never posted or leave their posting alone, the key, kind, text and side of the
// posting of each form number, the receipt key of the cash book, and when the card offers a
// cash invoice to the cash book. Texts are Windows-1252 bytes; nothing here calls a service.
#pragma once

#include <string>
#include <string_view>

namespace kvlib::postings {

// Dunning letters and pro-forma invoices: their save leaves the posting as it is.
bool LeavesPostingAlone(std::string_view kindText);
// Order confirmations, quotations, internal invoices and delivery notes: never posted.
bool NeverPosted(std::string_view kindText);
// The paid kinds 5, 13 and 16, posted as payments (key + "GB", the bank's account).
bool IsPayment(int formNumber);

struct PostingKind {
  const char* keySuffix;    // "EB" or "GB"
  const char* bookingKind;  // FI_D_BUCHUNGSART
  const char* textPrefix;   // "AR ", "GU ", "ST ", "PR "
  const char* side;         // "S" or "H"
};
PostingKind PostingOf(int formNumber);

// The cash-book receipt key: month + "/" + the last four digits of the number, zero-filled
// ("12.2026", 17 → "12.2026/0017"; 12345 → "…/2345").
std::string ReceiptKey(std::string_view month, long long number);
// The month record of the cash book: month + "/0000".
std::string MonthKey(std::string_view month);

// The card offers the cash book for invoices, sample invoices, credit notes and open agency
// invoices whose upper-cased terms name a cash sale or cash payment.
bool OffersCashBook(int formNumber, std::string_view upperTerms);

}  // namespace kvlib::postings
