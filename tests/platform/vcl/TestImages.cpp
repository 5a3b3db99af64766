#include "TestImages.h"

#include <algorithm>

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

namespace {
// Text as 16-bit parameters: two characters a word, padded with a zero.
std::vector<int> TextWords(const std::string& text) {
  std::vector<int> words;
  for (std::size_t i = 0; i < text.size(); i += 2)
    words.push_back(static_cast<std::uint8_t>(text[i]) | (i + 1 < text.size() ? static_cast<std::uint8_t>(text[i + 1]) << 8 : 0));
  return words;
}
}  // namespace

std::vector<std::uint8_t> MakeWmfOf(int width, int height, const std::vector<WmfRecord>& records, int objects,
                                    bool placeable) {
  std::vector<std::uint8_t> body;
  std::uint32_t largest = 3;
  for (const WmfRecord& r : records) {
    const auto words = static_cast<std::uint32_t>(3 + r.params.size());
    Put(body, words, 4);
    Put(body, r.function, 2);
    for (int p : r.params) Put(body, static_cast<std::uint32_t>(p), 2);
    largest = std::max(largest, words);
  }
  Put(body, 3, 4);  // the end
  Put(body, 0, 2);
  std::vector<std::uint8_t> out;
  if (placeable) {
    const std::uint16_t words[] = {0xCDD7, 0x9AC6, 0, 0, 0, static_cast<std::uint16_t>(width),
                                   static_cast<std::uint16_t>(height), 96, 0, 0};
    std::uint16_t checksum = 0;
    for (std::uint16_t w : words) {
      Put(out, w, 2);
      checksum ^= w;
    }
    Put(out, checksum, 2);
  }
  Put(out, 1, 2);  // in memory
  Put(out, 9, 2);  // header words
  Put(out, 0x0300, 2);
  Put(out, static_cast<std::uint32_t>((18 + body.size()) / 2), 4);
  Put(out, static_cast<std::uint32_t>(objects), 2);
  Put(out, largest, 4);
  Put(out, 0, 2);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<std::uint8_t> MakeWmf(int width, int height, const WmfFill& fill, bool placeable, const std::string& text) {
  std::vector<WmfRecord> records{
      {0x020B, {0, 0}},           // SetWindowOrg (y, x)
      {0x020C, {height, width}},  // SetWindowExt (y, x)
      {0x02FC, {0, static_cast<int>(fill.color & 0xFFFF), static_cast<int>(fill.color >> 16), 0}},  // a solid brush
      {0x012D, {0}},              // SelectObject
      {0x02FA, {5, 0, 0, 0, 0}},  // CreatePenIndirect: PS_NULL
      {0x012D, {1}},
      {0x041B, {fill.bottom, fill.right, fill.top, fill.left}},  // Rectangle
  };
  if (text.empty()) return MakeWmfOf(width, height, records, 2, placeable);
  // CreateFontIndirect: -height (the character height), width, escapement, orientation,
  // weight 400, then italic to pitch as bytes, then the face name in 32 bytes.
  std::vector<int> font{-(fill.bottom - fill.top), 0, 0, 0, 400, 0, 0, 0, 0};
  std::string face = "Arial";
  face.resize(32, '\0');
  for (int w : TextWords(face)) font.push_back(w);
  std::vector<int> textOut{static_cast<int>(text.size())};
  for (int w : TextWords(text)) textOut.push_back(w);
  textOut.push_back(fill.top);
  textOut.push_back(fill.left);
  records.insert(records.end(), {{0x02FB, font}, {0x012D, {2}}, {0x0102, {1}},  // SetBkMode: transparent
                                 {0x0521, textOut}});                          // TextOut: count, text, y, x
  return MakeWmfOf(width, height, records, 3, placeable);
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
