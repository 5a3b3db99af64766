// The address card's rules (AddressRules.h).
#include "library/address/AddressRules.h"

#include "library/OutsideRules.h"
#include "library/TextRules.h"

namespace kvlib::address {

// Empty parts still get their separator, so each part keeps its place: eleven empty texts give ten
// separators.
std::string SearchField(const std::array<std::string, 11>& parts) {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += kSearchFieldSeparator;
    joined += parts[i];
  }
  // The cut comes after the join, so an overlong field loses its last parts first, the e-mail
  // before the homepage.
  if (joined.size() > kSearchFieldLength) joined.resize(kSearchFieldLength);
  return joined;
}

std::string CallerIdDigits(std::string_view phone) {
  return kvmod::text::FilterNumber(kvmod::text::NumberFilter::Nurzahl, phone);
}

// Telephone 123 and mobile 456 give "123#456", and without a telephone "0#456". With neither the
// result is plain "0", for which RewriteCallerIdRow writes no row.
std::string ContactCallerIdNumber(std::string_view phone, std::string_view mobile) {
  std::string number = CallerIdDigits(phone);
  const std::string mobileDigits = CallerIdDigits(mobile);
  if (mobileDigits != "0") number += "#" + mobileDigits;
  return number;
}

// Only an exact match counts as untouched: "030 / " is stored as empty, "030 / 5" is kept whole.
std::string StoredPhone(std::string_view phone, std::string_view untouchedPrefix) {
  if (phone == untouchedPrefix) return {};
  return std::string(phone);
}

std::string OwnerKey(long long number, std::string_view mark) { return std::to_string(number) + std::string(mark); }

// The closing "Z" ends the contact's number as "/" ends the address's, so "1234/1Z" is not the
// beginning of "1234/12Z".
std::string ContactKey(long long number, int contact) {
  return std::to_string(number) + "/" + std::to_string(contact) + "Z";
}

std::string NextVatFlag(std::string_view flag) {
  if (flag.empty() || flag == "N") return "J";
  if (flag == "J") return "N";
  return std::string(flag);
}

// Two or more blanks count as given.
bool EmptyOrBlank(std::string_view text) { return text.empty() || text == " "; }

std::string NumberingHint(std::string_view numberWord, bool perInitialLetter) {
  const std::string word(numberWord);
  if (!perInitialLetter)
    return "Doppelklick = nächste fortlaufende " + word + " errechnet aus der höchsten vorhandenen " + word + ". ";
  return "Doppelklick = nächste fortlaufende " + word + " dieser Buchstaben-\n\r"
         "gruppe errechnet aus der höchsten vorhandenen " + word + " bei dem\n\r"
         "von Ihnen eingegebenen Anfangsbuchstaben dieses Suchkodes. \n\r"
         "Daher bitte zuerst den Suchkode eingeben, dann Doppelklicken ! ";
}

char InitialLetter(std::string_view searchCode) { return searchCode.empty() ? ' ' : searchCode.front(); }

// A text shorter than the phrase compares unequal, and whatever follows the phrase, such as a
// comma, does not matter.
bool GenericSalutation(std::string_view salutation) {
  return salutation.substr(0, kGenericSalutation.size()) == kGenericSalutation;
}

namespace {

constexpr std::size_t kNamePart = 40;

// The 40 characters from the 0-based position on (none when it lies behind the text).
std::string From(std::string_view text, std::size_t at) {
  // substr throws for a start beyond the end of the text; the test turns that case into an empty
  // result.
  return at < text.size() ? std::string(text.substr(at, kNamePart)) : std::string();
}

}  // namespace

// "Herrn Muster" gives "Herr Muster", since the search for "Herr " does not match "Herrn ". The
// three searches run in turn, so "Frau " wins in a text that names both. Words before the match
// are dropped.
std::string SalutationName(std::string_view contact) {
  std::string name;
  if (const std::size_t p = contact.find("Herr "); p != std::string_view::npos) name = From(contact, p);
  if (const std::size_t p = contact.find("Herrn "); p != std::string_view::npos) name = "Herr " + From(contact, p + 6);
  if (const std::size_t p = contact.find("Frau "); p != std::string_view::npos) name = From(contact, p);
  return kvmod::outside::Trimmed(name);
}

// Keeps what follows the form of address, titles included: "Herrn Dr. Muster" gives "Dr. Muster".
// Unlike SalutationName, it does not trim the result.
std::string Surname(std::string_view contact) {
  std::string name;
  if (const std::size_t p = contact.find("Herr "); p != std::string_view::npos) name = From(contact, p + 5);
  if (const std::size_t p = contact.find("Herrn "); p != std::string_view::npos) name = From(contact, p + 6);
  if (const std::size_t p = contact.find("Frau "); p != std::string_view::npos) name = From(contact, p + 5);
  return name;
}

// entry() gives an empty text beyond the end of the list, so short lists need no other check.
SalutationTemplate ChooseSalutationTemplate(const std::vector<std::string>& entries) {
  const auto entry = [&](int i) { return static_cast<std::size_t>(i) < entries.size() ? entries[static_cast<std::size_t>(i)] : std::string(); };
  int index = 0;
  if (GenericSalutation(entry(0))) {
    index = 1;
    while (index < 3 && entry(index).empty()) ++index;
  }
  // Limited to entries that exist: a list with only the generic entry searches up to 3 and gives
  // index -1 and last 0; an empty list gives -1 for both.
  const int last = std::min<int>(index, static_cast<int>(entries.size()) - 1);
  return {entry(index).empty() ? -1 : index, last};
}

// The name brings its own "Herr" or "Frau", so the template's word is left out. "Sehr geehrter
// Herr" with "Frau Muster" first gives "Sehr geehrter Frau Muster,", which the grammar step turns
// into "Sehr geehrte Frau Muster,".
std::string PersonalSalutation(std::string_view salutationTemplate, std::string_view name) {
  std::string salutation;
  for (const std::string_view word : {std::string_view("Frau"), std::string_view("Herr")}) {
    const std::size_t q = salutationTemplate.find(word);
    if (q != std::string_view::npos && q > 0)
      salutation = std::string(salutationTemplate.substr(0, q)) + std::string(name) + ",";
  }
  constexpr struct {
    std::string_view wrong;
    std::string_view right;
  } kGrammar[] = {{"Sehr geehrter Frau", "Sehr geehrte Frau"}, {"Sehr verehrter Frau", "Sehr verehrte Frau"}};
  for (const auto& fix : kGrammar)
    if (salutation.compare(0, fix.wrong.size(), fix.wrong) == 0)
      salutation = kvmod::outside::Trimmed(std::string(fix.right) + salutation.substr(fix.wrong.size(), 90));
  return salutation;
}

PictureBox FitPicture(int pictureWidth, int pictureHeight, double factor) {
  constexpr double kSide = 400;
  constexpr double kRightEdge = 756;
  // A side of 0 is replaced before the ratios are formed, so neither division meets a zero.
  const double width = pictureWidth == 0 ? kSide : pictureWidth;
  const double height = pictureHeight == 0 ? kSide : pictureHeight;
  PictureBox box{};
  // A square picture passes both steps alike.
  if (width >= height) {
    // At factor 1, 800 × 600 gives the ratio 0.75: width 400, height 300, left 756 - 400 = 356.
    const double ratio = height / width;
    box.width = static_cast<int>(kSide * factor);
    box.height = static_cast<int>(kSide * factor * ratio);
    box.left = static_cast<int>(kRightEdge * factor - box.width);
  }
  if (height >= width) {
    // At factor 1, 600 × 800 gives height 400, width 300 and left 456; the narrower box moves
    // right to keep the right edge.
    const double ratio = width / height;
    box.height = static_cast<int>(kSide * factor);
    box.width = static_cast<int>(kSide * factor * ratio);
    box.left = static_cast<int>(kRightEdge * factor - box.width);
  }
  return box;
}

}  // namespace kvlib::address
