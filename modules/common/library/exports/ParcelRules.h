// The consignee lines of the parcel-service programs as functions of texts: DPD-DELI.TXT (15
// fields between ";"), TOV-KUNDEN.TXT (286 fixed columns), DPD-BEG.TXT (10 fields, some of fixed
// width) and UPS-EMPF.TXT (8 quoted fields). The country comes from the postcode's letters; a
// separator inside a value would shift the fields, so ";" becomes "," and '"' becomes "'".
// Nothing here calls a service; lines end without CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvlib::exports {

// The postcode's letters upper-cased: A to Z, Ä, Ö, Ü, ß and the blank, nothing else.
std::string PostcodeLetters(std::string_view postcode);
// The postcode's digits, at most the first nine; "0" when it holds none.
std::string PostcodeDigits(std::string_view postcode);
// The 39 country marks the DELISprint import knows.
bool DelisprintCountry(std::string_view code);

struct ParcelCustomer {
  std::int64_t number = 0;
  std::string name;
  std::string department;
  std::string street;
  std::string postcode;
  std::string town;
  std::string phone;
  std::string fax;
  std::string email;
};

// The DELISprint country and postcode: "NL-" and then "NL" in front (case counts) are the
// Netherlands and leave the rest of the postcode; a country not in the list is "ROW".
struct CountryAndPostcode {
  std::string country;
  std::string postcode;
};
CountryAndPostcode DelisprintAddress(std::string_view postcode);

std::string DelisprintLine(const ParcelCustomer& c);
std::string HeidlerLine(const ParcelCustomer& c);
std::string BegLine(const ParcelCustomer& c);
std::string UpsLine(const ParcelCustomer& c);

}  // namespace kvlib::exports
