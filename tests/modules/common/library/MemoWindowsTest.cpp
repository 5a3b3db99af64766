// The memo windows of the shared library while shown and afterwards: the test program loads
// a file into v_memo, calls the variant by name, and the script looks at the modal window; in
// the test program's installation on each driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibraryInstallation.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

using libtest::CallByName;

std::string LoadMemo(const std::string& file) { return "set var v_alpha2 " + file + "\nclick hauptmenue___b_laden\n"; }

// What the script sees of the memo form while it is shown, then its close button.
const char* const kMemoLook =
    "dump prop gl_memo_fenster Caption\ndump prop gl_memo_fenster Height\n"
    "dump prop gl_memo_fenster___v_fenstermemo Height\ndump prop gl_memo_fenster___v_fenstermemo ItemCount\n"
    "dump prop gl_memo_fenster___gl_b_memo_fenster Top\n"
    "dump prop gl_memo_fenster___gl_b_memo_fenster_drucken Top\n"
    "dump prop gl_memo_fenster___gl_b_memo_fenster_drucken Visible\n";
const char* const kMemoClose = "click gl_memo_fenster___gl_b_memo_fenster\n";

// The model's own size is 300 high, the memo 212, both buttons at 232.
std::string MemoLookExpected(const std::string& caption, int growth, bool printButton, int lines) {
  return "prop gl_memo_fenster Caption = " + caption + "\n" +
         "prop gl_memo_fenster Height = " + std::to_string(300 + growth) + "\n" +
         "prop gl_memo_fenster___v_fenstermemo Height = " + std::to_string(212 + growth) + "\n" +
         "prop gl_memo_fenster___v_fenstermemo ItemCount = " + std::to_string(lines) + "\n" +
         "prop gl_memo_fenster___gl_b_memo_fenster Top = " + std::to_string(232 + growth) + "\n" +
         "prop gl_memo_fenster___gl_b_memo_fenster_drucken Top = " + std::to_string(232 + growth) + "\n" +
         "prop gl_memo_fenster___gl_b_memo_fenster_drucken Visible = " + (printButton ? "True" : "False") + "\n";
}

class LibraryMemoWindows : public libtest::GlibInstallation {};

// Each variant shows its caption, print button and the larger size; the next window shows
// the model as it was (the test variant keeps the model's own caption and size).
TEST_P(LibraryMemoWindows, EachVariantWhileShownAndTheModelAfterwards) {
  kvtest::ScratchDir dir;
  const std::string lines = dir.Write("news.dcs", "Neu in dieser Version:\r\nDrucken der Liste\r\n");
  const std::string picture = dir.Path("news.png");
  const kvtest::ProgramRun run =
      Run(LoadMemo(lines) + CallByName("gl_memofensternews") + kMemoLook + "capture gl_memo_fenster " + picture + "\n" +
          kMemoClose + CallByName("gl_memofensterhilfe") + kMemoLook + kMemoClose + CallByName("gl_memofensterinfo") +
          kMemoLook + kMemoClose + CallByName("gl_memofenstertest") + kMemoLook + kMemoClose + "dump var v_zahl1\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, MemoLookExpected("Update - News", 200, true, 2) + MemoLookExpected("Hilfetafel", 200, true, 2) +
                            MemoLookExpected("Info", 200, false, 2) + MemoLookExpected("Informationen", 0, false, 2) +
                            "var v_zahl1 = 2\n");
  EXPECT_TRUE(kvtest::ScratchDir::Read(picture).starts_with("\x89PNG"));
}

// One line of one or two blanks is no text for the test variant, but the info window shows
// it; an empty list shows no window at all.
TEST_P(LibraryMemoWindows, BlankAndEmptyLists) {
  kvtest::ScratchDir dir;
  std::string script, expected;
  for (const char* blank : {" ", "  "}) {
    script += LoadMemo(dir.Write(std::string("blank") + std::to_string(std::string(blank).size()) + ".txt",
                                 std::string(blank) + "\r\n")) +
              CallByName("gl_memofenstertest") + "dump var v_zahl1\n" + CallByName("gl_memofensterinfo") + kMemoLook +
              kMemoClose;
    expected += "var v_zahl1 = 1\n" + MemoLookExpected("Info", 200, false, 1);
  }
  // Three blanks are text.
  script += LoadMemo(dir.Write("blank3.txt", "   \r\n")) + CallByName("gl_memofenstertest") + kMemoLook + kMemoClose;
  expected += MemoLookExpected("Informationen", 0, false, 1);
  script += LoadMemo(dir.Write("leer.txt", ""));
  for (const char* variant : {"gl_memofenstertest", "gl_memofensternews", "gl_memofensterhilfe", "gl_memofensterinfo"})
    script += CallByName(variant) + "dump var v_zahl1\n";
  for (int i = 0; i < 4; ++i) expected += "var v_zahl1 = 0\n";
  const kvtest::ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, expected);
}

// The print button saves the lines as TEMP.TXT of the local directory and hands that file
// to the word processor of TOV.INI (C:\OFFICE\WINWORD.EXE), which the program table sends to
// the recorder with the file's native path; the window closes.
TEST_P(LibraryMemoWindows, PrintGoesToTheWordProcessor) {
  kvtest::ScratchDir dir;
  const std::string lines = dir.Write("hilfe.txt", "F2 Suchen\r\nF5 Drucken\r\n");
  const kvtest::ProgramRun run =
      Run("dump var v_aliaslokal\ndump var v_winwordpfad\n" + LoadMemo(lines) + CallByName("gl_memofensterhilfe") +
          "click gl_memo_fenster___gl_b_memo_fenster_drucken\ndump var v_zahl1\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "var v_aliaslokal = C:\\\\LOKAL\\\\\nvar v_winwordpfad = C:\\\\OFFICE\\\\WINWORD.EXE\nvar v_zahl1 = 2\n");
  EXPECT_EQ(AwaitLogLines(1), std::vector<std::string>{"winword " + root + "/LOKAL/TEMP.TXT"});
  EXPECT_EQ(Read("LOKAL/TEMP.TXT"), "F2 Suchen\r\nF5 Drucken\r\n");
}

INSTANTIATE_TEST_SUITE_P(Drivers, LibraryMemoWindows, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
