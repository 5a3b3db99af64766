// The login form zugangsmodell and systemstart, which runs it and then prepares the
// workstation. Passwords are checked and stored only through the password function
// (library/Password.h): the typed text is never written anywhere, and the fields that held it
// are emptied after every check.
#include <string>

#include "Hauptmen.h"
#include "LoginUsers.h"
#include "Workstation.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "library/Password.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

constexpr int kLoginFormClosed = 88;
constexpr int kWrongPasswordsAllowed = 5;
constexpr const char* kUnknownUser = "Benutzer unbekannt!";
constexpr const char* kWrongPassword = "Passwort falsch !";
constexpr const char* kFirstUserHint =
    "Noch kein Benutzer angelegt: Anmeldename und Passwort des ersten Benutzers eingeben.";
constexpr const char* kPasswordsDiffer = "Die Passw\xf6rter stimmen nicht \xfc" "berein!";
constexpr const char* kNameTooLong = "Der Anmeldename darf h\xf6" "chstens 20 Zeichen lang sein!";
constexpr const char* kUserMeanwhile = "Inzwischen wurde ein Benutzer angelegt: bitte anmelden.";

// Wrong passwords of this run of the form: a known name typed again does not reset them.
int g_loginWrongPasswords = 0;
// No row had a login name when the form came up: the form makes the first user.
bool g_loginFirstUser = false;

std::string LoginText(const char* ring) { return kvlib::TextOf(ring); }

void LoginFocus(const char* control) { SetProperty("activecontrol", zugangsmodell, control); }

void LoginHint(const char* text) {
  SetProperty("caption", zugangsmodell.t_zhinweis, text);
  SetBoolProperty("visible", zugangsmodell.t_zhinweis, 1);
}

// What the field shows, else its variable (the field writes into it when it is left).
std::string LoginTyped(kv4::Component* field, const CharVar& variable) {
  std::string text = field != nullptr ? LoginText(GetProperty("text", field)) : std::string();
  if (text.empty()) text = LoginText(variable.Get());
  return text;
}

void LoginClearField(kv4::Component* field) {
  if (field != nullptr) SetProperty("text", field, "");
}

void ForgetTypedPasswords() {
  v_alpha2 = "";
  v_alpha3 = "";
  LoginClearField(zugangsmodell.V_Alpha2);
  LoginClearField(zugangsmodell.V_Alpha3);
}

void ShowFirstUserForm(bool on) {
  SetBoolProperty("visible", zugangsmodell.t_zwiederholung, on ? 1 : 0);
  SetBoolProperty("visible", zugangsmodell.V_Alpha3, on ? 1 : 0);
  if (on) LoginHint(kFirstUserHint);
}

void LoginSucceeded(bool master) {
  v_masterlogin = master;
  SetBoolProperty("enabled", hauptmenue, 1);
  v_ende = true;
}

const char* LoginSystemText(const char* property) { return GetProperty(property, kvlib::kvsystem); }
void LoginSystemOrder(const char* order) { SetProperty("order", kvlib::kvsystem, order); }

// The master login: user 1 under the master identity, not the mail of any earlier user.
void TakeMasterIdentity() {
  std::string parts[4];
  const std::string identity = LoginText(LoginSystemText("masteridentity"));
  std::size_t part = 0;
  for (const char c : identity) {
    if (c == ';' && part < 3) ++part;
    else parts[part] += c;
  }
  v_usernummer = 1;
  v_usernummerorg = 1;
  v_username = parts[0].c_str();
  v_usertelefon = parts[1].c_str();
  v_usertelefax = parts[2].c_str();
  v_userzeichen = parts[3].c_str();
  v_useremail = "";
}

bool IsMasterLoginName(const std::string& name) {
  const std::string master = LoginText(LoginSystemText("masterlogin"));
  return !master.empty() && name == master;
}

// Only a hash counts: a master password in the clear admits nobody.
bool IsMasterPassword(const std::string& typed) {
  const std::string hash = LoginText(LoginSystemText("masterhash"));
  return IsPasswordHash(hash) && VerifyPassword(hash, typed).ok;
}

void CountWrongPassword() {
  ++g_loginWrongPasswords;
  v_zahl1 = v_zahl1 + 1;
  if (g_loginWrongPasswords >= kWrongPasswordsAllowed) {
    if (v_zahl1 < kWrongPasswordsAllowed) v_zahl1 = kWrongPasswordsAllowed;
    v_ende = true;
  }
  LoginFocus("V_Alpha2");
  LoginHint(kWrongPassword);
}

void MakeFirstUser(const std::string& name, const std::string& typed) {
  const std::string repeated = LoginTyped(zugangsmodell.V_Alpha3, v_alpha3);
  if (repeated.empty()) {
    LoginFocus("V_Alpha3");
    return;
  }
  const bool same = repeated == typed;
  ForgetTypedPasswords();
  if (name.size() > hauptmen::kLoginNameWidth) {
    LoginHint(kNameTooLong);
    LoginFocus("V_Alpha1");
    return;
  }
  if (!same) {
    LoginHint(kPasswordsDiffer);
    LoginFocus("V_Alpha2");
    return;
  }
  const std::string hash = HashPassword(typed, InstallationPasswordCost());
  if (hash.empty() || !hauptmen::WriteFirstUser(name, hash)) {
    g_loginFirstUser = false;
    ShowFirstUserForm(false);
    LoginHint(kUserMeanwhile);
    LoginFocus("V_Alpha1");
    return;
  }
  if (!hauptmen::FindUserRow(name).found) {
    CountWrongPassword();
    return;
  }
  hauptmen::TakeUserOfRow();
  LoginSucceeded(false);
}

}  // namespace

// The login form is a model that systemstart loads: its procedure is no start event.
KV_START(zugangsmodell) {
  v_zahl1 = 0;
  v_alpha1 = "";
  ForgetTypedPasswords();
  SetProperty("caption", zugangsmodell.t_zhinweis, "");
  SetProperty("indexname", kvlib::PROTAB_Datei, "PROTAB_USERBENUTZERNAME");
  SetBoolProperty("visible", zugangsmodell.t_zhinweis, 0);
  g_loginWrongPasswords = 0;
  g_loginFirstUser = !hauptmen::AnyLoginName();
  ShowFirstUserForm(g_loginFirstUser);
  SetBoolProperty("visible", zugangsmodell, 1);
  LoginSystemOrder("NachrichtenAbarbeiten");
  SetBoolProperty("enabled", hauptmenue, 0);
  SetProperty("activeform", kvlib::kvsystem, "Zugangsmodell");
  LoginFocus("V_Alpha1");
  while (!v_ende) HandleMessages();
  v_ende = v_zahl1 > 4;
  ForgetTypedPasswords();
  SetBoolProperty("visible", zugangsmodell, 0);
  SetProperty("activeform", kvlib::kvsystem, "Hauptmenue");
  LoginSystemOrder("NachrichtenAbarbeiten");
  return 0;
}

KV_ON(zugangsmodell, V_Alpha1, Verlassen) {
  const std::string name = LoginText(v_alpha1);
  if (name.empty()) {
    LoginFocus("V_Alpha1");
    return 0;
  }
  if (g_loginFirstUser) {
    if (name.size() > hauptmen::kLoginNameWidth) LoginHint(kNameTooLong);
    else LoginFocus("V_Alpha2");
    return 0;
  }
  if (IsMasterLoginName(name)) {
    v_zahl1 = 0;
    LoginFocus("V_Alpha2");
    return 0;
  }
  if (!hauptmen::FindUserRow(name).found) {
    LoginHint(kUnknownUser);
    v_alpha1 = "";
    LoginClearField(zugangsmodell.V_Alpha1);
    v_zahl1 = v_zahl1 + 1;
    LoginFocus("V_Alpha1");
    return 0;
  }
  SetBoolProperty("visible", zugangsmodell.t_zhinweis, 0);
  v_zahl1 = 0;
  LoginFocus("V_Alpha2");
  return 0;
}

// The row is found again by the name: the data file may stand anywhere since the name was
// left.
KV_ON(zugangsmodell, b_zugangsmodell_ok, Klick) {
  const std::string name = LoginTyped(zugangsmodell.V_Alpha1, v_alpha1);
  if (name.empty()) {
    LoginFocus("V_Alpha1");
    return 0;
  }
  const std::string typed = LoginTyped(zugangsmodell.V_Alpha2, v_alpha2);
  if (typed.empty()) {
    LoginFocus("V_Alpha2");
    return 0;
  }
  if (g_loginFirstUser) {
    MakeFirstUser(name, typed);
    return 0;
  }
  ForgetTypedPasswords();
  if (IsMasterLoginName(name) && IsMasterPassword(typed)) {
    TakeMasterIdentity();
    LoginSucceeded(true);
    return 0;
  }
  const hauptmen::UserRow row = hauptmen::FindUserRow(name);
  const PasswordCost cost = InstallationPasswordCost();
  const PasswordCheck check = row.found ? VerifyPassword(row.password, typed, cost) : PasswordCheck{};
  if (!check.ok) {
    CountWrongPassword();
    return 0;
  }
  hauptmen::TakeUserOfRow();
  // An older table's clear text, or a hash of other costs than the installation's, is accepted
  // this once and replaced by its hash.
  if (check.needsRehash) {
    const std::string hash = HashPassword(typed, cost);
    if (!hash.empty()) hauptmen::StoreUserPassword(row.number, hash);
  }
  LoginSucceeded(false);
  return 0;
}

KV_ON(zugangsmodell, zugangsmodell, Schliessen) {
  v_zahl1 = kLoginFormClosed;
  v_ende = true;
  return 0;
}

KV_PROCEDURE(systemstart) {
  v_ende = false;
  LoginSystemOrder("Lade Zugangsmodell");
  Call(KV_FORM_PROCEDURE(zugangsmodell));
  LoginSystemOrder("L\xf6sche Zugangsmodell");
  if (v_zahl1 == kLoginFormClosed) return 0;
  hauptmen::PrepareWorkstation();
  return 0;
}
