// TClipboard over the toolkit's clipboard.
#include <QClipboard>
#include <QGuiApplication>

#include "vcl/Clipbrd.h"
#include "vcl/Forms.h"
#include "vcl/qt/QtText.h"

namespace vcl {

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

}  // namespace vcl
