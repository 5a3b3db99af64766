// The builder's and the page editor's modal loop in a run without a person: when the dialog
// hooks answer (unattended) and no script drives the shown controls, nobody could close the
// dialog, so it is not shown and takes its default answer as every modal dialog then does,
// with the same notice.
#pragma once

#include <string>

#include "vcl/Forms.h"

namespace kv {

// ShowModal; unwatched: mrOk (confirmed as shown, named by its button's caption) or mrCancel
// when the hook cancels it.
vcl::TModalResult ShowModalUnlessUnwatched(vcl::TCustomForm& dialog, const std::string& confirmButton);

}  // namespace kv
