// The condition rows of the selection dialog (SelectionRows.h).
#include "library/search/SelectionRows.h"

#include <algorithm>

#include "library/search/SearchServices.h"

using namespace kvmod;

namespace kvlib::search {

// Turns a row number into the handles and variable names of that row, and v_reihe into a valid row
// number. The number is pasted into member names, hence a macro and one case a row. The values are
// positional and must keep the field order of SelectionRowControls.
#define KV_SELECTION_ROW(n)                                                                             \
  SelectionRowControls {                                                                                \
    GL_SQLSelektion.GL_CB##n##_Selektion, GL_SQLSelektion.GL_BW##n##_Selektion,                         \
        GL_SQLSelektion.GL_BL##n##_Selektion, GL_SQLSelektion.GL_RG##n##_Selektion,                     \
        GL_SQLSelektion.V_Alpha_##n##_1, GL_SQLSelektion.V_Alpha_##n##_2, GL_SQLSelektion.T_Reihe##n,   \
        GL_SQLSelektion.TV_Feldname_##n, GL_SQLSelektion.TV_Feldtyp_##n, "v_alpha_" #n "_1", "v_alpha_" #n "_2" \
  }

SelectionRowControls RowControls(int row) {
  switch (row) {
    case 1: return KV_SELECTION_ROW(1);
    case 2: return KV_SELECTION_ROW(2);
    case 3: return KV_SELECTION_ROW(3);
    case 4: return KV_SELECTION_ROW(4);
    case 5: return KV_SELECTION_ROW(5);
    // Takes any other number too, so a 0 passed directly would give row 6.
    default: return KV_SELECTION_ROW(6);
  }
}

#undef KV_SELECTION_ROW

// Out-of-range values go to the nearest row: 0 gives 1, 9 gives 6.
int CurrentSelectionRow() { return std::clamp(GetIntField("v_reihe"), 1, kSelectionRows); }

std::string ChosenTitle(kv4::Component* combo) {
  if (GetIntProperty("itemindex", combo) < 0) return {};
  return TextProperty("item", combo);
}

}  // namespace kvlib::search
