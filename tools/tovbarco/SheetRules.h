// What tovbarco decides without drawing: its command line, the labels of the rows the
// article card left (in ST_D_IndexZahl order, a row without texts a blank label), where a
// label stands on the A4 sheet, and the bars of a Code 128 symbol.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tovbarco {

struct Call {
  std::string pdf;  // --pdf <file>: where the sheet goes; empty: the temporary directory's
  bool open = true; // --nicht-oeffnen: the sheet is not handed to the opener
};
// Nothing when the words are no call: "[--pdf <file>] [--nicht-oeffnen]".
std::optional<Call> ReadCall(const std::vector<std::string>& words);

// A row of PR_STATI as the card wrote it (Windows-1252 texts).
struct Row {
  long long index = 0;
  std::string article;  // ST_D_Alpha1
  std::string barcode;  // ST_D_Alpha2: "-" and the number
  std::string price;    // ST_D_Alpha3: price, blank, currency
};
struct Label {
  bool blank = true;
  std::string article, barcode, price;
};
// The labels in index order; a row with all three texts empty is a blank label.
std::vector<Label> LabelsOf(std::vector<Row> rows);

// The sheet: three columns of eight labels, 70 × 37 mm each, on A4 without margins.
inline constexpr int kColumns = 3;
inline constexpr int kRows = 8;
inline constexpr double kLabelWidthMm = 70;
inline constexpr double kLabelHeightMm = 37;
struct Place {
  int page = 0;        // from 0
  double leftMm = 0;   // of the label's top left corner on its page
  double topMm = 0;
};
// The place of the n-th label (from 0), row by row.
Place PlaceOf(int n);

// A bar of a symbol, in modules (X-dimensions) from the symbol's left edge.
struct Bar {
  double left = 0;
  double width = 0;
};
struct Symbol {
  std::vector<Bar> bars;
  double width = 0;  // in modules
  std::string error; // zint's text when the text cannot be encoded
};
// The Code 128 symbol of the text (UTF-8); no bars for an empty text.
Symbol Code128(const std::string& text);

}  // namespace tovbarco
