// Packed decimal numbers of version-3 records and numeric search keys.
// A number is a head word h and one 16-bit group of four decimal digits per group word.
//   plain form (bit 15 clear): bit 7 negative, low byte & 0x7F integer groups, high byte
//     decimal groups; group words little-endian.
//   key form (bit 15 set): h ^ 0x8080 gives the plain head; group words big-endian and,
//     when negative, complemented, so that the bytes sort like the numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kv::v3 {

// Bytes a numeric field of this head word occupies: 2 + 2 x groups, whatever the
// declared length.
std::size_t PackedNumberSize(std::uint16_t head);

// Writes the number at the start of `bytes` as text ("-123,45"): integer groups without
// leading zeros (one digit kept), a comma and the decimal groups with trailing zeros
// removed down to `decimals` digits. False when the field runs past the end of `bytes`.
[[nodiscard]] bool DecodePackedNumber(std::span<const std::uint8_t> bytes, std::uint16_t decimals,
                                      std::string& text, std::size_t& size);

// Groups of a numeric field of that many integer digits and decimals.
int IntegerGroups(std::uint16_t integerDigits);
int DecimalGroups(std::uint16_t decimals);

// Writes `text` in key form into `key` (which the caller zeroed); groups that do not fit
// into `key` are left out. A text without a comma is the integer it reads as.
void EncodeNumericKey(std::string_view text, std::uint16_t integerDigits, std::uint16_t decimals,
                      std::span<std::uint8_t> key);

}  // namespace kv::v3
