#include "TestImages.h"

namespace vcltest {

namespace {
void Put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
}  // namespace

std::vector<std::uint8_t> MakeBmp(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  int rowBytes = (width * 3 + 3) & ~3;
  auto pixelBytes = static_cast<std::uint32_t>(rowBytes * height);
  std::vector<std::uint8_t> out{'B', 'M'};
  Put(out, 54 + pixelBytes, 4);
  Put(out, 0, 4);
  Put(out, 54, 4);
  Put(out, 40, 4);
  Put(out, static_cast<std::uint32_t>(width), 4);
  Put(out, static_cast<std::uint32_t>(height), 4);
  Put(out, 1, 2);
  Put(out, 24, 2);
  Put(out, 0, 4);
  Put(out, pixelBytes, 4);
  Put(out, 2835, 4);
  Put(out, 2835, 4);
  Put(out, 0, 4);
  Put(out, 0, 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) out.insert(out.end(), {b, g, r});
    for (int pad = width * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  return out;
}

std::vector<std::uint8_t> MakeIco(int width, int height) {
  int maskRow = ((width + 31) / 32) * 4;
  auto imageBytes = static_cast<std::uint32_t>(40 + width * height * 4 + maskRow * height);
  std::vector<std::uint8_t> out;
  Put(out, 0, 2);
  Put(out, 1, 2);  // an icon
  Put(out, 1, 2);  // one image
  out.push_back(static_cast<std::uint8_t>(width));
  out.push_back(static_cast<std::uint8_t>(height));
  Put(out, 0, 2);  // no palette
  Put(out, 1, 2);
  Put(out, 32, 2);
  Put(out, imageBytes, 4);
  Put(out, 22, 4);
  Put(out, 40, 4);
  Put(out, static_cast<std::uint32_t>(width), 4);
  Put(out, static_cast<std::uint32_t>(height * 2), 4);  // the colour and the mask
  Put(out, 1, 2);
  Put(out, 32, 2);
  for (int i = 0; i < 6; ++i) Put(out, 0, 4);
  for (int i = 0; i < width * height; ++i) out.insert(out.end(), {0x00, 0x80, 0x00, 0xFF});
  out.insert(out.end(), static_cast<std::size_t>(maskRow * height), 0);
  return out;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t c : bytes) {
    text += kDigits[c >> 4];
    text += kDigits[c & 15];
  }
  return text;
}

}  // namespace vcltest
