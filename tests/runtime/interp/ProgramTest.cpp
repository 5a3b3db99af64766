// Programs of line code run as a user would: copies named kvwin32 with the keyword list and
// the program attached, driven by test scripts (tests/runtime/interp/program).
#include <gtest/gtest.h>

#include "support/ProgramRun.h"

namespace {

TEST(InterpretedProgram, EventLoopCallsPropertiesAndAChainThatKeepsTheDefinitions) {
  // The first dumps show what the start procedure left. The two set commands then give the targets
  // for the chain to program B and back, each with the word definitionen, before b_weiter is
  // clicked. The leading std::string is needed so that each + appends to a string.
  const std::string script = std::string("dump var v_ergebnis\n"
                                         "dump var v_meldung\n"
                                         "dump var v_runde\n"
                                         "dump var v_caption\n"
                                         "dump var v_sichtbar\n"
                                         "dump var v_sprung\n"
                                         "dump prop interp_main___p_status Beschriftung\n"
                                         "set var v_ziel ") +
                             KV_INTERP_B_JET + " definitionen\n"
                             "set var v_zurueck " + KV_INTERP_A_JET + " definitionen\n"
                             "click interp_main___b_weiter\n"
                             "dump var v_zaehler\n"
                             "dump var v_text\n"
                             "click interp_main___b_ende\n";
  const kvtest::ProgramRun run = kvtest::RunProgram(KV_INTERP_A, script);
  EXPECT_EQ(run.status, 0) << run.errors;
  // The whole output is compared, so an error line or a dump out of order fails too. The text "in
  // B: Hallo" contains the value that v_meldung had before the click, which shows that it survived
  // the change of program.
  EXPECT_EQ(run.output,
            "var v_ergebnis = 42\n"
            "var v_meldung = Hallo\n"
            "var v_runde = 5\n"
            "var v_caption = bereit\n"
            "var v_sichtbar = #t#\n"
            "var v_sprung = 6\n"
            "prop interp_main___p_status Beschriftung = bereit\n"
            "var v_zaehler = 2\n"
            "var v_text = in B: Hallo\n")
      << run.errors;
}

TEST(InterpretedProgram, AFailingStartProcedureShowsTheBoxAndEndsTheRun) {
  const kvtest::ProgramRun run = kvtest::RunProgram(KV_INTERP_FEHLER, "");
  // This differs from compiled programs: in KvWin32RunTest a start procedure that raises still
  // ends with status 0. The box itself appears in the output as a line beginning with "error:".
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find("error: Feld V_FEHLT nicht gefunden"), std::string::npos) << run.output << run.errors;
}

}  // namespace

// Enter moves on and leaves the statement on the last field; up goes back, from the first
// to the last.
TEST(InterpretedProgram, AnInputOverThreeFields) {
  // Enter leads from e1 to e2, the first Up goes back to e1, and the second wraps round to e3. The
  // counter is dumped twice, before and after Enter on e3, because only leaving the input
  // statement may raise it.
  const kvtest::ProgramRun run = kvtest::RunProgram(KV_INTERP_INPUT,
                                                    "set text interp_input_main___e1 eins\n"
                                                    "key interp_input_main___e1 Enter\n"
                                                    "set text interp_input_main___e2 zwei\n"
                                                    "key interp_input_main___e2 Up\n"
                                                    "key interp_input_main___e1 Up\n"
                                                    "dump var v_zaehler\n"
                                                    "set text interp_input_main___e3 drei\n"
                                                    "key interp_input_main___e3 Enter\n"
                                                    "dump var v_zaehler\n"
                                                    "dump prop interp_input_main___e2 Text\n"
                                                    "click interp_input_main___b_ende\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  // The 0 proves that neither moving on nor wrapping round left the statement. Field e2 keeps zwei
  // although it was left with Up and not with Enter.
  EXPECT_EQ(run.output,
            "var v_zaehler = 0\n"
            "var v_zaehler = 1\n"
            "prop interp_input_main___e2 Text = zwei\n")
      << run.errors;
}
