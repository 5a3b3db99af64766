// rastkonv: the thin-client server's picture converter. Reads a bitmap file and writes it as
// a JPEG file of the given size:
//   rastkonv <bitmap> <jpeg> <width> <height>
// Exit status 0 when the JPEG is written; 1 with a German line on standard error otherwise
// (a wrong call, a file that is no picture, a JPEG that cannot be written).
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

bool ReadSize(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && value > 0 && value <= 32767;
}

int Fail(const char* why) {
  std::fprintf(stderr, "rastkonv: %s\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return Fail("Aufruf: rastkonv <Bitmap> <JPEG> <Breite> <Höhe>");
  int width = 0, height = 0;
  if (!ReadSize(argv[3], width) || !ReadSize(argv[4], height)) return Fail("Breite und Höhe müssen Zahlen über 0 sein");
  // The image plug-ins come with the application object; no window is shown.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication application(argc, argv);
  QImage image;
  if (!image.load(QString::fromLocal8Bit(argv[1]), "BMP")) return Fail("die Bitmap-Datei kann nicht gelesen werden");
  const QImage sized = image.size() == QSize(width, height)
                           ? image
                           : image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (!sized.save(QString::fromLocal8Bit(argv[2]), "JPEG", 90)) return Fail("die JPEG-Datei kann nicht geschrieben werden");
  return 0;
}
