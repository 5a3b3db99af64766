// The telnet terminal window "Telnet/400" with its display, offscreen, against the fake
// AS/400: a sign-on typed through the widgets, Enter, the menu, F3, F10, System Request and
// Attention, the transcript compared byte for byte; the INI section; the end of the
// connection in its steps; what the display paints.
#include "host/tn5250/TN400Form.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/Interpreter.h"
#include "support/CapturedImage.h"
#include "support/PumpUntil.h"
#include "support/ScratchDir.h"
#include "support/fake5250/FakeHost.h"
#include "vcl/Dialogs.h"
#include "vcl/InputMessages.h"
#include "vcl/WidgetProbe.h"

namespace {

struct Owner : kv::TnGuiOwner {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;
  std::string device = "QPADEV0001";
  int rebuilds = 0;
  bool connected = true;
  std::vector<std::string> steps;
  kv::TTN400Form* form = nullptr;
  std::string Host() const override { return host; }
  std::uint16_t Port() const override { return port; }
  std::string DevName() const override { return device; }
  void RebuildPanel() override { ++rebuilds; }
  void SetConnected(bool c) override {
    connected = c;
    steps.push_back("Connected := False, " + form->StatusText());
    form->Release();
  }
  void FreeContainer() override { steps.push_back("container"); }
  void RaiseError() override { steps.push_back("OnError"); }
};

// Boxes and modal dialogs answered here for the test's time.
struct Answers {
  std::vector<std::string> boxes;
  std::vector<std::string> asked;
  std::string reply;
  Answers() {
    vcl::SetMessageDlgHook([this](const vcl::MessageDlgRequest& r) {
      boxes.push_back(r.message);
      return vcl::mrOk;
    });
    vcl::Application().SetExceptionBox([this](const std::string&, const std::string& m) { boxes.push_back(m); });
    vcl::SetModalDialogHook([this](const vcl::ModalDialogRequest& r) -> std::optional<vcl::ModalDialogAnswer> {
      asked.push_back(r.title + ": " + r.text);
      return vcl::ModalDialogAnswer(reply);
    });
  }
  ~Answers() {
    vcl::SetMessageDlgHook(nullptr);
    vcl::Application().SetExceptionBox(nullptr);
    vcl::SetModalDialogHook(nullptr);
  }
};

void Type(kv::TDSP5250& d, const std::string& keys) {
  for (char c : keys) vcl::PostKeyDown(d, static_cast<std::uint16_t>(c), 1);
}

const char* const kSignOn =
    "send 04 40 04 11 00 08 11 01 23 22 \"Anmelden\" 20 11 06 14 22 \"Benutzer\" 20 11 06 2A 1D 40 20 24 00 0A"
    " 11 07 14 22 \"Kennwort\" 20 11 07 2A 1D 40 20 27 00 0A 13 06 2B\n";
const char* const kMenu =
    "send 04 40 04 11 00 20 11 01 23 22 \"Hauptmenue\" 20 11 14 02 20 \"Auswahl\" 11 14 0B 1D 40 00 24 00 05 13 14 0C\n";

TEST(Tn5250Window, SignOnMenuAndTheKeys) {
  kvtest::FakeHost host(std::string(kSignOn) + "expect-aid F1 7,49 sba 6,43 \"QUSER\" sba 7,43 \"GEHEIM\"\n" + kMenu +
                        "expect-aid 33 20,12\n"
                        "send 04 11 00 20\n"
                        "expect-aid 3A 20,12\n"
                        "expect op=0 flags=0400 F3\n"
                        "expect op=0 flags=4000\n"
                        "close\n");
  Answers answers;
  answers.reply = "3";
  Owner owner;
  owner.port = host.Port();
  auto* form = new kv::TTN400Form(nullptr, &owner);
  owner.form = form;
  EXPECT_EQ(form->Caption(), "Telnet/400");
  EXPECT_EQ(form->StatusBar1->Height(), 25);
  form->Show();
  kv::TDSP5250& d = form->Display();
  d.SetFocus();
  form->RemoteSystem1Click();
  ASSERT_TRUE(kvtest::PumpUntil([&] { return d.LineText(0).find("Anmelden") != std::string::npos && !d.KeyboardLocked; },
                                std::chrono::seconds(20)))
      << host.Failure();
  EXPECT_EQ(form->StatusText(), "Ready");
  EXPECT_EQ(owner.rebuilds, 1);
  // The user name (a monocase field), a click into the password field, the password, Enter.
  Type(d, "QUSER");
  ASSERT_TRUE(kvtest::PumpUntil([&] { return d.CursorColumn() == 48; })) << d.CursorColumn();
  vcl::PostLeftButtonDown(d, d.CellWidth() * 42 + 1, d.CellHeight() * 6 + 1);
  Type(d, "GEHEIM\r");
  ASSERT_TRUE(kvtest::PumpUntil([&] { return d.LineText(0).find("Hauptmenue") != std::string::npos; },
                                std::chrono::seconds(20)))
      << host.Failure();
  // The window as it shows the menu: the black screen, the white title.
  kvtest::ScratchDir dir;
  ASSERT_TRUE(vcl::RenderToPng(*form, dir.Path() + "/telnet400.png"));
  kvtest::CapturedImage shot(dir.Path() + "/telnet400.png");
  EXPECT_EQ(shot.Width(), form->ClientWidth());
  EXPECT_EQ(shot.CommonColor(0, 0, d.Width(), d.Height()), vcl::clBlack);
  bool white = false;
  for (int x = d.CellWidth() * 35; x < d.CellWidth() * 45 && !white; ++x)
    for (int y = 0; y < d.CellHeight() && !white; ++y) white = shot.Pixel(x, y) == vcl::clWhite;
  EXPECT_TRUE(white);
  // The menu: F3 leaves; F10 reaches the display as F10; then System Request and Attention.
  vcl::PostKeyDown(d, 0x72, 1);
  ASSERT_TRUE(kvtest::PumpUntil([&] { return host.Records().size() >= 2 && !d.KeyboardLocked; }, std::chrono::seconds(20)))
      << host.Failure();
  vcl::PostKeyDown(d, 0x79, 1);
  ASSERT_TRUE(kvtest::PumpUntil([&] { return host.Records().size() >= 3; }, std::chrono::seconds(20))) << host.Failure();
  d.ShiftFlag = true;
  vcl::PostKeyDown(d, 0x1B, 1);
  ASSERT_TRUE(kvtest::PumpUntil([&] { return host.Records().size() >= 4; }, std::chrono::seconds(20))) << host.Failure();
  d.ShiftFlag = false;
  vcl::PostKeyDown(d, 0x1B, 1);
  ASSERT_TRUE(kvtest::PumpUntil([&] { return !owner.connected; }, std::chrono::seconds(20))) << host.Failure();
  EXPECT_EQ(host.Failure(), "");
  EXPECT_EQ(answers.asked, (std::vector<std::string>{"System Request: Request"}));
  EXPECT_TRUE(answers.boxes.empty());
  EXPECT_EQ(owner.steps, (std::vector<std::string>{"Connected := False, Disconnected...", "container", "OnError"}));
  EXPECT_EQ(host.Transcript(),
            "telnet FF FB 27\n"
            "telnet FF FA 27 00 03 44 45 56 4E 41 4D 45 01 51 50 41 44 45 56 30 30 30 31 FF F0\n"
            "telnet FF FB 18\n"
            "telnet FF FA 18 00 49 42 4D 2D 33 34 37 37 2D 46 43 FF F0\n"
            "telnet FF FB 19\n"
            "telnet FF FD 19\n"
            "telnet FF FB 00\n"
            "telnet FF FD 00\n"
            "record 00 1E 12 A0 00 00 04 00 80 03 07 31 F1 11 06 2B D8 E4 E2 C5 D9 11 07 2B C7 C5 C8 C5 C9 D4\n"
            "record 00 0D 12 A0 00 00 04 00 80 03 14 0C 33\n"
            "record 00 0D 12 A0 00 00 04 00 80 03 14 0C 3A\n"
            "record 00 0B 12 A0 00 00 04 04 00 00 F3\n"
            "record 00 0A 12 A0 00 00 04 40 00 00\n");
  // The window is released once the notification has returned.
  vcl::Application().ProcessMessages();
}

// The errors of one record come in one modal box once the whole record is on the screen and
// the keyboard is free again; the session goes on after it. F10 to the window itself (the
// status bar's form, not the display) reaches the display as F10.
TEST(Tn5250Window, OneErrorBoxAfterTheRecordAndF10ToTheWindow) {
  kvtest::FakeHost host(
      "send 04 99 04 98 04 11 00 08 11 01 01 \"Eins\" 11 02 01 \"Zwei\" 11 03 02 1D 40 00 24 00 05 13 03 03\n"
      "expect-aid F1 3,3\n"
      "send 04 11 00 20\n"
      "expect-aid 3A 3,3\n"
      "close\n");
  Answers answers;
  Owner owner;
  owner.port = host.Port();
  auto* form = new kv::TTN400Form(nullptr, &owner);
  owner.form = form;
  kv::TDSP5250& d = form->Display();
  std::vector<std::string> seen;  // what the screen showed while the box was up
  vcl::Application().SetExceptionBox([&](const std::string&, const std::string& m) {
    answers.boxes.push_back(m);
    seen.push_back(d.LineText(1) + "|" + (d.KeyboardLocked ? "locked" : "free") + "|" + form->StatusText());
  });
  form->Show();
  form->RemoteSystem1Click();
  ASSERT_TRUE(kvtest::PumpUntil([&] { return !answers.boxes.empty(); }, std::chrono::seconds(20))) << host.Failure();
  EXPECT_EQ(answers.boxes, (std::vector<std::string>{"Unknown code $99\nUnknown code $98"}));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].find("Zwei"), std::string::npos) << seen[0];
  EXPECT_NE(seen[0].find("|free|Ready"), std::string::npos) << seen[0];
  d.SetFocus();
  vcl::PostKeyDown(d, 0x0D, 1);
  ASSERT_TRUE(kvtest::PumpUntil([&] { return host.Records().size() >= 1 && !d.KeyboardLocked; }, std::chrono::seconds(20)))
      << host.Failure();
  form->StatusBar1->SetFocus();
  vcl::PostKeyDown(*form, 0x79, 1);
  ASSERT_TRUE(kvtest::PumpUntil([&] { return !owner.connected; }, std::chrono::seconds(20))) << host.Failure();
  EXPECT_EQ(host.Failure(), "");
  EXPECT_EQ(answers.boxes.size(), 1u);
  vcl::Application().ProcessMessages();
}

TEST(Tn5250Window, SectionTn400OfTheIni) {
  const kv::tn5250::Tn400Settings s = kv::tn5250::ParseTn400Settings(
      "[TN400]\r\nfontsize = 12\r\nLeft=0x1F\r\nTop=-5\r\nRed=0xZZ\r\nBlue=$FF\r\nWhite=0x123456789\r\n"
      "SysName = as400.firma.de \r\n[Anders]\r\nGreen=7\r\n");
  EXPECT_EQ(s.Integer("FontSize"), 12);
  EXPECT_EQ(s.Integer("Left"), 0x1F);
  EXPECT_EQ(s.Integer("Top"), -5);
  EXPECT_EQ(s.Integer("Red"), std::nullopt);    // not hexadecimal
  EXPECT_EQ(s.Integer("Blue"), std::nullopt);   // only the 0x form
  EXPECT_EQ(s.Integer("White"), std::nullopt);  // more than 32 bits
  EXPECT_EQ(s.Integer("Green"), std::nullopt);  // another section
  EXPECT_EQ(s.sysName, "as400.firma.de");
  EXPECT_EQ(kv::tn5250::Tn400IniPath("/opt/tov/kvwin32"), "/opt/tov/kvwin32.INI");
  EXPECT_EQ(kv::tn5250::Tn400IniPath("/opt/tov/tov.exe"), "/opt/tov/tov.INI");
}

// The program path for one test, so that the window finds its INI file beside it.
struct ProgramPathFor {
  std::string saved = kv::ProgramPath();
  explicit ProgramPathFor(const std::string& path) { kv::SetProgramPath(path); }
  ~ProgramPathFor() { kv::SetProgramPath(saved); }
};

TEST(Tn5250Window, SettingsOfTheIniAndOneConnectionToSysName) {
  kvtest::FakeHost host("send 04 40 04 11 00 08 11 01 01 \"OK\" 04 99\nclose\n");
  kvtest::ScratchDir dir;
  std::ofstream(dir.Path() + "/kvwin32.ini") << "[Other]\nFontSize=30\n[TN400]\nFontSize=14\nLeft=0x40\nTop=30\n"
                                                "Black=0x00302010\nYellow=12x\nSysName=127.0.0.1\n";
  ProgramPathFor program(dir.Path() + "/kvwin32");
  Answers answers;
  Owner owner;
  owner.host = "";
  owner.port = host.Port();
  auto* form = new kv::TTN400Form(nullptr, &owner);
  owner.form = form;
  kv::TDSP5250& d = form->Display();
  EXPECT_EQ(d.Font()->Size(), 14);
  EXPECT_EQ(form->Left(), 64);
  EXPECT_EQ(form->Top(), 30);
  EXPECT_EQ(d.Color(), vcl::TColor(0x00302010));
  EXPECT_EQ(d.Yellow(), vcl::TColor(0x00FFFF));  // not a number: the default stays
  // The window fits the screen: its client area is the display and the bar below it.
  EXPECT_EQ(form->ClientWidth(), d.Width());
  EXPECT_EQ(d.Width(), d.CellWidth() * 80);
  form->RemoteSystem1Click();
  ASSERT_TRUE(kvtest::PumpUntil([&] { return !owner.connected; }, std::chrono::seconds(20))) << host.Failure();
  EXPECT_EQ(host.Failure(), "");
  EXPECT_TRUE(answers.asked.empty());  // SysName stood in for the question
  EXPECT_EQ(answers.boxes, (std::vector<std::string>{"Unknown code $99"}));
  vcl::Application().ProcessMessages();
}

TEST(Tn5250Window, AsksForTheHostAndEndsSilentlyOnASocketError) {
  // A port nobody listens on: the connection fails, the steps run without a box.
  std::uint16_t closedPort = 0;
  {
    kvtest::FakeHost unused("", 1);
    closedPort = unused.Port();
  }
  Answers answers;
  answers.reply = "127.0.0.1";
  Owner owner;
  owner.host = "";
  owner.port = closedPort;
  auto* form = new kv::TTN400Form(nullptr, &owner);
  owner.form = form;
  form->RemoteSystem1Click();
  ASSERT_TRUE(kvtest::PumpUntil([&] { return !owner.connected; }, std::chrono::seconds(20)));
  EXPECT_EQ(answers.asked, (std::vector<std::string>{"Host Name: AS/400 : "}));
  EXPECT_EQ(owner.steps, (std::vector<std::string>{"Connected := False, ", "container", "OnError"}));
  EXPECT_TRUE(answers.boxes.empty());
  vcl::Application().ProcessMessages();
}

TEST(Tn5250Display, PaintsTheAttributes) {
  vcl::TForm form(nullptr);
  auto* d = new kv::TDSP5250(&form);
  d->SetParent(&form);
  d->FitForm();
  form.Show();
  // Line 1: green on the ground; line 2 reverse (green ground); line 3 non-display;
  // line 4 red; line 5 underlined blue.
  d->RecordFlags = 0;
  d->ProcessOpcode(3);
  d->ProcessDataStream(std::string("\x04\x40\x04\x11\x00\x08", 6) +
                       "\x11\x01\x01\x20\xC1\xC1\xC1\xC1" "\x11\x02\x01\x21\xC1\xC1\xC1\xC1"
                       "\x11\x03\x01\x27\xC1\xC1\xC1\xC1" "\x11\x04\x01\x28\xC1\xC1\xC1\xC1"
                       "\x11\x05\x01\x3E\xC1\xC1\xC1\xC1");
  kvtest::ScratchDir dir;
  ASSERT_TRUE(vcl::RenderToPng(*d, dir.Path() + "/screen.png"));
  kvtest::CapturedImage shot(dir.Path() + "/screen.png");
  const int cw = d->CellWidth(), ch = d->CellHeight();
  // A pixel of the colour's hue (text is smoothed): its channels lit where the colour's are.
  auto tinted = [](vcl::TColor pixel, vcl::TColor colour) {
    for (int shift : {0, 8, 16}) {
      const int p = (pixel >> shift) & 0xFF, c = (colour >> shift) & 0xFF;
      if (c == 0 ? p >= 0x20 : p < 0x40) return false;
    }
    return true;
  };
  auto has = [&](int row, vcl::TColor colour) {
    for (int y = row * ch; y < (row + 1) * ch; ++y)
      for (int x = cw; x < cw * 5; ++x)
        if (tinted(shot.Pixel(x, y), colour)) return true;
    return false;
  };
  EXPECT_TRUE(has(0, d->Green()));
  EXPECT_EQ(shot.CommonColor(cw, ch, cw * 5, ch * 2), d->Green());  // reverse: the ground is green
  EXPECT_EQ(shot.CommonColor(cw, 2 * ch, cw * 5, 3 * ch), vcl::clBlack);
  EXPECT_FALSE(has(2, d->Green()));  // non-display: nothing shows
  EXPECT_TRUE(has(3, d->Red()));
  EXPECT_TRUE(has(4, d->Blue()));
  // The empty rest of the screen is the ground.
  EXPECT_EQ(shot.CommonColor(cw * 40, ch * 10, cw * 60, ch * 20), vcl::clBlack);
}

}  // namespace
