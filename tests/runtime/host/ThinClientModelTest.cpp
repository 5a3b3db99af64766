// sendmodel's descriptions and receivemodel's lines on real controls of a form shown
// offscreen: the kinds, the fields, the rules that drop a description, pictures numbered from
// 0 in every model, and event lines that drive nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/Process.h"
#include "base/WinPath.h"
#include "controls/ListControls.h"
#include "controls/RadioGroup.h"
#include "controls/SmallControls.h"
#include "controls/Textkonstante.h"
#include "data/controls/DialogCheckBox.h"
#include "data/controls/DialogFeld.h"
#include "data/controls/Graphik.h"
#include "host/gui/GUIBtn.h"
#include "host/gui/GUIEdit.h"
#include "host/gui/GUILabel.h"
#include "host/thinclient/ModelText.h"
#include "host/thinclient/ReceiveModel.h"
#include "support/ScratchDir.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/InputMessages.h"
#include "vcl/Picture.h"
#include "vcl/StdCtrls.h"

namespace {

using namespace kv::thinclient;

// Empty parts are kept, so positions in a description stay fixed: "a\x01" gives "a" and "", and an
// empty text gives one empty part. The separator must not be empty, since it would be found at the
// start each time and the loop would not end.
std::vector<std::string> Split(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(by, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + by.size();
  }
}

class ThinClientModel : public ::testing::Test {
protected:
  void SetUp() override {
    previous = base::CurrentWinPathSettings();
    base::WinPathSettings settings = *previous;
    settings.drives['C'] = dir.Path();
    base::SetWinPathSettings(settings);
    std::filesystem::create_directory(dir / "bilder");
    form = std::make_unique<vcl::TForm>(nullptr);
    form->SetName("f");
    form->SetBounds(0, 0, 400, 300);
    panel = Make<vcl::TPanel>(form.get(), "fenster");
    panel->SetBounds(10, 20, 380, 260);
    fonts.Add("Arial=SansSerif");
    fonts.Add("Courier New=Monospaced");
    // Exceptions that reach the application are collected instead of shown. TearDown expects the
    // list to be empty, so every test here also checks that nothing was raised on the way.
    vcl::Application().SetExceptionBox([this](const std::string&, const std::string& text) { boxes.push_back(text); });
  }
  void TearDown() override {
    EXPECT_EQ(boxes, std::vector<std::string>{});
    vcl::Application().SetExceptionBox(nullptr);
    // The form owns the controls from Make, so this frees them as well, while the drive mapping is
    // still in place.
    form.reset();
    base::SetWinPathSettings(*previous);
  }

  // The form is the owner and frees the control; the parent only places it. The order of the Make
  // calls matters, because the model lists the children of a parent in reverse.
  template <class C>
  C* Make(vcl::TWinControl* parent, const std::string& name) {
    auto* c = new C(form.get());
    c->SetName(name);
    c->SetParent(parent);
    return c;
  }

  std::string Model(const std::string& data = {}) {
    form->Show();
    vcl::TStringList previous;
    previous.Add("vorher");
    ModelContext context{tables, fonts, "C:\\bilder\\", "http://x/", counter};
    return BuildModel(context, "FORM", *panel, previous, data);
  }
  // The description fields of the model line of that control; empty when it has none.
  std::vector<std::string> FieldsOf(const std::string& model, const std::string& name) {
    // Only a line of exactly 23 fields counts as a description, which keeps the shorter header and
    // focus lines out even when they contain the name. Tests that index the result rely on the
    // control having been described.
    for (const std::string& line : Split(model, "\r\n")) {
      std::vector<std::string> fields = Split(line, "\x01");
      if (fields.size() == 23 && fields[1] == name) return fields;
    }
    return {};
  }

  kvtest::ScratchDir dir;
  std::shared_ptr<const base::WinPathSettings> previous;
  std::unique_ptr<vcl::TForm> form;
  vcl::TPanel* panel = nullptr;
  CharTables tables;
  vcl::TStringList fonts;
  // The context hands this to BuildModel, which restarts it at 0 for each model and leaves the
  // number of pictures in it.
  int counter = 0;
  std::vector<std::string> boxes;
};

TEST_F(ThinClientModel, KindsOfControls) {
  struct Case {
    vcl::TControl* control;
    const char* kind;
  };
  auto* masked = Make<kv::TDialogFeld>(panel, "feld");
  auto* password = Make<kv::TDialogFeld>(panel, "kennwort");
  // The password character alone decides between TEXTEDIT and PASSWDEDIT, both for this class and
  // for the host's edit field below.
  password->SetPasswordChar('*');
  auto* hostPassword = Make<kv::TGUIEdit>(panel, "hostkennwort");
  hostPassword->SetPasswordChar('*');
  // Window controls without a kind of their own fall back to WINCONTROL and are sent as pictures.
  // The bevel gets an empty kind, which means no description at all.
  const Case cases[] = {
      {Make<kv::TGUILabel>(panel, "hosttext"), "LABEL"},
      {Make<kv::TGUIEdit>(panel, "hostfeld"), "TEXTEDIT"},
      {hostPassword, "PASSWDEDIT"},
      {Make<kv::TGUIBtn>(panel, "hostknopf"), "BUTTON"},
      {Make<kv::TTextkonstante>(panel, "text"), "LABEL"},
      {masked, "TEXTEDIT"},
      {password, "PASSWDEDIT"},
      {Make<kv::TBitmapButton>(panel, "knopf"), "BUTTON"},
      {Make<kv::TGraphik>(panel, "bild"), "IMAGE"},
      {Make<kv::TKVListBox>(panel, "liste"), "LISTBOX"},
      {Make<vcl::TRadioGroup>(panel, "gruppe"), "RADIOGROUP"},
      {Make<kv::TKVCheckBox>(panel, "haken"), "CHECKBOX"},
      {Make<kv::TKVComboBox>(panel, "auswahl"), "COMBOBOX"},
      // A group box of buttons, the data-bound check box and a plain edit: pictures.
      {Make<kv::TKVRadioGroup>(panel, "kvgruppe"), "WINCONTROL"},
      {Make<kv::TDialogCheckBox>(panel, "merker"), "WINCONTROL"},
      {Make<vcl::TEdit>(panel, "edit"), "WINCONTROL"},
      {Make<vcl::TBevel>(panel, "linie"), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(KindOf(*c.control), c.kind) << c.control->Name();
  auto* hiddenPanel = Make<vcl::TPanel>(panel, "unsichtbar");
  // A visible panel inside the container would be sent as a picture; an invisible one has no kind.
  hiddenPanel->SetVisible(false);
  EXPECT_EQ(KindOf(*hiddenPanel), "");
}

TEST_F(ThinClientModel, TheFieldsOfADescription) {
  auto* edit = Make<kv::TDialogFeld>(panel, "feld");
  edit->SetBounds(5, 6, 70, 21);
  edit->SetMaxLength(12);
  edit->SetText("Meier");
  edit->Font()->SetName("Arial");
  edit->Font()->SetHeight(-13);
  edit->Font()->SetStyle({vcl::fsBold, vcl::fsItalic, vcl::fsUnderline});
  edit->Font()->SetColor(vcl::clRed);
  edit->SetColor(vcl::clWhite);
  auto* password = Make<kv::TDialogFeld>(panel, "kennwort");
  password->SetPasswordChar('*');
  password->SetText("geheim");
  password->SetReadOnly(true);
  password->SetHint("Kennwort");
  password->SetCharCase(vcl::ecUpperCase);
  password->Font()->SetName("Courier New");
  auto* list = Make<kv::TKVListBox>(panel, "liste");
  list->Items()->Add("a");
  list->Items()->Add("b");
  auto* group = Make<vcl::TRadioGroup>(panel, "gruppe");
  group->SetCaption("G");
  group->Items()->Add("x");
  group->SetItemIndex(0);
  auto* box = Make<kv::TKVCheckBox>(panel, "haken");
  box->SetCaption("H");
  box->SetChecked(true);
  box->SetEnabled(false);
  auto* button = Make<kv::TBitmapButton>(panel, "web");
  button->SetCaption("Los");
  button->SetjURL("http://x/los");
  // Only the text value goes through this table: "Meier" becomes "MEiEr", while the name "feld",
  // the hint "Kennwort" and the font names keep their small e.
  tables.outgoing[static_cast<unsigned char>('e')] = 'E';

  const std::string model = Model();
  const std::vector<std::string> f = FieldsOf(model, "feld");
  ASSERT_EQ(f.size(), 23u) << model;
  // The font name comes from the font list, Arial giving SansSerif. The height -13 travels as 13,
  // colours as red, green and blue in decimal, and an empty hint as "|".
  const std::vector<std::string> expected = {
      "TEXTEDIT", "feld", "5", "6", "70", "21", "12", "2", "|", "SansSerif", "3", "1", "13", "255,0,0",
      "255,255,255", "1", "0", "1", "0", "0", "0", "0", "MEiEr"};
  EXPECT_EQ(f, expected);
  const std::vector<std::string> p = FieldsOf(model, "kennwort");
  ASSERT_EQ(p.size(), 23u);
  EXPECT_EQ(p[0], "PASSWDEDIT");
  EXPECT_EQ(p[8], "Kennwort");
  EXPECT_EQ(p[9], "Monospaced");
  EXPECT_EQ(p[15], "0");  // read-only
  EXPECT_EQ(p[18], "1");  // upper case
  EXPECT_EQ(p[22], "");   // the password travels to nobody
  // Each entry ends with \x02, and \x03 precedes the selected index, -1 for none. The literals are
  // split because a hex escape takes every hex digit that follows: "\x02b" would be the single
  // character 0x2B.
  EXPECT_EQ(FieldsOf(model, "liste")[22], "a\x02" "b\x02\x03-1");
  // The group's caption comes before its entries in the same format, and the index after \x03 is 0
  // because the first entry is selected.
  EXPECT_EQ(FieldsOf(model, "gruppe")[22], "G\x02" "x\x02\x03" "0");
  const std::vector<std::string> h = FieldsOf(model, "haken");
  EXPECT_EQ(h[22], "H\x02" "1");
  EXPECT_EQ(h[16], "1");  // disabled
  EXPECT_EQ(h[7], "4");   // its Alignment is right-justified
  // A button with a web address sends that address, marked LOAD:, ahead of its caption.
  EXPECT_EQ(FieldsOf(model, "web")[22], "LOAD:http://x/los\x02Los");
  // The header: the container's parent's position for a panel; the rest of the command.
  const std::vector<std::string> lines = Split(model, "\r\n");
  EXPECT_EQ(lines[0], "vorher");
  // The panel sits at 10,20 on the form, yet the header gives 0 because it takes the position of
  // the form. The width of 380 is the panel's own.
  const std::vector<std::string> header = Split(lines[1], "\x01");
  EXPECT_EQ(header[0], "FORM");
  EXPECT_EQ(header[2], "0");
  EXPECT_EQ(header[4], "380");
  // Children last to first.
  EXPECT_EQ(Split(lines[2], "\x01")[1], "web");
  // The field was made first and so comes last. No line end follows the final line, or the last
  // part would be empty.
  EXPECT_EQ(Split(lines.back(), "\x01")[1], "feld");
}

TEST_F(ThinClientModel, DescriptionsThatAreDropped) {
  // Three captions show the rule: blank text is dropped unless a colour makes the label visible by
  // itself, so the red one stays. The list box is dropped for being invisible.
  auto* blank = Make<kv::TTextkonstante>(panel, "leer");
  blank->SetCaption("  ");
  auto* red = Make<kv::TTextkonstante>(panel, "rot");
  red->SetCaption("  ");
  red->SetColor(vcl::clRed);
  auto* text = Make<kv::TTextkonstante>(panel, "text");
  text->SetCaption("Name");
  auto* hidden = Make<kv::TKVListBox>(panel, "versteckt");
  hidden->SetVisible(false);
  const std::string model = Model();
  EXPECT_TRUE(FieldsOf(model, "leer").empty()) << model;
  EXPECT_FALSE(FieldsOf(model, "rot").empty());
  EXPECT_FALSE(FieldsOf(model, "text").empty());
  EXPECT_TRUE(FieldsOf(model, "versteckt").empty());
}

TEST_F(ThinClientModel, ContainersWithoutControlsAndDroppedContainers) {
  // The two lines are the earlier output and the header. The data text is the header's last field
  // and is passed on unchanged.
  EXPECT_EQ(Split(Model("frei: x"), "\r\n").size(), 2u);
  EXPECT_EQ(Split(Model("frei: x"), "\x01").back(), "frei: x");
  // An invisible container with a blank caption at the button face: the kind alone.
  panel->SetCaption("");
  panel->SetVisible(false);
  vcl::TStringList none;
  ModelContext context{tables, fonts, "C:\\bilder\\", "http://x/", counter};
  EXPECT_EQ(BuildModel(context, "FORM", *panel, none, ""), "FORM\x01");
  // With an active control on its form: the focus line.
  panel->SetVisible(true);
  auto* edit = Make<kv::TDialogFeld>(panel, "feld");
  form->Show();
  edit->SetFocus();
  form->SetActiveControl(edit);
  // The focus line comes after all descriptions and names the form's active control.
  EXPECT_EQ(Split(BuildModel(context, "FORM", *panel, none, "d"), "\r\n").back(), "SETFOCUS\x01" "feld");
}

TEST_F(ThinClientModel, PicturesAreNumberedFromZeroInEveryModel) {
  auto* frame = Make<vcl::TPanel>(panel, "rahmen");
  frame->SetBounds(10, 10, 40, 30);
  auto* edit = Make<vcl::TEdit>(panel, "edit");
  edit->SetBounds(60, 10, 50, 20);
  auto* image = Make<kv::TGraphik>(panel, "bild");
  image->SetBounds(10, 50, 16, 8);
  vcl::TBitmap bitmap;
  bitmap.SetSize(16, 8);
  image->Picture()->SetGraphic({vcl::GraphicKind::Bitmap, bitmap.Bytes()});
  // The second round starts with the counter at 3. If the model did not restart it, the names
  // would begin with Data_3. Numbers follow the reversed order of creation: the picture gets 0,
  // the edit 1, the frame 2.
  for (int round = 0; round < 2; ++round) {
    const std::string model = Model();
    EXPECT_EQ(FieldsOf(model, "bild")[22], "http://x/Data_0.jpg");
    EXPECT_EQ(FieldsOf(model, "edit")[22], "http://x/Data_1.jpg\x02-1\x02-1\x02-1\x02-1\x02-1\x02-1");
    EXPECT_EQ(FieldsOf(model, "rahmen")[22].substr(0, 19), "http://x/Data_2.jpg");
    EXPECT_EQ(counter, 3);
  }
  struct Size {
    const char* file;
    int width, height;
  };
  // The files are read back through the scratch directory, and each must have the size of its
  // control. This ties the number in the model to the right picture, which the names alone would
  // not show.
  for (const Size& s : {Size{"Data_0.jpg", 16, 8}, Size{"Data_1.jpg", 50, 20}, Size{"Data_2.jpg", 40, 30}}) {
    std::ifstream in(dir / "bilder" / s.file, std::ios::binary);
    const std::vector<std::uint8_t> jpeg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(vcl::ImageWidth(jpeg), s.width) << s.file;
    EXPECT_EQ(vcl::ImageHeight(jpeg), s.height) << s.file;
  }
  // The picture is first written as a bitmap and then converted, and the bitmap must be gone
  // afterwards.
  EXPECT_FALSE(std::filesystem::exists(dir / "bilder" / "Data_0.bmp"));
  // A picture with a web address is loaded by the client.
  image->SetJURL("http://x/logo.jpg");
  EXPECT_EQ(FieldsOf(Model(), "bild")[22], "LOAD:http://x/logo.jpg");
}

TEST_F(ThinClientModel, AMissingConverterStillNamesThePicture) {
  const auto programs = base::CurrentProcessSettings();
  base::ProcessSettings without = *programs;
  // The converter's entry is pointed at a program that does not exist, so starting it fails. The
  // other programs keep their settings.
  for (base::ProgramMapping& row : without.programs)
    if (base::SameProgramName(row.windowsName, "RASTKONV.EXE")) row.command = {(dir / "fehlt").string()};
  base::SetProcessSettings(without);
  auto* frame = Make<vcl::TPanel>(panel, "rahmen");
  frame->SetBounds(10, 10, 40, 30);
  const std::string model = Model();
  // The settings are put back before the checks, as they apply to the whole process and would
  // spoil later tests.
  base::SetProcessSettings(*programs);
  // The model still names the picture and uses up its number, although no file stands behind it.
  // The bitmap is cleaned up all the same, and the failure raises no message box.
  EXPECT_EQ(FieldsOf(model, "rahmen")[22].substr(0, 19), "http://x/Data_0.jpg");
  EXPECT_FALSE(std::filesystem::exists(dir / "bilder" / "Data_0.jpg"));
  EXPECT_FALSE(std::filesystem::exists(dir / "bilder" / "Data_0.bmp"));
}

TEST_F(ThinClientModel, KeysGoToTheFocusOrElseTheContainerAndScrollsMoveTheBar) {
  std::vector<std::pair<std::string, int>> keys;
  // The same handler serves both windows and notes who received the key, so one list shows the
  // target and the order together.
  const auto note = [&keys](const char* who) {
    return vcl::TKeyEvent([&keys, who](vcl::TObject*, std::uint16_t& key, vcl::TShiftState) { keys.push_back({who, key}); });
  };
  auto* edit = Make<vcl::TEdit>(panel, "feld");
  edit->SetBounds(0, 0, 80, 21);
  edit->SetText("abc");
  edit->OnKeyDown() = note("feld");
  panel->OnKeyDown() = note("fenster");
  auto* list = Make<kv::TKVListBox>(panel, "liste");
  list->SetBounds(0, 40, 100, 60);
  // A hundred rows are far more than 60 pixels can show, so the list has a bar to move.
  for (int i = 0; i < 100; ++i) list->Items()->Add("Zeile " + std::to_string(i));
  form->Show();
  vcl::TStringList lines;
  for (const char* line : {"kopf", "KEY_65\x01", "SETFOCUS\x01" "feld\x01" "1", "KEY_17\x01", "KEY_10\x01" "Shift",
                           "SCROLL_INC\x01" "liste"})
    lines.Add(line);
  ApplyEventLines(*panel, lines, tables);
  // The typed keys take effect only once the messages have been handled. The scroll lines further
  // down are checked without pumping, because they act during the call.
  for (int i = 0; i < 5; ++i) vcl::Application().ProcessMessages();
  // Before any SETFOCUS the container's window; then the focus; 17 is the pad's plus, 10 Enter.
  EXPECT_EQ(keys, (std::vector<std::pair<std::string, int>>{{"fenster", 'A'}, {"feld", 107}, {"feld", 13}}));
  EXPECT_EQ(edit->Text(), "a+bc");  // typed where SETFOCUS put the caret
  const auto after = vcl::ScrollRangeOf(*list, false);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->position, 1);
  lines.Clear();
  // The horizontal line comes after the vertical one and must leave the vertical position at its
  // end.
  for (const char* line : {"kopf", "SCROLL_BOTTOM\x01" "liste", "SCROLL_HOR_BOTTOM\x01" "liste"}) lines.Add(line);
  ApplyEventLines(*panel, lines, tables);
  const auto bottom = vcl::ScrollRangeOf(*list, false);
  EXPECT_EQ(bottom->position, bottom->max);
  // With a range of 0 or 1 the comparison above could hold without any scrolling to the end.
  EXPECT_GT(bottom->max, 1);
  lines.Clear();
  for (const char* line : {"kopf", "SCROLL_TOP_DEC\x01" "liste"}) lines.Add(line);
  ApplyEventLines(*panel, lines, tables);
  // One SCROLL_TOP_DEC goes from the end straight to 0, not back by a single row.
  EXPECT_EQ(vcl::ScrollRangeOf(*list, false)->position, 0);
}

TEST_F(ThinClientModel, EventLinesThatDriveNothing) {
  auto* edit = Make<kv::TDialogFeld>(panel, "feld");
  edit->SetText("alt");
  auto* hidden = Make<kv::TDialogFeld>(panel, "versteckt");
  hidden->SetVisible(false);
  auto* disabled = Make<kv::TKVListBox>(panel, "liste");
  disabled->Items()->Add("a");
  disabled->Items()->Add("b");
  disabled->SetEnabled(false);
  form->Show();
  vcl::TStringList lines;
  for (const char* line : {"feld\x01" "neu"}) lines.Add(line);
  // The first line belongs to the program: a list of one line does nothing.
  ApplyEventLines(*panel, lines, tables);
  EXPECT_EQ(edit->Text(), "alt");
  lines.Clear();
  // The lines name a hidden field, a disabled list, unknown controls, bars that are not there and
  // a CARET with no usable target. The valid line at the end shows that none of them stops the
  // processing of those after it.
  for (const char* line : {"kopf", "versteckt\x01" "x", "liste\x01" "1", "Feld\x01" "gross", "unbekannt\x01" "1",
                           "", "SCROLL_HOR_BOTTOM\x01" "liste", "SCROLL_HOR_BOTTOM\x01" "feld", "CARET\x01" "a\x01" "1",
                           "feld\x01" "neu"})
    lines.Add(line);
  ApplyEventLines(*panel, lines, tables);
  EXPECT_EQ(hidden->Text(), "");
  // The list has two entries, so index 1 would be valid; it stays at -1 only because the list is
  // disabled.
  EXPECT_EQ(disabled->ItemIndex(), -1);
  EXPECT_EQ(edit->Text(), "neu");
}

TEST_F(ThinClientModel, HostFieldsAndButtonsTakeTheirEvents) {
  auto* name = Make<kv::TGUIEdit>(panel, "Edit_10_5");
  name->SetMaxLength(5);
  auto* number = Make<kv::TGUIEdit>(panel, "Edit_10_6");
  number->SetMaxLength(8);
  auto* button = Make<kv::TGUIBtn>(panel, "F3");
  int clicks = 0;
  button->OnClick() = vcl::TNotifyEvent([&clicks](vcl::TObject*) { ++clicks; });
  form->Show();
  vcl::TStringList lines;
  // The two fields differ in how full they get: "42" uses 2 of 8 characters, "Meier" all 5 of 5.
  // Only the full one takes the focus. The line for the button F3 is a click, and it must arrive
  // exactly once.
  for (const char* line : {"kopf", "Edit_10_6\x01" "42", "Edit_10_5\x01" "Meier", "F3\x01" "1"}) lines.Add(line);
  ApplyEventLines(*panel, lines, tables);
  for (int i = 0; i < 3; ++i) vcl::Application().ProcessMessages();
  EXPECT_EQ(number->Text(), "42");
  EXPECT_TRUE(number->Modified());  // the host reads it as typed
  EXPECT_EQ(name->Text(), "Meier");
  EXPECT_TRUE(name->Focused());  // a full field takes the focus
  EXPECT_EQ(clicks, 1);
}

}  // namespace
