// The run-time's helpers for waiting, starting a program and waiting for its end, temporary
// file names and a file copy. Names are Windows paths in Windows-1252, mapped through
// base/WinPath.h; starts go through base/Process.h, so no shell is ever involved.
// Waiting that processes messages is not here (it belongs to the message loop).
#pragma once

#include <string>
#include <string_view>

namespace kv {

// Returns when the monotonic clock has advanced by at least that many milliseconds;
// blocks the thread and processes no messages.
void BusyWait(int milliseconds);

// Starts the program and waits for its end. A program that cannot be started returns at
// once without a message shown; the result says whether it started, and failure (when
// given) receives the German reason.
[[nodiscard]] bool RunProgramAndWait(std::string_view commandLine, std::string_view workingDirectory, bool show,
                                     std::string* failure = nullptr);

// The installation's developer marker file (a Windows path; empty: none). While it exists,
// started programs are shown whatever the caller asks.
void SetDeveloperMarkerFile(std::string winPath);
// The window state a start asks for: the show flag, or the marker file's presence.
bool ProgramWindowShown(bool show);

// Full name of a new, empty file in the run's private temporary directory.
std::string MakeTempFileName();

// Full name of a new file there holding the bytes (base::WriteTempFile).
std::string WriteTempFile(std::string_view bytes);

// When the source exists, the target is created (an existing one replaced) with all of the
// source's bytes; a missing source does nothing. Raises base::IoError with the class
// library's stream texts when the source cannot be opened or the target cannot be created
// (a target that is the source itself counts as one that cannot be created).
void CopyFileByStream(std::string_view source, std::string_view target);

}  // namespace kv
