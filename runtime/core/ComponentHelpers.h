// Helpers over the component model: free component names, and waiting while the
// application goes on handling its messages.
#pragma once

#include <string>
#include <string_view>

#include "vcl/Classes.h"
#include "vcl/Strings.h"

namespace kv {

// The first "<base><n>", n from 1, that no component of owner bears (exact comparison) and
// whose lower-case form taken is not in taken. No owner: only the list counts.
std::string UniqueComponentName(const vcl::TComponent* owner, std::string_view base,
                                const vcl::TStrings* taken = nullptr);

// Handles pending messages at least once, and again until the time has passed; events and
// timers of other components run meanwhile.
void WaitProcessingMessages(int milliseconds);

}  // namespace kv
