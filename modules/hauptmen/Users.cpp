// The user card SYS_Userkartei: user n lives in PROTAB row n. The card never holds a stored
// password: reading leaves the password field empty, a save with an empty field keeps the
// stored one, and a typed password is stored only as its hash (library/Password.h, the
// login's function) and emptied at once.
#include <cmath>
#include <string>

#include "CardRows.h"
#include "Hauptmen.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Password.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// The lowest level: a user saved without one gets it, not every right.
constexpr int kLowestLevel = 9;

// The user's texts besides the password and the e-mail, in the order they are copied.
constexpr hauptmen::CardField kUserTexts[] = {{"PROTAB_USERBENUTZERNAME", "protab_userbenutzername"},
                                              {"PROTAB_USERNAME", "protab_username"},
                                              {"PROTAB_USERTELEFON", "protab_usertelefon"},
                                              {"PROTAB_USERTELEFAX", "protab_usertelefax"},
                                              {"PROTAB_USERZEICHEN", "protab_userzeichen"}};

constexpr const char* kNoLevelOneUser =
    "ACHTUNG !\r\nMindestens ein Benutzer muss die Hirachie/Prorit\xE4t 1 besitzen, um in die Benutzerverwaltung zu "
    "gelangen, bitte \xE4ndern Sie einen entsprechenden Benutzereintrag !";

constexpr const char* kSignatureHelp[] = {
    "",
    "  Die einem Benutzer zugeordnete Unterschrift muss als gescanntes Bild im Daten-Verzeichniss",
    "  liegen. Die Grafik f\xFCr die Unterschrift hat eine Gr\xF6\xDF" "e von 6 x 2 cm, oder ein Verh\xE4ltniss von 3:1",
    "  Die den Benutzern zugeordneten Unterschrifts-Dateien haben die Namen SIGN-?.BMP, wobei das",
    "  Fragezeichen f\xFCr die Benutzernummer der Liste in der Benutzerkartei entspricht. Beispielsweise",
    "  hat der Benutzer Nr. 3 die Unterschriftsdatei mit dem Namen    SIGN-3.BMP ",
    "",
    "",
    "  Anfertigen einer Unterschrift:",
    "",
    "  Zeichnen Sie auf ein Blatt Papier ein Rechteck in der Gr\xF6\xDF" "e 6 x 2 cm oder ein Rechteck in einem",
    "  gleichen Verh\xE4ltniss (12 x 4cm). Lassen Sie nun im Rechteck eine Unterschrift anfertigen.",
    "  Scannen Sie die Unterschrift, ohne jedoch Ihre gezeichneten Linien des Rechteckes, sie w\xFCrden",
    "  sp\xE4ter auch mit ausgedruckt werden. Speichern Sie die gescannte Unterschrift als Bitmap (*.BMP)",
    "  im Datenverzeichniss unter dem Namen SIGN-?.BMP.    (SIGN + Bindestrich + Nummer)",
    "  (Verzeichniss \xFC" "blicherweise  \\TOVDATEN, bei Netzwerkanlagen daher auf dem Server ablegen)",
    "",
    "  Die Original-Lage und das sp\xE4tere Aussehen auf den Formularen mit Unterschriften ersehen Sie in der",
    "  Benutzerkartei, indem Sie den Benutzer einfach aufrufen, fertig.",
    "  L\xF6schen die Unterschrifts-Datei eines Benutzers, erscheint keine Unterschrift auf den Formularen."};

void ReadUser() {
  kvlib::ProtabVisit visit;
  if (!hauptmen::AtCardRow(visit)) return;
  for (const auto& f : kUserTexts) SetCharField(f.variable, visit.Text(f.field).c_str());
  SetCharField("protab_userpasswort", "");
  SetIntField("protab_userhirachie", static_cast<int>(std::trunc(visit.Value("PROTAB_USERHIRACHIE"))));
  SetCharField("protab_useremail", visit.Text("PROTAB_USEREMAIL").c_str());
}

// What the password field shows, else its variable (leaving the field writes into it); both
// are emptied.
std::string TakeTypedPassword() {
  kv4::Component* field = SYS_Userkartei.PROTAB_USERPASSWORT;
  std::string typed = field != nullptr ? kvlib::TextOf(GetProperty("text", field)) : std::string();
  if (typed.empty()) typed = kvlib::TextOf(GetCharField("protab_userpasswort"));
  if (field != nullptr) SetProperty("text", field, "");
  SetCharField("protab_userpasswort", "");
  return typed;
}

enum class PasswordChange { KeepOrHash, Empty };

void WriteUser(int level, PasswordChange change) {
  const std::string typed = TakeTypedPassword();
  kvlib::ProtabVisit visit;
  if (!hauptmen::AtCardRow(visit)) return;
  for (const auto& f : kUserTexts) hauptmen::WriteCardText(f.field, GetCharField(f.variable));
  if (change == PasswordChange::Empty) {
    hauptmen::WriteCardText("PROTAB_USERPASSWORT", "");
  } else if (!typed.empty()) {
    const std::string hash = HashPassword(typed, InstallationPasswordCost());
    if (!hash.empty()) hauptmen::WriteCardText("PROTAB_USERPASSWORT", hash.c_str());
  }
  visit.SetValue("PROTAB_USERHIRACHIE", level);
  hauptmen::WriteCardText("PROTAB_USEREMAIL", GetCharField("protab_useremail"));
}

void EmptyUserCard() {
  for (const auto& f : kUserTexts) SetCharField(f.variable, "");
  TakeTypedPassword();
  SetIntField("protab_userhirachie", 0);
}

void EnableUserButtons(bool on) {
  SYS_Userkartei.sys_b_userkartei_speichern.SetEnabled(on);
  SYS_Userkartei.sys_b_userkartei_loeschen.SetEnabled(on);
}

// The empty picture, then the user's signature when there is one. Without the empty picture
// file the signature shown before stays hidden.
void ShowSignature(int user) {
  const Control& picture = SYS_Userkartei.unterschrift_grafik;
  const Str empty(Cat(v_alias.Get(), "LEER.BMP"));
  const bool hasEmpty = kvlib::FileExists(empty);
  if (hasEmpty) picture.Order(Cat("LadeDatei ", empty.Get()));
  picture.SetVisible(hasEmpty);
  if (user == 0) return;
  const Str signature(Cat(v_alias.Get(), "SIGN-", IntToStr(user), ".BMP"));
  if (!kvlib::FileExists(signature)) return;
  picture.Order(Cat("LadeDatei ", signature.Get()));
  picture.SetVisible(true);
}

void AfterWrite() {
  EnableUserButtons(false);
  ShowSignature(0);
}

}  // namespace

KV_ON(hauptmenue, haupt_ml_userkartei, Klick) {
  if (!kvlib::Permitted(1)) return 0;
  kvlib::PR_MSBF_Userliste.Order("schreibeIn SichtbareFelder von PROTAB_Datei");
  kvsystem.Order("Lade SYS_Userkartei");
  EmptyUserCard();
  EnableUserButtons(false);
  SYS_Userkartei.ta_kunde.SetCaption(GetCharField("v_kunde"));
  SYS_Userkartei.SetProperty("activecontrol", "PROTAB_USERBENUTZERNAME");
  SYS_Userkartei.Order("ExklusivAnzeigen");
  kvsystem.Order("L\xF6sche SYS_Userkartei");
  EmptyUserCard();
  SetIntField("protab_nummer", 0);
  kvlib::PR_MSBF_Normal.Order("schreibeIn SichtbareFelder von PROTAB_Datei");
  return 0;
}

// The card is prepared by its menu entry.
KV_START(SYS_Userkartei) { return 0; }

// Any row may be chosen: filling in a row without a user and saving creates the user.
KV_ON(SYS_Userkartei, sys_b_userkartei_liste, Klick) {
  if (!hauptmen::ChooseCardRow("Benutzereintrag suchen und einlesen")) return 0;
  ReadUser();
  SYS_Userkartei.SetProperty("activecontrol", "PROTAB_USERBENUTZERNAME");
  EnableUserButtons(true);
  ShowSignature(GetIntField("protab_nummer"));
  return 0;
}

KV_ON(SYS_Userkartei, sys_b_userkartei_speichern, Klick) {
  if (GetIntField("protab_nummer") == 0) return 0;
  const int level = GetIntField("protab_userhirachie");
  WriteUser(level > 0 ? level : kLowestLevel, PasswordChange::KeepOrHash);
  kvlib::Protab_Satz.Order("L\xF6scheFeldInhalte");
  AfterWrite();
  return 0;
}

// No question: the row keeps its e-mail address and the signature file stays.
KV_ON(SYS_Userkartei, sys_b_userkartei_loeschen, Klick) {
  if (GetIntField("protab_nummer") == 0) return 0;
  EmptyUserCard();
  WriteUser(0, PasswordChange::Empty);
  AfterWrite();
  return 0;
}

KV_ON(SYS_Userkartei, sys_b_userkartei_hilfe_grafik, Klick) {
  kvlib::V_Memo.Order("leeren");
  for (const char* line : kSignatureHelp) kvlib::V_Memo.SetProperty("newitem", line);
  Call(gl_memofensternews);
  kvsystem.Order("NachrichtenAbarbeiten");
  return 0;
}

namespace {

// The card closes only while a user has level 1; a level-1 row without a login name is set to
// 0 on the way, wherever it stands in the table.
void CloseUserCard() {
  bool levelOne = false;
  const DataFile& table = kvlib::PROTAB_Datei;
  table.Order("erster");
  while (!table.BoolProperty("eof")) {
    table.SetProperty("field", "PROTAB_USERBENUTZERNAME");
    const bool named = *kvlib::TextOf(table.Property("fieldtext")).c_str() != '\0';
    table.SetProperty("field", "PROTAB_USERHIRACHIE");
    int level = static_cast<int>(std::trunc(table.FloatProperty("fieldvalue")));
    if (!named && level == 1) {
      table.SetFloatProperty("fieldvalue", 0);
      level = 0;
    }
    if (level == 1) levelOne = true;
    table.Order("n\xE4" "chster");
  }
  if (!levelOne) {
    kvlib::Haupt_Dialog1.SetProperty("caption", kNoLevelOneUser);
    Call(gl_okmeldung);
    return;
  }
  SYS_Userkartei.Order("Schliessen");
}

}  // namespace

KV_ON(SYS_Userkartei, sys_b_userkartei_schliessen, Klick) {
  CloseUserCard();
  return 0;
}

KV_ON(SYS_Userkartei, SYS_Userkartei, Schliessen) {
  CloseUserCard();
  return 0;
}
