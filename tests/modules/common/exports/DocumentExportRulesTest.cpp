/*
 * Checks how an invoice's discount and payment are worked out and how invoices and addresses
 * become quoted export lines, with semicolons between the invoice fields and commas between the
 * UPS ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "library/exports/DocumentExportRules.h"

namespace {

using namespace kvlib::exports;

// The discount follows the gross share of the net sum; only a paid invoice has a payment; a
// net sum of 0 scales nothing, so the paid gross sum is paid whole.
TEST(DocumentExportRules, PaymentOfAnInvoice) {
  // In the first case the net discount grows with the tax: 2.00 * 119 / 100 = 2.38, which leaves
  // 119.00 - 2.38 = 116.62 to pay. Unpaid, the discount stays 2.38 but the payment is 0.
  const struct {
    double gross, net, netDiscount;
    bool paid;
    double discount, payment;
  } cases[] = {
      {119.0, 100.0, 2.0, true, 2.38, 116.62},
      {119.0, 100.0, 2.0, false, 2.38, 0.0},
      {119.0, 100.0, 0.0, true, 0.0, 119.0},
      {119.0, 0.0, 2.0, true, 0.0, 119.0},
      {0.0, 0.0, 0.0, false, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gross);
    const InvoicePayment p = PaymentOf(c.gross, c.net, c.netDiscount, c.paid);
    EXPECT_NEAR(p.discount, c.discount, 1e-9);
    EXPECT_NEAR(p.payment, c.payment, 1e-9);
  }
}

TEST(DocumentExportRules, InvoiceLineQuotesEveryField) {
  InvoiceExport i{4711, "05.12.2026", "10000", "Meier; Söhne", "119,00", "19,00", "0,00", "2,38", "116,62",
                  "06.12.2026", "0,00", "1200"};
  EXPECT_EQ(InvoiceExportLine(i), "\"4711\";\"05.12.2026\";\"10000\";\"Meier; Söhne\";\"119,00\";\"19,00\";\"0,00\";"
                                  "\"2,38\";\"116,62\";\"06.12.2026\";\"0,00\";\"1200\"");
  // A double quote inside a value becomes an apostrophe, so it cannot end the field early; a
  // semicolon may stay, as the quotes enclose it. An empty date keeps its place as an empty quoted
  // field.
  i.name = "Der \"Laden\"";
  i.paidOn = "";
  EXPECT_EQ(InvoiceExportLine(i), "\"4711\";\"05.12.2026\";\"10000\";\"Der 'Laden'\";\"119,00\";\"19,00\";\"0,00\";"
                                  "\"2,38\";\"116,62\";\"\";\"0,00\";\"1200\"");
}

TEST(DocumentExportRules, UpsLineOfADocument) {
  DocumentAddress a{901, "Meier \"GmbH\"", "Einkauf", "Hauptstr. 1", "Ulm", "89073"};
  EXPECT_EQ(UpsDocumentLine(a), "\"901\",\"Meier 'GmbH'\",\"Einkauf\",\"Hauptstr. 1\",\"Ulm\",\"89073\",\"DE\"");
  // Carriage return and line feed each become a blank, hence two, and the address stays on one
  // line.
  a.street = "Hof 2\r\nHaus B";
  EXPECT_EQ(UpsDocumentLine(a), "\"901\",\"Meier 'GmbH'\",\"Einkauf\",\"Hof 2  Haus B\",\"Ulm\",\"89073\",\"DE\"");
  EXPECT_EQ(UpsDocumentLine({}), "\"0\",\"\",\"\",\"\",\"\",\"\",\"DE\"");
}

}  // namespace
