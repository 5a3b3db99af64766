// The run-time's own forms that start-up creates beside the interpreter form: the system
// form with its timer, the date dialog and the input form.
#include <gtest/gtest.h>

#include "data/SystemForm.h"
#include "forms/DateForm.h"
#include "forms/InputForm.h"

namespace {

TEST(KVSystemForm, IsTheHiddenFormWhoseTimerDisablesItselfWhenItFires) {
  kv::TKVSystemForm form(nullptr);
  EXPECT_EQ(form.Name(), "KVSystemForm");
  EXPECT_EQ(form.Caption(), "KVSystemForm");
  EXPECT_FALSE(form.Visible());
  ASSERT_EQ(form.FindComponent("Timer"), &form.Timer());
  EXPECT_FALSE(form.Timer().Enabled());
  form.Timer().SetInterval(1);
  form.Timer().SetEnabled(true);
  // A wait pumps messages until the timer's event has switched it off again.
  for (int round = 0; round < 100000 && form.Timer().Enabled(); ++round) vcl::Application().HandleMessage();
  EXPECT_FALSE(form.Timer().Enabled());
}

TEST(InputForm, IsTheEmptyOneLineDialog) {
  kv::TInputForm form(nullptr);
  EXPECT_EQ(form.Name(), "InputForm");
  EXPECT_EQ(form.Caption(), "Eingabe");
  EXPECT_EQ(form.BorderStyle(), vcl::bsDialog);
  EXPECT_EQ(form.ClientWidth(), 317);
  EXPECT_EQ(form.ClientHeight(), 116);
  EXPECT_EQ(form.ActiveControl(), &form.Edit());
  EXPECT_EQ(form.Edit().Width(), 281);
  EXPECT_EQ(form.Edit().Text(), "");
  auto* cancel = dynamic_cast<vcl::TBitBtn*>(form.FindComponent("CancelBtn"));
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->Kind(), vcl::bkCancel);
  EXPECT_EQ(cancel->Caption(), "Abbruch");
  EXPECT_EQ(dynamic_cast<vcl::TBitBtn*>(form.FindComponent("OKBtn"))->Kind(), vcl::bkOK);
  EXPECT_EQ(dynamic_cast<vcl::TBitBtn*>(form.FindComponent("HelpBtn"))->Kind(), vcl::bkHelp);
}

TEST(BrDateForm, KeepsTheDateItIsGiven) {
  kv::TBrDateForm form(nullptr);
  EXPECT_EQ(form.Name(), "BrDateForm");
  EXPECT_EQ(form.Caption(), "Datum setzen");
  EXPECT_EQ(form.ClientWidth(), 362);
  EXPECT_EQ(form.ClientHeight(), 220);
  EXPECT_EQ(form.GetCalendarDate(), 0.0);
  form.SetCalendarDate(36585.4375);  // 29.02.2000 10:30
  EXPECT_EQ(form.GetCalendarDate(), 36585.4375);
}

}  // namespace
