// The directories of the engine's aliases, read from its configuration file (kvdb.cfg) by
// the engine's own reader, as the modules see them: Windows paths through the drive table.
#pragma once

#include <string>
#include <vector>

namespace repair {

struct AliasPath {
  std::string alias;      // upper-cased
  std::string directory;  // the PATH of an embedded-engine alias as a Windows path; empty for a server database
};

// configFile: a Windows path. Throws std::runtime_error with the reader's message (naming the
// file, or the line that is no configuration).
std::vector<AliasPath> ReadAliasPaths(const std::string& configFile);

}  // namespace repair
