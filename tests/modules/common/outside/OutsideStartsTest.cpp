// Dialling, mail and web addresses as a program calls them: each start reaches the recording
// program of the program table with the argument vector expected; hostile addresses start
// nothing and say so.
#include <string>
#include <vector>

#include "OutsideFixture.h"

namespace {

using outsidetest::CallStep;
using outsidetest::FileText;
using outsidetest::WriteFile;

// Run, dir, log and AwaitLogLines come from the fixture; the derived class gives these tests a
// suite name that the instantiation at the end refers to.
class OutsideStarts : public outsidetest::OutsideProgram {};

// Sets the address and calls the procedure in one piece of script. The procedure reads v_alpha1
// and, when it starts something, leaves the command line there, so a dump must follow before the
// next call sets the variable again.
std::string Mail(const std::string& address) {
  return "set var v_alpha1 " + address + "\n" + CallStep("gl_start_email");
}

// The counterpart for web addresses, using the same v_alpha1 for input and for the resulting
// command line.
std::string Web(const std::string& address) {
  return "set var v_alpha1 " + address + "\n" + CallStep("gl_start_internet");
}

TEST_P(OutsideStarts, MailWithAndWithoutTheOpener) {
  // The opener is an empty file: it only has to exist for its path to be chosen, while the program
  // table decides what really runs.
  WriteFile(dir + "/c/MIT/OEFFNER.EXE", "");
  // The first mail runs before v_alias points to the opener's directory and therefore takes the
  // MAILTO way. The empty address in the middle gives the message, and the last one goes through
  // OEFFNER.EXE.
  const kvtest::ProgramRun run = Run(Mail("anna@example.de") + "dump var v_alpha1\n" + Mail("") +
                                     "set var v_alias C:\\MIT\\\n" + Mail("o'brien+x@example.de") + "dump var v_alpha1\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "var v_alpha1 = MAILTO \"mailto:anna@example.de\"\n"
            "message Information:  Keine EMail-Adresse angezeigt, EMail-Zugang abgebrochen.... -> OK\n"
            "var v_alpha1 = \"C:\\\\MIT\\\\OEFFNER.EXE\" open \"mailto:o'brien+x@example.de\"\n");
  EXPECT_EQ(AwaitLogLines(2), (std::vector<std::string>{"mail|mailto:anna@example.de", "open|mailto:o'brien+x@example.de"}));
}

TEST_P(OutsideStarts, WebAddressesThroughTheOpenerOrTheConfiguredBrowser) {
  WriteFile(dir + "/c/MIT/OEFFNER.EXE", "");
  WriteFile(dir + "/c/BROWSER/TOV.INI", "WEB_BROWSER=C:\\Programme\\STOEBER.EXE\r\n");
  // Blanks, inner quotes and a backslash at the end put the quoting to the test: the log must show
  // this text unchanged.
  const std::string quoted = "https://example.de/s?q=\"a b\"&n=1\\";
  const kvtest::ProgramRun run =
      Run(Web("www.example.de") + "set var v_alias C:\\MIT\\\n" + Web("http://www.") + Web("www.example.de") +
          Web("localhost:8080/a") + Web(quoted) + "dump var v_alpha1\n" +
          // A browser of the local TOV.INI gets the address; the opener is not needed then.
          "set var v_alias C:\\OHNE\\\nset var v_aliaslokal C:\\BROWSER\\\n" + Web("HTTPS://Example.de"));
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  // The dump doubles each backslash of the variable. The address's last backslash, doubled once by
  // the quoting, therefore appears four times before the closing quote.
  EXPECT_EQ(run.output,
            "message Information:  Keine Internet-Adresse angezeigt, Internetzugang abgebrochen.... -> OK\n"
            "var v_alpha1 = \"C:\\\\MIT\\\\OEFFNER.EXE\" open \"https://example.de/s?q=\\\\\"a b\\\\\"&n=1\\\\\\\\\"\n");
  // The expected lines stand in alphabetical order, not in the order of the calls: the browser was
  // started last and comes first here.
  EXPECT_EQ(AwaitLogLines(4), (std::vector<std::string>{"browser|HTTPS://Example.de", "open|http://localhost:8080/a",
                                                         "open|http://www.example.de", "open|" + quoted}));
}

// Without the opener and without a browser nothing starts; the unfinished TOV.INI line and a
// key in lower case are found as the upper-cased line's beginning.
TEST_P(OutsideStarts, BrowserLineOfTheLocalSettings) {
  // Two lines carry the key; the first one counts, with the blanks around its path removed.
  WriteFile(dir + "/c/B1/TOV.INI", "SHARE_DIR=C:\\TOVDATEN\r\nweb_browser=   C:\\Programme\\STOEBER.EXE   \r\n"
                                   "WEB_BROWSER=C:\\zweiter.exe\r\n");
  WriteFile(dir + "/c/B2/TOV.INI", "WEB_BROWSER=\r\nX=1");
  const kvtest::ProgramRun run = Run("set var v_aliaslokal C:\\B1\\\n" + Web("example.de") + "dump var v_alpha1\n" +
                                     "set var v_alpha1 -\nset var v_aliaslokal C:\\B2\\\n" + Web("example.de") +
                                     "dump var v_alpha1\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "var v_alpha1 = \"C:\\\\Programme\\\\STOEBER.EXE\" \"http://example.de\"\n"
            "var v_alpha1 = example.de\n");
  EXPECT_EQ(AwaitLogLines(1), (std::vector<std::string>{"browser|http://example.de"}));
}

// Addresses that would be options, other schemes, control characters or mail queries start
// nothing; a good one after them shows that the program table works.
TEST_P(OutsideStarts, HostileAddressesStartNothing) {
  // The opener lies in TOVDATEN, where it is found without setting v_alias. A refused address thus
  // cannot pass merely because there was nothing to start it with.
  WriteFile(dir + "/c/TOVDATEN/OEFFNER.EXE", "");
  std::string script;
  std::string expected;
  for (const char* web : {"-x", "--help", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.de",
                          "http:example.de", "http://", "http://a\tb", "smb://server/share"}) {
    // Script and expected output grow together, one message for each address, so an address let
    // through shows up as a missing line.
    script += Web(web);
    expected += "message Information:  Ung\xfcltige Internet-Adresse, Internetzugang abgebrochen.... -> OK\n";
  }
  for (const char* mail : {"-x@example.de", "a@b.de?attach=/etc/passwd", "a@b.de x@y.de", "a\x01@b.de"}) {
    script += Mail(mail);
    expected += "message Information:  Ung\xfcltige EMail-Adresse, EMail-Zugang abgebrochen.... -> OK\n";
  }
  // The dump before the good address shows that the last refused one is still in v_alpha1,
  // untouched.
  const kvtest::ProgramRun run = Run(script + "dump var v_alpha1\n" + Web("example.de"));
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, expected + "var v_alpha1 = a\x01@b.de\n");
  EXPECT_EQ(AwaitLogLines(1), (std::vector<std::string>{"open|http://example.de"}));
}

TEST_P(OutsideStarts, TheNumberToTheTapiDiallerOrThePhoneDialler) {
  WriteFile(dir + "/windows/DIALER.EXE", "");
  const std::string call = CallStep("gl_start_tapi");
  // Brackets, blank and hyphen drop out of the number while the point stays: (030) 12.34-5 becomes
  // 03012.345, in the variable and on the Clipboard. A text without digits gives the message, in
  // English once v_sprache says so.
  const kvtest::ProgramRun run =
      Run("set var v_zahltext (030) 12.34-5\n" + call + "dump var v_zahltext\ndump prop system Clipboard\n" +
          "set var v_zahltext keine\n" + call + "set var v_sprache ENGLISCH\nset var v_zahltext -\n" + call);
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "var v_zahltext = 03012.345\nprop system Clipboard = 03012.345\n"
            "message Information:  Keine Telefonnummer vorhanden, Wahlvorgang abgebrochen.... -> OK\n"
            "message Information:  No telephone-no. available.... -> OK\n");
  // The dialler's log line has no argument: the number reaches it by way of the Clipboard. The two
  // calls without a number add no line.
  EXPECT_EQ(AwaitLogLines(1), (std::vector<std::string>{"dialer"}));
}

TEST_P(OutsideStarts, TheTapiDiallerReadsTheNumberFromItsFile) {
  WriteFile(dir + "/c/TAPI/EFU_DIAL.EXE", "");
  const std::string call = "set var v_alias C:\\TAPI\\\nset var v_zahltext 0711/4711\n" + CallStep("gl_start_tapi");
  // The first run finds the TAPI program but no EFU_DIAL.INI in the Windows directory, so it only
  // asks for the set-up.
  kvtest::ProgramRun run = Run(call);
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "message Information:  Das TAPI-W\xe4hlprogramm ist noch nicht eingerichtet, bitte im 'Hauptmenue' -> "
            "'Zusatzprogramme' -> 'TAPI-W\xe4hlprogramm aktivieren' das TAPI-Programm starten, und dann die "
            "notwendigen Einstellungen vornehmen.... -> OK\n");
  // The settings are checked before the number is written; a run that stops at the message leaves
  // no number file behind.
  EXPECT_FALSE(std::filesystem::exists(dir + "/windows/TOVDIAL.NR"));
  // With the INI file in place the same script runs through without a message and writes the
  // digits, ended by CR LF, to TOVDIAL.NR.
  WriteFile(dir + "/windows/EFU_DIAL.INI", "[EFU]\r\n");
  run = Run(call);
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(FileText(dir + "/windows/TOVDIAL.NR"), "07114711\r\n");
  EXPECT_EQ(outsidetest::FileText(log), "");
}

// Each value runs the whole suite once and becomes the suffix of the test names, so it may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Drivers, OutsideStarts, ::testing::Values("sqlite"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
