// Decoding of picture bytes through the toolkit's image readers (BMP, JPEG, ICO).
#include <QImage>

#include "vcl/Picture.h"

namespace vcl {

namespace {
QImage Decode(const std::vector<std::uint8_t>& bytes) {
  QImage image;
  if (!bytes.empty()) image.loadFromData(bytes.data(), static_cast<int>(bytes.size()));
  return image;
}
}  // namespace

bool DecodesAsImage(const std::vector<std::uint8_t>& bytes) { return !Decode(bytes).isNull(); }
int ImageWidth(const std::vector<std::uint8_t>& bytes) { return Decode(bytes).width(); }
int ImageHeight(const std::vector<std::uint8_t>& bytes) { return Decode(bytes).height(); }

}  // namespace vcl
