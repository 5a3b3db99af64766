// The memo windows of the shared library while shown and afterwards: the test program loads
// a file into v_memo, calls the variant by name, and the script looks at the modal window.
#include <gtest/gtest.h>

#include <string>

#include "support/AwaitFile.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

std::string MemoCall(const std::string& procedure) {
  return "set text hauptmenue___e_aufruf " + procedure + "\nclick hauptmenue___b_aufruf\n";
}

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

// Each variant shows its caption, print button and the larger size; the next window shows
// the model as it was (the test variant keeps the model's own caption and size).
TEST(LibraryMemoWindows, EachVariantWhileShownAndTheModelAfterwards) {
  kvtest::ScratchDir dir;
  const std::string lines = dir.Write("news.dcs", "Neu in dieser Version:\r\nDrucken der Liste\r\n");
  const std::string picture = dir.Path("news.png");
  const kvtest::ProgramRun run = kvtest::RunProgram(
      KV_GLIB, LoadMemo(lines) + MemoCall("gl_memofensternews") + kMemoLook + "capture gl_memo_fenster " + picture +
                   "\n" + kMemoClose + MemoCall("gl_memofensterhilfe") + kMemoLook + kMemoClose +
                   MemoCall("gl_memofensterinfo") + kMemoLook + kMemoClose + MemoCall("gl_memofenstertest") +
                   kMemoLook + kMemoClose + "dump var v_zahl1\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, MemoLookExpected("Update - News", 200, true, 2) + MemoLookExpected("Hilfetafel", 200, true, 2) +
                            MemoLookExpected("Info", 200, false, 2) + MemoLookExpected("Informationen", 0, false, 2) +
                            "var v_zahl1 = 2\n");
  EXPECT_TRUE(kvtest::ScratchDir::Read(picture).starts_with("\x89PNG"));
}

// One line of one or two blanks is no text for the test variant, but the info window shows
// it; an empty list shows no window at all.
TEST(LibraryMemoWindows, BlankAndEmptyLists) {
  kvtest::ScratchDir dir;
  std::string script, expected;
  for (const char* blank : {" ", "  "}) {
    script += LoadMemo(dir.Write(std::string("blank") + std::to_string(std::string(blank).size()) + ".txt",
                                 std::string(blank) + "\r\n")) +
              MemoCall("gl_memofenstertest") + "dump var v_zahl1\n" + MemoCall("gl_memofensterinfo") + kMemoLook +
              kMemoClose;
    expected += "var v_zahl1 = 1\n" + MemoLookExpected("Info", 200, false, 1);
  }
  // Three blanks are text.
  script += LoadMemo(dir.Write("blank3.txt", "   \r\n")) + MemoCall("gl_memofenstertest") + kMemoLook + kMemoClose;
  expected += MemoLookExpected("Informationen", 0, false, 1);
  script += LoadMemo(dir.Write("leer.txt", ""));
  for (const char* variant : {"gl_memofenstertest", "gl_memofensternews", "gl_memofensterhilfe", "gl_memofensterinfo"})
    script += MemoCall(variant) + "dump var v_zahl1\n";
  for (int i = 0; i < 4; ++i) expected += "var v_zahl1 = 0\n";
  const kvtest::ProgramRun run = kvtest::RunProgram(KV_GLIB, script);
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, expected);
}

// The print button saves the lines as TEMP.TXT of the local directory and hands that file
// to the word processor; the window closes.
TEST(LibraryMemoWindows, PrintGoesToTheWordProcessor) {
  kvtest::ScratchDir dir;
  const std::string lines = dir.Write("hilfe.txt", "F2 Suchen\r\nF5 Drucken\r\n");
  const std::string log = dir.Path("winword.log");
  const std::string recorder =
      dir.Write("winword", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + log + ".neu\"\nmv \"" + log + ".neu\" \"" + log + "\"\n");
  std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
  const kvtest::ProgramRun run = kvtest::RunProgram(
      KV_GLIB, "set var v_aliaslokal " + dir.Path() + "/\nset var v_winwordpfad " + recorder + "\n" + LoadMemo(lines) +
                   MemoCall("gl_memofensterhilfe") + "click gl_memo_fenster___gl_b_memo_fenster_drucken\n"
                   "dump var v_zahl1\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "var v_zahl1 = 2\n");
  ASSERT_TRUE(kvtest::AwaitFile(log));
  EXPECT_EQ(kvtest::ScratchDir::Read(log), dir.Path("TEMP.TXT") + "\n");
  EXPECT_EQ(kvtest::ScratchDir::Read(dir.Path("TEMP.TXT")), "F2 Suchen\r\nF5 Drucken\r\n");
}

}  // namespace
