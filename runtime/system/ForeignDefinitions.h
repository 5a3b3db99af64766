// Foreign definition files: form models of another application (data files, record buffers,
// variable stores ...) taken into the definitions form "Definitionen", where every program
// finds their components by name. Each loaded file has a group box on the definitions form,
// named "FremdDefinition<n>" and captioned with the file's path in lower case, which holds
// the file's controls; loading the file again replaces its components in place, removing it
// frees the group with its controls. Taken-over components carry the tag 100.
//
// Files that cannot be found are reported in an information box and end the list; any
// other failure (a damaged stream, an unknown class) ends the list and is shown in the
// standard error box. Nothing is raised to the caller; the field cache is cleared in every
// case. A file that cannot be read leaves the definitions form as it was.
#pragma once

#include <string>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace kv {

inline constexpr int kForeignDefinitionTag = 100;

void LoadForeignDefinitions(const std::vector<std::string>& fileNames);
void UnloadForeignDefinitions(const std::vector<std::string>& fileNames);
// The first group box owned by the form whose caption, lower-cased, is the path; or null.
vcl::TGroupBox* FindDefinitionGroup(vcl::TComponent& form, const std::string& lowerCasePath);

}  // namespace kv
