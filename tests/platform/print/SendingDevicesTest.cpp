#include <gtest/gtest.h>

#include <string>

#include "print/PrinterBins.h"
#include "print/SendingDevices.h"

namespace {

using namespace print;

TEST(SendingDevices, PrinterRowsNameTheFaxAndMailDevices) {
  PrinterSettings settings;
  settings.printers = {{"FaxGeraet", "@FAX"}, {"Mail Drucker", "@mail"}, {"Buero", "buero"}};
  SetPrinterSettings(settings);
  EXPECT_EQ(SendingTargetOf("faxgeraet"), SendingTarget::Fax);
  EXPECT_EQ(SendingTargetOf("MAIL DRUCKER"), SendingTarget::Mail);
  EXPECT_EQ(SendingTargetOf("Buero"), SendingTarget::None);
  EXPECT_EQ(SendingTargetOf(""), SendingTarget::None);
  EXPECT_EQ(SendingTargetOf("@FAX"), SendingTarget::None);
  SetPrinterSettings({});
}

TEST(SendingDevices, TheFaxNumberComesFromTheTitleElseTheClipboard) {
  EXPECT_EQ(FaxRecipient("0221 4711", "0999").address, "0221 4711");
  EXPECT_EQ(FaxRecipient("", " 0999 ").address, "0999");
  EXPECT_EQ(FaxRecipient("02\r21\n4711\x01", "").address, "02214711");
  // An option is no number.
  EXPECT_EQ(FaxRecipient("-o /etc/passwd", "").address, "");
  EXPECT_EQ(FaxRecipient("-o", "-x").address, "");
  EXPECT_EQ(FaxRecipient("", "").address, "");
}

TEST(SendingDevices, TheMailRecipientAndSubjectFromTitleAndClipboard) {
  const Recipient marked = MailRecipient(
      "\xB5"
      "info@meier.de",
      "\xB5"
      "info@meier.de\xB5"
      "Lieferschein Nr. 815");
  EXPECT_EQ(marked.address, "info@meier.de");
  EXPECT_EQ(marked.subject, "Lieferschein Nr. 815");
  const Recipient plain = MailRecipient("info@meier.de",
                                        "\xB5x@y.de\xB5"
                                        "Auftragsbest\xE4tigung Nr. 9");
  EXPECT_EQ(plain.address, "info@meier.de");
  EXPECT_EQ(plain.subject, "Auftragsbest\xE4tigung Nr. 9");
  const Recipient fromClipboard = MailRecipient("",
                                                "\xB5x@y.de\xB5"
                                                "Betreff\n");
  EXPECT_EQ(fromClipboard.address, "x@y.de");
  EXPECT_EQ(fromClipboard.subject, "Betreff");
  EXPECT_EQ(MailRecipient("--help", "").address, "");
  EXPECT_EQ(MailRecipient("\xB5-x@y.de", "").address, "");
}

// The program table's line quotes each value, so that blanks, quotes and backslashes arrive
// as written.
TEST(SendingDevices, EveryValueIsOneQuotedArgument) {
  EXPECT_EQ(SendingCommandLine(SendingTarget::Fax, {"0221 4711", ""}, "/tmp/kv/fax-1.pdf"),
            "FAX \"0221 4711\" \"/tmp/kv/fax-1.pdf\"");
  EXPECT_EQ(SendingCommandLine(SendingTarget::Mail, {"a@b.de", "Nr. \"5\" \\x\\"}, "/t/e.pdf"),
            "MAILTO --subject \"Nr. \\\"5\\\" \\x\\\\\" --attach \"/t/e.pdf\" \"a@b.de\"");
}

}  // namespace
