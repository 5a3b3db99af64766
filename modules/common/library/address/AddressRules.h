// The rules of the address card that customers, suppliers and prospects share, as functions of
// their texts: the search field, the telephone numbers as stored and as the caller-ID table
// keeps them, the keys of an address's contacts, the VAT switch and the numbering hint.
// Texts are Windows-1252 bytes. Nothing here calls a service: Address.cpp reads and writes the
// records and hands the texts in (lower-casing stays with the string manager).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kvlib::address {

// The search field joins these eleven texts with this byte, no separator at the ends, and keeps
// the field's first 250 characters. It is stored lower-cased: the byte has no other case, so
// the parts may be lower-cased before the join or the field after it.
inline constexpr char kSearchFieldSeparator = '\xB5';
inline constexpr std::size_t kSearchFieldLength = 250;
std::string SearchField(const std::array<std::string, 11>& parts);

// The preset of an empty web-address field; stored as empty.
inline constexpr std::string_view kEmptyHomepage = "http://www.";

// The digits of a telephone number as the caller-ID table keeps them: "0" when there is none.
std::string CallerIdDigits(std::string_view phone);
// A contact's caller-ID number: the telephone's digits, "#" and the mobile's digits when the
// mobile has any.
std::string ContactCallerIdNumber(std::string_view phone, std::string_view mobile);

// A telephone or fax as the card stores it: a prefix nobody completed (the dialling code and
// " / " the postcode put there) is no number.
std::string StoredPhone(std::string_view phone, std::string_view untouchedPrefix);

// The owner key of an address's contacts ("1234KU") and a contact's own key ("1234/2Z").
std::string OwnerKey(long long number, std::string_view mark);
std::string ContactKey(long long number, int contact);

// The VAT switch of a double click: empty and "N" give "J", "J" gives "N", anything else stays.
std::string NextVatFlag(std::string_view flag);

// An entry that counts as not given: empty, or a single blank.
bool EmptyOrBlank(std::string_view text);

// The number label's hint under manual numbering ("Kundennummer" …); with numbers per initial
// letter the four lines, each line break written as LF CR.
std::string NumberingHint(std::string_view numberWord, bool perInitialLetter);

// The first character of a search code for the numbers per initial letter: a blank when there
// is none.
char InitialLetter(std::string_view searchCode);

// The salutation that names no person: its first 29 characters mark a generic one.
inline constexpr std::string_view kGenericSalutation = "Sehr geehrte Damen und Herren";
bool GenericSalutation(std::string_view salutation);

// The name part of a contact text for a salutation: from "Herr " on, "Herr " and what follows
// "Herrn ", or from "Frau " on (a later match replaces an earlier one), 40 characters, trimmed;
// empty when the text names neither.
std::string SalutationName(std::string_view contact);
// The surname of a contact text: the 40 characters after "Herr ", "Herrn " or "Frau ", in the
// same order; empty when the text names none of them.
std::string Surname(std::string_view contact);
// The template among the salutation list's first four entries: entry 0, or after a generic
// entry 0 the first of entries 1 to 3 that is not empty; -1 when there is none. `last` is the
// entry the search stopped on (the list shows it afterwards).
struct SalutationTemplate {
  int index;
  int last;
};
SalutationTemplate ChooseSalutationTemplate(const std::vector<std::string>& entries);
// The personal salutation from a template and the name part: the template's words before its
// "Frau" or "Herr" (a later "Herr" wins), the name and a comma, "geehrter Frau" and "verehrter
// Frau" made right; empty when the template has neither word after its first character.
std::string PersonalSalutation(std::string_view salutationTemplate, std::string_view name);

// The picture box of an address card: 400 pixels on the longer side at zoom factor f, the
// other side by the picture's proportion, its right edge at 756·f; a side of 0 counts as 400.
// Every figure is cut toward zero.
struct PictureBox {
  int left;
  int width;
  int height;
  bool operator==(const PictureBox&) const = default;
};
PictureBox FitPicture(int pictureWidth, int pictureHeight, double factor);

}  // namespace kvlib::address
