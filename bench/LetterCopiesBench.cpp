// A dunning letter of nine prints through tov in a scratch installation, on each driver: the
// card reads an invoice and prints its letter three times on the shared letter form, nine
// prints each (the order row's copies 9), on a queue of a cupsd of the benchmark's own; less the
// run that reads the invoice and prints nothing. Against the print layer alone in this process:
// the same form's report with the same body, its copy line changed before each print, laid out
// and printed on the same queue 27 times, without (/0) or with (/1) the progress window the
// letter shows at each print (x_raw: the median of the iterations' quotients, wall time).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "ReportForm.h"
#include "controls/KVReport.h"
#include "core/PropertyBinding.h"
#include "print/PrintOutput.h"
#include "support/PrivateCups.h"
#include "vcl/Forms.h"

namespace {

constexpr int kInvoice = 890;
constexpr int kLetters = 3;
constexpr int kCopies = 9;
constexpr const char* kBody =
    "leider ist Ihre Zahlung noch nicht eingegangen. Wir bitten Sie, den offenen Betrag in den n\xE4" "chsten Tagen "
    "zu begleichen.\r\nSollten Sie inzwischen gezahlt haben, betrachten Sie dieses Schreiben bitte als "
    "gegenstandslos.\r\n";

// A picture file of one white pixel, 24 bits.
std::string OnePixelBitmap() {
  std::string bmp("BM", 2);
  const auto le32 = [&](unsigned v) {
    for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto le16 = [&](unsigned v) {
    bmp.push_back(static_cast<char>(v & 0xFF));
    bmp.push_back(static_cast<char>(v >> 8));
  };
  le32(58), le32(0), le32(54), le32(40), le32(1), le32(1), le16(1), le16(24), le32(0), le32(4), le32(2835),
      le32(2835), le32(0), le32(0);
  bmp += std::string("\xFF\xFF\xFF\x00", 4);
  return bmp;
}

kvbench::InstallationOptions LetterOptions(const std::string& driver) {
  kvbench::InstallationOptions options;
  options.driver = driver;
  options.stem = "letter_copies_bench";
  options.dataFiles = kvbench::MenuDataFiles({"PLZ_DATEI", "KASSEN_DATEI"});
  options.programs = {{KV_ROVAZAD_JET, "Rovazad.JET"}};
  options.password = "Brief-Bench-1";
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

class LetterInstallation : public kvbench::ProgramInstallation {
public:
  explicit LetterInstallation(const std::string& driver) : ProgramInstallation(LetterOptions(driver)) {
    for (const char* list : {"FA-ZAL-D.TAB", "FA-VER-D.TAB", "FA_UEB_D.TAB"}) Write(std::string("DATEN/") + list, "");
    for (const char* picture : {"DATEN/LEER.BMP", "DATEN/FAX.BMP", "DATEN/SIGN-2.BMP"})
      Write(picture, OnePixelBitmap());
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_ZAHL1, PROTAB_ZAHL2, "
                 "PROTAB_EINSTELLUNGEN, PROTAB_ZAHL7) VALUES (3, 815, 19, 7, ?, ?)",
                 {db::Value::Text(std::string(69, 'N')), db::Value::Float(kCopies)});
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_MEMO2) VALUES (12, ?)", {db::Value::Text(kBody)});
    data.ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARTYP, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, "
                 "FA_D_DATUM, FA_D_MAHNDATUM, FA_D_KUNDENNUMMER, FA_D_NAME, FA_D_STRASSE, FA_D_PLZ, FA_D_ORT, "
                 "FA_D_SPRACHE, FA_D_SUMME, FA_D_BRUTTOSUMME, FA_D_WAEHRUNG, FA_D_WAEHRUNGSKURS, FA_D_BRIEFFAX, "
                 "FA_D_TELEFAX) VALUES (?, '2.Mahnung', 7, 2, '03.12.2026', '10.12.2026', 4711, 'Meier KG', "
                 "'Ringstr. 5', '50667', 'K\xF6ln', 'Deutsch', 100, 119, 'EUR', 1, 'Brief', '0221 4711')",
                 {db::Value::Int(kInvoice)});
  }

  double Run(bool letters) const {
    std::string steps = LoginSteps() + "click hauptmenue___hm_b_auftragswesen\nset var v_ausgabe Drucken\n"
                                       "set var v_druckkanal_briefbogen Buero\nset var fa_d_nummer " +
                        std::to_string(kInvoice) + "\nclick fa_kartei___fa_b_lesen\n";
    if (letters)
      for (int i = 0; i < kLetters; ++i) steps += "call fa_druckmahnung\n";
    return RunScript(steps, false);
  }
};

// The letter form's report in this process, its body bound to the dunning text's row.
struct BareLetter : kvbench::ReportForm {
  explicit BareLetter(bool progress) : ReportForm("letterbench") {
    db::TableDef def;
    def.name = "PROTAB";
    def.fields = {{"PROTAB_NUMMER", db::ftInteger}, {"PROTAB_MEMO2", db::ftMemo}};
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"PROTAB_NUMMER"};
    def.indexes = {primary};
    Database().CreateTable(def);
    Database().ExecSql("INSERT INTO PROTAB VALUES (12, ?)", {db::Value::Text(kBody)});
    AddFile("PROTAB_Datei", "PROTAB", true);
    kv::TKVDialogForm& form = LoadModel(FormFileText(KV_LETTER_FORM));
    report = ReportOf(form, "gl_briefreport");
    report->SetShowProgress(progress);
    copyLine = form.FindComponent("ta_kopie");
    kv::BindProperty(*form.FindComponent("dv_protab_memo1"), "DataField").SetValue("PROTAB_MEMO2");
    const std::pair<const char*, const char*> captions[] = {
        {"ta_name", "Meier KG"},      {"ta_strasse", "Ringstr. 5"}, {"ta_ort", "50667 K\xF6ln"},
        {"ta_faxnummer", "0221 4711"}, {"ta_datum", "10.12.2026"},  {"t_formular", "2. Mahnung"},
        {"tm_zeile1", "Unsere Rechung Nr. 890 vom 03.12.2026"},      {"ta_anrede", "Sehr geehrte Damen und Herren,"}};
    for (const auto& [control, text] : captions)
      kv::BindProperty(*form.FindComponent(control), "Caption").SetValue(text);
  }
  kv::TKVReport* report = nullptr;
  vcl::TComponent* copyLine = nullptr;
};

// The cupsd of the benchmarks, started at the first use; false (the benchmark skipped) without it.
bool Printing(benchmark::State& state) {
  static kvtest::PrivateCups cups;
  static const bool started = cups.Start();
  if (!started) state.SkipWithError("no private cupsd (cups-daemon)");
  return started;
}

void BM_NineCopyLetter(benchmark::State& state, const char* driver) {
  if (!Printing(state)) return;
  vcl::Application().Initialize();
  const std::unique_ptr<LetterInstallation> installation = kvbench::SetUpOrSkip<LetterInstallation>(state, driver);
  if (!installation) return;
  kvbench::PairedTimes paired;
  try {
    for (auto _ : state) {
      double raw = 0;
      {
        BareLetter bare(state.range(0) != 0);
        raw = kvbench::Seconds([&] {
          for (int print = 0; print < kLetters * kCopies; ++print) {
            kv::BindProperty(*bare.copyLine, "Caption")
                .SetValue(print % kCopies == 0 ? "Erika, " : std::to_string(print % kCopies) + ". Kopie");
            print::PrintOnPrinter(bare.report->Prepare(), "Buero");
          }
        });
      }
      const double none = installation->Run(false);
      const double all = installation->Run(true);
      paired.Add(state, (all - none) / kLetters, raw / kLetters);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
}
// One look-up of the print layer's queue names, as every device and state change of a report
// makes it.
void BM_PrinterNames(benchmark::State& state) {
  if (!Printing(state)) return;
  vcl::Application().Initialize();
  for (auto _ : state) benchmark::DoNotOptimize(print::PrinterNames());
}
BENCHMARK(BM_PrinterNames)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_NineCopyLetter, sqlite, "sqlite")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_NineCopyLetter, firebird, "firebird")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
