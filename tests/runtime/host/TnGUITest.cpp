// The GUI component over telnet on a form, against the fake AS/400: the sign-on typed by
// InputTextXY with Enter after an escape, Busy waited out, the panel's labels and edits, the
// screen read by TextPart and FieldInfo, the Order words, the host's end of the session;
// and what it answers without a session.
#include "host/tngui/TnGUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/KeywordList.h"
#include "core/PropertyBinding.h"
#include "data/FieldCache.h"
#include "data/FieldHelpers.h"
#include "data/RecordBuffer.h"
#include "host/gui/GUIBtn.h"
#include "support/CapturedImage.h"
#include "support/PumpUntil.h"
#include "support/ScratchDir.h"
#include "support/fake5250/FakeHost.h"
#include "vcl/Dialogs.h"
#include "vcl/InputHook.h"
#include "vcl/ScrollBox.h"
#include "vcl/WidgetProbe.h"

namespace {

template <typename F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

TEST(TnGUI, WithoutASession) {
  vcl::TForm form(nullptr);
  auto* gui = new kv::TTnGUI(&form);
  EXPECT_FALSE(gui->Busy());
  EXPECT_FALSE(gui->Msg());
  EXPECT_EQ(gui->CursorX(), -1);
  EXPECT_EQ(gui->CursorY(), -1);
  EXPECT_EQ(gui->FieldCount(), 0);
  EXPECT_EQ(gui->TextPart(), "");
  EXPECT_EQ(gui->ExceptionMessage(), "");
  EXPECT_EQ(gui->PortValue(), 23);
  EXPECT_EQ(gui->RowHeight(), 25);
  EXPECT_EQ(gui->MenuHint(), "Auswahl:%");
  const std::string none = "Keine Verbindung zum Host (TnGUI nicht verbunden)";
  struct Case {
    const char* what;
    std::function<void()> act;
    std::string error;
  } cases[] = {
      {"InputTextXY", [&] { gui->SetInputTextXY("1 1 x"); }, none},
      {"InputBuffer", [&] { gui->SetInputBuffer("x"); }, none},
      {"InputText", [&] { gui->SetInputText("x"); }, none},
      {"CursorX", [&] { gui->SetCursorX(3); }, none},
      {"FieldText", [&] { (void)gui->FieldText(); }, none},
      {"FieldInfo", [&] { (void)gui->FieldInfo(); }, none},
      {"Busy", [&] { gui->SetReadOnlyFlag(true); }, "Eigenschaft kann nur gelesen werden"},
      {"FieldCount", [&] { gui->SetFieldCount(1); }, "Eigenschaft kann nicht gesetzt werden"},
      {"TextPart", [&] { gui->SetTextPart("x"); },
       "TeilText kann nicht gesetzt werden. Verwenden Sie bitte \"EingabeText von KVGUI\""},
      {"Order", [&] { gui->SetOrder("Quatsch"); }, "Befehl nicht vorhanden"},
      {"ScanParams", [&] { gui->SetScanParams("2 3 10"); }, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.act), c.error) << c.what;
  EXPECT_EQ(gui->ScanX(), 2);
  EXPECT_EQ(gui->ScanY(), 3);
  EXPECT_EQ(gui->ScanLen(), 10);
  EXPECT_EQ(gui->ScanParams(), "");
  EXPECT_NE(ErrorOf([&] { gui->SetScanParams("zwei 3 10"); }), "");
  // Lines for SubFiles are refused with a message; the list stays empty.
  std::vector<std::string> boxes;
  vcl::SetMessageDlgHook([&](const vcl::MessageDlgRequest& r) {
    boxes.push_back(r.message);
    return vcl::mrOk;
  });
  vcl::TStringList lines;
  lines.Add("1;1;X;1;1;2;2;clRed;0;clBlue");
  gui->SetSubFiles(&lines);
  vcl::SetMessageDlgHook(nullptr);
  EXPECT_EQ(gui->SubFiles()->Count(), 0);
  EXPECT_EQ(boxes, (std::vector<std::string>{
                       "SubFiles: Aus technischen Gr\xFCnden wird dieses Feature im TnGUI nicht mehr unterst\xFCtzt."}));
  // The same for Windows.
  vcl::SetMessageDlgHook([&](const vcl::MessageDlgRequest& r) {
    boxes.push_back(r.message);
    return vcl::mrOk;
  });
  gui->SetWindows(&lines);
  vcl::SetMessageDlgHook(nullptr);
  EXPECT_EQ(gui->Windows()->Count(), 0);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], "Windows: Aus technischen Gr\xFCnden wird dieses Feature im TnGUI nicht mehr unterst\xFCtzt.");
  // Connected False twice does nothing.
  gui->SetConnected(false);
  EXPECT_FALSE(gui->Connected());
}

// Module code names the properties in German or English alike; the defaults as they stand.
TEST(TnGUI, PropertiesByTheirGermanNamesWithTheirDefaults) {
  kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
  vcl::TForm form(nullptr);
  auto* gui = new kv::TTnGUI(&form);
  struct Case {
    const char* german;
    const char* english;
    const char* value;
  } cases[] = {
      {"verbunden", "Connected", "False"},          {"ZeigeSession", "ShowSession", "False"},
      {"besch\xE4" "ftigt", "Busy", "False"},        {"FehlerMeldung", "ExceptionMessage", ""},
      {"EingabePuffer", "InputBuffer", ""},         {"EinfgMod", "InsertMode", "False"},
      {"EnterBeiReturn", "EnterAtReturn", "True"},  {"LeseX", "ScanX", "0"},
      {"LeseL\xE4nge", "ScanLen", "0"},              {"LeseParameter", "ScanParams", ""},
      {"FeldZahl", "FieldCount", "0"},              {"FeldID", "FieldID", "0"},
      {"BildBreite", "ScreenWidth", "0"},           {"Zeilenh\xF6he", "RowHeight", "25"},
      {"PanelFarbe", "PanelColor", "clBtnFace"},    {"NutzeGUIColors", "UseGUIColors", "False"},
      {"ButtonZeilen", "ButtonLines", ""},          {"BtnAufPanel", "BtnOnPanel", "False"},
      {"Men\xFCZeilen", "MenuLines", "5 6 7 8 9 10 11 12 13 14 15 16 17"},
      {"ScanMen\xFC", "ScanMenu", "True"},           {"Men\xFC" "Beschr", "MenuHint", "Auswahl:%"},
      {"Men\xFC" "BildName", "MenuImageName", ""},  {"ZeigeMen\xFCWerte", "ShowMenueItems", "False"},
      {"KeinGUIZeilen", "NoGUILines", ""},          {"NurAPI", "APIOnly", "False"},
      {"SichbarBeiNurAPI", "VisibleAtAPIOnly", "False"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kv::BindProperty(*gui, c.german).GetValue(), c.value) << c.german;
    EXPECT_EQ(kv::BindProperty(*gui, c.english).GetValue(), c.value) << c.english;
  }
  kv::BindProperty(*gui, "Zeilenh\xF6he").SetValue("30");
  EXPECT_EQ(gui->RowHeight(), 30);
  kv::BindProperty(*gui, "LeseParameter").SetValue("4 5 6");
  EXPECT_EQ(gui->ScanY(), 5);
  EXPECT_EQ(gui->Port(), 23);
  EXPECT_EQ(gui->BaseFont()->Name(), "Courier New");
  EXPECT_EQ(gui->BaseFont()->Size(), 10);
  EXPECT_EQ(gui->MenueItemFont()->Name(), "Arial");
  EXPECT_EQ(gui->MenueItemFont()->Size(), 7);
  EXPECT_EQ(gui->MenueItemFont()->Color(), vcl::clWhite);
  EXPECT_EQ(gui->BtnFont()->Size(), 8);
  // The palettes: GUI colours all button face, edits all window colour, the inverse sets the
  // standard table; the font sets Courier New 10 with red at 7 and 15, the plain ones white.
  EXPECT_EQ(gui->GUIColors()->Color(9), vcl::clBtnFace);
  EXPECT_EQ(gui->EditColors()->Color(9), vcl::clWindow);
  EXPECT_EQ(gui->GUIInversColors()->Color(6), vcl::TColor(0x000080));
  EXPECT_EQ(gui->EditInversColors()->Color(14), vcl::TColor(0x00FFFF));
  EXPECT_EQ(gui->EditFonts()->Font(10)->Color(), vcl::TColor(0x00FF00));
  EXPECT_EQ(gui->GUIFonts()->Font(15)->Color(), vcl::clRed);
  EXPECT_EQ(gui->GUIInversFonts()->Font(3)->Color(), vcl::clWhite);
  EXPECT_EQ(gui->EditInversFonts()->Font(7)->Color(), vcl::clRed);
  EXPECT_EQ(gui->GUIShadows()->Shadow(0)->Color(), vcl::clGray);
  EXPECT_EQ(gui->GUIInversShadows()->Shadow(0)->Color(), vcl::clSilver);
  EXPECT_EQ(gui->Lookup()->Count(), 1);
  EXPECT_EQ(gui->Lookup()->Get(0).substr(0, 2), "| ");
}

const char* const kGuiSignOn =
    "send 04 40 04 11 00 28 11 01 01 20 \"Sign\" 11 01 23 22 \"Anmelden\" 20 11 06 14 22 \"Benutzer\" 20"
    " 11 06 2A 1D 40 20 24 00 0A 11 07 14 22 \"Kennwort\" 20 11 07 2A 1D 40 20 27 00 0A 13 06 2B\n";
const char* const kGuiMenu =
    "send 04 40 04 11 00 28 11 01 23 22 \"Hauptmenue\" 20 11 14 02 20 \"Auswahl\" 11 14 0B 1D 40 00 24 00 05 13 14 0C\n";

TEST(TnGUI, SignOnByInputTextXYAndTheScreenAsPanel) {
  kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
  kvtest::FakeHost host(std::string(kGuiSignOn) + "expect-aid F1 7,43 sba 6,43 \"QUSER\" sba 7,43 \"GEHEIM\"\n" + kGuiMenu +
                        "expect-aid 33 20,12\nclose\n");
  vcl::Application().SetExceptionBox([](const std::string&, const std::string& m) { ADD_FAILURE() << m; });
  // The form stands for the definitions form too: the record buffer and StrukturVon find
  // their components there.
  auto root = std::make_unique<vcl::TComponent>(nullptr);
  kv::TheFieldCache().SetRoot(root.get());
  kv::PlugFieldHelpers();
  auto* form = new vcl::TForm(root.get());
  form->SetBounds(0, 0, 800, 640);
  form->SetName("Definitionen");
  auto* gui = new kv::TTnGUI(form);
  gui->SetName("Host400");
  gui->SetHost("127.0.0.1");
  gui->SetPort(host.Port());
  gui->SetDevName("QPADEV0001");
  std::vector<std::string> events;
  gui->OnStartPage() = vcl::TNotifyEvent([&](vcl::TObject*) { events.push_back(gui->Busy() ? "start busy" : "start"); });
  gui->OnChange() = vcl::TNotifyEvent([&](vcl::TObject*) { events.push_back("change"); });
  gui->OnEndPage() = vcl::TNotifyEvent([&](vcl::TObject*) { events.push_back("end"); });
  int errors = 0;
  gui->OnError() = vcl::TNotifyEvent([&](vcl::TObject*) { ++errors; });
  form->Show();
  gui->SetConnected(true);
  kv::TTN400Form* window = gui->Window();
  gui->SetConnected(true);  // a second time: still the one window
  EXPECT_EQ(gui->Window(), window);
  EXPECT_FALSE(window->Visible());  // ShowSession is off
  ASSERT_TRUE(kvtest::PumpUntil([&] { return gui->PanelName() == "GUIPanel" && !gui->Busy(); }, std::chrono::seconds(20)))
      << host.Failure() << " panel " << gui->PanelName() << " errors " << errors << " window " << (gui->Window() != nullptr)
      << host.Transcript();
  EXPECT_EQ(events, (std::vector<std::string>{"start busy", "change", "end"}));
  // The session as connect set it up: the device name to the host, the display's font, the
  // application's message hook.
  EXPECT_NE(host.Transcript().find(kvtest::FakeHost::Hex("QPADEV0001")), std::string::npos) << host.Transcript();
  EXPECT_EQ(gui->Display()->Font()->Size(), 10);
  EXPECT_FALSE(gui->Display()->AdvancedMode);
  EXPECT_TRUE(vcl::HasApplicationMessageHook());
  EXPECT_EQ(gui->ScreenWidth(), 80);
  EXPECT_EQ(gui->FieldCount(), 2);
  auto* user = dynamic_cast<kv::TGUIEdit*>(form->FindComponent("Edit_42_5"));
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->Tag(), -29);
  EXPECT_EQ(user->MaxLength(), 10);
  EXPECT_EQ(user->Left(), gui->CharWidth() * 43);
  EXPECT_EQ(user->Top(), gui->RowHeight() * 5);
  auto* password = dynamic_cast<kv::TGUIEdit*>(form->FindComponent("Edit_42_6"));
  ASSERT_NE(password, nullptr);
  EXPECT_EQ(password->PasswordChar(), '*');
  ASSERT_NE(form->FindComponent("Label_1_0"), nullptr);
  // Up to the next attribute; the empty cells after the text are blanks.
  EXPECT_EQ(kv::tn5250::TrimBlanks(dynamic_cast<kv::TGUILabel*>(form->FindComponent("Label_1_0"))->Caption()), "Sign");
  // The host cursor stood in the user field: its edit has the focus.
  EXPECT_EQ(form->ActiveControl(), user);
  // The screen read back: a field's start gives the edit's text, else the stored screen.
  gui->SetScanParams("36 1 8");
  EXPECT_EQ(gui->TextPart(), "Anmelden");
  gui->SetScanParams("1 1 5");
  const std::string first = gui->TextPart();
  gui->SetScanParams("2 1 5");
  EXPECT_EQ(first, gui->TextPart());
  EXPECT_EQ(first, "Sign ");
  vcl::TStrings* info = gui->FieldInfo();
  ASSERT_GE(info->Count(), 1);
  const std::string green = info->Get(0);
  EXPECT_EQ(green.substr(0, 12), "2;1;33;Sign ");
  const std::string tail = "T;Normal;Normal;#008000;#FFFFFF;Normal;L;Normal";
  ASSERT_GT(green.size(), tail.size());
  EXPECT_EQ(green.substr(green.size() - tail.size()), tail);
  EXPECT_EQ(info->Get(info->Count() - 2), "43;6;10;          ;E;Gross;Normal;rgb(0,128,0);rgb(255,255,255);Normal;L;Normal");
  EXPECT_EQ(info->Get(info->Count() - 1).substr(0, 29), "43;7;10;          ;E;Gross;Pa");
  // A plain text one position inside a field changes nothing.
  gui->SetInputTextXY("44 6 X");
  EXPECT_EQ(user->Text(), "");
  gui->SetInputTextXY("43 6 QUSER");
  gui->SetScanParams("43 6 10");
  EXPECT_EQ(gui->TextPart(), "QUSER");
  // A record made from the screen's input fields, read in, changed and written back.
  auto* record = new kv::TSatz(form);
  record->SetName("HostSatz");
  record->SetOrder("StrukturVon " + gui->Name());
  ASSERT_EQ(record->DataSet().FieldCount(), 2);
  EXPECT_EQ(record->DataSet().Field(0).Def().name, "HostSatz0");
  EXPECT_EQ(record->DataSet().Field(1).Def().size, 10);
  gui->SetInputTextXY("43 7 GEHEIM");
  password->SetModified(false);
  gui->SetOrder("LeseIn HostSatz");
  EXPECT_EQ(record->DataSet().Field(0).AsText(), "QUSER");
  EXPECT_EQ(record->DataSet().Field(1).AsText(), "GEHEIM");
  record->DataSet().Field(0).SetText("ANDERS");
  user->SetModified(false);
  gui->SetOrder("SchreibeAus HostSatz");
  EXPECT_EQ(user->Text(), "ANDERS");
  EXPECT_TRUE(user->Modified());
  EXPECT_FALSE(password->Modified());  // the same text: left as it was
  // A record of more fields than the screen has: the pairs there are copied, then the error.
  auto* wide = new kv::TSatz(form);
  wide->SetName("BreiterSatz");
  wide->SetFieldDescLines({"A;alpha;10", "B;alpha;10", "C;alpha;10"});
  EXPECT_EQ(ErrorOf([&] { gui->SetOrder("readin BreiterSatz"); }), "Der Bildschirm hat nur 2 Eingabefelder, der Satz 3 Felder");
  EXPECT_EQ(wide->DataSet().Field(1).AsText(), "GEHEIM");
  gui->SetInputTextXY("43 6 QUSER");
  kvtest::ScratchDir dir;
  ASSERT_TRUE(vcl::RenderToPng(*form, dir.Path() + "/signon-panel.png"));
  gui->SetInputTextXY("43 7 GEHEIM\x1b#13");
  ASSERT_TRUE(kvtest::PumpUntil([&] { return gui->FieldCount() == 1 && !gui->Busy(); }, std::chrono::seconds(20)))
      << host.Failure();
  gui->SetScanParams("36 1 10");
  EXPECT_EQ(gui->TextPart(), "Hauptmenue");
  EXPECT_EQ(form->FindComponent("Edit_42_5"), nullptr);  // the old panel went with its controls
  ASSERT_NE(form->FindComponent("Edit_11_19"), nullptr);
  ASSERT_TRUE(vcl::RenderToPng(*form, dir.Path() + "/menu-panel.png"));
  kvtest::CapturedImage shot(dir.Path() + "/menu-panel.png");
  EXPECT_EQ(shot.Width(), form->ClientWidth());
  // Order words, German and English alike.
  EXPECT_EQ(ErrorOf([&] { gui->SetOrder("Auffrischen"); }), "");
  EXPECT_EQ(ErrorOf([&] { gui->SetOrder("refresh"); }), "");
  EXPECT_EQ(ErrorOf([&] { gui->SetOrder("LeseIn Fehlt"); }), "Satz \"Fehlt\" nicht gefunden");
  gui->SetScanParams("0 20 1");
  gui->SetOrder("findnextfield");
  EXPECT_EQ(gui->FieldID(), -1);
  gui->SetScanParams("12 20 1");
  gui->SetOrder("FindeN\xE4" "chstesFeld");
  EXPECT_EQ(gui->FieldID(), 0);
  // F3 straight to the host; then the host ends the session: OnError, no window, no panel.
  gui->SetInputText("\x1b#114");
  ASSERT_TRUE(kvtest::PumpUntil([&] { return errors == 1; }, std::chrono::seconds(20))) << host.Failure();
  EXPECT_FALSE(gui->Connected());
  EXPECT_EQ(gui->Window(), nullptr);
  EXPECT_EQ(form->FindComponent("GUIPanel"), nullptr);
  EXPECT_EQ(host.Failure(), "");
  vcl::Application().ProcessMessages();
  vcl::Application().SetExceptionBox(nullptr);
  root.reset();
  kv::TheFieldCache().SetRoot(nullptr);
}

// A menu with the options 1 and 12, an input field and a legend row for F3, F12 and F15.
const char* const kGuiOptions =
    "send 04 40 04 11 00 28 11 05 02 20 \"   1. Eins   12. Zwoelf\" 11 06 02 20 \"Wort 3. Nein\""
    " 11 14 0B 1D 40 00 24 00 05 11 18 01 20 \"F3=Verlassen  F12=Abbrechen  F15=Mehr\" 13 14 0C\n";

struct OptionsSession {
  kvtest::FakeHost host;
  std::unique_ptr<vcl::TForm> form = std::make_unique<vcl::TForm>(nullptr);
  kv::TTnGUI* gui = new kv::TTnGUI(form.get());
  explicit OptionsSession(const std::string& script) : host(script) {
    vcl::Application().SetExceptionBox([](const std::string&, const std::string& m) { ADD_FAILURE() << m; });
    form->SetBounds(0, 0, 800, 700);
    gui->SetHost("127.0.0.1");
    gui->SetPort(host.Port());
    gui->SetButtonLines("1");
    gui->SetMenuLines("5 6");
    form->Show();
    gui->SetConnected(true);
  }
  ~OptionsSession() {
    vcl::Application().ProcessMessages();
    vcl::Application().SetExceptionBox(nullptr);
  }
  // The host's records so far, once the screen after them is built and the session ready.
  bool Ready(std::size_t records) {
    return kvtest::PumpUntil([&] { return host.Records().size() >= records && !gui->Busy() && gui->Window() != nullptr &&
                                          form->FindComponent("Edit_11_19") != nullptr; },
                             std::chrono::seconds(20));
  }
  std::vector<vcl::TPanel*> Markers() {
    std::vector<vcl::TPanel*> markers;
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* p = dynamic_cast<vcl::TPanel*>(form->Components(i)); p != nullptr && p->Tag() == -28) markers.push_back(p);
    return markers;
  }
};

TEST(TnGUI, MenuOptionsFunctionKeysAndTheKeysOfThePanel) {
  const std::string screen = kGuiOptions;
  OptionsSession s(screen + "expect-aid F1 20,12 sba 20,12 \"12\"\n" + screen + "expect-aid 33 20,12\n" + screen +
                   "expect-aid B3 20,12\n" + screen + "expect-aid F3 20,12\n" + screen + "expect-aid F1 20,12\n" + screen +
                   "expect-aid 35 20,12\nclose\n");
  kv::TTnGUI& gui = *s.gui;
  ASSERT_TRUE(s.Ready(0)) << s.host.Failure();
  // Markers for 1 and 12; "Wort 3." has a letter two places before the number.
  std::vector<vcl::TPanel*> markers = s.Markers();
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0]->Hint(), "Auswahl:1");
  EXPECT_EQ(markers[1]->Hint(), "Auswahl:12");
  EXPECT_EQ(markers[0]->Left(), gui.CharWidth() * 5 + 1);
  EXPECT_EQ(markers[0]->Height(), gui.RowHeight() - 2);
  EXPECT_EQ(markers[0]->Color(), vcl::clAqua);
  // The legends: three buttons, their captions kept.
  EXPECT_EQ(gui.FBtnInfo()->Text(), "F3=Verlassen\r\nF12=Abbrechen\r\nF15=Mehr\r\n");
  auto* f3 = dynamic_cast<kv::TGUIBtn*>(s.form->FindComponent("Btn_" + std::to_string(gui.CharWidth()) + "_24"));
  ASSERT_NE(f3, nullptr);
  EXPECT_EQ(f3->Tag(), -1);
  EXPECT_EQ(f3->Caption(), "F3=Verlassen");
  EXPECT_EQ(f3->Width(), gui.CharWidth() * 13);
  EXPECT_EQ(f3->Top(), gui.RowHeight() * 23 + 1);
  kvtest::ScratchDir dir;
  ASSERT_TRUE(vcl::RenderToPng(*s.form, dir.Path() + "/menu-markers.png"));
  // A click on the option 12 types it into the field at the cursor and sends Enter.
  auto* image = dynamic_cast<vcl::TControl*>(markers[1]->Components(0));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Tag(), 12);
  ASSERT_NE(s.form->ActiveControl(), nullptr);
  EXPECT_EQ(s.form->ActiveControl()->Name(), "Edit_11_19");
  image->Click();
  EXPECT_EQ(dynamic_cast<kv::TGUIEdit*>(s.form->ActiveControl())->Text(), "12");
  EXPECT_TRUE(gui.Busy());
  ASSERT_TRUE(s.Ready(1)) << s.host.Failure();
  // The F3 button sends F3, the F15 button F3 with shift.
  dynamic_cast<kv::TGUIBtn*>(s.form->FindComponent("Btn_" + std::to_string(gui.CharWidth()) + "_24"))->Click();
  ASSERT_TRUE(s.Ready(2)) << s.host.Failure();
  auto* f15 = dynamic_cast<kv::TGUIBtn*>(s.form->FindComponent("Btn_" + std::to_string(gui.CharWidth() * 30) + "_24"));
  ASSERT_NE(f15, nullptr);
  EXPECT_EQ(f15->Caption(), "F15=Mehr");
  f15->Click();
  ASSERT_TRUE(s.Ready(3)) << s.host.Failure();
  // Alt with F1 is the host's Help key; Alt with any other key does nothing.
  // Each screen brings its own edit.
  auto message = [&](vcl::HookMessageKind kind, std::uint16_t key, std::uint32_t data) {
    vcl::HookMessage m;
    m.kind = kind;
    m.target = dynamic_cast<kv::TGUIEdit*>(s.form->FindComponent("Edit_11_19"));
    m.key = key;
    m.keyData = data;
    bool handled = false;
    gui.HostMessage(m, handled);
    return handled;
  };
  EXPECT_TRUE(message(vcl::HookMessageKind::SysKeyDown, 'A', 1));
  EXPECT_EQ(s.host.Records().size(), 3u);
  EXPECT_TRUE(message(vcl::HookMessageKind::SysKeyDown, 0x70, 1));
  ASSERT_TRUE(s.Ready(4)) << s.host.Failure();
  // Without EnterAtReturn Return is right Ctrl (no host key) and right Ctrl is Enter.
  gui.SetEnterAtReturn(false);
  EXPECT_TRUE(message(vcl::HookMessageKind::KeyDown, 13, 1));
  vcl::Application().ProcessMessages();
  EXPECT_EQ(s.host.Records().size(), 4u);
  EXPECT_TRUE(message(vcl::HookMessageKind::KeyDown, 17, 0x11D0001));
  // While the host works a key is queued, and sent when the keyboard is free again.
  EXPECT_TRUE(gui.Busy());
  EXPECT_TRUE(message(vcl::HookMessageKind::KeyDown, 0x74, 1));
  EXPECT_EQ(gui.Display()->TypeAheadCount, 1);
  ASSERT_TRUE(kvtest::PumpUntil([&] { return gui.Window() == nullptr; }, std::chrono::seconds(20))) << s.host.Failure();
  EXPECT_EQ(s.host.Failure(), "");
  EXPECT_EQ(s.host.Records().size(), 6u);
}

// A host window opened over a screen that was not cleared (the host saved it first): the
// earlier panel stays behind the window, disabled; the window holds the new field.
TEST(TnGUI, AWindowOverTheScreenKeepsThePanelBehindIt) {
  OptionsSession s(
      "send 04 40 04 11 00 28 11 01 02 20 \"Liste\" 11 03 02 1D 40 00 24 00 05 13 03 03\n"
      "send 04 02\n"
      "expect op=4 04 12 00 00\n"
      "send 04 11 00 28 11 05 05 15 00 16 D9 51 80 00 00 05 14 0D 10 00 00 00 00 C6 85 95 A2 A3 85 99"
      " 11 07 08 1D 40 00 24 00 05 13 07 09\n"
      "expect-aid F1 7,9\n"
      "close\n");
  kv::TTnGUI& gui = *s.gui;
  ASSERT_TRUE(kvtest::PumpUntil([&] { return s.form->FindComponent("Edit_2_2") != nullptr && !gui.Busy(); },
                                std::chrono::seconds(20)))
      << s.host.Failure();
  auto* panel = dynamic_cast<vcl::TWinControl*>(s.form->FindComponent("GUIPanel"));
  ASSERT_NE(panel, nullptr);
  kv::TGUIWindow* window = nullptr;
  ASSERT_TRUE(kvtest::PumpUntil([&] {
    for (int i = 0; i < s.form->ComponentCount() && window == nullptr; ++i) window = dynamic_cast<kv::TGUIWindow*>(s.form->Components(i));
    return window != nullptr && !gui.Busy() && s.host.Records().size() >= 1;
  }, std::chrono::seconds(20))) << s.host.Failure();
  EXPECT_EQ(window->Caption(), "Fenster");
  EXPECT_EQ(window->Width(), gui.CharWidth() * 24);
  EXPECT_EQ(window->Height(), gui.RowHeight() * 7);
  EXPECT_TRUE(window->Visible());
  auto* inside = dynamic_cast<kv::TGUIEdit*>(window->FindComponent("Edit_8_6"));
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(inside->Parent(), window);
  EXPECT_EQ(inside->Left(), gui.CharWidth() * 3);  // window-relative
  EXPECT_EQ(inside->Top(), gui.RowHeight() * 1);
  EXPECT_EQ(window->ActiveControl(), inside);
  // The earlier panel with its field, disabled behind the window.
  EXPECT_EQ(s.form->FindComponent("GUIPanel"), panel);
  EXPECT_FALSE(panel->Enabled());
  EXPECT_GT(panel->ControlCount(), 0);
  gui.SetInputText("\x1b#13");
  ASSERT_TRUE(kvtest::PumpUntil([&] { return gui.Window() == nullptr; }, std::chrono::seconds(20))) << s.host.Failure();
  EXPECT_EQ(s.host.Failure(), "");
}

// Field+ and Field- in a signed number, numeric-pad plus as Field Exit in a zero-filled
// number; each moves on to the next field.
TEST(TnGUI, FieldPlusMinusAndFieldExit) {
  OptionsSession s(
      "send 04 40 04 11 00 28 11 03 02 1D 47 00 24 00 06 11 04 02 1D 43 05 24 00 06 11 14 0B 1D 40 00 24 00 05 13 03 03\n"
      "expect-aid F1 20,12\nclose\n");
  kv::TTnGUI& gui = *s.gui;
  ASSERT_TRUE(kvtest::PumpUntil([&] { return s.form->FindComponent("Edit_2_3") != nullptr && !gui.Busy(); },
                                std::chrono::seconds(20)))
      << s.host.Failure();
  auto* sign = dynamic_cast<kv::TGUIEdit*>(s.form->FindComponent("Edit_2_2"));
  auto* zero = dynamic_cast<kv::TGUIEdit*>(s.form->FindComponent("Edit_2_3"));
  ASSERT_NE(sign, nullptr);
  ASSERT_NE(zero, nullptr);
  ASSERT_TRUE(sign->Flags.signedNumeric);
  ASSERT_TRUE(zero->Flags.zeroFill);
  auto key = [&](kv::TGUIEdit* target, std::uint16_t k) {
    vcl::HookMessage m;
    m.kind = vcl::HookMessageKind::KeyDown;
    m.target = target;
    m.key = k;
    m.keyData = 1;
    bool handled = false;
    gui.HostMessage(m, handled);
    return handled;
  };
  struct Case {
    std::uint16_t key;
    const char* text;
  } cases[] = {{187, "   12 "}, {107, "   12 "}, {189, "   12-"}, {109, "   12-"}};
  for (const Case& c : cases) {
    sign->SetText("12345");
    sign->SetSelStart(2);
    EXPECT_FALSE(gui.Busy());
    EXPECT_TRUE(key(sign, c.key)) << c.key;
    EXPECT_EQ(sign->Text(), c.text) << c.key;
    EXPECT_TRUE(sign->Modified());
  }
  zero->SetText("42");
  zero->SetSelStart(2);
  EXPECT_TRUE(key(zero, 107));
  EXPECT_EQ(zero->Text(), "000042");
  gui.SetCursorX(12);
  gui.SetCursorY(20);
  gui.SetInputText("\x1b#13");
  ASSERT_TRUE(kvtest::PumpUntil([&] { return gui.Window() == nullptr; }, std::chrono::seconds(20))) << s.host.Failure();
}

// Before the first screen a build ends at once; from the second build on the owner form is
// locked while the panel is made, and unlocked again also when the build fails; module code
// that ends the session keeps the panel and the message hook the session found.
TEST(TnGUI, TheEarlyEndTheUpdateLockAndAFailedBuild) {
  kvtest::FakeHost host(std::string(kGuiMenu) + "expect .. .. F1 *\nclose\n");
  vcl::Application().SetExceptionBox([](const std::string&, const std::string& m) { ADD_FAILURE() << m; });
  vcl::TForm form(nullptr);
  form.SetBounds(0, 0, 800, 640);
  auto* gui = new kv::TTnGUI(&form);
  gui->SetHost("127.0.0.1");
  gui->SetPort(host.Port());
  struct Seen {
    bool locked, painting;
  };
  std::vector<Seen> starts;
  bool fail = false;
  gui->OnStartPage() = vcl::TNotifyEvent([&](vcl::TObject*) {
    starts.push_back({form.WindowUpdateLocked(), vcl::ProbeWidget(form).updatesEnabled});
    if (fail) throw std::runtime_error("Abbruch im Seitenanfang");
  });
  // The module's code sees the panel without its scroll bars; they come back after it.
  std::vector<bool> barsAtEnd;
  auto bars = [&] {
    auto* box = dynamic_cast<vcl::TScrollBox*>(form.FindComponent("GUIPanel"));
    return box != nullptr && box->HorzScrollBar()->Visible() && box->VertScrollBar()->Visible();
  };
  gui->OnEndPage() = vcl::TNotifyEvent([&](vcl::TObject*) { barsAtEnd.push_back(bars()); });
  form.Show();
  const bool hookBefore = vcl::HasApplicationMessageHook();
  gui->SetConnected(true);
  ASSERT_NE(gui->Display(), nullptr);
  // Nothing has come from the host yet: the build ends before it makes anything.
  ASSERT_FALSE(gui->Display()->ScreenArrived);
  gui->BuildGUIPanel();
  EXPECT_TRUE(starts.empty());
  EXPECT_EQ(gui->PanelName(), "");
  EXPECT_EQ(form.FindComponent("GUIPanel"), nullptr);
  EXPECT_EQ(gui->ScreenWidth(), 80);
  EXPECT_TRUE(gui->Display()->WaitingForHost);
  EXPECT_FALSE(form.WindowUpdateLocked());
  ASSERT_TRUE(kvtest::PumpUntil([&] { return gui->PanelName() == "GUIPanel" && !gui->Busy(); }, std::chrono::seconds(20)))
      << host.Failure();
  // The first build knew no form yet; the second locks it.
  gui->SetOrder("refresh");
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_FALSE(starts[0].locked);
  EXPECT_TRUE(starts[0].painting);
  EXPECT_TRUE(starts[1].locked);
  EXPECT_FALSE(starts[1].painting);
  EXPECT_FALSE(form.WindowUpdateLocked());
  EXPECT_TRUE(vcl::ProbeWidget(form).updatesEnabled);
  EXPECT_EQ(barsAtEnd, (std::vector<bool>{false, false}));
  EXPECT_TRUE(bars());
  // A failing build: the error comes out, the form paints again, the host is no longer waited for.
  auto* panel = form.FindComponent("GUIPanel");
  fail = true;
  EXPECT_EQ(ErrorOf([&] { gui->SetOrder("refresh"); }), "Abbruch im Seitenanfang");
  fail = false;
  EXPECT_FALSE(form.WindowUpdateLocked());
  EXPECT_TRUE(vcl::ProbeWidget(form).updatesEnabled);
  EXPECT_FALSE(gui->Display()->WaitingForHost);
  EXPECT_FALSE(gui->Busy());
  EXPECT_EQ(form.FindComponent("GUIPanel"), panel);
  // Module code ends the session: the panel stays, the hook is the one from before.
  gui->SetConnected(false);
  EXPECT_EQ(gui->Window(), nullptr);
  EXPECT_EQ(form.FindComponent("GUIPanel"), panel);
  EXPECT_NE(form.FindComponent("Edit_11_19"), nullptr);
  EXPECT_EQ(vcl::HasApplicationMessageHook(), hookBefore);
  vcl::Application().ProcessMessages();
  vcl::Application().SetExceptionBox(nullptr);
}

// A screen of a signed number, a zero-filled number and a text field: the record structure
// made from it, the numeric fields' filter, Tab and Shift+Tab, the Order words setfocus and
// findprevfield, InputBuffer outside any field and an escape without keys, F10 to the host.
TEST(TnGUI, NumbersTabsAndOrderWordsOnAFieldScreen) {
  kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
  const std::string screen =
      "send 04 40 04 11 00 28 11 03 02 1D 47 00 24 00 06 11 04 02 1D 43 05 24 00 06 11 14 0B 1D 40 00 24 00 05 13 03 03\n";
  kvtest::FakeHost host(screen + "expect .. .. 3A *\n" + screen + "expect .. .. F1 *\nclose\n");
  vcl::Application().SetExceptionBox([](const std::string&, const std::string& m) { ADD_FAILURE() << m; });
  auto root = std::make_unique<vcl::TComponent>(nullptr);
  kv::TheFieldCache().SetRoot(root.get());
  kv::PlugFieldHelpers();
  auto* form = new vcl::TForm(root.get());
  form->SetBounds(0, 0, 800, 640);
  form->SetName("Definitionen");
  auto* gui = new kv::TTnGUI(form);
  gui->SetName("Zahlen");
  gui->SetHost("127.0.0.1");
  gui->SetPort(host.Port());
  form->Show();
  gui->SetConnected(true);
  auto edit = [&](const char* name) { return dynamic_cast<kv::TGUIEdit*>(form->FindComponent(name)); };
  ASSERT_TRUE(kvtest::PumpUntil([&] { return edit("Edit_11_19") != nullptr && !gui->Busy(); }, std::chrono::seconds(20)))
      << host.Failure();
  kv::TGUIEdit* sign = edit("Edit_2_2");
  kv::TGUIEdit* zero = edit("Edit_2_3");
  kv::TGUIEdit* text = edit("Edit_11_19");
  ASSERT_NE(sign, nullptr);
  ASSERT_NE(zero, nullptr);
  // Numbers as floats of size 0, texts of their length.
  auto* record = new kv::TSatz(form);
  record->SetName("ZahlSatz");
  record->SetOrder("StrukturVon Zahlen");
  ASSERT_EQ(record->DataSet().FieldCount(), 3);
  struct FieldCase {
    const char* name;
    db::TFieldType type;
    int size;
  } fields[] = {{"ZahlSatz0", db::ftFloat, 0}, {"ZahlSatz1", db::ftFloat, 0}, {"ZahlSatz2", db::ftString, 5}};
  for (int i = 0; i < 3; ++i) {
    const db::FieldDef& def = record->DataSet().Field(i).Def();
    EXPECT_EQ(def.name, fields[i].name);
    EXPECT_EQ(def.type, fields[i].type) << def.name;
    EXPECT_EQ(def.size, fields[i].size) << def.name;
  }
  // The numeric fields take digits, blank, sign, comma, point and Backspace only.
  struct KeyCase {
    kv::TGUIEdit* target;
    char key;
    bool kept;
  } keys[] = {{sign, '7', true}, {sign, ' ', true}, {sign, '+', true}, {sign, ',', true}, {sign, '-', true},
              {sign, '.', true}, {sign, '\b', true}, {sign, 'a', false}, {zero, '#', false}, {text, 'a', true}};
  for (const KeyCase& k : keys) {
    char c = k.key;
    k.target->OnKeyPress()(k.target, c);
    EXPECT_EQ(c, k.kept ? k.key : '\0') << k.target->Name() << " " << k.key;
  }
  // Tab moves to the next field, Shift+Tab (key data 2) back.
  auto keyDown = [&](kv::TGUIEdit* target, std::uint16_t key, std::uint32_t data, vcl::HookMessageKind kind = vcl::HookMessageKind::KeyDown) {
    vcl::HookMessage m;
    m.kind = kind;
    m.target = target;
    m.key = key;
    m.keyData = data;
    bool handled = false;
    gui->HostMessage(m, handled);
    return handled;
  };
  EXPECT_TRUE(keyDown(sign, 9, 1));
  EXPECT_EQ(form->ActiveControl(), zero);
  EXPECT_TRUE(keyDown(zero, 9, 2));
  EXPECT_EQ(form->ActiveControl(), sign);
  // setfocus: the field at the cursor, or no active control off the fields.
  gui->SetCursorX(13);
  gui->SetCursorY(20);
  gui->SetOrder("SetzeFokus");
  EXPECT_EQ(form->ActiveControl(), text);
  gui->SetCursorX(1);
  gui->SetCursorY(1);
  gui->SetOrder("setfocus");
  EXPECT_EQ(form->ActiveControl(), nullptr);
  // findprevfield from ScanX leftwards on row ScanY.
  struct FindCase {
    const char* params;
    int id;
  } finds[] = {{"30 20 1", 2}, {"12 20 1", 2}, {"11 20 1", -1}, {"5 4 1", 1}, {"0 3 1", -1}};
  for (const FindCase& f : finds) {
    gui->SetScanParams(f.params);
    gui->SetOrder("FindeVorherigesFeld");
    EXPECT_EQ(gui->FieldID(), f.id) << f.params;
  }
  // InputBuffer with text where no field is: the error, and its keys are not queued.
  EXPECT_EQ(ErrorOf([&] { gui->SetInputBuffer("12\x1b#13"); }), "no Field at current position");
  EXPECT_EQ(gui->Display()->TypeAheadCount, 0);
  // An escape without keys: no error, nothing typed, nothing for the host.
  gui->SetCursorX(13);
  gui->SetCursorY(20);
  EXPECT_EQ(ErrorOf([&] { gui->SetInputBuffer("\x1b"); }), "");
  EXPECT_EQ(ErrorOf([&] { gui->SetInputText("\x1b"); }), "");
  EXPECT_EQ(text->Text(), "");
  // F10 comes as a system key and goes to the host.
  EXPECT_TRUE(keyDown(text, 0x79, 1, vcl::HookMessageKind::SysKeyDown));
  ASSERT_TRUE(kvtest::PumpUntil([&] { return host.Records().size() == 1 && edit("Edit_11_19") != nullptr && !gui->Busy(); },
                                std::chrono::seconds(20)))
      << host.Failure();
  gui->SetCursorX(12);
  gui->SetCursorY(20);
  gui->SetInputText("\x1b#13");
  ASSERT_TRUE(kvtest::PumpUntil([&] { return gui->Window() == nullptr; }, std::chrono::seconds(20))) << host.Failure();
  EXPECT_EQ(host.Failure(), "");
  vcl::Application().ProcessMessages();
  vcl::Application().SetExceptionBox(nullptr);
  root.reset();
  kv::TheFieldCache().SetRoot(nullptr);
}

}  // namespace
