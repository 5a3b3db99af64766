// Things the tests of one program make once and then copy, such as the tables of a scratch
// installation: ctest runs each test in a process of its own, many at once, so the first
// process to need one makes it under a file lock and the others wait and find it made. A
// template is named by a key of the build, so that a rebuilt program never meets one made by
// the build before.
#pragma once

#include <functional>
#include <string>

namespace kvtest {

// The test program's file name ("kv_library_tests").
std::string ProgramName();

// A key of this build of the running test program and of inputFile's bytes: the program file
// and every shared library loaded, each by path, size and time of change.
std::string BuildKey(const std::string& inputFile);

// The build tree's directory for templates (made when missing).
std::string TemplateDirectory();

// Runs make() unless made() holds, every process of the run serialised on lockFile.
void MakeOnce(const std::string& lockFile, const std::function<bool()>& made, const std::function<void()>& make);

// Copies the regular files of directory `from` into directory `to`.
void CopyFiles(const std::string& from, const std::string& to);

}  // namespace kvtest
