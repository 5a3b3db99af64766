#include "base/WinPath.h"

#include "base/Errors.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>

namespace {

using kvtest::U8;

// An installation on disk: two mapped drives, a Windows directory and one share.
class WinPathOnDisk : public ::testing::Test {
protected:
  void SetUp() override {
    dir.Write("c/TOV/TOV.INI");
    dir.Write("c/TOV/Daten/kunden.db");
    dir.MakeDir("d/Export");
    dir.Write("win/EFU_DIAL.INI");
    dir.Write("share/Tabellen/X.DB");
    dir.Write(U8(u8"c/Grüße/Übersicht.TXT"));
    dir.Write("root/TOV/TOV.INI");
    settings.installRoot = dir.Path("root");
    settings.drives = {{'C', dir.Path("c")}, {'D', dir.Path("d")}};
    settings.windowsDir = dir.Path("win");
    settings.shares = {{"SRV", "DATEN", dir.Path("share")}};
  }

  std::string Map(std::string_view winPath) const { return base::MapWinPath(winPath, settings); }

  kvtest::ScratchDir dir;
  base::WinPathSettings settings;
};

TEST_F(WinPathOnDisk, AbsolutePathsMapThroughTheirRoots) {
  struct Case {
    const char* windows;
    std::string native;  // relative to the scratch directory
  };
  const Case cases[] = {
      {"C:\\TOV\\TOV.INI", "c/TOV/TOV.INI"},
      {"c:\\tov\\tov.ini", "c/TOV/TOV.INI"},
      {"C:\\Tov\\Tov.Ini", "c/TOV/TOV.INI"},
      {"C:/TOV/tov.ini", "c/TOV/TOV.INI"},
      {"C:TOV\\TOV.INI", "c/TOV/TOV.INI"},
      {"\\TOV\\TOV.INI", "c/TOV/TOV.INI"},
      {"C:\\TOV\\DATEN\\KUNDEN.DB", "c/TOV/Daten/kunden.db"},
      {"d:\\EXPORT\\neu.txt", "d/Export/neu.txt"},
      {"E:\\TOV\\tov.ini", "root/TOV/TOV.INI"},
      {"%windir%\\efu_dial.ini", "win/EFU_DIAL.INI"},
      {"%WINDIR%\\TOVDIAL.NR", "win/TOVDIAL.NR"},
      {"C:\\WINDOWS\\efu_dial.ini", "win/EFU_DIAL.INI"},
      {"c:\\windows", "win"},
      {"C:\\WINDOWSX\\a.txt", "c/WINDOWSX/a.txt"},
      {"C:\\TOV\\..\\WINDOWS\\EFU_DIAL.INI", "win/EFU_DIAL.INI"},
      {"\\\\srv\\daten\\tabellen\\x.db", "share/Tabellen/X.DB"},
      {"\\\\SRV\\Daten", "share"},
      {"\\\\SRV\\Daten\\..\\..\\Tabellen", "share/Tabellen"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Map(c.windows), dir.Path(c.native)) << c.windows;
  }
}

TEST_F(WinPathOnDisk, DriveRowsMayUseEitherCase) {
  settings.drives['x'] = dir.Path("d");
  EXPECT_EQ(Map("X:\\EXPORT"), dir.Path("d/Export"));
  EXPECT_EQ(Map("x:\\export"), dir.Path("d/Export"));
}

TEST_F(WinPathOnDisk, DotsAndSeparatorsFoldLexically) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\TOV\\Daten\\..\\TOV.INI", "c/TOV/TOV.INI"},
      {"C:\\..\\..\\TOV\\TOV.INI", "c/TOV/TOV.INI"},
      {"C:\\TOV\\.\\daten\\.\\KUNDEN.DB", "c/TOV/Daten/kunden.db"},
      {"C:\\TOV\\\\\\TOV.INI", "c/TOV/TOV.INI"},
      {"C:\\TOV\\", "c/TOV"},
      {"C:\\tov\\\\", "c/TOV"},
      {"C:\\FEHLT\\..\\TOV", "c/TOV"},
  };
  for (const auto& [windows, native] : cases) EXPECT_EQ(Map(windows), dir.Path(native)) << windows;
  EXPECT_EQ(Map("C:\\"), dir.Path("c"));
  EXPECT_EQ(Map("C:"), dir.Path("c"));
}

TEST_F(WinPathOnDisk, UmlautsMatchWithoutRegardToCase) {
  EXPECT_EQ(Map("C:\\GRÜSSE\\x"), dir.Path(U8(u8"c/GRÜSSE/x")));  // "ß" has no upper-case partner
  EXPECT_EQ(Map("c:\\grüße\\übersicht.txt"), dir.Path(U8(u8"c/Grüße/Übersicht.TXT")));
  EXPECT_EQ(Map("C:\\GRüßE\\ÜBERSICHT.TXT"), dir.Path(U8(u8"c/Grüße/Übersicht.TXT")));
  // A name that does not exist reaches the disk as UTF-8.
  EXPECT_EQ(Map("C:\\TOV\\Größe.txt"), dir.Path(U8(u8"c/TOV/Größe.txt")));
}

TEST_F(WinPathOnDisk, MissingPartsKeepTheirSpelling) {
  EXPECT_EQ(Map("C:\\TOV\\Neu\\Datei.TXT"), dir.Path("c/TOV/Neu/Datei.TXT"));
  EXPECT_EQ(Map("c:\\tov\\tov.ini\\Unter"), dir.Path("c/TOV/TOV.INI/Unter"));
  EXPECT_EQ(Map("C:\\tov\\daten\\Neu.DB"), dir.Path("c/TOV/Daten/Neu.DB"));
}

TEST_F(WinPathOnDisk, AmongCaseVariantsTheExactSpellingWinsThenTheFirstByBytes) {
  dir.Write("v/tov.ini");
  dir.Write("v/Tov.ini");
  dir.Write("v/TOV.INI");
  settings.drives['V'] = dir.Path("v");
  EXPECT_EQ(Map("V:\\tov.ini"), dir.Path("v/tov.ini"));
  EXPECT_EQ(Map("V:\\Tov.ini"), dir.Path("v/Tov.ini"));
  EXPECT_EQ(Map("V:\\TOV.INI"), dir.Path("v/TOV.INI"));
  EXPECT_EQ(Map("V:\\tOV.iNI"), dir.Path("v/TOV.INI"));
}

TEST_F(WinPathOnDisk, NamesOutsideTheCodePageAreSkipped) {
  dir.Write("n/\xE4.txt");                   // Latin-1 byte, not UTF-8
  dir.Write(U8(u8"n/\u05D0.txt"));           // Hebrew letter
  dir.Write(U8(u8"n/Ä.txt"));
  settings.drives['N'] = dir.Path("n");
  EXPECT_EQ(Map("N:\\ä.TXT"), dir.Path(U8(u8"n/Ä.txt")));
  EXPECT_EQ(Map("N:\\?.txt"), dir.Path("n/?.txt"));
}

TEST_F(WinPathOnDisk, RelativePathsStayRelative) {
  char old[PATH_MAX];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir.Path("c").c_str()), 0);
  EXPECT_EQ(Map("tov\\tov.ini"), "TOV/TOV.INI");
  EXPECT_EQ(Map(".\\tov\\daten"), "TOV/Daten");
  EXPECT_EQ(Map("grüße\\ÜBERSICHT.txt"), U8(u8"Grüße/Übersicht.TXT"));
  EXPECT_EQ(Map("..\\d\\export"), "../d/Export");
  EXPECT_EQ(Map("tov\\..\\..\\D\\EXPORT\\"), "../d/Export");
  EXPECT_EQ(Map("neu.txt"), "neu.txt");
  EXPECT_EQ(Map("."), ".");
  ASSERT_EQ(chdir(old), 0);
}

TEST_F(WinPathOnDisk, NativeAbsolutePathsStayNative) {
  const std::string upper = dir.Path("C/tov/Tov.Ini");
  EXPECT_EQ(Map(upper), dir.Path("c/TOV/TOV.INI"));
  EXPECT_EQ(Map("/"), "/");
}

TEST_F(WinPathOnDisk, UnknownSharesFailWithTheNetworkPathMessage) {
  try {
    Map("\\\\andere\\daten\\x.db");
    FAIL() << "no error";
  } catch (const base::IoError& e) {
    EXPECT_STREQ(e.what(), "Der Netzwerkpfad \"\\\\andere\\daten\" wurde nicht gefunden.");
  }
  std::string error;
  EXPECT_FALSE(base::TryMapWinPath("\\\\SRV", settings, &error));
  EXPECT_EQ(error, "Der Netzwerkpfad \"\\\\SRV\" wurde nicht gefunden.");
  EXPECT_FALSE(base::TryMapWinPath("\\\\SRV\\andere\\x", settings));
}

TEST_F(WinPathOnDisk, AZeroByteIsRefused) {
  std::string error;
  EXPECT_FALSE(base::TryMapWinPath(std::string_view("C:\\TOV\0\\x", 9), settings, &error));
  EXPECT_EQ(error, "Ungültiger Dateiname: \"C:\\TOV\"");
  EXPECT_EQ(Map(""), "");
}

TEST_F(WinPathOnDisk, TheWindowsDirectoryDefaultsBelowTheInstallation) {
  settings.windowsDir.clear();
  EXPECT_EQ(Map("%windir%\\X.INI"), dir.Path("root/windows/X.INI"));
  settings.windowsDirName = "D:\\WinNT\\";
  EXPECT_EQ(base::WindowsDirectory(settings), "D:\\WinNT");
  EXPECT_EQ(Map("d:\\winnt\\X.INI"), dir.Path("root/windows/X.INI"));
  EXPECT_EQ(Map("C:\\WINDOWS\\X.INI"), dir.Path("c/WINDOWS/X.INI"));
}

TEST(WinPathSettings, TheProcessDefaultRootsAtTheExecutable) {
  const auto settings = base::CurrentWinPathSettings();
  EXPECT_EQ(settings->installRoot, std::filesystem::canonical("/proc/self/exe").parent_path().string());
  EXPECT_EQ(base::WindowsDirectory(), "C:\\WINDOWS");

  kvtest::ScratchDir dir;
  dir.Write("Tov.Ini");
  base::WinPathSettings mine;
  mine.installRoot = dir.Path();
  const auto before = base::CurrentWinPathSettings();
  base::SetWinPathSettings(mine);
  EXPECT_EQ(base::MapWinPath("C:\\TOV.INI"), dir.Path("Tov.Ini"));
  base::SetWinPathSettings(*before);
}

TEST(SameProgramName, ComparesWithoutExeCaseOrDirectory) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"kvwin32", "KVWIN32.EXE", true},
      {"kvwin32.exe", "kvwin32", true},
      {"KvWin32.Exe", "kvwin32.EXE", true},
      {"C:\\KV\\kvwin32.exe", "kvwin32", true},
      {"/opt/kv/kvwin32", "kvwin32.exe", true},
      {"KÄSE.EXE", "käse", true},
      {"kvwin32", "kvwin", false},
      {"tov", "kvwin32", false},
      {"kvwin32.exe.exe", "kvwin32", false},
      {"kvwin32.ex", "kvwin32", false},
      {".exe", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(base::SameProgramName(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(NativeToCp1252, TurnsUtf8NamesBackIntoTheCodePage) {
  EXPECT_EQ(base::NativeToCp1252(U8(u8"/tmp/Grüße")), "/tmp/Grüße");
  EXPECT_EQ(base::NativeToCp1252(U8(u8"/tmp/\u05D0")), "/tmp/?");
  EXPECT_EQ(base::NativeToCp1252("/tmp/\xE4"), "/tmp/\xE4");
}

}  // namespace

namespace {

TEST_F(WinPathOnDisk, NativePathsReadBackThroughTheLongestDrive) {
  struct Row {
    std::string native;
    std::string windows;
  };
  const Row rows[] = {
      {dir.Path("c/TOV/TOV.INI"), "C:\\TOV\\TOV.INI"},
      {dir.Path("c"), "C:\\"},
      {dir.Path("c") + "/", "C:\\"},
      {dir.Path("d/Export"), "D:\\Export"},
      {dir.Path("win/EFU_DIAL.INI"), "C:\\WINDOWS\\EFU_DIAL.INI"},
      {dir.Path("c") + U8(u8"/Grüße"), "C:\\Gr\xFC\xDF" "e"},
      // A directory that only begins like a drive's is no part of it; under no drive: native.
      {dir.Path("cc/x"), dir.Path("cc/x")},
      {"/usr/lib", "/usr/lib"},
  };
  for (const Row& row : rows) EXPECT_EQ(base::NativeToWinPath(row.native, settings), row.windows) << row.native;
  // What reads back maps to the same place.
  EXPECT_EQ(Map(base::NativeToWinPath(dir.Path("c/TOV/Daten/kunden.db"), settings)), dir.Path("c/TOV/Daten/kunden.db"));
}

TEST_F(WinPathOnDisk, TheInstallationRootStandsForTheDefaultDriveWithoutARow) {
  settings.drives.clear();
  EXPECT_EQ(base::NativeToWinPath(dir.Path("root/TOV/TOV.INI"), settings), "C:\\TOV\\TOV.INI");
}

TEST_F(WinPathOnDisk, ForwardSlashesNameAShareToo) {
  EXPECT_EQ(Map("//srv\\daten\\tabellen\\x.db"), dir.Path("share/Tabellen/X.DB"));
  EXPECT_THROW(Map("//fremd\\share\\x.db"), base::IoError);
}

}  // namespace
