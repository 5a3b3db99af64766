// The library's test programs as the first program of a run in a scratch installation
// (support/ScratchInstallation.h), once on SQLite and once on the Firebird test server, whose
// login reaches the program only through the installation's tovlogin.cfg: the program runs
// the system start, then gl_opendatabase. kvwin32.cfg's program table sends the opener, the
// shell's START and the word processor to one recording script, which writes its tag and
// arguments as one line of starts.log; "rec.exe" in the installation records as "rec".
#pragma once

#include <gtest/gtest.h>


#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/AwaitFile.h"
#include "support/ProgramRun.h"
#include "support/ScratchInstallation.h"

namespace libtest {

// The steps that call one library procedure by name through the test program's button.
inline std::string CallByName(const std::string& procedure) {
  return "set text hauptmenue___e_aufruf " + procedure + "\nclick hauptmenue___b_aufruf\n";
}

class LibraryInstallation : public kvtest::ScratchInstallation {
protected:
  // The installation with `program` as its tov; false when the driver is skipped or failed.
  bool Install(const std::string& program) {
    if (!SetUpInstallation("kvglib-", program, KV_DATABASE_ROWS)) return false;
    WriteLogin("DEFAULT_USER=\n");
    Write("TOV.INI", Settings());
    log = root + "/starts.log";
    const std::string recorder = root + "/rec.sh";
    // One write per line: starts running at once never mix their lines.
    Write("rec.sh", "#!/bin/sh\nline=\"$1\"; shift\nfor a in \"$@\"; do line=\"$line $a\"; done\n"
                    "printf '%s\\n' \"$line\" >> \"" + log + "\"\n");
    Write("rec.exe", "#!/bin/sh\nexec \"" + recorder + "\" rec \"$@\"\n");
    for (const char* file : {"rec.sh", "rec.exe"})
      std::filesystem::permissions(root + "/" + file, std::filesystem::perms::owner_all);
    Write("kvwin32.cfg", "[DRIVES]\nC=.\n[WINDOWS]\nNAME=C:\\WINDOWS\nPATH=windows\n[PROGRAMS]\nOEFFNER.EXE=" +
                             recorder + " oeffner\nSTART=" + recorder + " start\nWINWORD.EXE=" + recorder +
                             " winword\n");
    return true;
  }

  kvtest::ProgramRun Run(const std::string& script) const { return RunInstalled(script); }

  // The finished lines of the log, sorted.
  std::vector<std::string> LogLines() const { return kvtest::FinishedLogLines(log); }

  // The started programs run on their own: wait until count lines stand in the log.
  std::vector<std::string> AwaitLogLines(std::size_t count) const { return kvtest::AwaitLogLines(log, count); }

  std::string log;
};

// The test program "glib" as the installation's tov.
class GlibInstallation : public LibraryInstallation {
protected:
  void SetUp() override { Install(KV_GLIB); }
};

}  // namespace libtest

