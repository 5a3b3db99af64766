// A PNG the test driver's "capture" wrote, decoded through the class library's bitmap: its
// size and the colours of its pixels, for checks on what a window showed (never a whole
// image compared, which the fonts would break).
#pragma once

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "vcl/Canvas.h"
#include "vcl/Picture.h"

namespace kvtest {

class CapturedImage {
public:
  explicit CapturedImage(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!bytes.empty()) m_bitmap.SetBytes(std::move(bytes));
  }
  int Width() const { return m_bitmap.Width(); }
  int Height() const { return m_bitmap.Height(); }
  // As RGB, red in the low byte (the class library's colours).
  vcl::TColor Pixel(int x, int y) { return m_bitmap.Canvas()->Pixel(x, y); }
  // The colour most pixels of the rectangle (right and bottom excluded) have: a window's
  // ground beneath its texts.
  vcl::TColor CommonColor(int left, int top, int right, int bottom) {
    std::map<vcl::TColor, int> counts;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) ++counts[Pixel(x, y)];
    vcl::TColor common{};
    int most = -1;
    for (const auto& [color, count] : counts)
      if (count > most) common = color, most = count;
    return common;
  }

private:
  vcl::TBitmap m_bitmap;
};

}  // namespace kvtest
