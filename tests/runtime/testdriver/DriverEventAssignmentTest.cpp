// The test program "drv" through the driver: handlers assigned at run time through the System
// component's Event, and the exception protocol of the services as a handler meets it.
#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"

namespace {

using kvtest::ProgramRun;
using kvtest::RunProgram;

// The steps that make b_zuweisen assign `assignment` (form, control, event, handler).
std::string Assign(const std::string& assignment) {
  return "set var v_zuweisung " + assignment + "\nclick drv_main___b_zuweisen\n";
}

TEST(DriverEventAssignment, AnAssignedHandlerReplacesTheExportOfTheEvent) {
  const ProgramRun run = RunProgram(KV_DRV, Assign("drv_main btn1 BeiKlick drv_main___anders") +
                                                "click drv_main___btn1\n"
                                                "click drv_main___btn1\n"
                                                "dump var v_klick\n"
                                                "dump var v_anders\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "var v_klick = 0\nvar v_anders = 2\n");
}

TEST(DriverEventAssignment, AssigningBindsTheForwarderOfAControlThatHadNoHandler) {
  const ProgramRun run = RunProgram(KV_DRV, Assign("drv_main p_status OnClick drv_main___anders") +
                                                "raise drv_main___p_status Click\n"
                                                "dump var v_anders\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "var v_anders = 1\n");
}

TEST(DriverEventAssignment, AMissingAssignedHandlerFallsBackToTheEnglishCandidate) {
  // The edit's change has only the English export; the button's click only the German one.
  const ProgramRun run = RunProgram(KV_DRV, Assign("drv_main e_name OnChange drv_main___fehlt") +
                                                "set text drv_main___e_name abc\n"
                                                "dump var v_aenderung\n" +
                                                Assign("drv_main btn1 OnClick drv_main___fehlt") +
                                                "click drv_main___btn1\n"
                                                "dump var v_klick\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "var v_aenderung = 1\n"
            "error: Ereignis \"drv_main___btn1click\" konnte nicht gefunden werden.\n"
            "var v_klick = 0\n");
}

TEST(DriverEventAssignment, TheHandlerWordEmptyClearsTheEvent) {
  for (const char* empty : {"Leer", "empty"}) {
    const ProgramRun run = RunProgram(KV_DRV, Assign("drv_main btn1 BeiKlick drv_main___anders") +
                                                  Assign(std::string("drv_main btn1 BeiKlick ") + empty) +
                                                  "click drv_main___btn1\n"
                                                  "dump var v_klick\n"
                                                  "dump var v_anders\n"
                                                  "raise drv_main___btn1 Click\n");
    EXPECT_EQ(run.status, 2) << empty;
    EXPECT_EQ(run.output,
              "var v_klick = 0\n"
              "var v_anders = 0\n"
              "Testskript Zeile 8: Ereignis OnClick von \"btn1\" ist nicht verbunden\n")
        << empty;
  }
}

TEST(DriverEventAssignment, HandleExceptionsDecidesWhetherAnUnknownFieldReturnsZeroOrRaises) {
  // On: 0 and the message; off: the same read raises, the error box shows it, the handler's
  // next line never runs and the program goes on.
  const ProgramRun run = RunProgram(KV_DRV,
                                    "click drv_main___b_ausnahme\n"
                                    "dump var v_wert\n"
                                    "dump var v_meldung\n"
                                    "dump var v_nachher\n"
                                    "click drv_main___btn1\n"
                                    "dump var v_klick\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "error: Feld \"NIX\" nicht gefunden\n"
            "var v_wert = 0\n"
            "var v_meldung = Feld \"NIX\" nicht gefunden\n"
            "var v_nachher = Falsch\n"
            "var v_klick = 1\n");
  EXPECT_NE(run.errors.find("kvwin32: Fehler: Feld \"NIX\" nicht gefunden"), std::string::npos) << run.errors;
}

}  // namespace
