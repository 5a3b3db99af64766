// The installation's login file: read only when it is the running user's alone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "core/InstallationLogin.h"
#include "support/ScratchDir.h"

namespace {

TEST(InstallationLogin, ReadOnlyFromAFileNobodyElseMayRead) {
  const kvtest::ScratchDir scratch;
  const std::string text = "DEFAULT_USER=3\r\nSQL_USER=tov\r\nSQL_PASSWORD= geheim wort \r\nMASTER_LOGIN=chef\n";
  const std::string file = scratch.Write("tovlogin.cfg", text);
  struct Case {
    mode_t mode;
    bool read;
  };
  for (const Case c : {Case{0600, true}, Case{0400, true}, Case{0640, false}, Case{0604, false}, Case{0620, false}}) {
    ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
    const kv::InstallationLogin login = kv::ReadInstallationLogin(file);
    EXPECT_EQ(login.defaultUser, c.read ? 3 : 0) << std::oct << c.mode;
    EXPECT_EQ(login.sqlUser, c.read ? "tov" : "") << std::oct << c.mode;
    EXPECT_EQ(login.sqlPassword, c.read ? " geheim wort " : "") << std::oct << c.mode;
  }
}

TEST(InstallationLogin, NoFileALinkOrADirectoryIsNoLogin) {
  const kvtest::ScratchDir scratch;
  const std::string target = scratch.Write("echt.cfg", "SQL_USER=tov\nSQL_PASSWORD=x\n");
  ASSERT_EQ(chmod(target.c_str(), 0600), 0);
  std::filesystem::create_symlink(target, scratch.Path("link.cfg"));
  std::filesystem::create_directory(scratch.Path("ordner.cfg"));
  chmod(scratch.Path("ordner.cfg").c_str(), 0700);
  for (const char* name : {"fehlt.cfg", "link.cfg", "ordner.cfg"}) {
    const kv::InstallationLogin login = kv::ReadInstallationLogin(scratch.Path(name));
    EXPECT_EQ(login.sqlUser, "") << name;
    EXPECT_EQ(login.sqlPassword, "") << name;
  }
}

TEST(InstallationLogin, ADefaultUserIsAPositiveNumberOrNobody) {
  const kvtest::ScratchDir scratch;
  for (const auto& [value, user] : std::initializer_list<std::pair<const char*, int>>{
           {"7", 7}, {" 12 ", 12}, {"0", 0}, {"-1", 0}, {"2x", 0}, {"", 0}, {"Supervisor", 0}}) {
    const std::string file = scratch.Write("tovlogin.cfg", std::string("DEFAULT_USER=") + value);
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    EXPECT_EQ(kv::ReadInstallationLogin(file).defaultUser, user) << value;
  }
}

// What module code sees of the master login: the name, the hash and the identity as one text.
TEST(InstallationLogin, TheMasterLoginIsItsNameHashAndIdentity) {
  const kvtest::ScratchDir scratch;
  struct Case {
    const char* lines;
    const char* login;
    const char* hash;
    const char* identity;
  };
  for (const Case c : {Case{"", "", "", ""},
                       Case{"MASTER_LOGIN=chef\nMASTER_HASH=$argon2id$x\nMASTER_IDENTITY=Chef;0711;0712;CH\n", "chef",
                            "$argon2id$x", "Chef;0711;0712;CH"},
                       Case{"MASTER_LOGIN=chef\nMASTER_IDENTITY=Chef\n", "chef", "", "Chef;;;"}}) {
    const std::string file = scratch.Write("tovlogin.cfg", c.lines);
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    const kv::InstallationLogin login = kv::ReadInstallationLogin(file);
    EXPECT_EQ(login.masterLogin, c.login) << c.lines;
    EXPECT_EQ(login.masterHash, c.hash) << c.lines;
    EXPECT_EQ(login.masterIdentity, c.identity) << c.lines;
  }
}

// The password cost of the login file: each key empty or absent for its default, anything
// out of bounds or no number the whole default, said in a line that holds no value of the file.
TEST(InstallationLogin, ThePasswordCostIsTheFilesWithinTheBoundsElseTheDefault) {
  const kvtest::ScratchDir scratch;
  struct Case {
    const char* lines;
    const char* cost;
    bool logged;
  };
  for (const Case c : {Case{"", "3,32768", false},
                       Case{"PASSWORD_PASSES=\nPASSWORD_MEMORY=\n", "3,32768", false},
                       Case{"PASSWORD_PASSES=1\nPASSWORD_MEMORY=8\n", "1,8", false},
                       Case{"PASSWORD_PASSES= 16 \nPASSWORD_MEMORY=1048576\n", "16,1048576", false},
                       Case{"PASSWORD_PASSES=2\n", "2,32768", false},
                       Case{"PASSWORD_MEMORY=65536\n", "3,65536", false},
                       Case{"PASSWORD_PASSES=0\nPASSWORD_MEMORY=8\n", "3,32768", true},
                       Case{"PASSWORD_PASSES=917\n", "3,32768", true},
                       Case{"PASSWORD_PASSES=1\nPASSWORD_MEMORY=7\n", "3,32768", true},
                       Case{"PASSWORD_MEMORY=1048577\n", "3,32768", true},
                       Case{"PASSWORD_MEMORY=99999999999999999999999\n", "3,32768", true},
                       Case{"PASSWORD_PASSES=-1\n", "3,32768", true},
                       Case{"PASSWORD_PASSES=2x\n", "3,32768", true},
                       Case{"PASSWORD_PASSES=zwei\n", "3,32768", true}}) {
    SCOPED_TRACE(c.lines);
    const std::string file = scratch.Write("tovlogin.cfg", c.lines);
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    const kv::PasswordCostSetting setting = kv::PasswordCostOf(kv::ReadInstallationLogin(file));
    EXPECT_EQ(setting.cost, c.cost);
    EXPECT_EQ(!setting.message.empty(), c.logged) << setting.message;
    for (const char* value : {"917", "99999", "-1", "2x", "zwei", "=7", "1048577"})
      EXPECT_EQ(setting.message.find(value), std::string::npos) << setting.message;
  }
  // A file that is refused gives the default and says nothing: the run-time's reader has no
  // cost of it.
  const std::string file = scratch.Write("tovlogin.cfg", "PASSWORD_PASSES=1\nPASSWORD_MEMORY=8\n");
  ASSERT_EQ(chmod(file.c_str(), 0644), 0);
  const kv::PasswordCostSetting refused = kv::PasswordCostOf(kv::ReadInstallationLogin(file));
  EXPECT_EQ(refused.cost, "3,32768");
  EXPECT_EQ(refused.message, "");
}

}  // namespace
