/*
 * Covers corner cases of TKVDialogForm around page changes, refused key handlers, zooming,
 * streaming, moves, copied settings and focus. Events are observed through the form's EventHook or
 * a bound OnMove handler, so no handler module is loaded. Two small local classes serve where the
 * form looks only at published properties or at a class name. A form built directly starts in
 * design state, which the paint box and focus tests switch off before they begin.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFormTestSupport.h"

namespace {

using kvtest::DialogFormTest;

// A notebook as the forwarder sees one: it publishes AllowChange and NewTab.
class TFakeNotebook : public vcl::TWinControl {
public:
  KV_CLASS(TFakeNotebook)
  explicit TFakeNotebook(vcl::TComponent* owner) : vcl::TWinControl(owner) {}
  bool AllowChange() const { return m_allow; }
  void SetAllowChange(bool v) { m_allow = v; }
  std::int32_t NewTab() const { return m_newTab; }
  void SetNewTab(std::int32_t v) { m_newTab = v; }

private:
  // Both start values differ from what a page change passes in, so seeing tab 2 and an allowed
  // change in the handler proves that the form wrote them first.
  bool m_allow = false;
  std::int32_t m_newTab = -1;
};

// The properties are published under their names, which is how the form can reach them without
// knowing this class.
const vcl::TMetaClass& TFakeNotebook::StaticClass() {
  using N = TFakeNotebook;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<N, vcl::TWinControl>("TFakeNotebook")
                                          .Props({vcl::Prop("AllowChange", &N::AllowChange, &N::SetAllowChange),
                                                  vcl::Prop("NewTab", &N::NewTab, &N::SetNewTab)});
  return meta;
}

// Only the class name matters to the zoom.
class TPaintBox : public vcl::TControl {
public:
  KV_CLASS(TPaintBox)
  explicit TPaintBox(vcl::TComponent* owner) : vcl::TControl(owner) {}
};

const vcl::TMetaClass& TPaintBox::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TPaintBox, vcl::TControl>("TPaintBox");
  return meta;
}

TEST_F(DialogFormTest, APageChangeHandlerDecidesThroughAllowChange) {
  kv::TKVDialogForm form(nullptr);
  auto* notebook = new TFakeNotebook(&form);
  notebook->SetName("nb");
  int seenTab = -1;
  bool seenAllow = false;
  form.EventHook = [&](kv::TKVDialogForm&, vcl::TObject*, const std::string&) {
    seenTab = notebook->NewTab();
    seenAllow = notebook->AllowChange();
    notebook->SetAllowChange(false);
  };
  bool allow = true;
  // The form writes the new tab and a permission of True into the notebook, raises the event, and
  // then copies AllowChange back into allow. The handler's refusal thus reaches the caller.
  form.CompPageChange(notebook, 2, allow);
  EXPECT_EQ(seenTab, 2);
  EXPECT_TRUE(seenAllow);
  EXPECT_FALSE(allow);

  form.EventHook = [](kv::TKVDialogForm&, vcl::TObject*, const std::string&) {};
  // Both allow and the notebook's AllowChange are still False from the refused change. A handler
  // that does nothing must let the page change, so the permission has to be reset before each
  // event.
  form.CompPageChange(notebook, 1, allow);
  EXPECT_TRUE(allow);
}

TEST_F(DialogFormTest, TheFormsOwnKeyHandlerIsNeverInstalled) {
  auto form = ReadForm(
      "object dlg: TKVDialogForm\n"
      "  OnKeyDown = FormKeyDown\n"
      "end\n");
  ASSERT_NE(form, nullptr);
  // The stream names a handler, yet the property reads back empty after loading.
  EXPECT_EQ(vcl::GetPropText(*form, "OnKeyDown"), "");
  EXPECT_EQ(vcl::GetPropText(*form, "OnResize"), "");  // FormResize goes the same way
}

TEST_F(DialogFormTest, AFormOwningOnlyAPaintBoxNeverTakesAReferenceLayout) {
  kv::TKVDialogForm form(nullptr);
  form.SetDesigning(false);
  auto* box = new TPaintBox(&form);
  box->SetName("pb");
  form.SetZoom(true);
  // This resize would normally fix the reference layout. With nothing to scale the list stays
  // empty and the design width remains at the default 423 instead of 600.
  form.SetBounds(0, 0, 600, 400);
  ASSERT_NE(form.ZoomList(), nullptr);
  EXPECT_EQ(form.ZoomList()->Count(), 0);
  EXPECT_EQ(form.DesignWidth(), 423);
}

TEST_F(DialogFormTest, PropFormFontIsStreamedOnlyByTheDialogDefaultsForm) {
  // Only the exact spelling counts: the lower-case name does not stream the property either.
  for (const char* name : {"Dialogvorgaben", "dialogvorgaben", "Kunden"}) {
    kv::TKVDialogForm form(nullptr);
    form.SetName(name);
    const std::string text = vcl::ObjectBinaryToText(vcl::WriteComponentStream(form));
    EXPECT_EQ(text.find("PropFormFont") != std::string::npos, std::string(name) == "Dialogvorgaben") << name;
  }
}

}  // namespace

namespace {

using kvtest::DialogFormTest;

TEST_F(DialogFormTest, MovingAFormRaisesOnMoveWithTheFormAsSender) {
  kv::TKVDialogForm form(nullptr);
  std::vector<vcl::TObject*> senders;
  form.OnMove().Bind(&form, "Bewegt", [&](vcl::TObject* sender) { senders.push_back(sender); });
  form.SetBounds(form.Left(), form.Top(), 500, 300);  // a size change alone is no move
  EXPECT_TRUE(senders.empty());
  form.SetBounds(40, 50, 500, 300);
  // Left and Top changed together, yet the event came once.
  EXPECT_EQ(senders, (std::vector<vcl::TObject*>{&form}));
}

TEST_F(DialogFormTest, CopiedSettingsTakeTheBoundsAndFontOnlyWhenAsked) {
  kv::TKVDialogForm source(nullptr);
  source.SetHorStep(8);
  source.SetVerStep(4);
  source.SetSelRectSize(6);
  source.SetGridVisible(true);
  source.SetUseGrid(true);
  source.SetBounds(10, 20, 300, 200);
  source.Font()->SetHeight(-20);
  kv::TKVDialogForm plain(nullptr);
  kv::CopyDialogFormSettings(plain, source, false);
  EXPECT_EQ(plain.HorStep(), 8);
  EXPECT_EQ(plain.VerStep(), 4);
  EXPECT_EQ(plain.SelRectSize(), 6);
  EXPECT_TRUE(plain.GridVisible());
  EXPECT_TRUE(plain.UseGrid());
  // Without the flag the new form keeps its own default width and font height, not the source's
  // 300 and -20.
  EXPECT_EQ(plain.Width(), 423);
  EXPECT_EQ(plain.Font()->Height(), -13);
  kv::TKVDialogForm bounded(nullptr);
  kv::CopyDialogFormSettings(bounded, source, true);
  EXPECT_EQ(bounded.Left(), 10);
  EXPECT_EQ(bounded.Height(), 200);
  EXPECT_EQ(bounded.Font()->Height(), -20);
}

}  // namespace

namespace {

using kvtest::DialogFormTest;

TEST_F(DialogFormTest, AClickOnAVisibleEditMovesTheFocusBeforeTheHandler) {
  kv::TKVDialogForm form(nullptr);
  form.SetDesigning(false);
  auto* first = new vcl::TEdit(&form);
  first->SetParent(&form);
  auto* second = new vcl::TEdit(&form);
  second->SetParent(&form);
  second->SetTop(40);
  form.Show();
  first->SetFocus();
  // Focus may arrive only with the window messages, so they are handled before it is checked.
  vcl::Application().ProcessMessages();
  if (!first->Focused()) GTEST_SKIP() << "no keyboard focus on this platform";
  bool focusedInHandler = false;
  form.EventHook = [&](kv::TKVDialogForm&, vcl::TObject*, const std::string&) { focusedInHandler = second->Focused(); };
  // The focus is read inside the handler, because a handler may rely on the clicked edit already
  // being the active one.
  form.CompClick(second);
  EXPECT_TRUE(focusedInHandler);
}

}  // namespace
