// Stored procedures and generators through ordinary statements.
#include "db/firebird/Procedure.h"

#include "db/firebird/Error.h"
#include "db/firebird/Statement.h"

namespace db::fb {

namespace {

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::string StoredName(std::string_view name) {
  auto refuse = [&]() -> Error { return Error("\"" + std::string(name) + "\" ist kein gültiger Name"); };
  // Firebird 3 keeps at most 31 bytes of a name.
  if (name.empty() || name.size() > 31) throw refuse();
  std::string stored;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool other = (c >= '0' && c <= '9') || c == '_' || c == '$';
    if (!letter && (i == 0 || !other)) throw refuse();
    stored += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return stored;
}

ProcedureInfo DescribeProcedure(Connection& connection, Transaction& transaction,
                                std::string_view name) {
  const std::string stored = StoredName(name);
  Statement exists(connection, transaction,
                   "SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = ? AND RDB$PACKAGE_NAME IS NULL");
  exists.Execute(transaction, {stored});
  if (!exists.Fetch()) throw Error("Gespeicherte Prozedur \"" + stored + "\" existiert nicht");

  Statement params(connection, transaction,
                   "SELECT RDB$PARAMETER_NAME, RDB$PARAMETER_TYPE FROM RDB$PROCEDURE_PARAMETERS "
                   "WHERE RDB$PROCEDURE_NAME = ? AND RDB$PACKAGE_NAME IS NULL "
                   "ORDER BY RDB$PARAMETER_TYPE, RDB$PARAMETER_NUMBER");
  params.Execute(transaction, {stored});
  ProcedureInfo info;
  while (params.Fetch()) {
    const Row& row = params.CurrentRow();
    std::string paramName = TrimRight(std::get<std::string>(row[0]));
    (std::get<std::int64_t>(row[1]) == 0 ? info.inputs : info.outputs).push_back(std::move(paramName));
  }
  return info;
}

Row ExecuteProcedure(Connection& connection, Transaction& transaction, std::string_view name,
                     const std::vector<Value>& inputs) {
  std::string sql = "EXECUTE PROCEDURE \"" + StoredName(name) + "\"";
  for (std::size_t i = 0; i < inputs.size(); ++i) sql += i == 0 ? " ?" : ", ?";
  Statement statement(connection, transaction, sql);
  statement.Execute(transaction, inputs);
  return statement.CurrentRow();
}

std::int64_t NextGeneratorValue(Connection& connection, Transaction& transaction,
                                std::string_view name, std::int64_t step) {
  Statement statement(connection, transaction,
                      "SELECT GEN_ID(\"" + StoredName(name) + "\", " + std::to_string(step) +
                          ") FROM RDB$DATABASE");
  statement.Execute(transaction);
  if (!statement.Fetch()) throw Error("Generator \"" + StoredName(name) + "\" liefert keinen Wert");
  return std::get<std::int64_t>(statement.CurrentRow()[0]);
}

}  // namespace db::fb
