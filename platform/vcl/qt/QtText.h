// The one crossing of text between Windows-1252 (everything in the system) and QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vcl {

QString ToQt(std::string_view cp1252);
// Characters that Windows-1252 lacks become "?".
std::string FromQt(const QString& text);

}  // namespace vcl
