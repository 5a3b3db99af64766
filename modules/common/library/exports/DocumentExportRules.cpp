// The order card's export lines (DocumentExportRules.h).
#include "library/exports/DocumentExportRules.h"

#include <initializer_list>
#include <string_view>

#include "library/exports/ExportRules.h"

namespace kvlib::exports {

namespace {

// A quote would end the field early and a line break the line.
std::string Quoted(std::string_view value) {
  std::string text = WithoutSeparator(value, '"', '\'');
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

// Each value in double quotes, the quoted values joined by `between`.
std::string QuotedFields(std::initializer_list<std::string_view> values, const char* between) {
  std::string line = "\"";
  bool first = true;
  for (std::string_view value : values) {
    if (!first) line += std::string("\"") + between + "\"";
    line += Quoted(value);
    first = false;
  }
  return line + "\"";
}

}  // namespace

InvoicePayment PaymentOf(double gross, double net, double netDiscount, bool paid) {
  InvoicePayment result;
  if (net != 0) result.discount = netDiscount * (gross / net);
  if (paid) result.payment = gross - result.discount;
  return result;
}

std::string InvoiceExportLine(const InvoiceExport& i) {
  const std::string number = std::to_string(i.number);
  return QuotedFields({number, i.date, i.account, i.name, i.gross, i.vat1, i.vat2, i.discount, i.payment, i.paidOn,
                       i.downPayment, i.bank},
                      ";");
}

std::string UpsDocumentLine(const DocumentAddress& a) {
  const std::string number = std::to_string(a.number);
  return QuotedFields({number, a.name, a.department, a.street, a.town, a.postcode, "DE"}, ",");
}

}  // namespace kvlib::exports
