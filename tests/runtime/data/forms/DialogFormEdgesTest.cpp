#include <gtest/gtest.h>

#include <string>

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
  bool m_allow = false;
  std::int32_t m_newTab = -1;
};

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
  form.CompPageChange(notebook, 2, allow);
  EXPECT_EQ(seenTab, 2);
  EXPECT_TRUE(seenAllow);
  EXPECT_FALSE(allow);

  form.EventHook = [](kv::TKVDialogForm&, vcl::TObject*, const std::string&) {};
  form.CompPageChange(notebook, 1, allow);
  EXPECT_TRUE(allow);
}

TEST_F(DialogFormTest, TheFormsOwnKeyHandlerIsNeverInstalled) {
  auto form = ReadForm(
      "object dlg: TKVDialogForm\n"
      "  OnKeyDown = FormKeyDown\n"
      "end\n");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(vcl::GetPropText(*form, "OnKeyDown"), "");
  EXPECT_EQ(vcl::GetPropText(*form, "OnResize"), "");  // FormResize goes the same way
}

TEST_F(DialogFormTest, AFormOwningOnlyAPaintBoxNeverTakesAReferenceLayout) {
  kv::TKVDialogForm form(nullptr);
  form.SetDesigning(false);
  auto* box = new TPaintBox(&form);
  box->SetName("pb");
  form.SetZoom(true);
  form.SetBounds(0, 0, 600, 400);
  ASSERT_NE(form.ZoomList(), nullptr);
  EXPECT_EQ(form.ZoomList()->Count(), 0);
  EXPECT_EQ(form.DesignWidth(), 423);
}

TEST_F(DialogFormTest, PropFormFontIsStreamedOnlyByTheDialogDefaultsForm) {
  for (const char* name : {"Dialogvorgaben", "dialogvorgaben", "Kunden"}) {
    kv::TKVDialogForm form(nullptr);
    form.SetName(name);
    const std::string text = vcl::ObjectBinaryToText(vcl::WriteComponentStream(form));
    EXPECT_EQ(text.find("PropFormFont") != std::string::npos, std::string(name) == "Dialogvorgaben") << name;
  }
}

}  // namespace
