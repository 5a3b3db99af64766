// The lookup-list editor through its callers' pattern (language choice, FA-VER-<letter>.TAB,
// the edited lines into the caller's combo box): OK saves the list read at activation,
// cancel leaves it, and empty, binary, huge and missing lists load without harm.
#include <filesystem>
#include <string>

#include "DialogFixture.h"

namespace {

using dialogtest::FileText;
using dialogtest::WriteFile;

class LookupList : public dialogtest::DialogProgram {
protected:
  std::string List(const char* name) const { return dir + "/" + name; }
};

const std::string kEnglish = "Free house\r\nEx works\r\n";

// The name in v_alpha1 at OK time does not matter: the list read at activation is saved.
TEST_P(LookupList, OkSavesTheListReadAtActivation) {
  WriteFile(List("FA-VER-E.TAB"), kEnglish);
  const kvtest::ProgramRun run = Run(
      "click dialoge_main___b_tabelle\nselect gl_sprachenauswahl___gl_rg_sprachenauswahl 1\n"
      "dump prop gl_memo_tabelle Caption\ndump prop gl_memo_tabelle___gl_tabellenmemo Lines\ndump var v_wahl\n"
      "set var v_alpha1 ANDERE.TAB\nset text gl_memo_tabelle___gl_tabellenmemo Carriage paid\n"
      "click gl_memo_tabelle___gl_b_memotabelle_ok\ndump var v_wahl\ndump prop dialoge_main___cb_tabelle Items\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "prop gl_memo_tabelle Caption =  Versandbedingungen des Auftragswesens (Englisch)\n"
                        "prop gl_memo_tabelle___gl_tabellenmemo Lines = Free house\\r\\nEx works\\r\\n\n"
                        "var v_wahl = Falsch\nvar v_wahl = Wahr\n"
                        "prop dialoge_main___cb_tabelle Items = Carriage paid\\r\\n\n");
  EXPECT_EQ(FileText(List("FA-VER-E.TAB")), "Carriage paid\r\n");
  EXPECT_FALSE(std::filesystem::exists(List("ANDERE.TAB")));
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos) << entry.path();
}

// Cancel and the close box leave the file and v_wahl false; the caller's combo stays empty.
TEST_P(LookupList, CancelLeavesTheList) {
  WriteFile(List("FA-VER-D.TAB"), "Frei Haus\r\n");
  for (const char* end : {"click gl_memo_tabelle___g_b_memotabelle_abbruch\n", "close gl_memo_tabelle\n"}) {
    const kvtest::ProgramRun run =
        Run(std::string("set var v_wahl Wahr\nclick dialoge_main___b_tabelle\n"
                        "click gl_sprachenauswahl___gl_b_sprachenauswahl_ok\n"
                        "set text gl_memo_tabelle___gl_tabellenmemo Unfrei\n") +
            end + "dump var v_wahl\ndump prop dialoge_main___cb_tabelle ItemCount\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "var v_wahl = Falsch\nprop dialoge_main___cb_tabelle ItemCount = 0\n") << end;
    EXPECT_EQ(FileText(List("FA-VER-D.TAB")), "Frei Haus\r\n");
  }
}

// Outside bytes: an empty list, bytes of every value, one huge list; each loads, cancel
// leaves it byte for byte (the French list), and OK writes the lines the memo holds (the
// Dutch list, the same bytes).
TEST_P(LookupList, BadListsLoadWithoutHarm) {
  std::string binary;
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  binary += "\rcr only\n\nlf only";
  std::string huge;
  for (int i = 0; i < 20000; ++i) huge += "Versandbedingung Nummer " + std::to_string(i) + "\r\n";
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {{"leer", ""}, {"binaer", binary}, {"gross", huge}};
  const auto choose = [](int language) {
    return "click dialoge_main___b_tabelle\nselect gl_sprachenauswahl___gl_rg_sprachenauswahl " +
           std::to_string(language) + "\ndump prop gl_memo_tabelle___gl_tabellenmemo ItemCount\n";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(List("FA-VER-F.TAB"), c.bytes);
    WriteFile(List("FA-VER-N.TAB"), c.bytes);
    const kvtest::ProgramRun run =
        Run(choose(2) + "click gl_memo_tabelle___g_b_memotabelle_abbruch\ndump var v_wahl\n" + choose(3) +
            "click gl_memo_tabelle___gl_b_memotabelle_ok\ndump var v_wahl\ndump prop dialoge_main___cb_tabelle ItemCount\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(FileText(List("FA-VER-F.TAB")), c.bytes);
    const std::string count = run.output.substr(0, run.output.find('\n'));
    const std::string lines = count.substr(count.rfind(' ') + 1);
    EXPECT_EQ(run.output, count + "\nvar v_wahl = Falsch\n" + count + "\nvar v_wahl = Wahr\n"
                              "prop dialoge_main___cb_tabelle ItemCount = " + lines + "\n");
    if (c.bytes.empty()) {
      EXPECT_EQ(lines, "0");
      EXPECT_EQ(FileText(List("FA-VER-N.TAB")), "");
    }
    if (&c == &cases[2]) {
      EXPECT_EQ(lines, "20000");
      EXPECT_EQ(FileText(List("FA-VER-N.TAB")), huge);
    }
  }
}

// A list that does not exist yet: the error box names it, the editor opens empty and OK
// makes the list.
TEST_P(LookupList, MissingListIsMadeByOk) {
  const kvtest::ProgramRun run = Run(
      "click dialoge_main___b_tabelle\nselect gl_sprachenauswahl___gl_rg_sprachenauswahl 3\n"
      "dump prop gl_memo_tabelle___gl_tabellenmemo ItemCount\ndump var v_wahl\n"
      "set text gl_memo_tabelle___gl_tabellenmemo Franco\nclick gl_memo_tabelle___gl_b_memotabelle_ok\n"
      "dump var v_wahl\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find("error: Datei " + List("FA-VER-N.TAB") + " kann nicht ge\xf6" "ffnet werden"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("prop gl_memo_tabelle___gl_tabellenmemo ItemCount = 0\nvar v_wahl = Falsch\n"
                            "var v_wahl = Wahr\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(FileText(List("FA-VER-N.TAB")), "Franco\r\n");
}

INSTANTIATE_TEST_SUITE_P(Drivers, LookupList, ::testing::Values("sqlite"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
