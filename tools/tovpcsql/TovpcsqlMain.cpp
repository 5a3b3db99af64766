// tovpcsql: the article program's picture export for internet pages (TOVPCSQL.EXE). Called
// by the article card as
//   tovpcsql [--bilder <dir>] <export directory> JPG
// it reads the picture names the card listed in the local table PR_STATI (ST_D_ALPHA1; alias
// TOVLOKAL of the engine configuration KV_ENGINE_CONFIG, else the kvdb.cfg beside this
// program) and writes <export directory><name>.JPG for each <pictures>/<name>.BMP, where the
// pictures lie in AK-BILD of the shared directory that SHARE_DIR of the installation's TOV.INI
// names (the installation is the engine configuration's directory), or in --bilder.
// A picture is written under a scratch name first and renamed when complete. Exit status 0
// when every listed picture was written; 1 with a German line on standard error for each that
// was not (missing, no picture, not writable) or for a wrong call.
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ExportRules.h"
#include "base/Cp1252.h"
#include "base/RunSettings.h"
#include "base/WinPath.h"
#include "db/EngineConfig.h"
#include "db/QueryCursor.h"
#include "db/Session.h"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "tovpcsql: %s\n", why.c_str());
  return 1;
}

std::string EngineConfigFile() {
  const char* named = std::getenv("KV_ENGINE_CONFIG");
  if (named != nullptr && *named != '\0') return named;
  return (fs::read_symlink("/proc/self/exe").parent_path() / "kvdb.cfg").string();
}

// The installation's drives and shares as the run-time reads them, its root the directory of
// the engine configuration.
void ReadPathSettings(const fs::path& root) {
  base::RunSettings start;
  start.paths.installRoot = root.string();
  start.processes = *base::CurrentProcessSettings();
  base::RunSettings settings = base::LoadRunSettings((root / base::kRunSettingsFileName).string(), std::move(start));
  base::SetWinPathSettings(std::move(settings.paths));
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A Windows path through the drive table; a native one as it stands.
std::string NativeDirectory(const std::string& dir) {
  if (!dir.empty() && dir.front() == '/') return dir;
  return base::MapWinPath(base::Utf8ToCp1252(dir));
}

std::vector<std::string> ListedPictures(const std::string& configFile) {
  db::Session session{db::EngineConfig::Load(configFile)};
  db::QueryCursor cursor(session, "TOVLOKAL");
  cursor.SetSql("SELECT ST_D_ALPHA1 FROM PR_STATI ORDER BY ST_D_ALPHA1");
  cursor.Open();
  std::vector<std::string> names;
  for (; !cursor.Eof(); cursor.Next()) {
    const std::string name = cursor.Field(0).AsText();
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

// False with the reason when the picture could not be written.
bool Convert(const fs::path& bitmap, const fs::path& jpeg, std::string& why) {
  QImage image;
  if (!fs::exists(bitmap)) return why = "Bild " + bitmap.string() + " fehlt", false;
  if (!image.load(QString::fromStdString(bitmap.string())) || image.isNull())
    return why = "Bild " + bitmap.string() + " ist kein lesbares Bild", false;
  const fs::path scratch = jpeg.string() + ".~tovpcsql";
  if (!image.save(QString::fromStdString(scratch.string()), "JPG")) {
    std::error_code ignored;
    fs::remove(scratch, ignored);
    return why = "Datei " + jpeg.string() + " kann nicht geschrieben werden", false;
  }
  std::error_code error;
  fs::rename(scratch, jpeg, error);
  if (error) {
    fs::remove(scratch, error);
    return why = "Datei " + jpeg.string() + " kann nicht geschrieben werden", false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<tovpcsql::Call> call = tovpcsql::ReadCall(std::vector<std::string>(argv + 1, argv + argc));
  if (!call) return Fail("Aufruf: tovpcsql [--bilder <Verzeichnis>] <Exportverzeichnis> JPG");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  try {
    const std::string configFile = EngineConfigFile();
    const fs::path root = fs::path(configFile).parent_path();
    ReadPathSettings(root);
    fs::path pictures = call->pictures;
    if (pictures.empty()) {
      const std::string share = tovpcsql::ShareDirectory(ReadText(root / "TOV.INI"));
      if (share.empty()) return Fail("TOV.INI nennt kein SHARE_DIR");
      pictures = fs::path(base::MapWinPath(share)) / "AK-BILD";
    }
    const fs::path target = NativeDirectory(call->exportDir);
    if (!fs::is_directory(target)) return Fail("Exportverzeichnis " + target.string() + " fehlt");
    int failures = 0;
    for (const std::string& name : ListedPictures(configFile)) {
      const std::string native = base::Cp1252ToUtf8(name);
      std::string why;
      if (!Convert(pictures / (native + ".BMP"), target / tovpcsql::ExportedName(native), why)) failures += Fail(why);
    }
    return failures == 0 ? 0 : 1;
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
}
