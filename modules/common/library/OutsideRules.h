// The rules of the telephone, e-mail, internet and caller-ID procedures as functions of their
// texts: which addresses a record may hand to an outside program, how such an address becomes
// one argument of a Windows command line, the browser line of TOV.INI, and what a caller-ID
// line, kind and key mean for the display. Texts are Windows-1252 bytes. Nothing here calls a
// service: the procedures (Outside.cpp, CallerId.cpp) read and write the variables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvmod::outside {

// The preset text of an empty web-address field, which counts as no address.
inline constexpr std::string_view kEmptyWebAddress = "http://www.";

// One argument of a command line that the run-time takes apart by the Windows rules
// (base::SplitCommandLine): in quotes, a quote as \", backslashes before a quote or the end
// doubled, so the program receives exactly the text.
std::string QuoteArgument(std::string_view text);

// What a record's address may start: nothing empty, nothing starting "-" (it would read as
// an option), no control character (CR, LF, TAB, NUL, DEL …).
bool PlainAddress(std::string_view text);

// The web address to open: only http and https; without a scheme "http://" goes in front
// ("www.x.de", "localhost:8080/a"); any other scheme ("file:", "javascript:") is refused.
std::optional<std::string> WebAddress(std::string_view text);

// The mail target "mailto:" + the address as it stands; refused when the address is not plain,
// holds a blank or a "?" (a query could attach files or change the recipients).
std::optional<std::string> MailTarget(std::string_view address);

// The browser path of TOV.INI's lines: the first line whose beginning, without case, is
// "WEB_BROWSER=", the 100 characters after the key, trimmed; empty when there is none.
std::string BrowserPath(const std::vector<std::string>& lines);

// Delphi's Trim: characters up to the blank go at both ends.
std::string Trimmed(std::string_view text);

// The calling number of CALLERID.TXT's first line: digits, commas and points of at most
// kCallerLineLimit bytes of it; empty when nothing is left or it is "0" (no number sent).
inline constexpr std::size_t kCallerLineLimit = 255;
std::string CallerNumber(std::string_view firstLine);

// The kinds of record a caller-ID row points to.
enum class CallerTable { None, Kunde, KundePartner, Lieferant, Interessent };
struct CallerKind {
  CallerTable table = CallerTable::None;
  int partner = 0;  // 1 … 5 for "LI1PA" … "SE5PA", else 0
};
// "KU", "KU-PA", "LI", "LI1PA" … "LI5PA", "SE", "SE1PA" … "SE5PA" (trailing blanks of a
// padded field ignored); anything else is None.
CallerKind CallerKindOf(std::string_view kind);

// A record number key compared as a number: digits only (blanks around ignored), at most 18;
// none otherwise, so that no text reaches a numeric comparison.
std::optional<std::int64_t> NumericKey(std::string_view key);

// The customer of a contact key: the part before the first "/", empty without one.
std::string PartnerCustomer(std::string_view key);

// The display's texts for a record found.
struct CallerDisplay {
  std::string adressnummer;
  std::string name;
  std::string abteilung;
  std::string strasse;
  std::string ort;
  std::string partner;
};
// "Kundennummer:  " + number, "Lieferantennummer:  …", "Interessentennummer:  …" (two blanks
// after the colon); the contact kinds as their record's kind.
std::string AddressNumberText(CallerTable table, std::string_view number);
// Postcode and place joined by one blank.
std::string PlaceText(std::string_view plz, std::string_view ort);

}  // namespace kvmod::outside
