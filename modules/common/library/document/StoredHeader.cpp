// The stored header's reads and writes between saves (StoredHeader.h), on the profile's work
// file.
#include "library/document/StoredHeader.h"

#include <cstdint>

#include "library/Transaction.h"
#include "library/document/Work.h"
#include "sdk/Sql.h"
#include "startup/Services.h"

namespace kvmod::document {
// Named: the library is compiled in unity batches.
namespace storedheader {

std::int64_t Id(long long document) { return static_cast<std::int64_t>(document); }

// The header data file on the row of exactly that number (the nearest row never counts), on
// the field; false when there is none.
bool OnRow(const Profile& profile, long long document, const char* field) {
  kv4::Component* headers = Named(profile.headerFile);
  const std::string numberField = profile.Field("NUMMER");
  SetProperty("indexname", headers, numberField.c_str());
  SetProperty("order", headers, (std::string("FindePassenden ") + profile.headerRecord).c_str());
  SetProperty("field", headers, numberField.c_str());
  if (GetBoolProperty("eof", headers) == 1 || static_cast<long long>(GetFloatProperty("fieldvalue", headers)) != document)
    return false;
  SetProperty("field", headers, profile.Field(field).c_str());
  return true;
}

// Update <header> SET <field> = … Where <number> = document
sql::Statement UpdateHeader(const Profile& profile, const char* field) {
  sql::Statement update("Update ");
  update.Name(profile.headerTable).Sql(" SET ").Name(profile.Field(field)).Sql(" = ");
  return update;
}

void ForDocument(const Profile& profile, sql::Statement& statement, long long document) {
  statement.Sql(" Where ").Name(profile.Field("NUMMER")).Sql(" = ").Value(Id(document));
}

sql::Statement UpdatePositions(const Profile& profile, const char* field) {
  sql::Statement update("Update ");
  update.Name(profile.positionTable).Sql(" SET ").Name(profile.Field(field)).Sql(" = ");
  return update;
}

void ForPositionsOf(const Profile& profile, sql::Statement& statement, long long document) {
  statement.Sql(" Where ").Name(profile.Field("POSAUFTRAGSNUMMER")).Sql(" = ").Value(Id(document));
}

}  // namespace storedheader

using namespace storedheader;

std::optional<double> StoredNumber(const Profile& profile, long long document, const char* field) {
  if (!OnRow(profile, document, field)) return std::nullopt;
  return GetFloatProperty("fieldvalue", Named(profile.headerFile));
}

std::optional<std::string> StoredText(const Profile& profile, long long document, const char* field) {
  if (!OnRow(profile, document, field)) return std::nullopt;
  return Text(GetProperty("fieldtext", Named(profile.headerFile)));
}

void TransferDiscount(const Profile& profile, long long document, double discount, bool allPositions) {
  const Work work(profile);
  sql::Statement header = UpdateHeader(profile, "RABATT");
  header.Value(discount);
  ForDocument(profile, header, document);
  sql::Statement positions = UpdatePositions(profile, "POSRABATT");
  positions.Value(discount);
  ForPositionsOf(profile, positions, document);
  if (!allPositions) positions.Sql(" and ").Name(profile.Field("POSRABATT")).Sql(" = 0");
  kvlib::InTransaction(work.Alias(), [&] {
    work.Exec(header);
    work.Exec(positions);
  });
}

void TransferWeek(const Profile& profile, long long document, long long week) {
  const Work work(profile);
  sql::Statement header = UpdateHeader(profile, "KW");
  header.Value(static_cast<std::int64_t>(week));
  ForDocument(profile, header, document);
  sql::Statement positions = UpdatePositions(profile, "POSKW");
  positions.Value(static_cast<std::int64_t>(week));
  ForPositionsOf(profile, positions, document);
  kvlib::InTransaction(work.Alias(), [&] {
    work.Exec(header);
    work.Exec(positions);
  });
}

// A field written through the data file is stored at once, in the field's own type.
void CorrectStored(const Profile& profile, long long document, const char* field, const std::string& text) {
  if (OnRow(profile, document, field)) SetProperty("fieldtext", Named(profile.headerFile), text.c_str());
}

void CorrectStored(const Profile& profile, long long document, const char* field, double number) {
  if (OnRow(profile, document, field)) SetFloatProperty("fieldvalue", Named(profile.headerFile), number);
}

void DeleteDocument(const Profile& profile, long long document) {
  const Work work(profile);
  sql::Statement positions("Delete from ");
  positions.Name(profile.positionTable);
  ForPositionsOf(profile, positions, document);
  sql::Statement header("Delete from ");
  header.Name(profile.headerTable);
  ForDocument(profile, header, document);
  kvlib::InTransaction(work.Alias(), [&] {
    work.Exec(positions);
    work.Exec(header);
  });
}

long long NextBookingNumber(const Profile& profile) {
  const Work work(profile);
  const std::string field = profile.Field("BUCHUNGSNUMMER");
  // The highest is the first row of the numbers above 1 in descending order.
  sql::Statement select("Select max(");
  select.Name(field).Sql(") as HOECHSTE from ").Name(profile.headerTable).Sql(" where ").Name(field).Sql(" > 1");
  long long highest = 0;
  work.Rows(select, [&](kv4::Component* row) {
    SetProperty("field", row, "HOECHSTE");
    highest = static_cast<long long>(GetFloatProperty("fieldvalue", row));
  });
  return highest + 1;
}

}  // namespace kvmod::document
