// The reminders after the login in tov, on SQLite and on the Firebird test server, with the
// working date set while the login waits: the follow-up dates of today and of the working days
// before it (a weekend's dates counting on the Monday), the notes of today, the fixed dates of
// the next four days, the birthdays of the next three, the system row's switches, the users'
// levels put in order and the dialler started only when it is set up and not running.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "MenuInstallation.h"
#include "db/QueryCursor.h"
#include "support/AwaitFile.h"

namespace {

namespace fs = std::filesystem;

// A date as an SQL literal, in the form the translator turns into the column's date.
std::string ReminderDay(int d, int m, int y) {
  char text[16];
  std::snprintf(text, sizeof text, "'%02d.%02d.%04d'", d, m, y);
  return text;
}

// A message box as the transcript shows it, its line breaks escaped.
std::string ReminderBox(std::string text) {
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 4) text.replace(at, 2, "\\r\\n");
  return "message Information: " + text + " -> OK\n";
}

class Reminders : public kvtest::MenuInstallation {
protected:
  // The run with the working date set while the login waits; the transcript after the login.
  kvtest::ProgramRun RunOn(const std::string& date, const std::string& steps = "") {
    return RunInstalled("set var v_systemdatum " + date + "\n" + MenuEntrySteps() + steps);
  }
  void Add(const std::string& table, const std::string& columns, const std::string& values) {
    Db().ExecSql("INSERT INTO " + table + " (" + columns + ") VALUES (" + values + ")");
  }
  void Customer(int n, const std::string& first, const std::string& second) {
    Add("KU_DATEI", "KU_D_NUMMER, KU_D_SUCHKODE, KU_D_TERMIN, KU_D_TERMIN2",
        std::to_string(n) + ", 'K" + std::to_string(n) + "', " + first + ", " + second);
  }
  void Note(const std::string& name, int owner, const std::string& date) {
    Add("NZ_Datei", "NZ_D_KARTENNAME, NZ_D_INHABER, NZ_D_WIEDERVORLAGE",
        "'" + name + "', " + std::to_string(owner) + ", " + date);
  }
  void Flags(const std::string& flags) { AddProtab(5, "PROTAB_EINSTELLUNGEN", {db::Value::Text(flags)}); }
  int Level(int n) {
    db::QueryCursor cursor(*session, "TESTDB");
    cursor.SetSql("SELECT PROTAB_USERHIRACHIE FROM PROTAB WHERE PROTAB_NUMMER = " + std::to_string(n));
    cursor.Open();
    return static_cast<int>(cursor.Field(0).AsInt());
  }
  // The dialler's stand-in, which leaves a file when it starts, and optionally its settings
  // and its running mark in the Windows directory.
  void InstallDialler(bool setUp, bool running) {
    Write("DATEN/EFU_DIAL.EXE", "#!/bin/sh\n: > \"" + Started() + "\"\n");
    fs::permissions(root + "/DATEN/EFU_DIAL.EXE", fs::perms::owner_all);
    if (setUp) Write("windows/EFU_DIAL.INI", "COMMAND=wahl {nummer}\n");
    if (running) Write("windows/EFU_DIAL.RUN", "1\n");
  }
  // Where the dialler's stand-in leaves its mark.
  std::string Started() const { return root + "/LOKAL/dialler-gestartet"; }
};

// Monday: the weekend's and Friday's dates are earlier ones, Thursday's are not looked at;
// each area gives its line (or an empty one), the customers' two dates apart; notes of today,
// public ones and the user's own, but no other user's; fixed dates and birthdays are switched
// off; the users' levels are put in order; the set-up dialler is started.
TEST_P(Reminders, OnAMondayTheFollowUpsOfTheWeekendCountAsEarlierOnes) {
  user = 1;
  Customer(1, ReminderDay(12, 12, 2026), ReminderDay(14, 12, 2026));
  Customer(2, ReminderDay(10, 12, 2026), "NULL");
  Add("LI_DATEI", "LI_D_NUMMER, LI_D_SUCHKODE, LI_D_TERMIN", "1, 'L1', " + ReminderDay(14, 12, 2026));
  Add("LI_DATEI", "LI_D_NUMMER, LI_D_SUCHKODE, LI_D_TERMIN", "2, 'L2', " + ReminderDay(11, 12, 2026));
  Add("SE_DATEI", "SE_D_NUMMER, SE_D_SUCHKODE, SE_D_TERMIN", "1, 'S1', " + ReminderDay(10, 12, 2026));
  Add("FA_DATEI", "FA_D_NUMMER, FA_D_KUNDENNUMMER, FA_D_DATUM, FA_D_WIEDERVORLAGE, FA_D_FIXTERMIN",
      "1, 1, " + ReminderDay(1, 12, 2026) + ", " + ReminderDay(13, 12, 2026) + ", " + ReminderDay(15, 12, 2026));
  Note("öffentlich", 999, ReminderDay(14, 12, 2026));
  Note("eigene", 1, ReminderDay(14, 12, 2026));
  Note("fremde", 2, ReminderDay(14, 12, 2026));
  Note("alte", 999, ReminderDay(11, 12, 2026));
  Flags("NNNJJ");
  AddProtab(150, "PROTAB_USERHIRACHIE", {db::Value::Int(3)});
  AddProtab(151, "PROTAB_USERBENUTZERNAME, PROTAB_USERHIRACHIE", {db::Value::Text("neu"), db::Value::Int(0)});
  AddProtab(152, "PROTAB_USERHIRACHIE", {db::Value::Int(-2)});
  InstallDialler(true, false);
  const kvtest::ProgramRun run = RunOn("14.12.2026", "dump var v_datum1\ndump var v_datum2\ndump prop gl_na_fenster visible\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, ReminderBox("In folgenden Bereichen sind Wiedervorlagen vom 14.12.2026 vorhanden: \r\n\r\n"
                            "- Kundenkartei (nur vergangene 1.Termine)\r\n- Kundenkartei (2.Termin)\r\n"
                            "- Lieferantenkartei (aktuell und vergangene Termine)\r\n\r\n\r\n"
                            "- Auftragswesen (nur vergangene Termine)\r\n"
                            "- Notizkartei (öffentliche + private Karten)\r\n") +
                            "var v_datum1 = 11.12.2026\nvar v_datum2 = 11.12.2026\nprop gl_na_fenster visible = False\n");
  EXPECT_EQ(Level(150), 0);
  EXPECT_EQ(Level(151), 1);
  EXPECT_EQ(Level(152), -2);
  EXPECT_EQ(Level(2), 2);
  EXPECT_TRUE(kvtest::AwaitFile(Started()));
}

// Thursday: today's follow-ups alone give the "today" lines; the fixed dates of today to
// Monday count, Tuesday's not; a birthday on Saturday gives the general message and the
// Saturday one, whatever its year; one without points is not found. Without a system row both
// tests run; a dialler already running is not started again.
TEST_P(Reminders, OnAThursdayFixedDatesOfFourDaysAndASaturdaysBirthdayAreAnnounced) {
  Customer(1, ReminderDay(17, 12, 2026), "NULL");
  Add("AN_DATEI", "AN_D_NUMMER, AN_D_WIEDERVORLAGE, AN_D_FIXTERMIN",
      "1, " + ReminderDay(17, 12, 2026) + ", " + ReminderDay(17, 12, 2026));
  Add("FA_DATEI", "FA_D_NUMMER, FA_D_KUNDENNUMMER, FA_D_DATUM, FA_D_FIXTERMIN",
      "1, 1, " + ReminderDay(1, 12, 2026) + ", " + ReminderDay(21, 12, 2026));
  Add("BE_DATEI", "BE_D_NUMMER, BE_D_LIEFERANTENNUMMER, BE_D_FIXTERMIN",
      "1, 1, " + ReminderDay(22, 12, 2026));
  Add("PA_DATEI", "PA_D_PARTNERNR, PA_D_SCHLUESSEL, PA_D_INDEXSCHLUESSEL, PA_D_GEBURTSTAG_ALPHA",
      "1, 'K1', 'KU1', '19.12.1970'");
  Add("PA_DATEI", "PA_D_PARTNERNR, PA_D_SCHLUESSEL, PA_D_INDEXSCHLUESSEL, PA_D_GEBURTSTAG_ALPHA",
      "2, 'K2', 'KU2', '18121980'");
  InstallDialler(true, true);
  const kvtest::ProgramRun run = RunOn("17.12.2026", "dump var v_alpha1\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            ReminderBox("In folgenden Bereichen sind Wiedervorlagen vom 17.12.2026 vorhanden: \r\n\r\n"
                "- Kundenkartei (1.Termin)\r\n\r\n\r\n\r\n- Angebotswesen \r\n\r\n\r\n") +
                ReminderBox("In folgenden Bereichen sind Fix-Termine vom 17.12.2026 bis 21.12.2026 vorhanden.\r\n"
                    "Bitte eventuell entsprechend handeln, bzw. überprüfen:\r\n\r\n- Auftragswesen \r\n- Angebotswesen \r\n") +
                ReminderBox("Geburtstage bei den Ansprechpartnern am 17.12. oder 18.12. oder 19.12. vorhanden.") +
                ReminderBox("Geburtstage bei den Ansprechpartnern fallen auf den SAMSTAG !!!") + "var v_alpha1 = \n");
  EXPECT_FALSE(fs::exists(Started()));
}

// Sunday: Friday and Saturday are the earlier days; nothing due shows no box; a system row
// with the birthdays switched off ("J" at 4) and a flag string too short for position 5
// leaves the fixed dates on; the dialler without its settings is not started.
TEST_P(Reminders, OnASundayNothingDueShowsNoBoxAndTheSwitchesCount) {
  Add("PA_DATEI", "PA_D_PARTNERNR, PA_D_SCHLUESSEL, PA_D_INDEXSCHLUESSEL, PA_D_GEBURTSTAG_ALPHA",
      "1, 'K1', 'KU1', '14.12.1970'");
  Add("FA_DATEI", "FA_D_NUMMER, FA_D_KUNDENNUMMER, FA_D_DATUM, FA_D_WIEDERVORLAGE",
      "1, 1, " + ReminderDay(1, 12, 2026) + ", " + ReminderDay(10, 12, 2026));
  Flags("NNNJ");
  InstallDialler(false, false);
  const kvtest::ProgramRun run =
      RunOn("13.12.2026", "dump var v_datum1\ndump var v_datum2\ndump prop gl_na_fenster visible\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "var v_datum1 = 11.12.2026\nvar v_datum2 = 11.12.2026\nprop gl_na_fenster visible = False\n");
  EXPECT_FALSE(fs::exists(Started()));
}

INSTANTIATE_TEST_SUITE_P(Drivers, Reminders, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
