// The window of a form: closing with caFree and Release (the form is freed from the message
// loop once the handler that asked for it has returned, and not twice when its owner frees
// it first) and the buttons of its title bar.
#include <gtest/gtest.h>

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/PropAccess.h"
#include "vcl/WidgetProbe.h"

namespace {

using namespace vcl;

class TWatchedForm : public TForm {
public:
  explicit TWatchedForm(TComponent* owner, bool& freed) : TForm(owner), m_freed(freed) {}
  ~TWatchedForm() override { m_freed = true; }

private:
  bool& m_freed;
};

TEST(FormClose, CaFreeFreesTheFormAfterTheHandlerReturned) {
  bool freed = false;
  auto* form = new TWatchedForm(nullptr, freed);
  form->OnClose() = TCloseEvent([&](TObject*, TCloseAction& action) { action = caFree; });
  form->Show();
  form->Close();
  EXPECT_FALSE(freed);  // the handler's caller may still use the form
  EXPECT_FALSE(form->Visible());
  Application().ProcessMessages();
  EXPECT_TRUE(freed);
}

TEST(FormClose, CaFreeEndsAModalLoopAndFreesTheForm) {
  bool freed = false;
  auto* form = new TWatchedForm(nullptr, freed);
  form->OnClose() = TCloseEvent([&](TObject*, TCloseAction& action) { action = caFree; });
  TTimer timer(nullptr);
  timer.SetInterval(5);
  timer.SetOnTimer(TNotifyEvent([&](TObject*) {
    timer.SetEnabled(false);
    form->SetModalResult(mrOk);
  }));
  EXPECT_EQ(form->ShowModal(), mrOk);
  Application().ProcessMessages();
  EXPECT_TRUE(freed);
}

TEST(FormClose, ReleasedFormFreedByItsOwnerFirstIsNotFreedAgain) {
  bool freed = false;
  auto owner = std::make_unique<TComponent>(nullptr);
  auto* form = new TWatchedForm(owner.get(), freed);
  form->Release();
  form->Release();  // asking twice frees once
  owner.reset();
  EXPECT_TRUE(freed);
  Application().ProcessMessages();  // the posted free finds nothing to do
}

TEST(FormWindow, BorderIconsChooseTheTitleBarButtons) {
  TForm form(nullptr);
  EXPECT_EQ(GetPropText(form, "BorderIcons"), "[biSystemMenu,biMinimize,biMaximize]");
  form.Show();
  struct Row {
    const char* icons;
    TFormBorderStyle style;
    bool close, minimize, maximize;
  } rows[] = {
      {"[biSystemMenu,biMinimize,biMaximize]", bsSizeable, true, true, true},
      {"[biSystemMenu]", bsSizeable, true, false, false},
      {"[biSystemMenu,biMinimize,biMaximize]", bsDialog, true, false, false},
      {"[biMinimize,biMaximize]", bsSizeable, false, false, false},  // no system menu: no buttons
  };
  for (const Row& r : rows) {
    SetPropText(form, "BorderIcons", r.icons);
    form.SetBorderStyle(r.style);
    WidgetState s = ProbeWidget(form);
    EXPECT_EQ(s.closeButton, r.close) << r.icons;
    EXPECT_EQ(s.minimizeButton, r.minimize) << r.icons;
    EXPECT_EQ(s.maximizeButton, r.maximize) << r.icons;
  }
}

}  // namespace
