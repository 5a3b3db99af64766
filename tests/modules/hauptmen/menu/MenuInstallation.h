// A scratch installation of the main menu for driver runs of tov (support/ScratchInstallation.h):
// user 1 of level 1 ("chefin"), user 2 of level 2 ("erika"), both with one password, and the
// rights rows of the incoming invoices and the cash book; a case logs in as `user`.
#pragma once

#include <filesystem>
#include <string>

#include "support/ScratchInstallation.h"
#include "support/TestPassword.h"

namespace kvtest {

class MenuInstallation : public ScratchInstallation {
protected:
  void SetUp() override {
    if (!SetUpInstallation("kvmenu-", KV_TOV, KV_DATABASE_ROWS)) return;
    std::filesystem::copy_file(KV_HAUPTMEN_JET, root + "/DATEN/hauptmen.jet");
    WriteLogin("DEFAULT_USER=2\n");
    Write("TOV.INI", Settings());
    CreateTables({"NOTIZ_DATEI"});  // the reminders after the login read the notes
    // User 1 of level 1, user 2 of level 2, and the rights rows of the two guarded programs.
    const char* userColumns = "PROTAB_USERBENUTZERNAME, PROTAB_USERNAME, PROTAB_USERHIRACHIE, PROTAB_USERPASSWORT";
    AddProtab(1, userColumns,
              {db::Value::Text("chefin"), db::Value::Text("Chefin"), db::Value::Int(1), db::Value::Text(MenuHash())});
    AddProtab(2, userColumns,
              {db::Value::Text("erika"), db::Value::Text("Erika Muster"), db::Value::Int(2), db::Value::Text(MenuHash())});
    AddProtab(64, "PROTAB_PROGRAMMNAME, PROTAB_PROGRAMMHIRACHIE",
              {db::Value::Text("Eingangsrechnungswesen"), db::Value::Int(1)});
    AddProtab(65, "PROTAB_PROGRAMMNAME, PROTAB_PROGRAMMHIRACHIE", {db::Value::Text("Kassenbuch"), db::Value::Int(1)});
  }
  // The postcode table, which the system start does not open.
  void CreatePostcodeTable() { CreateTables({"PLZ_DATEI"}); }
  void AddPostcode(const std::string& code, int nr, const std::string& town, const std::string& dialling) {
    Db().ExecSql("INSERT INTO plz (PLZ_POSTLEITZAHL, Nr, PLZ_ORT, PLZ_VORWAHL) VALUES (?, ?, ?, ?)",
                 {db::Value::Text(code), db::Value::Int(nr), db::Value::Text(town), db::Value::Text(dialling)});
  }
  void InstallKunden() { std::filesystem::copy_file(KV_KUNDEN_JET, root + "/DATEN/KUNDEN.JET"); }

  // The steps that reach the menu, then the case's own; the transcript without those of the
  // way in.
  kvtest::ProgramRun RunMenu(const std::string& steps) {
    return RunInstalled(MenuEntrySteps() + steps);
  }
  // The login is the only way in: the user's name, leaving the field, the password and OK.
  std::string MenuEntrySteps() const {
    return std::string("set text zugangsmodell___v_alpha1 ") + (user == 1 ? "chefin" : "erika") +
           "\nraise zugangsmodell___v_alpha1 Exit\nset text zugangsmodell___v_alpha2 " + kMenuPassword +
           "\nclick zugangsmodell___b_zugangsmodell_ok\n";
  }
  // Both users' password, hashed once at the test cost.
  static const std::string& MenuHash() {
    static const std::string hash = TestPasswordHash(kMenuPassword);
    return hash;
  }
  static constexpr const char* kMenuPassword = "Menue-Test-1";

  int user = 2;  // the user logged in
};

}  // namespace kvtest
