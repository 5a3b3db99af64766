// The input form and the date dialog: their handlers and their answers through the modal
// dialog hook, on real widgets offscreen.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "forms/DateForm.h"
#include "forms/InputForm.h"
#include "vcl/Dialogs.h"
#include "vcl/WidgetProbe.h"

namespace {

using vcl::ModalDialogAnswer;
using vcl::ModalDialogRequest;

// Fixture for both suites, which differ only in their alias. Modal dialogs never wait for a user
// here: the hook notes every request in asked and answers it from the queue in answers, so a test
// fills the queue before it calls Execute.
class ModalAnswers : public ::testing::Test {
protected:
  void SetUp() override {
    vcl::SetModalDialogHook([this](const ModalDialogRequest& r) -> std::optional<ModalDialogAnswer> {
      asked.push_back(r);
      // With an empty queue a confirmable dialog is confirmed with its own default answer, and one
      // that cannot be confirmed is cancelled through nullopt.
      if (answers.empty()) return ModalDialogAnswer(r.confirmable ? std::optional<std::string>(r.defaultAnswer) : std::nullopt);
      // Answers are used up from the front, one per dialog, so their order in the queue is the
      // order of the Execute calls.
      ModalDialogAnswer a = answers.front();
      answers.erase(answers.begin());
      return a;
    });
  }
  // The hook captures this fixture, so it has to go before the fixture does; otherwise a later
  // dialog would call into a dead object.
  void TearDown() override { vcl::SetModalDialogHook(nullptr); }
  std::vector<ModalDialogRequest> asked;
  std::vector<ModalDialogAnswer> answers;
};

using InputForm = ModalAnswers;

TEST_F(InputForm, OkIsEnabledOnlyWithTextAlsoRightAfterShowing) {
  kv::TInputForm form(nullptr);
  EXPECT_FALSE(form.OKBtn().Enabled());
  form.Show();
  EXPECT_FALSE(form.OKBtn().Enabled());
  EXPECT_EQ(form.ActiveControl(), &form.Edit());
  // TextEdited plays the user's typing. The button has to follow every change, on with the first
  // text and off again when the line is emptied.
  form.Edit().TextEdited("Seite 2");
  EXPECT_TRUE(form.OKBtn().Enabled());
  form.Edit().TextEdited("");
  EXPECT_FALSE(form.OKBtn().Enabled());
  // A length limit holds for one showing only: Close puts it back to 0, so the next caller does
  // not inherit the 8.
  form.Edit().SetMaxLength(8);
  form.Close();
  EXPECT_EQ(form.Edit().MaxLength(), 0);
}

TEST_F(InputForm, AnswersConfirmTypeOrCancel) {
  kv::TInputForm form(nullptr);
  // No answer is queued, so the hook confirms with the default and the text stays as it was set.
  form.Edit().SetText("Seite 1");
  EXPECT_EQ(form.Execute(), vcl::mrOk);  // confirmed as shown
  EXPECT_EQ(form.Edit().Text(), "Seite 1");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, "Eingabe");
  EXPECT_EQ(asked[0].title, "Eingabe");
  EXPECT_TRUE(asked[0].confirmable);

  // The first Execute takes "Neu" and writes it into the edit; the second takes the nullopt and
  // ends with mrCancel.
  answers = {ModalDialogAnswer("Neu"), ModalDialogAnswer(std::nullopt)};
  EXPECT_EQ(form.Execute(), vcl::mrOk);
  EXPECT_EQ(form.Edit().Text(), "Neu");
  EXPECT_EQ(form.Execute(), vcl::mrCancel);

  form.Edit().SetText("");
  EXPECT_EQ(form.Execute(), vcl::mrCancel);  // an empty line cannot be confirmed
  EXPECT_FALSE(asked.back().confirmable);
  // "abc" has exactly the 3 characters of the limit and is accepted. The recorded request keeps
  // its refusal function, so it can still be asked after Execute has returned.
  form.Edit().SetMaxLength(3);
  ASSERT_TRUE(asked.back().refusal);
  EXPECT_EQ(asked.back().refusal(""), "die Eingabe ist leer");
  EXPECT_EQ(asked.back().refusal("abc"), "");
}

using DateDialog = ModalAnswers;

TEST_F(DateDialog, AnotherDayKeepsTheTimeAndTheTitleShowsMonthAndYear) {
  kv::TBrDateForm form(nullptr);
  // The day is the whole part and the time the fraction: 10:30 adds 0.4375 of a day.
  const base::TDateTime value = base::EncodeDate(2026, 12, 17) + base::EncodeTime(10, 30, 0, 0);
  form.SetCalendarDate(value);
  EXPECT_EQ(form.TitleLabel().Caption(), "Dezember, 2026");
  EXPECT_DOUBLE_EQ(form.GetCalendarDate(), value);
  // EncodeDate gives midnight, yet 10:30 survives: SetCalendarDay replaces the day alone, while
  // SetCalendarDate above took day and time.
  form.SetCalendarDay(base::EncodeDate(2026, 12, 24));
  EXPECT_EQ(base::FormatDateTime("dd.mm.yyyy hh:nn", form.GetCalendarDate()), "24.12.2026 10:30");
}

TEST_F(DateDialog, MonthAndYearButtonsMoveTheCalendar) {
  kv::TBrDateForm form(nullptr);
  struct Case {
    void (kv::TBrDateForm::*click)(vcl::TObject*);
    const char* from;
    const char* to;
    const char* title;
  };
  // A day that the target month lacks falls back to its last one: 31.01.2026 plus a month gives
  // 28.02.2026, and 29.02.2024 minus a year gives 28.02.2023. The step back from January also has
  // to change the year.
  const Case cases[] = {
      {&kv::TBrDateForm::NextMonthBtnClick, "31.01.2026", "28.02.2026", "Februar, 2026"},
      {&kv::TBrDateForm::PrevMonthBtnClick, "15.01.2026", "15.12.2025", "Dezember, 2025"},
      {&kv::TBrDateForm::SpeedButton1Click, "29.02.2024", "28.02.2023", "Februar, 2023"},
      {&kv::TBrDateForm::SpeedButton2Click, "01.03.2026", "01.03.2027", "März, 2027"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    // Each case sets its own start date, so no result builds on the one before.
    form.SetCalendarDate(base::StrToDate(c.from));
    (form.*c.click)(nullptr);
    EXPECT_EQ(base::DateToStr(form.GetCalendarDate()), c.to);
    EXPECT_EQ(form.TitleLabel().Caption(), c.title);
  }
}

TEST_F(DateDialog, AnswersSetTheDayKeepingTheTimeOrAbort) {
  kv::TBrDateForm form(nullptr);
  const base::TDateTime value = base::EncodeDate(2026, 12, 17) + base::EncodeTime(10, 30, 0, 0);
  form.SetCalendarDate(value);
  answers = {ModalDialogAnswer("24.12.2026"), ModalDialogAnswer(std::nullopt)};
  EXPECT_EQ(form.Execute(), vcl::mrOk);
  EXPECT_EQ(asked[0].kind, "Datum");
  // The dialog offers the day without its time; the 10:30 is joined to the answered day
  // afterwards.
  EXPECT_EQ(asked[0].defaultAnswer, "17.12.2026");
  EXPECT_EQ(base::FormatDateTime("dd.mm.yyyy hh:nn", form.GetCalendarDate()), "24.12.2026 10:30");
  // A cancelled date dialog ends with mrAbort, unlike the input form, which ends with mrCancel.
  EXPECT_EQ(form.Execute(), vcl::mrAbort);
  ASSERT_TRUE(asked[1].refusal);
  EXPECT_EQ(asked[1].refusal("24.12.2026"), "");
  EXPECT_NE(asked[1].refusal("31.02.2003"), "");
}

TEST_F(DateDialog, PickingADayInTheCalendarKeepsTheTimeAndADoubleClickConfirms) {
  kv::TBrDateForm form(nullptr);
  form.SetCalendarDate(base::EncodeDate(2026, 12, 17) + base::EncodeTime(10, 30, 0, 0));
  form.Show();
  EXPECT_EQ(vcl::CalendarWeekStart(form.Calendar()), 0);  // weeks from Sunday
  // The last argument tells a single pick (false) from a double click (true). A single pick
  // changes the date and the title but leaves the dialog open with mrNone.
  vcl::PickInCalendar(form.Calendar(), 2027, 1, 5, false);
  EXPECT_EQ(base::FormatDateTime("dd.mm.yyyy hh:nn", form.GetCalendarDate()), "05.01.2027 10:30");
  EXPECT_EQ(form.TitleLabel().Caption(), "Januar, 2027");
  EXPECT_EQ(form.ModalResult(), vcl::mrNone);
  form.NextMonthBtnClick(nullptr);  // the buttons move the widget's month too
  EXPECT_EQ(base::DateToStr(form.Calendar().Date()), "05.02.2027");
  const std::string png = (std::filesystem::temp_directory_path() / "kv_datumsdialog.png").string();
  EXPECT_TRUE(vcl::RenderToPng(form, png));
  // The size check catches a picture file that was created but holds next to nothing.
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
  std::filesystem::remove(png);
  vcl::PickInCalendar(form.Calendar(), 2027, 2, 14, true);
  EXPECT_EQ(form.ModalResult(), vcl::mrOk);
  EXPECT_EQ(base::DateToStr(form.GetCalendarDate()), "14.02.2027");
}

TEST_F(DateDialog, ADoubleClickOnADayConfirms) {
  kv::TBrDateForm form(nullptr);
  // The handler confirms by itself, without any day having been picked before.
  form.Calendar1DblClick(nullptr);
  EXPECT_EQ(form.ModalResult(), vcl::mrOk);
}

}  // namespace
