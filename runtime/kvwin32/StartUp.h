// Start-up of the run-time program, in its fixed order: unit initialisations, the run built
// by the composition root (RunRoot.h: services, the run-time's own forms, the engine session,
// the upper layers, the stream classes), the two blocks of the executable's tail (keyword list into a temporary file and loaded,
// then the project into that file), message 3024 posted and the message loop, inside which
// the whole run happens; at the end the project file goes.
//
// This library stands above every layer: the composition root (RunRoot.h) plugs what the
// upper layers add into the core (RunLayer.h) and registers every class that exists.
#pragma once

#include <string>
#include <vector>

namespace kv {

// The classes a form stream may contain, as far as this run-time has them; registered once,
// in the vocabulary's order.
void RegisterStreamClasses();
// Names of the stream vocabulary (100 classes and the three the units add) not registered.
std::vector<std::string> MissingStreamClasses();

// The whole program: returns 0 after a normal run, 1 when the run ended through an error
// (shown in the error box first). args[0] is the program's own file.
int RunKvWin32(const std::vector<std::string>& args);

}  // namespace kv
