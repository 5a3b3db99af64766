// Form models: dialog forms that live only while a program needs them and wait in a
// temporary file of the run while swapped out. The swapped-out list is the interpreter
// form's list of "name=temporary file" lines (its entries' files go when the program ends).
//
//   SwapOutForm   finder cache cleared; the form, its active control cleared, written as a
//                 resource named after it into a new temporary file; "name=file" into the
//                 list (replacing an entry of that name); freed when asked
//   SwapInForm    the entry's file read into a new dialog form, which takes the name given,
//                 joins the interpreter form and gets the dispatcher's hooks and its code
//                 lists collected; then file and entry go
//
// A model whose file cannot be read back is reported in the standard error box
// ("Fehler beim Lesen von Modellformular "<name>"") and stays in the list with its file: no
// half-read form is handed out, and the model is not lost.
#pragma once

#include <string>
#include <string_view>

#include "vcl/Forms.h"

namespace kv {

class TKVDialogForm;

void SwapOutForm(vcl::TCustomForm& form, bool freeIt);
// Null when the name has no entry or its file cannot be read.
TKVDialogForm* SwapInForm(std::string_view name, std::string_view newName = {});

// Commands of the System component. "delete" and "load" bind again the loaded module's handles
// that can reach the form (its own, "form___control" and the bare control names), so that they
// follow the form that came or went; the others stay as they are.
void DeleteModel(std::string_view formName);              // "delete": swap out, free, bind again
void LoadModel(std::string_view formName);                // "load": swap in (lower case), bind again
void CopyModel(std::string_view formName, std::string_view newName);  // "copymodel"

}  // namespace kv
