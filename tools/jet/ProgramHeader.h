// The C++ header of a program, written from its text forms, so that module code never
// spells a binding or export name by hand (modules/common/sdk/Program.h is its other half):
//
//   namespace kvjet { struct demo_a : ::kvmod::Form {             // the form and its controls
//     KVJET_MEMBER(::kvmod::Control, e_gruss, "demo_a___e_gruss");
//   }; }
//   KVJET_HANDLE(::kvjet::demo_a, demo_a, "demo_a");
//   KVJET_HANDLE(::kvmod::DataFile, KundenDatei, "kundendatei");  // definitions form: by name
//   #define KVJET_ON_demo_a_b_weiter_Klick "_demo_a___b_weiterklick$0"   // bound events only
//   #define KVJET_START_demo_a "_demo_a_exec$0"   // each form's procedure (the start form's runs first)
//
// followed by one binding a handle, in the order of the forms. Names are bound and exported
// in lower case, as the run-time passes them; the C++ names keep the forms' spelling. Every
// handle and handler stands under its own guard, so that a module serving two programs may
// include both headers. Export names are the dispatcher's own (BuildHandlerCandidates), so
// the keyword list must be loaded first.
#pragma once

#include <string>
#include <vector>

#include "jet/FormOutline.h"

namespace kv::jet {

struct ProgramForms {
  std::string program;
  OutlineComponent definitions;        // the form "Definitionen": its components by their names
  std::vector<OutlineComponent> forms;  // the program's forms, the start form first
};

// Raises JetError when two handlers would get the same macro name.
std::string WriteProgramHeader(const ProgramForms& forms);

// The shared library's header and source (kvjet/library.h), from the definitions form and the
// shared forms (forms.program is not used): the same handles and handler names as a program's
// header, but the handles in namespace kvlib and the forms' types in kvjet::shared, declared in
// the header and defined and bound once, in the source. A program that carries a shared form of
// its own (a test's small one) so includes both headers without a second definition.
struct SharedFiles {
  std::string header;
  std::string source;  // includes the header as headerName
};
SharedFiles WriteSharedFiles(const ProgramForms& forms, const std::string& headerName);

}  // namespace kv::jet
