// An invoice of 200 and one of 500 positions printed through tov in a scratch installation
// (the card reads it and prints it on the raw queue of a cupsd of the bench's own), less a run
// that reads it and starts a new sheet, on SQLite and on the Firebird test server; against the
// print layer alone in this process: the invoice form's own bands over as many rows of the
// same positions, a handler setting the line's captions per record, laid out and printed on
// the same queue. Both sides make the job's PDF and hand it to the queue; the pages printed
// are counted on both (the card's header differs from the bare form's, so their counts may
// differ a little). x_raw: the median of the iterations' quotients, wall time; x_raw_cpu the
// same of the CPU times (the program's, this process's), steadier on a loaded machine. A run of
// tov reads and prints the invoice kPrints times against a run that reads it and starts a new
// sheet as often, and the print layer prints it as often: one print a run is less than tov's
// start-up (and its connection to the server) varies by, and with four a run the wall quotient
// on the server still went from 1.3x to 2.6x between runs of one build, the server and the
// print queue shared with other work. Both sides report one print.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <time.h>

#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "ReportForm.h"
#include "base/Cp1252.h"
#include "controls/KVReport.h"
#include "core/PropertyBinding.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "db/Session.h"
#include "forms/DialogForm.h"
#include "kvwin32/StartUp.h"
#include "print/PrintOutput.h"
#include "support/PrivateCups.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/TextForm.h"

namespace {

// CPU seconds of this process so far: on a loaded machine steadier than wall time, and like
// the program's side (its own CPU), without the print server's.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

constexpr int kSizes[] = {200, 500};
// Prints a run of tov, and raw passes an iteration.
constexpr int kPrints = 8;
// The invoice of n positions.
int DocumentOf(int positions) { return 5000 + positions; }
constexpr const char* kPrintBenchPassword = "Bank-Druck-1";
// The private cupsd's raw default queue.
constexpr const char* kQueue = "Roh";

kvbench::InstallationOptions PrintOptions(const std::string& driver) {
  kvbench::InstallationOptions options;
  options.driver = driver;
  options.stem = "order_print_bench";
  options.dataFiles = kvbench::MenuDataFiles({"CALLERID_DATEI", "KASSEN_DATEI"});
  options.programs = {{KV_ROVAZAD_JET, "Rovazad.JET"}};
  options.password = kPrintBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

class PrintInstallation : public kvbench::ProgramInstallation {
public:
  explicit PrintInstallation(const std::string& driver) : ProgramInstallation(PrintOptions(driver)) {
    for (const char* list : {"FA-ZAL-D.TAB", "FA-VER-D.TAB", "FA_UEB_D.TAB"}) Write(std::string("DATEN/") + list, "");
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_ZAHL1, PROTAB_ZAHL2, PROTAB_ZAHL4) "
                 "VALUES (3, 6000, 19, 7, 1)");
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (const int positions : kSizes) {
      const int document = DocumentOf(positions);
      data.ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARTYP, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, "
                   "FA_D_DATUM, FA_D_KUNDENNUMMER, FA_D_NAME, FA_D_WAEHRUNG, FA_D_WAEHRUNGSKURS, FA_D_SPRACHE, "
                   "FA_D_MAXPOSITIONEN, FA_D_SUMME, FA_D_BRUTTOSUMME, FA_D_MWSTBETRAG1) VALUES (?, 'Rechnung', 3, 2, "
                   "'01.12.2026', 4711, 'Kunde', 'EUR', 1, 'Deutsch', ?, ?, ?, ?)",
                   {db::Value::Int(document), db::Value::Int(positions), db::Value::Float(15.0 * positions),
                    db::Value::Float(17.85 * positions), db::Value::Float(2.85 * positions)});
      for (int p = 1; p <= positions; ++p)
        data.ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, "
                     "FA_D_POSARTIKELNUMMER, FA_D_POSBEZEICHNUNG, FA_D_POSSTUECKZAHL, FA_D_POSPREIS, FA_D_POSSUMME, "
                     "FA_D_POSMWST) VALUES (?, ?, ?, ?, 'Kugelschreiber blau', 10, 1.5, 15, 1)",
                     {db::Value::Text(std::to_string(document) + "/" + std::to_string(p) + "Z"),
                      db::Value::Int(document), db::Value::Int(p), db::Value::Text("K" + std::to_string(p))});
    }
    data.Commit();
  }

  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_auftragswesen\n" + steps, false);
  }
};

// The raw side's own database on the program's driver; a base of the set-up, so that it stands
// before the form and goes after it.
struct RawAlias {
  explicit RawAlias(const std::string& driver) : alias(driver, "printbench") {}
  kvbench::BenchAlias alias;
};

// The invoice form's bands in this process over the same positions on the same driver, the
// description a memo as in the positions table (on the server a text blob, read per row), the
// detail band's captions set per record as the record request sets them.
struct FormSetup : RawAlias, kvbench::ReportForm {
  FormSetup(int positions, const std::string& driver)
      : RawAlias(driver), ReportForm(alias.config, alias.NewSession()) {
    db::Database& database = Database();
    db::TableDef def;
    def.name = "FA_POS";
    def.fields = {{"FA_D_POSNUMMER", db::ftInteger},          {"FA_D_POSARTIKELNUMMER", db::ftString, 30},
                  {"FA_D_POSBEZEICHNUNG", db::ftMemo, 10}, {"FA_D_POSSTUECKZAHL", db::ftFloat},
                  {"FA_D_POSPREIS", db::ftFloat},             {"FA_D_POSSUMME", db::ftFloat}};
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"FA_D_POSNUMMER"};
    def.indexes = {primary};
    database.CreateTable(def);
    database.StartTransaction(db::Isolation::ReadCommitted);
    for (int p = 1; p <= positions; ++p)
      database.ExecSql("INSERT INTO FA_POS VALUES (?, ?, 'Kugelschreiber blau', 10, 1.5, 15)",
                       {db::Value::Int(p), db::Value::Text("K" + std::to_string(p))});
    database.Commit();
    onServer = alias.OnServer();
    file = AddFile("Pos_Datei", "FA_POS", !onServer);
    if (onServer) ReadPositions();
    check = AddRecord("RovazadPOS_Satz", {"FA_D_POSNUMMER;Zahl;0;", "FA_D_POSARTIKELNUMMER;alpha;30;",
                                          "FA_D_POSBEZEICHNUNG;Memo;10;", "FA_D_POSSTUECKZAHL;num;0;",
                                          "FA_D_POSPREIS;num;0;", "FA_D_POSSUMME;num;0;"});
    kv::TKVDialogForm* form = &LoadModel(FormFileText(KV_INVOICE_FORM));
    report = ReportOf(*form, "fa_reportrechnung");
    report->SetDataFileName("Pos_Datei");
    for (const char* bound : {"fa_d_posbezeichnung", "fa_d_posstueckzahl"})
      kv::BindProperty(*form->FindComponent(bound), "DataFileName").SetValue("Pos_Datei");
    vcl::TComponent* article = form->FindComponent("t_posartikelnummer");
    vcl::TComponent* price = form->FindComponent("t_pospreis");
    vcl::TComponent* sum = form->FindComponent("t_possumme");
    vcl::TComponent* discount = form->FindComponent("t_rabatt");
    vcl::TComponent* unit = form->FindComponent("t_einheit");
    form->EventHook = [=, this](kv::TKVDialogForm&, vcl::TObject*, const std::string&) {
      const auto field = [&](const char* name) { return check->DataSet().FieldByName(name).AsText(); };
      kv::BindProperty(*article, "Caption").SetValue(field("FA_D_POSARTIKELNUMMER"));
      kv::BindProperty(*price, "Caption").SetValue(field("FA_D_POSPREIS"));
      kv::BindProperty(*sum, "Caption").SetValue(field("FA_D_POSSUMME"));
      kv::BindProperty(*discount, "Caption").SetValue("");
      kv::BindProperty(*unit, "Caption").SetValue("");
    };
  }
  // On the server the card reads the positions by a query set anew at each print, as here;
  // on SQLite by a range of the table, open throughout.
  void ReadPositions() {
    if (onServer) file->SetSQLSelect("Select * from FA_POS order by FA_D_POSNUMMER ASC");
  }
  bool onServer = false;
  kv::TDatenDatei* file = nullptr;
  kv::TSatz* check = nullptr;
  kv::TKVReport* report = nullptr;
};

void BM_InvoiceToPdf(benchmark::State& state, const char* driver) {
  const int positions = static_cast<int>(state.range(0));
  vcl::Application().Initialize();
  const std::unique_ptr<PrintInstallation> installation = kvbench::SetUpOrSkip<PrintInstallation>(state, driver);
  if (!installation) return;
  static kvtest::PrivateCups cups;
  static const bool printing = cups.Start();
  if (!printing) {
    state.SkipWithError("no private cupsd (cups-daemon)");
    return;
  }
  kvbench::PairedTimes paired, pairedCpu{kvbench::Clock::Cpu};
  try {
    const std::string read =
        "set var fa_d_nummer " + std::to_string(DocumentOf(positions)) + "\nclick fa_kartei___fa_b_lesen\n";
    std::string readOnly, print;
    for (int i = 0; i < kPrints; ++i) {
      // The card's new sheet follows every print: the run without the print has it too.
      readOnly += read + "click fa_kartei___fa_b_leer\n";
      print += read + "set var v_ausgabe Drucken\nset var v_druckkanal_briefbogen " + kQueue + "\n"
                      "raise fa_kartei___fa_ml_druck_vorgang Click\n";
    }
    for (auto _ : state) {
      double raw = 0, rawCpu = 0;
      std::size_t rawPages = 0;
      {
        FormSetup setup(positions, driver);
        for (int i = 0; i < kPrints; ++i) {
          const double cpuBefore = ProcessCpuSeconds();
          raw += kvbench::Seconds([&] {
            setup.ReadPositions();
            const print::PrintDocument document = setup.report->Prepare();
            rawPages = document.pages.size();
            print::PrintOnPrinter(document, kQueue);
          });
          rawCpu += ProcessCpuSeconds() - cpuBefore;
        }
      }
      const double none = installation->Run(readOnly);
      const double noneCpu = installation->lastRunCpuSeconds;
      const std::size_t jobsBefore = cups.JobDocuments().size();
      const double all = installation->Run(print);
      const double allCpu = installation->lastRunCpuSeconds;
      const std::vector<std::filesystem::path> jobs = cups.JobDocuments();
      if (jobs.size() != jobsBefore + kPrints) throw std::runtime_error("the card printed no job each time");
      const std::size_t pages = kvtest::PdfPages(jobs.back(), false).size();
      // Its header lines differ from the bare form's: about as many pages, not the same.
      if (pages * 2 < rawPages) throw std::runtime_error("the card printed " + std::to_string(pages) + " pages");
      state.counters["pages"] = static_cast<double>(pages);
      state.counters["raw_pages"] = static_cast<double>(rawPages);
      pairedCpu.Add(state, (allCpu - noneCpu) / kPrints, rawCpu / kPrints);
      paired.Add(state, (all - none) / kPrints, raw / kPrints);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
  pairedCpu.Report(state, "ms", true);
}

BENCHMARK_CAPTURE(BM_InvoiceToPdf, sqlite, "sqlite")
    ->Arg(200)
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_InvoiceToPdf, firebird, "firebird")
    ->Arg(200)
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
