// The report component over a real data file: a list model read from its form text, fed
// record by record through the request event, with groups, sums, a band held back by its
// handler, page breaks and "Sichern" to a PDF read back with poppler; on each driver.
#include <cups/cups.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/WinPath.h"
#include "controls/KVReport.h"
#include "core/KeywordList.h"
#include "core/PropertyBinding.h"
#include "core/StrUtils.h"
#include "data/DataFile.h"
#include "db/DataNotices.h"
#include "data/RecordBuffer.h"
#include "forms/DialogForm.h"
#include "kvwin32/StartUp.h"
#include "print/PrintOutput.h"
#include "print/ReportProgress.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "platform/vcl/TestImages.h"
#include "runtime/data/RecordFixture.h"
#include "support/PdfTools.h"
#include "support/PrivateCups.h"
#include "vcl/Dialogs.h"
#include "vcl/Filer.h"
#include "vcl/TextForm.h"

namespace {

using datatest::ErrorText;

// Page header and footer 60 pixels, group header and footer 60, details 150: on A4 (1122.5
// pixels) six details and their group bands fill a page.
const char* const kListModel = R"(object Liste: TKVDialogForm
  Left = 0
  Top = 0
  Width = 800
  Height = 600
  object Bericht: TKVReport
    Left = 0
    Top = 0
    Width = 794
    Height = 1123
    DataFileName = 'Artikel_Datei'
    CheckDataSetName = 'ArtikelSatz'
    OnRequestRecord = CompRequestRecord
    ReportTitle = 'Artikelliste'
    LeftMarginMM = 10
    object Kopf: TKVRBand
      Left = 0
      Top = 0
      Width = 700
      Height = 60
      BandType = rbPageHeader
      object Titel: TQRSysData
        Left = 10
        Top = 5
        Width = 200
        Height = 20
        Data = qrsReportTitle
      end
      object Seite: TQRSysData
        Left = 10
        Top = 30
        Width = 200
        Height = 20
        Data = qrsPageNumber
        Text = 'Seite '
      end
    end
    object GruppenKopf: TKVRBand
      Left = 0
      Top = 60
      Width = 700
      Height = 60
      BandType = rbGroupHeader
      object GruppenName: TKVRText
        Left = 10
        Top = 10
        Width = 200
        Height = 20
        DataFileName = 'Artikel_Datei'
        DataField = 'GRUPPE'
      end
    end
    object Detail: TKVRBand
      Left = 0
      Top = 120
      Width = 700
      Height = 150
      BandType = rbDetail
      OnBandPrint = CompBandPrint
      Frame.DrawTop = True
      Frame.DrawBottom = True
      object ArtikelName: TKVRText
        Left = 10
        Top = 10
        Width = 200
        Height = 20
        DataFileName = 'Artikel_Datei'
        DataField = 'NAME'
      end
      object Hinweis: TQRLabel
        Left = 10
        Top = 60
        Width = 200
        Height = 20
        Caption = 'Hinweis'
      end
    end
    object GruppenFuss: TKVRBand
      Left = 0
      Top = 270
      Width = 700
      Height = 60
      BandType = rbGroupFooter
      OnBandPrint = CompBandPrint
      object GruppenSumme: TKVRCalc
        Left = 400
        Top = 10
        Width = 100
        Height = 20
        Alignment = taRightJustify
        AutoSize = False
        DataFileName = 'Artikel_Datei'
        DataField = 'PREIS'
        PrintMask = '0.00'
        ResetBand = GruppenFuss
      end
      object Zwischen: TQRLabel
        Left = 10
        Top = 10
        Width = 200
        Height = 20
        Caption = 'Summe'
      end
    end
    object Ende: TKVRBand
      Left = 0
      Top = 330
      Width = 700
      Height = 60
      BandType = rbSummary
      object Gesamt: TKVRCalc
        Left = 10
        Top = 10
        Width = 100
        Height = 20
        DataFileName = 'Artikel_Datei'
        DataField = 'NR'
        Operation = qrcCOUNT
      end
    end
    object Fuss: TKVRBand
      Left = 0
      Top = 390
      Width = 700
      Height = 60
      BandType = rbPageFooter
      object FussText: TQRLabel
        Left = 10
        Top = 10
        Width = 200
        Height = 20
        Caption = 'Firma Muster'
      end
    end
  end
  object Gruppe: TKVRGruppe
    DataFileName = 'Artikel_Datei'
    DataField = 'GRUPPE'
    HeaderBand = GruppenKopf
    FooterBand = GruppenFuss
  end
end
)";

class Report : public datatest::DriverRecordFixture {
protected:
  static void SetUpTestSuite() {
    kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
    kv::RegisterStreamClasses();
  }
  void SetUp() override {
    DriverRecordFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    kv::SetEngineSession(session.get());
    print::ForgetPrepared();
    // Unattended: the preview closes at once.
    vcl::SetModalDialogHook(
        [](const vcl::ModalDialogRequest& r) -> std::optional<vcl::ModalDialogAnswer> { return r.defaultAnswer; });
    std::string pattern = (std::filesystem::temp_directory_path() / "kvreport-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    previousPaths = base::CurrentWinPathSettings();
    base::WinPathSettings paths;
    paths.installRoot = dir.string();
    paths.drives['C'] = dir.string();
    base::SetWinPathSettings(paths);
    CreateArticles();
    file = new kv::TDatenDatei(defs);
    file->SetName("Artikel_Datei");
    file->SetDatabaseName("TESTDB");
    file->SetTableName("ARTIKEL");
    file->SetActive(true);
    check = Buffer(defs, "ArtikelSatz", {"NR;Zahl;0;", "GRUPPE;alpha;10;", "NAME;alpha;30;", "PREIS;num;0;"});
  }
  void TearDown() override {
    model.reset();
    vcl::SetModalDialogHook(nullptr);
    kv::SetEngineSession(nullptr);
    if (previousPaths) base::SetWinPathSettings(*previousPaths);
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    RecordFixture::TearDown();
  }

  // Group A: 1 to 3 (2 held back by its band handler); B: 4 to 7 (5 refused); C: 8 to 14.
  void CreateArticles() {
    db::TableDef def;
    def.name = "ARTIKEL";
    def.fields = {{"NR", db::ftInteger}, {"GRUPPE", db::ftString, 10}, {"NAME", db::ftString, 30}, {"PREIS", db::ftFloat}};
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"NR"};
    def.indexes = {primary};
    Db().CreateTable(def);
    for (int nr = 1; nr <= 14; ++nr) {
      const char* group = nr <= 3 ? "A" : nr <= 7 ? "B" : "C";
      Db().ExecSql("INSERT INTO ARTIKEL (NR, GRUPPE, NAME, PREIS) VALUES (?, ?, ?, ?)",
                   {db::Value::Int(nr), db::Value::Text(group), db::Value::Text("Artikel " + std::to_string(nr)),
                    db::Value::Float(nr + 0.5)});
    }
  }

  // The model read from its text, running, with the module's handlers: the request handler
  // refuses NR 5 and sets the detail's caption, the band handler holds NR 2's detail back
  // and writes the group's sum into the footer's caption.
  void LoadModel(const std::string& text = kListModel) {
    model.reset(vcl::ReadComponentStream(vcl::ObjectTextToBinary(text)));
    form = dynamic_cast<kv::TKVDialogForm*>(model.get());
    ASSERT_NE(form, nullptr);
    report = dynamic_cast<kv::TKVReport*>(form->FindComponent("Bericht"));
    ASSERT_NE(report, nullptr);
    form->Running = true;
    form->EventHook = [this](kv::TKVDialogForm& f, vcl::TObject* sender, const std::string& event) {
      events.push_back(event);
      const int nr = static_cast<int>(check->DataSet().FieldByName("NR").AsFloat());
      if (event == "RequestRecord") {
        EXPECT_EQ(sender, report);
        if (nr == 5) kv::BindProperty(*report, "akzeptiert").SetValue("False");
        kv::BindProperty(*f.FindComponent("Hinweis"), "Caption").SetValue("Nr. " + std::to_string(nr));
      } else if (event == "BandPrint") {
        auto* band = dynamic_cast<vcl::TComponent*>(sender);
        if (band->Name() == "Detail" && nr == 2) kv::BindProperty(*band, "DruckeBand").SetValue("False");
        if (band->Name() == "GruppenFuss") {
          const std::string sum = kv::BindProperty(*f.FindComponent("GruppenSumme"), "AlsWert").GetValue();
          kv::BindProperty(*f.FindComponent("Zwischen"), "Caption").SetValue("Summe " + sum);
        }
      }
    };
  }
  std::filesystem::path Saved(const std::string& name) {
    kv::BindProperty(*report, "Status").SetValue("Sichern C:\\" + name);
    return dir / name;
  }

  std::filesystem::path dir;
  std::shared_ptr<const base::WinPathSettings> previousPaths;
  kv::TDatenDatei* file = nullptr;
  kv::TSatz* check = nullptr;
  std::unique_ptr<vcl::TComponent> model;
  kv::TKVDialogForm* form = nullptr;
  kv::TKVReport* report = nullptr;
  std::vector<std::string> events;
};

TEST_P(Report, AListWithGroupsPrintsThreePagesFedRecordByRecord) {
  LoadModel();
  kv::BindProperty(*report, "Status").SetValue("Vorschau");
  EXPECT_EQ(kv::BindProperty(*report, "Status").GetValue(), "Vorschau");
  const std::filesystem::path pdf = Saved("liste.pdf");
  const std::vector<std::string> pages = kvtest::PdfPages(pdf, true);
  ASSERT_EQ(pages.size(), 3u) << kvtest::PdfText(pdf);
  // Group sums: A 1,5 + 2,5 + 3,5 (2 counts, though its detail is held back); B without
  // the refused 5; the summary counts the 13 records accepted.
  EXPECT_EQ(kvtest::PdfPageLines(pages[0]), (std::vector<std::string>{"Artikelliste", "Seite 1", "A", "Artikel 1", "Nr. 1",
                                                          "Artikel 3", "Nr. 3", "Summe 7,5 7,50", "B", "Artikel 4",
                                                          "Nr. 4", "Artikel 6", "Nr. 6", "Artikel 7", "Nr. 7",
                                                          "Summe 18,5 18,50", "Firma Muster"}));
  EXPECT_EQ(kvtest::PdfPageLines(pages[1]), (std::vector<std::string>{"Artikelliste", "Seite 2", "C", "Artikel 8", "Nr. 8",
                                                          "Artikel 9", "Nr. 9", "Artikel 10", "Nr. 10", "Artikel 11",
                                                          "Nr. 11", "Artikel 12", "Nr. 12", "Artikel 13", "Nr. 13",
                                                          "Firma Muster"}));
  EXPECT_EQ(kvtest::PdfPageLines(pages[2]), (std::vector<std::string>{"Artikelliste", "Seite 3", "Artikel 14", "Nr. 14",
                                                          "Summe 80,5 80,50", "13", "Firma Muster"}));

  const kvtest::RgbImage image = kvtest::PdfPageImage(pdf, 1, 96);
  ASSERT_GT(image.width, 0);
  // The detail's frame: a line at the top of the first detail (page header and group
  // header above it, 120 pixels), from the left margin (10 mm) over the band's width.
  const int left = static_cast<int>(10 / 25.4 * 96);
  int darkOnTop = 0;
  for (int x = left + 5; x < left + 695; ++x) darkOnTop += image.Dark(x, 120) || image.Dark(x, 121) || image.Dark(x, 119);
  EXPECT_GT(darkOnTop, 650);
  int darkBetween = 0;
  for (int x = left + 300; x < left + 695; ++x) darkBetween += image.Dark(x, 200);
  EXPECT_EQ(darkBetween, 0);
}

TEST_P(Report, EveryRecordPrintsWithoutEventsWhileTheFormIsNotRunning) {
  LoadModel();
  form->Running = false;
  kv::BindProperty(*report, "Status").SetValue("preview");
  const std::string text = kvtest::PdfText(Saved("alle.pdf"));
  EXPECT_TRUE(events.empty());
  EXPECT_NE(text.find("Artikel 5\n"), std::string::npos);
  EXPECT_NE(text.find("Artikel 2\n"), std::string::npos);
  EXPECT_NE(text.find("\n14\n"), std::string::npos) << text;  // every record counted
}

TEST_P(Report, StateCommandsAndTheirErrors) {
  LoadModel();
  struct Row {
    const char* state;
    const char* error;
  };
  // Nothing prepared yet: "save" of nothing says so instead of writing nothing.
  EXPECT_EQ(ErrorText([&] { Saved("leer.pdf"); }), "keine Druckdaten vorhanden");
  EXPECT_FALSE(std::filesystem::exists(dir / "leer.pdf"));
  const Row rows[] = {
      {"VORSCHAU", ""},
      {"Vorschau mit weiteren Worten", ""},
      {"  Vorschau", ""},
      {"Blättern", "Befehl unbekannt"},
      {"", "Befehl unbekannt"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ErrorText([&] { kv::BindProperty(*report, "Status").SetValue(row.state); }), row.error) << row.state;
  }
  kv::BindProperty(*report, "Status").SetValue("Vorschau mit weiteren Worten");
  EXPECT_EQ(kv::BindProperty(*report, "Status").GetValue(), "Vorschau");
}

TEST_P(Report, TheCheckRecordMustTakeTheRecord) {
  LoadModel();
  kv::BindProperty(*report, "PrüfSatz").SetValue("KeinSatz");
  EXPECT_EQ(ErrorText([&] { kv::BindProperty(*report, "Status").SetValue("Vorschau"); }),
            "Probleme beim Schreiben in den Prüfsatz");
  EXPECT_EQ(ErrorText([&] { kv::BindProperty(*form->FindComponent("GruppenSumme"), "AlsWert").SetValue("1"); }),
            "Dieser Wert kann nicht gesetzt werden");
}

TEST_P(Report, DeviceSelectsAPrinterByItsWholeName) {
  LoadModel();
  const std::vector<std::string> printers = print::PrinterNames();
  kv::BindProperty(*report, "Gerät").SetValue("");
  EXPECT_EQ(kv::BindProperty(*report, "Gerät").GetValue(), print::DefaultPrinterName());
  kv::BindProperty(*report, "Gerät").SetValue("kein solcher Drucker");
  EXPECT_EQ(kv::BindProperty(*report, "Gerät").GetValue(), print::DefaultPrinterName());
  if (printers.empty()) return;
  const std::string& name = printers.back();
  kv::BindProperty(*report, "Gerät").SetValue(kv::Lower(name));
  EXPECT_EQ(kv::BindProperty(*report, "Gerät").GetValue(), name);
  kv::BindProperty(*report, "Gerät").SetValue(name.substr(0, name.size() - 1));
  EXPECT_EQ(kv::BindProperty(*report, "Gerät").GetValue(), print::DefaultPrinterName());
}

// A preview that prints nothing asks the system for no queue; the command still drops the
// printer chosen in an earlier print dialog, so Device reads the stored device again.
TEST_P(Report, APreviewAsksForNoQueueAndTheStoredDeviceIsReadAfterIt) {
  kvtest::PrivateCups cups;
  if (!cups.Start()) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  cupsSetServer(nullptr);
  struct ServerForgotten {
    ~ServerForgotten() { cupsSetServer(nullptr); }
  } forgotten;
  LoadModel();
  vcl::SetModalDialogHook([&](const vcl::ModalDialogRequest& r) -> std::optional<vcl::ModalDialogAnswer> {
    if (r.kind != "Drucken") return r.defaultAnswer;
    return vcl::ModalDialogAnswer("Buero");
  });
  kv::BindProperty(*report, "Gerät").SetValue("Roh");
  report->SetDisplayPrintDialog(true);
  kv::BindProperty(*report, "Status").SetValue("Drucken");
  ASSERT_EQ(kv::BindProperty(*report, "Gerät").GetValue(), "Buero");
  ASSERT_EQ(cups.JobDocuments().size(), 1u);

  vcl::Application().ProcessMessages();  // the queues kept for the print are released
  const std::size_t before = print::QueueListAsks();
  kv::BindProperty(*report, "Status").SetValue("Vorschau");
  EXPECT_EQ(print::QueueListAsks(), before);
  EXPECT_EQ(kv::BindProperty(*report, "Gerät").GetValue(), "Roh");
  EXPECT_EQ(cups.JobDocuments().size(), 1u) << "the preview printed nothing";
}

// Labels side by side: details fill the columns of a row before the next row starts.
// On real queues: the printer chosen in the print dialog is the one the report prints on and
// the one Device reads afterwards; the next command selects the stored device again, and a
// cancelled dialog prints nothing and keeps the selection.
TEST_P(Report, ThePrinterChosenInThePrintDialogIsReadBackAsTheDevice) {
  kvtest::PrivateCups cups;
  if (!cups.Start()) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  // libcups keeps the server the earlier tests asked; this test's daemon is another one.
  cupsSetServer(nullptr);
  struct ServerForgotten {
    ~ServerForgotten() { cupsSetServer(nullptr); }
  } forgotten;
  LoadModel();
  std::optional<vcl::ModalDialogAnswer> choice = vcl::ModalDialogAnswer("Buero");
  std::vector<std::string> proposed;
  vcl::SetModalDialogHook([&](const vcl::ModalDialogRequest& r) -> std::optional<vcl::ModalDialogAnswer> {
    if (r.kind != "Drucken") return r.defaultAnswer;
    proposed.push_back(r.defaultAnswer);
    return choice;
  });
  kv::BindProperty(*report, "Gerät").SetValue("");
  ASSERT_EQ(kv::BindProperty(*report, "Gerät").GetValue(), "Roh");
  report->SetDisplayPrintDialog(true);
  kv::BindProperty(*report, "Status").SetValue("Drucken");
  EXPECT_EQ(kv::BindProperty(*report, "Gerät").GetValue(), "Buero");

  choice = vcl::ModalDialogAnswer(std::nullopt);
  kv::BindProperty(*report, "Status").SetValue("Drucken");
  EXPECT_EQ(kv::BindProperty(*report, "Gerät").GetValue(), "Roh");
  EXPECT_EQ(proposed, (std::vector<std::string>{"Roh", "Roh"}));

  // As the documents keep it for their copies: the device read back, written again.
  kv::BindProperty(*report, "Gerät").SetValue("Buero");
  report->SetDisplayPrintDialog(false);
  kv::BindProperty(*report, "Status").SetValue("Drucken");
  ASSERT_EQ(cups.JobDocuments().size(), 2u);
  for (int job : {1, 2}) EXPECT_NE(kvtest::ReadWholeFile(cups.Spool(job, 'c')).find("/printers/Buero"), std::string::npos);
}

TEST_P(Report, ColumnsPutDetailsSideBySide) {
  LoadModel();
  form->Running = false;
  report->SetColumns(2);
  report->SetColumnMarginMM(5);
  const print::PrintDocument document = report->Prepare();
  std::map<std::string, print::TextOp> texts;
  for (const auto& op : document.pages.at(0).ops)
    if (const auto* t = std::get_if<print::TextOp>(&op)) texts.emplace(t->text, *t);
  ASSERT_TRUE(texts.count("Artikel 1") && texts.count("Artikel 2") && texts.count("Artikel 3"));
  const double bandWidth = print::FormToMM(700);
  EXPECT_NEAR(texts["Artikel 2"].x - texts["Artikel 1"].x, bandWidth + 5, 1e-6);
  EXPECT_NEAR(texts["Artikel 2"].y, texts["Artikel 1"].y, 1e-6);
  EXPECT_NEAR(texts["Artikel 3"].x, texts["Artikel 1"].x, 1e-6);
  EXPECT_NEAR(texts["Artikel 3"].y - texts["Artikel 1"].y, print::FormToMM(150), 1e-6);
}

// A detail link prints its header, each of its records and its footer after each master
// record; its records here: the check record, which holds the master's record.
TEST_P(Report, ADetailLinkPrintsItsBandsAfterEachMasterRecord) {
  LoadModel();
  auto* sub = new kv::TKVRBand(form);
  sub->SetName("Unter");
  sub->SetParent(report);
  sub->SetBandType(print::rbSubDetail);
  sub->SetBandHeight(20);
  auto* subText = new kv::TKVRText(form);
  subText->SetName("UnterName");
  subText->SetParent(sub);
  subText->SetDataFileName("ArtikelSatz");
  subText->SetDataField("NR");
  subText->SetLeft(300);
  auto* link = new kv::TKVRDetailLink(form);
  link->SetName("Positionen");
  link->SetMaster(report);
  link->SetDetailBand(sub);
  link->SetDataFileName("ArtikelSatz");
  report->SetPaperSize(print::qrpA3);
  kv::BindProperty(*report, "Status").SetValue("Vorschau");
  const std::vector<std::string> lines = kvtest::PdfPageLines(kvtest::PdfPages(Saved("positionen.pdf"), true).at(0));
  // Each detail with its sub-detail: the check record holds the record just requested.
  const auto first = std::find(lines.begin(), lines.end(), "Artikel 1");
  ASSERT_NE(first, lines.end());
  EXPECT_EQ(std::vector<std::string>(first, first + 4), (std::vector<std::string>{"Artikel 1", "Nr. 1", "1", "2"}));
}

// Counts what a data set tells those that show it.
struct NoticeCounter : db::DataListener {
  int recordNotices = 0, fieldNotices = 0;
  void DataChanged(int fieldNo) override { ++(fieldNo < 0 ? recordNotices : fieldNotices); }
};

// The controls showing the check record hear nothing while the walk reads record after record
// into it and the request handler sets its fields, and once of the whole record when the walk
// is over, then showing the last one; a walk that fails lets them hear again as well.
TEST_P(Report, TheCheckRecordsControlsHearOfTheWalkOnceWhenItIsOver) {
  LoadModel();
  NoticeCounter counter;
  check->DataSet().Notices().Add(&counter);
  std::vector<int> heard;
  auto handler = form->EventHook;
  form->EventHook = [&](kv::TKVDialogForm& f, vcl::TObject* sender, const std::string& event) {
    handler(f, sender, event);
    if (event != "RequestRecord") return;
    check->DataSet().FieldByName("PREIS").SetValue(db::Value::Float(1));
    heard.push_back(counter.recordNotices + counter.fieldNotices);
  };
  kv::BindProperty(*report, "Status").SetValue("Vorschau");
  ASSERT_EQ(heard.size(), 14u);
  EXPECT_EQ(heard.front(), 0);
  EXPECT_EQ(heard.back(), 0);
  EXPECT_EQ(counter.recordNotices, 1);
  EXPECT_EQ(counter.fieldNotices, 0);
  EXPECT_EQ(check->DataSet().FieldByName("NR").AsFloat(), 14);

  form->EventHook = [](kv::TKVDialogForm&, vcl::TObject*, const std::string& event) {
    if (event == "RequestRecord") throw std::runtime_error("Abbruch");
  };
  EXPECT_EQ(ErrorText([&] { kv::BindProperty(*report, "Status").SetValue("Vorschau"); }), "Abbruch");
  EXPECT_EQ(counter.recordNotices, 2);
  check->DataSet().FieldByName("PREIS").SetValue(db::Value::Float(2));
  EXPECT_EQ(counter.fieldNotices, 1);
  check->DataSet().Notices().Remove(&counter);
}

// With ShowProgress a window stands while the pages are laid out: the title, the page and
// the share of the records walked so far; it is gone when the report is done, also when the
// run fails.
TEST_P(Report, AProgressWindowStandsWhileTheReportRuns) {
  LoadModel();
  report->SetShowProgress(true);
  struct Seen {
    std::string caption, page, percent;
    bool visible = false;
    int barWidth = 0;
  };
  std::vector<Seen> seen;
  auto handler = form->EventHook;
  form->EventHook = [&](kv::TKVDialogForm& f, vcl::TObject* sender, const std::string& event) {
    handler(f, sender, event);
    if (event != "RequestRecord") return;
    const print::TQRProgressForm* window = report->ProgressWindow();
    ASSERT_NE(window, nullptr);
    seen.push_back({window->Caption(), window->PageLabel()->Caption(), window->PercentLabel()->Caption(),
                    window->Visible(), window->Bar()->Width()});
  };
  kv::BindProperty(*report, "Status").SetValue("Vorschau");
  ASSERT_EQ(seen.size(), 14u);
  EXPECT_EQ(seen.front().caption, "Artikelliste");
  EXPECT_TRUE(seen.front().visible);
  EXPECT_EQ(seen.front().page, "Seite 1");
  EXPECT_EQ(seen.front().percent, "7 %");  // 1 of 14
  EXPECT_EQ(seen[6].percent, "50 %");
  EXPECT_LT(seen[6].barWidth, seen.back().barWidth);
  EXPECT_EQ(seen.back().page, "Seite 2");  // asked before it moves to page 3
  EXPECT_EQ(seen.back().percent, "100 %");
  EXPECT_EQ(report->ProgressWindow(), nullptr);

  report->SetShowProgress(false);
  seen.clear();
  form->EventHook = [&](kv::TKVDialogForm&, vcl::TObject*, const std::string&) {
    EXPECT_EQ(report->ProgressWindow(), nullptr);
  };
  kv::BindProperty(*report, "Status").SetValue("Vorschau");

  report->SetShowProgress(true);
  kv::BindProperty(*report, "PrüfSatz").SetValue("KeinSatz");
  EXPECT_EQ(ErrorText([&] { kv::BindProperty(*report, "Status").SetValue("Vorschau"); }),
            "Probleme beim Schreiben in den Prüfsatz");
  EXPECT_EQ(report->ProgressWindow(), nullptr);
}

// The data-aware picture prints the picture field of the record the band prints: stretched
// into the control, or in its own size centred and cut at the control's edges; bytes that
// are no picture raise the class library's error. Loading switches QuickDraw off.
TEST_P(Report, APictureFieldPrintsOnItsBand) {
  db::TableDef def;
  def.name = "BILDER";
  def.fields = {{"NR", db::ftInteger}, {"BILD", db::ftBlob}};
  Db().CreateTable(def);
  std::string png;
  {
    print::PrintDocument sheet;
    print::PageSetup small;
    small.paperWidthMM = small.paperHeightMM = 25.4;  // 96 by 96 pixels
    print::PageRecorder(sheet, small).Add(print::RectangleOp{2, 2, 20, 20});
    print::SavePng(sheet, 0, (dir / "bild.png").string(), 96);
    png = kvtest::ReadWholeFile(dir / "bild.png");
  }
  Db().ExecSql("INSERT INTO BILDER (NR, BILD) VALUES (?, ?)", {db::Value::Int(1), db::Value::Bytes(png)});
  Db().ExecSql("INSERT INTO BILDER (NR) VALUES (?)", {db::Value::Int(2)});
  auto* pictures = new kv::TDatenDatei(defs);
  pictures->SetName("Bilder_Datei");
  pictures->SetDatabaseName("TESTDB");
  pictures->SetTableName("BILDER");
  pictures->SetActive(true);
  model.reset(vcl::ReadComponentStream(vcl::ObjectTextToBinary(R"(object Bilder: TKVDialogForm
  object Bericht: TKVReport
    Width = 794
    DataFileName = 'Bilder_Datei'
    object Detail: TKVRBand
      Width = 700
      Height = 200
      BandType = rbDetail
      object Bild: TKVRImage
        Left = 100
        Top = 10
        Width = 48
        Height = 192
        DataFileName = 'Bilder_Datei'
        DataField = 'BILD'
      end
    end
  end
end
)")));
  auto* report = dynamic_cast<kv::TKVReport*>(model->FindComponent("Bericht"));
  auto* image = dynamic_cast<kv::TKVRImage*>(model->FindComponent("Bild"));
  ASSERT_TRUE(report && image);
  EXPECT_FALSE(image->QuickDraw());
  struct Row {
    bool stretch, center;
    double x1, y1, x2, y2;  // form pixels on the band
  };
  const Row rows[] = {
      {true, true, 100, 10, 148, 202},
      {false, true, 100 - 24, 10 + 48, 100 + 72, 10 + 144},
      {false, false, 100, 10, 196, 106},
  };
  for (const Row& row : rows) {
    image->SetStretch(row.stretch);
    image->SetCenter(row.center);
    const print::PrintDocument document = report->Prepare();
    std::vector<print::ImageOp> images;
    for (const auto& op : document.pages.at(0).ops)
      if (const auto* i = std::get_if<print::ImageOp>(&op)) images.push_back(*i);
    ASSERT_EQ(images.size(), 1u) << "the second record holds no picture";
    const print::ImageOp& op = images[0];
    ASSERT_TRUE(op.bytes);
    EXPECT_EQ(std::string(op.bytes->begin(), op.bytes->end()), png);
    EXPECT_NEAR(op.x1, print::FormToMM(row.x1), 1e-6);
    EXPECT_NEAR(op.y1, print::FormToMM(row.y1), 1e-6);
    EXPECT_NEAR(op.x2, print::FormToMM(row.x2), 1e-6);
    EXPECT_NEAR(op.y2, print::FormToMM(row.y2), 1e-6);
    EXPECT_EQ(op.clipped, !row.stretch);
    if (op.clipped) {
      EXPECT_NEAR(op.clipX2, print::FormToMM(148), 1e-6);
    }
  }
  Db().ExecSql("UPDATE BILDER SET BILD = ? WHERE NR = 2", {db::Value::Bytes("kein Bild")});
  pictures->SetActive(false);
  pictures->SetActive(true);
  EXPECT_EQ(ErrorText([&] { report->Prepare(); }), "Ungültiges Bild");
}

// Pictures that a program loads from a file into the image controls on a band print there,
// stretched or in their own size; an image left empty or hidden prints nothing, and a
// picture loaded again prints the new one.
TEST_P(Report, ImagesOnABandPrintThePicturesTheirFilesGaveThem) {
  for (const auto& [name, bytes] : {std::pair{"schwarz.bmp", vcltest::MakeBmp(40, 20, 0, 0, 0)},
                                    std::pair{"rot.bmp", vcltest::MakeBmp(30, 30, 255, 0, 0)},
                                    std::pair{"blau.bmp", vcltest::MakeBmp(12, 8, 0, 0, 255)}}) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  LoadModel(R"(object Blatt: TKVDialogForm
  Width = 800
  Height = 600
  object Bericht: TKVReport
    Width = 794
    Height = 1123
    object Kopf: TKVRBand
      Width = 700
      Height = 200
      BandType = rbPageHeader
      object Gestreckt: TGraphik
        Left = 10
        Top = 10
        Width = 200
        Height = 100
        Stretch = True
      end
      object Eigen: TGraphik
        Left = 300
        Top = 10
        Width = 100
        Height = 100
        Center = True
      end
      object Leer: TGraphik
        Left = 450
        Top = 10
        Width = 100
        Height = 100
      end
      object Versteckt: TGraphik
        Left = 600
        Top = 10
        Width = 50
        Height = 50
        Visible = False
      end
      object Zeile: TQRLabel
        Left = 10
        Top = 150
        Width = 200
        Height = 20
        Caption = 'Briefkopf'
      end
    end
  end
end
)");
  auto order = [&](const char* control, const std::string& text) {
    kv::BindProperty(*form->FindComponent(control), "Befehl").SetValue(text);
  };
  order("Gestreckt", "LadeDatei C:\\schwarz.bmp");
  order("Eigen", "LadeDatei C:\\rot.bmp");
  order("Versteckt", "LadeDatei C:\\rot.bmp");

  const print::PrintDocument document = report->Prepare();
  std::vector<print::ImageOp> images;
  for (const auto& op : document.pages.at(0).ops)
    if (const auto* i = std::get_if<print::ImageOp>(&op)) images.push_back(*i);
  ASSERT_EQ(images.size(), 2u);
  EXPECT_FALSE(images[0].clipped);
  EXPECT_NEAR(images[0].x2 - images[0].x1, print::FormToMM(200), 1e-6);
  EXPECT_TRUE(images[1].clipped);
  EXPECT_NEAR(images[1].x1, print::FormToMM(335), 1e-6);
  EXPECT_NEAR(images[1].y2, print::FormToMM(75), 1e-6);

  const std::filesystem::path pdf = Saved("bilder.pdf");
  EXPECT_EQ(kvtest::PdfImages(pdf), (std::vector<kvtest::PdfImage>{{1, 40, 20}, {1, 30, 30}}));
  EXPECT_EQ(kvtest::PdfPageLines(kvtest::PdfPages(pdf).at(0)), std::vector<std::string>{"Briefkopf"});
  const kvtest::RgbImage page = kvtest::PdfPageImage(pdf, 1, 96);
  ASSERT_GT(page.width, 0);
  auto red = [](int x, int y, const kvtest::RgbImage& on) {
    const std::size_t at = (static_cast<std::size_t>(y) * on.width + x) * 3;
    return on.rgb[at] > 200 && on.rgb[at + 1] < 60 && on.rgb[at + 2] < 60;
  };
  EXPECT_TRUE(page.Dark(15, 15));
  EXPECT_TRUE(page.Dark(200, 100));
  EXPECT_FALSE(page.Dark(230, 60));
  EXPECT_TRUE(red(350, 60, page));
  EXPECT_FALSE(red(310, 20, page));   // the control beyond its picture stays white
  EXPECT_FALSE(red(625, 35, page));   // the hidden one

  order("Eigen", "LadeDatei C:\\blau.bmp");
  kv::BindProperty(*report, "Status").SetValue("Vorschau");
  EXPECT_EQ(kvtest::PdfImages(Saved("neu.pdf")).at(1), (kvtest::PdfImage{1, 12, 8}));

  // A metafile, loaded into the image left empty so far, prints as the bitmap of its drawing
  // in its frame's size.
  {
    const std::vector<std::uint8_t> wmf = vcltest::MakeWmf(60, 40, {0, 0, 60, 40, 0x000000FF});
    std::ofstream out(dir / "zeichnung.wmf", std::ios::binary);
    out.write(reinterpret_cast<const char*>(wmf.data()), static_cast<std::streamsize>(wmf.size()));
  }
  order("Leer", "LadeDatei C:\\zeichnung.wmf");
  kv::BindProperty(*report, "Status").SetValue("Vorschau");
  const std::filesystem::path drawn = Saved("zeichnung.pdf");
  EXPECT_EQ(kvtest::PdfImages(drawn).at(2), (kvtest::PdfImage{1, 60, 40}));
  EXPECT_TRUE(red(480, 40, kvtest::PdfPageImage(drawn, 1, 96)));
}

INSTANTIATE_TEST_SUITE_P(Drivers, Report, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
