// The lines of the order card's exports as functions of texts: the invoice export RECHNUNG.TXT
// for bookkeeping (an unquoted header, then twelve quoted fields between ";") and the
// documents' addresses UPS-AUSE.TXT for the shipping program (seven quoted fields between ",",
// no header). A double quote inside a value would end its field early, so it becomes "'", as
// in the customers' parcel files; a CR or LF inside a value becomes a blank. Nothing here calls a service; lines end without CR LF.
#pragma once

#include <cstdint>
#include <string>

namespace kvlib::exports {

inline constexpr const char* kInvoiceExportHeader =
    "Beleg-Nr.;Rechnungsdatum;Fibu-Konto;Name;Rechnungsbrutto;Mwst-Betrag1;Mwstbetrag2;Skonto;Zahlung;Zahldatum;"
    "aKontozahlung;Bank";

// The discount of the gross sum and the payment of an invoice: the discount scaled from the
// net sum to the gross (none when the net sum is 0, whose scale is undefined); the payment is
// the gross sum less that discount for a paid invoice, 0 for any other.
struct InvoicePayment {
  double discount = 0;
  double payment = 0;
};
InvoicePayment PaymentOf(double gross, double net, double netDiscount, bool paid);

// The twelve values of an invoice line, the amounts already as their texts.
struct InvoiceExport {
  std::int64_t number = 0;
  std::string date;
  std::string account;
  std::string name;
  std::string gross;
  std::string vat1;
  std::string vat2;
  std::string discount;
  std::string payment;
  std::string paidOn;
  std::string downPayment;
  std::string bank;
};
std::string InvoiceExportLine(const InvoiceExport& invoice);

struct DocumentAddress {
  std::int64_t number = 0;
  std::string name;
  std::string department;
  std::string street;
  std::string town;
  std::string postcode;
};
// "number","name","department","street","town","postcode","DE"
std::string UpsDocumentLine(const DocumentAddress& address);

}  // namespace kvlib::exports
