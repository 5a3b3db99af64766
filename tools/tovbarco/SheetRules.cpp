// tovbarco's rules (SheetRules.h).
#include "SheetRules.h"

#include <zint.h>

#include <algorithm>
#include <memory>

namespace tovbarco {

// Four functions without shared state take the program from its argument words to printable
// geometry. The words are checked before the database is read, the rows are then put in order, and
// a label's position in that list alone decides page and corner. Symbols are computed per label
// and left in modules, so the caller picks the scale.
std::optional<Call> ReadCall(const std::vector<std::string>& words) {
  Call call;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "--pdf" && i + 1 < words.size() && !words[i + 1].empty()) {
      call.pdf = words[++i];
    } else if (words[i] == "--nicht-oeffnen") {
      call.open = false;
    } else {
      return std::nullopt;
    }
  }
  return call;
}

std::vector<Label> LabelsOf(std::vector<Row> rows) {
  // Stable, so rows with equal index keep the order they came in.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.index < b.index; });
  std::vector<Label> labels;
  labels.reserve(rows.size());
  for (const Row& row : rows) {
    Label label;
    // A blank label still takes a list entry, which keeps later labels in their places on the
    // sheet.
    label.blank = row.article.empty() && row.barcode.empty() && row.price.empty();
    if (!label.blank) label = {false, row.article, row.barcode, row.price};
    labels.push_back(std::move(label));
  }
  return labels;
}

Place PlaceOf(int n) {
  // For n = 28, 28 / 24 gives page 1 and onPage 4: column 1, row 1, so 70 mm from the left and 37
  // mm from the top.
  const int perPage = kColumns * kRows;
  const int onPage = n % perPage;
  return {n / perPage, (onPage % kColumns) * kLabelWidthMm, (onPage / kColumns) * kLabelHeightMm};
}

Symbol Code128(const std::string& text) {
  Symbol symbol;
  if (text.empty()) return symbol;
  // The deleter frees the symbol on each return path; its vector goes with it, hence the bars are
  // copied out.
  const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> z(ZBarcode_Create(), ZBarcode_Delete);
  if (!z) return symbol.error = "zint", symbol;
  z->symbology = BARCODE_CODE128;
  z->input_mode = UNICODE_MODE;
  z->show_hrt = 0;
  const int encoded = ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  // Codes below ZINT_ERROR are warnings, and the symbol is still used.
  if (encoded >= ZINT_ERROR) return symbol.error = z->errtxt, symbol;
  if (ZBarcode_Buffer_Vector(z.get(), 0) >= ZINT_ERROR || z->vector == nullptr) return symbol.error = z->errtxt, symbol;
  // The vector's units per module follow from the symbol's width in modules.
  const double perModule = z->width > 0 ? z->vector->width / z->width : 1;
  // With 200 units for 100 modules perModule is 2, so a rectangle at 20, 4 wide, becomes a bar at
  // 10, 2 wide.
  for (const zint_vector_rect* r = z->vector->rectangles; r != nullptr; r = r->next)
    symbol.bars.push_back({r->x / perModule, r->width / perModule});
  std::sort(symbol.bars.begin(), symbol.bars.end(), [](const Bar& a, const Bar& b) { return a.left < b.left; });
  symbol.width = z->width;
  return symbol;
}

}  // namespace tovbarco
