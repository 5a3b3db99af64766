#include "base/InstallationLogin.h"

#include "base/Errors.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

using kvtest::U8;

class InstallationLoginFile : public ::testing::Test {
protected:
  std::string Write(const std::string& text, mode_t mode = 0600) {
    const std::string file = dir.Write("tovlogin.cfg", text);
    chmod(file.c_str(), mode);
    return file;
  }

  // The German text of the refusal, or "gelesen" when the file was read.
  static std::string Refusal(const std::string& file) {
    try {
      (void)base::ReadInstallationLogin(file);
      return "gelesen";
    } catch (const base::IoError& e) {
      return e.what();
    }
  }

  kvtest::ScratchDir dir;
};

TEST_F(InstallationLoginFile, AMissingFileIsNoLogin) {
  EXPECT_EQ(base::ReadInstallationLogin(dir.Path("tovlogin.cfg")), std::nullopt);
}

TEST_F(InstallationLoginFile, ReadsEveryKeyAsWrittenToTheLinesEnd) {
  const std::string file = Write(U8(u8"# Anmeldung\r\n"
                                    u8"DEFAULT_USER=Müller\r\n"
                                    u8"sql_user = TOV\r\n"
                                    u8"SQL_PASSWORD= ge=heim \r\n"
                                    u8"\r\n"
                                    u8"MASTER_LOGIN=chef\r\n"
                                    u8"MASTER_HASH=$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA\r\n"
                                    u8"MASTER_IDENTITY=Chef vom Dienst;0201 1;0201 2;CH;x\r\n"
                                    u8"THINCLIENT_TOKEN= 0123456789abcdef=\r\n"
                                    u8"password_passes= 2\r\n"
                                    u8"PASSWORD_MEMORY=65536 \r\n"
                                    u8"KUENFTIG=egal\n"));
  const auto login = base::ReadInstallationLogin(file);
  ASSERT_TRUE(login);
  EXPECT_EQ(login->defaultUser, "M\xFCller");
  EXPECT_EQ(login->sqlUser, " TOV");
  EXPECT_EQ(login->sqlPassword, " ge=heim ");
  EXPECT_EQ(login->masterLogin, "chef");
  EXPECT_EQ(login->masterHash, "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA");
  EXPECT_EQ(login->masterIdentity.name, "Chef vom Dienst");
  EXPECT_EQ(login->masterIdentity.telephone, "0201 1");
  EXPECT_EQ(login->masterIdentity.telefax, "0201 2");
  EXPECT_EQ(login->masterIdentity.mark, "CH;x");
  EXPECT_EQ(login->thinClientToken, " 0123456789abcdef=");
  EXPECT_EQ(login->passwordPasses, " 2");
  EXPECT_EQ(login->passwordMemory, "65536 ");
}

TEST_F(InstallationLoginFile, TheDeliveredEmptyFileHasNoMasterLogin) {
  const auto login = base::ReadInstallationLogin(
      Write("DEFAULT_USER=\nSQL_USER=\nSQL_PASSWORD=\nMASTER_LOGIN=\nMASTER_HASH=\nMASTER_IDENTITY=\n"));
  ASSERT_TRUE(login);
  EXPECT_EQ(login->masterLogin, "");
  EXPECT_EQ(login->masterHash, "");
  EXPECT_EQ(login->masterIdentity.name, "");
  EXPECT_EQ(login->masterIdentity.mark, "");
}

TEST_F(InstallationLoginFile, OnlyTheOwnerMayHaveAnyPermission) {
  const struct {
    mode_t mode;
    const char* result;
  } cases[] = {
      {0600, "gelesen"},
      {0400, "gelesen"},
      {0700, "gelesen"},
      {0640, "(Modus 0640) und wird nicht gelesen; erlaubt ist höchstens 0600."},
      {0604, "(Modus 0604)"},
      {0620, "(Modus 0620)"},
      {0602, "(Modus 0602)"},
      {0666, "(Modus 0666)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::string file = Write("MASTER_LOGIN=chef\n", c.mode);
    EXPECT_NE(Refusal(file).find(c.result), std::string::npos) << Refusal(file);
  }
}

TEST_F(InstallationLoginFile, ALinkADirectoryAndAnotherUsersFileAreRefused) {
  const std::string target = dir.Write("echt.cfg", "MASTER_LOGIN=chef\n");
  chmod(target.c_str(), 0600);
  std::filesystem::create_symlink(target, dir.Path("tovlogin.cfg"));
  EXPECT_NE(Refusal(dir.Path("tovlogin.cfg")).find("ist ein symbolischer Verweis"), std::string::npos);
  dir.MakeDir("ordner");
  chmod(dir.Path("ordner").c_str(), 0700);
  EXPECT_NE(Refusal(dir.Path("ordner")).find("keine gewöhnliche Datei"), std::string::npos);
  if (geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to make";
  ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
  EXPECT_NE(Refusal(target).find("gehört nicht diesem Benutzer"), std::string::npos);
}

TEST_F(InstallationLoginFile, ALineWithoutEqualsIsNamedWithoutItsText) {
  const std::string file = Write("MASTER_LOGIN=chef\ngeheimes-passwort\n");
  const std::string refusal = Refusal(file);
  EXPECT_NE(refusal.find("\", Zeile 2: kein \"=\" in der Zeile."), std::string::npos) << refusal;
  EXPECT_EQ(refusal.find("geheim"), std::string::npos);
  EXPECT_NE(Refusal(Write(std::string(64 * 1024 + 1, '#'))).find("zu groß"), std::string::npos);
}

}  // namespace
