// The paper bins of CUPS queues and the printer name table: PPD files read through libcups,
// and a private cupsd (support/PrivateCups.h) with a queue holding a PPD of two input slots
// and a raw one; jobs read back from the daemon's kept spool files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "print/PrintOutput.h"
#include "print/PrinterBins.h"
#include "support/PdfTools.h"
#include "support/PrivateCups.h"
#include "support/ScratchDir.h"
#include "vcl/Forms.h"

namespace {

using namespace print;

using kvtest::BinPpd;
using kvtest::kTwoSlots;
using kvtest::WriteTextFile;

TEST(PrinterBins, InputSlotsOfPpdFiles) {
  kvtest::ScratchDir dir;
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::string> bins;  // keyword=name
    bool fails;
  };
  const Row rows[] = {
      {"zwei", BinPpd(kTwoSlots), {"Tray1=Zufuhrfach 1", "Tray2=Manuelle Zuf\xfchrung"}, false},
      {"ohne", BinPpd(""), {}, false},
      {"ohneText", BinPpd("*OpenUI *InputSlot: PickOne\n*InputSlot Auto: \"\"\n*CloseUI: *InputSlot\n"), {"Auto=Auto"}, false},
      {"kaputt", "kein PPD\n", {}, true},
  };
  for (const Row& row : rows) {
    const std::string path = dir.Path(std::string(row.name) + ".ppd");
    WriteTextFile(path, row.text);
    if (row.fails) {
      EXPECT_THROW(PpdBins(path), PrintError) << row.name;
      continue;
    }
    std::vector<std::string> got;
    for (const PaperBin& bin : PpdBins(path)) got.push_back(bin.keyword + "=" + bin.name);
    EXPECT_EQ(got, row.bins) << row.name;
  }
  EXPECT_THROW(PpdBins(dir.Path("fehlt.ppd")), PrintError);
}

class PrivateCups : public ::testing::Test {
protected:
  void SetUp() override {
    if (!cups.Start()) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  }
  void TearDown() override { SetPrinterSettings({}); }
  std::vector<std::filesystem::path> JobDocuments() const { return cups.JobDocuments(); }
  std::filesystem::path Spool(int job, char kind) const { return cups.Spool(job, kind); }
  int IndexOf(const std::string& queue) const {
    const std::vector<std::string> names = PrinterNames();
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == queue) return static_cast<int>(i);
    return -2;
  }

  kvtest::PrivateCups cups;
};

TEST_F(PrivateCups, QueuesAndTheirBins) {
  const std::vector<std::string> names = PrinterNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "Buero"), names.end());
  EXPECT_EQ(DefaultPrinterName(), "Roh");
  std::vector<std::string> bins;
  for (const PaperBin& bin : PrinterBins("Buero")) bins.push_back(bin.keyword + "=" + bin.name);
  EXPECT_EQ(bins, (std::vector<std::string>{"Tray1=Zufuhrfach 1", "Tray2=Manuelle Zuf\xfchrung"}));
  EXPECT_TRUE(PrinterBins("Roh").empty());
  EXPECT_TRUE(PrinterBins("").empty());  // the default queue is the raw one
  EXPECT_TRUE(PrinterBins("KeinDrucker").empty());
}

TEST_F(PrivateCups, WindowsNamesMapThroughTheTable) {
  PrinterSettings settings;
  settings.printers = {{"HP LaserJet 4 on LPT1:", "buero"}, {"Etiketten", "fehlt"}};
  settings.bins = {{"Zufuhrfach", "Manuelle Zuf\xfchrung"}, {"Schacht 9", "Tray9"}};
  SetPrinterSettings(settings);
  struct Row {
    const char* name;
    bool byPrefix;
    int index;
    bool notice;
  };
  const Row rows[] = {
      {"buero", false, IndexOf("Buero"), false},
      {"hp laserjet 4 on lpt1:", false, IndexOf("Buero"), false},
      {"HP LaserJet 4", true, -1, true},  // the row's name must stand at the start of the text
      {"HP LaserJet 4 on LPT1: (Netz)", true, IndexOf("Buero"), false},
      {"Etiketten", false, -1, true},  // its queue is not there
      {"Unbekannt", false, -1, true},
      {"", false, -1, false},
  };
  for (const Row& row : rows) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MapPrinterName(row.name, row.byPrefix), row.index) << row.name;
    const std::string notice = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(notice.find("es druckt der Standarddrucker") != std::string::npos, row.notice) << row.name << notice;
  }
  EXPECT_EQ(BinKeyword("Buero", "zufuhrfach 1"), "Tray1");
  EXPECT_EQ(BinKeyword("Buero", "TRAY2"), "Tray2");
  EXPECT_EQ(BinKeyword("Buero", "Zufuhrfach"), "Tray2");
  EXPECT_EQ(BinKeyword("Buero", "Schacht 9"), std::nullopt);
  EXPECT_EQ(BinKeyword("Roh", "Zufuhrfach 1"), std::nullopt);
}

// Pages of one bin go as one job with the bin's slot; a landscape page stays landscape.
TEST_F(PrivateCups, EachBinIsAJobOfItsOwn) {
  PrintDocument doc;
  doc.title = "Lieferschein";
  PageSetup first;
  first.bin = "Zufuhrfach 1";
  PageRecorder rec(doc, first);
  rec.Add(TextOp{20, 30, "Seite eins", TextAlign::Left, TextAnchor::Baseline});
  rec.NewPage();
  rec.Add(TextOp{20, 30, "Seite zwei", TextAlign::Left, TextAnchor::Baseline});
  PageSetup manual;
  manual.bin = "manuelle zuf\xfchrung";
  manual.orientation = Orientation::Landscape;
  rec.SetSetup(manual);
  rec.NewPage();
  rec.Add(TextOp{20, 30, "Seite quer", TextAlign::Left, TextAnchor::Baseline});
  PrintOnPrinter(doc, "Buero");

  const std::vector<std::filesystem::path> jobs = JobDocuments();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(kvtest::PdfPageLines(kvtest::PdfPages(jobs[0]).at(0)), (std::vector<std::string>{"Seite eins"}));
  EXPECT_EQ(kvtest::PdfPages(jobs[0]).size(), 2u);
  EXPECT_EQ(kvtest::PdfPageLines(kvtest::PdfPages(jobs[1]).at(0)), (std::vector<std::string>{"Seite quer"}));
  const kvtest::RgbImage wide = kvtest::PdfPageImage(jobs[1], 1, 10);
  EXPECT_GT(wide.width, wide.height);
  EXPECT_NE(kvtest::ReadWholeFile(Spool(1, 'c')).find("Tray1"), std::string::npos);
  EXPECT_NE(kvtest::ReadWholeFile(Spool(2, 'c')).find("Tray2"), std::string::npos);
  EXPECT_NE(kvtest::ReadWholeFile(Spool(2, 'c')).find("Lieferschein"), std::string::npos);
}

TEST_F(PrivateCups, AQueueThatRefusesSaysSo) {
  PrintDocument doc;
  PageRecorder(doc).Add(TextOp{20, 30, "x", TextAlign::Left, TextAnchor::Baseline});
  try {
    PrintOnPrinter(doc, "KeinDrucker");
    FAIL() << "printed on a queue that is not there";
  } catch (const PrintError& e) {
    EXPECT_NE(std::string(e.what()).find("Der Drucker \"KeinDrucker\" kann nicht drucken"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(JobDocuments().empty());
}

// While one handler prints, the system is asked for its queues once; once the message loop
// has run, anew.
TEST_F(PrivateCups, TheQueuesAreAskedOnceUntilTheMessageLoopRuns) {
  vcl::Application().ProcessMessages();
  const std::size_t before = QueueListAsks();
  const std::vector<std::string> names = PrinterNames();
  ASSERT_NE(std::find(names.begin(), names.end(), "Buero"), names.end());
  EXPECT_EQ(PrinterNames(), names);
  EXPECT_EQ(QueueListAsks(), before + 2) << "nothing kept: each look-up asks";

  KeepQueuesUntilTheLoopRuns();
  EXPECT_EQ(PrinterNames(), names);
  KeepQueuesUntilTheLoopRuns();  // a second hold in the same turn changes nothing
  EXPECT_EQ(PrinterNames(), names);
  EXPECT_EQ(IndexOf("Buero"), MapPrinterName("Buero"));
  EXPECT_EQ(QueueListAsks(), before + 3);

  vcl::Application().ProcessMessages();
  EXPECT_EQ(PrinterNames(), names);
  EXPECT_EQ(PrinterNames(), names);
  EXPECT_EQ(QueueListAsks(), before + 5) << "released by the loop";
}

}  // namespace
