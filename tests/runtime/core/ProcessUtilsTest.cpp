#include "core/ProcessUtils.h"

#include "base/Errors.h"
#include "base/TempFiles.h"
#include "base/WinPath.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Drive C is a scratch directory for every case.
class ProcessUtilsOnDisk : public ::testing::Test {
protected:
  void SetUp() override {
    saved = base::CurrentWinPathSettings();
    base::WinPathSettings paths;
    paths.installRoot = dir.Path();
    base::SetWinPathSettings(paths);
  }
  void TearDown() override {
    base::SetWinPathSettings(*saved);
    kv::SetDeveloperMarkerFile("");
  }

  kvtest::ScratchDir dir;
  std::shared_ptr<const base::WinPathSettings> saved;
};

std::string ErrorOf(void (*copy)(std::string_view, std::string_view), std::string_view a, std::string_view b) {
  try {
    copy(a, b);
  } catch (const base::IoError& e) {
    return e.what();
  }
  return "";
}

TEST_F(ProcessUtilsOnDisk, CopyFileByStreamCopiesEveryByte) {
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7 % 256);  // zero bytes, past one buffer
  dir.Write("Daten/Quelle.BIN", bytes);
  kv::CopyFileByStream("c:\\daten\\quelle.bin", "C:\\Daten\\Ziel.bin");
  EXPECT_EQ(kvtest::ScratchDir::Read(dir.Path("Daten/Ziel.bin")), bytes);
}

TEST_F(ProcessUtilsOnDisk, CopyFileByStreamReplacesALongerTarget) {
  dir.Write("a.txt", "kurz");
  dir.Write("B.TXT", "ein viel längerer alter Inhalt");
  kv::CopyFileByStream("C:\\A.TXT", "C:\\b.txt");
  EXPECT_EQ(kvtest::ScratchDir::Read(dir.Path("B.TXT")), "kurz");
  EXPECT_FALSE(fs::exists(dir.Path("b.txt")));
}

TEST_F(ProcessUtilsOnDisk, AMissingSourceDoesNothing) {
  kv::CopyFileByStream("C:\\FEHLT.TXT", "C:\\ZIEL.TXT");
  dir.MakeDir("Ordner");
  kv::CopyFileByStream("C:\\ORDNER", "C:\\ZIEL.TXT");
  kv::CopyFileByStream("\\\\srv\\unbekannt\\x.txt", "C:\\ZIEL.TXT");
  EXPECT_FALSE(fs::exists(dir.Path("ZIEL.TXT")));
}

TEST_F(ProcessUtilsOnDisk, ATargetThatCannotBeCreatedRaisesTheStreamError) {
  dir.Write("a.txt", "inhalt");
  EXPECT_EQ(ErrorOf(kv::CopyFileByStream, "C:\\A.TXT", "C:\\FEHLT\\B.TXT"),
            "Datei C:\\FEHLT\\B.TXT kann nicht erstellt werden");
  dir.MakeDir("Ordner");
  EXPECT_EQ(ErrorOf(kv::CopyFileByStream, "C:\\A.TXT", "C:\\ordner"), "Datei C:\\ordner kann nicht erstellt werden");
  EXPECT_EQ(ErrorOf(kv::CopyFileByStream, "C:\\A.TXT", "\\\\srv\\x\\b.txt"),
            "Datei \\\\srv\\x\\b.txt kann nicht erstellt werden");
}

TEST_F(ProcessUtilsOnDisk, ASourceThatCannotBeOpenedRaisesTheStreamError) {
  // A socket exists but opens for nobody, not even for root.
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string path = dir.Path("Kanal");
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  path.copy(addr.sun_path, path.size());
  ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  EXPECT_EQ(ErrorOf(kv::CopyFileByStream, "C:\\KANAL", "C:\\ZIEL.TXT"), "Datei C:\\KANAL kann nicht geöffnet werden");
  EXPECT_FALSE(fs::exists(dir.Path("ZIEL.TXT")));
  close(sock);
}

TEST_F(ProcessUtilsOnDisk, CopyingAFileOntoItselfKeepsItsBytes) {
  dir.Write("Liste.TXT", "wertvoll");
  EXPECT_EQ(ErrorOf(kv::CopyFileByStream, "C:\\Liste.TXT", "c:\\LISTE.txt"),
            "Datei c:\\LISTE.txt kann nicht erstellt werden");
  fs::create_hard_link(dir.Path("Liste.TXT"), dir.Path("zweiter.txt"));
  EXPECT_THROW(kv::CopyFileByStream("C:\\zweiter.txt", "C:\\liste.txt"), base::IoError);
  EXPECT_EQ(kvtest::ScratchDir::Read(dir.Path("Liste.TXT")), "wertvoll");
}

TEST_F(ProcessUtilsOnDisk, RunProgramAndWaitWaitsForTheEnd) {
  const std::string script = dir.Write("SPAET.EXE", "#!/bin/sh\nsleep 0.2\necho fertig > \"$1\"\nexit 3\n");
  chmod(script.c_str(), 0755);
  std::string failure = "unverändert";
  // Arguments reach our own scripts as written, so this one gets a native name.
  EXPECT_TRUE(kv::RunProgramAndWait("C:\\spaet.exe " + dir.Path("ERGEBNIS.TXT"), "", false, &failure));
  // The program wrote its file before it ended, so the file is there when the call returns.
  EXPECT_EQ(kvtest::ScratchDir::Read(dir.Path("ERGEBNIS.TXT")), "fertig\n");
  EXPECT_EQ(failure, "unverändert");
}

TEST_F(ProcessUtilsOnDisk, AProgramThatCannotStartReturnsAtOnceAndSaysSo) {
  std::string failure;
  EXPECT_FALSE(kv::RunProgramAndWait("C:\\FEHLT.EXE", "", true, &failure));
  EXPECT_EQ(failure, "Das Programm \"C:\\FEHLT.EXE\" kann nicht gestartet werden: "
                     "Das System kann die angegebene Datei nicht finden.");
  EXPECT_FALSE(kv::RunProgramAndWait("C:\\FEHLT.EXE", "", false));
}

TEST_F(ProcessUtilsOnDisk, TheDeveloperMarkerShowsEveryStartedProgram) {
  EXPECT_TRUE(kv::ProgramWindowShown(true));
  EXPECT_FALSE(kv::ProgramWindowShown(false));
  kv::SetDeveloperMarkerFile("C:\\ENTWICKLER.TXT");
  EXPECT_FALSE(kv::ProgramWindowShown(false));
  dir.Write("entwickler.txt");
  EXPECT_TRUE(kv::ProgramWindowShown(false));
}

TEST(ProcessUtils, MakeTempFileNameNamesANewEmptyFileInTheRunsDirectory) {
  const std::string a = kv::MakeTempFileName();
  const std::string b = kv::MakeTempFileName();
  EXPECT_NE(a, b);
  EXPECT_EQ(fs::path(a).parent_path().string(), base::NativeToCp1252(base::RunTempDirectory()));
  EXPECT_EQ(fs::file_size(a), 0u);
  // The name goes back through the path mapping unchanged.
  EXPECT_EQ(base::MapWinPath(a), a);
}

TEST(ProcessUtils, BusyWaitLastsAtLeastTheGivenTime) {
  const auto start = std::chrono::steady_clock::now();
  kv::BusyWait(30);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
  kv::BusyWait(0);
  kv::BusyWait(-5);
}

}  // namespace
