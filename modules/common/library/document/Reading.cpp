// Reading a stored header and the document lists' from-clauses (Reading.h).
#include "library/document/Reading.h"

#include "library/document/Work.h"

namespace kvmod::document {

long long NumberOfRow(const Profile& profile, const char* dataFile) {
  kv4::Component* file = Named(dataFile);
  if (GetBoolProperty("eof", file) == 1) return 0;
  SetProperty("field", file, profile.Field("NUMMER").c_str());
  return static_cast<long long>(GetFloatProperty("fieldvalue", file));
}

bool ReadHeader(const Profile& profile, long long document) {
  kv4::Component* headers = Named(profile.headerFile);
  const std::string record = profile.headerRecord;
  const std::string numberField = profile.Field("NUMMER");
  // The record's number is the key the data file searches by.
  SetProperty("indexname", headers, numberField.c_str());
  SetFloatField(numberField.c_str(), static_cast<double>(document));
  SetProperty("order", headers, ("FindePassenden " + record).c_str());
  SetProperty("field", headers, numberField.c_str());
  const bool found = GetBoolProperty("eof", headers) != 1 &&
                     static_cast<long long>(GetFloatProperty("fieldvalue", headers)) == document;
  if (!found) return false;
  SetProperty("order", headers, ("Lesein " + record).c_str());
  return true;
}

std::string DocumentListFrom(const Profile& profile, long long customer, const char* codeField, long long code) {
  std::string from = std::string(" from ") + profile.headerTable;
  const char* joint = " where ";
  if (customer != 0) {
    from += joint + profile.Field("KUNDENNUMMER") + " = " + std::to_string(customer);
    joint = " and ";
  }
  if (codeField != nullptr) from += joint + profile.Field(codeField) + "= " + std::to_string(code);
  return from + " order by " + profile.Field("DATUM") + " desc";
}

}  // namespace kvmod::document
