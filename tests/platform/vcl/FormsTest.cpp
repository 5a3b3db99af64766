// Controls, forms and the message loop on real widgets (QT_QPA_PLATFORM=offscreen).
#include <gtest/gtest.h>

#include <filesystem>

#include "vcl/ExtCtrls.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/PropAccess.h"
#include "vcl/StdCtrls.h"
#include "vcl/TextForm.h"
#include "vcl/WidgetProbe.h"
#include "vcl/WindowCapture.h"

namespace {

using namespace vcl;

// Target for the streams that name TDemoForm: it has nothing to draw, it only records what its
// handlers were called for, so a test can check both that an event arrived and how often.
class TDemoForm : public TForm {
public:
  KV_CLASS(TDemoForm)
  explicit TDemoForm(TComponent* owner) : TForm(owner) {}
  // The sender has to be a TComponent, since the cast is unchecked. Storing names rather than a
  // count lets a test tell which control clicked and in what order.
  void ButtonClick(TObject* sender) { clicked.push_back(static_cast<TComponent*>(sender)->Name()); }
  void EditChange(TObject*) { ++changes; }
  std::vector<std::string> clicked;
  int changes = 0;
};

const TMetaClass& TDemoForm::StaticClass() {
  // Built once, on the first call. The method table is what lets a text such as OnClick =
  // ButtonClick, in a stream or through SetPropText, be bound to the C++ method; a handler missing
  // here could not be found by its name.
  static const TMetaClass meta = MetaClassOf<TDemoForm, TForm>("TDemoForm").Methods({
      Method("ButtonClick", &TDemoForm::ButtonClick),
      Method("EditChange", &TDemoForm::EditChange),
  });
  return meta;
}

// Prepares the state each test relies on: the classes a stream may name, the application title,
// and an error box that collects texts instead of opening a window that would wait for a user.
class Forms : public ::testing::Test {
protected:
  void SetUp() override {
    // The reader gets only class names from a stream, so each class used in the texts below must
    // be registered before ReadComponentStream runs. SetUp runs before each test, so the same list
    // is registered again and again.
    RegisterClasses({&TDemoForm::StaticClass(), &TForm::StaticClass(), &TLabel::StaticClass(),
                     &TEdit::StaticClass(), &TButton::StaticClass(), &TTimer::StaticClass(),
                     &TWinControl::StaticClass(), &TPanel::StaticClass(), &TCheckBox::StaticClass(),
                     &TMemo::StaticClass(), &TListBox::StaticClass(), &TComboBox::StaticClass(),
                     &TRadioButton::StaticClass(), &TGroupBox::StaticClass()});
    Application().SetTitle("KV4 Anwendung");
    // The callback holds this, so it may not outlive the fixture; TearDown takes it away again.
    // Title and message are joined into one string, which lets a test check both with a single
    // comparison.
    Application().SetExceptionBox([this](const std::string& title, const std::string& message) {
      shown.push_back(title + ": " + message);
    });
  }
  void TearDown() override { Application().SetExceptionBox(nullptr); }
  std::vector<std::string> shown;
};

// Shared by four tests. Label1 names Edit1 as its FocusControl before Edit1 appears, so the link
// can only be made once both exist. Label1 has its own bold font, while Edit1 gives none and takes
// the form's. Changing a number here means changing the expectations in the tests.
constexpr const char* kDialog =
    "object Kunden: TDemoForm\n"
    "  Left = 10\n"
    "  Top = 20\n"
    "  Width = 400\n"
    "  Height = 300\n"
    "  Caption = 'Kunden bearbeiten'\n"
    "  Font.Charset = DEFAULT_CHARSET\n"
    "  Font.Color = clWindowText\n"
    "  Font.Height = -13\n"
    "  Font.Name = 'Arial'\n"
    "  Font.Style = []\n"
    "  PixelsPerInch = 96\n"
    "  TextHeight = 16\n"
    "  object Panel: TWinControl\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 380\n"
    "    Height = 200\n"
    "    object Label1: TLabel\n"
    "      Left = 8\n"
    "      Top = 12\n"
    "      Width = 60\n"
    "      Height = 16\n"
    "      Caption = '&Name:'\n"
    "      FocusControl = Edit1\n"
    "      Font.Charset = DEFAULT_CHARSET\n"
    "      Font.Color = clNavy\n"
    "      Font.Height = -13\n"
    "      Font.Name = 'Arial'\n"
    "      Font.Style = [fsBold]\n"
    "      ParentFont = False\n"
    "    end\n"
    "    object Edit1: TEdit\n"
    "      Left = 80\n"
    "      Top = 8\n"
    "      Width = 200\n"
    "      Height = 24\n"
    "      MaxLength = 30\n"
    "      TabOrder = 0\n"
    "      Text = 'Müller'\n"
    "      OnChange = EditChange\n"
    "    end\n"
    "  end\n"
    "  object OK: TButton\n"
    "    Left = 300\n"
    "    Top = 240\n"
    "    Width = 75\n"
    "    Height = 25\n"
    "    Caption = 'OK'\n"
    "    Default = True\n"
    "    ModalResult = 1\n"
    "    TabOrder = 1\n"
    "    OnClick = ButtonClick\n"
    "  end\n"
    "end\n";

TEST_F(Forms, LoadedFormCreatesWidgetsWithParentsCaptionsGeometryAndFonts) {
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(kDialog)));
  // The unchecked cast holds because the first line of kDialog names TDemoForm; the unique_ptr
  // stays the owner, and form is just a typed view of it.
  auto& form = static_cast<TDemoForm&>(*root);
  auto* panel = static_cast<TWinControl*>(form.FindComponent("Panel"));
  auto* label = static_cast<TLabel*>(form.FindComponent("Label1"));
  auto* edit = static_cast<TEdit*>(form.FindComponent("Edit1"));
  auto* ok = static_cast<TButton*>(form.FindComponent("OK"));
  // ASSERT and not EXPECT: the lines below go through these pointers, so the test has to stop here
  // if one name was not found.
  ASSERT_TRUE(panel && label && edit && ok);
  EXPECT_FALSE(edit->HasHandle());  // nothing is made before it is shown
  // A forward reference: in the text the label comes before the edit it points to.
  EXPECT_EQ(label->FocusControl(), edit);
  EXPECT_EQ(edit->Font()->Name(), "Arial");  // taken from the form: ParentFont
  EXPECT_EQ(form.changes, 0);                // reading Text is no change

  form.Show();
  // Lets the loop work off what Show queued before the widgets are asked for their state.
  Application().ProcessMessages();
  WidgetState f = ProbeWidget(form);
  EXPECT_TRUE(f.visible);
  EXPECT_EQ(f.text, "Kunden bearbeiten");
  EXPECT_EQ(f.width, 400);
  EXPECT_EQ(f.height, 300);

  WidgetState l = ProbeWidget(*label);
  // The parent is the panel although FindComponent was called on the form: the form finds nested
  // controls by name, while the widget tree follows the nesting in the text.
  EXPECT_EQ(l.parent, panel);
  EXPECT_EQ(l.text, "Name:");  // the accelerator is underlined, not shown
  EXPECT_EQ(l.left, 8);
  EXPECT_EQ(l.top, 12);
  EXPECT_EQ(l.fontFamily, "Arial");
  // Font.Height = -13 in the stream arrives as a pixel size of 13.
  EXPECT_EQ(l.fontPixelSize, 13);
  EXPECT_TRUE(l.bold);

  WidgetState e = ProbeWidget(*edit);
  EXPECT_EQ(e.parent, panel);
  EXPECT_EQ(e.text, "Müller");
  EXPECT_EQ(e.maxLength, 30);
  EXPECT_EQ(e.width, 200);
  // The bold style belongs to the label's own font and must not spread to the edit beside it.
  EXPECT_FALSE(e.bold);

  WidgetState b = ProbeWidget(*ok);
  EXPECT_EQ(b.parent, &form);
  EXPECT_EQ(b.text, "OK");
  EXPECT_EQ(b.left, 300);
  EXPECT_EQ(b.top, 240);

  auto png = std::filesystem::temp_directory_path() / "kv_vcl_kunden.png";
  EXPECT_TRUE(RenderToPng(form, png.string()));
  // The bound only rules out an empty or broken picture; the exact size depends on fonts and
  // compression. Without a file, file_size throws and the test fails here.
  EXPECT_GT(std::filesystem::file_size(png), 100u);
  std::filesystem::remove(png);
}

TEST_F(Forms, ChangesBeforeAndAfterTheWidgetExistEndTheSame) {
  TForm form(nullptr);
  // Everything set on this edit comes before Show, so the control must keep the values and hand
  // them over when its widget is made.
  auto* before = new TEdit(&form);
  before->SetParent(&form);
  before->SetMaxLength(5);
  before->SetReadOnly(true);
  before->SetPasswordChar('*');
  before->SetText("abc");
  before->SetBounds(1, 2, 50, 20);
  // Made before Show but left at its defaults, so its widget exists when the setters below run and
  // each has to reach it directly.
  auto* after = new TEdit(&form);
  after->SetParent(&form);
  form.Show();
  after->SetMaxLength(5);
  after->SetReadOnly(true);
  after->SetPasswordChar('*');
  after->SetText("abc");
  after->SetBounds(1, 2, 50, 20);
  WidgetState a = ProbeWidget(*before), b = ProbeWidget(*after);
  EXPECT_EQ(a.maxLength, 5);
  EXPECT_TRUE(a.readOnly);
  EXPECT_TRUE(a.password);
  EXPECT_EQ(a.text, "abc");
  EXPECT_EQ(a.maxLength, b.maxLength);
  EXPECT_EQ(a.readOnly, b.readOnly);
  EXPECT_EQ(a.password, b.password);
  EXPECT_EQ(a.text, b.text);
  // Ties the four numbers into one comparison, so position and size must agree as a whole.
  EXPECT_EQ(std::tie(a.left, a.top, a.width, a.height), std::tie(b.left, b.top, b.width, b.height));
}

// The first show sets colour and font colour together; a change afterwards sets each alone.
TEST_F(Forms, ColoursBeforeAndAfterTheWidgetExistEndTheSame) {
  using Make = TControl* (*)(TForm&);
  // Lambdas without captures turn into plain function pointers, so each kind can be made twice in
  // a round: once coloured before the show and once after it.
  const Make kinds[] = {
      [](TForm& f) -> TControl* { return new TPanel(&f); },  [](TForm& f) -> TControl* { return new TLabel(&f); },
      [](TForm& f) -> TControl* { return new TEdit(&f); },   [](TForm& f) -> TControl* { return new TButton(&f); },
  };
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    SCOPED_TRACE(i);
    TForm form(nullptr);
    // The form gets colours other than those of its children, so a control that showed its
    // parent's colour instead of its own would be noticed.
    form.SetColor(clGreen);
    form.Font()->SetColor(clMaroon);
    TControl* before = kinds[i](form);
    before->SetParent(&form);
    before->SetColor(clYellow);
    before->Font()->SetColor(clBlue);
    // Stays without colours of its own until after Show; its widget therefore starts with other
    // colours and must take on each later change.
    TControl* after = kinds[i](form);
    after->SetParent(&form);
    form.Show();
    after->SetColor(clYellow);
    after->Font()->SetColor(clBlue);
    WidgetState a = ProbeWidget(*before), b = ProbeWidget(*after), f = ProbeWidget(form);
    EXPECT_EQ(a.backgroundRgb, ColorToRGB(clYellow));
    EXPECT_EQ(a.textRgb, ColorToRGB(clBlue));
    EXPECT_EQ(a.backgroundRgb, b.backgroundRgb);
    EXPECT_EQ(a.textRgb, b.textRgb);
    // Colouring the children must leave the form's own colours alone.
    EXPECT_EQ(f.backgroundRgb, ColorToRGB(clGreen));
    EXPECT_EQ(f.textRgb, ColorToRGB(clMaroon));
  }
}

// A transparent label shows what lies beneath it, set before or after its widget exists,
// and its colour again once it is no longer transparent.
TEST_F(Forms, TransparentLabelShowsItsParentThrough) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  form.SetColor(clGreen);
  // Red labels on a green form without any caption: one pixel is enough to tell whether the label
  // or the form is seen. AutoSize is off so that the empty label keeps its 80 by 20 box.
  auto label = [&](int top, bool transparent) {
    auto* l = new TLabel(&form);
    l->SetParent(&form);
    l->SetAutoSize(false);
    l->SetBounds(10, top, 80, 20);
    l->SetColor(clRed);
    l->SetTransparent(transparent);
    return l;
  };
  TLabel* plain = label(10, false);
  TLabel* before = label(40, true);
  TLabel* after = label(70, false);
  form.Show();
  after->SetTransparent(true);
  // Takes a new picture on each call, so it sees changes made since the last one. The offset is
  // the middle of the label: for plain at (10, 10) that is pixel (50, 20) of the form.
  const auto pixel = [&](const TLabel& l) {
    return CaptureWindowBitmap(form, Rect(0, 0, 200, 100))->Canvas()->Pixel(l.Left() + 40, l.Top() + 10);
  };
  EXPECT_EQ(pixel(*plain), clRed);
  EXPECT_EQ(pixel(*before), clGreen);
  EXPECT_EQ(pixel(*after), clGreen);
  before->SetTransparent(false);
  EXPECT_EQ(pixel(*before), clRed);
}

TEST_F(Forms, TypingChangesTheTextAndRaisesOnChange) {
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(kDialog)));
  auto& form = static_cast<TDemoForm&>(*root);
  auto* edit = static_cast<TEdit*>(form.FindComponent("Edit1"));
  form.Show();
  // The typed text replaces the streamed 'Müller' instead of being added to it, as the next check
  // shows.
  TypeIntoWidget(*edit, "Meier");
  EXPECT_EQ(edit->Text(), "Meier");
  EXPECT_TRUE(edit->Modified());
  // At least one, because typing five characters may raise OnChange once for each of them.
  EXPECT_GE(form.changes, 1);
  EXPECT_EQ(GetPropText(*edit, "Text"), "Meier");
}

TEST_F(Forms, ShowModalEndsWhenATimerHandlerSetsModalResult) {
  TForm form(nullptr);
  // Declared after the form and therefore destroyed before it, so no tick can reach a form that is
  // gone.
  TTimer timer(nullptr);
  timer.SetInterval(10);
  int ticks = 0;
  // Ticks one and two return early and show that the loop keeps running; the third ends it.
  timer.SetOnTimer(TNotifyEvent([&](TObject*) {
    if (++ticks < 3) return;
    // A loaded machine may run another tick before the loop looks at the result.
    timer.SetEnabled(false);
    form.SetModalResult(mrOk);
  }));
  // ShowModal blocks until a modal result is set, so whatever ends it has to be started
  // beforehand, here by the timer.
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(form.Modal());
}

TEST_F(Forms, ButtonWithModalResultEndsTheModalLoopAfterItsHandler) {
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(kDialog)));
  auto& form = static_cast<TDemoForm&>(*root);
  auto* ok = static_cast<TButton*>(form.FindComponent("OK"));
  TTimer timer(nullptr);
  timer.SetInterval(5);
  // The click has to come from inside the modal loop, because ShowModal does not return before it.
  // The timer is stopped first so that the button is clicked only once.
  timer.SetOnTimer(TNotifyEvent([&](TObject*) {
    timer.SetEnabled(false);
    ClickWidget(*ok);
  }));
  // The button's ModalResult = 1 from the stream comes back as mrOk. The handler does not set the
  // result itself.
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(form.clicked, (std::vector<std::string>{"OK"}));
}

TEST_F(Forms, CloseQueryCanRefuseAndCloseEndsModalWithCancel) {
  TForm form(nullptr);
  int queries = 0;
  // The first query gives 1 > 1, which is false and refuses; the second gives 2 > 1 and allows the
  // close.
  form.OnCloseQuery() = TCloseQueryEvent([&](TObject*, bool& canClose) { canClose = ++queries > 1; });
  TTimer timer(nullptr);
  timer.SetInterval(5);
  // The timer is left running on purpose: after the refused close, its next tick tries again.
  timer.SetOnTimer(TNotifyEvent([&](TObject*) { form.Close(); }));
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(queries, 2);  // the first close was refused, the loop went on
}

TEST_F(Forms, CloseBoxAsksTheForm) {
  TForm form(nullptr);
  // Starts with a value the form is not expected to offer, so finding caHide afterwards proves
  // both that the handler ran and which action was proposed.
  TCloseAction seen = caFree;
  form.OnClose() = TCloseEvent([&](TObject*, TCloseAction& action) {
    seen = action;
    action = caNone;  // stays open
  });
  form.Show();
  PressCloseBox(form);
  EXPECT_EQ(seen, caHide);
  EXPECT_TRUE(form.Visible());
  EXPECT_TRUE(ProbeWidget(form).visible);
}

TEST_F(Forms, PostedMessageReachesTheHookFromTheLoop) {
  std::vector<std::uint32_t> got;
  // Adds the first parameter to the message number, so one value checks both: 1000 with 5 is
  // recorded as 1005.
  Application().SetOnMessage([&](std::uint32_t m, std::intptr_t w, std::intptr_t, bool& handled) {
    got.push_back(m + static_cast<std::uint32_t>(w));
    handled = true;
  });
  Application().PostMessage(3024, 0, 0);
  Application().PostMessage(1000, 5, 0);
  EXPECT_TRUE(got.empty());  // posted, not sent
  Application().HandleMessage();
  // A single HandleMessage delivered both messages, in the order they were posted.
  EXPECT_EQ(got, (std::vector<std::uint32_t>{3024, 1005}));
  // The hook refers to the local vector, so it must be gone before the test returns.
  Application().SetOnMessage(nullptr);
}

TEST_F(Forms, HandleMessageWaitsAndThenDrainsWhatTheAwaitedMessagePosted) {
  std::vector<std::uint32_t> got;
  Application().SetOnMessage([&](std::uint32_t m, std::intptr_t, std::intptr_t, bool&) { got.push_back(m); });
  // Works off what is already waiting, so that HandleMessage below really has to wait for the
  // timer.
  Application().ProcessMessages();
  TTimer timer(nullptr);
  timer.SetInterval(10);
  int ticks = 0;
  timer.SetOnTimer(TNotifyEvent([&](TObject*) {
    // One tick is enough; a second would post 5000 again and spoil the comparison below.
    timer.SetEnabled(false);
    ++ticks;
    Application().PostMessage(5000, 0, 0);
  }));
  // Each call waits for something to happen; the call that ran the timer also ran what
  // the timer's handler posted.
  while (ticks == 0) {
    EXPECT_TRUE(got.empty());
    Application().HandleMessage();
  }
  // No further call of HandleMessage lies between the tick and this check, so the posted message
  // must have run in the same call as the timer.
  EXPECT_EQ(got, (std::vector<std::uint32_t>{5000}));
  Application().SetOnMessage(nullptr);
}

TEST_F(Forms, ExceptionInAHandlerReachesTheErrorBoxAndTheLoopGoesOn) {
  TForm form(nullptr);
  auto* button = new TButton(&form);
  button->SetParent(&form);
  // One exception comes from the library's own family and, on the second tick, one from the
  // standard library; both must end in the error box.
  button->OnClick() = TNotifyEvent([](TObject*) { throw EInvalidOperation("Datei nicht gefunden"); });
  TTimer timer(nullptr);
  timer.SetInterval(5);
  int ticks = 0;
  timer.SetOnTimer(TNotifyEvent([&](TObject*) {
    // Counted before anything can throw, so the next tick moves on to the next step.
    ++ticks;
    if (ticks == 1) ClickWidget(*button);
    if (ticks == 2) throw std::runtime_error("im Takt");
    if (ticks == 3) form.SetModalResult(mrAbort);
  }));
  EXPECT_EQ(form.ShowModal(), mrAbort);
  EXPECT_EQ(shown, (std::vector<std::string>{"KV4 Anwendung: Datei nicht gefunden", "KV4 Anwendung: im Takt"}));
}

TEST_F(Forms, KeyPreviewLetsTheFormSeeAndSwallowKeysFirst) {
  TForm form(nullptr);
  form.SetKeyPreview(true);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  std::vector<std::string> seen;
  // The key is passed by reference, and setting it to 0 swallows it: the edit then gets neither
  // the event nor the key.
  form.OnKeyDown() = TKeyEvent([&](TObject*, std::uint16_t& key, TShiftState) {
    seen.push_back("form " + std::to_string(key));
    if (key == 0x0D) key = 0;  // the form takes Return
  });
  edit->OnKeyDown() = TKeyEvent([&](TObject*, std::uint16_t& key, TShiftState) {
    seen.push_back("edit " + std::to_string(key));
  });
  form.Show();
  PressKey(*edit, 'A');
  PressKey(*edit, 0x0D);
  // Escape the edit does not take; Qt hands it on to the form, which must not see it twice.
  PressKey(*edit, 0x1B);
  // A (65) reaches form and edit, Return (13) stops at the form, and Escape (27) reaches both,
  // each once.
  EXPECT_EQ(seen, (std::vector<std::string>{"form 65", "edit 65", "form 13", "form 27", "edit 27"}));
  EXPECT_EQ(edit->Text(), "a");
}

// A key handed on from a control freed since (a cell editor that the key closed) must not
// make the next key of the same kind, at the same place on the stack, count as handed on.
TEST_F(Forms, AKeyAfterItsLastTargetWasFreedReachesTheForm) {
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  std::vector<std::string> seen;
  // KeyPreview stays off here, so the Escape pressed in the edit is not reported to the form. The
  // one expected entry comes from the second key press.
  form.OnKeyDown() = TKeyEvent([&](TObject*, std::uint16_t& key, TShiftState) {
    seen.push_back("form " + std::to_string(key));
  });
  form.Show();
  PressKey(*edit, 0x1B);
  delete edit;
  PressKey(form, 0x1B);
  EXPECT_EQ(seen, (std::vector<std::string>{"form 27"}));
}

TEST_F(Forms, KeyPressHandlerMayChangeTheCharacterTheEditReceives) {
  TForm form(nullptr);
  form.SetKeyPreview(true);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  int formSaw = 0;
  form.OnKeyPress() = TKeyPressEvent([&](TObject*, char&) { ++formSaw; });
  // Replaces only 'a', so the second key shows that other characters pass through unchanged: the
  // result is "Xb".
  edit->OnKeyPress() = TKeyPressEvent([](TObject*, char& key) {
    if (key == 'a') key = 'X';
  });
  form.Show();
  PressKey(*edit, 'A');  // types "a"
  PressKey(*edit, 'B');
  EXPECT_EQ(edit->Text(), "Xb");
  EXPECT_EQ(formSaw, 2);  // the changed character is not raised again
}

TEST_F(Forms, ControlPropertiesByNameOnEachControl) {
  TForm form(nullptr);
  // The names matter: ActiveControl is set and read below as the text "Edit1", which has to be
  // looked up among the form's components.
  form.SetName("Form1");
  auto* label = new TLabel(&form);
  label->SetName("Label1");
  label->SetParent(&form);
  auto* edit = new TEdit(&form);
  edit->SetName("Edit1");
  edit->SetParent(&form);
  auto* button = new TButton(&form);
  button->SetName("Button1");
  button->SetParent(&form);
  form.Show();
  SetPropText(*label, "Caption", "Über");
  // The dotted name leads through the Font object to its Style, and the change must still reach
  // the label's widget.
  SetPropText(*label, "Font.Style", "[fsBold]");
  SetPropText(*edit, "MaxLength", "7");
  SetPropText(*edit, "Color", "clYellow");
  SetPropText(*button, "ModalResult", "mrCancel");
  SetPropText(*button, "Enabled", "False");
  // Width holds whole numbers, so 80.5 becomes 80. Cutting off and rounding to even both give 80,
  // so this value does not tell which is used.
  SetFloatProp(*button, "Width", 80.5);
  SetPropText(form, "ActiveControl", "Edit1");
  EXPECT_EQ(ProbeWidget(*label).text, "Über");
  EXPECT_TRUE(ProbeWidget(*label).bold);
  EXPECT_EQ(ProbeWidget(*edit).maxLength, 7);
  // Colours keep red in the lowest byte, so yellow, full red and green without blue, is 0x00FFFF.
  EXPECT_EQ(ProbeWidget(*edit).backgroundRgb, 0x00FFFF);
  EXPECT_EQ(button->ModalResult(), mrCancel);
  EXPECT_FALSE(ProbeWidget(*button).enabled);
  EXPECT_EQ(ProbeWidget(*button).width, 80);
  EXPECT_EQ(GetPropText(form, "ActiveControl"), "Edit1");
  EXPECT_EQ(GetPropText(*button, "ModalResult"), "mrCancel");
  // An unknown component name is an error and not taken as "no control".
  EXPECT_THROW(SetPropText(form, "ActiveControl", "Nobody"), EPropertyError);
}

TEST_F(Forms, FormStreamedVisibleShowsAfterLoadingAndNotInTheDesigner) {
  auto bytes = ObjectTextToBinary("object F: TForm\n  Visible = True\n  Caption = 'sichtbar'\nend\n");
  // This local hides the fixture's list of the same name for the rest of the test.
  std::unique_ptr<TComponent> shown(ReadComponentStream(bytes));
  EXPECT_TRUE(ProbeWidget(static_cast<TControl&>(*shown)).visible);
  TForm designed(nullptr);
  // Has to be set before reading, since loading is what would otherwise show the form.
  designed.SetDesigning(true);
  // Reads into a form that already exists on the stack, so the result is not given to an owner.
  ReadComponentStream(bytes, &designed);
  // The property keeps its streamed value, so it can be written out again, while no widget is made
  // for it.
  EXPECT_TRUE(designed.Visible());
  EXPECT_FALSE(designed.HasHandle());
}

TEST_F(Forms, DefaultsAreNotWrittenAndTimersStreamTheirHandler) {
  TDemoForm form(nullptr);
  form.SetName("F");
  auto* edit = new TEdit(&form);
  edit->SetName("E");
  edit->SetParent(&form);
  auto* timer = new TTimer(&form);
  timer->SetName("Takt");
  timer->SetInterval(250);
  SetPropText(*timer, "OnTimer", "ButtonClick");
  std::string text = ObjectBinaryToText(WriteComponentStream(form));
  // The timer comes before the edit although it was made later. Of the timer only the interval and
  // handler appear; the edit's TabOrder and the bounds are written even when nobody set them.
  EXPECT_EQ(text,
            "object F: TDemoForm\n"
            "  Left = 0\n"
            "  Top = 0\n"
            "  Width = 423\n"
            "  Height = 282\n"
            "  Font.Charset = DEFAULT_CHARSET\n"
            "  Font.Color = clWindowText\n"
            "  Font.Height = -11\n"
            "  Font.Name = 'MS Sans Serif'\n"
            "  Font.Style = []\n"
            "  object Takt: TTimer\n"
            "    Interval = 250\n"
            "    OnTimer = ButtonClick\n"
            "  end\n"
            "  object E: TEdit\n"
            "    Left = 0\n"
            "    Top = 0\n"
            "    Width = 121\n"
            "    Height = 24\n"
            "    TabOrder = 0\n"
            "  end\n"
            "end\n");
  EXPECT_STREQ(TEdit::StaticClass().SkipReason("ctl3d"),
               "3D-Rahmen von Windows 3.1; die Oberfläche zeichnet ihre Rahmen selbst");
}

TEST_F(Forms, AlignedControlsFillTheClientAreaAndFollowItsSize) {
  // Top2 stands before Top1 in the text but has the larger Top, so the check below shows that
  // position and not creation order decides which one lies nearer the edge.
  auto bytes = ObjectTextToBinary(
      "object F: TForm\n"
      "  Width = 300\n  Height = 200\n"
      "  object Bottom: TButton\n    Height = 30\n    Align = alBottom\n  end\n"
      "  object Top2: TWinControl\n    Top = 50\n    Height = 20\n    Align = alTop\n  end\n"
      "  object Top1: TWinControl\n    Top = 0\n    Height = 40\n    Align = alTop\n  end\n"
      "  object Side: TWinControl\n    Width = 60\n    Align = alLeft\n  end\n"
      "  object Rest: TEdit\n    Align = alClient\n  end\n"
      "end\n");
  std::unique_ptr<TComponent> root(ReadComponentStream(bytes));
  auto& form = static_cast<TForm&>(*root);
  // Reads the control's own numbers and not the widget's, so the layout can be checked before the
  // form is shown.
  auto bounds = [&](const char* name) {
    auto* c = static_cast<TControl*>(form.FindComponent(name));
    return std::vector<int>{c->Left(), c->Top(), c->Width(), c->Height()};
  };
  EXPECT_EQ(bounds("Top1"), (std::vector<int>{0, 0, 300, 40}));
  EXPECT_EQ(bounds("Top2"), (std::vector<int>{0, 40, 300, 20}));
  EXPECT_EQ(bounds("Bottom"), (std::vector<int>{0, 170, 300, 30}));
  // Top and bottom take their share first: Side starts at 40 + 20 = 60 and is 200 - 60 - 30 = 110
  // high. Rest then gets what remains, 300 - 60 = 240 wide.
  EXPECT_EQ(bounds("Side"), (std::vector<int>{0, 60, 60, 110}));
  EXPECT_EQ(bounds("Rest"), (std::vector<int>{60, 60, 240, 110}));
  form.Show();
  form.SetBounds(0, 0, 400, 300);
  // The new client size gives 400 - 60 = 340 by 300 - 60 - 30 = 210.
  EXPECT_EQ(bounds("Rest"), (std::vector<int>{60, 60, 340, 210}));
  EXPECT_EQ(ProbeWidget(*static_cast<TControl*>(form.FindComponent("Rest"))).width, 340);
  // A hidden control gives up its room, so Top2 moves from 40 up to 0.
  static_cast<TControl*>(form.FindComponent("Top1"))->Hide();
  EXPECT_EQ(bounds("Top2"), (std::vector<int>{0, 0, 400, 20}));
}

TEST_F(Forms, PanelHoldsControlsAndCheckBoxReportsClicks) {
  auto bytes = ObjectTextToBinary(
      "object F: TDemoForm\n"
      "  object Kopf: TPanel\n"
      "    Width = 200\n    Height = 50\n    Caption = 'Rechnung'\n    BevelOuter = bvLowered\n"
      "    object Bezahlt: TCheckBox\n"
      "      Left = 8\n      Top = 8\n      Caption = '&Bezahlt'\n      State = cbChecked\n"
      "      OnClick = ButtonClick\n"
      "    end\n"
      "  end\n"
      "end\n");
  std::unique_ptr<TComponent> root(ReadComponentStream(bytes));
  auto& form = static_cast<TDemoForm&>(*root);
  auto* panel = static_cast<TPanel*>(form.FindComponent("Kopf"));
  auto* box = static_cast<TCheckBox*>(form.FindComponent("Bezahlt"));
  EXPECT_TRUE(box->Checked());
  EXPECT_TRUE(form.clicked.empty());  // reading the state is no click
  form.Show();
  EXPECT_EQ(ProbeWidget(*panel).text, "Rechnung");
  EXPECT_EQ(ProbeWidget(*box).parent, panel);
  // The box was streamed as checked, so a click clears it.
  ClickWidget(*box);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(form.clicked, (std::vector<std::string>{"Bezahlt"}));
  SetPropText(*box, "Checked", "True");
  // Checked and State are two views of the same value: setting one changes what the other reads.
  EXPECT_EQ(GetPropText(*box, "State"), "cbChecked");
  EXPECT_EQ(form.clicked.size(), 2u);  // a state the program sets clicks too
  EXPECT_EQ(GetPropText(*panel, "BevelOuter"), "bvLowered");
}

TEST_F(Forms, MemoAndListBoxShowTheirStringListsBothWays) {
  auto bytes = ObjectTextToBinary(
      "object F: TDemoForm\n"
      "  object Notiz: TMemo\n"
      "    Lines.Strings = (\n      'erste Zeile'\n      'zweite Zeile')\n"
      "    OnChange = EditChange\n"
      "  end\n"
      "  object Auswahl: TListBox\n"
      "    Items.Strings = (\n      'Kunden'\n      'Artikel')\n"
      "    OnClick = ButtonClick\n"
      "  end\n"
      "end\n");
  std::unique_ptr<TComponent> root(ReadComponentStream(bytes));
  auto& form = static_cast<TDemoForm&>(*root);
  auto* memo = static_cast<TMemo*>(form.FindComponent("Notiz"));
  auto* list = static_cast<TListBox*>(form.FindComponent("Auswahl"));
  EXPECT_EQ(form.changes, 0);
  form.Show();
  // The probe gives the lines joined by a bare line feed, while the string list ends each line,
  // the last included, with carriage return and line feed.
  EXPECT_EQ(ProbeWidget(*memo).text, "erste Zeile\nzweite Zeile");
  EXPECT_EQ(ProbeWidget(*list).items, (std::vector<std::string>{"Kunden", "Artikel"}));
  EXPECT_EQ(ProbeWidget(*list).itemIndex, -1);

  memo->Lines()->Add("dritte");
  EXPECT_EQ(ProbeWidget(*memo).text, "erste Zeile\nzweite Zeile\ndritte");
  // Exactly one: a single Add from the program raises OnChange once.
  EXPECT_EQ(form.changes, 1);
  TypeIntoWidget(*memo, "neu\nzwei");
  EXPECT_EQ(memo->Lines()->Text(), "neu\r\nzwei\r\n");
  EXPECT_GE(form.changes, 2);

  list->Items()->Add("Lieferanten");
  list->SetItemIndex(2);
  EXPECT_EQ(ProbeWidget(*list).itemIndex, 2);
  EXPECT_TRUE(form.clicked.empty());  // the program's choice is no click
  // Acts as the user would, so unlike SetItemIndex it raises OnClick.
  SelectInWidget(*list, 0);
  EXPECT_EQ(list->ItemIndex(), 0);
  EXPECT_EQ(form.clicked, (std::vector<std::string>{"Auswahl"}));
  list->Items()->Clear();
  // With the items gone, the old choice of 0 would point at nothing, so the index falls back to
  // -1.
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_TRUE(ProbeWidget(*list).items.empty());
}

TEST_F(Forms, ComboBoxChoosesAndTypesRadioButtonsExcludeEachOther) {
  auto bytes = ObjectTextToBinary(
      "object F: TDemoForm\n"
      "  object Zahlart: TComboBox\n"
      "    Style = csDropDownList\n"
      "    Items.Strings = (\n      'bar'\n      'Scheck'\n      'Überweisung')\n"
      "    OnChange = EditChange\n"
      "  end\n"
      "  object Ort: TComboBox\n"
      "    Text = 'Köln'\n"
      "    Items.Strings = (\n      'Bonn'\n      'Köln')\n"
      "  end\n"
      "  object Gruppe: TGroupBox\n"
      "    Caption = 'Versand'\n"
      "    object Post: TRadioButton\n      Caption = 'Post'\n      Checked = True\n    end\n"
      "    object Bote: TRadioButton\n      Top = 20\n      Caption = 'Bote'\n      OnClick = ButtonClick\n    end\n"
      "  end\n"
      "end\n");
  std::unique_ptr<TComponent> root(ReadComponentStream(bytes));
  auto& form = static_cast<TDemoForm&>(*root);
  auto* zahlart = static_cast<TComboBox*>(form.FindComponent("Zahlart"));
  auto* ort = static_cast<TComboBox*>(form.FindComponent("Ort"));
  auto* post = static_cast<TRadioButton*>(form.FindComponent("Post"));
  auto* bote = static_cast<TRadioButton*>(form.FindComponent("Bote"));
  // 'Köln' is the second item. Text comes before the items in the stream, so the index can only be
  // found once both are read.
  EXPECT_EQ(ort->ItemIndex(), 1);  // the streamed text names a line
  form.Show();
  EXPECT_EQ(ProbeWidget(*static_cast<TControl*>(form.FindComponent("Gruppe"))).text, "Versand");
  // A drop-down list offers a choice but no typing, which the probe reports as read-only.
  EXPECT_TRUE(ProbeWidget(*zahlart).readOnly);
  EXPECT_EQ(ProbeWidget(*zahlart).items.size(), 3u);
  SelectInWidget(*zahlart, 2);
  EXPECT_EQ(zahlart->Text(), "Überweisung");
  EXPECT_EQ(zahlart->ItemIndex(), 2);
  EXPECT_EQ(form.changes, 1);
  // Set by the program after the count was checked, so this test says nothing about whether it
  // raises OnChange.
  zahlart->SetItemIndex(0);
  EXPECT_EQ(ProbeWidget(*zahlart).text, "bar");
  EXPECT_EQ(ProbeWidget(*ort).text, "Köln");

  EXPECT_TRUE(ProbeWidget(*post).checked);
  ClickWidget(*bote);
  EXPECT_TRUE(bote->Checked());
  EXPECT_FALSE(post->Checked());
  // Checked on the control and on its widget, because the exclusion must not leave the two in
  // different states.
  EXPECT_FALSE(ProbeWidget(*post).checked);
  EXPECT_EQ(form.clicked, (std::vector<std::string>{"Bote"}));
  ClickWidget(*bote);  // a checked radio button stays checked
  EXPECT_TRUE(ProbeWidget(*bote).checked);
}

TEST_F(Forms, FormWrittenAndReadBackGivesTheSameText) {
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(kDialog)));
  std::string text = ObjectBinaryToText(WriteComponentStream(*root));
  std::unique_ptr<TComponent> again(ReadComponentStream(ObjectTextToBinary(text)));
  // Compared with the first written text and not with kDialog, because writing drops skipped
  // properties. What was written once must come back the same.
  EXPECT_EQ(ObjectBinaryToText(WriteComponentStream(*again)), text);
  // Guards the comparison above, which two equally empty texts would pass too.
  EXPECT_NE(text.find("object Label1: TLabel"), std::string::npos);
  EXPECT_NE(text.find("OnClick = ButtonClick"), std::string::npos);
  EXPECT_EQ(text.find("PixelsPerInch"), std::string::npos);  // skipped, not kept
}

// A locked window repaints nothing, not even controls made while it is locked; the locks
// count, and the last unlock lets it paint once.
TEST_F(Forms, ALockedWindowPaintsOnlyAfterTheLastUnlock) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  int paints = 0;
  form.OnPaint() = TNotifyEvent([&](TObject*) { ++paints; });
  form.Show();
  // Lets the paints caused by the show happen before the locks are set.
  Application().ProcessMessages();
  form.UnlockWindowUpdate();  // without a lock: nothing to undo
  EXPECT_FALSE(form.WindowUpdateLocked());
  form.LockWindowUpdate();
  form.LockWindowUpdate();
  // Made while the window is locked, so its new widget has to take over the lock, as the check on
  // updatesEnabled shows.
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  edit->SetBounds(10, 10, 80, 22);
  // Set back after the preparations, so that only paints under the lock are counted.
  paints = 0;
  form.Invalidate();
  Application().ProcessMessages();
  EXPECT_EQ(paints, 0);
  EXPECT_FALSE(ProbeWidget(form).updatesEnabled);
  EXPECT_FALSE(ProbeWidget(*edit).updatesEnabled);
  form.UnlockWindowUpdate();
  // Two locks less one unlock leaves one, so the window stays still and the Invalidate from above
  // stays pending.
  EXPECT_TRUE(form.WindowUpdateLocked());
  Application().ProcessMessages();
  EXPECT_EQ(paints, 0);
  form.UnlockWindowUpdate();
  EXPECT_FALSE(form.WindowUpdateLocked());
  EXPECT_TRUE(ProbeWidget(*edit).updatesEnabled);
  Application().ProcessMessages();
  // Nothing is invalidated again after the lock, so this paint is the one held back. More than one
  // is accepted, as the platform may paint in several steps.
  EXPECT_GT(paints, 0);
}

}  // namespace
