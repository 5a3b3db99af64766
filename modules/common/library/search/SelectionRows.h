// The controls of one condition row of the selection dialog gl_sqlselektion (rows 1 to 6),
// read from the handles where they are used, and the row procedures' shared steps.
#pragma once

#include <string>

#include "library/LibraryHandles.h"

namespace kvlib::search {

struct SelectionRowControls {
  kv4::Component* combo;      // GL_CB<n>_Selektion
  kv4::Component* mode;       // GL_BW<n>_Selektion: "Bereich" in value mode, "Wert" in range mode
  kv4::Component* clear;      // GL_BL<n>_Selektion
  kv4::Component* operators;  // GL_RG<n>_Selektion
  kv4::Component* input1;     // V_Alpha_<n>_1
  kv4::Component* input2;     // V_Alpha_<n>_2
  kv4::Component* rangeText;  // T_Reihe<n>
  kv4::Component* fieldName;  // TV_Feldname_<n>
  kv4::Component* fieldType;  // TV_Feldtyp_<n>
  std::string variable1;      // v_alpha_<n>_1
  std::string variable2;      // v_alpha_<n>_2
};

constexpr int kSelectionRows = 6;

// Row 1 to 6; v_reihe names the row the row procedures work on.
SelectionRowControls RowControls(int row);
int CurrentSelectionRow();

// The chosen title of a row's combo box; empty when none is chosen.
std::string ChosenTitle(kv4::Component* combo);

}  // namespace kvlib::search
