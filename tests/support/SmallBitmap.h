// A 2 × 1 bitmap of 24 bits, for tests that hand a real picture file to a card.
#pragma once

#include <cstdint>
#include <string>

namespace kvtest {

inline std::string SmallBitmap() {
  std::string bmp = "BM";
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto put16 = [&](std::uint16_t v) {
    bmp += static_cast<char>(v & 0xFF);
    bmp += static_cast<char>(v >> 8);
  };
  put32(62); put32(0); put32(54);
  put32(40); put32(2); put32(1); put16(1); put16(24); put32(0); put32(8); put32(2835); put32(2835); put32(0); put32(0);
  bmp += std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);
  return bmp;
}

}  // namespace kvtest
