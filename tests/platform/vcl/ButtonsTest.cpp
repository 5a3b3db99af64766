// TBitBtn: kinds with their German captions and roles, glyphs, streams and the widget.
#include <gtest/gtest.h>

#include "TestImages.h"
#include "vcl/Buttons.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/PropAccess.h"
#include "vcl/TextForm.h"
#include "vcl/WidgetProbe.h"

namespace {

using namespace vcl;

class BitButtons : public ::testing::Test {
protected:
  void SetUp() override { RegisterClasses({&TForm::StaticClass(), &TBitBtn::StaticClass()}); }
};

TEST_F(BitButtons, KindGivesCaptionModalResultAndRole) {
  struct Row {
    TBitBtnKind kind;
    const char* caption;
    TModalResult result;
    bool isDefault, isCancel;
  };
  const Row rows[] = {
      {bkOK, "OK", mrOk, true, false},        {bkCancel, "Abbrechen", mrCancel, false, true},
      {bkYes, "&Ja", mrYes, true, false},     {bkNo, "&Nein", mrNo, false, true},
      {bkClose, "&Schließen", mrNone, false, false}, {bkRetry, "&Wiederholen", mrRetry, false, false},
  };
  for (const Row& r : rows) {
    TBitBtn button(nullptr);
    SetPropText(button, "Kind", kBitBtnKindNames[r.kind].name);
    SCOPED_TRACE(kBitBtnKindNames[r.kind].name);
    EXPECT_EQ(button.Caption(), r.caption);
    EXPECT_EQ(button.ModalResult(), r.result);
    EXPECT_EQ(button.Default(), r.isDefault);
    EXPECT_EQ(button.Cancel(), r.isCancel);
  }
}

TEST_F(BitButtons, StreamKeepsAChangedCaptionOfAKindButton) {
  const char* text =
      "object F: TForm\n"
      "  object Weiter: TBitBtn\n"
      "    Left = 8\n"
      "    Top = 8\n"
      "    Width = 90\n"
      "    Height = 25\n"
      "    Caption = '&Weiter'\n"
      "    TabOrder = 0\n"
      "    Kind = bkOK\n"
      "  end\n"
      "  object Ende: TBitBtn\n"
      "    Left = 8\n"
      "    Top = 40\n"
      "    Width = 90\n"
      "    Height = 25\n"
      "    TabOrder = 1\n"
      "    Kind = bkCancel\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(text)));
  auto* weiter = static_cast<TBitBtn*>(root->FindComponent("Weiter"));
  auto* ende = static_cast<TBitBtn*>(root->FindComponent("Ende"));
  ASSERT_TRUE(weiter && ende);
  EXPECT_EQ(weiter->Caption(), "&Weiter");
  EXPECT_EQ(weiter->ModalResult(), mrOk);
  EXPECT_EQ(ende->Caption(), "Abbrechen");
  EXPECT_TRUE(ende->Cancel());
  std::string written = ObjectBinaryToText(WriteComponentStream(*root));
  std::string endeText = written.substr(written.find("object Ende"));
  // The kind's own caption and roles are not stored; a changed caption is.
  EXPECT_NE(written.find("Caption = '&Weiter'"), std::string::npos);
  EXPECT_EQ(endeText.find("Caption"), std::string::npos);
  EXPECT_EQ(written.find("ModalResult"), std::string::npos);
  EXPECT_EQ(written.find("    Cancel ="), std::string::npos);
  std::unique_ptr<TComponent> again(ReadComponentStream(ObjectTextToBinary(written)));
  EXPECT_EQ(static_cast<TBitBtn*>(again->FindComponent("Weiter"))->Caption(), "&Weiter");
  EXPECT_EQ(ObjectBinaryToText(WriteComponentStream(*again)), written);
}

TEST_F(BitButtons, ClickOfAKindButtonEndsTheModalLoopAndCloseButtonClosesTheForm) {
  TForm form(nullptr);
  auto* ok = new TBitBtn(&form);
  ok->SetParent(&form);
  ok->SetKind(bkOK);
  auto* close = new TBitBtn(&form);
  close->SetParent(&form);
  close->SetKind(bkClose);
  int clicks = 0;
  close->OnClick() = TNotifyEvent([&](TObject*) { ++clicks; });
  form.Show();
  Application().ProcessMessages();
  EXPECT_EQ(ProbeWidget(*ok).text, "OK");
  ClickWidget(*ok);
  EXPECT_EQ(form.ModalResult(), mrOk);
  ClickWidget(*close);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(form.Visible());
}

TEST_F(BitButtons, GlyphIsStoredOnlyForCustomButtons) {
  TBitBtn button(nullptr);
  button.Glyph()->SetBytes(vcltest::MakeBmp(16, 16));
  const PropInfo* glyph = button.ClassType().FindProp("Glyph");
  ASSERT_NE(glyph, nullptr);
  EXPECT_TRUE(glyph->IsStored(button));
  button.SetKind(bkHelp);
  EXPECT_FALSE(glyph->IsStored(button));
  EXPECT_EQ(GetPropText(button, "Layout"), "blGlyphLeft");
  EXPECT_EQ(GetOrdProp(button, "Margin"), -1);
}

}  // namespace
