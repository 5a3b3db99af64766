// The search and filter dialogs of TDialog on the data grid's side: the maker the
// composition root plugs into TDialog (SetDataDialogsMaker). The filter entered stays with
// the dialog component, beside the data file's own FilterText and Range.
#pragma once

#include "forms/Dialog.h"

#include <memory>

namespace kv {

std::unique_ptr<DataDialogs> MakeGridDataDialogs();

}  // namespace kv
