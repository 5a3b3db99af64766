// A call from the message loop, after what runs now.
#pragma once

#include <functional>

namespace vcl {

// Runs fn from the message loop once what runs now is over; false, and nothing runs, when
// there is no message loop.
bool CallLater(std::function<void()> fn);

// Runs fn from the message loop as CallLater does, but a handler's own message processing
// midway, which paints nothing, leaves it waiting until that processing is over, unless input
// arrives first: for what only the next paint or the user needs to see. Such calls asked for
// one after the other run together, in their order, at the place of the first; one asked for
// while they run runs after what was posted meanwhile.
bool CallBeforePaint(std::function<void()> fn);

}  // namespace vcl
