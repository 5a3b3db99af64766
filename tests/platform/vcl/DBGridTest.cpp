// The data grid over a row source held in memory: titles and the page around the record,
// moves by click and keys that keep the record's screen row, title buttons, the colour
// event with the column's field and the cell's brush.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "vcl/DBGrids.h"
#include "vcl/Forms.h"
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

}  // namespace
