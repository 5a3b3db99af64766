/*
 * Reads the aliases in the order the configuration reader names them and builds a new list on each
 * call, so nothing is kept between calls.
 */
#include "AliasPaths.h"

#include "base/WinPath.h"
#include "db/Collation.h"
#include "db/EngineConfig.h"

#include <stdexcept>

namespace repair {

std::vector<AliasPath> ReadAliasPaths(const std::string& configFile) {
  try {
    const db::EngineConfig config = db::EngineConfig::Load(base::MapWinPath(configFile));
    std::vector<AliasPath> paths;
    for (const std::string& name : config.AliasNames()) {
      const db::AliasDef& alias = *config.FindAlias(name);
      // A server database has no directory, whatever PATH it carries.
      std::string path = alias.driver == "sqlite" ? alias.Param("PATH") : std::string();
      while (path.size() > 1 && path.back() == '/') path.pop_back();  // "C:\\" would come of "dir/"

      // A path "dir/" arrives here as "dir", while a lone "/" keeps its slash.
      paths.push_back({db::UpperText(name), path.empty() ? std::string() : base::NativeToWinPath(path)});
    }
    return paths;
  } catch (const std::exception& e) {
    // Only the text of the failure is passed on, which fu_cfg_laden shows in the status line.
    throw std::runtime_error(e.what());
  }
}

}  // namespace repair
