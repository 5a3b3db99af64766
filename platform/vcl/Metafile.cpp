// The metafile reader: checks the headers, then lets libwmf scan and play the records into
// its gd device, which hands the finished image to us as PNG bytes.
#include "vcl/Metafile.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "base/ByteReader.h"
#include "vcl/Exceptions.h"

namespace vcl {

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kHeaderSize = 18;
constexpr double kScreenDpi = 96;
// libwmf plays a placeable metafile in points.
constexpr double kPointsPerInch = 72;

bool PlaceableAt(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && base::ReadLe32(bytes.data()) == kPlaceableKey;
}

bool StandardHeaderAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (bytes.size() < at + kHeaderSize) return false;
  const std::uint8_t* p = bytes.data() + at;
  const std::uint16_t type = base::ReadLe16(p);
  const std::uint16_t version = base::ReadLe16(p + 4);
  return (type == 1 || type == 2) && base::ReadLe16(p + 2) == 9 && (version == 0x0100 || version == 0x0300);
}

// The placeable header's bounds, in logical units, and its units per inch.
struct Bounds {
  int width;
  int height;
  int unitsPerInch;
};

std::optional<Bounds> PlaceableBounds(std::span<const std::uint8_t> bytes) {
  if (!PlaceableAt(bytes)) return std::nullopt;
  const auto at = [&](std::size_t off) { return static_cast<std::int16_t>(base::ReadLe16(bytes.data() + off)); };
  return Bounds{std::abs(at(10) - at(6)), std::abs(at(12) - at(8)), base::ReadLe16(bytes.data() + 14)};
}

EInvalidGraphic Invalid() { return EInvalidGraphic("Ungültiges Bild"); }

// The records that carry a device-independent bitmap, with the bitmap's offset in their
// parameters where libwmf reads it.
struct DibRecord {
  std::uint16_t function;
  std::size_t offset;
};
constexpr DibRecord kDibRecords[] = {
    {0x0142, 4},   // DibCreatePatternBrush: style, colour use
    {0x0940, 16},  // DibBitBlt: raster operation, source and destination
    {0x0B41, 20},  // DibStretchBlt
    {0x0F43, 22},  // StretchDib
    {0x0D33, 18},  // SetDibToDev
};
constexpr std::size_t kDibBitBltWithoutBitmap = 18;  // its parameter bytes then

// Whether a bitmap's header describes pixels libwmf's bitmap reader can take from the bytes
// behind it: a header size it knows, a bounded size, a known depth and coding and, uncoded,
// every row present. The reader trusts what the header says.
bool SoundDib(std::span<const std::uint8_t> dib) {
  if (dib.size() < 12) return false;
  const std::uint8_t* p = dib.data();
  const std::uint32_t headerSize = base::ReadLe32(p);
  std::int64_t width = 0;
  std::int64_t height = 0;
  unsigned bits = 0;
  std::uint32_t coding = 0;
  std::uint32_t colours = 0;
  std::size_t entryBytes = 4;
  if (headerSize == 12) {  // the older core header
    width = base::ReadLe16(p + 4);
    height = base::ReadLe16(p + 6);
    bits = base::ReadLe16(p + 10);
    entryBytes = 3;
  } else {
    if (headerSize < 40 || headerSize > 124 || dib.size() < 40) return false;
    width = static_cast<std::int32_t>(base::ReadLe32(p + 4));
    height = std::abs(std::int64_t{static_cast<std::int32_t>(base::ReadLe32(p + 8))});  // negative: top-down
    bits = base::ReadLe16(p + 14);
    coding = base::ReadLe32(p + 16);
    colours = base::ReadLe32(p + 32);
  }
  if (width <= 0 || height <= 0 || width > kMaxMetafileSide || height > kMaxMetafileSide) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  const bool codingFits = coding == 0 || (coding == 1 && bits == 8) || (coding == 2 && bits == 4) ||
                          (coding == 3 && (bits == 16 || bits == 32));
  if (!codingFits) return false;
  if (bits <= 8 && colours > (1u << bits)) return false;
  if (bits <= 8 && colours == 0) colours = 1u << bits;
  const std::uint64_t masks = coding == 3 && headerSize == 40 ? 12 : 0;
  const std::uint64_t pixelsAt = headerSize + masks + std::uint64_t{colours} * entryBytes;
  if (pixelsAt > dib.size()) return false;
  if (coding == 1 || coding == 2) return true;  // run-length coded: the reader stops at the end
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  return rowBytes * static_cast<std::uint64_t>(height) <= dib.size() - pixelsAt;
}

// libwmf reads the records as they come; this walk checks first what it would trust: each
// record within the file and no larger than the header's largest, each bitmap sound. The
// file may end with its end record or at a record's end, as libwmf allows.
bool RecordsSound(std::span<const std::uint8_t> bytes, std::size_t at, std::uint32_t largest) {
  while (at < bytes.size()) {
    if (bytes.size() - at < 6) return false;
    const std::uint32_t words = base::ReadLe32(bytes.data() + at);
    const std::uint16_t function = base::ReadLe16(bytes.data() + at + 4);
    if (words == 3 && function == 0) return true;
    if (words < 3 || words - 3 > largest || words > (bytes.size() - at) / 2) return false;
    const std::span<const std::uint8_t> params = bytes.subspan(at + 6, (std::size_t{words} - 3) * 2);
    for (const DibRecord& r : kDibRecords) {
      if (r.function != function || (function == 0x0940 && params.size() == kDibBitBltWithoutBitmap)) continue;
      if (params.size() < r.offset || !SoundDib(params.subspan(r.offset))) return false;
    }
    at += std::size_t{words} * 2;
  }
  return true;
}

// libwmf loads a font for every file it plays, text or none. Its standard faces, in the
// Liberation files the system has for Arial, Times and Courier: a TrueType face loads in a
// fraction of the time of libwmf's own Type 1 faces, which stay for Symbol and Dingbats.
char kFontDir[] = "/usr/share/fonts/truetype/liberation2";
char* kFontDirs[] = {kFontDir, nullptr};
wmfMapping kFaces[] = {
    {const_cast<char*>("Times-Roman"), const_cast<char*>("LiberationSerif-Regular.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Times-Italic"), const_cast<char*>("LiberationSerif-Italic.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Times-Bold"), const_cast<char*>("LiberationSerif-Bold.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Times-BoldItalic"), const_cast<char*>("LiberationSerif-BoldItalic.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Helvetica"), const_cast<char*>("LiberationSans-Regular.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Helvetica-Oblique"), const_cast<char*>("LiberationSans-Italic.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Helvetica-Bold"), const_cast<char*>("LiberationSans-Bold.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Helvetica-BoldOblique"), const_cast<char*>("LiberationSans-BoldItalic.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Courier"), const_cast<char*>("LiberationMono-Regular.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Courier-Oblique"), const_cast<char*>("LiberationMono-Italic.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Courier-Bold"), const_cast<char*>("LiberationMono-Bold.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Courier-BoldOblique"), const_cast<char*>("LiberationMono-BoldItalic.ttf"), FT_ENCODING_NONE},
    {nullptr, nullptr, FT_ENCODING_NONE},
};

// libwmf's gd device draws a wide pen by stamping a brush of the pen's size at every point
// of a line, and a text's glyphs at their full size: a pen or a font of the picture's size
// and more takes minutes. The working copy's pens are narrowed to kWidestPen pixels and its
// fonts to the picture's larger side, in the logical units of the picture's scale.
constexpr double kWidestPen = 64;

void PutLe16(std::uint8_t* at, int value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void BoundPensAndFonts(std::vector<std::uint8_t>& bytes, std::size_t at, double pixelsPerUnit, double largestSide) {
  // Both fields hold 16 bits.
  const int widestPen = std::max(1, static_cast<int>(std::min(65535.0, kWidestPen / pixelsPerUnit)));
  const int largestFont = std::max(1, static_cast<int>(std::min(32767.0, largestSide / pixelsPerUnit)));
  while (bytes.size() - at >= 6) {  // the records are sound: RecordsSound walked them
    const std::uint32_t words = base::ReadLe32(bytes.data() + at);
    const std::uint16_t function = base::ReadLe16(bytes.data() + at + 4);
    if (words == 3 && function == 0) return;
    std::uint8_t* params = bytes.data() + at + 6;
    const std::size_t paramBytes = (std::size_t{words} - 3) * 2;
    if (function == 0x02FA && paramBytes >= 4 && base::ReadLe16(params + 2) > widestPen)  // CreatePenIndirect
      PutLe16(params + 2, widestPen);
    if (function == 0x02FB && paramBytes >= 4) {  // CreateFontIndirect: height, width
      for (std::uint8_t* size : {params, params + 2}) {
        const int value = static_cast<std::int16_t>(base::ReadLe16(size));
        if (std::abs(value) > largestFont) PutLe16(size, value < 0 ? -largestFont : largestFont);
      }
    }
    at += std::size_t{words} * 2;
  }
}

// libwmf keeps every allocation of one file with its handle and frees them with it.
struct Player {
  wmfAPI* api = nullptr;
  Player() = default;
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;
  ~Player() {
    if (api) wmf_api_destroy(api);
  }
};

int AppendPng(void* context, char* buffer, int length) {
  auto* png = static_cast<std::vector<std::uint8_t>*>(context);
  if (length > 0) png->insert(png->end(), buffer, buffer + length);
  return length;
}

}  // namespace

bool LooksLikeMetafile(std::span<const std::uint8_t> bytes) {
  return PlaceableAt(bytes) ? StandardHeaderAt(bytes, kPlaceableSize) : StandardHeaderAt(bytes, 0);
}

std::vector<std::uint8_t> RenderMetafile(std::span<const std::uint8_t> bytes) {
  if (!LooksLikeMetafile(bytes)) throw Invalid();
  const std::optional<Bounds> bounds = PlaceableBounds(bytes);
  if (bounds && (bounds->width == 0 || bounds->height == 0 || bounds->unitsPerInch == 0)) throw Invalid();
  // libwmf allocates the largest record the header names before it reads one; no record is
  // larger than the file.
  const std::size_t header = bounds ? kPlaceableSize : 0;
  const std::uint32_t largest = base::ReadLe32(bytes.data() + header + 12);
  if (std::uint64_t{largest} * 2 > bytes.size()) throw Invalid();
  if (!RecordsSound(bytes, header + kHeaderSize, largest)) throw Invalid();

  wmfAPI_Options options{};
  options.function = wmf_gd_function;
  options.fontdirs = kFontDirs;
  options.font.ps = kFaces;  // libwmf copies both
  constexpr unsigned long kFlags = WMF_OPT_FUNCTION | WMF_OPT_FONTDIRS | WMF_OPT_FONTMAP | WMF_OPT_IGNORE_NONFATAL |
                                   WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  Player player;
  if (wmf_api_create(&player.api, kFlags, &options) != wmf_E_None) throw Invalid();
  wmf_gd_t* device = WMF_GD_GetData(player.api);
  if ((device->flags & WMF_GD_SUPPORTS_PNG) == 0) throw Invalid();
  // libwmf reads the records from this copy when it scans and again when it plays.
  std::vector<std::uint8_t> working(bytes.begin(), bytes.end());
  if (wmf_mem_open(player.api, working.data(), static_cast<long>(working.size())) != wmf_E_None) throw Invalid();
  wmfD_Rect box{};
  if (wmf_scan(player.api, 0, &box) != wmf_E_None) throw Invalid();

  double width = 0;
  double height = 0;
  if (bounds) {
    // The bounds frame the picture, whatever part of them is drawn on.
    box.TL = {0, 0};
    box.BR = {static_cast<float>(bounds->width * kPointsPerInch / bounds->unitsPerInch),
              static_cast<float>(bounds->height * kPointsPerInch / bounds->unitsPerInch)};
    width = bounds->width * kScreenDpi / bounds->unitsPerInch;
    height = bounds->height * kScreenDpi / bounds->unitsPerInch;
  } else {
    unsigned int w = 0;
    unsigned int h = 0;
    if (wmf_display_size(player.api, &w, &h, kScreenDpi, kScreenDpi) != wmf_E_None) throw Invalid();
    width = w;
    height = h;
  }
  if (width <= 0 || height <= 0) throw Invalid();  // draws nothing
  const double scale = std::min({1.0, kMaxMetafileSide / width, kMaxMetafileSide / height});
  device->width = static_cast<unsigned int>(std::max(1L, std::lround(width * scale)));
  device->height = static_cast<unsigned int>(std::max(1L, std::lround(height * scale)));
  device->bbox = box;
  // Logical units: the bounds' or, without them, the device's of the drawing (libwmf's
  // default mapping takes one for the other).
  const double unitsWide = bounds ? bounds->width : box.BR.x - box.TL.x;
  const double unitsHigh = bounds ? bounds->height : box.BR.y - box.TL.y;
  if (unitsWide <= 0 || unitsHigh <= 0) throw Invalid();
  BoundPensAndFonts(working, header + kHeaderSize, std::max(device->width / unitsWide, device->height / unitsHigh),
                    std::max(device->width, device->height));

  std::vector<std::uint8_t> png;
  device->type = wmf_gd_png;
  device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
  device->sink.context = &png;
  device->sink.function = AppendPng;
  wmfD_Rect played{};
  if (wmf_play(player.api, 0, &played) != wmf_E_None || png.empty()) throw Invalid();
  return png;
}

}  // namespace vcl
