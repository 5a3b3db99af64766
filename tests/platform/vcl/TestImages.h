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
// Hex digits of bytes as a text form writes binary data.
std::string Hex(const std::vector<std::uint8_t>& bytes);

}  // namespace vcltest
