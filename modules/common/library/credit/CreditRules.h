// The rules of the credit check as functions of their texts and numbers: which documents never
// count, the mode a caller asks for, what the open documents add up to, the statements and the
// texts the check shows. The procedures read the rows, run the statements and show the texts
// (CreditCheck.cpp). Statements hold numbers and fixed text only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kvlib::credit {

// A status under which a document never counts: "Reklamation", "Belastunganzeige", "wartet auf
// Vorkasse", "wartet auf Nachnahme", as written.
bool ExemptStatus(std::string_view status);
// Payment terms, upper-cased by the caller's string manager, holding one of the words of a
// payment that carries no credit ("BANKEINZUG", "VORKASSE", …) anywhere.
bool ExemptTerms(std::string_view upperTerms);

// Whether an order document is checked at all: not without a limit (0, or no customer), not
// for a credit note (form 12), not under an exempt status or payment terms.
bool CheckApplies(double limit, int formNumber, std::string_view status, std::string_view upperTerms);

// The block state FA_D_CODE3 as the caller hands it in: 55 the current document was blocked
// before, 33 the release mode, anything else the normal check.
enum class Mode { Normal, Blocked, Release };
Mode ModeOf(int code3);
inline constexpr int kBlocked = 55;
inline constexpr int kReleased = 1;

// One open document of the customer.
struct OpenDocument {
  double sum = 0;          // FA_D_SUMME
  double downPayment = 0;  // FA_D_AKontozahlung
  std::string upperTerms;  // FA_D_ZAHLUNGSBEDINGUNGEN, upper-cased
  std::string status;      // FA_D_STATUSVORGANG
  double code3 = 0;        // FA_D_Code3
};

// The open amounts added up and the block codes of the documents summed: a normal check counts
// neither the amount nor the code of a blocked document; an exempt document counts no amount,
// but its code.
struct Burden {
  double open = 0;
  int codes = 0;
};
Burden AddUp(std::span<const OpenDocument> documents, Mode mode);

// More than one blocked document's code (55) in the sum: there is something to release.
inline bool SomethingToRelease(int codes) { return codes > 53; }

std::string OpenDocumentsStatement(std::int64_t customer);
std::string BlockedDocumentsStatement(std::int64_t customer);
std::string BlockStatement(std::int64_t document);
std::string UnblockStatement(std::int64_t document);
std::string ReleaseStatement(std::int64_t customer);

// The texts, amounts as the run-time's number text of the unrounded value.
std::string ExceededMessage(std::string_view excess, std::string_view currency);
std::string LeewayCaption(std::string_view leeway, std::string_view currency);
std::string ReleaseMail(std::string_view number, std::string_view name);

}  // namespace kvlib::credit
