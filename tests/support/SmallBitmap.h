// Small bitmaps of 24 bits, for tests that hand a real picture file to a card or a report.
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

// A 24-bit bitmap of one colour.
inline std::string SolidBitmap(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const int row = (width * 3 + 3) / 4 * 4;
  std::string bmp = "BM";
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto put16 = [&](std::uint16_t v) {
    bmp += static_cast<char>(v & 0xFF);
    bmp += static_cast<char>(v >> 8);
  };
  put32(54 + row * height), put32(0), put32(54);
  put32(40), put32(width), put32(height), put16(1), put16(24), put32(0), put32(row * height), put32(3780),
      put32(3780), put32(0), put32(0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bmp += {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
    bmp.append(row - width * 3, '\0');
  }
  return bmp;
}

}  // namespace kvtest
