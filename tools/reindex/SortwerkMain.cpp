// Sortwerk: rebuilds the indexes of every table in the directory it is started from. It is
// copied, not linked, into a data directory: the directory is the executable's own as the
// kernel resolves it.
#include "ReIndexForm.h"
#include "base/WinPath.h"
#include "db/EngineConfig.h"
#include "db/Session.h"

#include <filesystem>

int main() {
  vcl::TApplication& application = vcl::Application();
  application.Initialize();
  application.SetTitle("TOV  Index-Reparatur");
  const std::string directory =
      base::NativeToCp1252(std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/");
  db::Session session{db::EngineConfig()};
  auto* form = new reindex::TfrmReIndex(&application, session, directory);
  application.SetMainForm(form);
  form->Show();
  application.Run();
  return 0;
}
