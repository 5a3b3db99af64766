// The run's private temporary directory and the files in it. Temporary files, extracted
// modules and debug files never go to a shared /tmp under a guessable name: they live in
// one directory of mode 0700, created on first use under $TMPDIR (or /tmp) and removed
// with everything in it when the process ends normally. Paths here are native (UTF-8).
#pragma once

#include <string>

namespace base {

// Creates the directory on the first call; raises IoError when it cannot.
std::string RunTempDirectory();

// A new, empty file of mode 0600 in the run's directory, created exclusively under a name
// drawn from the system's random source; its full path. Raises IoError when it cannot.
std::string MakeTempFileName();

// Removes the directory with its contents now; the next use creates a fresh one. Only the
// process that created it removes it, so a forked child's exit leaves it alone.
void RemoveRunTempDirectory();

}  // namespace base
