/*
 * Exercises TKVDialogForm from its defaults through orders, modal display, zooming, translated
 * captions and the component list. For zooming, a reference layout is taken first, by the order
 * "setupzoom" or by showing the form. Every later size change then scales the recorded controls by
 * the new form size over the reference size. Forms read from text leave design state and are
 * hooked to the dispatcher by the fixture, while forms built directly start in design state.
 */
#include <gtest/gtest.h>

#include "DialogFormTestSupport.h"

namespace {

using kvtest::DialogFormTest;

// The sizes are picked for easy factors: 800 by 600 gives 2 and 500 by 375 gives 1.25. The odd
// values of e1 then land on halves, which shows the rounding.
constexpr const char* kZoomForm =
    "object Zoomer: TKVDialogForm\n"
    "  Width = 400\n"
    "  Height = 300\n"
    "  Zoom = True\n"
    "  object e1: TEdit\n"
    "    Left = 2\n"
    "    Top = 6\n"
    "    Width = 15\n"
    "    Height = 20\n"
    "    Font.Height = -13\n"
    "  end\n"
    "  object b1: TButton\n"
    "    Left = 100\n"
    "    Top = 50\n"
    "    Width = 80\n"
    "    Height = 25\n"
    "    Caption = 'Speichern'\n"
    "  end\n"
    "end\n";

TEST_F(DialogFormTest, ANewFormHasTheDefaultsOfItsClass) {
  kv::TKVDialogForm form(nullptr);
  EXPECT_EQ(form.Width(), 423);
  EXPECT_EQ(form.Height(), 282);
  EXPECT_EQ(form.Caption(), "KVDialogForm");
  EXPECT_EQ(form.Font()->Name(), "Arial");
  EXPECT_EQ(form.Font()->Height(), -13);
  EXPECT_TRUE(form.KeyPreview());
  EXPECT_TRUE(form.IsDesigning());
  EXPECT_EQ(form.HorStep(), 5);
  EXPECT_EQ(form.VerStep(), 5);
  EXPECT_EQ(form.SelRectSize(), 3);
  EXPECT_FALSE(form.Zoom());
  EXPECT_FALSE(form.Running);
  EXPECT_EQ(form.DesignWidth(), 423);
  EXPECT_EQ(form.DesignHeight(), 282);
}

TEST_F(DialogFormTest, UnknownOrdersAndWritingModalModeRaise) {
  kv::TKVDialogForm form(nullptr);
  EXPECT_THROW(
      {
        try {
          form.SetOrder("Hüpfen");
        } catch (const kv::RuntimeError& e) {
          EXPECT_STREQ(e.what(), "unbekannter Befehl");
          // Raised again so that the outer check still sees the exception after its text has been
          // compared.
          throw;
        }
      },
      kv::RuntimeError);
  EXPECT_EQ(form.Order(), "Hüpfen");  // the value written is kept
  // ModalMode can be read but not written.
  EXPECT_THROW(vcl::SetPropText(form, "ModalMode", "True"), std::exception);
}

TEST_F(DialogFormTest, ShowModalBlocksUntilTheModuleClosesTheForm) {
  kv::TKVDialogForm form(nullptr);
  form.SetDesigning(false);
  vcl::TTimer timer(nullptr);
  timer.SetInterval(5);
  bool modalWhileShown = false;
  // The order below returns only when the form is closed, so the closing has to come from the
  // timer while the modal loop runs. The timer switches itself off to fire just once.
  timer.SetOnTimer(vcl::TNotifyEvent([&](vcl::TObject*) {
    modalWhileShown = form.ModalMode() && form.Visible();
    timer.SetEnabled(false);
    form.SetOrder("Schliessen");
  }));
  form.SetOrder("ExklusivAnzeigen");
  EXPECT_TRUE(modalWhileShown);
  EXPECT_FALSE(form.ModalMode());
  EXPECT_FALSE(form.Visible());
}

TEST_F(DialogFormTest, DoublingTheSizeOfAZoomedFormDoublesItsControls) {
  auto form = ReadForm(kZoomForm);
  ASSERT_NE(form, nullptr);
  form->SetOrder("setupzoom");  // the current layout becomes the reference
  ASSERT_EQ(form->ZoomList()->Count(), 12);
  form->SetBounds(form->Left(), form->Top(), 800, 600);
  auto& b1 = Child<vcl::TButton>(*form, "b1");
  EXPECT_EQ(b1.Left(), 200);
  EXPECT_EQ(b1.Top(), 100);
  EXPECT_EQ(b1.Width(), 160);
  EXPECT_EQ(b1.Height(), 50);
  // The font is scaled along with the bounds: -13 times 2.
  EXPECT_EQ(Child<vcl::TEdit>(*form, "e1").Font()->Height(), -26);
}

// Its window's first size message takes the layout: the size the form is shown with.
TEST_F(DialogFormTest, ShowingAFormTakesTheReferenceLayoutForTheFirstResize) {
  auto form = ReadForm(kZoomForm);
  ASSERT_NE(form, nullptr);
  form->Show();
  ASSERT_NE(form->ZoomList(), nullptr);
  ASSERT_EQ(form->ZoomList()->Count(), 12);
  EXPECT_EQ(form->DesignWidth(), 400);
  form->SetBounds(form->Left(), form->Top(), 800, form->Height());
  // Each resize starts from the reference and not from the current positions. The width factor is
  // 800 / 400 = 2 both times, so Left stays at 200 instead of growing to 400.
  form->SetBounds(form->Left(), form->Top(), 800, 600);
  auto& b1 = Child<vcl::TButton>(*form, "b1");
  EXPECT_EQ(b1.Left(), 200);
  EXPECT_EQ(b1.Top(), 100);
  EXPECT_EQ(b1.Width(), 160);
  EXPECT_EQ(b1.Height(), 50);
}

// The two halves together pin the rule: 2.5 goes down to 2, where rounding up would give 3, and
// 7.5 goes up to 8, where cutting off would give 7.
TEST_F(DialogFormTest, ZoomedPositionsRoundHalvesToTheEvenNeighbour) {
  auto form = ReadForm(kZoomForm);
  form->SetOrder("setupzoom");
  form->SetBounds(form->Left(), form->Top(), 500, 375);  // factor 1.25 both ways
  auto& e1 = Child<vcl::TEdit>(*form, "e1");
  EXPECT_EQ(e1.Left(), 2);     // 2.5
  EXPECT_EQ(e1.Top(), 8);      // 7.5
  EXPECT_EQ(e1.Width(), 19);   // 18.75
  EXPECT_EQ(e1.Height(), 25);  // 25
  EXPECT_EQ(e1.Font()->Height(), -16);  // -16.25 truncated toward zero
}

TEST_F(DialogFormTest, AControlCreatedAfterTheReferenceKeepsItsPlace) {
  auto form = ReadForm(kZoomForm);
  form->SetOrder("setupzoom");
  // This button has no entry in the reference layout taken above, so the resize has nothing to
  // scale it by.
  auto* late = new vcl::TButton(form.get());
  late->SetName("spaet");
  late->SetParent(form.get());
  late->SetBounds(10, 10, 30, 30);
  form->SetBounds(form->Left(), form->Top(), 800, 600);
  EXPECT_EQ(late->Left(), 10);
  EXPECT_EQ(late->Width(), 30);
}

TEST_F(DialogFormTest, WithoutZoomSizeChangesLeaveControlsAlone) {
  auto form = ReadForm(kZoomForm);
  form->SetZoom(false);
  // Ordering the setup does not turn zooming on; with Zoom off the doubled form leaves b1 at its
  // width of 80.
  form->SetOrder("setupzoom");
  form->SetBounds(form->Left(), form->Top(), 800, 600);
  EXPECT_EQ(Child<vcl::TButton>(*form, "b1").Width(), 80);
}

TEST_F(DialogFormTest, TransIndexSwitchesCaptionsByTheTable) {
  auto form = ReadForm(kZoomForm);
  // An entry reads "property component=value;value", and TransIndex picks the value counting from
  // 0.
  form->TransList()->Add("Beschriftung b1=Speichern;Save");
  form->TransList()->Add("Caption nichtda=eins;zwei");
  form->SetTransIndex(1);
  EXPECT_EQ(Child<vcl::TButton>(*form, "b1").Caption(), "Save");
  form->SetTransIndex(0);
  EXPECT_EQ(Child<vcl::TButton>(*form, "b1").Caption(), "Speichern");
  // An index behind the last value empties the caption rather than keeping the old one.
  form->SetTransIndex(2);
  EXPECT_EQ(Child<vcl::TButton>(*form, "b1").Caption(), "");
  // The entry for the missing component nichtda was passed over without an error box.
  EXPECT_TRUE(shown.empty());
}

TEST_F(DialogFormTest, TransListTranslatesValuesOfOtherKinds) {
  auto form = ReadForm(kZoomForm);
  // German property and value words work for a Boolean property as well, and the blank inside the
  // second value does not keep it from being read as False.
  form->TransList()->Add("Sichtbar b1=Wahr;Fal sch");
  form->SetTransIndex(1);
  EXPECT_FALSE(Child<vcl::TButton>(*form, "b1").Visible());
}

TEST_F(DialogFormTest, ModelComponentsListsNamedComponentsWithGermanClassWords) {
  auto form = ReadForm(kZoomForm);
  auto* hidden = new vcl::TButton(form.get());
  // A leading underscore keeps a component out of the list, so only e1 and b1 are counted.
  hidden->SetName("_intern");
  vcl::TStrings& list = *form->ModelComponents();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(0), "e1:" + kv::TranslateToGerman("Edit"));
  EXPECT_EQ(list.Get(1), "b1:Button");
}

TEST_F(DialogFormTest, AClickInDesignStateRaisesNothing) {
  // The module is loaded so that a silent click can only come from the design state and not from
  // missing handlers.
  LoadHandlers();
  auto form = ReadForm(
      "object dlg: TKVDialogForm\n"
      "  object b_ok: TButton\n"
      "    OnClick = CompClick\n"
      "  end\n"
      "end\n");
  // ReadForm has taken the form out of design state, so it is put back here.
  form->SetDesigning(true);
  Child<vcl::TButton>(*form, "b_ok").Click();
  EXPECT_EQ(variables.ints.count("v_klick"), 0u);
}

}  // namespace
