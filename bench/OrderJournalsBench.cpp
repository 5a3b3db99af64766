// The order card's journals over 10,000 documents through tov in a scratch installation, each
// against its raw baseline measured in the same iteration (x_raw: the median of the
// iterations' quotients, wall time), on SQLite and on the Firebird test server (KV_FIREBIRD_HOST
// and KV_FIREBIRD_DBDIR; without them skipped with the reason):
// A run of tov makes a journal several times (its first showing of the dialogs paid once):
// the invoice journal kInvoiceJournals times, the cheaper screen journal kScreenJournals
// times (four of them a run were less than two runs' start-up varies by); the raw side makes
// its baseline, the same work a journal, as often; both report one journal; module_cpu and
// raw_cpu are the program's and this process's CPU times of the same iterations.
//   InvoiceJournal  the invoice journal to the PDF device of the printer table (selection, the
//                   record request of every row, the pages laid out and written), less a run
//                   that only reaches the card. Raw: the selection's query with every field's
//                   text bound, row by row, and the same report walked: header, a line a
//                   printed invoice with its four amounts and four running totals, the summary,
//                   drawn with QPainter into a PDF file.
//   ScreenJournal   the screen sums journal in the preview, less a run that only reaches the
//                   card. Raw: the same query, the three fields of every row read.
//                   x_raw_run_cpu compares the journal's run over the documents in CPU time
//                   (steadier on a loaded machine than the wall time of two whole runs of tov):
//                   the run over all of them less the same run (dialog, notices, preview) over
//                   the first ten, against the raw scan; the dialog's and the preview's own
//                   cost stay in x_raw.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QPdfWriter>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "RawPdf.h"
#include "RawRows.h"
#include "db/QueryCursor.h"
#include "vcl/Forms.h"

namespace {

constexpr int kDocuments = 10000;
constexpr const char* kJournalBenchPassword = "Bank-Journal-1";
constexpr const char* kInvoiceSelect =
    "SELECT * FROM FA_DATEI WHERE (FA_D_FORMULARGRUPPE= 2 or FA_D_FORMULARGRUPPE= 3) ORDER BY FA_D_NUMMER";

kvbench::InstallationOptions JournalOptions(const std::string& driver) {
  kvbench::InstallationOptions options;
  options.driver = driver;
  options.stem = "journal_bench";
  options.dataFiles = kvbench::MenuDataFiles({"CALLERID_DATEI"});
  options.programs = {{KV_ROVAZAD_JET, "Rovazad.JET"}};
  options.password = kJournalBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

// Invoices of every kind of groups 2 and 3, every tenth a delivery note.
class JournalInstallation : public kvbench::ProgramInstallation {
public:
  explicit JournalInstallation(const std::string& driver) : ProgramInstallation(JournalOptions(driver)) {
    // The PDF device of the list printer: the print layer writes the job's PDF and starts a
    // program that does nothing.
    Write("kvwin32.cfg", "[PRINTERS]\nPdfGeraet=@FAX\n[PROGRAMS]\nFAX=/bin/true\n");
    Write("DATEN/FA-ZAL-D.TAB", "30 Tage netto\r\n");
    Write("DATEN/FA-VER-D.TAB", "frei Haus\r\n");
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_ZAHL1, PROTAB_ZAHL2, PROTAB_ZAHL30) "
                 "VALUES (3, 20000, 19, 7, 0)");
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int n = 1; n <= kDocuments; ++n)
      data.ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, "
                   "FA_D_KUNDENNUMMER, FA_D_NAME, FA_D_SUMME, FA_D_BRUTTOSUMME, FA_D_MWSTBETRAG1) "
                   "VALUES (?, ?, ?, '01.12.2026', ?, 'Kunde', 100, 119, 19)",
                   {db::Value::Int(n), db::Value::Int(n % 10 == 0 ? 9 : 3 + n % 2), db::Value::Int(2 + n % 2),
                    db::Value::Int(4000 + n % 50)});
    data.Commit();
  }

  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_auftragswesen\n" + steps, false);
  }
};

// One printed line of the invoice journal: number, date, customer, name, kind and the four
// amounts with their running totals.
struct JournalLine {
  std::string number, date, customer, name, kind;
  std::array<double, 4> amounts{};
};

void DrawJournal(const std::string& pdf, const std::vector<JournalLine>& lines) {
  constexpr int kLinesPerPage = 60;
  kvbench::RawPdf raw(QString::fromStdString(pdf), QStringLiteral("Rechnungsjournal"), "MS Sans Serif", 8);
  auto& [writer, painter] = raw;
  const double px = 600 / 96.0;
  const auto head = [&](int page) {
    painter.drawText(QPointF(40 * px, 40 * px), QStringLiteral("Rechnungsjournal"));
    painter.drawText(QPointF(40 * px, 55 * px), QStringLiteral("Selektion: alle Rechnungen"));
    painter.drawText(QPointF(600 * px, 40 * px), QStringLiteral("01.12.2026  Seite %1").arg(page));
    for (int c = 0; c < 13; ++c) painter.drawText(QPointF((40 + c * 52) * px, 90 * px), QStringLiteral("Spalte"));
  };
  std::array<double, 4> totals{};
  int row = 0, page = 1;
  head(page);
  for (const JournalLine& line : lines) {
    if (row == kLinesPerPage) {
      writer.newPage();
      head(++page);
      row = 0;
    }
    const double y = (110 + row++ * 16) * px;
    const QString texts[] = {QString::fromStdString(line.number), QString::fromStdString(line.date),
                             QString::fromStdString(line.customer), QString::fromStdString(line.name),
                             QString::fromStdString(line.kind)};
    for (int c = 0; c < 5; ++c) painter.drawText(QPointF((40 + c * 52) * px, y), texts[c]);
    for (int i = 0; i < 4; ++i) {
      totals[static_cast<std::size_t>(i)] += line.amounts[static_cast<std::size_t>(i)];
      painter.drawText(QPointF((300 + i * 52) * px, y), QString::number(line.amounts[static_cast<std::size_t>(i)], 'f', 2));
      painter.drawText(QPointF((508 + i * 52) * px, y), QString::number(totals[static_cast<std::size_t>(i)], 'f', 2));
    }
  }
  painter.drawText(QPointF(40 * px, (130 + row * 16) * px), QStringLiteral("Gesamtsummen: (EUR)"));
  painter.drawText(QPointF(300 * px, (130 + row * 16) * px), QStringLiteral("%1 Vorg\u00e4nge").arg(lines.size()));
  painter.end();
}

// The selection's rows with every field's text; with a PDF path also the report's lines
// drawn there (delivery notes and internal invoices are not printed).
void RawRows(JournalInstallation& installation, bool allFields, const std::string& pdf = {}) {
  db::QueryCursor rows(*installation.session, "TOVDATEN");
  std::vector<std::string> texts(512);
  rows.SetSql(allFields ? kInvoiceSelect : "SELECT FA_D_FORMULARNR, FA_D_SUMME, FA_D_BRUTTOSUMME FROM FA_DATEI ORDER BY FA_D_NUMMER");
  rows.Open();
  double sum = 0;
  std::vector<JournalLine> lines;
  for (; !rows.Eof(); rows.Next()) {
    if (allFields) benchmark::DoNotOptimize(kvbench::BindRow(rows, texts));
    else sum += rows.Field(0).AsFloat() + rows.Field(1).AsFloat() + rows.Field(2).AsFloat();
    if (pdf.empty()) continue;
    const long long kind = rows.FieldByName("FA_D_FORMULARNR").AsInt();
    if (kind == 9 || kind == 19) continue;
    lines.push_back({rows.FieldByName("FA_D_NUMMER").AsText(), rows.FieldByName("FA_D_DATUM").AsText(),
                     rows.FieldByName("FA_D_KUNDENNUMMER").AsText(), rows.FieldByName("FA_D_NAME").AsText(),
                     rows.FieldByName("FA_D_FORMULARNR").AsText(),
                     {rows.FieldByName("FA_D_BRUTTOSUMME").AsFloat(), rows.FieldByName("FA_D_SUMME").AsFloat(),
                      rows.FieldByName("FA_D_MWSTBETRAG1").AsFloat(), rows.FieldByName("FA_D_MWSTBETRAG2").AsFloat()}});
  }
  benchmark::DoNotOptimize(sum);
  if (!pdf.empty()) DrawJournal(pdf, lines);
}

// Journals a run of tov, and raw passes an iteration: one journal a run is less than tov's
// start-up (and its connection to the server) varies by, so the difference swung and went
// negative on the server; four screen journals still swung the quotient between 1.3 and 2.
constexpr int kInvoiceJournals = 4;
constexpr int kScreenJournals = 12;

std::string Repeated(const std::string& steps, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += steps;
  return all;
}

void Journal(benchmark::State& state, const char* driver, const char* item, bool toPdf) {
  const int journals = toPdf ? kInvoiceJournals : kScreenJournals;
  vcl::Application().Initialize();
  const std::unique_ptr<JournalInstallation> installation = kvbench::SetUpOrSkip<JournalInstallation>(state, driver);
  if (!installation) return;
  kvbench::PairedRuns paired;
  std::vector<double> runs, runQuotients;
  try {
    const std::string output = toPdf ? "set var v_ausgabe Drucken\nset var v_druckkanal_listen PdfGeraet\n" : "";
    const std::string close = toPdf ? "" : "click PreviewForm___SBDone\n";
    const std::string steps = Repeated(output + "raise fa_kartei___" + item +
                                       " Click\nclick gl_sqlselektion___gl_bok_selektion\n" + close, journals);
    const std::string fewSteps = Repeated(output + "raise fa_kartei___" + item +
                                          " Click\nset var v_zusatzselekt FA_D_NUMMER <= 10\n"
                                          "click gl_sqlselektion___gl_bok_selektion\n" + close, journals);
    const std::string pdf = toPdf ? installation->root + "/rawjournal.pdf" : std::string();
    for (auto _ : state) {
      const kvbench::Took raw = kvbench::Timed([&] {
        for (int i = 0; i < journals; ++i) RawRows(*installation, toPdf, pdf);
      });
      const kvbench::Took none = kvbench::RunOf(*installation, "");
      const kvbench::Took all = kvbench::RunOf(*installation, steps);
      paired.Add(state, all - none, raw, journals);
      if (toPdf) continue;
      const kvbench::Took few = kvbench::RunOf(*installation, fewSteps);
      const double run = (all.cpu - few.cpu) / journals;
      runs.push_back(run);
      runQuotients.push_back(run / (raw.cpu / journals));
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
  if (toPdf) return;
  state.counters["run_cpu_ms"] = kvbench::Median(runs) * 1e3;
  state.counters["x_raw_run_cpu"] = kvbench::Median(runQuotients);
}

void BM_InvoiceJournal(benchmark::State& state, const char* driver) {
  Journal(state, driver, "fa_ml_rechungsbuch", true);
}
void BM_ScreenJournal(benchmark::State& state, const char* driver) {
  Journal(state, driver, "fa_ml_bildschirmjournal", false);
}

BENCHMARK_CAPTURE(BM_InvoiceJournal, sqlite, "sqlite")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_InvoiceJournal, firebird, "firebird")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ScreenJournal, sqlite, "sqlite")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ScreenJournal, firebird, "firebird")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
