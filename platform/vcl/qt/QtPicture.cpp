// Decoding of picture bytes through the toolkit's image readers (BMP, JPEG, ICO), and of
// metafiles through the metafile reader's PNG.
#include <QImage>

#include <utility>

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

// The last metafile drawn: a picture is checked, measured and shown one step after the
// other, and libwmf plays the whole file for each.
QImage DrawMetafile(const std::vector<std::uint8_t>& bytes) {
  thread_local std::vector<std::uint8_t> lastBytes;
  thread_local QImage lastImage;
  if (bytes == lastBytes) return lastImage;
  QImage image;
  try {
    image = Decode(RenderMetafile(bytes));
  } catch (const EInvalidGraphic&) {
    // no drawing: a null image, as for any bytes the readers refuse
  }
  lastBytes = bytes;
  lastImage = image;
  return image;
}
}  // namespace

bool DecodesAsImage(const std::vector<std::uint8_t>& bytes) { return !Decode(bytes).isNull(); }
int ImageWidth(const std::vector<std::uint8_t>& bytes) { return Decode(bytes).width(); }
int ImageHeight(const std::vector<std::uint8_t>& bytes) { return Decode(bytes).height(); }

QImage ImageOf(const EncodedImage& image) {
  if (image.kind != GraphicKind::Metafile || image.Empty()) return Decode(image.bytes);
  return DrawMetafile(image.bytes);
}

void TBitmap::SetGraphic(const EncodedImage& image) {
  if (image.kind != GraphicKind::Metafile) return SetBytes(image.bytes);
  QImage drawn = ImageOf(image);
  if (drawn.isNull()) throw EInvalidGraphic("Ungültiges Bild");
  SetImage(*this, std::move(drawn));
}

bool DecodesAsGraphic(const EncodedImage& image) { return !ImageOf(image).isNull(); }
int GraphicWidth(const EncodedImage& image) { return ImageOf(image).width(); }
int GraphicHeight(const EncodedImage& image) { return ImageOf(image).height(); }

}  // namespace vcl
