// TClipboard over the toolkit's clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "vcl/Clipbrd.h"
#include "vcl/Forms.h"
#include "vcl/qt/QtText.h"

namespace vcl {

// Reads and writes the system clipboard as text or as raw bytes under a MIME type, through one
// shared object made on first use; each call runs Initialize first, as
// QGuiApplication::clipboard() needs a live application object.
TClipboard& Clipboard() {
  static TClipboard clipboard;
  return clipboard;
}

std::string TClipboard::AsText() const {
  Application().Initialize();
  return FromQt(QGuiApplication::clipboard()->text());
}

void TClipboard::SetAsText(const std::string& text) {
  Application().Initialize();
  QGuiApplication::clipboard()->setText(ToQt(text));
}

std::vector<std::uint8_t> TClipboard::AsFormat(const std::string& mimeType) const {
  Application().Initialize();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr) return {};
  // A format the clipboard lacks gives an empty array, so the caller gets an empty vector here as
  // well.
  const QByteArray bytes = data->data(QString::fromLatin1(mimeType.c_str()));
  return {bytes.begin(), bytes.end()};
}

void TClipboard::SetAsFormat(const std::string& mimeType, const std::vector<std::uint8_t>& bytes) {
  Application().Initialize();
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(mimeType.c_str()),
                QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  // The clipboard takes ownership of data and drops its earlier content, text included.
  QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace vcl
