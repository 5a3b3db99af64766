// How the report controls lay themselves out on the recorded pages: the memo's lines and
// tab stops, alignment, shapes, calculated fields' operations, paper and orientation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/KVReport.h"
#include "forms/DialogForm.h"
#include "print/PrintOutput.h"

namespace {

// Fixture with a form, a report and one title band, built anew for each test. A test adds controls
// to the band, calls Prepare and compares the recorded drawing operations, so nothing has to be
// printed. Positions are set in form pixels and recorded in millimetres, with FormToMM converting
// between them.
class ReportLayout : public ::testing::Test {
protected:
  void SetUp() override {
    form = std::make_unique<kv::TKVDialogForm>(nullptr);
    form->SetName("Modell");
    report = Make<kv::TKVReport>(form.get(), form.get(), "Bericht");
    // At 96 pixels to the inch, 794 pixels are about 210 mm, the width of an A4 page.
    report->SetWidth(794);
    band = Make<kv::TKVRBand>(form.get(), report, "Titel");
    band->SetBandType(print::rbTitle);
    // The label test relies on this width: aligned to the band, right is at 700 and centre at 350.
    band->SetWidth(700);
    band->SetBandHeight(200);
  }
  // The owner and the parent are separate: the owner is responsible for freeing the control, while
  // the parent is the control it is laid out in. Callers get a plain pointer and delete it only to
  // remove a control early.
  template <class C>
  C* Make(vcl::TComponent* owner, vcl::TWinControl* parent, const std::string& name) {
    auto* c = new C(owner);
    c->SetName(name);
    c->SetParent(parent);
    return c;
  }
  // Reads the first page only and keeps the recorded order, so tests can compare by index. A
  // document without pages makes at(0) throw instead of giving an empty list.
  std::vector<print::TextOp> Texts(const print::PrintDocument& document) {
    std::vector<print::TextOp> texts;
    for (const auto& op : document.pages.at(0).ops)
      if (const auto* t = std::get_if<print::TextOp>(&op)) texts.push_back(*t);
    return texts;
  }
  template <class Op>
  std::vector<Op> OpsOf(const print::PrintDocument& document) {
    std::vector<Op> ops;
    for (const auto& op : document.pages.at(0).ops)
      if (const auto* o = std::get_if<Op>(&op)) ops.push_back(*o);
    return ops;
  }

  // Holds the form; report and band below are plain pointers to components the form owns, valid
  // only as long as it lives.
  std::unique_ptr<kv::TKVDialogForm> form;
  kv::TKVReport* report = nullptr;
  kv::TKVRBand* band = nullptr;
};

TEST_F(ReportLayout, MemoPiecesGoToTabStopsAndLinesBeyondItsHeightAreLeftOut) {
  auto* memo = Make<kv::TKVRMemo>(form.get(), band, "Notiz");
  memo->SetBounds(20, 10, 400, 50);
  memo->Font()->SetName("Arial");
  memo->Font()->SetSize(10);
  // The first three lines give 2 + 1 + 2 = 5 text pieces, the count asserted below; the last two
  // lines must leave none.
  for (const char* line : {"a\tb", "   eingerückt", "x\t\ty", "zu tief", "noch tiefer"}) memo->Lines()->Add(line);
  const print::PrintDocument document = report->Prepare();
  const std::vector<print::TextOp> texts = Texts(document);
  // Used only for measuring. Its name and size must match the memo's font, or the expected tab
  // stops and line heights no longer fit.
  print::PageFont font;
  font.name = "Arial";
  font.size = 10;
  const double x0 = print::FormToMM(20);
  // Tab stops lie eight widths of "a" apart, so "b" stands at the first stop and "y", after two
  // tabs, at the second.
  const double tab = 8 * print::TextWidthMM(font, "a");
  const double line = print::TextHeightMM(font);
  // 50 pixels hold three lines of 10 points (lowest top: the bottom less one line).
  ASSERT_EQ(texts.size(), 5u);
  struct Expected {
    const char* text;
    double x, y;
  };
  const double top = print::FormToMM(10);
  // The leading blanks of the second line are dropped: its text starts at x0, not indented.
  const Expected expected[] = {{"a", x0, top},          {"b", x0 + tab, top},         {"eingerückt", x0, top + line},
                               {"x", x0, top + 2 * line}, {"y", x0 + 2 * tab, top + 2 * line}};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].text, expected[i].text);
    EXPECT_NEAR(texts[i].x, expected[i].x, 1e-6) << texts[i].text;
    EXPECT_NEAR(texts[i].y, expected[i].y, 1e-6) << texts[i].text;
  }
}

TEST_F(ReportLayout, AMemoInAFontOfNoWidthStillMovesOn) {
  auto* memo = Make<kv::TKVRMemo>(form.get(), band, "Notiz");
  memo->SetBounds(0, 0, 100, 40);
  // Size 0 leaves the tab stops no distance apart, so stepping from stop to stop could go on
  // forever or divide by zero. The test asks only that Prepare returns without throwing.
  memo->Font()->SetSize(0);
  memo->Lines()->Add("\t\t\tz");
  EXPECT_NO_THROW(report->Prepare());
}

TEST_F(ReportLayout, LabelsAlignInTheirWidthOrOnTheBand) {
  struct Row {
    vcl::TAlignment alignment;
    bool toBand;
    print::TextAlign align;
    double x;  // pixels from the band's left
  };
  // The x is the anchor of the alignment, not the left edge. For a label at 100 and 200 wide that
  // is 100, 300 or 200; aligned to the band, the label's own bounds no longer matter.
  const Row rows[] = {
      {vcl::taLeftJustify, false, print::TextAlign::Left, 100},  {vcl::taRightJustify, false, print::TextAlign::Right, 300},
      {vcl::taCenter, false, print::TextAlign::Center, 200},     {vcl::taRightJustify, true, print::TextAlign::Right, 700},
      {vcl::taCenter, true, print::TextAlign::Center, 350},
  };
  // A margin other than zero shows that it is added to x in every row, also when aligning to the
  // band. It does not change y.
  report->SetLeftMarginMM(5);
  for (const Row& row : rows) {
    auto* label = Make<print::TQRLabel>(form.get(), band, "Feld");
    label->SetBounds(100, 20, 200, 20);
    label->SetCaption("Text");
    label->SetAlignment(row.alignment);
    label->SetAlignToBand(row.toBand);
    const std::vector<print::TextOp> texts = Texts(report->Prepare());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].align, row.align);
    EXPECT_NEAR(texts[0].x, 5 + print::FormToMM(row.x), 1e-6);
    EXPECT_NEAR(texts[0].y, print::FormToMM(20), 1e-6);
    // The band must hold one label at a time, or the next row would record two texts.
    delete label;
  }
}

TEST_F(ReportLayout, ShapesDrawTheirLines) {
  struct Row {
    print::TQRShapeType shape;
    std::size_t lines, rectangles, ellipses;
  };
  const Row rows[] = {{print::qrsRectangle, 0, 1, 0},    {print::qrsCircle, 0, 0, 1},
                      {print::qrsVertLine, 1, 0, 0},     {print::qrsHorLine, 1, 0, 0},
                      {print::qrsTopAndBottom, 2, 0, 0}, {print::qrsRightAndLeft, 2, 0, 0}};
  for (const Row& row : rows) {
    auto* shape = Make<print::TQRShape>(form.get(), band, "Form");
    shape->SetBounds(10, 10, 96, 48);
    shape->SetShape(row.shape);
    const print::PrintDocument document = report->Prepare();
    EXPECT_EQ(OpsOf<print::LineOp>(document).size(), row.lines);
    EXPECT_EQ(OpsOf<print::RectangleOp>(document).size(), row.rectangles);
    EXPECT_EQ(OpsOf<print::EllipseOp>(document).size(), row.ellipses);
    // The vertical line runs through the middle of the bounds, 10 + 96 / 2 = 58, over the full
    // height of 48.
    if (row.shape == print::qrsVertLine) {
      // Copied by value, because the vector returned by OpsOf is gone after this statement.
      const print::LineOp l = OpsOf<print::LineOp>(document)[0];
      EXPECT_NEAR(l.x1, print::FormToMM(58), 1e-6);
      EXPECT_NEAR(l.y2 - l.y1, print::FormToMM(48), 1e-6);
    }
    delete shape;
  }
}

TEST_F(ReportLayout, PaperSizeAndOrientationGiveThePage) {
  struct Row {
    print::TQRPaperSize size;
    print::TPrinterOrientation orientation;
    int width, length;  // tenths of millimetres for qrpCustom
    double pageWidth, pageHeight;
  };
  // Landscape swaps the sides of A4. Custom sizes count in tenths, so 1000 by 1500 gives 100 by
  // 150 mm; a custom size of zero falls back to A4, here turned to 297 by 210.
  const Row rows[] = {{print::qrpDefault, print::poPortrait, 0, 0, 210, 297},
                      {print::qrpA4, print::poLandscape, 0, 0, 297, 210},
                      {print::qrpA5, print::poPortrait, 0, 0, 148, 210},
                      {print::qrpLetter, print::poPortrait, 0, 0, 215.9, 279.4},
                      {print::qrpCustom, print::poPortrait, 1000, 1500, 100, 150},
                      {print::qrpCustom, print::poLandscape, 0, 0, 297, 210}};
  // All rows share one report, so each sets all four properties. The zeros of the last row have to
  // overwrite the custom size of the row before.
  for (const Row& row : rows) {
    report->SetPaperSize(row.size);
    report->SetOrientation(row.orientation);
    report->SetPaperWidth(row.width);
    report->SetPaperLength(row.length);
    const print::PrintDocument document = report->Prepare();
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_NEAR(document.pages[0].setup.WidthMM(), row.pageWidth, 1e-9);
    EXPECT_NEAR(document.pages[0].setup.HeightMM(), row.pageHeight, 1e-9);
  }
}

TEST_F(ReportLayout, BandsThatAreDisabledOrDoNotFitAndForcedPages) {
  band->SetBandHeight(1000);
  auto* summary = Make<kv::TKVRBand>(form.get(), report, "Summe");
  summary->SetBandType(print::rbSummary);
  summary->SetBandHeight(200);
  auto* label = Make<print::TQRLabel>(form.get(), summary, "Text");
  label->SetCaption("Ende");
  // 1000 + 200 pixels exceed A4's 1122.5: the summary goes to a second page.
  EXPECT_EQ(report->Prepare().pages.size(), 2u);
  // Now 100 + 200 pixels fit on one page, so the second page in the next step can come only from
  // ForceNewPage.
  band->SetBandHeight(100);
  EXPECT_EQ(report->Prepare().pages.size(), 1u);
  summary->SetForceNewPage(true);
  EXPECT_EQ(report->Prepare().pages.size(), 2u);
  // ForceNewPage is still set here: a disabled band must neither print nor start its page. The
  // summary's label is the only text in the report, so an empty list proves the band was left out.
  summary->SetEnabled(false);
  const print::PrintDocument document = report->Prepare();
  EXPECT_EQ(document.pages.size(), 1u);
  EXPECT_TRUE(Texts(document).empty());
}

}  // namespace
