// The test program "drv" through the driver: the form's zoom, its language switch and its
// modal show, each driven by a handler of the module.
#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"

namespace {

using kvtest::ProgramRun;
using kvtest::RunProgram;

// Drives the child program with script text and compares its complete transcript. Variables set
// before a click are the input of the module's handler, and the dumps after it show the outcome.
// DumpLayout writes the dump steps for one control and Layout the lines they should leave, so both
// must keep the same properties in the same order. Each RunProgram call starts a new program, so
// state carries over only within one script.
std::string DumpLayout(const char* control) {
  std::string steps;
  for (const char* property : {"Left", "Top", "Width", "Height", "Font_Height"})
    steps += std::string("dump prop drv_main___") + control + " " + property + "\n";
  return steps;
}

std::string Layout(const char* control, int left, int top, int width, int height, int fontHeight) {
  const std::string prefix = std::string("prop drv_main___") + control + " ";
  return prefix + "Left = " + std::to_string(left) + "\n" + prefix + "Top = " + std::to_string(top) + "\n" +
         prefix + "Width = " + std::to_string(width) + "\n" + prefix + "Height = " + std::to_string(height) +
         "\n" + prefix + "Font_Height = " + std::to_string(fontHeight) + "\n";
}

// The window grows from 400 x 260 to 500 x 325, factor 1.25, then to 800 x 520, factor 2 against
// the first size.
TEST(DriverFormOrders, AZoomedFormScalesItsControlsFromTheLayoutItWasShownWith) {
  // Shown at 400 x 260; 1.25 rounds halves to the even neighbour, font heights truncate.
  const ProgramRun run = RunProgram(KV_DRV,
                                    "set var v_breite 500\n"
                                    "set var v_hoehe 325\n"
                                    "click drv_main___b_zoom\n" +
                                        DumpLayout("btn1") + DumpLayout("b_zuweisen") +
                                        "set var v_breite 800\n"
                                        "set var v_hoehe 520\n"
                                        "click drv_main___b_zoom\n" +
                                        DumpLayout("btn1") + "dump prop drv_main Width\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  // A width of 90 gives 112.5 and so 112, and a font height of -13 gives -16.25 and so -16. The
  // second zoom yields 180, twice the shown width; scaling the rounded 112 by 800/500 would give
  // 179.
  EXPECT_EQ(run.output, Layout("btn1", 12, 50, 112, 31, -16) + Layout("b_zuweisen", 262, 88, 100, 31, -16) +
                            Layout("btn1", 20, 80, 180, 50, -26) + "prop drv_main Width = 800\n");
}

TEST(DriverFormOrders, TransIndexSwitchesCaptionsAndBackAgain) {
  // The same steps run for index 1 and index 0, so the second half shows that the first language
  // is fully restored. Visible is among them because the switch sets more than captions.
  const std::string dumps =
      "click drv_main___b_sprache\n"
      "dump prop drv_main___btn1 Caption\n"
      "dump prop drv_main___p_status Beschriftung\n"
      "dump prop drv_main___b_zu Visible\n";
  const ProgramRun run = RunProgram(KV_DRV, "set var v_index 1\n" + dumps + "set var v_index 0\n" + dumps);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "prop drv_main___btn1 Caption = Apply\n"
            "prop drv_main___p_status Beschriftung = ready\n"
            "prop drv_main___b_zu Visible = False\n"
            "prop drv_main___btn1 Caption = Übernehmen\n"
            "prop drv_main___p_status Beschriftung = bereit\n"
            "prop drv_main___b_zu Visible = True\n");
}

// Index 0 and 1 are the languages with values, so 2 lies just past the end.
TEST(DriverFormOrders, AnIndexBeyondALineSetsEmptyValuesUntilOneIsRefused) {
  // The captions take the empty text; the empty text is no truth value, so the pass ends
  // there in the error box and the program goes on.
  const ProgramRun run = RunProgram(KV_DRV,
                                    "set var v_index 2\n"
                                    "click drv_main___b_sprache\n"
                                    "dump prop drv_main___btn1 Caption\n"
                                    "dump prop drv_main___p_status Caption\n"
                                    "dump prop drv_main___b_zu Visible\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  // Both captions are already empty when the pass stops, and they stay so: nothing set before the
  // refusal is rolled back, while b_zu keeps its old True.
  EXPECT_EQ(run.output,
            "error: Ungültiger Eigenschaftswert \"\"\n"
            "prop drv_main___btn1 Caption = \n"
            "prop drv_main___p_status Caption = \n"
            "prop drv_main___b_zu Visible = True\n");
}

TEST(DriverFormOrders, ShowModalReturnsOnlyWhenTheModuleClosesTheForm) {
  // The steps run inside the modal loop; the start procedure counts v_nachmodal right after
  // its showmodal.
  kvtest::RunOptions modal;
  // This variable reaches the child process only and makes its start procedure show the form
  // modally.
  modal.environment = {{"KV_TEST_MODAL", "1"}};
  // The click on btn1 comes between two dumps of v_nachmodal to show that a handler can run inside
  // the modal loop without ending it.
  const ProgramRun run = RunProgram(KV_DRV,
                                    "dump var v_nachmodal\n"
                                    "dump prop drv_main ModalMode\n"
                                    "click drv_main___btn1\n"
                                    "dump var v_nachmodal\n"
                                    "click drv_main___b_zu\n"
                                    "dump var v_nachmodal\n"
                                    "dump prop drv_main ModalMode\n"
                                    "dump prop drv_main Visible\n"
                                    "dump var v_klick\n",
                                    modal);
  EXPECT_EQ(run.status, 0) << run.errors;
  // v_nachmodal turns from 0 to 1 only after the click on b_zu. The closed form is hidden but
  // still exists, as its properties can be dumped afterwards.
  EXPECT_EQ(run.output,
            "var v_nachmodal = 0\n"
            "prop drv_main ModalMode = True\n"
            "var v_nachmodal = 0\n"
            "var v_nachmodal = 1\n"
            "prop drv_main ModalMode = False\n"
            "prop drv_main Visible = False\n"
            "var v_klick = 1\n");
}

}  // namespace
