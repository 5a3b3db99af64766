// The row procedures of the selection dialog, each on row v_reihe, and the rows' handlers:
// emptying a row, taking its column, value and range mode, the input check, the duplicate
// check and the row's condition into pr_alpha_lang1 (ConditionRules.h).
#include <string>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/search/ColumnDefinitions.h"
#include "library/search/ConditionRules.h"
#include "library/search/SearchServices.h"
#include "library/search/SelectionRows.h"
#include "startup/Str.h"

using namespace kvmod;
using namespace kvlib::search;

namespace {

// Drives one row of the selection dialog. A handler stores its row number in v_reihe, and for an
// input also v_feldnr, then calls a procedure that fetches the controls of that row. Choosing a
// column runs the duplicate check first, then either empties the row or looks up its field and
// type, and the type picks value or range mode. The captions of the controls carry field, type and
// mode from one step to the next, and the condition is built from them. So v_reihe has to be set
// before a row procedure runs.
void Show(kv4::Component* control, bool visible) { SetBoolProperty("visible", control, visible ? 1 : 0); }

SelectionRowControls Current() { return RowControls(CurrentSelectionRow()); }

// The caption offers the mode a click would switch to, so "Wert" on the button means that the row
// now takes a range.
bool RangeMode(const SelectionRowControls& row) { return TextProperty("caption", row.mode) == "Wert"; }

}  // namespace

// The combo box stays visible, so a column can be chosen again. The mode caption keeps its old
// text, which does no harm while hidden, as both mode procedures set it anew.
KV_PROCEDURE(gl_sqlselektion_loeschen) {
  const SelectionRowControls row = Current();
  for (kv4::Component* control : {row.clear, row.mode, row.operators, row.rangeText, row.input1, row.input2})
    Show(control, false);
  SetIntProperty("itemindex", row.operators, 1);
  SetCharField(row.variable1.c_str(), "");
  SetCharField(row.variable2.c_str(), "");
  // -1 stands for no choice: ChosenTitle then gives an empty text, and the duplicate check of
  // another row passes over this one.
  SetIntProperty("itemindex", row.combo, -1);
  SetProperty("caption", row.fieldName, "");
  SetProperty("caption", row.fieldType, "");
  return 0;
}

// Value mode: one input and the operators. The second input is only hidden; its variable keeps its
// text and still reaches the condition as value2, with range false beside it.
KV_PROCEDURE(gl_sqlselektion_alpha) {
  const SelectionRowControls row = Current();
  Show(row.mode, true);
  SetProperty("caption", row.mode, "Bereich");
  for (kv4::Component* control : {row.clear, row.operators, row.input1}) Show(control, true);
  Show(row.rangeText, false);
  Show(row.input2, false);
  return 0;
}

// Range mode: both inputs and the text that goes with them. The hidden operators keep their item,
// so switching back to value mode shows the earlier choice.
KV_PROCEDURE(gl_sqlselektion_num) {
  const SelectionRowControls row = Current();
  Show(row.mode, true);
  SetProperty("caption", row.mode, "Wert");
  for (kv4::Component* control : {row.clear, row.rangeText, row.input1, row.input2}) Show(control, true);
  Show(row.operators, false);
  return 0;
}

KV_PROCEDURE(gl_sqlselektion_bereichwechseln) {
  // Read once, before either call: gl_sqlselektion_num sets the caption to "Wert", and a second
  // reading would switch the row straight back.
  const std::string caption = TextProperty("caption", Current().mode);
  if (caption == "Bereich") Call(gl_sqlselektion_num);
  if (caption == "Wert") Call(gl_sqlselektion_alpha);
  return 0;
}

KV_PROCEDURE(gl_sqlselektion_feld_bestimmen) {
  const SelectionRowControls row = Current();
  const std::string quote = TextProperty("caption", kvlib::GL_SQLSelektion.GL_TSQL_Gaensefuesschen);
  // Only the first character of the caption serves as the quote; an empty caption falls back to
  // the double quote, as it has no first character to take.
  const std::string field =
      FieldOfTitle(ListLines(kvlib::V_SBFMemo), ChosenTitle(row.combo), quote.empty() ? '"' : quote[0]);
  kv4::Component* dataFile = kvlib::ProgramComponent(GetCharField("v_suchdatei"));
  std::string typeName;
  if (!field.empty() && dataFile != nullptr) {
    // The field has to be set first, because fieldtype answers for the field the data file is set
    // to.
    SetProperty("field", dataFile, field.c_str());
    typeName = TextProperty("fieldtype", dataFile);
  }
  // Written even when empty, so that a failed lookup leaves no field or type of an earlier choice
  // for the condition to pick up.
  SetProperty("caption", row.fieldName, field.c_str());
  SetProperty("caption", row.fieldType, typeName.c_str());
  // Texts and memos start in value mode, numbers and dates in range mode. Another kind leaves the
  // visible controls as they are.
  switch (KindOf(typeName)) {
    case FieldKind::Alpha:
    case FieldKind::Memo: Call(gl_sqlselektion_alpha); break;
    case FieldKind::Zahl:
    case FieldKind::Dezimal:
    case FieldKind::Datum: Call(gl_sqlselektion_num); break;
    default: break;
  }
  return 0;
}

// A column chosen in another row already: the message, and this row loses its choice.
KV_PROCEDURE(gl_selektfehler_doppelt) {
  const int current = CurrentSelectionRow();
  const SelectionRowControls row = RowControls(current);
  const std::string title = ChosenTitle(row.combo);
  // Without this exit two rows that have no choice would count as equal.
  if (title.empty()) return 0;
  for (int other = 1; other <= kSelectionRows; ++other) {
    if (other == current || ChosenTitle(RowControls(other).combo) != title) continue;
    Message("Keine gleiche Feldauswahl erlaubt....");
    // Takes back only the choice; OnRowCombo sees the negative index afterwards and has the rest
    // of the row emptied.
    SetIntProperty("itemindex", row.combo, -1);
    return 0;
  }
  return 0;
}

KV_PROCEDURE(gl_sqlselektion_eingabecheck) {
  const SelectionRowControls row = Current();
  // Any v_feldnr other than 2 means the first input.
  const std::string& variable = GetIntField("v_feldnr") == 2 ? row.variable2 : row.variable1;
  const std::string input = TextField(variable.c_str());
  if (input.empty()) return 0;
  const std::string checked = CheckedInput(KindOf(TextProperty("caption", row.fieldType)), input);
  if (checked != input) SetCharField(variable.c_str(), checked.c_str());
  return 0;
}

// Each call replaces pr_alpha_lang1, so the text of one row has to be taken before the next row is
// built.
KV_PROCEDURE(gl_sqlselektion_sqlzeile_fertigen) {
  const SelectionRowControls row = Current();
  SelectionRow condition;
  condition.field = TextProperty("caption", row.fieldName);
  condition.typeName = TextProperty("caption", row.fieldType);
  condition.range = RangeMode(row);
  condition.operatorItem = GetIntProperty("itemindex", row.operators);
  condition.value1 = TextField(row.variable1.c_str());
  condition.value2 = TextField(row.variable2.c_str());
  SetCharField("pr_alpha_lang1", RowCondition(condition).c_str());
  return 0;
}

namespace {

void OnRow(int row, kv4::Procedure procedure) {
  SetIntField("v_reihe", row);
  Call(procedure);
}

void OnRowCombo(int row) {
  SetIntField("v_reihe", row);
  Call(gl_selektfehler_doppelt);
  // The index is read after the duplicate check, which may have reset it. If row 3 picks the title
  // of row 1, the check sets row 3 to -1 and the row is emptied instead of getting a field.
  Call(GetIntProperty("itemindex", RowControls(row).combo) < 0 ? gl_sqlselektion_loeschen
                                                                  : gl_sqlselektion_feld_bestimmen);
}

void OnRowInput(int row, int input) {
  SetIntField("v_reihe", row);
  SetIntField("v_feldnr", input);
  Call(gl_sqlselektion_eingabecheck);
}

}  // namespace

// The row number is pasted into the control names, so it must be a literal and a loop could not
// replace the expansions.
#define KV_SELECTION_ROW_HANDLERS(n)                                                         \
  KV_ON(GL_SQLSelektion, GL_CB##n##_Selektion, Klick) {                                      \
    OnRowCombo(n);                                                                           \
    return 0;                                                                                \
  }                                                                                          \
  KV_ON(GL_SQLSelektion, GL_BW##n##_Selektion, Klick) {                                      \
    OnRow(n, gl_sqlselektion_bereichwechseln);                                               \
    return 0;                                                                                \
  }                                                                                          \
  KV_ON(GL_SQLSelektion, GL_BL##n##_Selektion, Klick) {                                      \
    OnRow(n, gl_sqlselektion_loeschen);                                                      \
    return 0;                                                                                \
  }                                                                                          \
  KV_ON(GL_SQLSelektion, V_Alpha_##n##_1, Verlassen) {                                       \
    OnRowInput(n, 1);                                                                        \
    return 0;                                                                                \
  }                                                                                          \
  KV_ON(GL_SQLSelektion, V_Alpha_##n##_2, Verlassen) {                                       \
    OnRowInput(n, 2);                                                                        \
    return 0;                                                                                \
  }

// One expansion for each of the kSelectionRows rows; a further row also needs its own case in
// RowControls.
KV_SELECTION_ROW_HANDLERS(1)
KV_SELECTION_ROW_HANDLERS(2)
KV_SELECTION_ROW_HANDLERS(3)
KV_SELECTION_ROW_HANDLERS(4)
KV_SELECTION_ROW_HANDLERS(5)
KV_SELECTION_ROW_HANDLERS(6)
