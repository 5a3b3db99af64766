// The fax and e-mail printers of Windows settings on Linux: a row of the printer table may
// name a sending device instead of a queue ("<FAXDEVICE name>=@FAX", "<EMAILDEVICE name>=@MAIL").
// A job printed there becomes a PDF in the run's private directory, handed to the program row
// FAX (configured, e.g. "sendfax -n -d") with the fax number and the PDF, or MAILTO (xdg-email)
// with "--subject", "--attach" and the address. The recipient comes from the job's title, else
// from the clipboard (the fax number, or "µ" address "µ" subject). Every value is an argument
// of its own; nothing reaches a shell. Not here: the preview, which sends nothing.
#pragma once

#include <string>
#include <string_view>

#include "print/PrintPages.h"

namespace print {

enum class SendingTarget { None, Fax, Mail };

// What the printer table makes of a printer name of the programs (compared without case).
SendingTarget SendingTargetOf(std::string_view printerName);

// A recipient as the devices read it: control characters dropped, blanks trimmed; a value
// that begins with "-" would read as an option and counts as missing.
struct Recipient {
  std::string address;  // the fax number or the e-mail address; empty: none
  std::string subject;
};
Recipient FaxRecipient(std::string_view title, std::string_view clipboard);
Recipient MailRecipient(std::string_view title, std::string_view clipboard);

// The program table's command line for the job: the row's name, then each argument quoted by
// the Windows rules, so that the program gets them exactly.
std::string SendingCommandLine(SendingTarget target, const Recipient& recipient, const std::string& pdf);

// Sends the pages to the device; what fails is told in a German message, and the program
// runs on its own (its result is the device's business).
void SendPrinted(const PrintDocument& document, SendingTarget target, std::string_view title);

}  // namespace print
