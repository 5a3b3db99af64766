// The data grid over a row source held in memory: titles and the page around the record,
// moves by click and keys that keep the record's screen row, title buttons, the colour
// event with the column's field and the cell's brush; check box, memo and picture cells,
// the cell editor and the vertical bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <memory>

#include "vcl/DBGrids.h"
#include "vcl/Forms.h"
#include "vcl/Picture.h"
#include "vcl/StdCtrls.h"
#include "vcl/WidgetProbe.h"
#include "vcl/WindowCapture.h"

namespace {

using namespace vcl;

// Rows "1" .. "n" with a second column of their square; the record is an index.
class CountingSource : public GridRowSource {
public:
  explicit CountingSource(int n) : m_n(n) {}
  std::vector<GridColumnInfo> Columns() override {
    return {{"NR", "Nummer", 60, taLeftJustify}, {"QUADRAT", "Quadrat", 80, taRightJustify}};
  }
  GridPage Page(int before, int after) override {
    ++pages;
    GridPage page;
    if (m_n == 0) return page;
    int first = std::max(0, m_at - before);
    int last = std::min(m_n - 1, m_at + after);
    // Short on one side: more from the other.
    const int want = before + after + 1;
    while (last - first + 1 < want && first > 0) --first;
    while (last - first + 1 < want && last < m_n - 1) ++last;
    for (int i = first; i <= last; ++i) page.rows.push_back({std::to_string(i + 1), std::to_string((i + 1) * (i + 1))});
    page.current = m_at - first;
    return page;
  }
  int MoveBy(int delta) override {
    const int to = std::clamp(m_at + delta, 0, std::max(0, m_n - 1));
    const int moved = to - m_at;
    m_at = to;
    return moved;
  }
  void MoveToEdge(bool last) override { m_at = last ? m_n - 1 : 0; }
  int At() const { return m_at; }
  void SetAt(int at) { m_at = at; }
  int pages = 0;

private:
  int m_n;
  int m_at = 0;
};


// Three records of a number, a paid mark, a note of lines and a picture's bytes; edits are
// kept, and a number that is no number is refused as a data file would.
class CellSource : public GridRowSource {
public:
  CellSource() {
    rows = {{"1", "Wahr", "erste Zeile\r\nzweite Zeile", ""},
            {"2", "Falsch", "kurz", "keine Bilddaten"},
            {"3", "Wahr", "", ""}};
  }
  std::vector<GridColumnInfo> Columns() override {
    std::vector<GridColumnInfo> cols = {{"NR", "Nr", 40, taRightJustify}, {"BEZAHLT", "Bezahlt", 60, taLeftJustify},
                                        {"NOTIZ", "Notiz", 100, taLeftJustify}, {"BILD", "Bild", 60, taLeftJustify}};
    cols[2].kind = GridCellKind::Memo;
    return cols;
  }
  GridPage Page(int, int) override {
    GridPage page;
    page.rows = rows;
    page.current = at;
    return page;
  }
  int MoveBy(int delta) override {
    const int to = std::clamp(at + delta, 0, 2);
    const int moved = to - at;
    at = to;
    return moved;
  }
  void MoveToEdge(bool last) override { at = last ? 2 : 0; }
  GridScrollState Scroll() override { return {3, at, at == 0 ? GridScrollState::Start : at == 2 ? GridScrollState::End : GridScrollState::Middle}; }
  bool CanEdit() const override { return true; }
  void SetCellText(int column, const std::string& text) override {
    if (column == 0 && text.find_first_not_of("0123456789") != std::string::npos)
      throw std::runtime_error("'" + text + "' ist kein gültiger ganzzahliger Wert");
    rows[static_cast<std::size_t>(at)][static_cast<std::size_t>(column)] = text;
    ++posts;
  }
  std::vector<std::vector<std::string>> rows;
  int at = 0;
  int posts = 0;
};

class DBGridTest : public ::testing::Test {
protected:
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    grid = new TCustomDBGrid(form.get());
    grid->SetParent(form.get());
    // The title row and five data rows of 18 + 1 pixels.
    grid->SetBounds(0, 0, 200, 19 * 6 + 2);
  }
  std::vector<std::string> Shown() const { return ShownGridRows(*grid); }
  std::unique_ptr<TForm> form;
  TCustomDBGrid* grid = nullptr;
};

TEST_F(DBGridTest, TitlesAndThePageAroundTheRecord) {
  EXPECT_EQ(Shown(), (std::vector<std::string>{"|"}));  // no source: titles only
  CountingSource source(100);
  grid->SetRowSource(&source);
  EXPECT_EQ(grid->ColCount(), 3);
  EXPECT_EQ(grid->ColWidths(2), 80);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"|Nummer|Quadrat", ">|1|1", "|2|4", "|3|9", "|4|16", "|5|25"}));
  // The data set moves by itself (the data file's record): the grid follows.
  source.SetAt(49);
  grid->DataChanged();
  EXPECT_EQ(Shown()[1], ">|50|2500");
  // Near the end the page fills from before the record.
  source.SetAt(99);
  grid->DataChanged();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"|Nummer|Quadrat", "|96|9216", "|97|9409", "|98|9604", "|99|9801", ">|100|10000"}));
  // A page is read once per change, not per cell.
  const int before = source.pages;
  Shown();
  EXPECT_EQ(source.pages, before);
}

TEST_F(DBGridTest, KeysAndClicksMoveTheRecordAndKeepItsScreenRow) {
  CountingSource source(100);
  grid->SetRowSource(&source);
  form->Show();
  ClickGridCell(*grid, 1, 3);  // the third data row
  EXPECT_EQ(source.At(), 2);
  EXPECT_EQ(grid->RecordScreenRow(), 2);
  PressKey(*grid, 0x22);  // PageDown: five on, on the same screen row
  EXPECT_EQ(source.At(), 7);
  EXPECT_EQ(Shown()[3], ">|8|64");
  PressKey(*grid, 0x26);  // Up
  EXPECT_EQ(source.At(), 6);
  EXPECT_EQ(Shown()[2], ">|7|49");
  PressKey(*grid, 0x24);  // Home without Ctrl: the first column, the record stays
  EXPECT_EQ(source.At(), 6);
  CountingSource empty(0);
  grid->SetRowSource(&empty);
  PressKey(*grid, 0x28);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"|Nummer|Quadrat"}));
}

TEST_F(DBGridTest, TitleButtonsNameTheFieldAndColoursComeFromTheHandler) {
  CountingSource source(20);
  grid->SetRowSource(&source);
  std::vector<std::string> titles;
  grid->OnTitleButtonClick() = TTitleButtonClickEvent([&](TObject*, std::string field) { titles.push_back(field); });
  std::vector<std::string> fields;
  grid->OnCalcCellColors() = TCalcCellColorsEvent(
      [&](TObject*, TGridColumn* field, TGridDrawState, bool, TFont* font, TBrush* brush) {
        ASSERT_NE(field, nullptr);
        ASSERT_NE(font, nullptr);
        ASSERT_NE(brush, nullptr);
        fields.push_back(field->FieldName());
        if (field->FieldName() == "QUADRAT") brush->SetColor(clYellow);
      });
  form->Show();
  ClickGridCell(*grid, 2, 0);
  EXPECT_TRUE(titles.empty());  // titles are buttons only when asked
  grid->SetTitleButtons(true);
  ClickGridCell(*grid, 2, 0);
  EXPECT_EQ(titles, std::vector<std::string>{"QUADRAT"});
  const TRect square = grid->CellRect(2, 3), number = grid->CellRect(1, 3);
  std::unique_ptr<TBitmap> shot = CaptureWindowBitmap(*grid, Rect(0, 0, grid->Width(), grid->Height()));
  EXPECT_EQ(ColorToRGB(shot->Canvas()->Pixel(square.Left + 3, square.Bottom - 3)), ColorToRGB(clYellow));
  EXPECT_NE(ColorToRGB(shot->Canvas()->Pixel(number.Right - 3, number.Bottom - 3)), ColorToRGB(clYellow));
  EXPECT_NE(std::find(fields.begin(), fields.end(), "NR"), fields.end());
}

TEST_F(DBGridTest, EditorPostsThroughTheSourceAndEscapeDropsIt) {
  CellSource source;
  grid->SetBounds(0, 0, 290, 19 * 6 + 2);
  grid->SetRowSource(&source);
  form->Show();
  grid->SetCol(1);
  EXPECT_FALSE(grid->ShowEditor());  // no editing without goEditing
  TGridOptions options = grid->Options();
  options.Include(goEditing);
  grid->SetOptions(options);
  PressKey(*grid, 0x71);  // F2
  ASSERT_TRUE(grid->EditorShown());
  auto* edit = dynamic_cast<TEdit*>(grid->InplaceEditor());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Text(), "1");
  edit->SetText("17");
  PressKey(*edit, 0x0D);
  EXPECT_FALSE(grid->EditorShown());
  EXPECT_EQ(source.rows[0][0], "17");
  EXPECT_EQ(Shown()[1], ">|17|Wahr|erste Zeile|");
  // Escape drops the text; a refused one keeps the editor open with the error raised.
  ASSERT_TRUE(grid->ShowEditor());
  edit->SetText("99");
  PressKey(*edit, 0x1B);
  EXPECT_FALSE(grid->EditorShown());
  EXPECT_EQ(source.rows[0][0], "17");
  ASSERT_TRUE(grid->ShowEditor());
  edit->SetText("abc");
  EXPECT_THROW(grid->HideEditor(true), std::runtime_error);
  EXPECT_TRUE(grid->EditorShown());
  edit->SetText("5");
  // A row key posts, then moves.
  PressKey(*edit, 0x28);
  EXPECT_EQ(source.rows[0][0], "5");
  EXPECT_EQ(source.at, 1);
  EXPECT_FALSE(grid->EditorShown());
  // A record moved from elsewhere drops the editor unposted.
  ASSERT_TRUE(grid->ShowEditor());
  edit->SetText("8");
  source.at = 2;
  grid->DataChanged();
  EXPECT_FALSE(grid->EditorShown());
  EXPECT_EQ(source.rows[1][0], "2");
  EXPECT_EQ(source.rows[2][0], "3");
}

TEST_F(DBGridTest, MemoCellsShowTheFirstLineAndEditTheWholeText) {
  CellSource source;
  grid->SetBounds(0, 0, 290, 19 * 6 + 2);
  grid->SetRowSource(&source);
  TGridOptions options = grid->Options();
  options.Include(goEditing);
  options.Include(goAlwaysShowEditor);
  grid->SetOptions(options);
  form->Show();
  EXPECT_EQ(grid->CellText(3, 1), "erste Zeile");
  ClickGridCell(*grid, 3, 1);  // always-show editor: the click opens it
  auto* memo = dynamic_cast<TMemo*>(grid->InplaceEditor());
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->Lines()->Count(), 2);
  memo->Lines()->Add("dritte Zeile");
  PressKey(*memo, 0x09);  // Tab posts and goes on
  EXPECT_EQ(source.rows[0][2], "erste Zeile\r\nzweite Zeile\r\ndritte Zeile");
  EXPECT_EQ(grid->Col(), 4);
  // Pictures take no editor.
  grid->SetControlType("BILD", GridCellKind::Picture, "");
  EXPECT_FALSE(grid->ShowEditor());
}

TEST_F(DBGridTest, CheckBoxesTurnOverAndPicturesDecodeOrStayEmpty) {
  CellSource source;
  // A red picture of 8 by 8 in the first record.
  TBitmap red;
  red.SetSize(8, 8);
  red.Canvas()->Brush()->SetColor(clRed);
  red.Canvas()->FillRect(Rect(0, 0, 8, 8));
  source.rows[0][3].assign(red.Bytes().begin(), red.Bytes().end());
  grid->SetBounds(0, 0, 290, 19 * 6 + 2);
  grid->SetRowSource(&source);
  grid->SetControlType("bezahlt", GridCellKind::CheckBox, "Wahr;Falsch");
  grid->SetControlType("BILD", GridCellKind::Picture, "Stretch To Fit;Source Copy");
  form->Show();
  EXPECT_EQ(grid->CellText(4, 1), "");  // a picture's bytes are no text
  std::unique_ptr<TBitmap> shot;
  auto pixel = [&](int col, int row, int dx, int dy) {
    const TRect r = grid->CellRect(col, row);
    return ColorToRGB(shot->Canvas()->Pixel(r.Left + r.Width() / 2 + dx, r.Top + r.Height() / 2 + dy));
  };
  auto capture = [&] { shot = CaptureWindowBitmap(*grid, Rect(0, 0, grid->Width(), grid->Height())); };
  capture();
  EXPECT_EQ(pixel(4, 1, 0, 0), ColorToRGB(clRed));  // stretched over the cell
  EXPECT_EQ(pixel(4, 1, 25, 0), ColorToRGB(clRed));
  EXPECT_EQ(pixel(4, 2, 0, 0), ColorToRGB(clWindow));  // bytes that are no picture
  // The tick of "Wahr" crosses the box's middle column; "Falsch" leaves the box empty.
  auto dark = [&](int row) {
    int n = 0;
    for (int dy = -4; dy <= 4; ++dy) n += pixel(2, row, 0, dy) != ColorToRGB(clWindow) ? 1 : 0;
    return n;
  };
  EXPECT_GT(dark(1), 0);
  EXPECT_EQ(dark(2), 0);
  EXPECT_TRUE(RenderToPng(*grid, (std::filesystem::temp_directory_path() / "kv_dbgrid_cells.png").string()));
  // Without goEditing a click only moves; with it, it turns the record's box over.
  ClickGridCell(*grid, 2, 2);
  EXPECT_EQ(source.at, 1);
  EXPECT_EQ(source.rows[1][1], "Falsch");
  TGridOptions options = grid->Options();
  options.Include(goEditing);
  grid->SetOptions(options);
  ClickGridCell(*grid, 2, 2);
  EXPECT_EQ(source.rows[1][1], "Wahr");
  PressKey(*grid, 0x20);  // the space bar too
  EXPECT_EQ(source.rows[1][1], "Falsch");
  grid->ClearControlTypes();
  EXPECT_EQ(grid->CellText(2, 2), "Falsch");
}

TEST_F(DBGridTest, VerticalBarShowsTheRecordAndItsThumbMovesItOnRelease) {
  class PositionSource : public CountingSource {
  public:
    using CountingSource::CountingSource;
    GridScrollState Scroll() override {
      GridScrollState s;
      s.count = 100;
      s.position = At() == 0 || At() == 99 ? At() : -1;  // like a table away from its ends
      s.at = At() == 0 ? GridScrollState::Start : At() == 99 ? GridScrollState::End : GridScrollState::Middle;
      return s;
    }
    void MoveToPosition(std::int64_t position, std::int64_t count) override {
      released.push_back(position);
      EXPECT_EQ(count, 100);
      SetAt(static_cast<int>(position));
    }
    std::vector<std::int64_t> released;
  };
  PositionSource source(100);
  grid->SetRowSource(&source);
  form->Show();
  Application().ProcessMessages();
  BarState bar = ProbeVerticalBar(*grid);
  EXPECT_EQ(bar.min, 0);
  EXPECT_EQ(bar.max, 99);
  EXPECT_EQ(bar.value, 0);
  DragVerticalThumb(*grid, 60);
  EXPECT_EQ(source.released, std::vector<std::int64_t>{60});
  EXPECT_EQ(source.At(), 60);
  EXPECT_EQ(Shown()[1 + grid->RecordScreenRow()].substr(0, 4), ">|61");
  // A PageDown moves the thumb by the rows it went, though the source knows no position.
  PressKey(*grid, 0x22);
  EXPECT_EQ(source.At(), 65);
  grid->Repaint();
  Application().ProcessMessages();
  EXPECT_EQ(ProbeVerticalBar(*grid).value, 65);
  PressKey(*grid, 0x23 /* End */);  // without Ctrl: the last column only
  grid->VerticalBarStep(1);
  EXPECT_EQ(source.At(), 66);
}

// A grid hidden while it is bound reads no page for its bar; shown again, the bar follows.
TEST_F(DBGridTest, AHiddenGridReadsNoPageUntilItIsShown) {
  class CountedSource : public CountingSource {
  public:
    using CountingSource::CountingSource;
    GridScrollState Scroll() override {
      return {100, At(), At() == 0 ? GridScrollState::Start : GridScrollState::Middle};
    }
  };
  CountedSource source(100);
  form->Show();
  Application().ProcessMessages();
  grid->SetVisible(false);
  grid->SetRowSource(&source);
  Application().ProcessMessages();
  EXPECT_EQ(source.pages, 0);
  grid->SetVisible(true);
  Application().ProcessMessages();
  EXPECT_GT(source.pages, 0);
  const BarState bar = ProbeVerticalBar(*grid);
  EXPECT_EQ(bar.max, 99);
  EXPECT_EQ(bar.value, 0);
}

// A source whose count is a read over every record: the grid shows start, middle or end
// until its first page is painted, and reads the count once after that.
TEST_F(DBGridTest, CountIsReadAfterTheFirstPaintAndStartMiddleEndUntilThen) {
  class LaterCountSource : public CountingSource {
  public:
    using CountingSource::CountingSource;
    GridScrollState Scroll() override {
      GridScrollState s;
      s.at = At() == 0 ? GridScrollState::Start : At() == 99 ? GridScrollState::End : GridScrollState::Middle;
      s.count = counted ? 100 : -1;
      s.countLater = !counted;
      if (counted && (At() == 0 || At() == 99)) s.position = At();
      return s;
    }
    void ReadCount() override {
      pagesBeforeCount.push_back(pages);
      counted = true;
    }
    bool counted = false;
    std::vector<int> pagesBeforeCount;
  };
  LaterCountSource source(100);
  grid->SetRowSource(&source);
  int min = 0, max = 0, page = 0, value = 0;
  grid->VerticalBar(min, max, page, value);
  EXPECT_EQ(max, 2);  // not painted yet: no count
  EXPECT_TRUE(source.pagesBeforeCount.empty());
  form->Show();
  Application().ProcessMessages();
  grid->Repaint();
  Application().ProcessMessages();
  ASSERT_EQ(source.pagesBeforeCount.size(), 1u);
  EXPECT_GT(source.pagesBeforeCount[0], 0);  // the page came first
  EXPECT_EQ(ProbeVerticalBar(*grid).max, 99);
  // Moves keep the count read.
  PressKey(*grid, 0x22);
  grid->Repaint();
  Application().ProcessMessages();
  EXPECT_EQ(source.pagesBeforeCount.size(), 1u);
  EXPECT_EQ(ProbeVerticalBar(*grid).value, 5);
}

// The bar asks the source after the page the paint needs, so that the source may tell the
// edges from that page instead of reading them apart; the paint then uses the same page.
TEST_F(DBGridTest, BarAsksTheSourceAfterThePage) {
  class OrderSource : public CountingSource {
  public:
    using CountingSource::CountingSource;
    GridPage Page(int before, int after) override {
      calls.push_back("page");
      return CountingSource::Page(before, after);
    }
    GridScrollState Scroll() override {
      calls.push_back("scroll");
      GridScrollState s;
      s.count = 100;
      s.position = At();
      s.at = At() == 0 ? GridScrollState::Start : At() == 99 ? GridScrollState::End : GridScrollState::Middle;
      return s;
    }
    std::vector<std::string> calls;
  };
  OrderSource source(100);
  grid->SetRowSource(&source);
  int min = 0, max = 0, page = 0, value = 0;
  grid->VerticalBar(min, max, page, value);
  EXPECT_EQ(source.calls, (std::vector<std::string>{"page", "scroll"}));
  EXPECT_EQ(max, 99);
  form->Show();
  Application().ProcessMessages();
  grid->Repaint();
  Application().ProcessMessages();
  EXPECT_EQ(source.pages, 1);
  EXPECT_EQ(ProbeVerticalBar(*grid).value, 0);
  // A move: its page first again, before the bar asks.
  source.calls.clear();
  PressKey(*grid, 0x28 /* Down */);
  grid->VerticalBar(min, max, page, value);
  EXPECT_EQ(source.calls, (std::vector<std::string>{"page", "scroll"}));
  EXPECT_EQ(value, 1);
  grid->Repaint();
  EXPECT_EQ(source.pages, 2);
}

}  // namespace
