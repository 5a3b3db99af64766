// The form designer on real widgets offscreen: choosing a component, the object
// inspector's rows through the editors, moving and sizing by keys, values and events set
// through the value line, and the window opened modally by OpenFormDesigner.
#include <filesystem>

#include "DesignFixture.h"
#include "design/DesignWindow.h"
#include "vcl/DesignDialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/PropAccess.h"
#include "vcl/Screen.h"
#include "vcl/WidgetProbe.h"

namespace {

using designtest::Names;

// Drives the designer window through real widgets: list rows are chosen, values typed, keys
// pressed and the mouse dragged over the designed form. The fixture adds an event viewer, an edit
// and a button to the run built by DesignFixture, and Open shows the form before it puts the
// designer window on it. Checks then read the components' own properties, the session's selection
// and the rows the window displays. The two constants are Windows virtual key codes for the arrow
// keys.
constexpr std::uint16_t kVkRight = 0x27, kVkDown = 0x28;

// Holds the designer window as well as the components it works on. The window refers to a form
// that belongs to the run, so TearDown destroys it before the base takes the run down.
class DesignWindow : public designtest::DesignFixture {
protected:
  void SetUp() override {
    DesignFixture::SetUp();
    viewer = new kv::TEventManager(root);
    viewer->SetName("Ereignisse");
    kv::FormDesigner()->SetEventViewer(viewer);
    // Messages that would open a box are collected in shown, so a test can compare them and
    // nothing waits for a user.
    vcl::Application().SetExceptionBox([this](const std::string&, const std::string& m) { shown.push_back(m); });
    form->SetDesigning(false);  // as the reader leaves a program form
    form->SetBounds(20, 20, 320, 200);
    form->SetCaption("Kunden");
    edit = new vcl::TEdit(form);
    edit->SetName("Name1");
    edit->SetParent(form);
    edit->SetBounds(16, 16, 120, 22);
    button = new vcl::TButton(form);
    button->SetName("Ende");
    button->SetCaption("Ende");
    button->SetParent(form);
    button->SetBounds(16, 56, 80, 26);
  }
  void TearDown() override {
    window.reset();
    vcl::Application().SetExceptionBox(nullptr);
    kv::FormDesigner()->SetEventViewer(nullptr);
    DesignFixture::TearDown();
  }
  // The fixture keeps the window and the caller gets a reference, valid until window is reset or
  // Open is called again.
  kv::TDesignWindow& Open() {
    form->Show();
    window = std::make_unique<kv::TDesignWindow>(nullptr, *form);
    window->Show();
    return *window;
  }
  // Gives the first item with the prefix, or -1. Leading blanks count, which is how a sub-property
  // such as "   Size = " is told from a top-level row.
  static int IndexOf(const std::vector<std::string>& items, const std::string& prefix) {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].starts_with(prefix)) return static_cast<int>(i);
    return -1;
  }
  // Chooses the inspector line that starts with prefix, as a user clicks it.
  void ChooseRow(vcl::TListBox& list, const std::string& prefix) {
    const int index = IndexOf(vcl::ProbeWidget(list).items, prefix);
    // A failed ASSERT leaves this helper only; the calling test goes on with the row that was
    // chosen before.
    ASSERT_GE(index, 0) << prefix;
    vcl::SelectInWidget(list, index);
  }
  // Works on the inspector row chosen last, so ChooseRow has to come first.
  void Apply(const std::string& text) {
    vcl::TypeIntoWidget(*window->ValueBox(), text);
    vcl::ClickWidget(*window->ApplyButton());
  }

  kv::TEventManager* viewer = nullptr;
  vcl::TEdit* edit = nullptr;
  vcl::TButton* button = nullptr;
  std::unique_ptr<kv::TDesignWindow> window;
  std::vector<std::string> shown;
};

TEST_F(DesignWindow, ListsTheFormsComponentsAndEveryPropertyOfTheChosenOne) {
  kv::TDesignWindow& w = Open();
  const Names components = vcl::ProbeWidget(*w.ComponentList()).items;
  // The form itself comes first, then the edit and the button in the order they were created;
  // later tests rely on these places.
  ASSERT_EQ(components.size(), 3u);
  EXPECT_EQ(components[0], "Kunden: TKVDialogForm");
  ChooseRow(*w.ComponentList(), "Name1:");
  EXPECT_EQ(w.Session().Selected(), edit);
  const Names rows = vcl::ProbeWidget(*w.PropertyList()).items;
  // Sub-properties are indented by three blanks per level: Style lies under Font, and fsBold under
  // Style.
  for (const char* row : {"Left = 16", "Width = 120", "Color = clWindow", "Font = (TFont)", "   Size = 10",
                          "   Style = []", "      fsBold = False", "Visible = True"})
    EXPECT_GE(IndexOf(rows, row), 0) << row;
  // Every published property has its row (sub-properties come in addition).
  int topLevel = 0;
  // A row without a leading blank is a property of its own. Events are left out of the other count
  // because they have their own list.
  for (const std::string& r : rows) topLevel += r.starts_with(" ") ? 0 : 1;
  int published = 0;
  for (const vcl::PropInfo* p : edit->ClassType().Properties()) published += p->kind == vcl::TypeKind::Method ? 0 : 1;
  EXPECT_EQ(topLevel, published);
  EXPECT_GE(IndexOf(vcl::ProbeWidget(*w.EventList()).items, "OnChange = "), 0);
}

TEST_F(DesignWindow, ArrowKeysMoveAndShiftSizesInGridSteps) {
  kv::TDesignWindow& w = Open();
  ChooseRow(*w.ComponentList(), "Name1:");
  vcl::PressKey(*w.ComponentList(), kVkRight);
  vcl::PressKey(*w.ComponentList(), kVkDown);
  // Without the grid a key press moves by one pixel, from 16 to 17.
  EXPECT_EQ(edit->Left(), 17);
  EXPECT_EQ(edit->Top(), 17);
  form->SetUseGrid(true);
  form->SetHorStep(8);
  form->SetVerStep(4);
  // Steps are multiplied by the grid: 17 + 2 * 8 = 33 across and 17 - 1 * 4 = 13 down. The result
  // is not rounded to a grid line, as 33 shows.
  EXPECT_TRUE(w.Session().MoveBy(2, -1));
  EXPECT_EQ(edit->Left(), 33);
  EXPECT_EQ(edit->Top(), 13);
  EXPECT_TRUE(w.Session().SizeBy(1, 1));
  EXPECT_EQ(edit->Width(), 128);
  EXPECT_EQ(edit->Height(), 26);
  EXPECT_TRUE(w.Session().SizeBy(-100, -100));  // never below one pixel
  EXPECT_EQ(edit->Width(), 1);
  w.Refresh();
  EXPECT_GE(IndexOf(vcl::ProbeWidget(*w.PropertyList()).items, "Left = 33"), 0);
  // The form itself and components without a place do not move.
  w.Session().Select(form);
  EXPECT_FALSE(w.Session().MoveBy(1, 0));
  w.Session().Select(customers);
  EXPECT_FALSE(w.Session().MoveBy(1, 0));
}

TEST_F(DesignWindow, TheSelectionShowsHandlesAtItsCorners) {
  kv::TDesignWindow& w = Open();
  form->SetSelRectSize(3);
  w.Session().Select(button);
  using Box = std::array<int, 4>;
  // The button covers 16 to 96 across and 56 to 82 down. A handle reaches 3 pixels to either side
  // of its corner, so the first starts at 13, 53 and is 6 wide. The order is top left, top right,
  // bottom left, bottom right.
  EXPECT_EQ(w.Session().HandleBounds(),
            (std::vector<Box>{{13, 53, 6, 6}, {93, 53, 6, 6}, {13, 79, 6, 6}, {93, 79, 6, 6}}));
  w.Session().Select(nullptr);
  EXPECT_TRUE(w.Session().HandleBounds().empty());
}

TEST_F(DesignWindow, TheValueLineSetsThroughTheEditorAndRefusesBadText) {
  kv::TDesignWindow& w = Open();
  ChooseRow(*w.ComponentList(), "Name1:");
  ChooseRow(*w.PropertyList(), "Left = ");
  EXPECT_EQ(vcl::ProbeWidget(*w.ValueBox()).text, "16");
  Apply("40");
  EXPECT_EQ(edit->Left(), 40);
  ChooseRow(*w.PropertyList(), "Left = ");
  Apply("vierzig");
  EXPECT_EQ(edit->Left(), 40);
  // The editor's refusal arrives as an exception message and the old value stays.
  EXPECT_EQ(shown, (Names{"Ungültiger Eigenschaftswert \"vierzig\""}));

  ChooseRow(*w.PropertyList(), "Align = ");
  EXPECT_EQ(vcl::ProbeWidget(*w.ValueBox()).items,
            (Names{"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}));
  // An enumeration offers its values in the box; the dialog button is for properties such as Color
  // that have a dialog.
  EXPECT_FALSE(w.DialogButton()->Enabled());
  ChooseRow(*w.PropertyList(), "   Size = ");
  Apply("12");
  EXPECT_EQ(edit->Font()->Size(), 12);
  ChooseRow(*w.PropertyList(), "Color = ");
  EXPECT_TRUE(w.DialogButton()->Enabled());
  // The hook answers in place of the colour dialog. It is global, so it is removed right after the
  // click.
  vcl::SetColorDialogHook([](vcl::TColor) { return std::optional<vcl::TColor>(vcl::clYellow); });
  vcl::ClickWidget(*w.DialogButton());
  vcl::SetColorDialogHook(nullptr);
  EXPECT_EQ(edit->Color(), vcl::clYellow);
}

TEST_F(DesignWindow, EventsBindThroughTheRunsDesigner) {
  kv::TDesignWindow& w = Open();
  ChooseRow(*w.ComponentList(), "Ende:");
  ChooseRow(*w.EventList(), "OnClick = ");
  Apply("EndeClick");
  // The component is bound to the form's forwarder, while the inspector and the viewer show the
  // handler name with the German event word in place of the typed "EndeClick".
  EXPECT_EQ(vcl::GetMethodProp(*button, "OnClick").name, "CompClick");
  EXPECT_GE(IndexOf(vcl::ProbeWidget(*w.EventList()).items, "OnClick = EndeKlick"), 0);
  EXPECT_EQ(viewer->EventList("Click")->Items()->Get(0), "Ende -> EndeKlick");
}

TEST_F(DesignWindow, OpenFormDesignerRunsUntilTheWindowCloses) {
  vcl::TTimer timer(nullptr);
  timer.SetInterval(20);
  bool closed = false;
  // OpenFormDesigner does not return while its window is open, so the window must be closed from
  // inside its message loop. The timer tries every 20 ms until it finds the modal designer; closed
  // ends the loop after Close and stops a second attempt.
  timer.SetOnTimer(vcl::TNotifyEvent([&](vcl::TObject*) {
    vcl::TScreen& screen = vcl::Screen();
    for (int i = 0; i < screen.FormCount() && !closed; ++i)
      if (screen.Forms(i)->Name() == "Formulardesigner" && screen.Forms(i)->Modal()) {
        closed = true;
        screen.Forms(i)->Close();
      }
  }));
  kv::OpenFormDesigner(*form);
  timer.SetEnabled(false);
  EXPECT_TRUE(closed);
}

TEST_F(DesignWindow, RendersTheFormWithItsSelectionAndTheInspector) {
  kv::TDesignWindow& w = Open();
  ChooseRow(*w.ComponentList(), "Name1:");
  ChooseRow(*w.PropertyList(), "Color = ");
  // The pictures go to the general temporary directory and not to the fixture's own, which
  // TearDown deletes, so they remain after the run.
  const std::filesystem::path out = std::filesystem::temp_directory_path();
  ASSERT_TRUE(vcl::RenderToPng(*form, (out / "kv_designed_form.png").string()));
  ASSERT_TRUE(vcl::RenderToPng(w, (out / "kv_form_designer.png").string()));
  EXPECT_GT(std::filesystem::file_size(out / "kv_form_designer.png"), 1000u);
}

}  // namespace

namespace {

// Same preparation as DesignWindow, under a suite name of its own for the mouse tests.
class DesignMouse : public DesignWindow {};

TEST_F(DesignMouse, AClickSelectsADragMovesAndTheCornerHandleSizes) {
  kv::TDesignWindow& w = Open();
  form->SetUseGrid(true);
  form->SetHorStep(4);
  form->SetVerStep(4);
  // A drag that ends where it began is a click; 30, 60 lies inside the button.
  vcl::DragOnForm(*form, 30, 60, 30, 60);  // a click on the button
  EXPECT_EQ(w.Session().Selected(), button);
  EXPECT_EQ(vcl::ProbeWidget(*w.ComponentList()).itemIndex, 2);
  EXPECT_GE(IndexOf(vcl::ProbeWidget(*w.PropertyList()).items, "Name = Ende"), 0);
  // The mouse travels 23 and 11 pixels. With a step of 4 that is five whole steps and two, so 16
  // becomes 36 and 56 becomes 64.
  vcl::DragOnForm(*form, 30, 60, 53, 71);  // in whole grid steps: 20 and 8
  EXPECT_EQ(button->Left(), 36);
  EXPECT_EQ(button->Top(), 64);
  EXPECT_GE(IndexOf(vcl::ProbeWidget(*w.PropertyList()).items, "Left = 36"), 0);
  // Handle 3 is the bottom right one. Pulling it by 40 and 8 changes the size from 80 by 26 to 120
  // by 34 and leaves the place alone.
  const std::array<int, 4> corner = w.Session().HandleBounds().at(3);
  vcl::DragOnForm(*form, corner[0] + 3, corner[1] + 3, corner[0] + 3 + 40, corner[1] + 3 + 8);
  EXPECT_EQ(button->Left(), 36);
  EXPECT_EQ(button->Width(), 120);
  EXPECT_EQ(button->Height(), 34);
  vcl::DragOnForm(*form, 250, 150, 270, 170);  // the form's empty area selects the form
  EXPECT_EQ(w.Session().Selected(), form);
  EXPECT_EQ(button->Left(), 36);
}

TEST_F(DesignMouse, AClickOnTheDesignedFormPressesNothing) {
  int clicks = 0;
  // Counts what the form's forwarder passes on, which is how a real press of the button would
  // show.
  form->EventHook = [&](kv::TKVDialogForm&, vcl::TObject*, const std::string&) { ++clicks; };
  vcl::SetMethodProp(*button, "OnClick", vcl::TMethod{form, "CompClick"});
  {
    kv::TDesignWindow& w = Open();
    vcl::DragOnForm(*form, 30, 60, 30, 60);
    EXPECT_EQ(w.Session().Selected(), button);
    EXPECT_EQ(clicks, 0);
    window.reset();
  }
  vcl::DragOnForm(*form, 30, 60, 30, 60);  // the designer closed: the button is a button again
  EXPECT_EQ(clicks, 1);
}

}  // namespace
