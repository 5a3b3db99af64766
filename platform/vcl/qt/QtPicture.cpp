// Decoding of picture bytes through the toolkit's image readers (BMP, JPEG, ICO), and of
// metafiles through the metafile reader's PNG.
#include <QImage>

#include "vcl/Exceptions.h"
#include "vcl/Metafile.h"
#include "vcl/Picture.h"
#include "vcl/qt/QtCanvas.h"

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

QImage ImageOf(const EncodedImage& image) {
  if (image.kind != GraphicKind::Metafile || image.Empty()) return Decode(image.bytes);
  try {
    return Decode(RenderMetafile(image.bytes));
  } catch (const EInvalidGraphic&) {
    return {};  // no drawing: a null image, as for any bytes the readers refuse
  }
}

bool DecodesAsGraphic(const EncodedImage& image) { return !ImageOf(image).isNull(); }
int GraphicWidth(const EncodedImage& image) { return ImageOf(image).width(); }
int GraphicHeight(const EncodedImage& image) { return ImageOf(image).height(); }

}  // namespace vcl
