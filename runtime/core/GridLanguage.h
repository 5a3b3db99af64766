// The German texts the interpreter form gives the data-grid pack's language component when
// it is created (filter and search dialogs, the grid's messages, the dialog buttons).
#pragma once

namespace kv {

void SetGermanGridTexts();

}  // namespace kv
