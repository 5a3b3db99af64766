// The HLLAPI host GUI component on forms offscreen: its defaults and refusals without a
// session, the calls it makes (recorded), and a whole dialogue with the fake AS/400 through
// the built-in emulator: the automatic panel with its names and geometry, keys and clicks as
// Send Key mnemonics, the direct echo, the status while locked, a designed model form and a
// model that does not exist.
#include "host/hllapi/KVGUI.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/WinPath.h"
#include "controls/Textkonstante.h"
#include "core/KeywordList.h"
#include "support/PumpUntil.h"
#include "support/ScratchDir.h"
#include "support/fake5250/FakeHost.h"
#include "vcl/Buttons.h"
#include "vcl/WidgetProbe.h"

namespace kvgui_tests {

// Turns an exception into a value the tests can compare: the text of what() if f throws, an empty
// string if it returns. A throw with an empty text would look like success, and an exception that
// does not derive from std::exception passes through to gtest.
template <typename F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

// Strips blanks at both ends, no tabs or NULs. Host text comes padded to the width of its field,
// so most captions are compared through this.
std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  // By now a string of blanks is already empty; find_first_not_of then gives npos, and the min
  // turns that into a count of 0.
  s.erase(0, std::min(s.size(), s.find_first_not_of(' ')));
  return s;
}

// Every HLLAPI call of a test, in order.
struct Recorder {
  std::vector<kv::hllapi::CallRecord> calls;
  Recorder() {
    // The lambda keeps this, so a Recorder must stay at its address while installed. Tests declare
    // it as a local; the destructor takes the lambda out before the vector goes.
    kv::hllapi::SetCallRecorder([this](const kv::hllapi::CallRecord& r) { calls.push_back(r); });
  }
  ~Recorder() { kv::hllapi::SetCallRecorder(nullptr); }
  // Function 3 is Send Key. The text is cut to the length passed with the call, since the data
  // string may be longer than what counts. A call sending several mnemonics at once gives one
  // entry, for example "12@A@E@E".
  std::vector<std::string> KeysSent() const {
    std::vector<std::string> keys;
    for (const auto& c : calls)
      if (c.function == 3) keys.push_back(c.data.substr(0, static_cast<std::size_t>(c.length)));
    return keys;
  }
};

// The session table is keyed by the lower-case letter, while the tests name the session "A" or "a"
// on the component. The port is that of the FakeHost the test has just started on the loopback
// address.
kv::hllapi::GuiSetup SetupWithSession(std::uint16_t port, int router = 0) {
  kv::hllapi::GuiSetup s;
  s.router = router;
  s.sessions['a'] = kv::hllapi::HostAddress{"127.0.0.1", port, "QPADEV0001"};
  return s;
}

TEST(KVGUI, DefaultsOfANewComponent) {
  // An empty setup replaces any binding left by an earlier test, so the defaults are read with no
  // session configured.
  kv::hllapi::LoadHllapiFrom({});
  vcl::TForm form(nullptr);
  auto* gui = new kv::TKVGUI(&form);
  EXPECT_TRUE(gui->Active());
  EXPECT_EQ(gui->RowHeight(), 25);
  EXPECT_EQ(gui->MenuLines(), "5 6 7 8 9 10 11 12 13 14 15 16 17");
  EXPECT_EQ(gui->Caret(), "|||");
  // A new component already holds one lookup line. It begins with "| ", the mark of a comment
  // line, so it defines no lookup button.
  ASSERT_EQ(gui->Lookup()->Count(), 1);
  EXPECT_EQ(gui->Lookup()->Get(0).substr(0, 2), "| ");
  EXPECT_EQ(gui->Color(), vcl::clBlack);
  EXPECT_EQ(gui->Font()->Name(), "Courier New");
  EXPECT_EQ(gui->Font()->Size(), 8);
  EXPECT_EQ(gui->Font()->Color(), vcl::TColor(0x00FF00));
  EXPECT_TRUE(gui->ReadOnly());
  EXPECT_EQ(gui->ModelX(), 0);
  EXPECT_EQ(gui->MenuHint(), "Auswahl:%");
  EXPECT_TRUE(gui->EnterAtReturn());
  EXPECT_TRUE(gui->DirectMode());
  EXPECT_EQ(gui->EditFont()->Size(), 10);
  EXPECT_EQ(gui->MenueItemFont()->Name(), "Arial");
  EXPECT_EQ(gui->GUIFonts()->Font(15)->Size(), 8);
  EXPECT_EQ(gui->SessionMessage(), "");
  EXPECT_EQ(gui->PanelName(), "");
  EXPECT_EQ(gui->TextPart(), "");
  // The same name in other case keeps the model.
  gui->SetModelName("Kunden");
  gui->SetModelName("KUNDEN");
  EXPECT_EQ(gui->ModelName(), "Kunden");
}

// Walks a table of actions, each run under a freshly loaded binding with its own router number,
// and compares the exception text. An empty expected text means the action must succeed.
TEST(KVGUI, RefusalsWithoutASession) {
  kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
  vcl::TForm form(nullptr);
  auto* gui = new kv::TKVGUI(&form);
  auto* host3270 = new kv::TKVHostGui(&form);
  host3270->SetSession("A");
  const std::string setupMissing = "Verbindung konnte nicht hergestellt werden. Starten Sie GUI Setup.";
  // The rows depend on their order: "no session" must run before the second row sets session "A",
  // and the last row leaves the scan values checked after the loop. In the texts \xFC is the
  // single Latin-1 byte for the umlaut, so the comparison is byte by byte.
  struct Case {
    const char* what;
    int router;
    std::function<void()> act;
    std::string error;
  } cases[] = {
      {"no session", 0, [&] { gui->SetConnected(true); }, "Sitzungsname fehlt."},
      {"router outside 0-4", 7, [&] { gui->SetSession("A"); gui->SetConnected(true); }, setupMissing},
      {"start without binding", 9, [&] { gui->SetOrder("startsession TEST"); }, setupMissing},
      {"router 3 start", 3, [&] { gui->SetOrder("startsession TEST"); },
       "Sitzung konnte nicht gestartet werden: Router 3 hat keine Sitzungsverwaltung."},
      {"router 4 start", 4, [&] { gui->SetOrder("startsession TEST"); },
       "Sitzung konnte nicht gestartet werden: Router 4 hat keine Sitzungsverwaltung."},
      {"unknown profile", 0, [&] { gui->SetOrder("startsession GIBTESNICHT"); },
       "Sitzung konnte nicht gestartet werden. Fehler: 1"},
      {"unknown profile, WinHLLAPI", 1, [&] { gui->SetOrder("startsession GIBTESNICHT"); },
       "Sitzung konnte nicht gestartet werden. Fehler: 1"},
      {"unknown order", 0, [&] { gui->SetOrder("Zeige alles"); }, "Befehl \"ZEIGE ALLES\" nicht unterst\xFCtzt"},
      {"TextPart", 0, [&] { gui->SetTextPart("x"); },
       "TeilText kann nicht gesetzt werden. Verwenden Sie bitte \"EingabeText von KVGUI\""},
      {"ScanParams number", 0, [&] { gui->SetScanParams("zehn 2 5"); }, "'zehn' ist kein g\xFCltiger Integerwert"},
      {"InputTextXY number", 0, [&] { gui->SetInputTextXY("1 zwei abc"); }, "'zwei' ist kein g\xFCltiger Integerwert"},
      {"3270", 0, [&] { host3270->SetConnected(true); }, "F\xFCr 3270-Sitzungen gibt es auf diesem System keinen Emulator."},
      {"ScanParams", 0, [&] { gui->SetScanParams("10 2 5"); }, ""},
  };
  for (const Case& c : cases) {
    // A new setup per row carries the router number and nothing else, so neither sessions nor
    // profiles exist and a row cannot connect by accident.
    kv::hllapi::GuiSetup s;
    s.router = c.router;
    kv::hllapi::LoadHllapiFrom(s);
    EXPECT_EQ(ErrorOf(c.act), c.error) << c.what;
    EXPECT_FALSE(gui->Connected()) << c.what;
  }
  // "10 2 5" is read as column, row, length. The earlier "zehn 2 5" was refused, so these numbers
  // can come from the last row alone.
  EXPECT_EQ(gui->ScanX(), 10);
  EXPECT_EQ(gui->ScanY(), 2);
  EXPECT_EQ(gui->ScanLen(), 5);
  EXPECT_FALSE(host3270->Connected());
  host3270->SetConnected(false);  // refused only when connecting
}

TEST(KVGUI, ConnectSendsTheLowerCaseLetterAndBlanks) {
  kv::hllapi::LoadHllapiFrom({});  // no session "b": the emulator answers 1
  // Installed before the component exists, so the recording would also show calls made while it is
  // being constructed.
  Recorder rec;
  vcl::TForm form(nullptr);
  auto* gui = new kv::TKVGUI(&form);
  gui->SetSession("B");
  gui->SetConnected(true);
  // A connect the emulator refuses leaves the component unconnected and raises nothing. The single
  // recorded call shows that it stops there: no parameters and no notification follow.
  EXPECT_FALSE(gui->Connected());
  ASSERT_EQ(rec.calls.size(), 1u);
  EXPECT_EQ(rec.calls[0].function, 1);
  // The letter is padded with 63 blanks to a buffer of 64 characters, yet the length passed is 1.
  EXPECT_EQ(rec.calls[0].data, "b" + std::string(63, ' '));
  EXPECT_EQ(rec.calls[0].length, 1);
  // The record is taken before the call is answered: the emulator returns 1 here, but the record
  // holds the 0 passed in. Other tests rely on this to read the cursor position that function 40
  // receives in rc.
  EXPECT_EQ(rec.calls[0].rc, 0);
}

TEST(KVGUI, LoadHllapiReadsGuiSetupOfTheWindowsDirectory) {
  kvtest::ScratchDir dir;
  // The path settings are global to the process. The test changes a copy and puts the old ones
  // back at its end; it uses EXPECT and no ASSERT, so a failed check does not skip that step.
  const auto saved = base::CurrentWinPathSettings();
  base::WinPathSettings paths = *saved;
  paths.windowsDir = dir.Path();
  base::SetWinPathSettings(paths);
  {
    // The inner block closes the stream, and so flushes the file, before LoadHllapi reads it.
    std::ofstream ini(dir.Path() + "/guisetup.INI");
    // With ID=2 the folder comes from Path2, and router 2 belongs to the WinHLLAPI family, as the
    // checks below show.
    ini << "[Router]\r\nID=2\r\nPath2=C:\\Emu\r\n[Sitzungen]\r\nA=127.0.0.1 1\r\n";
  }
  kv::hllapi::LoadHllapi();
  EXPECT_EQ(kv::hllapi::TheBinding().router, 2);
  EXPECT_EQ(kv::hllapi::TheBinding().libraryFolder, "C:\\Emu");
  EXPECT_EQ(kv::hllapi::TheBinding().family, kv::hllapi::Family::WinHllapi);
  // With the file gone the second load must fall back to the defaults instead of keeping router 2
  // from the first.
  std::remove((dir.Path() + "/guisetup.INI").c_str());
  kv::hllapi::LoadHllapi();  // no file: router 0, PCS
  EXPECT_EQ(kv::hllapi::TheBinding().router, 0);
  EXPECT_TRUE(kv::hllapi::TheBinding().bound);
  base::SetWinPathSettings(*saved);
}

// The sign-on screen: a title, two labelled input fields (the second not shown), a menu
// row and a function-key row; the cursor in the first field.
const char* const kMain =
    "send 04 40 04 11 00 28 11 01 02 20 \"Hauptmenue\" 11 06 02 20 \"Benutzer\" 11 06 14 1D 40 20 24 00 0A"
    " 11 07 02 20 \"Kennwort\" 11 07 14 1D 40 20 27 00 0A 11 0A 02 20 \"1. Kunden  12. Ende\""
    " 11 16 02 20 \"F3=Ende  F12=Abbrechen  F15=Mehr\" 13 06 15\n";
// The bytes are 5250 orders in hex: 11 row column sets the address, 20 is the attribute before
// plain text, 13 row column places the cursor. So the text starts at row 1, column 3, with the
// cursor on it. Unlike the other screens it is sent with op=2, and the keyboard stays locked.
const char* const kLocked = "send op=2 04 40 04 11 00 28 11 01 02 20 \"Bitte warten\" 13 01 03\n";
// 1D starts an input field. Its attribute stands at row 3, column 20 (hex 14), so typing begins in
// column 21 (hex 15), where 13 03 15 puts the cursor; the length 00 06 gives six characters. The
// script therefore expects the answer from 3,21.
const char* const kCustomer =
    "send 04 40 04 11 00 28 11 01 02 20 \"KUNDEN\" 11 03 02 20 \"Nummer\" 11 03 14 1D 40 00 24 00 06 13 03 15\n";
// The title at column 3 of row 1 is what the model definition "3;1;FEHLT;..." matches. The cursor
// is left at 1,3, the place the last line of the script waits for.
const char* const kMissing = "send 04 40 04 11 00 28 11 01 02 20 \"FEHLT\" 13 01 03\n";

// Shared by the tests that talk to a FakeHost. Errors raised while messages are pumped do not
// reach the test as exceptions; they go to the application's exception box, which is redirected
// into errors.
struct Dialogue : testing::Test {
  std::vector<std::string> errors;
  Dialogue() {
    kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
    vcl::Application().SetExceptionBox([this](const std::string&, const std::string& m) { errors.push_back(m); });
  }
  ~Dialogue() override {
    // The box lambda refers to this fixture, so it is taken out before errors is destroyed. Then
    // the emulator is reset, so that the next test starts without open sessions.
    vcl::Application().SetExceptionBox(nullptr);
    kv::hllapi::ResetEmulator();
    // The predicate never holds and the time is zero, so this call is made for the pumping alone
    // and waits for no condition.
    kvtest::PumpUntil([] { return false; }, std::chrono::seconds(0));
  }
};

// Builds the message a keyboard or mouse hook would deliver. The key is a Windows virtual key
// code, such as 13 for Return or 112 for F1.
vcl::HookMessage Key(vcl::HookMessageKind kind, std::uint16_t key, vcl::TShiftState shift = {}, vcl::TControl* target = nullptr) {
  vcl::HookMessage m;
  m.kind = kind;
  m.key = key;
  m.shift = shift;
  m.target = target;
  // Repeat count 1 and no extended-key bit. For Ctrl that means the left key; a test that needs
  // the right one overwrites keyData.
  m.keyData = 1;
  return m;
}

TEST_F(Dialogue, PanelsKeysAndModelsAgainstTheFakeHost) {
  // The script alternates between an expected answer and the next screen, so the actions below
  // must keep this order. An answer is an AID byte in hex, the cursor as row,column and any
  // changed field: F1 is Enter, 33 is F3, 3A is F10, B3 is F15 and F3 is Help. The first one has
  // the cursor at 6,22 because one character was typed at 6,21.
  const std::string script = std::string(kMain) +
                             "expect-aid F1 6,22 sba 6,21 \"X\"\n" + kMain +  // Enter after typing over a selection
                             "expect-aid 3A 6,21\n" + kMain +                  // F10
                             "expect-aid F3 6,21\n" + kMain +                  // Alt+F1: Help
                             "expect-aid B3 6,21\n" + kMain +                  // Shift+F3
                             "expect-aid F1 6,21\n" + kMain +                  // F12 re-mapped to Return
                             "expect-aid B3 6,21\n" + kMain +                  // the button F15
                             "expect-aid F1 7,21 sba 6,21 \"12\"\n" + kLocked +  // menu item 12
                             "expect op=0 *\n" + kCustomer +                   // Attention
                             "expect-aid 33 3,21\n" + kMissing +               // F3 on the designed form
                             "expect-aid F1 1,3\n";  // keeps the session open until the test ends
  kvtest::FakeHost host(script);
  kv::hllapi::LoadHllapiFrom(SetupWithSession(host.Port()));
  Recorder rec;

  auto* form = new vcl::TForm(nullptr);
  // Declared after host and rec, so the form and the component it owns are destroyed while both
  // still exist.
  std::unique_ptr<vcl::TForm> owned(form);
  // The form's name becomes the prefix of the generated controls, as in "HauptEdit2", and also the
  // name of the default model.
  form->SetName("Haupt");
  form->SetBounds(0, 0, 760, 640);
  auto* status = new vcl::TLabel(form);
  status->SetName("Zustand");
  status->SetParent(form);
  auto* gui = new kv::TKVGUI(form);
  gui->SetName("Host");
  gui->SetParent(form);
  gui->SetSession("A");
  gui->SetButtonLines("3");
  // The label is tied to the component by its name, not by a pointer, and from then on shows the
  // same text as StatusText.
  gui->SetStatusLabelName("Zustand");
  // Maps virtual key 123 (F12) to 13 (Return). Later in the test F12 therefore sends "@E" where it
  // would otherwise send "@c".
  gui->KeyCodes()->Add("123=13");
  // A definition reads column;row;text;form. This first one never matches, which shows that the
  // search goes on to the later lines. In the next one the word after the blank is dropped: the
  // model becomes "KundenForm".
  gui->ModelDefs()->Add("3;1;ANDERS;Woanders");
  gui->ModelDefs()->Add("3;1;KUNDEN;KundenForm Kommentar");
  gui->ModelDefs()->Add("3;1;FEHLT;GibtEsNicht");
  int changes = 0, starts = 0, ends = 0;
  gui->OnChange() = vcl::TNotifyEvent([&](vcl::TObject*) { ++changes; });
  gui->OnStartPage() = vcl::TNotifyEvent([&](vcl::TObject*) { ++starts; });
  gui->OnEndPage() = vcl::TNotifyEvent([&](vcl::TObject*) { ++ends; });
  form->Show();

  gui->SetConnected(true);
  ASSERT_TRUE(gui->Connected()) << host.Failure();
  // Connect, parameters, notification with the window handle (PCS family).
  ASSERT_GE(rec.calls.size(), 3u);
  // Function 1 connects, 9 sets the session parameters and 23 starts the host notification. The
  // parameters come before the notification here; the WinHLLAPI family has them the other way
  // round.
  EXPECT_EQ(rec.calls[0].function, 1);
  EXPECT_EQ(rec.calls[1].function, 9);
  EXPECT_EQ(rec.calls[1].data, "NORESET ");
  EXPECT_EQ(rec.calls[2].function, 23);
  // The long form of the notification string, with M as its fifth byte and P as its last. The
  // WinHLLAPI family passes the seven bytes "aA    P" instead.
  EXPECT_EQ(rec.calls[2].length, 16);
  EXPECT_EQ(rec.calls[2].data.substr(0, 8), "    M   ");
  EXPECT_EQ(rec.calls[2].data.back(), 'P');
  ASSERT_TRUE(kvtest::PumpUntil([&] { return gui->PanelName() == "KVPanel1" && !gui->Fields().empty(); }, std::chrono::seconds(20)))
      << host.Failure() << " errors " << errors.size() << (errors.empty() ? "" : errors[0]) << " status '" << gui->StatusText()
      << "' fields " << gui->Fields().size() << " model " << gui->ModelName() << " calls " << rec.calls.size();

  // The automatic panel on the owner form.
  EXPECT_TRUE(gui->AutoBuild());
  EXPECT_EQ(gui->ModelName(), "Haupt");
  EXPECT_EQ(gui->DefaultModel(), "Haupt");
  EXPECT_EQ(gui->ScreenWidth(), 80);
  // The margins were 0 in a new component and are 5 after the first build. They are the "+ 5" in
  // the positions checked below.
  EXPECT_EQ(gui->ModelX(), 5);
  EXPECT_EQ(gui->ModelY(), 5);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  const int cw = gui->CharWidth();
  // The number in a name counts the pieces of the screen from 0, a new one beginning at each
  // attribute: title 0, "Benutzer" 1, its input field 2, the rest after that field 3, "Kennwort"
  // 4, its input 5. The menu row is 7.
  auto* user = dynamic_cast<vcl::TEdit*>(form->FindComponent("HauptEdit2"));
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->Tag(), -1);
  EXPECT_EQ(user->Parent(), gui->MainPanel());
  // Row 6 gives (6 - 1) * 25 + 5 = 130 pixels. Across, column 21 gives 20 characters plus the
  // margin; the edit then starts 3 pixels further left and is 6 wider than its ten characters.
  EXPECT_EQ(user->Top(), 5 * 25 + 5);
  EXPECT_EQ(user->Left(), 20 * cw + 5 - 3);
  EXPECT_EQ(user->Width(), 10 * cw + 6);
  // The edit takes no input itself: keys go to the host, and the text changes when the host's
  // screen does. The focus merely mirrors the host cursor at 6,21.
  EXPECT_TRUE(user->ReadOnly());
  EXPECT_EQ(form->ActiveControl(), user);
  auto* password = dynamic_cast<vcl::TEdit*>(form->FindComponent("HauptEdit5"));
  ASSERT_NE(password, nullptr);
  // The second field carries the attribute 27, not displayed, so its edit masks the text with
  // blanks.
  EXPECT_EQ(password->PasswordChar(), ' ');
  auto* userLabel = dynamic_cast<kv::TTextkonstante*>(form->FindComponent("HauptKonst1"));
  ASSERT_NE(userLabel, nullptr);
  EXPECT_EQ(Trim(userLabel->Caption()), "Benutzer");
  EXPECT_EQ(userLabel->Left(), 2 * cw + 5);
  EXPECT_EQ(userLabel->Top(), 5 * 25 + 5);
  // The title runs to the next attribute five rows on: one label per row.
  ASSERT_NE(form->FindComponent("HauptKonst0_0"), nullptr);
  EXPECT_EQ(Trim(dynamic_cast<vcl::TControl*>(form->FindComponent("HauptKonst0_0"))->Caption()), "Hauptmenue");
  // The title piece ends just before the attribute at row 6, column 2, so it still covers column 1
  // of row 6. That makes six parts, _0 to _5.
  ASSERT_NE(form->FindComponent("HauptKonst0_5"), nullptr);
  EXPECT_EQ(dynamic_cast<vcl::TControl*>(form->FindComponent("HauptKonst0_2"))->Top(), 2 * 25 + 5);
  // Function keys: the legends without their blanks, "+6" offsets.
  const char* const legends[] = {"F3=Ende", "F12=Abbrechen", "F15=Mehr"};
  // The columns where the legends start. "F3=Ende" fills 3 to 9 and two blanks follow, so F12
  // starts at 12; its 13 characters end at 24, so F15 starts at 27.
  const int columns[] = {3, 12, 27};
  for (int i = 0; i < 3; ++i) {
    auto* btn = dynamic_cast<vcl::TBitBtn*>(form->FindComponent("PFBtn" + std::to_string(i + 1)));
    ASSERT_NE(btn, nullptr) << i;
    EXPECT_EQ(btn->Caption(), legends[i]);
    // x is one past the legend's column, so x - 2 is the zero-based column. For F3 that is a left
    // edge of 2 * cw + 6 and a width of 8 * cw, one character more than the legend.
    const int x = columns[i] + 1, len = static_cast<int>(std::string(legends[i]).size());
    EXPECT_EQ(btn->Left(), (x - 2) * cw + 6) << i;
    EXPECT_EQ(btn->Width(), (len + 1) * cw) << i;
    EXPECT_EQ(btn->Top(), 21 * 25 + 6) << i;
    EXPECT_EQ(btn->Height(), 24) << i;
    EXPECT_EQ(btn->Tag(), -1);
  }
  // Menu items 1 and 12; their numbers are in no label.
  std::vector<int> items;
  vcl::TComponent* item12 = nullptr;
  for (int i = 0; i < form->ComponentCount(); ++i) {
    vcl::TComponent* c = form->Components(i);
    if (dynamic_cast<vcl::TImage*>(c) != nullptr) {
      items.push_back(c->Tag());
      if (c->Tag() == 12) item12 = c;
    }
    if (auto* l = dynamic_cast<kv::TTextkonstante*>(c); l != nullptr && l->Name().rfind("HauptKonst7", 0) == 0) {
      EXPECT_EQ(l->Caption().find("12"), std::string::npos) << l->Caption();
    }
  }
  EXPECT_EQ(items, (std::vector<int>{1, 12}));
  // The "12. " is replaced by four blanks, which with the two between the entries makes six. The
  // text is not closed up, so "Ende" keeps its column.
  EXPECT_EQ(Trim(dynamic_cast<vcl::TControl*>(form->FindComponent("HauptKonst7_0"))->Caption()), "Kunden      Ende");
  // The memo: the screen in rows of 80.
  ASSERT_EQ(gui->Lines()->Count(), 24);
  EXPECT_EQ(Trim(gui->Lines()->Get(0)), "Hauptmenue");
  // Column 3, row 6, length 8: exactly the word "Benutzer".
  gui->SetScanParams("3 6 8");
  EXPECT_EQ(gui->TextPart(), "Benutzer");
  kvtest::ScratchDir dir;
  ASSERT_TRUE(vcl::RenderToPng(*form, dir.Path() + "/hllapi-panel.png"));

  bool handled = false;
  // Tab, then Shift+Tab: the focus follows the host cursor.
  auto tab = Key(vcl::HookMessageKind::KeyDown, 9, {}, user);
  gui->AppMessage(tab, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(form->ActiveControl(), password);
  auto backTab = Key(vcl::HookMessageKind::KeyDown, 9, vcl::TShiftState{vcl::ssShift}, password);
  gui->AppMessage(backTab, handled);
  EXPECT_EQ(form->ActiveControl(), user);
  // The two keys are the whole list since the recorder was installed, so connecting and building
  // the panel sent no keys of their own.
  EXPECT_EQ(rec.KeysSent(), (std::vector<std::string>{"@T", "@B"}));

  // Typed characters: only the edit follows (direct echo), no control is made.
  vcl::TWinControl* panel = gui->MainPanel();
  // The counts and pointers taken here show whether typing rebuilds the panel. A rebuild would
  // replace the edit and the selection set on it further down would be lost.
  const int components = form->ComponentCount();
  for (char c : std::string("QRS")) gui->FormKeyPress(form, c);
  ASSERT_TRUE(kvtest::PumpUntil([&] { return Trim(user->Text()) == "QRS"; }, std::chrono::seconds(10))) << user->Text();
  EXPECT_EQ(gui->MainPanel(), panel);
  EXPECT_EQ(form->ComponentCount(), components);
  EXPECT_EQ(form->FindComponent("HauptEdit2"), user);
  // Three characters selected, one typed: the cursor to the selection's end, three
  // Backspaces, then the character.
  rec.calls.clear();
  user->SetSelStart(0);
  user->SetSelLength(3);
  char x = 'X';
  gui->FormKeyPress(form, x);
  std::vector<std::string> moves;
  for (const auto& c : rec.calls)
    if (c.function == 40) {
      moves.push_back("40:" + std::to_string(c.rc));
    } else if (c.function == 3) {
      moves.push_back(c.data);
    }
  // Position 424 is 5 * 80 + 24: row 6, column 24, one past the "QRS" in columns 21 to 23.
  // Backspace deletes to the left, so the cursor must stand at the end of the selection before the
  // three "@<" go out.
  EXPECT_EQ(moves, (std::vector<std::string>{"40:424", "@<", "@<", "@<", "X"}));
  ASSERT_TRUE(kvtest::PumpUntil([&] { return Trim(user->Text()) == "X"; }, std::chrono::seconds(10))) << user->Text();

  // Each key to the host, then the host's next screen.
  auto roundTrip = [&](const std::function<void()>& act, const std::string& keys, std::size_t records) {
    // Clearing the record makes front() the first key of this action. The count of changes is also
    // taken before the action, so a screen built during it is not missed.
    rec.calls.clear();
    const int before = changes;
    act();
    EXPECT_EQ(rec.KeysSent().empty() ? "" : rec.KeysSent().front(), keys);
    // Waits for the host to have received the answer, for the next screen to be shown and for the
    // keyboard to be free again. Without the last condition the next key could meet a locked
    // keyboard. The record numbers run on from 1 to 6 through the calls below.
    EXPECT_TRUE(kvtest::PumpUntil([&] { return host.Records().size() >= records && changes > before && gui->StatusText().empty(); },
                                  std::chrono::seconds(20)))
        << keys << " " << host.Failure() << host.Transcript();
  };
  roundTrip([&] {
    auto enter = Key(vcl::HookMessageKind::KeyDown, 13, {}, user);
    gui->AppMessage(enter, handled);
  }, "@E", 1);
  // The host has sent the sign-on screen again with an empty field, so the typed "X" must be gone.
  EXPECT_EQ(Trim(user->Text()), "");
  roundTrip([&] {
    // F10 arrives as a system key even without Alt, as Windows delivers it. It must still be sent
    // as F10.
    auto f10 = Key(vcl::HookMessageKind::SysKeyDown, 121);
    gui->AppMessage(f10, handled);
  }, "@a", 2);
  roundTrip([&] {
    // F1 as a system key counts as Alt+F1 although the shift state is empty: the kind of message
    // alone decides for Help.
    auto help = Key(vcl::HookMessageKind::SysKeyDown, 112);
    gui->AppMessage(help, handled);
  }, "@H", 3);
  roundTrip([&] {
    auto f15 = Key(vcl::HookMessageKind::KeyDown, 114, vcl::TShiftState{vcl::ssShift});
    gui->AppMessage(f15, handled);
  }, "@f", 4);
  roundTrip([&] {
    auto f12 = Key(vcl::HookMessageKind::KeyDown, 123);
    gui->AppMessage(f12, handled);
  }, "@E", 5);
  roundTrip([&] {
    // Fetched here and not kept from the check above, since six screens may have replaced it. Its
    // caption "F15=Mehr" gives the key, and the click disables the button at once.
    auto* btn = dynamic_cast<vcl::TBitBtn*>(form->FindComponent("PFBtn3"));
    ASSERT_NE(btn, nullptr);
    gui->PFButtonClick(btn);
    EXPECT_FALSE(btn->Enabled());
  }, "@f", 6);
  // Menu item 12: the number, Field Exit and Enter. The host answers with a screen that
  // leaves the keyboard locked.
  ASSERT_NE(item12, nullptr);
  rec.calls.clear();
  // Searched again because the screens since the first look may have made new images, and the old
  // pointer could dangle.
  item12 = nullptr;
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (dynamic_cast<vcl::TImage*>(form->Components(i)) != nullptr && form->Components(i)->Tag() == 12) item12 = form->Components(i);
  ASSERT_NE(item12, nullptr);
  gui->MenuItemClick(item12);
  // One Send Key call carries the number, Field Exit (@A@E) and Enter (@E). Field Exit moves the
  // cursor to the second field, hence the 7,21 in the script with "12" in the field at 6,21.
  EXPECT_EQ(rec.KeysSent(), (std::vector<std::string>{"12@A@E@E"}));
  ASSERT_TRUE(kvtest::PumpUntil([&] { return host.Records().size() >= 7 && gui->StatusText() == " X SYSTEM"; },
                                std::chrono::seconds(20)))
      << gui->StatusText() << host.Failure() << host.Transcript();
  EXPECT_EQ(status->Caption(), " X SYSTEM");
  EXPECT_EQ(gui->SessionMessage(), "");

  // The emulator's window: hidden and shown by property and Order.
  vcl::TCustomForm* window = kv::hllapi::SessionWindow('a');
  ASSERT_NE(window, nullptr);
  gui->SetHideSession(true);
  EXPECT_FALSE(window->Visible());
  EXPECT_TRUE(gui->HideSession());
  // The order changes the property as well as the window, so HideSession stays true to what is on
  // the screen.
  gui->SetOrder("ZeigeSession");
  EXPECT_TRUE(window->Visible());
  EXPECT_FALSE(gui->HideSession());
  gui->SetOrder("VersteckeSession");
  EXPECT_FALSE(window->Visible());
  EXPECT_TRUE(gui->HideSession());

  // Attention; the host answers with the customer screen, which a model definition gives
  // to a designed form.
  auto designed = std::make_unique<vcl::TForm>(nullptr);
  // The model is found by the name of the form, so the form must exist with this name before the
  // host sends the customer screen.
  designed->SetName("KundenForm");
  designed->SetBounds(0, 0, 500, 300);
  auto* number = new vcl::TEdit(designed.get());
  // Designed controls are bound by the same names the automatic panel would give: 2 is the input
  // field and 1 the label before it. Position 0, the title, has no control here on purpose.
  number->SetName("KundenFormEdit2");
  number->SetParent(designed.get());
  number->SetBounds(120, 40, 80, 22);
  auto* numberLabel = new kv::TTextkonstante(designed.get());
  numberLabel->SetName("KundenFormKonst1");
  numberLabel->SetParent(designed.get());
  numberLabel->SetBounds(10, 40, 100, 22);
  auto* exit = new vcl::TButton(designed.get());
  exit->SetName("PFBtn1");
  exit->SetCaption("F3 Ende");
  exit->SetParent(designed.get());
  // Starts disabled to show that the panel enables it when it takes over the form. No click
  // handler is set either; the component must supply it.
  exit->SetEnabled(false);
  const int startsBefore = starts;
  // Key 27 without Shift is sent as Attention. It carries no AID, so the script expects a record
  // with op=0 here.
  auto attention = Key(vcl::HookMessageKind::KeyDown, 27);
  gui->AppMessage(attention, handled);
  ASSERT_TRUE(kvtest::PumpUntil([&] { return gui->PanelForm() == designed.get() && gui->StatusText().empty(); },
                                std::chrono::seconds(20)))
      << host.Failure() << host.Transcript();
  EXPECT_FALSE(gui->AutoBuild());
  EXPECT_EQ(gui->ModelName(), "KundenForm");
  EXPECT_EQ(starts, startsBefore + 1);
  // The panel moves from one form to the other: the old one is hidden, the designed one shown, and
  // the focus goes to the field under the host cursor at 3,21.
  EXPECT_FALSE(form->Visible());
  EXPECT_TRUE(designed->Visible());
  EXPECT_EQ(designed->ActiveControl(), number);
  EXPECT_EQ(number->Left(), 120);  // the designed place stays
  EXPECT_EQ(Trim(numberLabel->Caption()), "Nummer");
  EXPECT_TRUE(exit->Enabled());
  // The title row's part is not on the form: made for this screen only.
  auto* titlePart = form->FindComponent("KundenFormKonst0_0");
  EXPECT_EQ(titlePart, nullptr);
  auto* made = designed->FindComponent("KundenFormKonst0_0");
  ASSERT_NE(made, nullptr);
  // The Tag tells the two kinds of control apart: -3 for one added to a designed form, -1 for
  // those checked on the automatic panel.
  EXPECT_EQ(made->Tag(), -3);

  // F3 on the designed form: the host's next screen names a model that does not exist.
  errors.clear();
  rec.calls.clear();
  exit->Click();
  EXPECT_EQ(rec.KeysSent(), (std::vector<std::string>{"@3"}));
  // The screen is handled inside the message loop, so the failure appears in the exception box and
  // not as a throw from Click.
  ASSERT_TRUE(kvtest::PumpUntil([&] { return !errors.empty(); }, std::chrono::seconds(20)))
      << host.Failure() << " records " << host.Records().size() << " status '" << gui->StatusText() << "' model "
      << gui->ModelName() << " lines " << (gui->Lines()->Count() > 0 ? gui->Lines()->Get(0) : "");
  EXPECT_EQ(errors.front(), "Modell nicht gefunden");

  // Disconnecting stops the notification and the presentation space of the session's letter.
  rec.calls.clear();
  gui->SetConnected(false);
  // Function 25 stops the notification before function 2 disconnects. The letter is padded to four
  // bytes.
  ASSERT_EQ(rec.calls.size(), 2u);
  EXPECT_EQ(rec.calls[0].function, 25);
  EXPECT_EQ(rec.calls[0].data, "a   ");
  EXPECT_EQ(rec.calls[1].function, 2);
  EXPECT_FALSE(gui->Connected());
}


// Checks the translation of key codes without a connection. The recorder sees a Send Key call even
// when no session can take it, so the mnemonic is all that matters.
TEST(KVGUI, KeyCodesAsMnemonics) {
  kv::hllapi::LoadHllapiFrom({});
  Recorder rec;
  vcl::TForm form(nullptr);
  auto* gui = new kv::TKVGUI(&form);
  using S = vcl::TShiftState;
  const S none{}, shift{vcl::ssShift}, alt{vcl::ssAlt}, shiftAlt{vcl::ssShift, vcl::ssAlt}, ctrl{vcl::ssCtrl};
  // An empty text means that nothing is sent, as for the letter A (65). Shift adds 12 to a
  // function key, and mnemonics go on from @9 to @a for F10, so Shift+F1 is F13, "@d", and
  // Shift+Alt+F12 is F24, "@o". Ctrl adds nothing, and Alt changes F1 alone, to Help. For Return,
  // enterAtReturn chooses between Enter and Field Exit followed by Enter.
  struct Case {
    std::uint16_t key;
    S shift;
    bool enterAtReturn;
    const char* sent;
  } cases[] = {
      {8, none, true, "@<"},      {9, shift, true, "@B"},     {9, none, true, "@T"},      {9, shiftAlt, true, "@T"},
      {13, none, true, "@E"},     {13, none, false, "@A@E"},  {17, none, true, "@R"},     {27, shift, true, "@A@H"},
      {27, none, true, "@A@Q"},   {33, none, true, "@u"},     {34, none, true, "@v"},     {35, none, true, "@q"},
      {36, none, true, "@0"},     {37, none, true, "@L"},     {38, none, true, "@U"},     {39, none, true, "@Z"},
      {40, none, true, "@V"},     {45, none, true, "@I"},     {46, none, true, "@D"},     {107, none, true, "@A@+"},
      {109, none, true, "@A@-"},  {112, alt, true, "@H"},     {112, none, true, "@1"},    {120, none, true, "@9"},
      {121, none, true, "@a"},    {121, alt, true, "@a"},     {123, none, true, "@c"},    {112, shift, true, "@d"},
      {114, shift, true, "@f"},   {123, shiftAlt, true, "@o"}, {115, ctrl, true, "@4"},   {65, none, true, ""},
  };
  for (const Case& c : cases) {
    rec.calls.clear();
    gui->SetEnterAtReturn(c.enterAtReturn);
    gui->SendKeyCode(c.key, c.shift);
    const std::vector<std::string> sent = rec.KeysSent();
    EXPECT_EQ(sent.empty() ? "" : sent.front(), c.sent) << c.key;
  }
  // A caption without digits sends nothing.
  auto* button = new vcl::TBitBtn(&form);
  button->SetCaption("Ende");
  rec.calls.clear();
  gui->PFButtonClick(button);
  EXPECT_TRUE(rec.KeysSent().empty());
  // Nothing was sent, so the button must stay usable: no new screen will come to enable it again.
  EXPECT_TRUE(button->Enabled());
  // The digits of the caption give the key, whatever letters stand before them: 24 is "@o".
  button->SetCaption("PF24 Ende");
  gui->PFButtonClick(button);
  EXPECT_EQ(rec.KeysSent(), (std::vector<std::string>{"@o"}));
}

// A screen without any field attribute, then one with PF legends, a field of 150
// characters from column 71 and a named input field, then the same with another name.
const char* const kBare = "send 04 40 04 11 00 28 13 05 0A\n";
// The attribute at column 70 (hex 46) puts the text at column 71 of row 1, so the 150 characters
// take 10 columns there, 80 in row 2 and 60 in row 3. The field at row 5, column 21 has ten
// characters, so name must not be longer.
std::string ShapesScreen(const std::string& name) {
  return "send 04 40 04 11 00 28 11 01 46 20 \"" + std::string(150, 'A') +
         "\" 20 11 05 02 20 \"Name\" 11 05 14 1D 40 00 24 00 0A \"" + name +
         "\" 11 16 02 20 \"PF3=Ende  PF12=Zurueck\" 13 05 15\n";
}

TEST_F(Dialogue, ScreenShapesAndTheOperatorArea) {
  kvtest::FakeHost host(std::string(kBare) + "expect-aid F1 5,10\n" + ShapesScreen("Meier") + "expect-aid F1 5,21\n" +
                        ShapesScreen("Schulz") + "expect-aid F1 1,1\n");
  kv::hllapi::LoadHllapiFrom(SetupWithSession(host.Port()));
  Recorder rec;
  auto form = std::make_unique<vcl::TForm>(nullptr);
  form->SetName("Masken");
  form->SetBounds(0, 0, 760, 640);
  auto* gui = new kv::TKVGUI(form.get());
  gui->SetSession("a");
  gui->SetButtonLines("3");
  int changes = 0;
  gui->OnChange() = vcl::TNotifyEvent([&](vcl::TObject*) { ++changes; });
  form->Show();
  gui->SetConnected(true);
  ASSERT_TRUE(gui->Connected());
  // The bare screen has no control to wait for, so the cursor row and the panel's form serve as
  // the sign that it has arrived.
  ASSERT_TRUE(kvtest::PumpUntil([&] { return gui->CursorY() == 5 && gui->PanelForm() != nullptr; }, std::chrono::seconds(20)))
      << host.Failure();
  // No field: only the cursor mark.
  EXPECT_TRUE(gui->Fields().empty());
  auto* mark = dynamic_cast<vcl::TControl*>(form->FindComponent("AS400Cursor"));
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->Caption(), "|||");
  // Column 10 and row 5 of the cursor, counted from 0 and with the margin of 5: 9 * cw + 5 across
  // and 105 pixels down.
  EXPECT_EQ(mark->Left(), 9 * gui->CharWidth() + 5);
  EXPECT_EQ(mark->Top(), 4 * 25 + 5);
  EXPECT_TRUE(mark->Visible());
  EXPECT_EQ(form->FindComponent("MaskenEdit0"), nullptr);
  EXPECT_EQ(form->FindComponent("PFBtn1"), nullptr);

  bool handled = false;
  auto enter = Key(vcl::HookMessageKind::KeyDown, 13);
  gui->AppMessage(enter, handled);
  ASSERT_TRUE(kvtest::PumpUntil([&] { return form->FindComponent("MaskenKonst0_2") != nullptr && gui->StatusText().empty(); },
                                std::chrono::seconds(20)))
      << host.Failure();
  // 150 characters from column 71: three parts.
  EXPECT_EQ(Trim(dynamic_cast<vcl::TControl*>(form->FindComponent("MaskenKonst0_0"))->Caption()), std::string(10, 'A'));
  // Compared without trimming, because this part fills its row of 80 from column 1 and has no
  // padding.
  EXPECT_EQ(dynamic_cast<vcl::TControl*>(form->FindComponent("MaskenKonst0_1"))->Caption(), std::string(80, 'A'));
  EXPECT_EQ(dynamic_cast<vcl::TControl*>(form->FindComponent("MaskenKonst0_2"))->Caption(), std::string(60, 'A'));
  EXPECT_EQ(dynamic_cast<vcl::TControl*>(form->FindComponent("MaskenKonst0_1"))->Left(), 5);
  EXPECT_EQ(form->FindComponent("MaskenKonst0_3"), nullptr);
  // Legends written with PF keep it.
  auto* pf3 = dynamic_cast<vcl::TBitBtn*>(form->FindComponent("PFBtn1"));
  auto* pf12 = dynamic_cast<vcl::TBitBtn*>(form->FindComponent("PFBtn2"));
  ASSERT_NE(pf3, nullptr);
  ASSERT_NE(pf12, nullptr);
  EXPECT_EQ(pf3->Caption(), "PF3=Ende");
  EXPECT_EQ(pf12->Caption(), "PF12=Zurueck");
  // Piece 3, because the attribute that closes the long text starts a piece of its own: 0 is the
  // text, 1 the rest after it, 2 "Name" and 3 the input.
  auto* name = dynamic_cast<vcl::TEdit*>(form->FindComponent("MaskenEdit3"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(Trim(name->Text()), "Meier");
  // The cursor stands in a field: no mark shows.
  auto* noMark = dynamic_cast<vcl::TControl*>(form->FindComponent("AS400Cursor"));
  EXPECT_TRUE(noMark == nullptr || !noMark->Visible());

  // Insert changes only the operator area: the status follows, nothing is built.
  const int before = changes;
  auto insert = Key(vcl::HookMessageKind::KeyDown, 45, {}, name);
  gui->AppMessage(insert, handled);
  ASSERT_TRUE(kvtest::PumpUntil([&] { return gui->StatusText() == " Einfg"; }, std::chrono::seconds(10))) << gui->StatusText();
  EXPECT_EQ(changes, before);
  {
    // A client of its own beside the component, so its view of what has changed is separate from
    // the component's.
    kv::hllapi::Client client;
    int function = 1, length = 1, rc = 0;
    std::string data = "a" + std::string(63, ' ');
    kv::hllapi::Call(client, function, data, length, rc);
    ASSERT_EQ(rc, 0);
    // Function 24 asks what has changed since the last query: 21 is the operator area, 23 that and
    // the screen, 0 nothing. Call takes its arguments by reference, so they are set again before
    // each query.
    auto query = [&] {
      function = 24;
      data = " ";
      length = 1;
      kv::hllapi::Call(client, function, data, length, rc);
      return rc;
    };
    EXPECT_EQ(query(), 23);  // the first look: everything is new
    EXPECT_EQ(query(), 0);
    // The second Insert turns the mode off again. The screen text stays as it is, so the answer is
    // 21, and the status then becomes empty.
    gui->SendKey("@I");
    EXPECT_EQ(query(), 21);
    EXPECT_EQ(kvtest::PumpUntil([&] { return gui->StatusText().empty(); }, std::chrono::seconds(10)), true);
  }
  // Keys of the table on the panel: right Ctrl is New Line, left Ctrl Reset; a double click
  // on a control of Tag 0 sends nothing; Delete on a selection moves and backspaces.
  rec.calls.clear();
  auto rightCtrl = Key(vcl::HookMessageKind::KeyDown, 17, {}, name);
  // Bit 24 marks an extended key, which is how the right Ctrl differs from the left one with the
  // same code 17. The 1 is the repeat count.
  rightCtrl.keyData = 0x01000001;
  gui->AppMessage(rightCtrl, handled);
  auto leftCtrl = Key(vcl::HookMessageKind::KeyDown, 17, {}, name);
  gui->AppMessage(leftCtrl, handled);
  vcl::TLabel plainLabel(form.get());
  auto dbl = Key(vcl::HookMessageKind::LeftButtonDblClick, 0, {}, &plainLabel);
  gui->AppMessage(dbl, handled);
  // Two characters from offset 1 on. The field starts at column 21, so the selection ends before
  // column 24: position 4 * 80 + 24 = 344. Two Backspaces then remove it, and no character
  // follows.
  name->SetSelStart(1);
  name->SetSelLength(2);
  auto del = Key(vcl::HookMessageKind::KeyDown, 46, {}, name);
  gui->AppMessage(del, handled);
  std::vector<std::string> sent;
  for (const auto& c : rec.calls)
    if (c.function == 3) {
      sent.push_back(c.data);
    } else if (c.function == 40) {
      sent.push_back("40:" + std::to_string(c.rc));
    }
  EXPECT_EQ(sent, (std::vector<std::string>{"@N", "@R", "40:344", "@<", "@<"}));

  // The same screen with another name: every control stays, the edit shows the new text.
  const std::vector<vcl::TComponent*> kept = {form->FindComponent("MaskenKonst0_1"), form->FindComponent("PFBtn1"), name,
                                              gui->MainPanel()};
  // Taken after plainLabel was added to the form, so the label is part of both counts.
  const int count = form->ComponentCount();
  // The Backspaces moved the cursor away from the start of the field. It is put back because the
  // script accepts Enter only from 5,21.
  gui->SetCursorX(21);
  gui->SetCursorY(5);
  auto enter2 = Key(vcl::HookMessageKind::KeyDown, 13);
  gui->AppMessage(enter2, handled);
  ASSERT_TRUE(kvtest::PumpUntil([&] { return Trim(name->Text()) == "Schulz"; }, std::chrono::seconds(20))) << host.Failure();
  // Compares addresses, not contents: a screen of the same shape must reuse its controls, and the
  // new name appears in the same edit.
  EXPECT_EQ(kept, (std::vector<vcl::TComponent*>{form->FindComponent("MaskenKonst0_1"), form->FindComponent("PFBtn1"),
                                                  form->FindComponent("MaskenEdit3"), gui->MainPanel()}));
  EXPECT_EQ(form->ComponentCount(), count);
  gui->SetConnected(false);
}

// Runs the same start and stop through both families: a profile is opened under a letter the
// component chooses, then closed again.
TEST_F(Dialogue, StartSessionTakesTheNextFreeLetter) {
  for (int router : {0, 1}) {
    SCOPED_TRACE(router);
    kvtest::FakeHost host(std::string(kBare) + "expect-aid F1 1,1\n");
    kv::hllapi::GuiSetup setup;
    // The configured session occupies the letter A without ever being opened, which is why the new
    // one must become B.
    setup.sessions['a'] = kv::hllapi::HostAddress{"127.0.0.1", 1, ""};  // never opened
    setup.profiles["LAGER"] = kv::hllapi::HostAddress{"127.0.0.1", host.Port(), "LAGER01"};
    setup.router = router;
    kv::hllapi::LoadHllapiFrom(setup);
    Recorder rec;
    auto form = std::make_unique<vcl::TForm>(nullptr);
    form->SetName("Start" + std::to_string(router));
    auto* gui = new kv::TKVGUI(form.get());
    EXPECT_EQ(kv::hllapi::QuerySessionList(nullptr), 1);
    gui->SetOrder("startsession LAGER");
    EXPECT_EQ(gui->Session(), "B");
    EXPECT_TRUE(gui->Connected());
    // Checked without pumping: when the order returns, the first screen has already been read.
    EXPECT_EQ(gui->CursorY(), 5);
    std::string list;
    EXPECT_EQ(kv::hllapi::QuerySessionList(&list), 2);
    // The list has eight bytes per session and starts with the letter, so two sessions give 16
    // bytes, with the letters at 0 and 8.
    ASSERT_EQ(list.size(), 16u);
    EXPECT_EQ(list[0], 'A');
    EXPECT_EQ(list[8], 'B');
    if (router == 1) {
      // The session control: byte 1 = 1 (start), the profile from byte 2 on.
      ASSERT_FALSE(rec.calls.empty());
      EXPECT_EQ(rec.calls[0].function, 0);
      // The first byte is left out of the comparison. The closing NUL is added as a character,
      // because inside the literal it would end the string.
      EXPECT_EQ(rec.calls[0].data.substr(1), std::string("\x01LAGER") + '\0');
    }
    gui->SetOrder("stopsession");
    EXPECT_FALSE(gui->Connected());
    // Stopping removes the started session from the list; the configured A remains.
    EXPECT_EQ(kv::hllapi::QuerySessionList(nullptr), 1);
  }
}


TEST_F(Dialogue, DefinitionsButtonsLookupsAndClicks) {
  kvtest::FakeHost host(ShapesScreen("Meier") + "expect-aid F1 1,1\n");
  kv::hllapi::LoadHllapiFrom(SetupWithSession(host.Port(), 1));
  int n = 0;
  // Makes a numbered form with a component for session "A". The caller's settings are applied
  // before anything is connected, since the build that reads them runs during the connect. The
  // component is the first one on its form, so the blocks below fetch it as Components(0).
  auto make = [&](const std::function<void(kv::TKVGUI&)>& set) {
    auto form = std::make_unique<vcl::TForm>(nullptr);
    form->SetName("Probe" + std::to_string(++n));
    form->SetBounds(0, 0, 760, 640);
    auto* gui = new kv::TKVGUI(form.get());
    gui->SetSession("A");
    set(*gui);
    form->Show();
    return form;
  };
  {
    // WinHLLAPI family: notification through the asynchronous call, then the parameters.
    Recorder rec;
    auto form = make([](kv::TKVGUI&) {});
    auto* gui = dynamic_cast<kv::TKVGUI*>(form->Components(0));
    gui->SetConnected(true);
    ASSERT_TRUE(gui->Connected()) << host.Failure();
    ASSERT_GE(rec.calls.size(), 3u);
    // In this family function 23 comes directly after the connect, and the parameters follow as
    // the third call.
    EXPECT_EQ(rec.calls[1].function, 23);
    EXPECT_EQ(rec.calls[1].data, "aA    P");
    EXPECT_EQ(rec.calls[1].length, 7);
    EXPECT_EQ(rec.calls[2].data, "NORESET ");
    // A click on the name's edit sets the host cursor at the character under it.
    auto* name = dynamic_cast<vcl::TEdit*>(form->FindComponent("Probe1Edit3"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Top(), 4 * 25 + 5);
    rec.calls.clear();
    vcl::HookMessage click = Key(vcl::HookMessageKind::LeftButtonDown, 0, {}, name);
    // One pixel into the fourth character of the edit. The field begins at column 21, so the host
    // cursor must go to column 24 of row 5, position 344.
    click.x = 1 + 3 * gui->CharWidth();
    click.y = 3;
    bool handled = false;
    gui->AppMessage(click, handled);
    EXPECT_FALSE(handled);  // the click goes on to the control
    ASSERT_FALSE(rec.calls.empty());
    int position = 0;
    // Keeps the position of the first Set Cursor call; a later one would not overwrite it.
    for (const auto& c : rec.calls)
      if (c.function == 40 && position == 0) position = c.rc;
    EXPECT_EQ(position, 4 * 80 + 24);
    EXPECT_EQ(gui->CursorX(), 24);
    EXPECT_TRUE(gui->Active());
  }
  {
    // Conversion errors of the definitions come out of the build.
    auto form = make([](kv::TKVGUI& g) { g.ModelDefs()->Add("x;1;Name;Anders"); });
    auto* gui = dynamic_cast<kv::TKVGUI*>(form->Components(0));
    EXPECT_EQ(ErrorOf([&] { gui->SetConnected(true); }), "'x' ist kein g\xFCltiger Integerwert");
    // The error came from the build within the connect, so the component is disconnected
    // explicitly before the next one uses the same session.
    gui->SetConnected(false);
    // The fourth entry is the column of the lookup's field, 21 in the working definition below. As
    // with the models, a word in its place surfaces from SetConnected.
    auto form2 = make([](kv::TKVGUI& g) { g.Lookup()->Add("3;5;Name;zwei;5;TOVDATEN;select * from KUNDEN;KU_NAME"); });
    auto* gui2 = dynamic_cast<kv::TKVGUI*>(form2->Components(0));
    EXPECT_EQ(ErrorOf([&] { gui2->SetConnected(true); }), "'zwei' ist kein g\xFCltiger Integerwert");
    gui2->SetConnected(false);
  }
  {
    // A lookup button at its field; function keys on a panel of their own.
    auto form = make([](kv::TKVGUI& g) {
      g.Lookup()->Add("| a comment");
      // The entries in order: column, row and text that must stand on the screen, column and row
      // of the field, database alias, SQL, result field, grid width and height, keys to send
      // afterwards, search field. The checks below follow the same order.
      g.Lookup()->Add("3;5;Name;21;5;TOVDATEN;select * from KUNDEN :LookupWhere;KU_NAME;200;120;@E;KU_SUCH");
      g.SetButtonLines("3");
      g.SetBtnOnPanel(true);
    });
    auto* gui = dynamic_cast<kv::TKVGUI*>(form->Components(0));
    gui->SetConnected(true);
    kv::TLookupBtn* lookup = nullptr;
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* l = dynamic_cast<kv::TLookupBtn*>(form->Components(i))) lookup = l;
    ASSERT_NE(lookup, nullptr);
    const int cw = gui->CharWidth();
    EXPECT_EQ(lookup->LookupX, 21);
    EXPECT_EQ(lookup->LookupY, 5);
    EXPECT_EQ(lookup->DatabaseAlias, "TOVDATEN");
    EXPECT_EQ(lookup->LookupSQL, "select * from KUNDEN :LookupWhere");
    EXPECT_EQ(lookup->ResultField, "KU_NAME");
    EXPECT_EQ(lookup->GridWidth, 200);
    EXPECT_EQ(lookup->GridHeight, 120);
    EXPECT_EQ(lookup->KeySuffix, "@E");
    EXPECT_EQ(lookup->SearchField, "KU_SUCH");
    EXPECT_EQ(lookup->Target, gui);
    // Made before the offsets take their first value of 5.
    EXPECT_EQ(lookup->Left(), 20 * cw);
    // Row 5 starts at 4 * 25, so 5 * 25 puts the button directly under it.
    EXPECT_EQ(lookup->Top(), 5 * 25);
    EXPECT_EQ(lookup->Width(), 2 * cw);
    EXPECT_EQ(lookup->Height(), 25 - gui->TextHeight());
    auto* buttons = dynamic_cast<vcl::TWinControl*>(form->FindComponent("_BtnPanel"));
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->Height(), 25 + 6);
    auto* pf12 = dynamic_cast<vcl::TBitBtn*>(form->FindComponent("PFBtn2"));
    ASSERT_NE(pf12, nullptr);
    EXPECT_EQ(pf12->Parent(), buttons);
    // Measured from the panel of its own. On the main panel the same button would lie at 21 * 25 +
    // 6, so the row offset drops out and just the 6 remains.
    EXPECT_EQ(pf12->Top(), 6);
    EXPECT_EQ(pf12->Height(), 24);
    gui->SetConnected(false);
  }
}
}  // namespace kvgui_tests
