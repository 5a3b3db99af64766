#include "base/RunSettings.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using kvtest::U8;

base::RunSettings Start() {
  base::RunSettings start;
  start.paths.installRoot = "/inst";
  start.processes = base::DefaultProcessSettings();
  return start;
}

base::RunSettings Parse(const std::string& text) { return base::ParseRunSettings(text, "/inst/kvwin32.cfg", "/inst", Start()); }

const base::ProgramMapping* Program(const base::RunSettings& s, const std::string& name) {
  for (const auto& row : s.processes.programs)
    if (row.windowsName == name) return &row;
  return nullptr;
}

TEST(RunSettings, ReadsEveryTableOfTheInstallation) {
  const base::RunSettings s = Parse(U8(u8"# Einstellungen der Installation\r\n"
                                       u8"[Drives]\r\n"
                                       u8"C=.\r\n"
                                       u8"d = /srv/tov/daten/\r\n"
                                       u8"E=lokal/../tovlokal\r\n"
                                       u8"\r\n"
                                       u8"[VERBS]\n"
                                       u8"WINWORD.EXE=open \"mit Blank\"\n"
                                       u8"[windows]\n"
                                       u8"NAME=D:\\WINNT\\\n"
                                       u8"path=win\n"
                                       u8"[SHARES]\n"
                                       u8"\\\\server\\Daten=/srv/daten\n"
                                       u8"; a comment\n"
                                       u8"[PROGRAMS]\n"
                                       u8"WINWORD.EXE=libreoffice --writer \"a b\" \"x\"\"y\"\n"
                                       u8"Bürokalk.exe=gnumeric\n"));
  EXPECT_EQ(s.messages, std::vector<std::string>{});
  EXPECT_EQ(s.paths.drives, (std::map<char, std::string>{{'C', "/inst"}, {'D', "/srv/tov/daten"}, {'E', "/inst/tovlokal"}}));
  EXPECT_EQ(s.paths.windowsDirName, "D:\\WINNT");
  EXPECT_EQ(s.paths.windowsDir, "/inst/win");
  ASSERT_EQ(s.paths.shares.size(), 1u);
  EXPECT_EQ(s.paths.shares[0].server, "server");
  EXPECT_EQ(s.paths.shares[0].share, "Daten");
  EXPECT_EQ(s.paths.shares[0].directory, "/srv/daten");
  const base::ProgramMapping* word = Program(s, "WINWORD.EXE");
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->command, (std::vector<std::string>{"libreoffice", "--writer", "a b", "x\"y"}));
  EXPECT_EQ(word->verbs, (std::vector<std::string>{"open", "mit Blank"}));
  // Windows names are Windows-1252, as the command lines that name them.
  ASSERT_NE(Program(s, "B\xFCrokalk.exe"), nullptr);
  EXPECT_EQ(Program(s, "B\xFCrokalk.exe")->command, std::vector<std::string>{"gnumeric"});
  // The built-in rows the file does not name stay.
  ASSERT_NE(Program(s, "CALC.EXE"), nullptr);
  EXPECT_EQ(Program(s, "OEFFNER.EXE")->verbs, std::vector<std::string>{"open"});
}

TEST(RunSettings, PrinterAndBinNamesOfWindowsMapToQueuesAndSlots) {
  const base::RunSettings s = Parse(U8(u8"[PRINTERS]\n"
                                       u8"HP LaserJet 4 on LPT1:=buero\n"
                                       u8"Etiketten=etikett\n"
                                       u8"etiketten = etikett2\n"
                                       u8"Leer=\n"
                                       u8"[Bins]\n"
                                       u8"Zufuhrfach 1=Tray1\n"
                                       u8"Schacht für Briefe=Envelope\n"));
  // A later row of a name compared without case replaces the earlier one.
  ASSERT_EQ(s.printers.size(), 2u);
  EXPECT_EQ(s.printers[0].windowsName, "HP LaserJet 4 on LPT1:");
  EXPECT_EQ(s.printers[0].target, "buero");
  EXPECT_EQ(s.printers[1].windowsName, "etiketten");
  EXPECT_EQ(s.printers[1].target, "etikett2");
  ASSERT_EQ(s.bins.size(), 2u);
  EXPECT_EQ(s.bins[0].target, "Tray1");
  EXPECT_EQ(s.bins[1].windowsName, "Schacht f\xFCr Briefe");
  EXPECT_EQ(s.messages, std::vector<std::string>{
                            "Einstellungsdatei \"/inst/kvwin32.cfg\", Zeile 5: Drucker \"Leer\" ohne Ziel; die Zeile "
                            "wird \xFC" "bergangen."});
}

// COM ports name their devices; relative ones (a test's pseudo-terminals) count from the file.
TEST(RunSettings, SerialPortsMapToTheirDevices) {
  const base::RunSettings s = Parse("[Ports]\nCOM1=/dev/ttyS0\ncom2 = tty/pair\nCOM2=/dev/ttyUSB0\nCOM12=/dev/ttyACM1\n");
  EXPECT_EQ(s.ports, (std::map<int, std::string>{{1, "/dev/ttyS0"}, {2, "/dev/ttyUSB0"}, {12, "/dev/ttyACM1"}}));
  EXPECT_EQ(Parse("[PORTS]\nCOM3=pair/com3\n").ports, (std::map<int, std::string>{{3, "/inst/pair/com3"}}));
  EXPECT_TRUE(s.messages.empty());
}

TEST(RunSettings, TheThinClientListenAddressIsReadAndOtherKeysAreSkipped) {
  EXPECT_EQ(Parse("[PRINTERS]\nX=y\n").thinClientListen, "");
  const base::RunSettings s = Parse("[thinclient]\nLISTEN = 192.168.1.5\nPORT=4711\n");
  EXPECT_EQ(s.thinClientListen, "192.168.1.5");
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_NE(s.messages[0].find("Zeile 3: unbekannter Schl\xFCssel \"PORT\""), std::string::npos) << s.messages[0];
}

TEST(RunSettings, ARowReplacesTheRowOfItsNameAndTheRestStays) {
  base::RunSettings start = Start();
  start.paths.drives = {{'c', "/alt"}, {'F', "/f"}};
  start.paths.shares = {{"SERVER", "DATEN", "/alt/daten"}};
  const base::RunSettings s =
      base::ParseRunSettings("[DRIVES]\nC=/neu\n[SHARES]\n\\\\server\\daten=/neu/daten\n[PROGRAMS]\n"
                             "c:\\tools\\oeffner.exe=gio open\n",
                             "f", "/inst", start);
  EXPECT_EQ(s.messages, std::vector<std::string>{});
  EXPECT_EQ(s.paths.drives, (std::map<char, std::string>{{'C', "/neu"}, {'F', "/f"}}));
  ASSERT_EQ(s.paths.shares.size(), 1u);
  EXPECT_EQ(s.paths.shares[0].directory, "/neu/daten");
  EXPECT_EQ(s.processes.programs.size(), base::DefaultProcessSettings().programs.size());
  const base::ProgramMapping* opener = Program(s, "c:\\tools\\oeffner.exe");
  ASSERT_NE(opener, nullptr);
  EXPECT_EQ(opener->command, (std::vector<std::string>{"gio", "open"}));
  EXPECT_EQ(opener->verbs, std::vector<std::string>{});  // a row brings its own verbs
  EXPECT_EQ(s.paths.windowsDirName, "C:\\WINDOWS");
  EXPECT_EQ(s.paths.windowsDir, "");
}

TEST(RunSettings, ABadLineIsSkippedWithAMessageNamingFileAndLine) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"C=/x", "Zeile 1: Einstellung vor dem ersten Abschnitt"},
      {"[DRIVES]\nC /x", "Zeile 2: kein \"=\" in der Zeile"},
      {"[DRIVES]\n=/x", "Zeile 2: kein Name vor dem \"=\""},
      {"[DRIVES]\nCD=/x", "Zeile 2: \"CD\" ist kein Laufwerksbuchstabe"},
      {"[DRIVES]\n1=/x", "Zeile 2: \"1\" ist kein Laufwerksbuchstabe"},
      {"[DRIVES]\nC=", "Zeile 2: Laufwerk C ohne Verzeichnis"},
      {"[DRIVES]\nC=/a\x01" "b", "Zeile 2: Steuerzeichen in der Zeile"},
      {std::string("[DRIVES]\nC=/a\0b", 15), "Zeile 2: Steuerzeichen in der Zeile"},
      {"[DRIVES]\nC=/\xFC", "Zeile 2: kein UTF-8-Text"},
      {"[WINDOWS]\nNAME=WINDOWS", "Zeile 2: \"WINDOWS\" ist kein Windows-Pfad mit Laufwerk und Verzeichnis"},
      {"[WINDOWS]\nNAME=C:\\", "Zeile 2: \"C:\\\" ist kein Windows-Pfad"},
      {"[WINDOWS]\nPATH=", "Zeile 2: Windows-Verzeichnis ohne Pfad"},
      {"[WINDOWS]\nORT=/w", "Zeile 2: unbekannter Schlüssel \"ORT\""},
      {"[SHARES]\n\\\\server=/s", "Zeile 2: \"\\\\server\" ist keine Freigabe der Form \\\\Server\\Freigabe"},
      {"[SHARES]\n\\\\a\\b\\c=/s", "Zeile 2: \"\\\\a\\b\\c\" ist keine Freigabe"},
      {"[SHARES]\nC:\\daten=/s", "ist keine Freigabe"},
      {"[SHARES]\n\\\\a\\b=", "Zeile 2: Freigabe ohne Verzeichnis"},
      {"[PROGRAMS]\nX.EXE=", "Zeile 2: Programm \"X.EXE\" ohne Befehl"},
      {"[PROGRAMS]\nX.EXE=\"\" a", "Zeile 2: Programm \"X.EXE\" ohne Befehl"},
      {"[PROGRAMS]\nX.EXE=\"offen", "Zeile 2: Anführungszeichen nicht geschlossen"},
      {"[VERBS]\nX.EXE=\"offen", "Zeile 2: Anführungszeichen nicht geschlossen"},
      {"# x\n[VERBS]\n\nNIRGENDS.EXE=open", "Zeile 4: Programm \"NIRGENDS.EXE\" steht nicht in der Programmtabelle"},
      {"[LAUFWERKE]\nC=/x\nD=/y", "Zeile 1: unbekannter Abschnitt \"[LAUFWERKE]\"; der Abschnitt wird übergangen."},
      {"[DRIVES\nC=/x", "Zeile 1: Abschnitt \"[DRIVES\" ohne \"]\"; der Abschnitt wird übergangen."},
      {"[PORTS]\nLPT1=/dev/lp0", "Zeile 2: \"LPT1\" ist keine Schnittstelle COM1, COM2 ..."},
      {"[PORTS]\nCOM0=/dev/x", "Zeile 2: \"COM0\" ist keine Schnittstelle"},
      {"[PORTS]\nCOMX=/dev/x", "Zeile 2: \"COMX\" ist keine Schnittstelle"},
      {"[PORTS]\nCOM1234567=/dev/x", "Zeile 2: \"COM1234567\" ist keine Schnittstelle"},
      {"[PORTS]\ncom2=", "Zeile 2: Schnittstelle COM2 ohne Gerät"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const base::RunSettings s = Parse(c.text);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0].rfind("Einstellungsdatei \"/inst/kvwin32.cfg\", Zeile ", 0), 0u) << s.messages[0];
    EXPECT_NE(s.messages[0].find(c.message), std::string::npos) << s.messages[0];
    // Nothing of the line reached the settings.
    EXPECT_EQ(s.paths.drives, (std::map<char, std::string>{}));
    EXPECT_EQ(s.paths.windowsDirName, "C:\\WINDOWS");
    EXPECT_EQ(s.paths.windowsDir, "");
    EXPECT_TRUE(s.paths.shares.empty());
    EXPECT_EQ(s.processes.programs.size(), base::DefaultProcessSettings().programs.size());
  }
}

TEST(RunSettings, LinesAfterABadOneStillCount) {
  const base::RunSettings s = Parse("[DRIVES]\nCD=/x\nD=/d\n[NEU]\nE=/e\n[DRIVES]\nF=/f\n");
  EXPECT_EQ(s.messages.size(), 2u);
  EXPECT_EQ(s.paths.drives, (std::map<char, std::string>{{'D', "/d"}, {'F', "/f"}}));
}

TEST(RunSettings, LoadKeepsTheStartWhenTheFileIsMissingOrNoFile) {
  kvtest::ScratchDir dir;
  base::RunSettings s = base::LoadRunSettings(dir.Path("kvwin32.cfg"), Start());
  EXPECT_EQ(s.messages, std::vector<std::string>{});
  EXPECT_EQ(s.paths.installRoot, "/inst");
  dir.MakeDir("ordner.cfg");
  s = base::LoadRunSettings(dir.Path("ordner.cfg"), Start());
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_NE(s.messages[0].find("keine Datei; es gelten die Voreinstellungen."), std::string::npos);
  dir.Write("gross.cfg", std::string((1 << 20) + 1, '#'));
  s = base::LoadRunSettings(dir.Path("gross.cfg"), Start());
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_NE(s.messages[0].find("zu groß"), std::string::npos);
}

TEST(RunSettings, LoadCountsRelativeDirectoriesFromTheFilesDirectory) {
  kvtest::ScratchDir dir;
  const std::string file = dir.Write("inst/kvwin32.cfg", "[DRIVES]\r\nC=.\r\nD=daten\r\n[WINDOWS]\r\nPATH=windows\r\n");
  const base::RunSettings s = base::LoadRunSettings(file, Start());
  EXPECT_EQ(s.messages, std::vector<std::string>{});
  EXPECT_EQ(s.paths.drives, (std::map<char, std::string>{{'C', dir.Path("inst")}, {'D', dir.Path("inst/daten")}}));
  EXPECT_EQ(s.paths.windowsDir, dir.Path("inst/windows"));
  // What the drive table says is where Windows paths land.
  dir.Write("inst/daten/Tov.ini");
  EXPECT_EQ(base::MapWinPath("d:\\TOV.INI", s.paths), dir.Path("inst/daten/Tov.ini"));
  EXPECT_EQ(base::MapWinPath("C:\\WINDOWS\\TOVPFAD.INI", s.paths), dir.Path("inst/windows/TOVPFAD.INI"));
}

}  // namespace
