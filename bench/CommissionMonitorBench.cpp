// The order card's commission monitor and settlement over kDocuments documents of 20
// representatives, through tov in a scratch installation, on each driver, against the raw work
// in this process:
//   CardRun     the monitor from the menu entry over the whole year (the query sorted by
//               representative, the sums per representative in PR_Feld.db, the report in the
//               preview), less the same monitor over an empty period, which stops after its
//               query.
//   RawScan     its baseline: one scan of the same query with every amount read.
//   Settlement  the statements with position lines of all 20 representatives over the year
//               to the PDF device of the printer table, less the same dialog over a year
//               without documents; paired in each iteration with its baseline: the
//               representatives' two selects, each one's documents walked with their amounts
//               and each document's positions selected, and the same lines (heading, column
//               heads, one line a document with its six amounts) drawn with QPainter into one
//               PDF a representative (x_raw: the median of the iterations' quotients).
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "RawPdf.h"
#include "db/QueryCursor.h"
#include "vcl/Forms.h"

namespace {

constexpr int kDocuments = 10000;
constexpr int kRepresentatives = 20;

kvbench::InstallationOptions MonitorOptions(const std::string& driver) {
  kvbench::InstallationOptions options;
  options.driver = driver;
  options.stem = "commission_monitor_bench";
  options.dataFiles = kvbench::MenuDataFiles({"PLZ_DATEI"});
  options.programs = {{KV_ROVAZAD_JET, "Rovazad.JET"}};
  options.password = "Monitor-Bench-1";
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

class MonitorInstallation : public kvbench::ProgramInstallation {
public:
  explicit MonitorInstallation(const std::string& driver) : ProgramInstallation(MonitorOptions(driver)) {
    // The PDF device of the statements: the print layer writes the job's PDF and starts a
    // program that does nothing.
    Write("kvwin32.cfg", "[PRINTERS]\nPdfGeraet=@FAX\n[PROGRAMS]\nFAX=/bin/true\n");
    db::Database& data = Db();
    data.ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER = 3");
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER) VALUES (3, 815)");
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int r = 4; r < 4 + kRepresentatives; ++r) {
      data.ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER = ?", {db::Value::Int(r)});
      // Row 21 is also the settlement dialog's: invoices and delivery documents by document date.
      data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_VERTRETERNAME, PROTAB_EINSTELLUNGEN, PROTAB_ZAHL3) "
                   "VALUES (?, ?, ?, 0)",
                   {db::Value::Int(r), db::Value::Text("Vertreter " + std::to_string(r)),
                    db::Value::Text(r == 21 ? "NNJNNN" : "")});
    }
    for (int n = 0; n < kDocuments; ++n)
      data.ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARTYP, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, "
                   "FA_D_VERTRETERNR, FA_D_PROVSUMMEVERTRETER_R, FA_D_PROVSUMMEVERTRETER_G, FA_D_PROVISIONABWEICHEND, "
                   "FA_D_PROVISIONSSUMME, FA_D_NAME, FA_D_SUMME, FA_D_EKSUMME, FA_D_VERTRETERPROZENTE) VALUES (?, 'Rechnung', 3, ?, "
                   "'15.06.2006', ?, 10.5, 20.25, ?, 100, ?, 100, 60, 5)",
                   {db::Value::Int(10000 + n), db::Value::Int(1 + n % 3), db::Value::Int(4 + n % kRepresentatives),
                    db::Value::Float(n % 10 == 0 ? 5 : 0), db::Value::Text("Kunde " + std::to_string(n))});
    data.Commit();
  }

  // The statements of representatives 4 to 23 over the year to the PDF device.
  double Settle(const std::string& year) const {
    return RunScript(LoginSteps() +
                         "click hauptmenue___hm_b_auftragswesen\nset var v_systemdatum 31.12.2006\n"
                         "set var v_ausgabe Drucken\nset var v_druckkanal_listen PdfGeraet\n"
                         "raise fa_kartei___fa_ml_vertreterabrechnung Click\nset var protab_datum1 01.01." + year +
                         "\nset var protab_datum2 31.12." + year + "\nset var protab_zahl10 4\nset var protab_zahl11 " +
                         std::to_string(3 + kRepresentatives) + "\nclick fa_provabrechnung___fa_bok_provabrechnung\n" +
                         (year == "2006" ? "" : "close fa_provabrechnung\n"),
                     false);
  }

  double Run(const std::string& from) const {
    return RunScript(LoginSteps() +
                         "click hauptmenue___hm_b_auftragswesen\nset var v_systemdatum 31.12.2006\n"
                         "raise fa_kartei___fa_ml_provisionsstatistik Click\nset var v_datum1 " + from +
                         "\nclick fa_prov_datumseingrenzung___gl_b_datumweiter\n" +
                         (from == "01.01.2006" ? "click PreviewForm___SBDone\n" : ""),
                     false);
  }
};

void BM_CardRun(benchmark::State& state, const char* driver) {
  const std::unique_ptr<MonitorInstallation> installation = kvbench::SetUpOrSkip<MonitorInstallation>(state, driver);
  if (!installation) return;
  try {
    double cpu = 0;
    for (auto _ : state) {
      const double all = installation->Run("01.01.2006");
      const double allCpu = installation->lastRunCpuSeconds;
      const double none = installation->Run("01.01.2007");
      cpu += allCpu - installation->lastRunCpuSeconds;
      state.SetIterationTime(all - none);
    }
    // On a loaded machine steadier than the wall time.
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK_CAPTURE(BM_CardRun, sqlite, "sqlite")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_CardRun, firebird, "firebird")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RawScan(benchmark::State& state, const char* driver) {
  const std::unique_ptr<MonitorInstallation> installation = kvbench::SetUpOrSkip<MonitorInstallation>(state, driver);
  if (!installation) return;
  try {
    db::QueryCursor documents(*installation->session, "TOVDATEN");
    for (auto _ : state) {
      documents.SetSql("Select FA_D_DATUM, FA_D_ERFASSTAM, FA_D_ZAHLDATUM, FA_D_VERTRETERNR, FA_D_FORMULARNR, "
                       "FA_D_FORMULARGRUPPE, FA_D_PROVISIONABWEICHEND, FA_D_PROVISIONSSUMME, FA_D_PROVSUMMEVERTRETER_R, "
                       "FA_D_PROVSUMMEVERTRETER_G from FA_DATEI where (FA_D_VERTRETERNR > 0) and (FA_D_FORMULARGRUPPE < 4) "
                       "and (FA_D_DATUM >= '01.01.2006') and (FA_D_DATUM <= '31.12.2006') order by FA_D_VERTRETERNR desc");
      double sum = 0;
      for (documents.Open(); !documents.Eof(); documents.Next())
        sum += documents.FieldByName("FA_D_PROVSUMMEVERTRETER_R").AsFloat() +
               documents.FieldByName("FA_D_PROVSUMMEVERTRETER_G").AsFloat() +
               documents.FieldByName("FA_D_PROVISIONABWEICHEND").AsFloat() + documents.FieldByName("FA_D_VERTRETERNR").AsFloat() +
               documents.FieldByName("FA_D_FORMULARGRUPPE").AsFloat() + documents.FieldByName("FA_D_FORMULARNR").AsFloat();
      documents.Close();
      benchmark::DoNotOptimize(sum);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK_CAPTURE(BM_RawScan, sqlite, "sqlite")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawScan, firebird, "firebird")->Unit(benchmark::kMillisecond);

constexpr const char* kSettledDocuments =
    "(FA_D_DATUM BETWEEN '01.01.2006' and '31.12.2006') and (FA_D_FORMULARNR = 3 or FA_D_FORMULARNR = 4 or "
    "FA_D_FORMULARNR = 6 or FA_D_FORMULARNR = 7 or FA_D_FORMULARNR = 8 or FA_D_FORMULARNR = 11 or FA_D_FORMULARNR = 12) "
    "and (FA_D_PROVISIONSSUMME <> 0)";

struct StatementLine {
  int number = 0;
  std::string date, name;
  double net = 0, base = 0, share = 0;
};

// One representative's statement as plain pages: heading, column heads, a line a document with
// its amounts and the running totals.
void DrawStatement(const std::string& pdf, int representative, const std::vector<StatementLine>& lines) {
  constexpr int kLinesPerPage = 60;
  kvbench::RawPdf raw(QString::fromStdString(pdf), QStringLiteral("Vertreterabrechnung"), "MS Sans Serif", 8);
  auto& [writer, painter] = raw;
  const double px = 600 / 96.0;
  const auto head = [&](int page) {
    painter.drawText(QPointF(40 * px, 40 * px), QStringLiteral("Vertreterabrechnung Firma"));
    painter.drawText(QPointF(40 * px, 60 * px), QStringLiteral("Nr. %1  Vertreter %1, Weg 1, 50667 Ort").arg(representative));
    painter.drawText(QPointF(600 * px, 40 * px), QStringLiteral("Seite %1").arg(page));
    for (int c = 0; c < 9; ++c) painter.drawText(QPointF((40 + c * 75) * px, 90 * px), QStringLiteral("Spalte"));
  };
  double net = 0, base = 0, share = 0;
  int row = 0, page = 1;
  head(page);
  for (const StatementLine& line : lines) {
    if (row == kLinesPerPage) {
      writer.newPage();
      head(++page);
      row = 0;
    }
    net += line.net;
    base += line.base;
    share += line.share;
    const double y = (110 + row++ * 16) * px;
    const QString cells[] = {QString::number(line.number), QString::fromStdString(line.date),
                             QString::fromStdString(line.name), QString::number(line.net, 'f', 2),
                             QString::number(line.base, 'f', 2), QString::number(line.share, 'f', 2),
                             QString::number(net, 'f', 2), QString::number(base, 'f', 2), QString::number(share, 'f', 2)};
    for (int c = 0; c < 9; ++c) painter.drawText(QPointF((40 + c * 75) * px, y), cells[c]);
  }
  painter.drawText(QPointF(40 * px, (130 + row * 16) * px), QStringLiteral("Nettosummen :  EUR"));
  painter.end();
}

// The settlement's raw queries and its statements drawn straight into PDF files.
double RawSettlement(const MonitorInstallation& installation, const std::string& dir) {
  return kvbench::Seconds([&] {
    db::QueryCursor rows(*installation.session, "TOVDATEN"), positions(*installation.session, "TOVDATEN");
    std::vector<int> representatives;
    for (const char* column : {"FA_D_VERTRETERNR", "FA_D_VERTRETERNR2"}) {
      rows.SetSql(std::string("Select distinct ") + column + " from FA_DATEI where " + kSettledDocuments);
      for (rows.Open(); !rows.Eof(); rows.Next()) {
        const int n = static_cast<int>(rows.Field(0).AsInt());
        if (n >= 4 && n < 4 + kRepresentatives &&
            std::find(representatives.begin(), representatives.end(), n) == representatives.end())
          representatives.push_back(n);
      }
      rows.Close();
    }
    std::sort(representatives.begin(), representatives.end());
    positions.SetSql("Select * from FA_POS where FA_D_POSAUFTRAGSNUMMER = ? order by FA_D_POSNUMMER");
    for (int n : representatives) {
      rows.SetSql(std::string("Select * from FA_DATEI where ") + kSettledDocuments +
                  " and ((FA_D_VERTRETERNR = ?) or (FA_D_VERTRETERNR2 = ?)) order by FA_D_DATUM ASC");
      rows.SetParams({db::Value::Int(n), db::Value::Int(n)});
      std::vector<StatementLine> lines;
      for (rows.Open(); !rows.Eof(); rows.Next()) {
        StatementLine line;
        line.number = static_cast<int>(rows.FieldByName("FA_D_NUMMER").AsInt());
        line.date = rows.FieldByName("FA_D_DATUM").AsText();
        line.name = rows.FieldByName("FA_D_NAME").AsText();
        line.net = rows.FieldByName("FA_D_SUMME").AsFloat() - rows.FieldByName("FA_D_SKONTOABZUG").AsFloat();
        line.base = rows.FieldByName("FA_D_PROVISIONSSUMME").AsFloat();
        line.share = rows.FieldByName("FA_D_PROVSUMMEVERTRETER_R").AsFloat() +
                     rows.FieldByName("FA_D_PROVISIONABWEICHEND").AsFloat();
        positions.SetParams({db::Value::Int(line.number)});
        for (positions.Open(); !positions.Eof(); positions.Next()) line.share += positions.Field(0).AsFloat();
        positions.Close();
        lines.push_back(std::move(line));
      }
      rows.Close();
      DrawStatement(dir + "/vertreter" + std::to_string(n) + ".pdf", n, lines);
    }
  });
}

void BM_Settlement(benchmark::State& state, const char* driver) {
  vcl::Application().Initialize();
  const std::unique_ptr<MonitorInstallation> installation = kvbench::SetUpOrSkip<MonitorInstallation>(state, driver);
  if (!installation) return;
  const std::string dir = installation->root + "/rawpdf";
  std::filesystem::create_directories(dir);
  kvbench::PairedTimes paired;
  try {
    for (auto _ : state) {
      const double raw = RawSettlement(*installation, dir);
      const double none = installation->Settle("2007");
      const double all = installation->Settle("2006");
      paired.Add(state, all - none, raw);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
}
BENCHMARK_CAPTURE(BM_Settlement, sqlite, "sqlite")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
// On the server each document's positions are a round trip of their own on both sides: one
// iteration takes minutes.
BENCHMARK_CAPTURE(BM_Settlement, firebird, "firebird")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
