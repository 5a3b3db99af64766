// The lines of the address exports as functions of texts: the plain address list Kunden.TXT
// (six values, each followed by ";") and the parcel-service file GEPARD.TXT (fields between
// "|", two bars after the street, one at the end). A separator inside a value would shift the
// fields for the program that reads the file, so it becomes a neighbour that cannot: ";" a
// ",", "|" a "/". Nothing here calls a service; lines end without CR LF (the writer adds it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvlib::exports {

// The value with every `separator` replaced by `stand_in`.
std::string WithoutSeparator(std::string_view value, char separator, char standIn);

struct PlainAddress {
  std::string name;
  std::string department;
  std::string contact;  // the first contact person, empty when there is none
  std::string street;
  std::string postcode;
  std::string town;
};
std::string PlainAddressLine(const PlainAddress& address);

struct ParcelAddress {
  std::int64_t number = 0;
  std::string searchCode;
  std::string name;
  std::string department;
  std::string street;
  std::string postcode;
  std::string town;
};
std::string GepardLine(const ParcelAddress& address);

// The lines of an e-mail list: every non-empty address on its own line, or (joined) all on one
// line between ", " (none with no address); duplicates stay.
std::vector<std::string> EmailListLines(const std::vector<std::string>& addresses, bool joined);

}  // namespace kvlib::exports
