// The parcel-service lines (ParcelRules.h).
#include "library/exports/ParcelRules.h"

#include <array>
#include <initializer_list>

#include "library/exports/ExportRules.h"

namespace kvlib::exports {

namespace {

// Turns one customer into a line for each of four parcel programs. The stored postcode may carry
// country letters, so PostcodeLetters and PostcodeDigits take it apart for the writers that need a
// country or bare digits. DelisprintLine and BegLine join fields with semicolons after Semi has
// replaced those inside values, HeidlerLine relies on fixed columns, and UpsLine on quotes. The
// array size must equal the number of entries, since a spare element would be empty and
// DelisprintCountry would accept an empty code.
constexpr std::array<std::string_view, 39> kDelisprintCountries = {
    "AL", "AD", "BAL", "B",  "BIH", "YU", "BG", "DK", "D",   "EE", "FIN", "F", "FL",  "GR",  "GB", "GUS", "IRL", "I", "HR", "LV",
    "LT", "L",  "MK",  "MC", "NL",  "N",  "A",  "PL", "P",   "RSM", "RO", "S", "CH",  "SK",  "SLO", "E",  "CZ",  "TR", "H"};

char Upper(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  if (u == 0xE4 || u == 0xF6 || u == 0xFC) return static_cast<char>(u - 32);  // ä ö ü
  return c;
}

bool KeptLetter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') || u == 0xC4 || u == 0xD6 || u == 0xDC || u == 0xDF || u == ' ';
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Cut to the width and filled with blanks on the right.
std::string Fixed(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string Joined(std::initializer_list<std::string_view> fields, std::string_view between) {
  std::string line;
  // A flag rather than a test for an empty line, because the first field may itself be empty and
  // still needs its separator.
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) line += between;
    line += field;
    first = false;
  }
  return line;
}

std::string Semi(std::string_view value) { return WithoutSeparator(value, ';', ','); }

std::string FirstThreeLettersOr(std::string_view postcode, const char* none) {
  std::string letters = PostcodeLetters(postcode);
  if (letters.empty()) letters = none;
  return letters.substr(0, 3);
}

}  // namespace

// Digits and hyphens drop out, blanks stay: NL-1234 AB gives NL AB.
std::string PostcodeLetters(std::string_view postcode) {
  std::string letters;
  for (char c : postcode)
    if (KeptLetter(Upper(c))) letters += Upper(c);
  return letters;
}

// Keeps the first nine digits and never returns an empty text: NL-1234 AB gives 1234, a postcode
// without digits gives 0.
std::string PostcodeDigits(std::string_view postcode) {
  std::string digits;
  for (char c : postcode)
    if (c >= '0' && c <= '9' && digits.size() < 9) digits += c;
  return digits.empty() ? "0" : digits;
}

bool DelisprintCountry(std::string_view code) {
  for (std::string_view known : kDelisprintCountries)
    if (known == code) return true;
  return false;
}

CountryAndPostcode DelisprintAddress(std::string_view postcode) {
  CountryAndPostcode out{Trimmed(FirstThreeLettersOr(postcode, "D")), std::string(postcode)};
  // The country is set outright because the first three letters of NL-1234AB are NLA, which is not
  // in the list. The rest, at most ten characters, stays as the postcode: 1234AB.
  if (out.postcode.compare(0, 3, "NL-") == 0) {
    out.postcode = Trimmed(std::string_view(out.postcode).substr(3, 10));
    out.country = "NL";
  }
  if (out.postcode.compare(0, 2, "NL") == 0) {
    out.postcode = Trimmed(std::string_view(out.postcode).substr(2, 10));
    out.country = "NL";
  }
  if (!DelisprintCountry(out.country)) out.country = "ROW";
  return out;
}

// The line ends with the e-mail address and two semicolons (fields 14 and 15 empty).
std::string DelisprintLine(const ParcelCustomer& c) {
  const CountryAndPostcode where = DelisprintAddress(c.postcode);
  // The number's text is a temporary that a view points into; it lives until Joined has returned
  // its own string.
  return Joined({std::to_string(c.number), Semi(c.name), "", Semi(c.department), "", Semi(c.street), "", where.country,
                 Semi(where.postcode), Semi(c.town), Semi(c.phone), Semi(c.fax), Semi(c.email), "", ""},
                ";");
}

// The country from the postcode as its 9-character field holds it, blanks filled in: a
// postcode without letters leaves up to five blanks, which count as none.
std::string HeidlerLine(const ParcelCustomer& c) {
  // 12345 is padded with four blanks, which are all that is left as letters, so the country
  // becomes D. An empty postcode leaves nine blanks, and the country column stays blank.
  std::string letters = PostcodeLetters(Fixed(c.postcode, 9));
  if (letters.find_first_not_of(' ') == std::string::npos && letters.size() <= 5) letters = "D";
  // The widths add up to 286; a changed one shifts the columns after it.
  return std::string(5, ' ') + Fixed(std::to_string(c.number), 8) + Fixed(c.name, 30) + Fixed(c.department, 30) +
         std::string(30, ' ') + Fixed(c.street, 30) + Fixed(letters, 3) + Fixed(PostcodeDigits(c.postcode), 10) +
         Fixed(c.town, 30) + std::string(70, ' ') + Fixed(c.phone, 20) + Fixed(c.fax, 20);
}

// Fewer than five postcode digits are filled with leading zeros to five; five or more leave
// the postcode as stored.
std::string BegLine(const ParcelCustomer& c) {
  const std::string digits = PostcodeDigits(c.postcode);
  // 1234 becomes 01234, and a postcode without digits, read as 0, becomes 00000.
  const std::string postcode = digits.size() < 5 ? std::string(5 - digits.size(), '0') + digits : c.postcode;
  return Joined({std::to_string(c.number), "", Fixed(Semi(c.name), 25), Fixed(Semi(c.department), 25),
                 Fixed(Semi(c.street), 25), Fixed(FirstThreeLettersOr(c.postcode, "D"), 3), Semi(postcode),
                 Fixed(Semi(c.town), 18), Fixed(Semi(c.phone), 16), Fixed(Semi(c.fax), 16)},
                ";");
}

std::string UpsLine(const ParcelCustomer& c) {
  // Commas may stay inside values because each value is quoted; only the quote itself would end
  // one early.
  const auto q = [](std::string_view value) { return WithoutSeparator(value, '"', '\''); };
  return "\"" +
         Joined({std::to_string(c.number), q(c.name), q(c.department), q(c.street), q(c.town), q(c.postcode), "DE",
                 q(c.phone)},
                "\",\"") +
         "\"";
}

}  // namespace kvlib::exports
