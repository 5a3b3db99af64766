// The components the shared library's procedures name. Those of the definitions form and of
// the shared forms come from the library's generated header (kvjet/library.h, written by kvjet
// from modules/common/forms), bound once for every module that links the library:
//
//   kvlib::GL_NA_Fenster.SetVisible(true);
//   SetProperty("caption", kvlib::GL_NA_Fenster.GL_NA_Text, "Bitte warten");
//   kvlib::Kunden_Datei.Read(kvlib::Kunden_Satz);
//
// A program's own header may hold handles of the same components (its definitions form): they
// are the same data exports. A shared form's handle is null while its model is not loaded
// ("Lade"/"Lösche" rebind every one), so read handles where they are used.
#pragma once

#include <string>

#include "kvjet/library.h"

namespace kvlib {

// A component of the calling program's own forms that a procedure fills by its bare name (the
// start form's gauge and status label, the program's initials box): looked up where it is used,
// null when the program carries none.
inline kv4::Component* ProgramComponent(const char* name) { return kvmod::GetCompPointer(name); }

// Whether a file exists (a Windows path), asked of the file manager, which leaves it in its
// FileSpec.
inline bool FileExists(const char* file) {
  kvmod::SetProperty("filespec", DateiManager, file);
  return kvmod::GetBoolProperty("exists", DateiManager) == 1;
}
inline bool FileExists(const std::string& file) { return FileExists(file.c_str()); }

}  // namespace kvlib
