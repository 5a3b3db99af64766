/*
 * Drives the printer component through its text properties, as modules do, and checks what comes
 * out. Once State is set to draw, property writes become command records in a page file; other
 * State words and the Order commands then save, load, replay, preview, print or discard those
 * records. The tests look at this path from several ends: the property text read back, the exact
 * bytes of a saved command file, the pages of a replay, and finished PDF or print jobs. Most tests
 * therefore enter the draw state first, because commands written before it are lost.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Errors.h"
#include "controls/KVPrinter.h"
#include "controls/PreviewForm.h"
#include "controls/PrinterCommands.h"
#include "runtime/controls/ControlsFixture.h"
#include "core/RuntimeError.h"
#include "print/PrintOutput.h"
#include "print/PrinterBins.h"
#include "support/PdfTools.h"
#include "support/PrivateCups.h"
#include "vcl/Dialogs.h"
#include "vcl/StdCtrls.h"

namespace controlstest {
namespace {

class KVPrinter : public ControlsFixture {
protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    printer = Make<kv::TKVPrinter>(form, "Drucker");
  }
  // A command file is the bare concatenation of its records, with no header or trailer, so
  // expected contents can be built by appending.
  std::string Records(std::initializer_list<const char*> commands) {
    std::string bytes;
    for (const char* c : commands) bytes += kv::CommandRecord(c);
    return bytes;
  }
  // The fixture's drive C: stands for dir, so the Windows path in the order and the path read here
  // name the same file. An exception from the order passes through to the caller, which
  // StateWordsAndTheirSpellings uses to show that nothing was recorded.
  std::string Saved() {
    const std::filesystem::path file = dir / "befehle.dat";
    Set(*printer, "Order", "SichereDatei C:\\befehle.dat");
    return ReadBytes(file);
  }
  // Copies out the operations of one kind in page order. Operations of other kinds are passed
  // over, since get_if gives null for them.
  template <class Op>
  std::vector<Op> OpsOf(const print::PrintPage& page) {
    std::vector<Op> ops;
    for (const auto& op : page.ops)
      if (const auto* o = std::get_if<Op>(&op)) ops.push_back(*o);
    return ops;
  }
  kv::TKVPrinter* printer = nullptr;
};

TEST_F(KVPrinter, SettingsReadBackAndAreRecorded) {
  Set(*printer, "State", "Zeichne");
  struct Row {
    const char* property;
    const char* value;
    const char* readBack;
    const char* recorded;
  };
  // What reads back is not always what was recorded. Some font properties return the whole
  // command, sizes and widths just the value. Line and brush colours are recorded as numbers with
  // red in the low byte, so clRed is 255 and clBlue is 255 * 65536 = 16711680. A bin written while
  // drawing is recorded only, so the property stays empty.
  const Row rows[] = {
      {"Font", "Times New Roman", "Font Times New Roman", "Font Times New Roman"},
      {"FontName", "Arial", "Font Arial", "Font Arial"},
      {"FontStyle", "fsFett fsKursiv", "FontStyle fsFett fsKursiv", "FontStyle fsFett fsKursiv"},
      {"FontColor", "clRed", "FontColor clRed", "FontColor clRed"},
      {"FontAlign", "taCenter", "FontAlign taCenter", "FontAlign taCenter"},
      {"FontSize", "12", "12", "FontSize 12"},
      {"FontRotation", "90", "90", "FontRotation 90"},
      {"LineStyle", "2", "2", "LineStyle 2"},
      {"LineWidth", "3", "3", "LineWidth 3"},
      {"LineColor", "clRed", "clRed", "LineColor 255"},
      {"BrushColor", "clBlue", "clBlue", "BrushColor 16711680"},
      {"DrawOrder", "Text 10 10 Hallo", "Text 10 10 Hallo", "Text 10 10 Hallo"},
      {"Bin", "Zufuhrfach 2", "", "bin Zufuhrfach 2"},
  };
  std::string expected;
  for (const Row& row : rows) {
    Set(*printer, row.property, row.value);
    EXPECT_EQ(Get(*printer, row.property), row.readBack) << row.property;
    // Collected in row order, so the comparison at the end also proves that each write made
    // exactly one record and that reading a property made none.
    expected += kv::CommandRecord(row.recorded);
  }
  EXPECT_EQ(Saved(), expected);
}

TEST_F(KVPrinter, CommandsBeforeDrawAreDropped) {
  Set(*printer, "DrawOrder", "Text 10 10 verloren");
  Set(*printer, "Font", "Arial");
  // The property keeps its value although the command was dropped; the save order below finds no
  // data.
  EXPECT_EQ(Get(*printer, "Font"), "Font Arial");
  struct Row {
    const char* order;
    const char* message;
  };
  const Row rows[] = {
      {"SichereDatei C:\\x.dat", "keine Druckdaten vorhanden"},
      {"LadeDatei C:\\x.dat", "Status muß \"Zeichne\" sein"},
      {"Springe", "unbekannter Befehl"},
  };
  for (const Row& row : rows) {
    try {
      Set(*printer, "Order", row.order);
      // Reached only when the order did not throw. ADD_FAILURE records the failure without
      // throwing, so the handler below does not swallow it.
      ADD_FAILURE() << row.order;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), row.message) << row.order;
    }
  }
  EXPECT_THROW(Set(*printer, "State", "Drucken"), kv::RuntimeError);
}

TEST_F(KVPrinter, StateWordsAndTheirSpellings) {
  // The trailing blank keeps this from matching the draw word: the text is stored as written, but
  // no page file is begun. A recognised word matches in any case and reads back in its English
  // form.
  Set(*printer, "State", "draw ");
  EXPECT_EQ(Get(*printer, "State"), "draw ");
  Set(*printer, "DrawOrder", "Text 1 1 a");
  EXPECT_THROW(Saved(), kv::RuntimeError);  // no command file: "draw " did nothing
  Set(*printer, "State", "ZEICHNE");
  EXPECT_EQ(Get(*printer, "State"), "draw");
  EXPECT_FALSE(printer->PageFile().empty());
  // Copied now because leaving the draw state clears the property, and the path is still needed to
  // check that the file was deleted.
  const std::string pageFile = printer->PageFile();
  Set(*printer, "State", "Leer");
  EXPECT_EQ(Get(*printer, "State"), "empty");
  EXPECT_TRUE(printer->PageFile().empty());
  EXPECT_FALSE(std::filesystem::exists(pageFile));
  Set(*printer, "State", "irgendwas");
  EXPECT_EQ(Get(*printer, "State"), "irgendwas");
}

TEST_F(KVPrinter, SaveAndLoadAreByteExact) {
  Set(*printer, "State", "draw");
  Set(*printer, "DrawOrder", "Text 10 20 Grüße");
  Set(*printer, "DrawOrder", std::string(1500, 'x'));  // longer than the old 1024-byte buffer
  // An empty command still makes a record of its own.
  Set(*printer, "DrawOrder", "");
  const std::string saved = Saved();
  EXPECT_EQ(saved, Records({"Text 10 20 Grüße"}) + kv::CommandRecord(std::string(1500, 'x')) + kv::CommandRecord(""));

  auto* second = Make<kv::TKVPrinter>(form, "Zweiter");
  Set(*second, "State", "draw");
  // Loading replaces what was recorded before: this page break is missing from the second file,
  // while the line drawn after the load is appended to it.
  Set(*second, "DrawOrder", "NeueSeite");
  Set(*second, "Order", "LadeDatei C:\\befehle.dat");
  Set(*second, "DrawOrder", "Linie 1 1 2 2");
  Set(*second, "Order", "SichereDatei C:\\zwei.dat");
  EXPECT_EQ(ReadBytes(dir / "zwei.dat"), saved + kv::CommandRecord("Linie 1 1 2 2"));
}

TEST_F(KVPrinter, DamagedCommandFilesAreRefused) {
  Set(*printer, "State", "draw");
  Set(*printer, "DrawOrder", "Text 1 1 bleibt");
  const std::string good = Records({"Text 1 1 a"});
  // Cut off after three bytes, one byte short at the end, four 0xFF bytes, and an intact record
  // followed by three stray bytes. Lengths are given explicitly where a literal holds zero bytes,
  // which would otherwise end the string early.
  const std::string damaged[] = {good.substr(0, 3), good.substr(0, good.size() - 1), std::string("\xff\xff\xff\xff", 4),
                                 good + std::string("\x02\0\0", 3)};
  for (const std::string& bytes : damaged) {
    WriteBytes(dir / "kaputt.dat", bytes);
    try {
      Set(*printer, "Order", "LadeDatei C:\\kaputt.dat");
      ADD_FAILURE() << bytes.size();
    } catch (const kv::RuntimeError& e) {
      EXPECT_STREQ(e.what(), "Stream-Lesefehler");
    }
  }
  // A refused file leaves the earlier commands as they were, even the last one, whose first record
  // was readable.
  EXPECT_EQ(Saved(), Records({"Text 1 1 bleibt"}));
  EXPECT_THROW(kv::ReadCommandRecords(std::string("\x05\0\0\0abc", 7)), kv::RuntimeError);
}

TEST_F(KVPrinter, ReplayPlacesWithScaleAndMarginsOfTheReplay) {
  Set(*printer, "State", "draw");
  // Line coordinates are rounded to whole numbers before scaling: 10,4 becomes 10 and 10,6 becomes
  // 11. Text keeps its fraction, so its x is 10.4 / 2 + 5 = 10.2.
  Set(*printer, "DrawOrder", "Linie 10,4 10,6 20,5 21,5");
  Set(*printer, "DrawOrder", "Text 10,4 20 links");
  Set(*printer, "FontAlign", "taCenter");
  Set(*printer, "DrawOrder", "Text 100 20 mitte");
  Set(*printer, "DrawOrder", "Text 100 30 auch mitte");
  Set(*printer, "FontAlign", "taRightJustify");
  Set(*printer, "DrawOrder", "Text 100 40 rechts");
  // Set after all the drawing and still applied to it, as scale and margins are not fixed when a
  // command is recorded. A position is value / scale + margin: x1 is 10 / 2 + 5 = 10, and y1, with
  // no vertical scale set, is 11 + 1 = 12.
  Set(*printer, "ScaleX", "2");
  Set(*printer, "MarginLeft", "5");
  Set(*printer, "MarginTop", "1");
  const print::PrintDocument doc = printer->ReplayedPages();
  ASSERT_EQ(doc.pages.size(), 1u);
  const auto lines = OpsOf<print::LineOp>(doc.pages[0]);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].x1, 10 / 2.0 + 5);
  EXPECT_DOUBLE_EQ(lines[0].y1, 11 + 1);
  EXPECT_DOUBLE_EQ(lines[0].x2, 20 / 2.0 + 5);  // 20,5 rounds half to even
  EXPECT_DOUBLE_EQ(lines[0].y2, 22 + 1);
  const auto texts = OpsOf<print::TextOp>(doc.pages[0]);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_DOUBLE_EQ(texts[0].x, 10.4 / 2 + 5);
  EXPECT_EQ(texts[0].align, print::TextAlign::Left);
  EXPECT_EQ(texts[1].align, print::TextAlign::Center);
  EXPECT_EQ(texts[2].align, print::TextAlign::Center);
  EXPECT_EQ(texts[2].text, "auch mitte");
  EXPECT_EQ(texts[3].align, print::TextAlign::Right);
  // The replay sets the printer's own property: it now holds the bare word in lower case, not the
  // command text that a write leaves.
  EXPECT_EQ(Get(*printer, "FontAlign"), "tarightjustify");
}

TEST_F(KVPrinter, BadNumbersAtReplay) {
  struct Row {
    const char* command;
    bool raises;
  };
  // A line with an unreadable coordinate passes, while text and rectangles need all their numbers.
  // Unknown commands and unknown style words are skipped without an error.
  const Row rows[] = {
      {"Linie 1 2 x 4", false}, {"Text x 1 a", true},     {"Rechteck 1 2 3", true},
      {"FontGröße zwölf", true}, {"LineWidth 1,5", true},  {"FontFarbe clKeine", true},
      {"Schlange 1 2", false},  {"BrushColor 255", false}, {"FontStil fsFett quer", false},
  };
  for (const Row& row : rows) {
    // Entering draw again starts with no commands. Otherwise a row that raises would make the
    // harmless rows after it raise too.
    Set(*printer, "State", "draw");
    Set(*printer, "DrawOrder", row.command);
    if (row.raises) {
      EXPECT_THROW(printer->ReplayedPages(), base::ConvertError) << row.command;
    } else {
      EXPECT_NO_THROW(printer->ReplayedPages()) << row.command;
    }
  }
  Set(*printer, "DrawOrder", "Text 1 1 a");
  // A scale of zero is reported as a RuntimeError, unlike the ConvertError of an unreadable
  // number.
  Set(*printer, "ScaleY", "0");
  EXPECT_THROW(printer->ReplayedPages(), kv::RuntimeError);
}

TEST_F(KVPrinter, BinsAndPages) {
  Set(*printer, "Bin", "Zufuhrfach 1");
  EXPECT_EQ(Get(*printer, "Bin"), "Zufuhrfach 1");
  Set(*printer, "State", "draw");
  Set(*printer, "DrawOrder", "Text 10 10 eins");
  // While drawing, a bin change is only recorded, so the property still names the first bin. At
  // replay it also begins a new page: "zwei" lands on page two without a NeueSeite, and "drei"
  // keeps the bin on page three.
  Set(*printer, "Bin", "Zufuhrfach 2");
  EXPECT_EQ(Get(*printer, "Bin"), "Zufuhrfach 1");
  Set(*printer, "DrawOrder", "Text 10 10 zwei");
  Set(*printer, "DrawOrder", "NeueSeite");
  Set(*printer, "DrawOrder", "Text 10 10 drei");
  const print::PrintDocument doc = printer->ReplayedPages();
  ASSERT_EQ(doc.pages.size(), 3u);
  EXPECT_EQ(doc.pages[0].setup.bin, "Zufuhrfach 1");
  EXPECT_EQ(doc.pages[1].setup.bin, "Zufuhrfach 2");
  EXPECT_EQ(doc.pages[2].setup.bin, "Zufuhrfach 2");
  EXPECT_THROW(printer->SetBins(printer->Bins()), kv::RuntimeError);
  // The list cannot be replaced but can be changed in place. The count of 1 shows that writing Bin
  // adds no entries.
  printer->Bins()->Add("Zufuhrfach 3");
  EXPECT_EQ(printer->Bins()->Count(), 1);
}

// On real queues: the list holds what the form stream gave while the selected queue names
// no bins, and the queue's bins once it does; a bin goes to the queue as its input slot,
// the Windows printer name through the installation's table; landscape stays landscape.
TEST_F(KVPrinter, BinsOfTheQueueAndAPrintJob) {
  kvtest::PrivateCups cups;
  if (!cups.Start()) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  print::PrinterSettings table;
  table.printers = {{"HP LaserJet 4", "Buero"}};
  print::SetPrinterSettings(table);
  for (const char* bin : {"Zufuhrfach 1", "Zufuhrfach 2", "Zufuhrfach 3"}) printer->Bins()->Add(bin);
  EXPECT_EQ(printer->Bins()->Count(), 3);  // the default queue is a raw one
  Set(*printer, "Device", "HP LaserJet 4 on LPT1:");
  EXPECT_EQ(Get(*printer, "Device"), "Buero");
  // The queue's own bins have replaced the three entries added above. The escape is one byte, as
  // the h after it is no hex digit.
  EXPECT_EQ(vcl::LinesOf(*printer->Bins()), (std::vector<std::string>{"Zufuhrfach 1", "Manuelle Zuf\xfchrung"}));
  try {
    printer->SetBins(printer->Bins());
    ADD_FAILURE() << "Bins took a list";
  } catch (const kv::RuntimeError& e) {
    EXPECT_STREQ(e.what(), "Kann nicht gesetzt werden.");
  }

  Set(*printer, "State", "Zeichne");
  Set(*printer, "Orientation", "landscape");
  Set(*printer, "DrawOrder", "Text 10 20 Lieferschein");
  Set(*printer, "Bin", "Manuelle Zuf\xfchrung");
  Set(*printer, "DrawOrder", "Text 10 20 Beilage");
  Set(*printer, "State", "Drucken");
  // Reset before the ASSERT below, which leaves the test at once on failure and would skip it.
  print::SetPrinterSettings({});
  const std::vector<std::filesystem::path> jobs = cups.JobDocuments();
  // The change of bin splits the printout into two jobs. The first was begun with no bin chosen,
  // so its control file names no input slot.
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(kvtest::PdfPageLines(kvtest::PdfPages(jobs[0]).at(0)), (std::vector<std::string>{"Lieferschein"}));
  EXPECT_EQ(kvtest::PdfPageLines(kvtest::PdfPages(jobs[1]).at(0)), (std::vector<std::string>{"Beilage"}));
  const kvtest::RgbImage page = kvtest::PdfPageImage(jobs[0], 1, 10);
  EXPECT_GT(page.width, page.height);
  EXPECT_EQ(kvtest::ReadWholeFile(cups.Spool(1, 'c')).find("InputSlot"), std::string::npos);
  EXPECT_NE(kvtest::ReadWholeFile(cups.Spool(2, 'c')).find("Tray2"), std::string::npos);
}

TEST_F(KVPrinter, OrientationAndPageSize) {
  EXPECT_EQ(Get(*printer, "Width"), "0");
  Set(*printer, "Orientation", "Landscape");
  Set(*printer, "State", "draw");
  Set(*printer, "MarginLeft", "10");
  Set(*printer, "MarginRight", "7");
  Set(*printer, "MarginTop", "5");
  // Both side margins come off the width: 297 - (10 + 7) = 280. Only the top margin is set, so the
  // height is 210 - 5 = 205. Orientation may still change after drawing has begun.
  EXPECT_DOUBLE_EQ(printer->Width(), 297 - 17);
  EXPECT_DOUBLE_EQ(printer->Height(), 210 - 5);
  Set(*printer, "Orientation", "hochkant");
  EXPECT_DOUBLE_EQ(printer->Width(), 210 - 17);
  Set(*printer, "Orientation", "LANDSCAPE");
  Set(*printer, "DrawOrder", "Text 10 10 quer");
  EXPECT_EQ(printer->ReplayedPages().pages.at(0).setup.orientation, print::Orientation::Landscape);
}

TEST_F(KVPrinter, PagesGoToPdfWithTheirTexts) {
  Set(*printer, "State", "draw");
  Set(*printer, "Font", "Arial");
  Set(*printer, "FontSize", "14");
  Set(*printer, "DrawOrder", "Text 20 30 Rechnung Nr. 4711");
  Set(*printer, "DrawOrder", "Rechteck 10 10 200 50");
  Set(*printer, "DrawOrder", "NeueSeite");
  Set(*printer, "DrawOrder", "Text 20 30 Seite zwei");
  const std::filesystem::path pdf = dir / "drucker.pdf";
  print::SavePdf(printer->ReplayedPages(), pdf.string());
  const auto pages = kvtest::PdfPages(pdf);
  ASSERT_EQ(pages.size(), 2u);
  // The rectangle adds no text, so the page yields just the line written on it.
  EXPECT_EQ(pages[0], "Rechnung Nr. 4711\n\n");
  EXPECT_EQ(pages[1], "Seite zwei\n\n");
}

TEST_F(KVPrinter, PrintWithoutPrinterSaysSo) {
  // With a printer present, the test would send it a real page.
  if (!print::PrinterNames().empty()) GTEST_SKIP() << "this machine has printers";
  Set(*printer, "State", "draw");
  Set(*printer, "DrawOrder", "Text 20 30 a");
  try {
    Set(*printer, "State", "Drucken");
    ADD_FAILURE();
  } catch (const print::PrintError& e) {
    EXPECT_STREQ(e.what(), print::kNoPrinterMessage);
  }
  Set(*printer, "Device", "HP LaserJet 4 on LPT1:");
  EXPECT_EQ(Get(*printer, "Device"), "");
}

TEST_F(KVPrinter, PrintDialogThroughTheHook) {
  std::vector<std::string> asked;
  vcl::ModalDialogAnswer answer;  // cancelled
  // The hook holds answer by reference, so assigning to it later changes what the second dialog
  // returns. It also refers to locals and must be removed before the test ends.
  vcl::SetModalDialogHook([&](const vcl::ModalDialogRequest& r) -> std::optional<vcl::ModalDialogAnswer> {
    asked.push_back(r.kind);
    return answer;
  });
  Set(*printer, "Order", "ZeigeDruckDialog");
  EXPECT_EQ(Get(*printer, "PrintOK"), "False");
  // An empty text counts as confirmation; only the unset answer cancels.
  answer = "";
  Set(*printer, "Order", "displayprintdialog");
  EXPECT_EQ(Get(*printer, "PrintOK"), "True");
  vcl::SetModalDialogHook(nullptr);
  EXPECT_EQ(asked, (std::vector<std::string>{"Drucken", "Drucken"}));
}

TEST_F(KVPrinter, PreviewUnattendedWithoutScriptClosesAtOnce) {
  vcl::SetModalDialogHook(
      [](const vcl::ModalDialogRequest& r) -> std::optional<vcl::ModalDialogAnswer> { return r.defaultAnswer; });
  Set(*printer, "State", "draw");
  Set(*printer, "DrawOrder", "Text 20 30 a");
  // The preview deletes the page file and clears this property on closing, so the path is taken
  // beforehand.
  const std::string pageFile = printer->PageFile();
  Set(*printer, "State", "Vorschau");
  EXPECT_TRUE(printer->PageFile().empty());
  EXPECT_FALSE(std::filesystem::exists(pageFile));
  // Without the file job the commands are replayed again.
  EXPECT_NO_THROW(Set(*printer, "State", "preview"));
  vcl::SetModalDialogHook(nullptr);
}

TEST_F(KVPrinter, PreviewPagesAndZooms) {
  Set(*printer, "State", "draw");
  for (int i = 1; i <= 3; ++i) {
    if (i > 1) Set(*printer, "DrawOrder", "NeueSeite");
    Set(*printer, "DrawOrder", "Text 20 30 Seite " + std::to_string(i));
  }
  std::vector<std::string> seen;
  int step = 0;
  // Setting State to Vorschau returns only after the preview is closed, so the idle handler has to
  // operate the form from inside that call. Clearing done asks for further idle calls; each one
  // performs a single step once the form exists.
  vcl::Application().SetOnIdle([&](bool& done) {
    done = false;
    auto* preview = dynamic_cast<kv::TPreviewForm*>(root->FindComponent("PreviewForm"));
    if (preview == nullptr) return;
    auto text = [&](const char* name) {
      return dynamic_cast<vcl::TControl*>(preview->FindComponent(name))->Caption();
    };
    auto click = [&](const char* name) { dynamic_cast<vcl::TControl*>(preview->FindComponent(name))->Click(); };
    switch (step++) {
      case 0:
        seen.push_back(text("PageLabel") + "|" + text("PageEdit") + "|" + text("ZoomEdit"));
        click("SBNextPage");
        break;
      case 1:
        seen.push_back(text("PageLabel") + "|" + text("PageEdit"));
        click("SBZoomIn");
        click("SBNextPage");
        // One click more than there are pages: from page 2 the first reaches page 3 and the second
        // stays there.
        click("SBNextPage");
        break;
      case 2:
        seen.push_back(text("PageLabel") + "|" + text("ZoomEdit"));
        if (auto* edit = dynamic_cast<vcl::TEdit*>(preview->FindComponent("PageEdit"))) {
          edit->SetText("2");
          // Run by hand, as leaving the field would do, so that the typed page is taken. The form
          // goes from page 3 to 2, and the click on SBPrevPage then gives page 1.
          edit->OnExit()(edit);
        }
        click("SBPrevPage");
        seen.push_back(text("PageLabel"));
        click("SBDone");
        break;
      default: break;
    }
  });
  Set(*printer, "State", "Vorschau");
  // The handler refers to locals of this test and must not outlive them.
  vcl::Application().SetOnIdle(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"Seite 1 von 3|1|100,0", "Seite 2 von 3|2", "Seite 3 von 3|125,0",
                                            "Seite 1 von 3"}));
  EXPECT_EQ(root->FindComponent("PreviewForm"), nullptr);
}

}  // namespace
}  // namespace controlstest
