// The customer card's serial output through tov in a scratch installation (SQLite), logged in
// and on the card, against raw passes of the engine in this process over the same rows:
//   SerialLetterAll    the serial letter to every contact person (no mark) of 5,000 customers
//                      with 3 contacts each, against the same entry with the selection cancelled,
//                      paired in each iteration with its baseline on both clocks.
//   RawSerialLetterAll its baseline alone: the customers in number order, each one's contacts
//                      by number, the same bytes written to a file.
//   Delisprint, Heidler the DPD-DELI.TXT and TOV-KUNDEN.TXT exports of 10,000 customers, the
//                      save dialog cancelled, against the entry cancelled at the selection,
//                      four of each a run of tov, paired in each iteration with four raw
//                      passes on both clocks, reported per export.
//   RawExportSelect    their baseline alone: the select of the shippable customers, a line of
//                      the same length per row, the file written.
//   SerialLabels       the serial labels of 2,000 customers, 3 copies each, previewed, against the
//                      entry cancelled at the selection; RawLabelRows the inserts of those rows
//                      into PR_Feld.
//   SerialLabelRows    the label rows alone: the same run up to the print dialog, cancelled there
//                      (nothing laid out), against the entry cancelled at the selection, sixteen
//                      of each a run of tov, paired in each iteration with sixteen raw passes
//                      inserting the 6,000 rows in one transaction; both reported per pass;
//                      x_raw and x_raw_cpu the medians of the quotients.
#include <benchmark/benchmark.h>


#include <fstream>
#include <stdexcept>
#include <string>

#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "db/QueryCursor.h"

namespace {

constexpr int kContacts = 3;
constexpr int kCopies = 3;
constexpr int kLabelCustomers = 2000;
constexpr const char* kLettersBenchPassword = "Bank-Briefe-1";

kvbench::InstallationOptions LettersOptions(const std::string& stem) {
  kvbench::InstallationOptions options;
  options.stem = stem;
  options.dataFiles = kvbench::MenuDataFiles({"CALLERID_DATEI"});
  options.programs = {{KV_KUNDEN_JET, "Kunden.JET"}};
  options.password = kLettersBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

class LettersInstallation : public kvbench::ProgramInstallation {
public:
  LettersInstallation(const std::string& stem, int customers, int contacts)
      : ProgramInstallation(LettersOptions(stem)) {
    for (const char* list : {"BRANCHE.TAB", "PROF_RF.TAB", "PROF_KF.TAB", "PROF_ZW.TAB", "PROF_EW.TAB", "PROF_AL.TAB",
                             "FA-VER-D.TAB", "FA-ZAL-D.TAB", "PA_ADRES.TAB", "PA_BRIEF.TAB", "PA_FAMIL.TAB", "PA_FUNKT.TAB"})
      Write(std::string("DATEN/") + list, "Eintrag\r\n");
    // The word processor's start costs nothing here.
    Write("kvwin32.cfg", "[PROGRAMS]\nWINWORD.EXE=/bin/true\n");
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_HAUPTNUMMERIERUNG, PROTAB_EINSTELLUNGEN) "
                 "VALUES (1, 200001, 'J', 'NNJ')");
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int n = 1; n <= customers; ++n) {
      data.ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_ABTEILUNG, KU_D_STRASSE, KU_D_PLZ, "
                   "KU_D_ORT, KU_D_TELEFON, KU_D_TELEFAX, KU_D_EMAIL, KU_D_GESPERRT) VALUES (?, ?, ?, 'Einkauf', "
                   "'Ringstr. 5', ?, 'K\xF6ln', '0221/1', '0221/2', 'info@kunde.de', 'N')",
                   {db::Value::Int(n), db::Value::Text("K" + std::to_string(n / 100)),
                    db::Value::Text("Kunde " + std::to_string(n)), db::Value::Text(n % 7 == 0 ? "NL-1234AB" : "50667")});
      for (int c = 1; c <= contacts; ++c)
        data.ExecSql("INSERT INTO PA_DATEI (PA_D_PARTNERNR, PA_D_SCHLUESSEL, PA_D_INDEXSCHLUESSEL, PA_D_ANSPRECHPARTNER, "
                     "PA_D_BRIEFANREDE, PA_D_PARTNERTELEFON, PA_D_PARTNERFAX, PA_D_MAILING_JN) VALUES (?, ?, ?, ?, "
                     "'Sehr geehrte Damen und Herren,', '0221/11', '', 'J')",
                     {db::Value::Int(c), db::Value::Text(std::to_string(n) + "/" + std::to_string(c) + "Z"),
                      db::Value::Text(std::to_string(n) + "KU"), db::Value::Text("Partner " + std::to_string(c))});
    }
    data.Commit();
  }

  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_kunden\n" + steps, false);
  }
};

LettersInstallation& Letters() {
  static LettersInstallation installation("customer_letters_bench", 5000, kContacts);
  return installation;
}
LettersInstallation& Exports() {
  static LettersInstallation installation("customer_exports_bench", 10000, 0);
  return installation;
}
LettersInstallation& Labels() {
  static LettersInstallation installation("customer_labels_bench", kLabelCustomers, 1);
  return installation;
}

// Seconds of the entry's work: the run with it against the run cancelled at the selection.
template <class Install>
void AgainstCancelled(benchmark::State& state, Install& installation, const std::string& entry,
                      const std::string& afterSelection) {
  try {
    double cpu = 0;
    for (auto _ : state) {
      const double none = installation.Run("raise ku_kartei___" + entry + " Click\nclick gl_sqlselektion___gl_bende_selektion\n");
      const double noneCpu = installation.lastRunCpuSeconds;
      const double all = installation.Run("raise ku_kartei___" + entry + " Click\n" + afterSelection);
      cpu += installation.lastRunCpuSeconds - noneCpu;
      state.SetIterationTime(all - none);
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

std::string Text(const db::QueryCursor& rows, int col) { return rows.Field(col).IsNull() ? "" : rows.Field(col).AsText(); }

// The raw pass: the customers in number order, each one's contacts by number, the lines
// written to a file.
void RawSerialLetterAll(LettersInstallation& installation, db::QueryCursor& customers, db::QueryCursor& contacts) {
  std::ofstream out(installation.root + "/LOKAL/RAW.STD", std::ios::binary | std::ios::trunc);
  out << "Name;Abteilung;zuH\xE4nden;Strasse;PLZ;Ort;Briefanrede;Telefax-Nummer;Telefon-Nummer;Datum;Kundennummer;"
         "Sachbearbeiter;Sachbearbeiter e-mail;Geburtstag;Umsatz;Feld1;Feld2\r\n";
  customers.SetSql("Select * from KU_DATEI where (KU_D_GESPERRT <> 'J' or KU_D_GESPERRT = '') order by KU_D_NUMMER ASC");
  for (customers.Open(); !customers.Eof(); customers.Next()) {
    const std::string number = std::to_string(customers.FieldByName("KU_D_NUMMER").AsInt());
    const std::string head = Text(customers, customers.FieldIndex("KU_D_NAME")) + ";" +
                             Text(customers, customers.FieldIndex("KU_D_ABTEILUNG")) + ";";
    contacts.SetSql("Select * from PA_DATEI Where PA_D_INDEXSCHLUESSEL = ? order by PA_D_PARTNERNR ASC");
    contacts.SetParams({db::Value::Text(number + "KU")});
    for (contacts.Open(); !contacts.Eof(); contacts.Next())
      out << head << Text(contacts, contacts.FieldIndex("PA_D_ANSPRECHPARTNER")) << ";"
          << Text(customers, customers.FieldIndex("KU_D_STRASSE")) << ";"
          << Text(customers, customers.FieldIndex("KU_D_PLZ")) << ";" << Text(customers, customers.FieldIndex("KU_D_ORT"))
          << ";" << Text(contacts, contacts.FieldIndex("PA_D_BRIEFANREDE")) << ";"
          << Text(customers, customers.FieldIndex("KU_D_TELEFAX")) << ";"
          << Text(contacts, contacts.FieldIndex("PA_D_PARTNERTELEFON")) << ";01.12.2026;Ihre Kundennummer: " << number
          << ";Erika, ;;;0;;\r\n";
    contacts.Close();
  }
  customers.Close();
}

void BM_RawSerialLetterAll(benchmark::State& state) {
  try {
    LettersInstallation& installation = Letters();
    db::QueryCursor customers(*installation.session, "TOVDATEN"), contacts(*installation.session, "TOVDATEN");
    for (auto _ : state) RawSerialLetterAll(installation, customers, contacts);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RawSerialLetterAll)->Unit(benchmark::kMillisecond);

// Paired in each iteration with the raw pass, on both clocks.
void BM_SerialLetterAll(benchmark::State& state) {
  kvbench::PairedRuns paired;
  try {
    LettersInstallation& installation = Letters();
    db::QueryCursor customers(*installation.session, "TOVDATEN"), contacts(*installation.session, "TOVDATEN");
    const std::string entry = "raise ku_kartei___ku_ml_serienbrief_alle Click\n";
    for (auto _ : state) {
      const kvbench::Took raw = kvbench::Timed([&] { RawSerialLetterAll(installation, customers, contacts); });
      const kvbench::Took none = kvbench::RunOf(installation, entry + "click gl_sqlselektion___gl_bende_selektion\n");
      const kvbench::Took all =
          kvbench::RunOf(installation, entry + "click gl_sqlselektion___gl_bok_selektion\n"
                                               "click ku_warengruppeneingabe___ku_b_warengruppeneingabe\n");
      paired.Add(state, all - none, raw);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
}
BENCHMARK(BM_SerialLetterAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The raw select of the shippable customers, a line of the same length per row, the file
// written.
void RawExportSelect(LettersInstallation& installation, db::QueryCursor& rows) {
  std::ofstream out(installation.root + "/DATEN/RAW.TXT", std::ios::binary | std::ios::trunc);
  rows.SetSql("Select * from KU_DATEI where (KU_D_GESPERRT <> 'J' or KU_D_GESPERRT = '') and (KU_D_ORT <> '') and "
              "(KU_D_PLZ <> '') order by KU_D_NUMMER ASC");
  for (rows.Open(); !rows.Eof(); rows.Next()) {
    std::string line = std::to_string(rows.FieldByName("KU_D_NUMMER").AsInt());
    for (const char* field : {"KU_D_NAME", "KU_D_ABTEILUNG", "KU_D_STRASSE", "KU_D_PLZ", "KU_D_ORT", "KU_D_TELEFON",
                              "KU_D_TELEFAX", "KU_D_EMAIL"})
      line += ";" + Text(rows, rows.FieldIndex(field));
    line.resize(286, ' ');
    out << line << "\r\n";
  }
  rows.Close();
}

void BM_RawExportSelect(benchmark::State& state) {
  try {
    LettersInstallation& installation = Exports();
    db::QueryCursor rows(*installation.session, "TOVDATEN");
    for (auto _ : state) RawExportSelect(installation, rows);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RawExportSelect)->Unit(benchmark::kMillisecond);

// An export against the entry cancelled at the selection, paired in each iteration with the
// raw select on both clocks. Several exports a run of tov, against as many raw passes, both
// reported per export: one export took less time than tov's start-up varies by, so the
// difference of two runs swung from half to twice the raw side.
void PairedExport(benchmark::State& state, const std::string& entry) {
  constexpr int kExportsPerRun = 4;
  kvbench::PairedRuns paired;
  try {
    LettersInstallation& installation = Exports();
    db::QueryCursor rows(*installation.session, "TOVDATEN");
    const std::string raise = "raise ku_kartei___" + entry + " Click\n";
    std::string cancelled, exported;
    for (int run = 0; run < kExportsPerRun; ++run) {
      cancelled += raise + "click gl_sqlselektion___gl_bende_selektion\n";
      exported += raise + "click gl_sqlselektion___gl_bok_selektion\n";
    }
    for (auto _ : state) {
      const kvbench::Took raw = kvbench::Timed([&] {
        for (int run = 0; run < kExportsPerRun; ++run) RawExportSelect(installation, rows);
      });
      const kvbench::Took none = kvbench::RunOf(installation, cancelled);
      paired.Add(state, kvbench::RunOf(installation, exported) - none, raw, kExportsPerRun);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
}

void BM_Delisprint(benchmark::State& state) { PairedExport(state, "ku_ml_dpd_delisprint"); }
BENCHMARK(BM_Delisprint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Heidler(benchmark::State& state) { PairedExport(state, "ku_ml_dpd_heidler"); }
BENCHMARK(BM_Heidler)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The label rows as the serial labels write them, in one transaction: the five lines and the
// postcode, and 0 in the twenty number and currency fields, which the program's rows hold too.
void InsertLabelRows(db::Database& local) {
  static const std::string insert = [] {
    std::string columns = "PR_FELDINDEX, PR_ALPHAINDEX, PR_ALPHA1, PR_ALPHA2, PR_ALPHA3, PR_ALPHA4, PR_ALPHA5";
    std::string values = "?, '50667', ?, 'Einkauf', 'Partner 1', 'Ringstr. 5', '50667 K\xF6ln'";
    for (const char* stem : {"PR_NUM", "PR_WAEHRUNG"})
      for (int n = 1; n <= 10; ++n) {
        columns += std::string(", ") + stem + std::to_string(n);
        values += ", 0";
      }
    return "INSERT INTO PR_FELD (" + columns + ") VALUES (" + values + ")";
  }();
  local.StartTransaction(db::Isolation::ReadCommitted);
  local.ExecSql("DELETE FROM PR_FELD");
  int index = 0;
  for (int n = 1; n <= kLabelCustomers; ++n)
    for (int copy = 0; copy < kCopies; ++copy)
      local.ExecSql(insert, {db::Value::Int(++index), db::Value::Text("Kunde " + std::to_string(n))});
  local.Commit();
}

void BM_RawLabelRows(benchmark::State& state) {
  try {
    db::Database& local = Labels().session->OpenDatabase("TOVLOKAL");
    for (auto _ : state) InsertLabelRows(local);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RawLabelRows)->Unit(benchmark::kMillisecond);

int LabelRowCount(db::Session& session) {
  db::QueryCursor count(session, "TOVLOKAL");
  count.SetSql("SELECT COUNT(*) FROM PR_FELD");
  count.Open();
  return static_cast<int>(count.Field(0).AsInt());
}

void BM_SerialLabelRows(benchmark::State& state) {
  // Several runs of the labels a run of tov: one run's rows took less time than tov's start-up
  // varies by, so the difference of two runs swung from a third to three times the raw side;
  // four still swung from 2x to 3x between sessions, eight from 1.7x to 2.4x.
  constexpr int kRuns = 16;
  kvbench::PairedTimes paired, pairedCpu{kvbench::Clock::Cpu};
  try {
    LettersInstallation& installation = Labels();
    db::Database& local = installation.session->OpenDatabase("TOVLOKAL");
    const std::string entry = "raise ku_kartei___ku_ml_etikettenseriendruck Click\n";
    std::string cancelled, labelled;
    for (int run = 0; run < kRuns; ++run) {
      cancelled += entry + "click gl_sqlselektion___gl_bende_selektion\n";
      labelled += entry +
                  "set var v_ausgabe Drucken\nanswer cancel\n"
                  "click gl_sqlselektion___gl_bok_selektion\n"
                  "set text gl_druckanzahl___v_druckzaehler 3\n"
                  "raise gl_druckanzahl___v_druckzaehler Exit\n"
                  "click gl_druckanzahl___gl_b_druckanzahl_weiter\n";
    }
    for (auto _ : state) {
      const double none = installation.Run(cancelled);
      const double noneCpu = installation.lastRunCpuSeconds;
      const double rows = installation.Run(labelled);
      const double rowsCpu = installation.lastRunCpuSeconds - noneCpu;
      // Each run wrote every label before the print dialog was cancelled.
      if (const int written = LabelRowCount(*installation.session); written != kLabelCustomers * kCopies)
        throw std::runtime_error("PR_FELD: " + std::to_string(written) + " rows");
      const double cpuBefore = kvbench::ProcessCpuSeconds();
      const double raw = kvbench::Seconds([&] {
        for (int run = 0; run < kRuns; ++run) InsertLabelRows(local);
      });
      pairedCpu.Add(state, rowsCpu / kRuns, (kvbench::ProcessCpuSeconds() - cpuBefore) / kRuns);
      paired.Add(state, (rows - none) / kRuns, raw / kRuns);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
  pairedCpu.Report(state, "ms", true);
}
BENCHMARK(BM_SerialLabelRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SerialLabels(benchmark::State& state) {
  AgainstCancelled(state, Labels(), "ku_ml_etikettenseriendruck",
                   "set var v_ausgabe Vorschau\nclick gl_sqlselektion___gl_bok_selektion\n"
                   "set text gl_druckanzahl___v_druckzaehler 3\nraise gl_druckanzahl___v_druckzaehler Exit\n"
                   "click gl_druckanzahl___gl_b_druckanzahl_weiter\nclick PreviewForm___SBDone\n");
}
BENCHMARK(BM_SerialLabels)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
