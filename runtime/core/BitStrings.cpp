// Bit tests and the "0"/"1" texts of 16-bit words and bytes, highest bit first.
#include "core/StrUtils.h"

namespace kv {

bool BitIsSet(int bit, std::uint16_t word) {
  if (bit < 0 || bit > 15) return false;
  return (word & (1u << bit)) != 0;
}

std::string WordToBitString(std::uint16_t word) {
  std::string bits(16, '0');
  for (int i = 0; i < 16; ++i)
    if (word & (1u << (15 - i))) bits[i] = '1';
  return bits;
}

std::string ByteToBitString(std::uint8_t byte) {
  std::string bits(8, '0');
  for (int i = 0; i < 8; ++i)
    if (byte & (1u << (7 - i))) bits[i] = '1';
  return bits;
}

}  // namespace kv
