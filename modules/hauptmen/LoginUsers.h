// The user rows of PROTAB as the login reads and writes them: a row found by its exact login
// name (index "PROTAB_USERBENUTZERNAME", which stays set), the user variables taken from it,
// a password replaced by its hash, and the first user written while no row has a login name.
// Writes go through parameters of the definitions form's query, so no typed text becomes SQL.
#pragma once

#include <string>

namespace hauptmen {

// The login name's width in PROTAB: a longer name is no row's name.
inline constexpr std::size_t kLoginNameWidth = 20;

struct UserRow {
  bool found = false;
  int number = 0;
  std::string password;  // as stored: a hash, or an older table's clear text
};

// protab_datei on the row of that login name (capitals and small letters distinct), or on
// the index's nearest row; protab_userbenutzername holds the login name of the row reached.
UserRow FindUserRow(const std::string& name);
// v_usernummer … v_useremail from the row protab_datei stands on.
void TakeUserOfRow();
// Row number's password becomes hash.
void StoreUserPassword(int number, const std::string& hash);
// Whether any row has a login name.
bool AnyLoginName();
// User 1 with that login name and name, level 1 and the hash; row 1's other fields kept.
// False, writing nothing, when meanwhile a row got a login name.
bool WriteFirstUser(const std::string& name, const std::string& hash);

}  // namespace hauptmen
