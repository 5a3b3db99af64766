/*
 * Lets the user pick a day in a month calendar and keeps the time of day of the value it was
 * given. Day changes made by the code go through SetCalendarDay, which also rewrites the month
 * title; the calendar's own changes reach the title through Calendar1Change. A caller sets the
 * date, runs Execute and reads GetCalendarDate after mrOk. Execute asks the dialog hook first and
 * shows the form only without an answer.
 */
#include "forms/DateForm.h"

#include <algorithm>
#include <cmath>

#include "vcl/Dialogs.h"

namespace kv {

using namespace vcl;

const TMetaClass& TBrDateForm::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TBrDateForm, TForm>("TBrDateForm");
  return meta;
}

namespace {

TButton* DateFormButton(TBrDateForm& form, const char* name, const char* caption, const char* hint, int left,
                        void (TBrDateForm::*click)(TObject*)) {
  auto* button = new TButton(&form);
  button->SetName(name);
  button->SetParent(&form);
  button->SetCaption(caption);
  button->SetHint(hint);
  button->SetShowHint(true);
  button->SetBounds(left, 8, 25, 25);
  // The handler holds the form by reference, which works because the form owns the button and so
  // outlives it.
  button->OnClick() = TNotifyEvent([&form, click](TObject* sender) { (form.*click)(sender); });
  return button;
}

TBitBtn* DateFormResultButton(TBrDateForm& form, const char* name, TBitBtnKind kind, int left) {
  auto* button = new TBitBtn(&form);
  button->SetName(name);
  button->SetParent(&form);
  button->SetKind(kind);
  button->SetBounds(left, 186, 75, 25);
  return button;
}

}  // namespace

TBrDateForm::TBrDateForm(TComponent* owner) : TForm(owner) {
  SetName("BrDateForm");
  SetCaption("Datum setzen");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(362);
  SetClientHeight(220);
  Font()->SetName("MS Sans Serif");
  Font()->SetStyle(TFontStyles{fsBold});
  SetVisible(false);
  m_title = new TLabel(this);
  m_title->SetName("TitleLabel");
  m_title->SetParent(this);
  m_title->SetAlignment(taCenter);
  m_title->SetBounds(72, 12, 218, 16);
  DateFormButton(*this, "SpeedButton1", "<<", "vorheriges Jahr", 8, &TBrDateForm::SpeedButton1Click);
  DateFormButton(*this, "PrevMonthBtn", "<", "vorheriger Monat", 36, &TBrDateForm::PrevMonthBtnClick);
  DateFormButton(*this, "NextMonthBtn", ">", "nächster Monat", 301, &TBrDateForm::NextMonthBtnClick);
  DateFormButton(*this, "SpeedButton2", ">>", "nächstes Jahr", 329, &TBrDateForm::SpeedButton2Click);
  m_calendar = new TMonthCalendar(this);
  m_calendar->SetName("Calendar1");
  m_calendar->SetParent(this);
  m_calendar->SetBounds(8, 40, 346, 138);
  m_calendar->SetColor(clSilver);
  m_calendar->OnChange() = TNotifyEvent([this](TObject* sender) { Calendar1Change(sender); });
  m_calendar->OnDblClick() = TNotifyEvent([this](TObject* sender) { Calendar1DblClick(sender); });
  DateFormResultButton(*this, "BitBtn1", bkOK, 100);
  DateFormResultButton(*this, "BitBtn2", bkAbort, 187);
  // Fills the title as well, which would otherwise stay empty until the first date is set.
  SetCalendarDay(0);
}

void TBrDateForm::SetCalendarDate(base::TDateTime value) {
  // The whole value is kept because the calendar gets only the day. With 45000.75 it shows 45000;
  // if the user picks 45010, GetCalendarDate adds the 0.75 back and returns 45010.75.
  m_value = value;
  SetCalendarDay(std::floor(value));
}

base::TDateTime TBrDateForm::GetCalendarDate() const {
  return CalendarDay() + (m_value - std::floor(m_value));
}

void TBrDateForm::SetCalendarDay(base::TDateTime day) {
  m_calendar->SetDate(day);
  // Called directly, so that the title does not depend on the calendar raising OnChange for a date
  // set by code.
  Calendar1Change(this);
}

void TBrDateForm::Calendar1Change(TObject*) {
  m_title->SetCaption(base::FormatDateTime("mmmm, yyyy", CalendarDay()));
}

// A double click on the calendar ends the dialog like OK.
void TBrDateForm::Calendar1DblClick(TObject*) { SetModalResult(mrOk); }

void TBrDateForm::MoveMonths(int months) {
  int year = 0, month = 0, day = 0;
  base::DecodeDate(CalendarDay(), year, month, day);
  // Months are counted from zero in one running number, so that steps cross years without special
  // cases. November 2023 plus 3 is 2023 * 12 + 10 + 3 = 24289, which gives year 2024, remainder 1,
  // so February.
  int index = year * 12 + (month - 1) + months;
  year = index / 12;
  month = index % 12 + 1;
  // The day is cut to the length of the new month, as EncodeDate needs a real date: 31 January
  // 2023 plus one month is 28 February. The cut day stays, so the next step gives 28 March.
  SetCalendarDay(base::EncodeDate(year, month, std::min(day, base::DaysInMonth(year, month))));
}

vcl::TModalResult TBrDateForm::Execute() {
  ModalDialogRequest request{"Datum", Caption(), "", base::FormatDateTime("dd.mm.yyyy", CalendarDay())};
  // Returns an empty text for an answer that reads as a date, otherwise the message of the failed
  // conversion.
  request.refusal = [](const std::string& answer) -> std::string {
    try {
      (void)base::StrToDate(answer);
      return {};
    } catch (const std::exception& e) {
      return e.what();
    }
  };
  if (const std::optional<ModalDialogAnswer> answer = AnswerModalDialog(request)) {
    if (!*answer) return mrAbort;
    // Only the day is replaced; the time of day in m_value stays, as with a choice in the
    // calendar.
    SetCalendarDay(base::StrToDate(**answer));
    return mrOk;
  }
  // Every way of closing other than OK is reported as mrAbort, so callers have just two results to
  // tell apart.
  return ShowModal() == mrOk ? mrOk : mrAbort;
}

}  // namespace kv
