// Caller ID from a written CALLERID.TXT, once per driver: each kind of caller-ID row shows its
// record in the display form while the caller-ID timer is off, sets its last-used label and
// consumes the file; numbers without a row, files without a number and bad files give their
// message. A file that cannot be deleted stops the timer after one message.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>

#include <filesystem>
#include <string>

#include "OutsideFixture.h"

namespace {

using outsidetest::WriteFile;

// The order is shared: ShownSteps reads the labels in it, Shown writes the expected lines in it,
// and the six-text arrays of the tests are filled in it.
constexpr const char* kLabels[] = {"adressnummer", "name", "abteilung", "strasse", "ort", "partner"};

// The display while it is shown: its six labels and the timer, then OK.
std::string ShownSteps() {
  std::string steps;
  for (const char* label : kLabels) steps += std::string("dump prop gl_callerid_ausgabe___gl_t_cid_") + label + " Caption\n";
  // The timer is read before the click on OK, while the display is still open; after OK it is on
  // again, as the first test checks.
  return steps + "dump prop aussen_main___callerid_timer Enabled\nclick gl_callerid_ausgabe___gl_b_cid_ok\n";
}

// The parameter is a reference to an array of exactly six texts, so an array of another length
// does not compile.
std::string Shown(const std::string (&texts)[6]) {
  std::string lines;
  for (int i = 0; i < 6; ++i)
    lines += std::string("prop gl_callerid_ausgabe___gl_t_cid_") + kLabels[i] + " Caption = " + texts[i] + "\n";
  return lines + "prop aussen_main___callerid_timer Enabled = False\n";
}

// One tick of the timer over the local directory `local` (its CALLERID.TXT written before).
std::string Tick(const std::string& local) {
  // The directory ends in a backslash, and C: is the folder c/ of the scratch installation.
  // Raising the event runs the tick at once, without waiting for the interval.
  return "set var v_aliaslokal C:\\" + local + "\\\nraise aussen_main___callerid_timer Timer\n";
}

class CallerId : public outsidetest::OutsideProgram {
protected:
  void SetUp() override {
    OutsideProgram::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function only; without this line
    // the tables would be made on an alias that was not set up.
    if (IsSkipped() || HasFatalFailure()) return;
    MakeCallerTables();
    Sql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_NAME, KU_D_ABTEILUNG, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT) "
        "VALUES (4711, 'Meier GmbH', 'Einkauf', 'Hauptstr. 1', '10115', 'Berlin')");
    // The key of a contact is the customer number, a slash and a running number, so 4711/2 leads
    // to customer 4711 too. The key 0815 has no slash and no customer, which leaves the contact's
    // name alone to show.
    Sql("INSERT INTO PA_DATEI (PA_D_SCHLUESSEL, PA_D_ANSPRECHPARTNER) VALUES ('4711/2', 'Herr Schulz')");
    Sql("INSERT INTO PA_DATEI (PA_D_SCHLUESSEL, PA_D_ANSPRECHPARTNER) VALUES ('0815', 'Frau Ohne')");
    // Contacts 1 and 3 are both filled, so a look-up that took the wrong one for LI3PA would show
    // Frau Eins.
    Sql("INSERT INTO LI_DATEI (LI_D_NUMMER, LI_D_NAME, LI_D_ABTEILUNG, LI_D_STRASSE, LI_D_PLZ, LI_D_ORT, "
        "LI_D_ANSPRECHPARTNER1, LI_D_ANSPRECHPARTNER3) VALUES (12, 'Holz AG', 'Vertrieb', 'Waldweg 3', '79100', "
        "'Freiburg', 'Frau Eins', 'Herr Drei')");
    Sql("INSERT INTO SE_DATEI (SE_D_NUMMER, SE_D_NAME, SE_D_ABTEILUNG, SE_D_STRASSE, SE_D_PLZ, SE_D_ORT, "
        "SE_D_ANSPRECHPARTNER5) VALUES (77, 'Neu KG', '', 'Am Markt 7', '20095', 'Hamburg', 'Frau F\xfcnf')");
    // Each row is record key, telephone number and kind. 07114 stands twice, with SE5PA first, to
    // show which row wins. The last three rows lead to no record: a key that is no number, an
    // unknown kind and a supplier 9999 that does not exist.
    const char* rows[][3] = {
        {"4711", "0301234567", "KU"},   {"4711/2", "040999", "KU-PA"}, {"0815", "0505", "KU-PA"},
        {"12", "06113", "LI3PA"},       {"12", "06219", "LI"},         {"77", "07114", "SE5PA"},
        {"77", "07114", "SE"},          {"x1'--", "0555", "KU"},       {"4711", "0888", "XX"},
        {"9999", "0777", "LI"},
    };
    for (const auto& row : rows)
      Sql(std::string("INSERT INTO CI_DATEI (CI_D_DATENSATZKENNUNG, CI_D_TELEFONNUMMER, CI_D_TABELLE) VALUES ('") +
          (std::string(row[0]) == "x1'--" ? "x1''--" : row[0]) + "', '" + row[1] + "', '" + row[2] + "')");
  }

  // The file is written while the script text is still being put together, before the program
  // starts. Each call therefore needs a folder of its own; a second file in the same folder would
  // replace the first before any tick. The name is returned so that the call fits inside Tick.
  std::string Local(const std::string& name, const std::string& text) {
    WriteFile(dir + "/c/" + name + "/CALLERID.TXT", text);
    return name;
  }
};

TEST_P(CallerId, EachKindShowsItsRecordWithTheTimerOff) {
  const std::string picture = dir + "/anruf.png";
  // The first file holds 030/123 45-67 and the row 0301234567, so the number has to be reduced to
  // its digits before the look-up.
  const std::string script =
      Tick(Local("KU", "030/123 45-67\r\n")) + ShownSteps() + "dump prop aussen_main___callerid_timer Enabled\n" +
      "dump prop gl_na_fenster___tv_ltz_kunde Caption\ndump var ci_d_tabelle\n" +
      Tick(Local("KUPA", "040999")) + "capture gl_callerid_ausgabe " + picture + "\n" + ShownSteps() +
      Tick(Local("OHNE", "0505\n")) + ShownSteps() + Tick(Local("LI3", "06113\r\n")) + ShownSteps() +
      "dump prop gl_na_fenster___tv_ltz_lieferant Caption\n" + Tick(Local("LI", "06219")) + ShownSteps() +
      // Two rows hold the number: the first row's record.
      Tick(Local("SE5", "07114")) + ShownSteps() + "dump prop gl_na_fenster___tv_ltz_interessent Caption\n" +
      // A key that is no number, a kind not known, a record that is not there: empty texts.
      Tick(Local("TEXT", "0555")) + ShownSteps() + Tick(Local("XX", "0888")) + ShownSteps() +
      Tick(Local("WEG", "0777")) + ShownSteps() + "dump var ci_d_datensatzkennung\n";
  const kvtest::ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  const std::string none[6] = {"", "", "", "", "", ""};
  const std::string customer[6] = {"Kundennummer:  4711", "Meier GmbH", "Einkauf", "Hauptstr. 1", "10115 Berlin", ""};
  const std::string contact[6] = {"Kundennummer:  4711", "Meier GmbH", "Einkauf", "Hauptstr. 1", "10115 Berlin",
                                  "Herr Schulz"};
  const std::string alone[6] = {"", "", "", "", "", "Frau Ohne"};
  const std::string supplier3[6] = {"Lieferantennummer:  12", "Holz AG", "Vertrieb", "Waldweg 3", "79100 Freiburg",
                                    "Herr Drei"};
  const std::string supplier[6] = {"Lieferantennummer:  12", "Holz AG", "Vertrieb", "Waldweg 3", "79100 Freiburg", ""};
  const std::string prospect5[6] = {"Interessentennummer:  77", "Neu KG", "", "Am Markt 7", "20095 Hamburg",
                                    "Frau F\xfcnf"};
  // The output is compared as a whole, so an additional message would fail the test too. The last
  // line, 9999, shows that the caller-ID row was found and only its record was missing.
  EXPECT_EQ(run.output, Shown(customer) + "prop aussen_main___callerid_timer Enabled = True\n" +
                            "prop gl_na_fenster___tv_ltz_kunde Caption = 4711\nvar ci_d_tabelle = KU\n" +
                            Shown(contact) + Shown(alone) + Shown(supplier3) +
                            "prop gl_na_fenster___tv_ltz_lieferant Caption = 12\n" + Shown(supplier) +
                            Shown(prospect5) + "prop gl_na_fenster___tv_ltz_interessent Caption = 77\n" + Shown(none) +
                            Shown(none) + Shown(none) + "var ci_d_datensatzkennung = 9999\n");
  for (const char* local : {"KU", "KUPA", "OHNE", "LI3", "LI", "SE5", "TEXT", "XX", "WEG"})
    EXPECT_FALSE(std::filesystem::exists(dir + "/c/" + local + "/CALLERID.TXT")) << local;
  EXPECT_TRUE(outsidetest::FileText(picture).starts_with("\x89PNG"));
}

// Every file is consumed; the ones without a usable first line say that no number came.
TEST_P(CallerId, BadFilesAndUnknownNumbers) {
  const std::string noNumber =
      "message Information: Ein Anruf ging ein, jedoch wurde keine Rufnummer \xfc" "bermittelt... -> OK\n";
  const std::string huge(100 * 1024, '7');
  // In ZEILE the number on the second line does not count. BIN is built with its length because it
  // starts with a zero byte, which would end a plain literal. The signs of LIKE are SQL wildcards
  // that could match any row, but count as no number. FEHLT has no file.
  const std::string script = Tick(Local("LEER", "")) + Tick(Local("ZEILE", "\r\n0301234567\r\n")) +
                             Tick(Local("NULL", "0\r\n")) + Tick(Local("BIN", std::string("\0\x01\xff\x80", 4))) +
                             Tick(Local("GROSS", huge)) + Tick(Local("FREMD", "0123456789\r\n")) +
                             Tick(Local("LIKE", "%_\r\n")) + Tick("FEHLT") +
                             "dump prop aussen_main___callerid_timer Enabled\n";
  const kvtest::ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  // The five messages belong to LEER, ZEILE, NULL, BIN and GROSS, the later one to LIKE. The tick
  // on FEHLT gives no line and leaves the timer on.
  EXPECT_EQ(run.output, noNumber + noNumber + noNumber + noNumber + noNumber +
                            "message Information: Ein Anruf mit der Nummer 0123456789 ging ein, jedoch wurde kein "
                            "Eintrag in einer der Dateien des TOV-Systems gefunden... -> OK\n" +
                            noNumber + "prop aussen_main___callerid_timer Enabled = True\n");
  for (const char* local : {"LEER", "ZEILE", "NULL", "BIN", "GROSS", "FREMD", "LIKE"})
    EXPECT_FALSE(std::filesystem::exists(dir + "/c/" + local + "/CALLERID.TXT")) << local;
}

INSTANTIATE_TEST_SUITE_P(Drivers, CallerId, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

// The file stays (immutable for root, its folder read-only for others): one message; the
// next ticks look no further, and the programs no longer switch the timer on.
class CallerIdStuck : public outsidetest::OutsideProgram {
protected:
  void TearDown() override {
    // Flag and permissions are taken back before the base class clears up, since even root cannot
    // delete an immutable file. This also runs after a skip; the error code then takes up a
    // failure that would otherwise throw.
    SetImmutable(false);
    std::filesystem::permissions(dir + "/c/FEST", std::filesystem::perms::owner_all, ec);
    OutsideProgram::TearDown();
  }
  bool SetImmutable(bool on) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The present flags are read first and only the one bit is changed, so the file keeps its
    // others. If reading fails, nothing is written and the result is false.
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
  }
  // Set at the start of the test; while it is empty, SetImmutable fails on opening and changes
  // nothing.
  std::string file;
  std::error_code ec;
};

TEST_P(CallerIdStuck, AFileThatStaysStopsTheTimerAfterOneMessage) {
  file = dir + "/c/FEST/CALLERID.TXT";
  WriteFile(file, "0301234567\r\n");
  // Deleting a file needs write permission on its folder, not on the file, and root passes over
  // permissions altogether. So root needs the immutable flag, which not every file system or
  // container allows; hence the skip.
  if (geteuid() == 0) {
    if (!SetImmutable(true)) GTEST_SKIP() << "no immutable files here";
  } else {
    // Read and execute still let the program find and read the file; only removing it is refused.
    std::filesystem::permissions(dir + "/c/FEST", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  const kvtest::ProgramRun run =
      Run("set var v_callerid_jn Wahr\n" + Tick("FEST") + Tick("FEST") + "dump var v_callerid_jn\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  // The program prints each backslash of a message twice, which makes four in the literal. Two
  // ticks ran, but one message is expected.
  EXPECT_EQ(run.output,
            "message Information: Die Datei C:\\\\FEST\\\\CALLERID.TXT kann nicht gel\xf6scht werden, die "
            "Anruferkennung wird abgeschaltet... -> OK\nvar v_callerid_jn = Falsch\n");
  EXPECT_TRUE(std::filesystem::exists(file));
}

// No caller-ID tables are made for this class: the message about the file comes without a look-up,
// so one driver is enough.
INSTANTIATE_TEST_SUITE_P(Drivers, CallerIdStuck, ::testing::Values("sqlite"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
