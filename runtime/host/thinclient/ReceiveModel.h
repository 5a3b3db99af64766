// receivemodel: the event lines of a request (from its second line on) applied to the
// direct child controls of a container, as a person's input would be. A line naming no
// control, a hidden, disabled or read-only one, or carrying a number that is none, is passed
// over.
#pragma once

#include "host/thinclient/ThinClientRules.h"
#include "vcl/Controls.h"
#include "vcl/Strings.h"

namespace kv::thinclient {

void ApplyEventLines(vcl::TWinControl& container, const vcl::TStrings& lines, const CharTables& tables);

}  // namespace kv::thinclient
