// scripts/install (the installation step of scripts/run) on the test build: a fresh
// installation holds its settings, its login file readable by its owner only, the program
// files and every table; a second run renews the program files and touches nothing else.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "base/InstallationLogin.h"
#include "base/RunSettings.h"
#include "db/Database.h"
#include "db/Session.h"
#include "install/Install.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) { return kvtest::ScratchDir::Read(file.string()); }

// What a second run may not change: kind and mode; size, time and bytes of a file, a link's
// target. A directory's own time changes with any file renewed in it, so the names stand
// for its contents.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    struct stat st;
    if (lstat(entry.path().c_str(), &st) != 0) {
      ADD_FAILURE() << entry.path();
      continue;
    }
    std::ostringstream what;
    what << std::oct << st.st_mode << std::dec;
    if (S_ISLNK(st.st_mode)) what << ' ' << fs::read_symlink(entry.path()).string();
    if (S_ISREG(st.st_mode))
      what << ' ' << st.st_size << ' ' << st.st_mtim.tv_sec << '.' << st.st_mtim.tv_nsec << ' '
           << std::hash<std::string>{}(ReadAll(entry.path()));
    out[entry.path().lexically_relative(root).string()] = what.str();
  }
  return out;
}

class InstallScript : public ::testing::Test {
protected:
  kvtest::ProgramRun Install() {
    kvtest::RunOptions options;
    options.scripted = false;
    options.arguments = {KV_BUILD_DIR};
    options.environment = {{"TOV_DIR", tov.string()}};
    return kvtest::RunProgram(KV_INSTALL_SCRIPT, "", options);
  }

  kvtest::ScratchDir scratch;
  fs::path tov = scratch / "tov";
};

TEST_F(InstallScript, MakesAFreshInstallationOnceAndThenRenewsOnlyTheProgramFiles) {
  const kvtest::ProgramRun first = Install();
  ASSERT_EQ(first.status, 0) << first.errors;
  EXPECT_EQ(ReadAll(tov / "TOV.INI"),
            "SHARE_DIR=C:\\TOVDATEN\r\nLOCAL_DIR=C:\\TOVLOKAL\r\nWINWORD_DIR=C:\\TOVDATEN\\OEFFNER.EXE\r\n"
            "DATABASE=NOSQL-PARADOX\r\nALIASSHARE=TOVDATEN\r\nALIASLOKAL=TOVLOKAL\r\nDOKUMENT_EXT=DOC\r\n");
  EXPECT_EQ(fs::status(tov).permissions() & fs::perms::all, fs::perms::owner_all);
  for (const char* dir : {"TOVDATEN", "TOVLOKAL", "windows"}) EXPECT_TRUE(fs::is_directory(tov / dir)) << dir;
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(scratch.Path()), fs::directory_iterator()),
            std::vector<fs::path>{tov});  // no scratch installation left beside it

  // The run-time's settings: C: is the installation, its Windows directory, and the
  // document opener that WINWORD_DIR names is a program-table row and a file.
  const base::RunSettings settings = base::LoadRunSettings((tov / "kvwin32.cfg").string(), {});
  EXPECT_EQ(settings.messages, std::vector<std::string>{});
  EXPECT_EQ(settings.paths.drives.at('C'), tov.string());
  EXPECT_EQ(settings.paths.windowsDirName, "C:\\WINDOWS");
  EXPECT_EQ(settings.paths.windowsDir, (tov / "windows").string());
  EXPECT_EQ(base::MapWinPath("C:\\TOVDATEN\\OEFFNER.EXE", settings.paths), (tov / "TOVDATEN/OEFFNER.EXE").string());
  ASSERT_EQ(settings.processes.programs.size(), 1u);
  EXPECT_EQ(settings.processes.programs[0].windowsName, "OEFFNER.EXE");
  EXPECT_EQ(settings.processes.programs[0].command, std::vector<std::string>{"xdg-open"});
  EXPECT_TRUE(fs::is_symlink(tov / "TOVDATEN/OEFFNER.EXE"));

  // The login file: the owner's alone, every value empty.
  struct stat st;
  ASSERT_EQ(stat((tov / "tovlogin.cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  const auto login = base::ReadInstallationLogin((tov / "tovlogin.cfg").string());
  ASSERT_TRUE(login);
  EXPECT_EQ(login->masterLogin + login->masterHash + login->sqlUser + login->sqlPassword + login->defaultUser, "");

  // The program files of the build.
  const fs::path demo = fs::path(KV_BUILD_DIR) / "modules/demo/demo_a.jet";
  EXPECT_EQ(ReadAll(tov / "TOVDATEN/demo_a.jet"), ReadAll(demo));

  // Again, with a program file out of date: that file is renewed, nothing else is touched.
  std::ofstream(tov / "TOVDATEN/demo_a.jet", std::ios::app) << "alt";
  const auto before = Snapshot(tov);
  const kvtest::ProgramRun second = Install();
  ASSERT_EQ(second.status, 0) << second.errors;
  auto after = Snapshot(tov);
  EXPECT_EQ(ReadAll(tov / "TOVDATEN/demo_a.jet"), ReadAll(demo));
  EXPECT_NE(after.at("TOVDATEN/demo_a.jet"), before.at("TOVDATEN/demo_a.jet"));
  after["TOVDATEN/demo_a.jet"] = before.at("TOVDATEN/demo_a.jet");
  EXPECT_EQ(after, before);

  // Every table of the table of tables in its alias, made by tovinstall and tovupddb.
  db::Session session(db::EngineConfig::Load((tov / "kvdb.cfg").string()));
  const auto entries = kv::install::ReadTableEntries(ReadAll(KV_DATABASE_ROWS));
  ASSERT_FALSE(entries.empty());
  for (const kv::install::TableEntry& entry : entries) {
    SCOPED_TRACE(entry.table);
    std::string table = entry.table.substr(0, entry.table.find('.'));
    EXPECT_TRUE(session.OpenDatabase(entry.alias).TableExists(table)) << entry.alias;
  }
}

TEST_F(InstallScript, RefusesADirectoryThatIsNoInstallation) {
  scratch.Write("tov/brief.txt", "meins");
  const kvtest::ProgramRun run = Install();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("ist keine Installation (kvdb.cfg fehlt) und nicht leer"), std::string::npos) << run.errors;
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(tov), fs::directory_iterator()),
            std::vector<fs::path>{tov / "brief.txt"});
}

}  // namespace
