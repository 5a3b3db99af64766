// Databases named as directories: Windows paths go through the drive table.
#include "platform/db/EngineFixture.h"

#include "base/WinPath.h"

#include <filesystem>

namespace dbtest {
namespace {

TEST(SessionDirectory, WindowsPathGoesThroughTheDriveTable) {
  const auto root = std::filesystem::temp_directory_path() / ("kvsession-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "daten");
  const auto saved = base::CurrentWinPathSettings();
  base::WinPathSettings paths;
  paths.installRoot = root.string();
  paths.drives['T'] = root.string();
  base::SetWinPathSettings(paths);
  {
    db::Session session{db::EngineConfig()};
    db::Database& d = session.OpenDatabase("t:\\DATEN\\");
    EXPECT_EQ(d.Directory(), (root / "daten").string());
    EXPECT_EQ(ErrorCode([&] { session.OpenDatabase("\\\\nirgends\\share"); }), db::DbErrorCode::IoError);
  }
  base::SetWinPathSettings(*saved);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace dbtest
