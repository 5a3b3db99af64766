/*
 * Decides which documents weigh on a customer's credit, adds them up and builds the SQL and German
 * texts that go with the result. CheckApplies and AddUp share the two exemption tests, so a status
 * or word added to the tables changes both whether a document is checked and whether its amount
 * counts. Nothing is kept between calls.
 */
#include "library/credit/CreditRules.h"

#include <array>
#include <cmath>

#include "sdk/Sql.h"

namespace kvlib::credit {

namespace {

constexpr std::array<std::string_view, 4> kExemptStatus = {"Reklamation", "Belastunganzeige", "wartet auf Vorkasse",
                                                           "wartet auf Nachnahme"};
// These words are searched for inside the terms, so they must be upper case: "10 TAGE VORKASSE" is
// exempt through "VORKASSE".
constexpr std::array<std::string_view, 7> kExemptTerms = {
    "BANKEINZUG", "VORKASSE", "LASTSCHRIFT", "NACHNAHME", "CASH ON DELIVERY", "PAYMENT IN ADVANCE", "DEBIT NOTE"};

std::string Number(std::int64_t n) { return kvmod::sql::Quote(n); }

}  // namespace

bool ExemptStatus(std::string_view status) {
  for (const std::string_view exempt : kExemptStatus)
    if (status == exempt) return true;
  return false;
}

bool ExemptTerms(std::string_view upperTerms) {
  for (const std::string_view word : kExemptTerms)
    if (upperTerms.find(word) != std::string_view::npos) return true;
  return false;
}

bool CheckApplies(double limit, int formNumber, std::string_view status, std::string_view upperTerms) {
  return limit != 0 && formNumber != 12 && !ExemptStatus(status) && !ExemptTerms(upperTerms);
}

Mode ModeOf(int code3) {
  if (code3 == kBlocked) return Mode::Blocked;
  if (code3 == 33) return Mode::Release;
  return Mode::Normal;
}

Burden AddUp(std::span<const OpenDocument> documents, Mode mode) {
  Burden burden;
  for (const OpenDocument& document : documents) {
    // A down payment above the sum makes the amount negative and lowers the customer's total.
    double open = document.sum - document.downPayment;
    int code = static_cast<int>(std::trunc(document.code3));
    // With 600 open and another 700 blocked, a normal check counts 600. The other two modes count
    // 1300, since they ask whether the blocked documents fit in as well.
    if (mode == Mode::Normal && code == kBlocked) code = 0, open = 0;
    // The code is added before the exemption is tested, so a blocked exempt document can still
    // lead to a release.
    burden.codes += code;
    if (ExemptStatus(document.status) || ExemptTerms(document.upperTerms)) open = 0;
    burden.open += open;
  }
  return burden;
}

std::string OpenDocumentsStatement(std::int64_t customer) {
  return "Select FA_D_SUMME, FA_D_AKontozahlung, FA_D_ZAHLUNGSBEDINGUNGEN, FA_D_STATUSVORGANG, FA_D_Code3 from "
         "FA_DATEI where ((FA_D_KUNDENNUMMER = " +
         Number(customer) + ") and (FA_D_FORMULARGRUPPE < 3))";
}

std::string BlockedDocumentsStatement(std::int64_t customer) {
  // RowDocument and the mail read their columns by name, so each one they use has to be selected
  // here.
  return "Select FA_D_SUMME, FA_D_AKontozahlung, FA_D_Sachbearbeiter, FA_D_Nummer, FA_D_Name, "
         "FA_D_ZAHLUNGSBEDINGUNGEN, FA_D_STATUSVORGANG, FA_D_Code3 from FA_DATEI where ((FA_D_KUNDENNUMMER = " +
         Number(customer) + ") and (FA_D_FORMULARGRUPPE < 3) and (FA_D_Code3 = 55))";
}

std::string BlockStatement(std::int64_t document) {
  return "Update FA_DATEI Set FA_D_Code3 = 55 where (FA_D_NUMMER = " + Number(document) + ")";
}

std::string UnblockStatement(std::int64_t document) {
  // The condition on the code leaves a row that already holds 0 untouched.
  return "Update FA_DATEI Set FA_D_Code3 = 0 where ((FA_D_NUMMER = " + Number(document) + ") and (FA_D_Code3 <> 0))";
}

std::string ReleaseStatement(std::int64_t customer) {
  // The conditions match those of BlockedDocumentsStatement, so the rows updated are chosen as the
  // ones read for the mails were. Released documents get 1, which sets them apart from the 0 of an
  // unblocked one.
  return "Update FA_DATEI Set FA_D_Code3 = 1 where ((FA_D_KUNDENNUMMER = " + Number(customer) +
         ") and (FA_D_FORMULARGRUPPE < 3) and (FA_D_Code3 = 55))";
}

std::string ExceededMessage(std::string_view excess, std::string_view currency) {
  return "Die Bonit\xE4t des Kunden ist mit diesem Auftrag \xFC" "berschritten, die \xDC" "berschreitung betr\xE4gt " +
         std::string(excess) + " " + std::string(currency) + ", der Auftrag wird gesperrt und nicht ausgedruckt.!";
}

std::string LeewayCaption(std::string_view leeway, std::string_view currency) {
  return " Bonit\xE4t o.k., der Kunde hat noch einen Spielraum von " + std::string(leeway) + " " +
         std::string(currency) + "...";
}

std::string ReleaseMail(std::string_view number, std::string_view name) {
  return "Der Auftrag Nr. " + std::string(number) + " Firma " + std::string(name) +
         " ist aufgrund der Bonit\xE4t freigegeben, bitte weiter bearbeiten";
}

}  // namespace kvlib::credit
