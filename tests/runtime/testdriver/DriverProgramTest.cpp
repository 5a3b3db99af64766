// The test driver on its own test program "drv" (kvdrv: kvwin32 with drv.jet attached), run
// offscreen as a child process: every command of the script language against the real dispatcher, forms and
// variables, and the transcript it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "support/CapturedImage.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

using kvtest::ProgramRun;
using kvtest::RunProgram;

// Runs the test program once per script and judges it by exit status, transcript and standard
// error. Status 0 means the script was carried through, even if handlers failed and error boxes
// came up; status 2 means the script itself was at fault. Faults of single steps share one
// parameterised test, while a script that cannot be parsed has its own, since the program then
// never starts. The capture tests also read the image files that the child leaves behind.
constexpr const char* kNotFound = "Ereignis \"drv_main___b_nixclick\" konnte nicht gefunden werden.";

TEST(DriverProgram, ClickRunsTheHandlerExportAndTheProgramEndsThroughItsOwnButton) {
  // The click on b_ende must be the last step, because a step left over when the program ends is a
  // script fault.
  const ProgramRun run = RunProgram(KV_DRV,
                                    "set text drv_main___e_name Müller & Söhne\n"
                                    "click drv_main___btn1\n"
                                    "click drv_main___btn1\n"
                                    "dump var v_klick\n"
                                    "dump var v_text\n"
                                    "dump prop drv_main___p_status Caption\n"
                                    "dump prop drv_main___p_status Beschriftung\n"
                                    "click drv_main___b_ende\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  // Caption and Beschriftung are two names of one property, and a dump repeats the name the script
  // used. The ampersand passes through unchanged.
  EXPECT_EQ(run.output,
            "var v_klick = 2\n"
            "var v_text = Müller & Söhne\n"
            "prop drv_main___p_status Caption = geklickt 2\n"
            "prop drv_main___p_status Beschriftung = geklickt 2\n");
}

TEST(DriverProgram, WalkThroughEveryKindOfStepGivesTheCheckedInTranscript) {
  const std::string dir = KV_SCRIPT_DIR;
  // RunProgram takes the script's text and not its path, so the script is read in the same way as
  // the expected transcript.
  const ProgramRun run = RunProgram(KV_DRV, kvtest::ReadExpected(dir + "/rundgang.txt"));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, kvtest::ReadExpected(dir + "/rundgang.expected"));
}

TEST(DriverProgram, TypedTextRaisesChangeThroughTheEnglishCandidate) {
  // Setting "abc" and then no text, which empties the field, are two changes and give 2. The raise
  // calls the handler without touching the text and gives 3.
  const ProgramRun run = RunProgram(KV_DRV,
                                    "set text drv_main___e_name abc\n"
                                    "set text drv_main___e_name\n"
                                    "dump var v_aenderung\n"
                                    "dump prop drv_main___e_name Text\n"
                                    "raise drv_main___e_name Change\n"
                                    "dump var v_aenderung\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "var v_aenderung = 2\n"
            "prop drv_main___e_name Text = \n"
            "var v_aenderung = 3\n");
}

TEST(DriverProgram, TimerRunsItsTaktExportAndIsOffWhileItRuns) {
  // The handler notes the timer's state in v_takt_an while it runs, which gives Falsch; the later
  // dump reads the property after the handler has returned and gives True. Variables print German
  // truth words, properties English ones.
  const ProgramRun run = RunProgram(KV_DRV,
                                    "raise drv_main___t_takt Timer\n"
                                    "raise drv_main___t_takt Timer\n"
                                    "dump var v_takt\n"
                                    "dump var v_takt_an\n"
                                    "dump prop drv_main___t_takt Enabled\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "var v_takt = 2\n"
            "var v_takt_an = Falsch\n"
            "prop drv_main___t_takt Enabled = True\n");
}

TEST(DriverProgram, MissingHandlerAndFailingHandlerShowTheErrorBoxAndTheProgramGoesOn) {
  // The click on btn1 comes last to show that a handler still runs normally after two error boxes.
  const ProgramRun run = RunProgram(KV_DRV,
                                    "click drv_main___b_nix\n"
                                    "click drv_main___b_fehler\n"
                                    "click drv_main___btn1\n"
                                    "dump var v_klick\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  // The text of the missing handler comes without a line end, so the break is added here. Both
  // errors are part of the transcript and leave the status at 0.
  EXPECT_EQ(run.output, std::string("error: ") + kNotFound +
                            "\n"
                            "error: Feld \"V_FEHLT\" nicht gefunden\n"
                            "var v_klick = 1\n");
  // Unattended, the error box also tells standard error.
  EXPECT_NE(run.errors.find("kvwin32: Fehler: Ereignis"), std::string::npos) << run.errors;
}

TEST(DriverProgram, SetVarAssignsAsTheModuleDoes) {
  // The variable's type decides how the rest of the line is read: a number is calculated, so 2*3+1
  // gives 7, a text is taken with its blanks, and a truth value accepts "wahr".
  const ProgramRun run = RunProgram(KV_DRV,
                                    "set var v_klick 2*3+1\n"
                                    "set var v_text Zeile eins\n"
                                    "set var v_takt_an wahr\n"
                                    "dump var v_klick\n"
                                    "dump var v_text\n"
                                    "dump var v_takt_an\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "var v_klick = 7\n"
            "var v_text = Zeile eins\n"
            "var v_takt_an = Wahr\n");
}

TEST(DriverProgram, QuitEndsAModuleMainLoopThatIgnoresItAndLeavesNoTemporaryFile) {
  const kvtest::ScratchDir scratch;
  kvtest::RunOptions options;
  // The child puts its temporary files into this empty directory, so a file found there afterwards
  // was left by this run.
  options.tempDir = scratch.Path();
  // v_ende is still Falsch when quit comes, so the module has not asked for its own end. The dump
  // after quit does not run and, unlike a step left over when the program ends by itself, is no
  // fault.
  const ProgramRun run = RunProgram(KV_DRV, "dump var v_ende\nquit\ndump var v_klick\n", options);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "var v_ende = Falsch\n");
  // The toolkit's own runtime directory aside, the run's files are gone.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.Path()))
    EXPECT_FALSE(entry.is_regular_file()) << entry.path();
}

TEST(DriverProgram, ModalFormEndsWithItsButtonOrWithQuit) {
  kvtest::RunOptions modal;
  modal.environment = {{"KV_TEST_MODAL", "1"}};
  // The button's handler has to end the modal loop and the program; the script holds no quit to
  // help it.
  const ProgramRun closed = RunProgram(KV_DRV, "click drv_main___btn1\nclick drv_main___b_ende\n", modal);
  EXPECT_EQ(closed.status, 0) << closed.errors;
  EXPECT_EQ(closed.output, "");
  const ProgramRun quit = RunProgram(KV_DRV, "dump var v_klick\nquit\n", modal);
  EXPECT_EQ(quit.status, 0) << quit.errors;
  EXPECT_EQ(quit.output, "var v_klick = 0\n");
  // Without quit the end of the script ends the run as well.
  const ProgramRun ended = RunProgram(KV_DRV, "dump var v_klick\n", modal);
  EXPECT_EQ(ended.status, 0) << ended.errors;
}

// Each fault is its own run of the program, so each is its own test and they run side by side.
struct ScriptFault {
  // Becomes the last part of the test's name, so it must be unique in the list and made of
  // letters, digits or underscores.
  const char* name;
  const char* script;
  // The complete transcript, including lines that earlier steps wrote before the fault.
  const char* transcript;
};
// GoogleTest finds this overload by argument type and prints the case by name; otherwise it would
// print the struct's raw bytes.
void PrintTo(const ScriptFault& fault, std::ostream* os) { *os << fault.name; }

class DriverScriptFault : public ::testing::TestWithParam<ScriptFault> {};

TEST_P(DriverScriptFault, EndsTheRunWithStatusTwo) {
  const ScriptFault& c = GetParam();
  const ProgramRun run = RunProgram(KV_DRV, c.script);
  EXPECT_EQ(run.status, 2) << c.script;
  EXPECT_EQ(run.output, c.transcript) << c.script;
}

INSTANTIATE_TEST_SUITE_P(
    DriverProgram, DriverScriptFault,
    ::testing::Values(
        ScriptFault{"MissingComponent", "dump var v_klick\nclick drv_main___fehlt\ndump var v_klick\n",
                    "var v_klick = 0\nTestskript Zeile 2: Komponente \"DRV_MAIN___FEHLT\" nicht gefunden\n"},
        ScriptFault{"DisabledControl", "click drv_main___b_gesperrt\n",
                    "Testskript Zeile 1: Komponente \"b_gesperrt\" ist gesperrt\n"},
        ScriptFault{"MissingVariable", "dump var v_nix\n", "Testskript Zeile 1: Feld \"V_NIX\" nicht gefunden\n"},
        ScriptFault{"MissingProperty", "dump prop drv_main___btn1 Farbton\n",
                    "Testskript Zeile 1: Eigenschaft \"FARBTON\" von \"BTN1\" nicht gefunden\n"},
        ScriptFault{"UnboundEvent", "raise drv_main___p_status Click\n",
                    "Testskript Zeile 1: Ereignis OnClick von \"p_status\" ist nicht verbunden\n"},
        ScriptFault{"CaptureOfAComponentWithoutWindow", "capture drv_main___t_takt takt.png\n",
                    "Testskript Zeile 1: Komponente \"t_takt\" ist kein Steuerelement\n"},
        ScriptFault{"UnknownKey", "key drv_main___e_name Strg\n", "Testskript Zeile 1: unbekannte Taste \"Strg\"\n"},
        ScriptFault{"StepsAfterTheProgramEnded", "# the program ends first\nclick drv_main___b_ende\ndump var v_klick\n",
                    "Testskript Zeile 3: das Programm endete vor diesem Schritt\n"},
        ScriptFault{"AnswerNoDialogTook", "answer message Ja\n",
                    "Testskript Zeile 1: die Antwort wurde von keinem Dialog abgeholt\n"}),
    [](const ::testing::TestParamInfo<ScriptFault>& info) { return std::string(info.param.name); });

TEST(DriverProgram, UnknownCommandStopsBeforeTheProgramRuns) {
  // The first line is valid but has no effect, because the whole script is parsed before the
  // program starts. The message therefore goes to standard error and the transcript stays empty.
  const ProgramRun run = RunProgram(KV_DRV, "click drv_main___btn1\nklick drv_main___btn1\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_NE(run.errors.find("Testskript Zeile 2: unbekannter Befehl \"klick\""), std::string::npos) << run.errors;
}

// The PNG's size from its header chunk (bytes 16 to 23, big-endian).
std::pair<int, int> PngSize(const std::string& bytes) {
  // Puts four bytes together, the highest first: 0, 0, 1, 44 give 1 * 256 + 44 = 300. The cast
  // keeps bytes above 127 from counting as negative where char is signed.
  auto word = [&](std::size_t at) {
    int v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v * 256 + static_cast<unsigned char>(bytes.at(at + i));
    return v;
  };
  // The header data starts at 16, after the 8-byte signature and the chunk's length and type of 4
  // bytes each. Width comes first, then height.
  return {word(16), word(20)};
}

TEST(DriverProgram, CaptureSavesTheControlsWindowAsPng) {
  kvtest::ScratchDir scratch;
  const std::string file = scratch.Path("status.png");
  const ProgramRun run = RunProgram(KV_DRV, "click drv_main___btn1\ncapture drv_main___p_status " + file + "\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Stops the test on a missing or cut file; otherwise PngSize would read past the end and throw.
  ASSERT_GT(bytes.size(), 24u);
  // The PNG signature begins with a byte that is no letter, so the three letters start at index 1.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  EXPECT_EQ(PngSize(bytes), std::make_pair(300, 30));
}

// The date dialog of the run, captured by its name: the client size, and the day cells of
// its month calendar on silver.
TEST(DriverProgram, CaptureShowsTheDateDialogWithItsSilverCalendar) {
  kvtest::ScratchDir scratch;
  const std::string file = scratch.Path("datum.png");
  // No earlier step opens the dialog; capture finds it by its form name alone.
  const ProgramRun run = RunProgram(KV_DRV, "capture BrDateForm " + file + "\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  kvtest::CapturedImage image(file);
  // The size is asserted first because the colour check below uses fixed pixel positions that fit
  // only an image of 362 by 220.
  ASSERT_EQ(image.Width(), 362);
  ASSERT_EQ(image.Height(), 220);
  // The calendar lies at 8,40 and is 346 by 138; its lowest rows of days fill the band,
  // which a calendar on the window colour paints white.
  EXPECT_EQ(image.CommonColor(16, 130, 346, 172), vcl::clSilver);
}

TEST(DriverProgram, KeyPressReachesTheShownControl) {
  // The key name "A" types a small "a" behind the existing "Anfang". Enter adds no text but is
  // counted, so v_taste reaches 2.
  const ProgramRun run = RunProgram(KV_DRV,
                                    "key drv_main___e_name A\n"
                                    "key drv_main___e_name Enter\n"
                                    "dump var v_taste\n"
                                    "dump prop drv_main___e_name Text\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "var v_taste = 2\nprop drv_main___e_name Text = Anfanga\n");
}

}  // namespace
