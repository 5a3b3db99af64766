#include "base/Registry.h"

#include "base/Errors.h"
#include "base/WinPath.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class Registry : public ::testing::Test {
protected:
  void SetUp() override { base::SetRegistryFile(dir.Path("registry/tester.reg")); }
  void TearDown() override { base::SetRegistryFile({}); }

  std::string FileText() const {
    std::ifstream in(dir.Path("registry/tester.reg"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static std::string ErrorOf(std::string_view key, std::string_view name) {
    try {
      (void)base::ReadRegString(base::RegRoot::CurrentUser, key, name);
    } catch (const base::IoError& e) {
      return e.what();
    }
    return "nothing raised";
  }

  kvtest::ScratchDir dir;
};

TEST_F(Registry, AWrittenValueReadsBackUnderEverySpellingOfItsKey) {
  base::WriteRegString(base::RegRoot::CurrentUser, "Software\\TOV\\Pfade", "Daten", "C:\\TOV\\DATEN");
  EXPECT_EQ(base::ReadRegString(base::RegRoot::CurrentUser, "\\software\\\\tov\\PFADE\\", "daten"), "C:\\TOV\\DATEN");
  base::WriteRegString(base::RegRoot::CurrentUser, "software\\tov\\pfade", "DATEN", "D:\\");
  EXPECT_EQ(base::ReadRegString(base::RegRoot::CurrentUser, "Software\\TOV\\Pfade", "Daten"), "D:\\");
  EXPECT_EQ(FileText(), "; Registrierung dieses Benutzers\r\n[HKEY_CURRENT_USER\\Software\\TOV\\Pfade]\r\nDaten=D:\\\\\r\n");
}

TEST_F(Registry, RootsAreKeptApartAndUnknownRootNamesMeanTheCurrentUser) {
  base::WriteRegString(base::RegRoot::LocalMachine, "Software\\TOV", "Wert", "Maschine");
  base::WriteRegString(base::RegRoot::CurrentUser, "Software\\TOV", "Wert", "Benutzer");
  EXPECT_EQ(base::ReadRegString(base::RegRootOfName("hkey_local_machine"), "Software\\TOV", "Wert"), "Maschine");
  EXPECT_EQ(base::ReadRegString(base::RegRootOfName("HKLM"), "Software\\TOV", "Wert"), "Benutzer");
  EXPECT_EQ(base::RegRootName(base::RegRootOfName("HKEY_CURRENT_CONFIG")), "HKEY_CURRENT_CONFIG");
}

TEST_F(Registry, NamesAndValuesWithSeparatorsAndLineBreaksSurvive) {
  const std::string name = "a=b\\c";
  const std::string value = "Zeile 1\r\nZeile=2 \\ [x]";
  base::WriteRegString(base::RegRoot::CurrentUser, "K", name, value);
  base::WriteRegString(base::RegRoot::CurrentUser, "K", "", "Standard");
  EXPECT_EQ(base::ReadRegString(base::RegRoot::CurrentUser, "K", name), value);
  EXPECT_EQ(base::ReadRegString(base::RegRoot::CurrentUser, "K", ""), "Standard");
}

TEST_F(Registry, AMissingKeyOrValueRaisesAndReadingCreatesNothing) {
  EXPECT_EQ(ErrorOf("Software\\Fehlt", "Wert"), "Registrierungsschlüssel \"HKEY_CURRENT_USER\\Software\\Fehlt\" existiert nicht");
  EXPECT_FALSE(std::filesystem::exists(dir.Path("registry/tester.reg")));
  base::WriteRegString(base::RegRoot::CurrentUser, "Software", "Da", "1");
  EXPECT_EQ(ErrorOf("Software", "Fehlt"), "Registrierungswert \"Fehlt\" existiert nicht");
}

TEST_F(Registry, TheFileIsTheUsersAlone) {
  base::WriteRegString(base::RegRoot::CurrentUser, "K", "N", "V");
  struct stat st {};
  ASSERT_EQ(stat(dir.Path("registry/tester.reg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(dir.Path("registry").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(RegistryDefault, LiesInTheInstallationUnderTheUsersName) {
  base::SetRegistryFile({});
  const std::string file = base::RegistryFile();
  EXPECT_EQ(file.rfind(base::CurrentWinPathSettings()->installRoot + "/registry/", 0), 0u) << file;
  EXPECT_TRUE(file.ends_with(".reg"));
}

}  // namespace
