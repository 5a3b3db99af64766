// A 1,000-row list report to PDF: the report model over an SQLite data file, fed record by
// record, a handler setting two captions per record, saved as PDF; against the raw engine
// scan of the same rows plus the same pages drawn straight with QPainter onto a QPdfWriter;
// each also with a letterhead picture on every page (argument 1: an image control on the
// page header, against QPainter drawing the same bitmap); and a page change of the preview.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <stdlib.h>
#include <string>

#include "RawPdf.h"
#include "ReportForm.h"
#include "base/TempFiles.h"
#include "controls/KVReport.h"
#include "controls/PreviewForm.h"
#include "core/PropertyBinding.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "db/Session.h"
#include "db/sqlite/SqliteDriver.h"
#include "forms/DialogForm.h"
#include "kvwin32/StartUp.h"
#include "platform/vcl/TestImages.h"
#include "print/PrintOutput.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/TextForm.h"

namespace {

constexpr int kRows = 1000;
// Page header and footer 40 pixels, details 20: 52 rows to an A4 page.
constexpr int kRowsPerPage = 52;
// Millimetres in one pixel at 96 pixels to the inch, about 0.2646. An A4 page of 297 mm is
// therefore about 1122.5 pixels high; less the 80 of header and footer that leaves room for 52
// details of 20.
constexpr double kPixelMM = 25.4 / 96;
// The letterhead: 300 by 80 pixels, stretched over its place at the page's top right.
constexpr int kLogoLeft = 380, kLogoWidth = 300, kLogoHeight = 36;

// The names in this text are keys for the code below: ReportSetup registers Artikel_Datei and
// ArtikelSatz and looks up Bericht, Nummer and Preis, and the letterhead goes onto Kopf. A rename
// has to be made in both places. Nummer and Preis have no Caption here because the handler sets it
// for each record.
const char* const kModel = R"(object Liste: TKVDialogForm
  object Bericht: TKVReport
    Width = 794
    Height = 1123
    DataFileName = 'Artikel_Datei'
    CheckDataSetName = 'ArtikelSatz'
    OnRequestRecord = CompRequestRecord
    ReportTitle = 'Artikelliste'
    object Kopf: TKVRBand
      Width = 700
      Height = 40
      BandType = rbPageHeader
      object Titel: TQRSysData
        Left = 10
        Top = 10
        Data = qrsReportTitle
      end
      object Seite: TQRSysData
        Left = 400
        Top = 10
        Data = qrsPageNumber
        Text = 'Seite '
      end
    end
    object Detail: TKVRBand
      Width = 700
      Height = 20
      BandType = rbDetail
      object ArtikelName: TKVRText
        Left = 10
        Top = 2
        DataFileName = 'Artikel_Datei'
        DataField = 'NAME'
      end
      object Nummer: TQRLabel
        Left = 250
        Top = 2
      end
      object Preis: TQRLabel
        Left = 400
        Top = 2
      end
    end
    object Fuss: TKVRBand
      Width = 700
      Height = 40
      BandType = rbPageFooter
      object FussText: TQRLabel
        Left = 10
        Top = 10
        Caption = 'Firma Muster'
      end
    end
  end
end
)";

// Builds the table, the data file, the check record and the loaded report once, so that the
// benchmarks' loops time none of it. The event hook captures this, so an instance must stay at its
// address while the report can still call the hook.
struct ReportSetup : kvbench::ReportForm {
  ReportSetup() : ReportForm("reportbench") {
    db::Database& database = Database();
    db::TableDef def;
    def.name = "ARTIKEL";
    def.fields = {{"NR", db::ftInteger}, {"NAME", db::ftString, 30}, {"PREIS", db::ftFloat}};
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"NR"};
    def.indexes = {primary};
    database.CreateTable(def);
    // One transaction around all the inserts, so that SQLite syncs to disk for one commit and not
    // for each of the 1000 rows.
    database.StartTransaction(db::Isolation::ReadCommitted);
    // Row 7, for example, is 7, "Artikel 7", 7.5.
    for (int i = 1; i <= kRows; ++i)
      database.ExecSql("INSERT INTO ARTIKEL VALUES (?, ?, ?)",
                       {db::Value::Int(i), db::Value::Text("Artikel " + std::to_string(i)), db::Value::Float(i + 0.5)});
    database.Commit();
    file = AddFile("Artikel_Datei", "ARTIKEL", true);
    check = AddRecord("ArtikelSatz", {"NR;Zahl;0;", "NAME;alpha;30;", "PREIS;num;0;"});
    kv::TKVDialogForm* form = &LoadModel(kModel);
    report = ReportOf(*form, "Bericht");
    // Looked up once and captured by value, so that the handler does no search by name for each
    // record.
    vcl::TComponent* number = form->FindComponent("Nummer");
    vcl::TComponent* price = form->FindComponent("Preis");
    // The module's request handler: two captions from the check record.
    form->EventHook = [this, number, price](kv::TKVDialogForm&, vcl::TObject*, const std::string&) {
      kv::BindProperty(*number, "Caption").SetValue("Nr. " + check->DataSet().FieldByName("NR").AsText());
      kv::BindProperty(*price, "Caption").SetValue(check->DataSet().FieldByName("PREIS").AsText());
    };
  }

  // Set in the constructor from what the base class and the form hand out; this struct deletes
  // none of them.
  kv::TDatenDatei* file = nullptr;
  kv::TSatz* check = nullptr;
  kv::TKVReport* report = nullptr;
};

// Times Prepare and SavePdf together, on one setup reused by all iterations. Argument 0 runs
// without the letterhead, 1 with it.
void BM_ListReportToPdf(benchmark::State& state) {
  vcl::Application().Initialize();
  ReportSetup setup;
  if (state.range(0) != 0) {
    auto* logo = new vcl::TImage(setup.model.get());
    logo->SetParent(dynamic_cast<vcl::TWinControl*>(setup.model->FindComponent("Kopf")));
    // Stays inside the header band: 380 + 300 = 680 of its 700 pixels across, 2 + 36 = 38 of its
    // 40 down.
    logo->SetBounds(kLogoLeft, 2, kLogoWidth, kLogoHeight);
    logo->SetStretch(true);
    logo->Picture()->SetGraphic({vcl::GraphicKind::Bitmap, vcltest::MakeBmp(300, 80, 0, 0, 128)});
  }
  const std::string pdf = setup.dir + "/liste.pdf";
  std::size_t pages = 0;
  for (auto _ : state) {
    const print::PrintDocument document = setup.report->Prepare();
    print::SavePdf(document, pdf);
    pages += document.pages.size();
  }
  // The pages are summed over all iterations, and kIsRate divides the sum by the measured time.
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListReportToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same rows read with the engine's own library and the same texts drawn page by page.
void BM_RawScanAndQPainterToPdf(benchmark::State& state) {
  vcl::Application().Initialize();
  ReportSetup setup;
  const std::string database = setup.dir + "/" + db::sqlite::kDatabaseFile;
  const QString pdf = QString::fromStdString(setup.dir + "/raw.pdf");
  const std::vector<std::uint8_t> bmp = vcltest::MakeBmp(300, 80, 0, 0, 128);
  const bool withLogo = state.range(0) != 0;
  std::size_t pages = 0;
  for (auto _ : state) {
    sqlite3* db = nullptr;
    // Opened, prepared and closed within the iteration, so that the raw side's time includes this
    // work too.
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw std::runtime_error("sqlite3_open_v2");
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT NR, NAME, PREIS FROM ARTIKEL ORDER BY NR", -1, &statement, nullptr);
    kvbench::RawPdf raw(pdf, QStringLiteral("Artikelliste"), "MS Sans Serif", 8);
    auto& [writer, painter] = raw;
    // Device dots per layout pixel at 600 dots to the inch: 600 / 96 = 6.25. The positions below
    // are written in the model's pixels and multiplied by it.
    const double px = 600 * kPixelMM / 25.4;
    // The row count starts at a full page, so the first record opens page 1 through the same
    // branch as every later page.
    int page = 0, row = kRowsPerPage;
    auto footer = [&] { painter.drawText(QPointF(10 * px, (1082.5 + 10) * px), QStringLiteral("Firma Muster")); };
    while (sqlite3_step(statement) == SQLITE_ROW) {
      if (row == kRowsPerPage) {
        // Before page 1 there is no page to close: a footer and newPage here would leave an empty
        // sheet in front.
        if (page > 0) {
          footer();
          writer.newPage();
        }
        ++page;
        row = 0;
        painter.drawText(QPointF(10 * px, 20 * px), QStringLiteral("Artikelliste"));
        painter.drawText(QPointF(400 * px, 20 * px), QStringLiteral("Seite %1").arg(page));
        if (withLogo) {
          QImage logo;
          logo.loadFromData(bmp.data(), static_cast<int>(bmp.size()));
          painter.drawImage(QRectF(kLogoLeft * px, 2 * px, kLogoWidth * px, kLogoHeight * px), logo);
        }
      }
      // drawText takes the baseline, hence 12 for a label whose Top is 2. Row 0 lies at 52 pixels,
      // row 51 at 1072, just above the footer band at 1082.5.
      const double y = (40 + row * 20 + 12) * px;
      // SQLite's text pointer holds only until the next step; fromUtf8 copies it before that.
      painter.drawText(QPointF(10 * px, y), QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))));
      painter.drawText(QPointF(250 * px, y), QStringLiteral("Nr. %1").arg(sqlite3_column_int(statement, 0)));
      painter.drawText(QPointF(400 * px, y), QString::number(sqlite3_column_double(statement, 2)));
      ++row;
    }
    // The loop draws a footer only when a further page begins, so the last page gets its own here:
    // 1000 rows fill 19 pages and put 12 rows on the 20th.
    footer();
    painter.end();
    // The statement goes first, as sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    pages += static_cast<std::size_t>(page);
  }
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RawScanAndQPainterToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One page change in the preview, the new page painted: the list's pages in turn.
void BM_PreviewPageChange(benchmark::State& state) {
  vcl::Application().Initialize();
  ReportSetup setup;
  // The report is prepared once, outside the timing.
  kv::TPreviewForm preview(nullptr, setup.report->Prepare(), nullptr);
  preview.Show();
  // Handles the events of showing the window now, so that they don't fall into the first
  // iteration.
  vcl::Application().ProcessMessages();
  int page = 1;
  for (auto _ : state) {
    // Pages count from 1 and wrap: of 20 pages, 1 leads to 2 and 20 back to 1.
    page = page % preview.PageCount() + 1;
    preview.SetCurrentPage(page);
    preview.Repaint();
    vcl::Application().ProcessMessages();
  }
}
BENCHMARK(BM_PreviewPageChange)->Unit(benchmark::kMillisecond);

}  // namespace
