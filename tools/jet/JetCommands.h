// kvjet's sub-commands, callable without the program around them:
//   kvjet program <manifest> <program file>
//       writes a program file (".jet") from the parts a manifest names (Manifest.h)
//   kvjet attach <executable> <keyword list> <project> <output>
//       copies the executable (normally kvwin32) to output with the keyword list and the
//       project at its tail; the project is read first, so a damaged one is refused
//   kvjet form <text form> <stream>
//       compiles a text form into the binary component stream that a manifest names
//   kvjet header <keyword list> <program> <header> <definitions form> [<form>...]
//       writes the program's C++ header from its text forms, the start form first
//       (ProgramHeader.h); the keyword list gives the German event words of the exports
//   kvjet database <definitions form> <tables list> <output>
//       writes the rows of the table of tables and the layouts the installation creates,
//       from the data dictionary (DatabaseRows.h)
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kv::jet {

// args without the program name. Returns the exit status: 0 done, 1 failed, 2 bad call.
int RunKvJet(const std::vector<std::string>& args, std::ostream& err);

}  // namespace kv::jet
