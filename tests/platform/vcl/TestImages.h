// Small image files made in memory for the picture tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vcltest {

// A 24-bit BMP file of width x height pixels, all of one colour.
std::vector<std::uint8_t> MakeBmp(int width, int height, std::uint8_t r = 0xFF, std::uint8_t g = 0, std::uint8_t b = 0);
// An icon file with one 32-bit image of width x height pixels, all of one colour.
std::vector<std::uint8_t> MakeIco(int width, int height);
// A Windows metafile whose frame is width x height logical units and which fills one
// rectangle of it in one colour (0x00BBGGRR) without an outline; placeable (the frame as its
// bounds, 96 units per inch) or with the standard header only. A text is written over the
// rectangle in black Arial as high as it.
struct WmfFill {
  int left, top, right, bottom;
  std::uint32_t color;
};
std::vector<std::uint8_t> MakeWmf(int width, int height, const WmfFill& fill, bool placeable = true,
                                  const std::string& text = {});
// A metafile of the records given (a function and its 16-bit parameters each) and the end
// record, with room for that many objects; its frame as above.
struct WmfRecord {
  std::uint16_t function;
  std::vector<int> params;
};
std::vector<std::uint8_t> MakeWmfOf(int width, int height, const std::vector<WmfRecord>& records, int objects,
                                    bool placeable = true);
// Hex digits of bytes as a text form writes binary data.
std::string Hex(const std::vector<std::uint8_t>& bytes);

}  // namespace vcltest
