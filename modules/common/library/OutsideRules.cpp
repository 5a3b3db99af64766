// The rules of the outside procedures (OutsideRules.h).
#include "library/OutsideRules.h"

#include "library/TextRules.h"

namespace kvmod::outside {
namespace {

// Counted from the end of the key and before trimming, so blanks after the "=" use up part of it.
constexpr std::size_t kBrowserPathLength = 100;
constexpr std::size_t kLongestNumericKey = 18;  // fits a 64-bit integer

// Folds only A to Z, independent of the locale; umlaut bytes stay as they are.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view head) {
  if (text.size() < head.size()) return false;
  for (std::size_t i = 0; i < head.size(); ++i)
    if (AsciiLower(text[i]) != AsciiLower(head[i])) return false;
  return true;
}

bool IsControl(char c) {
  // Plain char may be signed: an umlaut such as 0xFC would then be negative and pass for a control
  // character.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

bool IsSchemeChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
         c == '.';
}

// The scheme before the first ":" when the text starts with one ("http", "file"), else empty.
// "host:8080" names a port, no scheme.
std::string_view SchemeOf(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  const char first = text[0];
  if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) return {};
  for (std::size_t i = 1; i < colon; ++i)
    if (!IsSchemeChar(text[i])) return {};
  std::size_t port = colon + 1;
  while (port < text.size() && text[port] >= '0' && text[port] <= '9') ++port;
  if (port > colon + 1 && (port == text.size() || text[port] == '/')) return {};
  return text.substr(0, colon);
}

}  // namespace

std::string QuoteArgument(std::string_view text) {
  std::string quoted = "\"";
  // Backslashes are held back until the next character shows whether they must be doubled.
  std::size_t backslashes = 0;
  for (const char c : text) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // A run before a quote is doubled, plus one to escape the quote: one backslash and a quote
    // become three backslashes and a quote. Before other characters the run is written unchanged.
    if (c == '"') quoted.append(backslashes * 2 + 1, '\\');
    else quoted.append(backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  // A run at the end stands before the closing quote. Undoubled, the last backslash of a folder
  // path would escape that quote and the argument would run on.
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

bool PlainAddress(std::string_view text) {
  if (text.empty() || text[0] == '-') return false;
  for (const char c : text)
    if (IsControl(c)) return false;
  return true;
}

std::optional<std::string> WebAddress(std::string_view text) {
  // Trimmed before the check, so that a "-" behind leading blanks is refused too.
  const std::string address = Trimmed(text);
  if (!PlainAddress(address)) return std::nullopt;
  const std::string_view scheme = SchemeOf(address);
  if (scheme.empty()) return "http://" + address;
  // The length test keeps out longer names that merely begin with "http", such as "httpx"; case
  // does not matter.
  if (!StartsWithNoCase(scheme, "http") || (scheme.size() != 4 && !(scheme.size() == 5 && AsciiLower(scheme[4]) == 's')))
    return std::nullopt;
  // "http:" alone or "http:x" opens nothing a browser would read as a page of the web.
  if (address.compare(scheme.size(), 3, "://") != 0 || address.size() == scheme.size() + 3) return std::nullopt;
  return address;
}

std::optional<std::string> MailTarget(std::string_view address) {
  if (!PlainAddress(address)) return std::nullopt;
  // The address is not trimmed here, so a blank at either end refuses it as well.
  if (address.find_first_of(" ?") != std::string_view::npos) return std::nullopt;
  return "mailto:" + std::string(address);
}

// The unsigned comparison keeps umlauts at the ends. A text of nothing but blanks ends with both
// positions equal and gives an empty string.
std::string Trimmed(std::string_view text) {
  std::size_t from = 0;
  std::size_t to = text.size();
  while (from < to && static_cast<unsigned char>(text[from]) <= ' ') ++from;
  while (to > from && static_cast<unsigned char>(text[to - 1]) <= ' ') --to;
  return std::string(text.substr(from, to - from));
}

// The first line with the key decides, even when nothing follows it; later ones are not looked at.
std::string BrowserPath(const std::vector<std::string>& lines) {
  constexpr std::string_view kKey = "WEB_BROWSER=";
  for (const std::string& line : lines)
    if (StartsWithNoCase(line, kKey)) return Trimmed(std::string_view(line).substr(kKey.size(), kBrowserPathLength));
  return {};
}

std::string CallerNumber(std::string_view firstLine) {
  // The limit cuts the raw line before filtering, so characters the filter drops count towards it.
  const std::string number = text::FilterNumber(text::NumberFilter::Nurzahl, firstLine.substr(0, kCallerLineLimit));
  return number == "0" ? std::string() : number;
}

CallerKind CallerKindOf(std::string_view kind) {
  while (!kind.empty() && kind.back() == ' ') kind.remove_suffix(1);
  if (kind == "KU") return {CallerTable::Kunde, 0};
  if (kind == "KU-PA") return {CallerTable::KundePartner, 0};
  if (kind == "LI") return {CallerTable::Lieferant, 0};
  if (kind == "SE") return {CallerTable::Interessent, 0};
  // "LI3PA" gives Lieferant with partner 3. The length is tested first, which makes the access to
  // the third character valid. "KU1PA" gets in here but matches neither prefix and ends as None.
  if (kind.size() == 5 && kind.substr(3) == "PA" && kind[2] >= '1' && kind[2] <= '5') {
    const int partner = kind[2] - '0';
    if (kind.substr(0, 2) == "LI") return {CallerTable::Lieferant, partner};
    if (kind.substr(0, 2) == "SE") return {CallerTable::Interessent, partner};
  }
  return {};
}

std::optional<std::int64_t> NumericKey(std::string_view key) {
  const std::string digits = Trimmed(key);
  // Eighteen nines still fit the 64-bit result, while nineteen digits might not, so the loop needs
  // no overflow check. Leading zeros count towards the limit but not the value: "007" gives 7.
  if (digits.empty() || digits.size() > kLongestNumericKey) return std::nullopt;
  std::int64_t number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

std::string PartnerCustomer(std::string_view key) {
  // "1234/2" gives "1234"; a key that begins with the slash gives an empty text, as one without a
  // slash does.
  const std::size_t slash = key.find('/');
  return slash == std::string_view::npos ? std::string() : std::string(key.substr(0, slash));
}

std::string AddressNumberText(CallerTable table, std::string_view number) {
  switch (table) {
    case CallerTable::Kunde:
    case CallerTable::KundePartner:
      return "Kundennummer:  " + std::string(number);
    case CallerTable::Lieferant:
      return "Lieferantennummer:  " + std::string(number);
    case CallerTable::Interessent:
      return "Interessentennummer:  " + std::string(number);
    case CallerTable::None:
      break;
  }
  return {};
}

// The blank is written even when one or both parts are empty.
std::string PlaceText(std::string_view plz, std::string_view ort) { return std::string(plz) + " " + std::string(ort); }

}  // namespace kvmod::outside
