// CaptureWindowBitmap over QWidget::render, which paints the widget and its visible
// children into an image the way the window shows them.
#include <QImage>
#include <QWidget>

#include "vcl/WindowCapture.h"
#include "vcl/qt/QtCanvas.h"
#include "vcl/qt/QtMirror.h"

namespace vcl {

std::unique_ptr<TBitmap> CaptureWindowBitmap(TControl& control, const TRect& rect) {
  auto bitmap = std::make_unique<TBitmap>();
  if (rect.Width() <= 0 || rect.Height() <= 0) return bitmap;
  QImage image(rect.Width(), rect.Height(), QImage::Format_RGB32);
  image.fill(Qt::black);
  control.HandleNeeded();
  if (control.HasHandle() && control.Showing()) {
    QWidget* w = static_cast<QtMirror&>(control.Mirror()).ClientWidget();
    w->render(&image, QPoint(0, 0), QRegion(rect.Left, rect.Top, rect.Width(), rect.Height()),
              QWidget::DrawWindowBackground | QWidget::DrawChildren);
  }
  SetImage(*bitmap, std::move(image));
  return bitmap;
}

}  // namespace vcl
