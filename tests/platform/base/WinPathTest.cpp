#include "base/WinPath.h"

#include "base/Errors.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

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

// A name mapped again under the process's settings after the disk changed maps as it would
// the first time: the kept spelling of the first mapping must not outlive what made it so.
class WinPathMappedAgain : public ::testing::Test {
protected:
  void SetUp() override {
    previous = base::CurrentWinPathSettings();
    UseDrive('C', dir.Path("c"));
  }
  void TearDown() override { base::SetWinPathSettings(*previous); }

  void UseDrive(char letter, const std::string& native) const {
    base::WinPathSettings s;
    s.installRoot = dir.Path("root");
    s.drives = {{letter, native}};
    base::SetWinPathSettings(s);
  }

  kvtest::ScratchDir dir;
  std::shared_ptr<const base::WinPathSettings> previous;
};

TEST_F(WinPathMappedAgain, FollowsTheDiskAndTheSettings) {
  namespace fs = std::filesystem;
  using Kind = base::WinPathKind;
  const struct Case {
    const char* what;
    std::vector<const char*> files;  // below the scratch directory
    const char* windows;
    std::function<void(const kvtest::ScratchDir&)> change;
    const char* native;  // below the scratch directory
    Kind kind;
  } cases[] = {
      {"unchanged", {"c/TOV/LIEFBED.TXT"}, "C:\\TOV\\LIEFBED.TXT", [](const auto&) {}, "c/TOV/LIEFBED.TXT", Kind::File},
      {"removed", {"c/TOV/LIEFBED.TXT"}, "C:\\TOV\\LIEFBED.TXT",
       [](const auto& d) { fs::remove(d.Path("c/TOV/LIEFBED.TXT")); }, "c/TOV/LIEFBED.TXT", Kind::Unknown},
      {"renamed to another case", {"c/TOV/LIEFBED.TXT"}, "C:\\TOV\\LIEFBED.TXT",
       [](const auto& d) { fs::rename(d.Path("c/TOV/LIEFBED.TXT"), d.Path("c/TOV/Liefbed.txt")); },
       "c/TOV/Liefbed.txt", Kind::Unknown},
      {"its folder renamed to another case", {"c/TOV/LIEFBED.TXT"}, "C:\\TOV\\LIEFBED.TXT",
       [](const auto& d) { fs::rename(d.Path("c/TOV"), d.Path("c/tov")); }, "c/tov/LIEFBED.TXT", Kind::Unknown},
      {"another spelling beside it", {"c/TOV/LIEFBED.TXT"}, "C:\\TOV\\LIEFBED.TXT",
       [](const auto& d) { d.Write("c/TOV/Liefbed.txt"); }, "c/TOV/LIEFBED.TXT", Kind::File},
      {"its own spelling beside the one found", {"c/TOV/LIEFBED.TXT"}, "C:\\TOV\\liefbed.txt",
       [](const auto& d) { d.Write("c/TOV/liefbed.txt"); }, "c/TOV/liefbed.txt", Kind::File},
      {"its own spelling above the one found", {"c/TOV/LIEFBED.TXT"}, "C:\\Tov\\LIEFBED.TXT",
       [](const auto& d) { d.MakeDir("c/Tov"); }, "c/Tov/LIEFBED.TXT", Kind::Unknown},
      {"a spelling first by bytes beside the one found", {"c/TOV/liefbed.TXT"}, "C:\\TOV\\Liefbed.txt",
       [](const auto& d) { d.Write("c/TOV/LIEFBED.TXT"); }, "c/TOV/LIEFBED.TXT", Kind::Unknown},
      {"a folder where the file was", {"c/TOV/LIEFBED.TXT"}, "C:\\TOV\\LIEFBED.TXT",
       [](const auto& d) {
         fs::remove(d.Path("c/TOV/LIEFBED.TXT"));
         d.MakeDir("c/TOV/LIEFBED.TXT");
       },
       "c/TOV/LIEFBED.TXT", Kind::Directory},
      {"a file where the folder was", {"c/TOV/Daten/x.db"}, "C:\\TOV\\Daten",
       [](const auto& d) {
         fs::remove_all(d.Path("c/TOV/Daten"));
         d.Write("c/TOV/Daten");
       },
       "c/TOV/Daten", Kind::File},
      {"created", {}, "C:\\TOV\\NEU.TXT", [](const auto& d) { d.Write("c/TOV/NEU.TXT"); }, "c/TOV/NEU.TXT",
       Kind::File},
      {"the drive mapped to another folder", {"c/TOV/LIEFBED.TXT", "e/TOV/LIEFBED.TXT"}, "C:\\TOV\\LIEFBED.TXT",
       [this](const auto& d) { UseDrive('C', d.Path("e")); }, "e/TOV/LIEFBED.TXT", Kind::File},
  };
  base::MappedWinPath reused;  // filled by one case after another
  for (const Case& c : cases) {
    fs::remove_all(dir.Path("c"));
    fs::remove_all(dir.Path("e"));
    UseDrive('C', dir.Path("c"));
    for (const char* file : c.files) dir.Write(file);
    const base::MappedWinPath first = base::MapWinPathWithKind(c.windows);
    EXPECT_EQ(base::MapWinPathWithKind(c.windows).native, first.native) << c.what;
    c.change(dir);
    const base::MappedWinPath again = base::MapWinPathWithKind(c.windows);
    EXPECT_EQ(again.native, dir.Path(c.native)) << c.what;
    EXPECT_EQ(again.native, base::MapWinPath(c.windows, *base::CurrentWinPathSettings())) << c.what;
    EXPECT_EQ(again.kind, c.kind) << c.what;
    struct stat st {};
    if (c.kind != Kind::Unknown) {
      ASSERT_EQ(lstat(again.native.c_str(), &st), 0) << c.what;
      EXPECT_EQ(again.status.st_ino, st.st_ino) << c.what;
      EXPECT_EQ(again.status.st_mode, st.st_mode) << c.what;
    }
    base::MapWinPathWithKind(c.windows, reused);
    EXPECT_EQ(reused.native, again.native) << c.what;
    EXPECT_EQ(reused.kind, again.kind) << c.what;
    EXPECT_EQ(reused.status.st_ino, again.status.st_ino) << c.what;
    EXPECT_EQ(reused.status.st_mode, again.status.st_mode) << c.what;
  }
}

// A thread that mapped a name before the settings changed on another maps it anew after.
TEST_F(WinPathMappedAgain, SettingsSetOnOneThreadHoldOnAnother) {
  dir.Write("c/TOV/LIEFBED.TXT");
  dir.Write("e/TOV/LIEFBED.TXT");
  std::promise<void> mapped, changed;
  std::string before, after;
  std::thread other([&] {
    base::MapWinPathWithKind("C:\\TOV\\LIEFBED.TXT");
    before = base::MapWinPathWithKind("C:\\TOV\\LIEFBED.TXT").native;
    mapped.set_value();
    changed.get_future().wait();
    after = base::MapWinPathWithKind("C:\\TOV\\LIEFBED.TXT").native;
  });
  mapped.get_future().wait();
  EXPECT_EQ(base::MapWinPathWithKind("C:\\TOV\\LIEFBED.TXT").native, dir.Path("c/TOV/LIEFBED.TXT"));
  UseDrive('C', dir.Path("e"));
  changed.set_value();
  other.join();
  EXPECT_EQ(before, dir.Path("c/TOV/LIEFBED.TXT"));
  EXPECT_EQ(after, dir.Path("e/TOV/LIEFBED.TXT"));
  EXPECT_EQ(base::MapWinPathWithKind("C:\\TOV\\LIEFBED.TXT").native, dir.Path("e/TOV/LIEFBED.TXT"));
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
