// TGrid: cell access, the "clear" command, its own cell drawing.
#include "controls/Grid.h"

#include "base/AnsiCase.h"
#include "base/NumberText.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"

namespace kv {

// Gives the string grid a property interface in which a position plus Item, or a single ItemXY
// string, reaches a cell and Order runs a command. Drawing runs through DrawCell, which loads the
// CellXxx fields, raises OnCalcCellColors and takes font and colour back from those fields. One
// set of fields serves all cells, so their content is meant for the handler while its event runs.
// HorPos and VerPos are separate from them and are not moved by drawing.
const vcl::TMetaClass& TGrid::StaticClass() {
  using G = TGrid;
  // ItemXY shares its getter with Item, so reading it gives the cell's text without the position.
  static const vcl::TMetaClass meta = vcl::MetaClassOf<G, vcl::TStringGrid>("TGrid").Props({
      vcl::Prop("HorPos", &G::HorPos, &G::SetHorPos, vcl::Stored<G>{false}),
      vcl::Prop("VerPos", &G::VerPos, &G::SetVerPos, vcl::Stored<G>{false}),
      vcl::Prop("Item", &G::Item, &G::SetItem, vcl::Stored<G>{false}),
      vcl::Prop("ItemXY", &G::Item, &G::SetItemXY, vcl::Stored<G>{false}),
      vcl::Prop("Alignment", &G::Alignment, &G::SetAlignment, vcl::Default{vcl::taLeftJustify}),
      vcl::Prop("EditorMode", &G::EditorMode, &G::SetEditorMode, vcl::Default{false}),
      vcl::Prop("Col", &G::Col, &G::SetCol, vcl::Stored<G>{false}),
      vcl::Prop("Row", &G::Row, &G::SetRow, vcl::Stored<G>{false}),
      vcl::Prop("Order", &G::Order, &G::SetOrder, vcl::Stored<G>{false}),
      vcl::Prop("CellColor", &G::CellColor, &G::SetCellColor),
      vcl::Prop("CellFont", &G::CellFont, &G::SetCellFont),
      vcl::Prop("CellCol", &G::CellCol, &G::SetCellCol),
      vcl::Prop("CellRow", &G::CellRow, &G::SetCellRow),
      vcl::Prop("CellValue", &G::CellValue, &G::SetCellValue),
      vcl::Event("OnCalcCellColors", &G::m_onCalcCellColors, "TOnCalcCellColors"),
  });
  return meta;
}

// The font is created here because CellFont hands out its pointer and SetCellFont copies into it.
TGrid::TGrid(vcl::TComponent* owner) : vcl::TStringGrid(owner), m_cellFont(std::make_unique<vcl::TFont>()) {}

// Whatever follows the two numbers is the cell text, so it may contain blanks itself.
void TGrid::SetItemXY(const std::string& v) {
  std::string rest = v, token;
  CutNextToken(rest, token);
  m_horPos = base::StrToInt(token);
  CutNextToken(rest, token);
  m_verPos = base::StrToInt(token);
  SetCells(m_horPos, m_verPos, rest);
}

void TGrid::SetAlignment(vcl::TAlignment v) {
  m_alignment = v;
  Invalidate();
}

void TGrid::SetEditorMode(bool v) {
  // Works on a copy of the set and writes it back whole, which leaves the other grid options as
  // they were.
  vcl::TGridOptions options = Options();
  if (v) {
    options.Include(vcl::goEditing);
  } else {
    options.Exclude(vcl::goEditing);
  }
  SetOptions(options);
}

void TGrid::SetOrder(const std::string& v) {
  m_order = v;
  // Translated and lower-cased first, so that case and the language of the command word do not
  // matter.
  if (base::AnsiLowerCase(TranslateToEnglish(v)) != "clear") throw RuntimeError("unbekannter Befehl");
  ClearCells();
}

// Keeps two pixels from the edge on the left and right. In a cell from 10 to 110, a text 30 wide
// starts at 12 left, 45 centred and 78 right.
int GridTextLeft(const vcl::TRect& cell, int textWidth, vcl::TAlignment alignment) {
  switch (alignment) {
    case vcl::taCenter: return cell.Left + (cell.Right - cell.Left) / 2 - textWidth / 2;
    case vcl::taRightJustify: return cell.Right - textWidth - 2;
    case vcl::taLeftJustify: break;
  }
  return cell.Left + 2;
}

void TGrid::DrawCell(int col, int row, const vcl::TRect& rect, vcl::TGridDrawState state) {
  vcl::TCanvas& canvas = *Canvas();
  const std::string text = Cells(col, row);
  const bool fixed = state.Contains(vcl::gdFixed);
  if (m_onCalcCellColors && !fixed) {
    // Reloaded for each cell, so that one cell's colour or font does not carry over to the next.
    m_cellValue = text;
    m_cellRow = row;
    m_cellCol = col;
    m_cellFont->Assign(*Font());
    m_cellColor = Color();
    try {
      m_onCalcCellColors(this, nullptr, vcl::TGridDrawState{}, false, nullptr, nullptr);
      canvas.Font()->Assign(*m_cellFont);
      canvas.Brush()->SetColor(m_cellColor);
    } catch (...) {
      // The cell keeps the platform's colours; the fault is shown after the painting.
      KeepPaintFault(std::current_exception());
    }
  }
  // Measured after the handler has run, because it may have changed the font and thus the text's
  // size.
  const int w = canvas.TextWidth(text), h = canvas.TextHeight(text);
  const int x = GridTextLeft(rect, w, fixed ? vcl::taCenter : m_alignment);
  const int y = rect.Top + (rect.Bottom - rect.Top) / 2 - h / 2;
  canvas.TextRect(rect, x, y, text);
}

}  // namespace kv
