// The address, sticker and label rules (LabelRules.h).
#include "library/labels/LabelRules.h"

#include <cctype>
#include <utility>

namespace kvmod::labels {

// Works out the texts and numbers an address sheet needs from its arguments alone, keeping no
// state between calls. PackedBlock picks between the two packings; both keep the order of the
// lines and close gaps only for an empty department or contact, so an empty name, street or town
// still holds its place. PersonFirst relies on PersonLine, which searches with FoundAt and cuts
// with From. The remaining functions are range checks, a unit conversion and the reading of one
// settings key.
Block PackedToBottom(const AddressLines& lines) {
  Block block{lines.name, lines.department, lines.contact, lines.street, lines.town};
  const bool noDepartment = lines.department.empty();
  const bool noContact = lines.contact.empty();
  // Both empty has to be tested first: the single tests below would match too and leave a blank
  // line between name and street.
  if (noDepartment && noContact) return {"", "", lines.name, lines.street, lines.town};
  if (noContact) return {"", lines.name, lines.department, lines.street, lines.town};
  if (noDepartment) return {"", lines.name, lines.contact, lines.street, lines.town};
  return block;
}

Block PackedToTop(const AddressLines& lines) {
  const bool noDepartment = lines.department.empty();
  const bool noContact = lines.contact.empty();
  if (noDepartment && noContact) return {lines.name, lines.street, lines.town, "", ""};
  if (noContact) return {lines.name, lines.department, lines.street, lines.town, ""};
  if (noDepartment) return {lines.name, lines.contact, lines.street, lines.town, ""};
  return {lines.name, lines.department, lines.contact, lines.street, lines.town};
}

Block PackedBlock(const AddressLines& lines, bool toTop) { return toTop ? PackedToTop(lines) : PackedToBottom(lines); }

bool PoBoxInEnglish(std::string_view language) {
  return language == "Franz\xF6sisch" || language == "Englisch" || language == "Niederlande";
}

std::string PoBoxStreet(std::string_view boxNumber, std::string_view language) {
  return std::string(PoBoxInEnglish(language) ? "P.O. Box " : "Postfach ") + std::string(boxNumber);
}

namespace {

// 1-based position of the first occurrence, letters compared without case; 0 when absent.
std::size_t FoundAt(std::string_view text, std::string_view word) {
  // Keeps the scan off a text too short to hold the word.
  if (word.size() > text.size()) return 0;
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    bool same = true;
    for (std::size_t i = 0; i < word.size() && same; ++i)
      same =
          std::tolower(static_cast<unsigned char>(text[at + i])) == std::tolower(static_cast<unsigned char>(word[i]));
    if (same) return at + 1;
  }
  return 0;
}

// Up to count characters from the 1-based position on; the substring service's padding
// blanks would only trail the name line, so none are added.
std::string From(std::string_view text, std::size_t position, std::size_t count) {
  // Position 0 is FoundAt's "absent". The upper bound keeps substr from throwing; a count reaching
  // past the end is simply cut short.
  if (position < 1 || position > text.size()) return {};
  return std::string(text.substr(position - 1, count));
}

}  // namespace

std::string PersonLine(std::string_view contact) {
  constexpr std::size_t kLength = 40;
  std::string person;
  // p + 5 skips the five characters of "Herr " with its blank. In "z. Hd. Herr Meier" p is 8, so
  // the copy starts at 13 with "Meier". "Herrn Meier" does not match here, as an n stands where
  // the blank is expected.
  if (const std::size_t p = FoundAt(contact, "Herr ")) person = "Herrn " + From(contact, p + 5, kLength);
  if (const std::size_t p = FoundAt(contact, "Herrn")) person = From(contact, p, kLength);
  if (const std::size_t p = FoundAt(contact, "Frau")) person = From(contact, p, kLength);
  return person;
}

// The fields shift by one: the person goes into name, the firm into department, the department
// into contact. A firm without a department therefore reaches the packing functions as an empty
// contact line.
AddressLines PersonFirst(const AddressLines& lines) {
  std::string person = PersonLine(lines.contact);
  if (person.empty()) return lines;
  return {std::move(person), lines.name, lines.department, lines.street, lines.town};
}

int EnvelopeEdge(int value, int fallback) { return value < 1 ? fallback : value; }

int MillimetresToPixels(double millimetres) { return static_cast<int>(96.0 * millimetres / 25.4); }

// Both ends are inclusive: 1 and 99 stay, while 0 and 100 become 1.
int PrintCount(int count) { return count < 1 || count > 99 ? 1 : count; }

bool StickerLandscape(const std::vector<std::string>& lines) {
  constexpr std::string_view kKey = "PAKET_QUER=";
  for (const std::string& line : lines) {
    std::string upper = line;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A line shorter than the key compares unequal without throwing, and a match guarantees that
    // the substr below starts within the line.
    if (upper.compare(0, kKey.size(), kKey) != 0) continue;
    // The first line with the key ends the search whatever its value, so a later one cannot change
    // the answer. A blank after the equals sign already gives false.
    return upper.substr(kKey.size(), 4) == "WAHR";
  }
  return false;
}

}  // namespace kvmod::labels
