// Text between Windows-1252 and QString, through the code-page tables of platform/base.
#include "vcl/qt/QtText.h"

#include "base/Cp1252.h"

namespace vcl {

QString ToQt(std::string_view cp1252) {
  std::u16string wide = base::Cp1252ToUtf16(cp1252);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string FromQt(const QString& text) {
  return base::Utf16ToCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                 static_cast<std::size_t>(text.size())));
}

}  // namespace vcl
