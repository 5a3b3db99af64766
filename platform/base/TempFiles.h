// The run's private temporary directory and the files in it. Temporary files, extracted
// modules and debug files never go to a shared /tmp under a guessable name: they live in
// one directory of mode 0700, created on first use under $TMPDIR (or /tmp) and removed
// with everything in it when the process ends normally. Paths here are native (UTF-8).
//
// A run killed before its end leaves its directory behind, so each directory names its
// maker in the file ".kv4-lauf": "<pid> <start time> <boot id> <pid namespace>", the start
// time in clock ticks after boot as /proc/<pid>/stat gives it. A later run removes it by
// that (RemoveStaleRunDirectories).
#pragma once

#include <string>
#include <string_view>

namespace base {

// Creates the directory on the first call; raises IoError when it cannot.
std::string RunTempDirectory();

// A new, empty file of mode 0600 in the run's directory, created exclusively under a name
// drawn from the system's random source; its full path. Raises IoError when it cannot.
std::string MakeTempFileName();

// A new file of mode 0600 in the run's directory holding the bytes, written through the
// descriptor that created it; its full path. Raises IoError when it cannot, leaving no file.
// Cheaper than reopening a MakeTempFileName file with truncation: ext4 takes a file truncated
// to nothing for one being replaced, writes it out to the disk at its close, and its removal
// at the run's end then waits for the disk to discard the blocks.
std::string WriteTempFile(std::string_view bytes);

// Removes the directory with its contents now; the next use creates a fresh one. Only the
// process that created it removes it, so a forked child's exit leaves it alone.
void RemoveRunTempDirectory();

// Removes the directories of runs that are gone: "kv4-" directories under $TMPDIR (or /tmp)
// that are the user's own and whose file ".kv4-lauf" names a process of an earlier boot, or
// one of this boot and pid namespace that no longer runs (no such pid, or one started at
// another time: the pid was used again). A directory of another user, of a live run, of
// another pid namespace (whose processes cannot be seen) or without that file stays.
void RemoveStaleRunDirectories();

// The parent of the run directories: $TMPDIR when it is an absolute path, else /tmp;
// without a trailing slash.
std::string TemporaryRoot();

}  // namespace base
