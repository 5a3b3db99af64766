// A program behind a main-menu button, as a user meets it, for driver runs of tov
// (support/ScratchInstallation.h): the main menu and the program's file installed, user 2
// ("erika", level 2, initials "EM") with a password hashed at the test cost, and a run that logs in and presses
// the button before its own steps. The program's golden cases (support/GoldenCases.h) run
// through RunEveryCase.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Cp1252.h"
#include "base/DateTime.h"
#include "base/NumberText.h"
#include "db/QueryCursor.h"
#include "support/GoldenCases.h"
#include "support/ProgramRun.h"
#include "support/ScratchInstallation.h"
#include "support/TestPassword.h"

namespace kvtest {

class CardProgram : public ScratchInstallation {
protected:
  // False when the installation could not be made (the test is skipped then). `installedAs`
  // is the program file's name in the shared directory, as the menu chains to it.
  bool SetUpCardProgram(const char* prefix, const char* programFile, const std::string& installedAs) {
    if (!SetUpInstallation(prefix, KV_TOV, KV_DATABASE_ROWS)) return false;
    std::filesystem::copy_file(KV_HAUPTMEN_JET, root + "/DATEN/hauptmen.jet");
    std::filesystem::copy_file(programFile, root + "/DATEN/" + installedAs);
    WriteLogin("DEFAULT_USER=2\n");
    Write("TOV.INI", Settings("WAEHRUNG=EUR\r\n"));
    CreateTables({"NOTIZ_DATEI"});  // the reminders after the login read the notes
    AddProtab(2, "PROTAB_USERBENUTZERNAME, PROTAB_USERNAME, PROTAB_USERHIRACHIE, PROTAB_USERPASSWORT, PROTAB_USERZEICHEN",
              {db::Value::Text("erika"), db::Value::Text("Erika Muster"), db::Value::Int(2),
               db::Value::Text(TestPasswordHash(kCardPassword)), db::Value::Text("EM")});
    return true;
  }

  // The login, then the menu's button: the way onto the card. `inMenu` runs between the two, as
  // the steps of a program that sets variables before it chains.
  // The login runs on a fixed day whatever the clock says: the reminders it shows (fixed dates
  // and birthdays around today) would otherwise come and go with the cases' dates.
  static std::string LoginAndPress(const std::string& button, const std::string& inMenu = "") {
    return std::string("set var v_systemdatum 19.12.2026\n") +
           "set text zugangsmodell___v_alpha1 erika\nraise zugangsmodell___v_alpha1 Exit\n" +
           "set text zugangsmodell___v_alpha2 " + kCardPassword + "\nclick zugangsmodell___b_zugangsmodell_ok\n" +
           inMenu + "click hauptmenue___" + button + "\n";
  }

  // A run that logs in and presses the button: the leading "set var" lines of script (and
  // comments) run in the main menu before the button, the rest on the card.
  ProgramRun RunThroughMenu(const std::string& button, const std::string& script) const {
    std::string before, after = script;
    while (after.rfind("set var ", 0) == 0 || after.rfind("#", 0) == 0) {
      const std::size_t end = after.find('\n');
      before += after.substr(0, end + 1);
      after.erase(0, end == std::string::npos ? after.size() : end + 1);
    }
    return RunInstalled(LoginAndPress(button, before) + after);
  }

  // Every case of `cases` that runs on this driver: prepare(name) makes its tables, run(name)
  // runs it; its transcript must equal <case>.expected.
  template <class Prepare, class Run>
  void RunEveryCase(const std::filesystem::path& cases, Prepare prepare, Run run) {
    const std::vector<std::string> names = GoldenCaseNames(cases);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      if (!GoldenCaseRunsOn(cases, name, GetParam())) continue;
      prepare(name);
      const ProgramRun result = run(name);
      EXPECT_EQ(result.status, 0) << result.errors;
      const std::filesystem::path expected = cases / (name + ".expected");
      if (!std::filesystem::exists(expected)) {
        ADD_FAILURE() << expected << " fehlt; der Lauf schrieb:\n" << result.output;
        continue;
      }
      EXPECT_EQ(result.output, ReadExpected(expected.string())) << result.errors;
    }
  }

  // The rows of the selects in cases/<name>.query (when there is one), read after the run:
  // "query <select>", then each row's fields joined by "|", as the card shows them.
  std::string QueryRows(const std::filesystem::path& cases, const std::string& name) const {
    const std::filesystem::path query = cases / (name + ".query");
    std::string rows;
    if (!std::filesystem::exists(query)) return rows;
    for (const std::string& select : GoldenCaseStatements(query)) {
      const std::string sql = base::Utf8ToCp1252(select);
      db::QueryCursor cursor(*session, "TESTDB");
      cursor.SetSql(sql);
      cursor.Open();
      rows += "query " + sql + "\n";
      for (; !cursor.Eof(); cursor.Next()) {
        std::string row = " ";
        for (int i = 0; i < cursor.FieldCount(); ++i) row += (i > 0 ? "|" : " ") + FieldText(cursor, i);
        rows += row + "\n";
      }
    }
    return rows;
  }

  static constexpr const char* kCardPassword = "Karten-Test-1";

private:
  // Numbers in German notation, dates as dd.mm.yyyy.
  static std::string FieldText(const db::QueryCursor& cursor, int col) {
    const db::Value& value = cursor.Field(col);
    if (value.IsNull()) return "";
    const db::TFieldType type = cursor.FieldDefAt(col).type;
    if (db::IsTextType(type)) return value.AsText();
    if (type == db::ftDate) return base::DateToStr(value.AsFloat());
    if (db::IsIntegerType(type)) return std::to_string(value.AsInt());
    return base::FloatToStr(value.AsFloat());
  }
};

}  // namespace kvtest
