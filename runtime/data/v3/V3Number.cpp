// Packed numbers of version-3 records: decoding fields, encoding search keys.
#include "data/v3/V3Number.h"

#include "base/ByteReader.h"
#include "data/v3/V3Format.h"

#include <cstdio>

namespace kv::v3 {
namespace {

struct HeadWord {
  bool keyForm;
  bool negative;
  int integerGroups;
  int decimalGroups;
};

HeadWord SplitHead(std::uint16_t h) {
  HeadWord head{};
  head.keyForm = (h & kKeyFormBit) != 0;
  if (head.keyForm) h ^= kKeyFormMask;
  head.negative = (h & kNegativeBit) != 0;
  head.integerGroups = h & 0x7F;
  head.decimalGroups = (h >> 8) & 0xFF;
  return head;
}

std::uint16_t GroupWord(const std::uint8_t* at, const HeadWord& head) {
  if (!head.keyForm) return base::ReadLe16(at);
  auto word = static_cast<std::uint16_t>((at[0] << 8) | at[1]);
  return head.negative ? static_cast<std::uint16_t>(~word) : word;
}

void AppendGroup(std::string& digits, std::uint16_t group) {
  char four[8];
  std::snprintf(four, sizeof four, "%04u", static_cast<unsigned>(group));
  digits += four;
}

std::string OnlyDigitsAndComma(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if ((c >= '0' && c <= '9') || c == ',') kept += c;
  }
  return kept;
}

// The digits of a key text laid out as b integer and p decimal groups of four.
std::string KeyDigits(std::string_view text, int b, int p) {
  const std::string kept = OnlyDigitsAndComma(text);
  const auto comma = kept.find(',');
  // A text without a comma is an integer: its digits stand before the (absent) comma.
  std::string whole = kept.substr(0, comma);
  std::string fraction = comma == std::string::npos ? std::string() : kept.substr(comma + 1);
  std::erase(fraction, ',');
  const std::size_t integerWidth = static_cast<std::size_t>(kDigitsPerGroup) * b;
  if (whole.size() > integerWidth) whole.erase(0, whole.size() - integerWidth);
  whole.insert(0, integerWidth - whole.size(), '0');
  std::string digits = whole + fraction;
  digits.resize(static_cast<std::size_t>(kDigitsPerGroup) * (b + p), '0');
  return digits;
}

std::uint16_t GroupValue(std::string_view four) {
  unsigned value = 0;
  for (char c : four) value = value * 10 + static_cast<unsigned>(c - '0');
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::size_t PackedNumberSize(std::uint16_t h) {
  const HeadWord head = SplitHead(h);
  return 2 + 2 * static_cast<std::size_t>(head.integerGroups + head.decimalGroups);
}

bool DecodePackedNumber(std::span<const std::uint8_t> bytes, std::uint16_t decimals, std::string& text,
                        std::size_t& size) {
  text.clear();
  size = 0;
  if (bytes.size() < 2) return false;
  const auto h = base::ReadLe16(bytes.data());
  const HeadWord head = SplitHead(h);
  size = PackedNumberSize(h);
  if (size > bytes.size()) return false;

  const std::uint8_t* group = bytes.data() + 2;
  std::string whole;
  for (int i = 0; i < head.integerGroups; ++i, group += 2) AppendGroup(whole, GroupWord(group, head));
  const auto firstSignificant = whole.find_first_not_of('0');
  if (firstSignificant == std::string::npos) {
    whole.erase(0, whole.empty() ? 0 : whole.size() - 1);
  } else {
    whole.erase(0, firstSignificant);
  }

  text = head.negative ? "-" + whole : whole;
  if (head.decimalGroups == 0) return true;
  std::string fraction;
  for (int i = 0; i < head.decimalGroups; ++i, group += 2) AppendGroup(fraction, GroupWord(group, head));
  while (fraction.size() > decimals && fraction.back() == '0') fraction.pop_back();
  text += ',';
  text += fraction;
  return true;
}

int IntegerGroups(std::uint16_t integerDigits) { return (integerDigits + 3) / kDigitsPerGroup; }

int DecimalGroups(std::uint16_t decimals) { return (decimals + 3) / kDigitsPerGroup; }

void EncodeNumericKey(std::string_view text, std::uint16_t integerDigits, std::uint16_t decimals,
                      std::span<std::uint8_t> key) {
  const int b = IntegerGroups(integerDigits);
  const int p = DecimalGroups(decimals);
  const bool negative = text.find('-') != std::string_view::npos;
  auto head = static_cast<std::uint16_t>(p * 256 + b);
  if (negative) head ^= kNegativeBit;
  head ^= kKeyFormMask;
  if (key.size() < 2) return;
  key[0] = static_cast<std::uint8_t>(head & 0xFF);
  key[1] = static_cast<std::uint8_t>(head >> 8);

  const std::string digits = KeyDigits(text, b, p);
  for (int i = 0; i < b + p; ++i) {
    const std::size_t at = 2 + 2 * static_cast<std::size_t>(i);
    if (at + 2 > key.size()) break;
    std::uint16_t group = GroupValue(std::string_view(digits).substr(kDigitsPerGroup * i, kDigitsPerGroup));
    if (negative) group = static_cast<std::uint16_t>(~group);
    key[at] = static_cast<std::uint8_t>(group >> 8);
    key[at + 1] = static_cast<std::uint8_t>(group & 0xFF);
  }
}

}  // namespace kv::v3
