// 1,000 address labels: the customer card's serial labels of 1,000 customers, one each, in the
// preview through tov in a scratch installation (SQLite), less the same entry cancelled at the
// selection; against, in the same iteration in this process, the raw inserts of the 1,000
// PR_Feld rows in one transaction plus the engine's print of the label form itself (its report
// over those rows, a handler setting the five lines per record, the bands sized from the
// installation's label sheet as the run sizes them) shown in the engine's preview as the run
// shows it. The raw rows go into the installation's own PR_Feld (its 41 columns, its key of
// two fields and their indexes, made from the installation's table rows) with the values the
// run writes: a table of the five lines alone made the inserts lighter than the run's. Each
// iteration checks the run's rows equal the raw ones, column by column. x_raw: the median of the
// iterations' quotients, wall time; x_raw_cpu the same of the CPU times (the program's, this
// process's), steadier on a loaded machine. A run of tov prints the labels kPrints times and
// its baseline cancels as often, and the raw side prints as often: one print a run is less
// than tov's start-up varies by (tens of milliseconds on a loaded machine), so single runs made
// the difference negative at times, and with four a run the CPU quotient still went from 1.4x
// to 2.3x between runs of one build. Both sides report the time of one print.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <vector>

#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "ReportForm.h"
#include "base/Cp1252.h"
#include "controls/KVReport.h"
#include "controls/PreviewForm.h"
#include "core/PropertyBinding.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "db/QueryCursor.h"
#include "db/Session.h"
#include "forms/DialogForm.h"
#include "install/Install.h"
#include "kvwin32/StartUp.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/TextForm.h"

namespace {

constexpr int kCustomers = 1000;
// Prints a run of tov, and raw passes an iteration.
constexpr int kPrints = 12;
constexpr const char* kLabelsBenchPassword = "Bank-Etikett-1";
constexpr const char* kTown = "50667 K\xF6ln";
constexpr int kLabelHeightMM = 36;
constexpr int kLabelColumns = 1;
// The sheet's measures as the label layout sets them on the form: millimetres at 96 pixels
// per inch, truncated; a head band of one pixel when the system row gives it no height.
constexpr int kLabelHeightPixels = static_cast<int>(96.0 * kLabelHeightMM / 25.4);
constexpr int kHeadBandPixels = 1;

kvbench::InstallationOptions LabelOptions() {
  kvbench::InstallationOptions options;
  options.stem = "address_labels_bench";
  options.dataFiles = kvbench::MenuDataFiles({"CALLERID_DATEI"});
  options.programs = {{KV_KUNDEN_JET, "Kunden.JET"}};
  options.password = kLabelsBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

class LabelInstallation : public kvbench::ProgramInstallation {
public:
  LabelInstallation() : ProgramInstallation(LabelOptions()) {
    for (const char* list : {"BRANCHE.TAB", "PROF_RF.TAB", "PROF_KF.TAB", "PROF_ZW.TAB", "PROF_EW.TAB", "PROF_AL.TAB",
                             "FA-VER-D.TAB", "FA-ZAL-D.TAB", "PA_ADRES.TAB", "PA_BRIEF.TAB", "PA_FAMIL.TAB", "PA_FUNKT.TAB"})
      Write(std::string("DATEN/") + list, "Eintrag\r\n");
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_HAUPTNUMMERIERUNG, PROTAB_EINSTELLUNGEN) "
                 "VALUES (1, 200001, 'J', 'NNJ')");
    // The label sheet: one column of labels 36 mm high. Without it the detail band is 0 high
    // and all labels stack on the first page, which no installation prints.
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL9, PROTAB_ZAHL10) VALUES (5, ?, ?)",
                 {db::Value::Int(kLabelHeightMM), db::Value::Int(kLabelColumns)});
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int n = 1; n <= kCustomers; ++n)
      data.ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_ABTEILUNG, KU_D_STRASSE, KU_D_PLZ, "
                   "KU_D_ORT, KU_D_GESPERRT) VALUES (?, ?, ?, 'Einkauf', 'Ringstr. 5', '50667', 'K\xF6ln', 'N')",
                   {db::Value::Int(n), db::Value::Text("K" + std::to_string(n / 100)),
                    db::Value::Text("Kunde " + std::to_string(n))});
    data.Commit();
  }

  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_kunden\n" + steps, false);
  }
};

// The print-field table as the installation makes it.
db::TableDef PrintFieldTable() {
  std::ifstream in(KV_DATABASE_ROWS, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  for (const auto& entry : kv::install::ReadTableEntries(text.str()))
    if (entry.dataFile == "DRUCKFELD_DATEI") return kv::install::TableDefOf(entry);
  throw std::runtime_error("no print-field table in the installation's rows");
}

// A column's value with its kind: a 0 apart from a null, an integer apart from a float.
std::string Shown(const db::Value& value) {
  switch (value.kind()) {
    case db::Value::Kind::Null:
      return "null";
    case db::Value::Kind::Int:
      return "i" + std::to_string(value.AsInt());
    case db::Value::Kind::Float:
      return "f" + std::to_string(value.AsFloat());
    case db::Value::Kind::Text:
    case db::Value::Kind::Bytes:
      break;
  }
  return "'" + value.AsText() + "'";
}

// Every column of every row, by the row number.
std::vector<std::string> RowsOf(db::Session& session, const char* alias) {
  db::QueryCursor rows(session, alias);
  rows.SetSql("SELECT * FROM PR_FELD ORDER BY PR_FELDINDEX");
  std::vector<std::string> all;
  for (rows.Open(); !rows.Eof(); rows.Next()) {
    std::string row;
    for (int col = 0; col < rows.FieldCount(); ++col)
      row += Shown(rows.Field(col)) + " ";
    all.push_back(row);
  }
  return all;
}

// The label form in this process over the installation's print-field table, the detail band's
// five lines set per record as the record request sets them.
struct LabelForm : kvbench::ReportForm {
  LabelForm() : ReportForm("labelbench") {
    // The installation's table: its 41 columns, its key of two fields and their indexes.
    Database().CreateTable(PrintFieldTable());
    file = AddFile("Druckfeld_Datei", "PR_Feld", false);
    record = AddRecord("DruckFeld_Satz", {"PR_FELDINDEX;Zahl;0;", "PR_ALPHAINDEX;alpha;30;", "PR_ALPHA1;alpha;70;",
                                          "PR_ALPHA2;alpha;70;", "PR_ALPHA3;alpha;70;", "PR_ALPHA4;alpha;70;",
                                          "PR_ALPHA5;alpha;70;"});
    kv::TKVDialogForm* form = &LoadModel(FormFileText(KV_LABEL_FORM));
    report = ReportOf(*form, "Etiketten_Report");
    kv::BindProperty(*form->FindComponent("ET_Band_Kopf"), "Height").SetValue(std::to_string(kHeadBandPixels));
    kv::BindProperty(*form->FindComponent("ET_Band_Detail"), "Height").SetValue(std::to_string(kLabelHeightPixels));
    kv::BindProperty(*report, "Columns").SetValue(std::to_string(kLabelColumns));
    vcl::TComponent* lines[] = {form->FindComponent("TA_Name"), form->FindComponent("TA_Abteilung"),
                                form->FindComponent("TA_Partner"), form->FindComponent("TA_Strasse"),
                                form->FindComponent("TA_Ort")};
    form->EventHook = [=, this](kv::TKVDialogForm&, vcl::TObject*, const std::string&) {
      const char* fields[] = {"PR_ALPHA1", "PR_ALPHA2", "PR_ALPHA3", "PR_ALPHA4", "PR_ALPHA5"};
      for (int i = 0; i < 5; ++i)
        kv::BindProperty(*lines[i], "Caption").SetValue(record->DataSet().FieldByName(fields[i]).AsText());
    };
  }
  // The rows as the serial labels write them, in one transaction: the record's numbers and
  // amounts 0 as its cleared fields hold them, its counts and the rest of its texts empty.
  static constexpr const char* kInsertRow =
      "INSERT INTO PR_Feld (PR_FELDINDEX, PR_ALPHAINDEX, PR_ALPHA1, PR_ALPHA2, PR_ALPHA3, PR_ALPHA4, PR_ALPHA5, "
      "PR_NUM1, PR_NUM2, PR_NUM3, PR_NUM4, PR_NUM5, PR_NUM6, PR_NUM7, PR_NUM8, PR_NUM9, PR_NUM10, PR_WAEHRUNG1, "
      "PR_WAEHRUNG2, PR_WAEHRUNG3, PR_WAEHRUNG4, PR_WAEHRUNG5, PR_WAEHRUNG6, PR_WAEHRUNG7, PR_WAEHRUNG8, "
      "PR_WAEHRUNG9, PR_WAEHRUNG10) VALUES (?, '50667', ?, 'Einkauf', '', 'Ringstr. 5', ?, "
      "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)";
  void InsertRows() {
    db::Database& database = Database();
    database.StartTransaction(db::Isolation::ReadCommitted);
    for (int n = 1; n <= kCustomers; ++n)
      database.ExecSql(kInsertRow,
                       {db::Value::Int(n), db::Value::Text("Kunde " + std::to_string(n)), db::Value::Text(kTown)});
    database.Commit();
    file->SetActive(true);
  }

  kv::TDatenDatei* file = nullptr;
  kv::TSatz* record = nullptr;
  kv::TKVReport* report = nullptr;
};

void BM_AddressLabels1000(benchmark::State& state) {
  vcl::Application().Initialize();
  kvbench::PairedTimes paired, pairedCpu{kvbench::Clock::Cpu};
  try {
    static LabelInstallation installation;
    const std::string entry = "raise ku_kartei___ku_ml_etikettenseriendruck Click\n";
    std::string cancelled, printed;
    for (int i = 0; i < kPrints; ++i) {
      cancelled += entry + "click gl_sqlselektion___gl_bende_selektion\n";
      printed += entry +
                 "set var v_ausgabe Vorschau\nclick gl_sqlselektion___gl_bok_selektion\n"
                 "set text gl_druckanzahl___v_druckzaehler 1\n"
                 "raise gl_druckanzahl___v_druckzaehler Exit\n"
                 "click gl_druckanzahl___gl_b_druckanzahl_weiter\nclick PreviewForm___SBDone\n";
    }
    const std::unique_ptr<db::Session> local = installation.NewSession();
    for (auto _ : state) {
      double raw = 0, rawCpu = 0;
      std::vector<std::string> rawRows;
      for (int i = 0; i < kPrints; ++i) {
        LabelForm form;
        std::size_t pages = 0;
        const double cpuBefore = kvbench::ProcessCpuSeconds();
        raw += kvbench::Seconds([&] {
          form.InsertRows();
          print::PrintDocument document = form.report->Prepare();
          pages = document.pages.size();
          // The preview the program's run shows: its form up with the first page painted.
          kv::TPreviewForm preview(nullptr, std::move(document), {});
          preview.Show();
          vcl::Application().ProcessMessages();
        });
        rawCpu += kvbench::ProcessCpuSeconds() - cpuBefore;
        // One label a detail band: the pages hold them all.
        if (pages < 10) throw std::runtime_error("label form: " + std::to_string(pages) + " pages");
        state.counters["raw_pages"] = static_cast<double>(pages);
        rawRows = RowsOf(*form.session, "BENCH");
      }
      const double none = installation.Run(cancelled);
      const double noneCpu = installation.lastRunCpuSeconds;
      const double all = installation.Run(printed);
      // The baseline wrote the rows the run wrote, column by column.
      if (const std::vector<std::string> rows = RowsOf(*local, "TOVLOKAL"); rows != rawRows) {
        std::size_t n = 0;
        while (n < rows.size() && n < rawRows.size() && rows[n] == rawRows[n]) ++n;
        throw std::runtime_error("PR_FELD: " + std::to_string(rows.size()) + " rows, raw " + std::to_string(rawRows.size()) +
                                 "; row " + std::to_string(n + 1) + ": " + (n < rows.size() ? rows[n] : "-") +
                                 " raw " + (n < rawRows.size() ? rawRows[n] : "-"));
      }
      pairedCpu.Add(state, (installation.lastRunCpuSeconds - noneCpu) / kPrints, rawCpu / kPrints);
      paired.Add(state, (all - none) / kPrints, raw / kPrints);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
  pairedCpu.Report(state, "ms", true);
}
BENCHMARK(BM_AddressLabels1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
