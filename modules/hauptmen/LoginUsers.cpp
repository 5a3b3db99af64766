// The login's user rows (LoginUsers.h).
#include "LoginUsers.h"

#include <cmath>

#include "library/LibraryHandles.h"
#include "library/ProtabRow.h"
#include "startup/Services.h"

using namespace kvmod;

namespace hauptmen {
namespace {

// The field stays selected on PROTAB_Datei afterwards, so code that reads another value, such as
// the number, has to set "field" again first.
std::string RowFieldText(const char* field) {
  SetProperty("field", kvlib::PROTAB_Datei, field);
  return kvlib::TextOf(GetProperty("fieldtext", kvlib::PROTAB_Datei));
}

// Opens PROTAB_Datei when it is closed. FindUserRow calls this for that effect alone and drops the
// alias.
std::string UsersAlias() {
  if (GetBoolProperty("active", kvlib::PROTAB_Datei) != 1) SetBoolProperty("active", kvlib::PROTAB_Datei, 1);
  return kvlib::TextOf(GetProperty("databasename", kvlib::PROTAB_Datei));
}

// Whether the select finds a row; the work file is closed again.
bool SelectFindsRow(const std::string& alias, const char* sql) {
  SetBoolProperty("active", kvlib::SQL_Datei, 0);
  SetProperty("databasename", kvlib::SQL_Datei, alias.c_str());
  SetProperty("sqlselect", kvlib::SQL_Datei, sql);
  // The result is kept before the work file is closed, because eof is read from the open select.
  const bool found = GetBoolProperty("eof", kvlib::SQL_Datei) != 1;
  SetBoolProperty("active", kvlib::SQL_Datei, 0);
  return found;
}

// A parameter's value is an SQL literal, bound as a value: a text in quotes, its quotes
// doubled.
void QueryParameter(const char* name, const std::string& literal) {
  SetProperty("paramname", kvlib::SQL_Query, name);
  SetProperty("paramvalue", kvlib::SQL_Query, literal.c_str());
}

// For example, O'Neil becomes 'O''Neil', so a quote in the text cannot end the literal early.
std::string TextLiteral(const std::string& text) {
  std::string literal = "'";
  for (const char c : text) {
    literal += c;
    if (c == '\'') literal += c;
  }
  return literal + "'";
}

void ExecuteOnUsers(const std::string& alias, const char* sql) {
  SetProperty("databasename", kvlib::SQL_Query, alias.c_str());
  SetProperty("sqlexec", kvlib::SQL_Query, sql);
}

// The query keeps its parameters: none of them stays behind with a hash in it.
void ForgetParameters() {
  // NULL goes in without quotes, so it is the SQL null and not a four-letter text. The parameter
  // nr is left as it is, since it holds only a row number.
  for (const char* name : {"hash", "name"}) QueryParameter(name, "NULL");
}

// Shared by AnyLoginName and WriteFirstUser, so the form's choice and the later recheck apply the
// same test.
constexpr const char* kAnyLoginName = "Select PROTAB_NUMMER from PROTAB where PROTAB_USERBENUTZERNAME <> ''";

}  // namespace

UserRow FindUserRow(const std::string& name) {
  UserRow row;
  // Set before the length check, so the index is in place even when the name is rejected. A name
  // of 20 characters is still searched, one of 21 is not.
  SetProperty("indexname", kvlib::PROTAB_Datei, "PROTAB_USERBENUTZERNAME");
  if (name.empty() || name.size() > kLoginNameWidth) return row;
  UsersAlias();
  // The record field carries the search key into the order below. It is then overwritten with the
  // name of the row reached, even on a miss.
  SetCharField("protab_userbenutzername", name.c_str());
  SetProperty("order", kvlib::PROTAB_Datei, "FindePassenden PROTAB_Satz");
  const std::string reached = RowFieldText("PROTAB_USERBENUTZERNAME");
  SetCharField("protab_userbenutzername", reached.c_str());
  // The search may stop at a neighbouring row, so only an identical name counts: "meier" that
  // lands on "Meier" is not found.
  if (reached != name) return row;
  row.found = true;
  SetProperty("field", kvlib::PROTAB_Datei, "PROTAB_NUMMER");
  row.number = static_cast<int>(std::trunc(GetFloatProperty("fieldvalue", kvlib::PROTAB_Datei)));
  row.password = RowFieldText("PROTAB_USERPASSWORT");
  return row;
}

// Works on whatever row is current, so call it only after FindUserRow has reported found and
// before anything moves the file.
void TakeUserOfRow() {
  SetProperty("field", kvlib::PROTAB_Datei, "PROTAB_NUMMER");
  const int number = static_cast<int>(std::trunc(GetFloatProperty("fieldvalue", kvlib::PROTAB_Datei)));
  SetIntField("v_usernummer", number);
  SetIntField("v_usernummerorg", number);
  const struct {
    const char* field;
    const char* variable;
  } fields[] = {{"PROTAB_USERNAME", "v_username"},
                {"PROTAB_USERTELEFON", "v_usertelefon"},
                {"PROTAB_USERTELEFAX", "v_usertelefax"},
                {"PROTAB_USERZEICHEN", "v_userzeichen"},
                {"PROTAB_USEREMAIL", "v_useremail"}};
  for (const auto& f : fields) SetCharField(f.variable, RowFieldText(f.field).c_str());
}

void StoreUserPassword(int number, const std::string& hash) {
  const std::string alias = UsersAlias();
  QueryParameter("hash", TextLiteral(hash));
  // Digits need no quotes, so the number skips TextLiteral.
  QueryParameter("nr", std::to_string(number));
  ExecuteOnUsers(alias, "Update PROTAB set PROTAB_USERPASSWORT = :hash where PROTAB_NUMMER = :nr");
  ForgetParameters();
  SetProperty("order", kvlib::PROTAB_Datei, "Auffrischen");
}

bool AnyLoginName() { return SelectFindsRow(UsersAlias(), kAnyLoginName); }

bool WriteFirstUser(const std::string& name, const std::string& hash) {
  const std::string alias = UsersAlias();
  // The recheck, the look for row 1 and the write all run inside this transaction. Each way out
  // ends it by Commit or Rollback.
  SetProperty("order", kvlib::kvsystem, ("StarteTransaktion " + alias + " tiReadCommitted").c_str());
  try {
    // Another workstation may have made its first user since the form came up.
    if (SelectFindsRow(alias, kAnyLoginName)) {
      SetProperty("order", kvlib::kvsystem, ("Rollback " + alias).c_str());
      return false;
    }
    QueryParameter("name", TextLiteral(name));
    QueryParameter("hash", TextLiteral(hash));
    // Row 1 can exist without a login name, which the check above does not count. It is then
    // updated, as an insert would use number 1 a second time.
    if (SelectFindsRow(alias, "Select PROTAB_NUMMER from PROTAB where PROTAB_NUMMER = 1"))
      ExecuteOnUsers(alias,
                     "Update PROTAB set PROTAB_USERBENUTZERNAME = :name, PROTAB_USERNAME = :name, "
                     "PROTAB_USERHIRACHIE = 1, PROTAB_USERPASSWORT = :hash where PROTAB_NUMMER = 1");
    else
      ExecuteOnUsers(alias,
                     "Insert into PROTAB (PROTAB_NUMMER, PROTAB_USERBENUTZERNAME, PROTAB_USERNAME, "
                     "PROTAB_USERHIRACHIE, PROTAB_USERPASSWORT) values (1, :name, :name, 1, :hash)");
    ForgetParameters();
    SetProperty("order", kvlib::kvsystem, ("Commit " + alias).c_str());
  } catch (...) {
    // The hash is cleared on failure too. The exception is passed on because false would make the
    // login form report that a user was created meanwhile.
    ForgetParameters();
    SetProperty("order", kvlib::kvsystem, ("Rollback " + alias).c_str());
    throw;
  }
  // MakeFirstUser looks the new user up through PROTAB_Datei right after this, so the file is
  // refreshed once the commit is done.
  SetProperty("order", kvlib::PROTAB_Datei, "Auffrischen");
  return true;
}

}  // namespace hauptmen
