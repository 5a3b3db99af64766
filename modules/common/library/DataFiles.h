// The data files of the start and of a chain, in their orders: the eighteen the start opens
// (with the status text, the TOVDATEI.INI name and the alias of each) and the seven work
// files it leaves closed. Handles are read through their variables, since a binding
// replaces them.
#pragma once

#include <array>

#include "library/LibraryHandles.h"

namespace kvlib {

struct StartDataFile {
  const kvmod::DataFile* handle;
  const char* name;          // for messages
  const char* status;        // the status label's caption while it opens
  const char* overrideName;  // looked up in TOVDATEI.INI (spelt as the start spells it)
  bool local;                // the local alias, else the shared one
  const char* ownAlias;      // the variable of an overriding alias, or null
  bool opened;               // PLZ_Datei only gets its alias
};

inline constexpr std::size_t kStartDataFileCount = 18;
extern const std::array<StartDataFile, kStartDataFileCount> kStartDataFiles;
inline constexpr std::size_t kStartWorkFileCount = 7;
extern const std::array<const kvmod::DataFile*, kStartWorkFileCount> kStartWorkFiles;

// A data file made active when it is not (a program whose start has not opened it).
inline void EnsureActive(const kvmod::DataFile& file) {
  if (!file.BoolProperty("active")) file.SetBoolProperty("active", true);
}

}  // namespace kvlib
