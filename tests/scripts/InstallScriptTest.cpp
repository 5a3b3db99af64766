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

// The login form of the main menu, the first a person meets in a fresh installation.
constexpr const char* kLoginForm = "zugangsmodell";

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
            "DATABASE=NOSQL-PARADOX\r\nALIASSHARE=TOVDATEN\r\nALIASLOKAL=TOVLOKAL\r\nDOKUMENT_EXT=ODT\r\nWAEHRUNG=EUR\r\n");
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
  // The dialler, a link to the build's efudial.
  EXPECT_TRUE(fs::is_symlink(tov / "TOVDATEN/EFU_DIAL.EXE"));
  EXPECT_EQ(fs::read_symlink(tov / "TOVDATEN/EFU_DIAL.EXE"), fs::weakly_canonical(fs::path(KV_BUILD_DIR) / "bin/efudial"));

  // The login file: the owner's alone, every value empty.
  struct stat st;
  ASSERT_EQ(stat((tov / "tovlogin.cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  const auto login = base::ReadInstallationLogin((tov / "tovlogin.cfg").string());
  ASSERT_TRUE(login);
  EXPECT_EQ(login->masterLogin + login->masterHash + login->sqlUser + login->sqlPassword + login->defaultUser +
                login->thinClientToken + login->passwordPasses + login->passwordMemory,
            "");

  // The application and the program files of the build: the main menu's, to which every
  // program returns; the demo programs stay the run-time's test.
  const fs::path build = KV_BUILD_DIR;
  const fs::path menu = build / "modules/hauptmen/hauptmen.jet";
  EXPECT_EQ(ReadAll(tov / "TOVDATEN/hauptmen.jet"), ReadAll(menu));
  EXPECT_EQ(ReadAll(tov / "tov"), ReadAll(build / "bin/tov"));
  EXPECT_EQ(fs::status(tov / "tov").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  EXPECT_FALSE(fs::exists(tov / "TOVDATEN/demo_a.jet"));
  EXPECT_EQ(ReadAll(tov / "sanierer"), ReadAll(build / "bin/sanierer"));
  // The picture converter, the internet export and the barcode labels beside tov, where the
  // program table's built-in rows find them.
  for (const char* beside : {"rastkonv", "tovpcsql", "tovbarco"})
    EXPECT_EQ(ReadAll(tov / beside), ReadAll(build / "bin" / beside)) << beside;
  // The index repair, a copy in each table directory: it works on the directory it stands in.
  for (const char* copy : {"TOVDATEN/Sortwerk", "TOVLOKAL/Sortwerk"}) {
    SCOPED_TRACE(copy);
    EXPECT_FALSE(fs::is_symlink(tov / copy));
    EXPECT_EQ(ReadAll(tov / copy), ReadAll(build / "bin/Sortwerk"));
    EXPECT_EQ(fs::status(tov / copy).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  }
  // The system's pictures: the empty signature, the parcel sticker and the fax page.
  const fs::path pictures = fs::path(KV_INSTALL_SCRIPT).parent_path().parent_path() / "modules/hauptmen/pictures";
  for (const char* picture : {"LEER.BMP", "Paket.BMP", "Fax.BMP"})
    EXPECT_EQ(ReadAll(tov / "TOVDATEN" / picture), ReadAll(pictures / picture)) << picture;

  // Again, with tov and a program file out of date: those two are renewed, nothing else is
  // touched.
  std::ofstream(tov / "TOVDATEN/hauptmen.jet", std::ios::app) << "alt";
  std::ofstream(tov / "tov", std::ios::app) << "alt";
  // A picture the user replaced stays; one that is missing comes back.
  std::ofstream(tov / "TOVDATEN/Paket.BMP", std::ios::trunc) << "eigenes Bild";
  fs::remove(tov / "TOVDATEN/Fax.BMP");
  const auto before = Snapshot(tov);
  const kvtest::ProgramRun second = Install();
  ASSERT_EQ(second.status, 0) << second.errors;
  auto after = Snapshot(tov);
  EXPECT_EQ(ReadAll(tov / "TOVDATEN/hauptmen.jet"), ReadAll(menu));
  EXPECT_EQ(ReadAll(tov / "tov"), ReadAll(build / "bin/tov"));
  EXPECT_EQ(ReadAll(tov / "TOVDATEN/Paket.BMP"), "eigenes Bild");
  EXPECT_EQ(ReadAll(tov / "TOVDATEN/Fax.BMP"), ReadAll(pictures / "Fax.BMP"));
  after.erase("TOVDATEN/Fax.BMP");
  for (const char* renewed : {"TOVDATEN/hauptmen.jet", "tov"}) {
    EXPECT_NE(after.at(renewed), before.at(renewed)) << renewed;
    after[renewed] = before.at(renewed);
  }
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

// A program started in a fresh installation as scripts/run starts tov: the installation as
// working directory, its engine configuration named.
kvtest::ProgramRun RunInInstallation(const fs::path& tov, const std::string& program, const std::string& script) {
  kvtest::RunOptions options;
  options.workingDir = tov.string();
  options.environment = {{"KV_ENGINE_CONFIG", (tov / "kvdb.cfg").string()}};
  return kvtest::RunProgram((tov / program).string(), script, options);
}

// The system start of the shared library (the start-up test program, beside tov): the
// installation's TOV.INI names everything the start checks, so no settings message comes,
// and every table it opens is there, so the start ends at the program's own form; the home
// currency is the euro, not the "DM" of a TOV.INI without WAEHRUNG=.
TEST_F(InstallScript, TheSystemStartFindsItsSettingsAndTablesInAFreshInstallation) {
  const kvtest::ProgramRun install = Install();
  ASSERT_EQ(install.status, 0) << install.errors;
  fs::copy_file(KV_SYSTEMSTART, tov / "kvsystemstart");
  const kvtest::ProgramRun run =
      RunInInstallation(tov, "kvsystemstart",
                        "dump prop definitionen___System ActiveForm\ndump var v_programmverzeichniss\n"
                        "dump var v_alias\ndump var v_aliaslokal\ndump var v_winwordpfad\ndump var v_database\n"
                        "dump var v_alias_s_name\ndump var v_alias_l_name\ndump var v_landeswaehrung\nquit\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "prop definitionen___System ActiveForm = hauptmenue\nvar v_programmverzeichniss = C:\\\\\n"
            "var v_alias = C:\\\\TOVDATEN\\\\\nvar v_aliaslokal = C:\\\\TOVLOKAL\\\\\n"
            "var v_winwordpfad = C:\\\\TOVDATEN\\\\OEFFNER.EXE\nvar v_database = NOSQL-PARADOX\n"
            "var v_alias_s_name = TOVDATEN\nvar v_alias_l_name = TOVLOKAL\nvar v_landeswaehrung = EUR\n")
      << run.errors;
  EXPECT_EQ(run.errors.find("kvwin32: Fehler"), std::string::npos) << run.errors;
}

// tov itself: the first form a person meets in a fresh installation is the login.
TEST_F(InstallScript, TovStartsInAFreshInstallationAtTheLoginForm) {
  const kvtest::ProgramRun install = Install();
  ASSERT_EQ(install.status, 0) << install.errors;
  const kvtest::ProgramRun run = RunInInstallation(tov, "tov", "dump prop definitionen___System ActiveForm\nquit\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "prop definitionen___System ActiveForm = " + std::string(kLoginForm) + "\n") << run.errors;
  EXPECT_EQ(run.errors.find("kvwin32: Fehler"), std::string::npos) << run.errors;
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
