// A call from the message loop, after what runs now.
#pragma once

#include <functional>

namespace vcl {

// Runs fn from the message loop once what runs now is over; false, and nothing runs, when
// there is no message loop.
bool CallLater(std::function<void()> fn);

}  // namespace vcl
