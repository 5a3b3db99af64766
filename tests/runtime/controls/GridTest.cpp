// The text grid: cells by HorPos/VerPos and ItemXY, "Leeren", the colour event while drawing
// (checked by pixel on offscreen pictures), the text's place by Alignment, and the grid's
// stream.
#include <gtest/gtest.h>

#include "controls/Grid.h"
#include "runtime/controls/ControlsFixture.h"
#include "vcl/Canvas.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/PropAccess.h"
#include "vcl/WidgetProbe.h"
#include "vcl/WindowCapture.h"

namespace controlstest {
namespace {

class GridTest : public ControlsFixture {
protected:
  kv::TGrid* MakeGrid() {
    auto* grid = Make<kv::TGrid>(form, "Tabelle");
    grid->SetBounds(0, 0, 330, 130);
    grid->SetColCount(5);
    grid->SetRowCount(5);
    return grid;
  }
  // The colour in the cell's middle band right of its text, from a picture of the grid.
  static vcl::TColor CellBackground(kv::TGrid& grid, int col, int row) {
    // CellRect counts from the grid's own corner and the picture covers the whole grid from 0, 0,
    // so the rectangle indexes the bitmap directly. The point 3 px inside the right edge and 2 px
    // below the top keeps clear of the grid lines and of short left-aligned text.
    vcl::TRect r = grid.CellRect(col, row);
    std::unique_ptr<vcl::TBitmap> shot = vcl::CaptureWindowBitmap(grid, vcl::Rect(0, 0, grid.Width(), grid.Height()));
    return shot->Canvas()->Pixel(r.Right - 3, r.Top + 2);
  }
};

TEST_F(GridTest, ItemXYSetsPositionAndCell) {
  kv::TGrid* grid = MakeGrid();
  // The first number is the column, the second the row. The write also moves HorPos and VerPos,
  // which is why Eintrag, which names no cell, then reads the text just written. EintragXY and
  // ItemXY lead to the same behaviour.
  Set(*grid, "EintragXY", "2 3 Summe");
  EXPECT_EQ(grid->HorPos(), 2);
  EXPECT_EQ(grid->VerPos(), 3);
  EXPECT_EQ(Get(*grid, "Eintrag"), "Summe");
  EXPECT_EQ(grid->Cells(2, 3), "Summe");
  // The rest of the text as the tokenizer leaves it, blanks inside included.
  Set(*grid, "ItemXY", "1 1 zwei Worte");
  EXPECT_EQ(grid->Cells(1, 1), "zwei Worte");
}

TEST_F(GridTest, ItemXYWithBadNumbersChangesOnlyWhatCameBefore) {
  kv::TGrid* grid = MakeGrid();
  // The text is taken from left to right and each number takes effect as soon as it is read. A bad
  // column therefore changes nothing, while "3 y a" has already moved HorPos to 3 when the row
  // fails, and no cell receives the text.
  EXPECT_ANY_THROW(Set(*grid, "ItemXY", "x 1 a"));
  EXPECT_EQ(grid->HorPos(), 0);
  EXPECT_ANY_THROW(Set(*grid, "ItemXY", "3 y a"));
  EXPECT_EQ(grid->HorPos(), 3);
  EXPECT_EQ(grid->Cells(3, 0), "");
  // Negative cells are refused; far ones are kept until the counts grow.
  EXPECT_ANY_THROW(Set(*grid, "ItemXY", "-1 2 a"));
  Set(*grid, "ItemXY", "2000000000 2000000000 weit");
  EXPECT_EQ(grid->Item(), "weit");
  // Column 7 lies outside the five columns, yet the text is kept. With eight columns the highest
  // index is 7, so the cell then comes into the grid with its text.
  Set(*grid, "ItemXY", "7 1 spaeter");
  grid->SetColCount(8);
  EXPECT_EQ(grid->Cells(7, 1), "spaeter");
}

TEST_F(GridTest, LeerenEmptiesFixedCellsTooAndOtherWordsAreUnknown) {
  kv::TGrid* grid = MakeGrid();
  // Cell 0, 0 lies in the fixed row and column, cell 2, 2 among the ordinary ones, so both sorts
  // are covered.
  grid->SetCells(0, 0, "Titel");
  grid->SetCells(2, 2, "Wert");
  Set(*grid, "Befehl", "Leeren");
  EXPECT_EQ(grid->Cells(0, 0), "");
  EXPECT_EQ(grid->Cells(2, 2), "");
  grid->SetCells(1, 1, "x");
  Set(*grid, "Order", "AllesLöschen");
  EXPECT_EQ(grid->Cells(1, 1), "");
  try {
    Set(*grid, "Order", "Sortieren");
    // Reached only when the unknown word raised nothing. FAIL records the failure and returns from
    // the test.
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("unbekannter Befehl"), std::string::npos) << e.what();
  }
}

TEST_F(GridTest, TextStartsByAlignment) {
  const vcl::TRect cell = vcl::Rect(100, 10, 200, 34);
  // A text 40 px wide keeps 2 px from the edge: 200 - 40 - 2 = 158 on the right, 100 + 2 = 102 on
  // the left. Centred, half the odd width is cut to a whole number: the middle 150 less 41 / 2 =
  // 20 gives 130.
  EXPECT_EQ(kv::GridTextLeft(cell, 40, vcl::taRightJustify), 158);
  EXPECT_EQ(kv::GridTextLeft(cell, 40, vcl::taLeftJustify), 102);
  EXPECT_EQ(kv::GridTextLeft(cell, 41, vcl::taCenter), 130);
}

TEST_F(GridTest, HandlerColoursExactlyTheNonFixedZeroCells) {
  kv::TGrid* grid = MakeGrid();
  // The pattern puts zeros in fixed cells too, such as 0, 0 and 3, 0, which must stay uncoloured.
  // Of the cells sampled below, only 1, 2 and 2, 1 and 3, 3 are both zero and not fixed.
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 5; ++r) grid->SetCells(c, r, (c + r) % 3 == 0 ? "0" : "1");
  std::vector<std::pair<int, int>> asked;
  // The grid passes no column, font or brush, so a handler must not use those arguments. It learns
  // the cell from CellCol, CellRow and CellValue, which are current during the call, and answers
  // through SetCellColor.
  grid->OnCalcCellColors() = vcl::TCalcCellColorsEvent([&](vcl::TObject* sender, vcl::TGridColumn* field,
                                                           vcl::TGridDrawState, bool, vcl::TFont* font, vcl::TBrush* brush) {
    EXPECT_EQ(sender, grid);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(brush, nullptr);
    asked.emplace_back(grid->CellCol(), grid->CellRow());
    if (grid->CellValue() == "0") grid->SetCellColor(vcl::clRed);
  });
  form->SetBounds(0, 0, 360, 160);
  form->Show();
  // Painting is what calls the handler, so the list of asked cells can be checked only after the
  // grid has been rendered.
  ASSERT_TRUE(vcl::RenderToPng(*grid, (dir / "kv_grid_red.png").string()));
  for (const auto& [c, r] : asked) {
    EXPECT_GE(c, 1);
    EXPECT_GE(r, 1);
  }
  EXPECT_FALSE(asked.empty());
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      const bool fixed = c == 0 || r == 0;
      const bool zero = (c + r) % 3 == 0;
      const vcl::TColor got = CellBackground(*grid, c, r);
      if (!fixed && zero) {
        EXPECT_EQ(vcl::ColorToRGB(got), vcl::ColorToRGB(vcl::clRed)) << c << "," << r;
      } else {
        EXPECT_NE(vcl::ColorToRGB(got), vcl::ColorToRGB(vcl::clRed)) << c << "," << r;
      }
    }
}

TEST_F(GridTest, HandlerFaultLeavesDefaultColoursAndComesAfterThePaint) {
  kv::TGrid* grid = MakeGrid();
  grid->SetCells(1, 1, "0");
  std::vector<std::string> boxes;
  vcl::Application().SetExceptionBox([&](const std::string&, const std::string& m) { boxes.push_back(m); });
  grid->OnCalcCellColors() = vcl::TCalcCellColorsEvent(
      [&](vcl::TObject*, vcl::TGridColumn*, vcl::TGridDrawState, bool, vcl::TFont*, vcl::TBrush*) {
        // The colour is set before the throw on purpose of the check below: a handler that fails
        // must not leave its half-done colour in the cell.
        grid->SetCellColor(vcl::clRed);
        throw std::runtime_error("Fehler im Handler");
      });
  form->SetBounds(0, 0, 360, 160);
  form->Show();
  const vcl::TColor got = CellBackground(*grid, 2, 2);
  // clWindow is a system colour number rather than an RGB value, so both sides go through
  // ColorToRGB before they are compared.
  EXPECT_EQ(vcl::ColorToRGB(got), vcl::ColorToRGB(vcl::clWindow));
  // The error raised during painting is reported from the message loop, so the box is filled only
  // once messages have been processed.
  vcl::Application().ProcessMessages();
  // The hook holds a reference to the local list and has to be gone before the test returns.
  // Several cells or paints can each report the error, so only the first message is compared.
  vcl::Application().SetExceptionBox(nullptr);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.front(), "Fehler im Handler");
}

// "2 3 Summe" and "Leeren" as the user sees them: the text's pixels in that cell only.
TEST_F(GridTest, ItemXYAndLeerenOnThePicture) {
  kv::TGrid* grid = MakeGrid();
  grid->SetAlignment(vcl::taRightJustify);
  form->SetBounds(0, 0, 360, 160);
  form->Show();
  // Counts the pixels that differ from the one just inside the cell's top left corner. Taking the
  // background from the cell itself makes this work for fixed cells as well, and the 1 px margin
  // keeps the grid lines out of the count.
  auto inked = [&](int col, int row) {
    const vcl::TRect r = grid->CellRect(col, row);
    std::unique_ptr<vcl::TBitmap> shot = vcl::CaptureWindowBitmap(*grid, vcl::Rect(0, 0, grid->Width(), grid->Height()));
    const vcl::TColor back = shot->Canvas()->Pixel(r.Left + 1, r.Top + 1);
    int n = 0;
    for (int x = r.Left + 1; x < r.Right - 1; ++x)
      for (int y = r.Top + 1; y < r.Bottom - 1; ++y) n += shot->Canvas()->Pixel(x, y) != back ? 1 : 0;
    return n;
  };
  Set(*grid, "EintragXY", "2 3 Summe");
  grid->SetCells(0, 3, "3");
  grid->Repaint();
  ASSERT_TRUE(vcl::RenderToPng(*grid, (dir / "kv_grid_summe.png").string()));
  EXPECT_GT(inked(2, 3), 0);
  EXPECT_EQ(inked(1, 3), 0);
  EXPECT_EQ(inked(2, 2), 0);
  EXPECT_GT(inked(0, 3), 0);  // a fixed cell's text
  Set(*grid, "Befehl", "Leeren");
  grid->Repaint();
  ASSERT_TRUE(vcl::RenderToPng(*grid, (dir / "kv_grid_leer.png").string()));
  EXPECT_EQ(inked(2, 3), 0);
  EXPECT_EQ(inked(0, 3), 0);
}

TEST_F(GridTest, ClicksMoveTheCurrentCellAndRaiseClick) {
  kv::TGrid* grid = MakeGrid();
  int clicks = 0, doubles = 0;
  grid->OnClick() = vcl::TNotifyEvent([&](vcl::TObject*) { ++clicks; });
  grid->OnDblClick() = vcl::TNotifyEvent([&](vcl::TObject*) { ++doubles; });
  form->SetBounds(0, 0, 360, 160);
  form->Show();
  vcl::ClickGridCell(*grid, 3, 2);
  EXPECT_EQ(Get(*grid, "Spalte"), "3");
  EXPECT_EQ(Get(*grid, "Zeile"), "2");
  EXPECT_EQ(clicks, 1);
  vcl::ClickGridCell(*grid, 0, 0);  // a fixed cell: stays
  EXPECT_EQ(grid->Col(), 3);
  // The double click also moves the current cell to row 3, from where the Down key leads to row 4,
  // the last of the five.
  vcl::ClickGridCell(*grid, 2, 3, true);
  EXPECT_EQ(doubles, 1);
  vcl::PressKey(*grid, 0x28);  // Down
  EXPECT_EQ(grid->Row(), 4);
}

TEST_F(GridTest, ShownRowsAndStream) {
  kv::TGrid* grid = MakeGrid();
  grid->SetColCount(3);
  grid->SetRowCount(30);
  grid->SetCells(1, 0, "Name");
  grid->SetCells(1, 1, "Meier");
  grid->SetAlignment(vcl::taRightJustify);
  grid->SetEditorMode(true);
  grid->SetColWidths(2, 90);
  std::vector<std::string> rows = vcl::ShownGridRows(*grid);
  ASSERT_GE(rows.size(), 3u);
  // The cells of a row are joined by bars. Columns 0 and 2 are empty, so only the bars on both
  // sides of the name remain.
  EXPECT_EQ(rows[0], "|Name|");
  EXPECT_EQ(rows[1], "|Meier|");
  // Thirty rows do not fit into 130 px, and rows out of view are not listed.
  EXPECT_LT(rows.size(), 30u);

  // The reader creates the grid from the class name in the stream, so the class must be registered
  // before the copy is read.
  vcl::RegisterClass(kv::TGrid::StaticClass());
  std::vector<std::uint8_t> bytes = vcl::WriteComponentStream(*form);
  auto copy = std::make_unique<kv::TKVDialogForm>(nullptr);
  vcl::ReadComponentStream(bytes, copy.get());
  auto* read = dynamic_cast<kv::TGrid*>(copy->FindComponent("Tabelle"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->RowCount(), 30);
  EXPECT_EQ(read->Alignment(), vcl::taRightJustify);
  EXPECT_TRUE(read->EditorMode());
  EXPECT_EQ(read->ColWidths(2), 90);
  // Only column 2 was given a width; column 1 comes back with the default of 64.
  EXPECT_EQ(read->ColWidths(1), 64);
}

}  // namespace
}  // namespace controlstest

namespace controlstest {
namespace {

// A grid of a form stream names the form's forwarder; the module's handler then colours
// the cells through the grid's own properties.
TEST_F(GridTest, FormForwarderTakesTheEventAndTheModuleColours) {
  kv::TGrid* grid = MakeGrid();
  grid->SetCells(1, 1, "0");
  // The event is bound by the name of a form method, as a stream does it. The form passes the call
  // on to EventHook under the name without "Comp".
  vcl::SetMethodProp(*grid, "OnCalcCellColors", vcl::TMethod{form, "CompCalcCellColors"});
  std::vector<std::string> events;
  form->EventHook = [&](kv::TKVDialogForm&, vcl::TObject* sender, const std::string& name) {
    EXPECT_EQ(sender, grid);
    events.push_back(name);
    if (grid->CellValue() == "0") Set(*grid, "ZellFarbe", "clRed");
  };
  form->SetBounds(0, 0, 360, 160);
  form->Show();
  EXPECT_EQ(vcl::ColorToRGB(CellBackground(*grid, 1, 1)), vcl::ColorToRGB(vcl::clRed));
  // Cell 2, 1 is empty, so the colour set for 1, 1 must not carry over to the cells drawn after
  // it.
  EXPECT_NE(vcl::ColorToRGB(CellBackground(*grid, 2, 1)), vcl::ColorToRGB(vcl::clRed));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "CalcCellColors");
  // A grid is no browser: its title clicks reach nobody.
  events.clear();
  form->CompTitleButtonClick(grid, "NAME");
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace controlstest
