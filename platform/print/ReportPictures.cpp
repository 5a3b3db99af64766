// Pictures on a report's bands: the bytes of a picture placed into a control's rectangle, and
// the platform's image control printing the picture it holds.
#include <memory>

#include "print/PrintOutput.h"
#include "print/QuickReport.h"
#include "vcl/Picture.h"

namespace print {

void PrintPicture(PageRecorder& page, std::vector<std::uint8_t> bytes, double left, double top, double width,
                  double height, bool stretch, bool center) {
  if (bytes.empty()) return;
  ImageOp op;
  op.x1 = left, op.y1 = top, op.x2 = left + width, op.y2 = top + height;
  if (!stretch) {
    const double imageWidth = FormToMM(vcl::ImageWidth(bytes));
    const double imageHeight = FormToMM(vcl::ImageHeight(bytes));
    op.x1 = center ? left + (width - imageWidth) / 2 : left;
    op.y1 = center ? top + (height - imageHeight) / 2 : top;
    op.x2 = op.x1 + imageWidth;
    op.y2 = op.y1 + imageHeight;
    op.clipX1 = left, op.clipY1 = top, op.clipX2 = left + width, op.clipY2 = top + height;
    op.clipped = true;
  }
  op.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  page.Add(std::move(op));
}

namespace {

// The page draws image files; a metafile goes as the bitmap of its drawing.
std::vector<std::uint8_t> PrintableBytes(const vcl::EncodedImage& graphic) {
  if (graphic.kind != vcl::GraphicKind::Metafile) return graphic.bytes;
  vcl::TBitmap bitmap;
  bitmap.SetGraphic(graphic);
  return bitmap.Bytes();
}

}  // namespace

void PrintImageControl(ReportRun& run, const vcl::TImage& image, double bandLeft, double bandTop) {
  const vcl::TPicture& picture = *image.Picture();
  if (picture.Empty()) return;
  PrintPicture(run.recorder, PrintableBytes(picture.Graphic()), bandLeft + FormToMM(image.Left()),
               bandTop + FormToMM(image.Top()), FormToMM(image.Width()), FormToMM(image.Height()), image.Stretch(),
               image.Center());
}

}  // namespace print
