// The 4GL's text grid TGrid: the platform's string grid with cells addressed through
// HorPos/VerPos and Item or ItemXY, the "clear" command, and its own cell drawing: the
// module's OnCalcCellColors chooses colour and font of every non-fixed cell, and the text
// sits by Alignment (fixed cells centred).
#pragma once

#include <memory>
#include <string>

#include "vcl/Grids.h"

namespace kv {

class TGrid : public vcl::TStringGrid {
public:
  KV_CLASS(TGrid)
  explicit TGrid(vcl::TComponent* owner);

  int HorPos() const { return m_horPos; }
  void SetHorPos(int v) { m_horPos = v; }
  int VerPos() const { return m_verPos; }
  void SetVerPos(int v) { m_verPos = v; }
  std::string Item() const { return Cells(m_horPos, m_verPos); }
  void SetItem(const std::string& v) { SetCells(m_horPos, m_verPos, v); }
  // "column row text": sets HorPos, VerPos and that cell.
  void SetItemXY(const std::string& v);
  vcl::TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(vcl::TAlignment v);
  bool EditorMode() const { return Options().Contains(vcl::goEditing); }
  void SetEditorMode(bool v);
  const std::string& Order() const { return m_order; }
  void SetOrder(const std::string& v);

  // The cell being drawn, for the OnCalcCellColors handler.
  vcl::TColor CellColor() const { return m_cellColor; }
  void SetCellColor(vcl::TColor v) { m_cellColor = v; }
  vcl::TFont* CellFont() const { return m_cellFont.get(); }
  void SetCellFont(vcl::TFont* v) { m_cellFont->Assign(*v); }
  int CellCol() const { return m_cellCol; }
  void SetCellCol(int v) { m_cellCol = v; }
  int CellRow() const { return m_cellRow; }
  void SetCellRow(int v) { m_cellRow = v; }
  const std::string& CellValue() const { return m_cellValue; }
  void SetCellValue(const std::string& v) { m_cellValue = v; }
  vcl::TCalcCellColorsEvent& OnCalcCellColors() { return m_onCalcCellColors; }

protected:
  void DrawCell(int col, int row, const vcl::TRect& rect, vcl::TGridDrawState state) override;

private:
  int m_horPos = 0, m_verPos = 0;
  vcl::TAlignment m_alignment = vcl::taLeftJustify;
  std::string m_order;
  vcl::TColor m_cellColor = vcl::clWindow;
  std::unique_ptr<vcl::TFont> m_cellFont;
  int m_cellCol = 0, m_cellRow = 0;
  std::string m_cellValue;
  vcl::TCalcCellColorsEvent m_onCalcCellColors;
};

// Where the text of a cell starts: fixed cells centred, the others by the alignment.
int GridTextLeft(const vcl::TRect& cell, int textWidth, vcl::TAlignment alignment);

}  // namespace kv
