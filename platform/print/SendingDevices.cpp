// The fax and e-mail devices (SendingDevices.h).
#include "print/SendingDevices.h"

#include <atomic>

#include "base/AnsiCase.h"
#include "base/Process.h"
#include "base/TempFiles.h"
#include "print/PrintOutput.h"
#include "print/PrinterBins.h"
#include "vcl/Clipbrd.h"
#include "vcl/Dialogs.h"

namespace print {
namespace {

// A single Windows-1252 byte; the texts searched for it must be in that encoding, as in UTF-8 the
// sign takes two bytes.
constexpr char kMark = '\xB5';  // "µ" of "µaddressµsubject"

// Control characters go first, then the blanks at both ends, so a line break after a blank does
// not keep that blank alive. Blanks inside stay.
std::string Cleaned(std::string_view text) {
  std::string kept;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= ' ' && c != '\x7F') kept += c;
  const std::size_t first = kept.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  kept = kept.substr(first, kept.find_last_not_of(' ') - first + 1);
  // Tested after trimming, so "  -n" counts as missing just as "-n" does.
  return kept.front() == '-' ? std::string() : kept;
}

// The two fields of "µaddressµsubject"; the address alone when there is no second mark.
void SplitMarked(std::string_view text, std::string& address, std::string& subject) {
  // Without a leading mark the whole text is the address, later marks included, and subject is
  // left untouched.
  if (text.empty() || text.front() != kMark) {
    address = std::string(text);
    return;
  }
  text.remove_prefix(1);
  const std::size_t mark = text.find(kMark);
  // With no second mark, find gives npos and substr takes everything that is left.
  address = std::string(text.substr(0, mark));
  if (mark != std::string_view::npos) subject = std::string(text.substr(mark + 1));
}

// One argument by the Windows rules: quoted, backslashes before a quote doubled.
std::string Quoted(std::string_view argument) {
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are held back until the next character shows what they mean. Before a quote, one
    // becomes three: two for itself and one to escape the quote. Before any other character they
    // stay as they are.
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

bool HasProgramRow(const char* name) {
  for (const base::ProgramMapping& row : base::CurrentProcessSettings()->programs)
    if (base::AnsiSameText(row.windowsName, name)) return true;
  return false;
}

std::string NextPdfName(SendingTarget target) {
  // Fax and mail share the counter, so names run fax-1, email-2. Being atomic, it gives each job
  // its own name even from several threads.
  static std::atomic<int> count{0};
  return base::RunTempDirectory() + (target == SendingTarget::Fax ? "/fax-" : "/email-") + std::to_string(++count) +
         ".pdf";
}

}  // namespace

SendingTarget SendingTargetOf(std::string_view printerName) {
  if (printerName.empty()) return SendingTarget::None;
  for (const PrinterMapping& row : CurrentPrinterSettings()->printers) {
    // A row with the right name but an ordinary queue does not end the search; a later row of the
    // same name can still make it a sending device.
    if (!base::AnsiSameText(row.windowsName, printerName)) continue;
    if (base::AnsiSameText(row.queue, "@FAX")) return SendingTarget::Fax;
    if (base::AnsiSameText(row.queue, "@MAIL")) return SendingTarget::Mail;
  }
  return SendingTarget::None;
}

Recipient FaxRecipient(std::string_view title, std::string_view clipboard) {
  std::string number = Cleaned(title);
  // Decided on the cleaned text: a title of blanks, or one beginning with "-", also falls back to
  // the clipboard.
  if (number.empty()) number = Cleaned(clipboard);
  return {number, {}};
}

Recipient MailRecipient(std::string_view title, std::string_view clipboard) {
  std::string titleAddress, titleSubject, address, subject;
  SplitMarked(title, titleAddress, titleSubject);
  SplitMarked(clipboard, address, subject);
  Recipient recipient{Cleaned(titleAddress), Cleaned(subject)};
  // The title's address goes first; the clipboard's is used just when cleaning leaves nothing of
  // it.
  if (recipient.address.empty()) recipient.address = Cleaned(address);
  return recipient;
}

// The first word is the row name that SendPrinted looks for, and the rest are quoted arguments,
// such as FAX "123" "/run/fax-1.pdf". Any target but Fax gives the mail line, so callers sort out
// None beforehand.
std::string SendingCommandLine(SendingTarget target, const Recipient& recipient, const std::string& pdf) {
  if (target == SendingTarget::Fax) return "FAX " + Quoted(recipient.address) + " " + Quoted(pdf);
  return "MAILTO --subject " + Quoted(recipient.subject) + " --attach " + Quoted(pdf) + " " + Quoted(recipient.address);
}

// Recipient and program row are checked before the PDF is written, so a refused job leaves no file
// behind.
void SendPrinted(const PrintDocument& document, SendingTarget target, std::string_view title) {
  const bool fax = target == SendingTarget::Fax;
  const std::string clipboard = vcl::Clipboard().AsText();
  const Recipient recipient = fax ? FaxRecipient(title, clipboard) : MailRecipient(title, clipboard);
  if (recipient.address.empty()) {
    vcl::ShowMessage(fax ? "Es ist keine Faxnummer angegeben: das Fax wurde nicht gesendet."
                         : "Es ist keine E-Mail-Adresse angegeben: die E-Mail wurde nicht gesendet.");
    return;
  }
  if (!HasProgramRow(fax ? "FAX" : "MAILTO")) {
    vcl::ShowMessage(fax ? "F\xFCr den Faxversand ist kein Programm eingerichtet (Zeile FAX im Abschnitt [PROGRAMS] "
                           "von kvwin32.cfg): das Fax wurde nicht gesendet."
                         : "F\xFCr den E-Mail-Versand ist kein Programm eingerichtet (Zeile MAILTO im Abschnitt "
                           "[PROGRAMS] von kvwin32.cfg): die E-Mail wurde nicht gesendet.");
    return;
  }
  const std::string pdf = NextPdfName(target);
  SavePdf(document, pdf);
  // The PDF is not removed afterwards, because the started program may still be reading it when
  // this returns.
  const base::StartResult started = base::WinExec(SendingCommandLine(target, recipient, pdf), 1);
  if (!started.Started()) vcl::ShowMessage(started.message);
}

}  // namespace print
