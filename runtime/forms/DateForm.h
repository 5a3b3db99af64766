// TBrDateForm: the calendar dialog "BrDateForm" ("Datum setzen"), one for the whole run,
// created at start-up. It keeps one date-time value; the calendar shows its date, and the
// date read back is the calendar's day with the kept time of day.
#pragma once

#include "base/DateTime.h"
#include "vcl/Buttons.h"
#include "vcl/Calendar.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace kv {

class TBrDateForm : public vcl::TForm {
public:
  KV_CLASS(TBrDateForm)
  explicit TBrDateForm(vcl::TComponent* owner);

  void SetCalendarDate(base::TDateTime value);
  base::TDateTime GetCalendarDate() const;

  // The day the calendar shows (midnight); picking a day sets it.
  base::TDateTime CalendarDay() const { return m_calendar->Date(); }
  void SetCalendarDay(base::TDateTime day);

  void PrevMonthBtnClick(vcl::TObject*) { MoveMonths(-1); }
  void NextMonthBtnClick(vcl::TObject*) { MoveMonths(1); }
  void SpeedButton1Click(vcl::TObject*) { MoveMonths(-12); }
  void SpeedButton2Click(vcl::TObject*) { MoveMonths(12); }
  void Calendar1Change(vcl::TObject*);
  // A double click on a day confirms it.
  void Calendar1DblClick(vcl::TObject*);

  // The dialog: the answer hook first ("Datum", "dd.mm.yyyy"; the time is kept), else shown
  // modally. mrOk when confirmed, mrAbort when cancelled.
  vcl::TModalResult Execute();

  vcl::TLabel& TitleLabel() const { return *m_title; }
  vcl::TMonthCalendar& Calendar() const { return *m_calendar; }

private:
  void MoveMonths(int months);

  base::TDateTime m_value = 0;
  vcl::TLabel* m_title = nullptr;
  vcl::TMonthCalendar* m_calendar = nullptr;
};

}  // namespace kv
