// The header write of a save (Header.h). Statements run on the profile's work file, every value
// quoted, in one transaction on the position table's alias, which the header and the
// addressees share.
#include "library/document/Header.h"

#include "library/Transaction.h"
#include "library/document/Work.h"
#include "sdk/Sql.h"
#include "startup/Services.h"

namespace kvmod::document {
namespace {

// Through the data file: the row of that number overwritten, else a new one.
void WriteByTable(const Profile& profile, long long document) {
  // The property order matters: the index is chosen before the search, and the field has to be
  // selected before fieldvalue is read.
  kv4::Component* headers = Named(profile.headerFile);
  const std::string numberField = profile.Field("NUMMER");
  const std::string record = profile.headerRecord;
  SetProperty("indexname", headers, numberField.c_str());
  SetProperty("order", headers, ("FindePassenden " + record).c_str());
  SetProperty("field", headers, numberField.c_str());
  // Landing on a row is not enough. Its number must equal document, otherwise a row with another
  // number would be overwritten instead of a new one being added.
  const bool found = GetBoolProperty("eof", headers) != 1 &&
                     static_cast<long long>(GetFloatProperty("fieldvalue", headers)) == document;
  SetProperty("order", headers, ((found ? "SchreibeAus " : "SchreibeNeuAus ") + record).c_str());
}

void WriteBySql(const Profile& profile, const Work& work, long long document) {
  // The delete has to run before the write, or it would remove the new row as well. When no row
  // has this number it removes nothing and the save simply adds one.
  sql::Statement remove("Delete from ");
  remove.Name(profile.headerTable).Sql(" Where ").Name(profile.Field("NUMMER")).Sql(" = ");
  remove.Value(static_cast<std::int64_t>(document));
  work.Exec(remove);
  kv4::Component* headers = Named(profile.headerFile);
  SetProperty("indexname", headers, profile.Field("NUMMER").c_str());
  SetProperty("order", headers, (std::string("SchreibeNeuAus ") + profile.headerRecord).c_str());
}

// Two statements, because the budget carries a condition of its own that must not hold back the
// turnover and the date of the last order. Those two are written even when the change is 0.
void MoveAddresseeOn(const Profile& profile, const Work& work, const AddresseeUpdate& update) {
  const auto number = static_cast<std::int64_t>(update.number);
  sql::Statement turnover("Update ");
  turnover.Name(profile.addresseeTable).Sql(" SET ").Name(profile.AddresseeField("UMSATZ")).Sql(" = ");
  turnover.Name(profile.AddresseeField("UMSATZ")).Sql(" + ").Value(update.change.turnover).Sql(", ");
  turnover.Name(profile.AddresseeField("LTZAUFTRAG")).Sql(" = ").Value(update.lastOrder);
  turnover.Sql(" Where ").Name(profile.AddresseeField("NUMMER")).Sql(" = ").Value(number);
  work.Exec(turnover);
  // TurnoverChange yields exactly 0 here for a delivery note that keeps the budget, for instance,
  // and the second statement is then not needed.
  if (update.change.budget == 0) return;
  sql::Statement budget("Update ");
  budget.Name(profile.addresseeTable).Sql(" SET ").Name(profile.AddresseeField("BUDGET")).Sql(" = ");
  budget.Name(profile.AddresseeField("BUDGET")).Sql(" + ").Value(update.change.budget);
  budget.Sql(" Where ").Name(profile.AddresseeField("NUMMER")).Sql(" = ").Value(number);
  // Tests the stored budget, not the change: a row at 0 stays at 0. In SQL a NULL does not satisfy
  // this comparison either, so such a row is left alone too.
  budget.Sql(" and ").Name(profile.AddresseeField("BUDGET")).Sql(" <> 0");
  work.Exec(budget);
}

}  // namespace

void WriteHeader(const Profile& profile, long long document, bool byTable,
                 const std::optional<AddresseeUpdate>& addressee,
                 const std::function<void(const std::string& alias)>& alongside) {
  // The alias is read once before the transaction opens, and the same one is handed to alongside,
  // so its statements join this transaction.
  const Work work(profile);
  const std::string alias = work.Alias();
  kvlib::InTransaction(alias, [&] {
    if (byTable) WriteByTable(profile, document);
    else WriteBySql(profile, work, document);
    if (addressee) MoveAddresseeOn(profile, work, *addressee);
    // The default argument is an empty function, which tests as false. When given, it runs last,
    // after the header and the addressee have been written.
    if (alongside) alongside(alias);
  });
}

// Uses the same statements as WriteHeader but opens no transaction itself. Called outside one, the
// turnover and the budget would be two separate changes.
void MoveAddressee(const Profile& profile, const AddresseeUpdate& update) {
  MoveAddresseeOn(profile, Work(profile), update);
}

std::optional<AddresseeBudget> StoredBudget(const Profile& profile, long long number) {
  const Work work(profile);
  sql::Statement select("Select ");
  select.Name(profile.AddresseeField("NAME")).Sql(", ").Name(profile.AddresseeField("BUDGET")).Sql(" from ");
  select.Name(profile.addresseeTable).Sql(" Where ").Name(profile.AddresseeField("NUMMER")).Sql(" = ");
  select.Value(static_cast<std::int64_t>(number));
  std::optional<AddresseeBudget> found;
  work.Rows(select, [&](kv4::Component* row) {
    // The component reads one selected field at a time, so each read needs its own field setting
    // directly before it.
    SetProperty("field", row, profile.AddresseeField("NAME").c_str());
    AddresseeBudget stored{Text(GetProperty("fieldtext", row)), 0};
    SetProperty("field", row, profile.AddresseeField("BUDGET").c_str());
    stored.budget = GetFloatProperty("fieldvalue", row);
    // Keeps the first row if several carry the number; with no row the optional stays empty.
    if (!found) found = stored;
  });
  return found;
}

}  // namespace kvmod::document
