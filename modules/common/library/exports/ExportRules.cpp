// The export lines (ExportRules.h).
#include "library/exports/ExportRules.h"

#include <initializer_list>

namespace kvlib::exports {

namespace {

// Every value followed by the separator, so that the line ends in one.
std::string Terminated(std::initializer_list<std::string_view> values, char separator, char standIn) {
  std::string line;
  for (std::string_view value : values) {
    line += WithoutSeparator(value, separator, standIn);
    line += separator;
  }
  return line;
}

}  // namespace

std::string WithoutSeparator(std::string_view value, char separator, char standIn) {
  std::string text(value);
  for (char& c : text)
    if (c == separator) c = standIn;
  return text;
}

std::string PlainAddressLine(const PlainAddress& a) {
  return Terminated({a.name, a.department, a.contact, a.street, a.postcode, a.town}, ';', ',');
}

// The empty sixth field stands between street and postcode.
std::string GepardLine(const ParcelAddress& a) {
  const std::string number = std::to_string(a.number);
  return Terminated({number, a.searchCode, a.name, a.department, a.street, "", a.postcode, a.town}, '|', '/');
}

std::vector<std::string> EmailListLines(const std::vector<std::string>& addresses, bool joined) {
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& address : addresses) {
    if (address.empty()) continue;
    if (!joined) {
      lines.push_back(address);
      continue;
    }
    line += (line.empty() ? "" : ", ") + address;
  }
  if (joined && !line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace kvlib::exports
