// Entries and steps of the main menu through tov in a scratch installation, each against its
// raw baseline measured in the same iteration (x_raw: the median of the iterations' quotients,
// wall time, since tov is a process of its own):
//   RightsUpdate    the program-rights update on a PROTAB without rows 1 to 300: a run that
//                   logs in and updates less a run that only logs in. Raw: 300 single-row
//                   inserts and the 83 program rows' 249 single-field updates, each committed
//                   on its own, as the module's writes are.
//   UserCardClose   closing the user card, which visits every PROTAB row: kRounds openings and
//                   closings over 300 rows less as many over the login's row alone, per round.
//                   The rows are program rows without a user, as the rights update makes them:
//                   the login's level correction, which visits them too, writes none of them
//                   (rows it wrote would be charged to the card). Raw: an ordered scan of the
//                   300 rows, every field read. The CPU times are given too (on SQLite the whole
//                   work; on Firebird the server's part is missing from both sides).
//   Reminders       the reminders after the login over 10,000 customers, 5,000 each of
//                   suppliers, prospects, quotations and orders and 20,000 contact persons: a
//                   login over those rows less a login over empty tables. Raw: the reminders'
//                   statements over the rows less the same over empty tables, each on a session
//                   of its own, which starts without cached pages as tov's does. The runs wait
//                   for no disk, so their CPU times are given too (x_raw_cpu: tov's CPU time
//                   against the raw statements'), which a loaded machine disturbs far less.
//   CallerIdRebuild the caller-ID table rebuilt from those rows: a run that logs in and
//                   rebuilds less one that only logs in. Raw: the passes' counts and selects and
//                   one committed single-row insert per row the rebuild writes.
// The login's user stands in row 301, so that rows 1 to 300 are the update's own. RightsUpdate
// and UserCardClose run on SQLite and on the Firebird test server (KV_FIREBIRD_HOST,
// KV_FIREBIRD_DBDIR and root to read the SYSDBA password; without them skipped with the
// reason), the two over the large tables on SQLite.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "db/QueryCursor.h"

namespace {

constexpr int kRounds = 20;
constexpr int kLoginRow = 301;
constexpr const char* kCardsPassword = "Bank-Karten-1";

// The program rows the update completes: their numbers, as the rights checks ask them.
std::vector<int> ProgramRowNumbers() {
  std::vector<int> rows;
  for (const auto& [first, last] : std::vector<std::pair<int, int>>{
           {10, 19}, {20, 25}, {30, 34}, {40, 48}, {50, 58}, {60, 65}, {70, 71}, {80, 90}, {100, 121}, {150, 152}})
    for (int n = first; n <= last; ++n) rows.push_back(n);
  return rows;
}

kvbench::InstallationOptions CardsOptions(const std::string& driver) {
  kvbench::InstallationOptions options;
  options.driver = driver;
  options.stem = "menucards_bench";
  options.dataFiles = kvbench::MenuDataFiles({"CALLERID_DATEI"});
  options.password = kCardsPassword;
  options.loginRow = kLoginRow;
  options.loginHierarchy = 1;
  return options;
}

class CardsInstallation : public kvbench::ProgramInstallation {
public:
  explicit CardsInstallation(const std::string& driver)
      : ProgramInstallation(CardsOptions(driver)) {}

  // PROTAB with the login's row alone.
  void OnlyTheLoginRow() { Db().ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER <> ?", {db::Value::Int(kLoginRow)}); }

  // Seconds of a tov run that logs in and then takes the steps; `before` runs while the login
  // waits.
  double Run(const std::string& steps, const std::string& before = "") const {
    return RunScript(before + LoginSteps() + steps, false);
  }
};

void RawUpdate(db::Database& database) {
  const char* kInsert = "INSERT INTO PROTAB (PROTAB_NUMMER) VALUES (?)";
  for (int n = 1; n <= 300; ++n) database.ExecSql(kInsert, {db::Value::Int(n)});
  for (int n : ProgramRowNumbers()) {
    database.ExecSql("UPDATE PROTAB SET PROTAB_PROGRAMMNAME = ? WHERE PROTAB_NUMMER = ?",
                     {db::Value::Text("Programmteil"), db::Value::Int(n)});
    database.ExecSql("UPDATE PROTAB SET PROTAB_PROGRAMMBEREICH = ? WHERE PROTAB_NUMMER = ?",
                     {db::Value::Text("SYS"), db::Value::Int(n)});
    database.ExecSql("UPDATE PROTAB SET PROTAB_PROGRAMMHIRACHIE = ? WHERE PROTAB_NUMMER = ?",
                     {db::Value::Int(2), db::Value::Int(n)});
  }
}

void BM_RightsUpdate(benchmark::State& state, const char* driver) {
  const std::unique_ptr<CardsInstallation> installation = kvbench::SetUpOrSkip<CardsInstallation>(state, driver);
  if (!installation) return;
  if (ProgramRowNumbers().size() != 83) {
    state.SkipWithError("the program rows are not the update's 83");
    return;
  }
  kvbench::PairedTimes paired;
  try {
    installation->Run("");
    for (auto _ : state) {
      installation->OnlyTheLoginRow();
      const double raw = kvbench::Seconds([&] { RawUpdate(installation->Db()); });
      installation->OnlyTheLoginRow();
      const double none = installation->Run("");
      const double all =
          installation->Run("answer message Ja\nraise hauptmenue___haupt_ml_programm_berechtigungsupdate Click\n");
      paired.Add(state, all - none, raw);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
}

void BM_UserCardClose(benchmark::State& state, const char* driver) {
  const std::unique_ptr<CardsInstallation> installation = kvbench::SetUpOrSkip<CardsInstallation>(state, driver);
  if (!installation) return;
  std::string rounds;
  for (int i = 0; i < kRounds; ++i) rounds += "raise hauptmenue___haupt_ml_userkartei Click\nclose sys_userkartei\n";
  kvbench::PairedTimes paired, cpu{kvbench::Clock::Cpu};
  try {
    db::Database& database = installation->Db();
    const auto fill = [&] {
      installation->OnlyTheLoginRow();
      for (int n = 1; n <= 300; ++n)
        if (n != kLoginRow)
          database.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_PROGRAMMNAME, PROTAB_PROGRAMMHIRACHIE) VALUES (?, ?, ?)",
                           {db::Value::Int(n), db::Value::Text("Zeile " + std::to_string(n)), db::Value::Int(2)});
    };
    installation->OnlyTheLoginRow();
    installation->Run(rounds);
    for (auto _ : state) {
      installation->OnlyTheLoginRow();
      const double one = installation->Run(rounds);
      const double oneCpu = installation->lastRunCpuSeconds;
      fill();
      const double all = installation->Run(rounds);
      const double allCpu = installation->lastRunCpuSeconds;
      db::QueryCursor cursor(*installation->session, "TOVDATEN");
      int rows = 0;
      const double rawCpu = kvbench::ProcessCpuSeconds();
      const double raw = kvbench::Seconds([&] {
        cursor.SetSql("SELECT * FROM PROTAB ORDER BY PROTAB_NUMMER");
        cursor.Open();
        for (; !cursor.Eof(); cursor.Next(), ++rows)
          for (int f = 0; f < cursor.FieldCount(); ++f) benchmark::DoNotOptimize(cursor.Field(f).AsText());
        cursor.Close();
      });
      const double rawCpuSeconds = kvbench::ProcessCpuSeconds() - rawCpu;
      if (rows != 301) throw std::runtime_error("the scan read " + std::to_string(rows) + " rows");
      // The wall time last: it is the iteration's time.
      cpu.Add(state, (allCpu - oneCpu) / kRounds, rawCpuSeconds);
      paired.Add(state, (all - one) / kRounds, raw);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
  cpu.Report(state, "ms", true);
}

// The large tables of the reminders and the caller ID, in one transaction.
constexpr int kCustomers = 10000, kEach = 5000, kContacts = 20000;

void FillAddresses(db::Database& database) {
  database.StartTransaction(db::Isolation::ReadCommitted);
  for (int n = 1; n <= kCustomers; ++n)
    database.ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_TELEFON, KU_D_TERMIN) VALUES (?, ?, ?, '01.06.2026')",
                     {db::Value::Int(n), db::Value::Text("K" + std::to_string(n)),
                      db::Value::Text("0711 / " + std::to_string(100000 + n))});
  for (int n = 1; n <= kEach; ++n) {
    const std::vector<db::Value> row = {db::Value::Int(n), db::Value::Text("S" + std::to_string(n)),
                                        db::Value::Text("089-" + std::to_string(200000 + n))};
    database.ExecSql("INSERT INTO LI_DATEI (LI_D_NUMMER, LI_D_SUCHKODE, LI_D_TELEFON, LI_D_TERMIN) VALUES (?, ?, ?, '01.06.2026')", row);
    database.ExecSql("INSERT INTO SE_DATEI (SE_D_NUMMER, SE_D_SUCHKODE, SE_D_TELEFON, SE_D_TERMIN) VALUES (?, ?, ?, '01.06.2026')", row);
    database.ExecSql("INSERT INTO AN_DATEI (AN_D_NUMMER, AN_D_WIEDERVORLAGE, AN_D_FIXTERMIN) VALUES (?, '01.06.2026', '01.06.2026')",
                     {db::Value::Int(n)});
    database.ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_KUNDENNUMMER, FA_D_DATUM, FA_D_WIEDERVORLAGE, FA_D_FIXTERMIN) "
                     "VALUES (?, 1, '01.06.2026', '01.06.2026', '01.06.2026')",
                     {db::Value::Int(n)});
  }
  for (int n = 1; n <= kContacts; ++n)
    database.ExecSql("INSERT INTO PA_DATEI (PA_D_PARTNERNR, PA_D_SCHLUESSEL, PA_D_INDEXSCHLUESSEL, PA_D_PARTNERTELEFON, "
                     "PA_D_GEBURTSTAG_ALPHA) VALUES (?, ?, ?, ?, '01.06.1970')",
                     {db::Value::Int(n), db::Value::Text(std::to_string(n % kCustomers + 1) + "/" + std::to_string(n)),
                      db::Value::Text(std::to_string(n % kCustomers + 1) + "KU"), db::Value::Text("030 " + std::to_string(n))});
  database.Commit();
}

void EmptyAddresses(db::Database& database) {
  for (const char* table : {"KU_DATEI", "LI_DATEI", "SE_DATEI", "AN_DATEI", "FA_DATEI", "PA_DATEI", "NZ_Datei", "CI_DATEI"})
    database.ExecSql(std::string("DELETE FROM ") + table);
}

// The reminders' statements as the module builds them for the working date of the runs.
std::vector<std::string> ReminderStatements() {
  std::vector<std::string> statements;
  const std::pair<const char*, const char*> areas[] = {{"KU_D_TERMIN", "KU_DATEI"}, {"KU_D_TERMIN2", "KU_DATEI"},
                                                       {"LI_D_TERMIN", "LI_DATEI"}, {"SE_D_TERMIN", "SE_DATEI"},
                                                       {"AN_D_WIEDERVORLAGE", "AN_DATEI"}, {"FA_D_WIEDERVORLAGE", "FA_DATEI"}};
  for (const auto& [column, table] : areas) {
    const std::string select = std::string("Select ") + column + " from " + table + " Where " + column;
    statements.push_back(select + " = '17.12.2026'");
    statements.push_back(select + " between '15.12.2026' and '16.12.2026'");
  }
  statements.push_back("Select NZ_D_Wiedervorlage from NZ_DATEI Where (NZ_D_Wiedervorlage = '17.12.2026') and (NZ_D_Inhaber = 999)");
  statements.push_back("Select NZ_D_Wiedervorlage from NZ_DATEI Where (NZ_D_Wiedervorlage = '17.12.2026') and (NZ_D_Inhaber= 301)");
  statements.push_back("Select * from PROTAB Where PROTAB_NUMMER = 5");
  for (const char* table : {"FA_DATEI", "BE_DATEI", "AN_DATEI"}) {
    const std::string column = std::string(table).substr(0, 2) + "_D_FIXTERMIN";
    statements.push_back("Select " + column + " from " + table + " Where " + column + " between '17.12.2026' and '21.12.2026'");
  }
  statements.push_back("Select * from PROTAB Where PROTAB_NUMMER = 5");
  statements.push_back("Select PA_D_GEBURTSTAG_ALPHA, PA_D_INDEXSCHLUESSEL from PA_DATEI Where (PA_D_GEBURTSTAG_ALPHA like '%17.12.%') "
                       "or (PA_D_GEBURTSTAG_ALPHA like '%18.12.%') or (PA_D_GEBURTSTAG_ALPHA like '%19.12.%')");
  statements.push_back("Select PA_D_GEBURTSTAG_ALPHA, PA_D_INDEXSCHLUESSEL from PA_DATEI Where PA_D_GEBURTSTAG_ALPHA like '%19.12.%'");
  return statements;
}

// Each statement opened and its first row fetched, as the module asks whether one came back:
// wall and CPU seconds. The connection is opened before the clock starts: tov opens its own in
// either run.
struct Took {
  double wall = 0, cpu = 0;
};

Took RawStatements(const CardsInstallation& installation, const std::vector<std::string>& statements) {
  const std::unique_ptr<db::Session> session = installation.NewSession();
  session->OpenDatabase("TOVDATEN");
  const double cpu = kvbench::ProcessCpuSeconds();
  const double wall = kvbench::Seconds([&] {
    for (const std::string& sql : statements) {
      db::QueryCursor cursor(*session, "TOVDATEN");
      cursor.SetSql(sql);
      cursor.Open();
      benchmark::DoNotOptimize(cursor.Eof());
      cursor.Close();
    }
  });
  return {wall, kvbench::ProcessCpuSeconds() - cpu};
}

void BM_Reminders(benchmark::State& state, const char* driver) {
  const std::unique_ptr<CardsInstallation> installation = kvbench::SetUpOrSkip<CardsInstallation>(state, driver);
  if (!installation) return;
  const std::string date = "set var v_systemdatum 17.12.2026\n";
  kvbench::PairedTimes paired, cpu{kvbench::Clock::Cpu};
  try {
    db::Database& database = installation->Db();
    const std::vector<std::string> statements = ReminderStatements();
    for (auto _ : state) {
      EmptyAddresses(database);
      const Took rawEmpty = RawStatements(*installation, statements);
      const double empty = installation->Run("", date);
      const double emptyCpu = installation->lastRunCpuSeconds;
      FillAddresses(database);
      const Took rawFull = RawStatements(*installation, statements);
      const double full = installation->Run("", date);
      // The wall time last: it is the iteration's time.
      cpu.Add(state, installation->lastRunCpuSeconds - emptyCpu, rawFull.cpu - rawEmpty.cpu);
      paired.Add(state, full - empty, rawFull.wall - rawEmpty.wall);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
  cpu.Report(state, "ms", true);
}

// The passes' statements as the rebuild runs them, and one committed insert per row it writes.
double RawCallerIdRebuild(db::Session& session, db::Database& database) {
  struct RawPass {
    const char* count;
    const char* select;
    bool keepsZero;
  };
  std::vector<RawPass> passes = {
      {"Select Count(KU_D_Nummer) as VL_Anzahl from KU_DATEI where KU_D_Telefon <> ''",
       "Select KU_D_Nummer, KU_D_Telefon from KU_DATEI where KU_D_Telefon <> ''", false},
      {"Select Count(LI_D_Nummer) as VL_Anzahl from LI_DATEI where LI_D_Telefon <> ''",
       "Select LI_D_Nummer, LI_D_Telefon from LI_DATEI where LI_D_Telefon <> ''", false},
      {"Select Count(SE_D_Nummer) as VL_Anzahl from SE_DATEI where SE_D_Telefon <> ''",
       "Select SE_D_Nummer, SE_D_Telefon from SE_DATEI where SE_D_Telefon <> ''", false},
      {"Select Count(PA_D_Schluessel) as VL_Anzahl from PA_DATEI where ((PA_D_Partnertelefon <> '') or (PA_D_Handynummer <> ''))",
       "Select PA_D_Schluessel, PA_D_Partnertelefon from PA_DATEI where ((PA_D_Partnertelefon <> '') or (PA_D_Handynummer <> ''))",
       true}};
  // The ten contact-person passes of suppliers and prospects find no rows here.
  static std::vector<std::string> empty;
  if (empty.empty())
    for (int n = 1; n <= 5; ++n) {
      empty.push_back("Select LI_D_Nummer, LI_D_Partnertelefon" + std::to_string(n) + " from LI_DATEI where LI_D_Partnertelefon" +
                      std::to_string(n) + " <> ''");
      empty.push_back("Select SE_D_Nummer, SE_D_Partnertelefon" + std::to_string(n) + ", SE_D_Partner_Handy" + std::to_string(n) +
                      " from SE_DATEI where ((SE_D_Partnertelefon" + std::to_string(n) + " <> '') or (SE_D_Partner_Handy" +
                      std::to_string(n) + " <> ''))");
    }
  return kvbench::Seconds([&] {
    database.ExecSql("DELETE FROM CI_DATEI");
    for (const RawPass& pass : passes) {
      db::QueryCursor count(session, "TOVDATEN");
      count.SetSql(pass.count);
      count.Open();
      benchmark::DoNotOptimize(count.Field(0).AsInt());
      count.Close();
      db::QueryCursor rows(session, "TOVDATEN");
      rows.SetSql(pass.select);
      rows.Open();
      for (; !rows.Eof(); rows.Next()) {
        std::string digits;
        for (const char c : rows.Field(1).AsText())
          if ((c >= '0' && c <= '9') || c == ',' || c == '.') digits += c;
        database.ExecSql("INSERT INTO CI_DATEI (CI_D_DATENSATZKENNUNG, CI_D_TELEFONNUMMER, CI_D_TABELLE) VALUES (?, ?, ?)",
                         {db::Value::Text(rows.Field(0).AsText()), db::Value::Text(digits.empty() ? "0" : digits),
                          db::Value::Text("KU")});
      }
      rows.Close();
    }
    for (const std::string& sql : empty) {
      db::QueryCursor rows(session, "TOVDATEN");
      rows.SetSql(sql);
      rows.Open();
      benchmark::DoNotOptimize(rows.Eof());
      rows.Close();
    }
  });
}

void BM_CallerIdRebuild(benchmark::State& state, const char* driver) {
  const std::unique_ptr<CardsInstallation> installation = kvbench::SetUpOrSkip<CardsInstallation>(state, driver);
  if (!installation) return;
  kvbench::PairedTimes paired;
  try {
    db::Database& database = installation->Db();
    EmptyAddresses(database);
    FillAddresses(database);
    for (auto _ : state) {
      const double raw = RawCallerIdRebuild(*installation->session, database);
      const double none = installation->Run("");
      const double all = installation->Run("answer message Ja\nraise hauptmenue___haupt_ml_callerid Click\n");
      paired.Add(state, all - none, raw);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
}

BENCHMARK_CAPTURE(BM_RightsUpdate, sqlite, "sqlite")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_RightsUpdate, firebird, "firebird")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_UserCardClose, sqlite, "sqlite")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_UserCardClose, firebird, "firebird")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Reminders, sqlite, "sqlite")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_CallerIdRebuild, sqlite, "sqlite")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
