// The local last-used file TOV-LTZ.INI and the table-name overrides of TOVDATEI.INI as they
// may come: CR LF line ends, no line end at the end, lines over 120 characters, NUL bytes,
// nothing at all, or a directory of that name. Each case is read by the system start run again
// from its own directory C:\FALL<n>\ (the exchange import's way to name the directory of
// TOV.INI), whose TOV.INI names the local directory C:\FALL<n>L holding the two files, so that
// one run goes over them all; the run writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "LibraryInstallation.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

struct FilesCase {
  std::string lastUsed;   // TOV-LTZ.INI
  std::string overrides;  // TOVDATEI.INI
  // What the case leaves: the captions of the customer, article and concept labels, then
  // PLZ_Datei's table name (PLZ_Datei is never opened, so any name may stand there).
  const char* kunde;
  const char* artikel;
  const char* konzept;
  std::string plzTable;
  bool directories = false;  // both files are directories of their names
};

// Every name below root with its size and time of change, but the local databases.
std::vector<std::string> FilesBelow(const std::string& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string line = entry.path().string();
    if (line.rfind(root + "/LOKAL/", 0) == 0) continue;
    if (entry.is_regular_file())
      line += " " + std::to_string(entry.file_size()) + " " +
              std::to_string(entry.last_write_time().time_since_epoch().count());
    files.push_back(line);
  }
  std::sort(files.begin(), files.end());
  return files;
}

class LibrarySettingsFiles : public libtest::GlibInstallation {
protected:
  void RunCases(const std::vector<FilesCase>& cases) {
    std::string script, expected;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const FilesCase& c = cases[i];
      const std::string name = "FALL" + std::to_string(i);
      fs::create_directories(root + "/" + name);
      fs::create_directories(root + "/" + name + "L");
      std::string settings = Settings();
      settings.replace(settings.find("C:\\LOKAL"), 8, "C:\\" + name + "L");
      Write(name + "/TOV.INI", settings);
      for (const auto& [file, text] : {std::pair{"TOV-LTZ.INI", c.lastUsed}, std::pair{"TOVDATEI.INI", c.overrides}}) {
        if (c.directories) fs::create_directories(root + "/" + name + "L/" + file);
        else Write(name + "L/" + file, text);
      }
      script += "set var v_hauptprogramm ZOR-IMPORT\nset var v_universal_alpha C:\\" + name + "\\\n" +
                libtest::CallByName("gl_ladesysteminidatei") +
                "dump prop gl_na_fenster___tv_ltz_kunde caption\ndump prop gl_na_fenster___tv_ltz_artikel caption\n"
                "dump prop gl_na_fenster___tv_ltz_konzept caption\ndump prop plz_datei tablename\n";
      expected += std::string("prop gl_na_fenster___tv_ltz_kunde caption = ") + c.kunde +
                  "\nprop gl_na_fenster___tv_ltz_artikel caption = " + c.artikel +
                  "\nprop gl_na_fenster___tv_ltz_konzept caption = " + c.konzept +
                  "\nprop plz_datei tablename = " + c.plzTable + "\n";
    }
    const std::vector<std::string> before = FilesBelow(root);
    const kvtest::ProgramRun run = Run(script);
    ASSERT_EQ(run.status, 0) << run.errors << run.output;
    EXPECT_EQ(run.output, expected);
    EXPECT_EQ(FilesBelow(root), before);  // nothing written
  }
};

// Bytes with NUL among them.
template <std::size_t N>
std::string WithNul(const char (&text)[N]) {
  return std::string(text, N - 1);
}

TEST_P(LibrarySettingsFiles, BadFilesAreReadAsFarAsTheyGoAndCutAtSixty) {
  const std::string long60 = std::string(55, 'k') + "ENDE-";  // the first 60 of a line's value
  const std::string z58(58, 'z');                              // 60 cut, then the two blanks trimmed
  const std::vector<FilesCase> cases = {
      // The later last-used line wins, only the first override counts; captions as typed,
      // table names upper-cased.
      {"Kunde=  K-0  \r\nKONZEPT=KO-0\r\nKUNDE=K-0b\r\n", "plz_datei=plz_null\r\nPLZ_Datei=ZWEITE\r\n", "K-0b", "",
       "KO-0", "PLZ_NULL"},
      // No line end at the end; the eight labels are cleared first, the concept's is kept.
      {"ARTIKEL=A-1", "PLZ_Datei=PLZ_EINS", "", "A-1", "KO-0", "PLZ_EINS"},
      {"KUNDE=" + long60 + "HINTER-SECHZIG-" + std::string(80, 'x') + "\r\nKONZEPT=  " + std::string(70, 'z') + "\r\n",
       "PLZ_Datei=" + std::string(57, 'p') + "END" + std::string(90, 'q') + "\r\n", long60.c_str(), "", z58.c_str(),
       std::string(57, 'P') + "END"},
      // A NUL byte ends its line's text; the next line still counts.
      {WithNul("KUNDE=ab\0cd\r\nARTIKEL=A-3\r\n"), WithNul("PLZ_Datei=PL\0Z\r\nPLZ_Datei=DANACH\r\n"), "ab", "A-3",
       z58.c_str(), "PL"},
      // Empty files: nothing applies, the override of before stays.
      {"", "", "", "", z58.c_str(), "PL"},
      // A directory is no file.
      {"", "", "", "", z58.c_str(), "PL", true},
  };
  RunCases(cases);
}

INSTANTIATE_TEST_SUITE_P(Drivers, LibrarySettingsFiles, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
