// The address card's rules (AddressRules.h).
#include "library/address/AddressRules.h"

#include "library/TextRules.h"

namespace kvlib::address {

std::string SearchField(const std::array<std::string, 11>& parts) {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += kSearchFieldSeparator;
    joined += parts[i];
  }
  if (joined.size() > kSearchFieldLength) joined.resize(kSearchFieldLength);
  return joined;
}

std::string CallerIdDigits(std::string_view phone) {
  return kvmod::text::FilterNumber(kvmod::text::NumberFilter::Nurzahl, phone);
}

std::string ContactCallerIdNumber(std::string_view phone, std::string_view mobile) {
  std::string number = CallerIdDigits(phone);
  const std::string mobileDigits = CallerIdDigits(mobile);
  if (mobileDigits != "0") number += "#" + mobileDigits;
  return number;
}

std::string StoredPhone(std::string_view phone, std::string_view untouchedPrefix) {
  if (phone == untouchedPrefix) return {};
  return std::string(phone);
}

std::string OwnerKey(long long number, std::string_view mark) { return std::to_string(number) + std::string(mark); }

std::string ContactKey(long long number, int contact) {
  return std::to_string(number) + "/" + std::to_string(contact) + "Z";
}

std::string NextVatFlag(std::string_view flag) {
  if (flag.empty() || flag == "N") return "J";
  if (flag == "J") return "N";
  return std::string(flag);
}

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

PictureBox FitPicture(int pictureWidth, int pictureHeight, double factor) {
  constexpr double kSide = 400;
  constexpr double kRightEdge = 756;
  const double width = pictureWidth == 0 ? kSide : pictureWidth;
  const double height = pictureHeight == 0 ? kSide : pictureHeight;
  PictureBox box{};
  // A square picture passes both steps alike.
  if (width >= height) {
    const double ratio = height / width;
    box.width = static_cast<int>(kSide * factor);
    box.height = static_cast<int>(kSide * factor * ratio);
    box.left = static_cast<int>(kRightEdge * factor - box.width);
  }
  if (height >= width) {
    const double ratio = width / height;
    box.height = static_cast<int>(kSide * factor);
    box.width = static_cast<int>(kSide * factor * ratio);
    box.left = static_cast<int>(kRightEdge * factor - box.width);
  }
  return box;
}

}  // namespace kvlib::address
