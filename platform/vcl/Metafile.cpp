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
  if (std::uint64_t{base::ReadLe32(bytes.data() + header + 12)} * 2 > bytes.size()) throw Invalid();

  wmfAPI_Options options{};
  options.function = wmf_gd_function;
  constexpr unsigned long kFlags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  Player player;
  if (wmf_api_create(&player.api, kFlags, &options) != wmf_E_None) throw Invalid();
  wmf_gd_t* device = WMF_GD_GetData(player.api);
  if ((device->flags & WMF_GD_SUPPORTS_PNG) == 0) throw Invalid();
  // libwmf only reads the buffer it is given.
  if (wmf_mem_open(player.api, const_cast<unsigned char*>(bytes.data()), static_cast<long>(bytes.size())) != wmf_E_None)
    throw Invalid();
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
