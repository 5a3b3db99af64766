// The posting rules (PostingRules.h).
#include "library/postings/PostingRules.h"

#include <initializer_list>

namespace kvlib::postings {
namespace {

bool In(int n, std::initializer_list<int> set) {
  for (int k : set)
    if (k == n) return true;
  return false;
}

bool OneOf(std::string_view text, std::initializer_list<std::string_view> set) {
  for (std::string_view k : set)
    if (k == text) return true;
  return false;
}

}  // namespace

bool LeavesPostingAlone(std::string_view kindText) {
  // The comparison is exact, byte for byte: "1. Mahnung" with a space would not match.
  return OneOf(kindText, {"1.Mahnung", "2.Mahnung", "3.Mahnung", "Proformarechnung"});
}

bool NeverPosted(std::string_view kindText) {
  return OneOf(kindText, {"Auftragsbest\xE4tigung", "Auftragsbest\xE4tigung + Lieferschein",
                          "Auftragsbest\xE4tigung Vertretung", "Angebot", "interne Rechnung", "Fullservice Lieferschein",
                          "Lieferschein"});
}

bool IsPayment(int formNumber) { return In(formNumber, {5, 13, 16}); }

// Starts from the plain invoice and overrides what differs, so an unlisted number is posted as
// one. Form 13 meets two rules and becomes "GB", "GU ", "H"; form 16 becomes "GB", "PR ", "S".
// Form 17 changes the booking kind but keeps the suffix "EB", so it shares the key of the
// document's "EB" posting.
PostingKind PostingOf(int n) {
  PostingKind kind{"EB", "EB", "AR ", "S"};
  if (IsPayment(n)) kind.keySuffix = kind.bookingKind = "GB";
  if (n == 12 || n == 13) {
    kind.textPrefix = "GU ";
    kind.side = "H";
  }
  if (n == 17) {
    kind.textPrefix = "ST ";
    kind.bookingKind = "GB";
    kind.side = "H";
  }
  if (n == 15 || n == 16) kind.textPrefix = "PR ";
  return kind;
}

std::string ReceiptKey(std::string_view month, long long number) {
  // The sign is dropped first, so -17 gives "0017". The remainder has at most four digits, which
  // keeps the zero count below from going negative.
  const std::string digits = std::to_string((number < 0 ? -number : number) % 10000);
  return std::string(month) + "/" + std::string(4 - digits.size(), '0') + digits;
}

std::string MonthKey(std::string_view month) { return std::string(month) + "/0000"; }

bool OffersCashBook(int formNumber, std::string_view upperTerms) {
  // The search is case-sensitive and finds the word anywhere in the terms.
  return In(formNumber, {3, 4, 11, 12, 15}) && (upperTerms.find("BARVERKAUF") != std::string_view::npos ||
                                                 upperTerms.find("BARZAHLUNG") != std::string_view::npos);
}

}  // namespace kvlib::postings
