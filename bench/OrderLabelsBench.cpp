// The article labels of a 1,000-position order in layout 3 with three labels a position
// (1,000 rows of three articles), previewed through tov in a scratch installation (SQLite),
// logged in and on the order card, less the same card reading the order without labels;
// against, in the same iteration in this process, the raw inserts of the same 1,000
// print-field rows in one transaction plus the engine's print of the label form itself (its
// report over those rows, a handler setting the three columns' captions per record as the
// record request sets them, laid out as the preview lays them out). x_raw: the median of the
// iterations' quotients, wall time; x_raw_cpu the same of the CPU times (the program's, this
// process's), steadier on a loaded machine. A run of tov makes the labels kPrints times and
// the raw side as many passes: one set a run is less than tov's start-up varies by, which
// made single runs' differences swing; both sides report the time of one set.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "ReportForm.h"
#include "controls/KVReport.h"
#include "core/PropertyBinding.h"
#include "vcl/Forms.h"

namespace {

constexpr int kPositions = 1000;
constexpr int kPerPosition = 3;
constexpr int kRows = kPositions * kPerPosition / 3;
constexpr int kOrder = 950;
// Label sets a run of tov, and raw passes an iteration.
constexpr int kPrints = 4;

kvbench::InstallationOptions LabelOptions() {
  kvbench::InstallationOptions options;
  options.stem = "order_labels_bench";
  options.dataFiles = kvbench::MenuDataFiles({"PLZ_DATEI"});
  options.programs = {{KV_ROVAZAD_JET, "Rovazad.JET"}};
  options.password = "Etiketten-Bench-1";
  options.iniExtra = "WAEHRUNG=EUR\r\nUSERNAME=Muster GmbH\r\n";
  return options;
}

class LabelInstallation : public kvbench::ProgramInstallation {
public:
  LabelInstallation() : ProgramInstallation(LabelOptions()) {
    db::Database& data = Db();
    data.ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER IN (3, 5)");
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER) VALUES (3, 815)");
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL35, PROTAB_ZAHL36, PROTAB_ZAHL27, PROTAB_ZAHL28, "
                 "PROTAB_ZAHL29, PROTAB_ZAHL31, PROTAB_ZAHL32, PROTAB_TEXT10, PROTAB_EINSTELLUNGEN) "
                 "VALUES (5, 3, 3, 5, 64, 3, 10, 250, 'Muster GmbH', 'N')");
    data.StartTransaction(db::Isolation::ReadCommitted);
    data.ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARTYP, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, "
                 "FA_D_NAME, FA_D_SUMME, FA_D_WAEHRUNG, FA_D_WAEHRUNGSKURS, FA_D_MAXPOSITIONEN) VALUES (?, "
                 "'Auftragsbest\xE4tigung', 1, 1, '03.12.2026', 'Meier KG', 100, 'EUR', 1, ?)",
                 {db::Value::Int(kOrder), db::Value::Int(kPositions)});
    for (int p = 1; p <= kPositions; ++p)
      data.ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, FA_D_POSARTIKELNUMMER, "
                   "FA_D_POSBEZEICHNUNG, FA_D_POSSTUECKZAHL, FA_D_POSPREIS, FA_D_POSSUMME) VALUES (?, ?, ?, ?, ?, 2, 5, 10)",
                   {db::Value::Text(std::to_string(kOrder) + "/" + std::to_string(p) + "Z"), db::Value::Int(kOrder),
                    db::Value::Int(p), db::Value::Text("ART-" + std::to_string(p)),
                    db::Value::Text("Artikel " + std::to_string(p))});
    data.Commit();
  }

  double Run(int labelSets) const {
    std::string script = LoginSteps() + "click hauptmenue___hm_b_auftragswesen\nset var v_ausgabe Vorschau\n"
                                        "set var fa_d_nummer " + std::to_string(kOrder) + "\nclick fa_kartei___fa_b_lesen\n";
    for (int i = 0; i < labelSets; ++i) script += "call fa_artikeletikett\nclick PreviewForm___SBDone\n";
    return RunScript(script, false);
  }
};

// The three columns' print fields of a layout-3 row: article, description, quantities, prices.
struct Column {
  const char* article;
  const char* description;
  const char* quantities[3];
  const char* prices[3];
};
constexpr Column kColumns[3] = {
    {"PR_ALPHAINDEX", "PR_ALPHA2", {"PR_ZAHL1", "PR_ZAHL2", "PR_ZAHL3"}, {"PR_NUM1", "PR_NUM2", "PR_NUM3"}},
    {"PR_ALPHA4", "PR_ALPHA5", {"PR_WAEHRUNG4", "PR_WAEHRUNG5", "PR_WAEHRUNG6"}, {"PR_NUM4", "PR_NUM5", "PR_NUM6"}},
    {"PR_ALPHA7", "PR_ALPHA1", {"PR_WAEHRUNG7", "PR_WAEHRUNG8", "PR_WAEHRUNG9"}, {"PR_NUM7", "PR_NUM8", "PR_NUM9"}},
};

// The layout-3 label form in this process over a print-field table of its own, laid out as
// the layout's procedure lays it out (detail band 64, the first and third quantity lines
// hidden), the captions set per record as the record request sets them.
struct LabelForm : kvbench::ReportForm {
  LabelForm() : ReportForm("orderlabelbench") {
    db::TableDef def;
    def.name = "PR_Feld";
    def.fields = {{"PR_FELDINDEX", db::ftInteger}, {"PR_ALPHA8", db::ftString, 10}};
    for (const Column& c : kColumns) {
      def.fields.push_back({c.article, db::ftString, 30});
      def.fields.push_back({c.description, db::ftString, 70});
      for (const char* q : c.quantities) def.fields.push_back({q, db::ftFloat});
      for (const char* p : c.prices) def.fields.push_back({p, db::ftFloat});
    }
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"PR_FELDINDEX"};
    def.indexes = {primary};
    Database().CreateTable(def);
    file = AddFile("Druckfeld_Datei", "PR_Feld", false);
    std::vector<std::string> fields;
    for (const db::FieldDef& f : def.fields)
      fields.push_back(f.name + (f.type == db::ftString ? ";alpha;" + std::to_string(f.size) + ";" : ";num;0;"));
    record = AddRecord("DruckFeld_Satz", fields);
    kv::TKVDialogForm* form = &LoadModel(FormFileText(KV_ARTICLE_LABEL_FORM));
    report = ReportOf(*form, "artikel_etiketten_report3");
    kv::BindProperty(*form->FindComponent("et_band_detail"), "Height").SetValue("64");
    for (int c = 1; c <= 3; ++c)
      for (const char* stem : {"td_stueck1", "td_preis1", "td_stueck3", "td_preis3"})
        kv::BindProperty(*form->FindComponent(stem + std::to_string(c)), "Visible").SetValue("False");
    form->EventHook = [this, form](kv::TKVDialogForm&, vcl::TObject*, const std::string&) {
      const auto text = [&](const char* field) { return record->DataSet().FieldByName(field).AsText(); };
      const auto caption = [&](const std::string& control, const std::string& value) {
        kv::BindProperty(*form->FindComponent(control), "Caption").SetValue(value);
      };
      for (int c = 0; c < 3; ++c) {
        const std::string n = std::to_string(c + 1);
        caption("td_standvom" + n, "Muster GmbH");
        caption("td_artnr" + n, text(kColumns[c].article));
        caption("td_bezeichnung" + n, text(kColumns[c].description));
        for (int r = 0; r < 3; ++r) {
          caption("td_stueck" + std::to_string(r + 1) + n, text(kColumns[c].quantities[r]) + " St.");
          caption("td_preis" + std::to_string(r + 1) + n, text(kColumns[c].prices[r]) + " EUR");
        }
      }
    };
  }
  // The rows as the labels write them, in one transaction.
  void InsertRows() {
    db::Database& database = Database();
    database.StartTransaction(db::Isolation::ReadCommitted);
    for (int row = 1; row <= kRows; ++row) {
      const std::string article = "ART-" + std::to_string(row);
      database.ExecSql("INSERT INTO PR_Feld (PR_FELDINDEX, PR_ALPHA8, PR_ALPHAINDEX, PR_ALPHA2, PR_ZAHL1, PR_ZAHL2, "
                       "PR_ZAHL3, PR_NUM1, PR_NUM2, PR_NUM3, PR_ALPHA4, PR_ALPHA5, PR_WAEHRUNG4, PR_WAEHRUNG5, "
                       "PR_WAEHRUNG6, PR_NUM4, PR_NUM5, PR_NUM6, PR_ALPHA7, PR_ALPHA1, PR_WAEHRUNG7, PR_WAEHRUNG8, "
                       "PR_WAEHRUNG9, PR_NUM7, PR_NUM8, PR_NUM9) VALUES (?, 'EUR', ?, 'Artikel', 2, 2, 2, 5, 5, 5, ?, "
                       "'Artikel', 2, 2, 2, 5, 5, 5, ?, 'Artikel', 2, 2, 2, 5, 5, 5)",
                       {db::Value::Int(row), db::Value::Text(article), db::Value::Text(article),
                        db::Value::Text(article)});
    }
    database.Commit();
    file->SetActive(true);
  }

  kv::TDatenDatei* file = nullptr;
  kv::TSatz* record = nullptr;
  kv::TKVReport* report = nullptr;
};

void BM_OrderLabels1000(benchmark::State& state) {
  vcl::Application().Initialize();
  kvbench::PairedTimes paired, pairedCpu{kvbench::Clock::Cpu};
  try {
    static LabelInstallation installation;
    for (auto _ : state) {
      double raw = 0, rawCpu = 0;
      for (int i = 0; i < kPrints; ++i) {
        LabelForm form;
        std::size_t pages = 0;
        const double cpuBefore = kvbench::ProcessCpuSeconds();
        raw += kvbench::Seconds([&] {
          form.InsertRows();
          pages = form.report->Prepare().pages.size();
        });
        rawCpu += kvbench::ProcessCpuSeconds() - cpuBefore;
        // A row of three labels a detail band: the pages hold them all.
        if (pages < 10) throw std::runtime_error("label form: " + std::to_string(pages) + " pages");
        state.counters["raw_pages"] = static_cast<double>(pages);
      }
      const double none = installation.Run(0);
      const double noneCpu = installation.lastRunCpuSeconds;
      const double all = installation.Run(kPrints);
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
BENCHMARK(BM_OrderLabels1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
