// Windows metafiles (WMF) drawn into pixels through libwmf. A picture keeps the metafile's
// bytes as they came; this reader makes the image that shows them. Not here: enhanced
// metafiles (EMF), and writing metafiles. libwmf's headers stay in Metafile.cpp.
//
// The file, little-endian, as the reader checks it before libwmf plays it:
//   placeable header (optional)  off 0  4  key 9AC6CDD7   off 6  2x4  bounds left, top,
//                                right, bottom (logical units)   off 14  2  units per inch
//                                22 bytes, then the standard header
//   standard header              off 0  2  type 1 (memory) or 2 (disk)   off 2  2  size 9
//                                (words)   off 4  2  version 0100 or 0300   off 12  4  the
//                                largest record (words); 18 bytes
//   records                      off 0  4  size in words (at least 3)   off 4  2  function;
//                                the record of size 3 and function 0 ends the file; the
//                                bitmap records' bitmaps (header, colours, rows) are checked
//                                too, since libwmf's bitmap reader believes their headers
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vcl {

// Whether the bytes begin like a metafile: the placeable key, or a standard header.
[[nodiscard]] bool LooksLikeMetafile(std::span<const std::uint8_t> bytes);

// The metafile's drawing as a PNG file. A placeable metafile is drawn at its bounds'
// size on a 96 dots-per-inch screen, one without that header at the size of what it draws;
// a drawing larger than kMaxMetafileSide on a side is scaled down to fit. Raises
// EInvalidGraphic ("Ungültiges Bild") for bytes libwmf cannot play or should not be given;
// libwmf reports nothing itself.
std::vector<std::uint8_t> RenderMetafile(std::span<const std::uint8_t> bytes);

inline constexpr int kMaxMetafileSide = 4096;

}  // namespace vcl
