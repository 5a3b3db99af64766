// The widget of TMonthCalendar (QCalendarWidget), weeks from Sunday, no week numbers.
#include <QCalendarWidget>
#include <QDate>

#include "vcl/Calendar.h"
#include "vcl/Forms.h"
#include "vcl/WidgetProbe.h"
#include "vcl/qt/QtMirror.h"

namespace vcl {

namespace {

// Day 0 of the date-time values is 30 December 1899.
const QDate kCalendarEpoch(1899, 12, 30);

class CalendarMirror : public QtMirror {
public:
  explicit CalendarMirror(TMonthCalendar& calendar)
      : QtMirror(calendar, new QCalendarWidget(ParentWidget(calendar))), m_calendar(calendar) {
    Calendar().setFirstDayOfWeek(Qt::Sunday);
    Calendar().setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar().setGridVisible(false);
    QObject::connect(&Calendar(), &QCalendarWidget::selectionChanged, [this] {
      const auto day = static_cast<base::TDateTime>(kCalendarEpoch.daysTo(Calendar().selectedDate()));
      CallHandler([&] { m_calendar.DateEdited(day); });
    });
    // A double click (or Enter) on a day.
    QObject::connect(&Calendar(), &QCalendarWidget::activated, [this](QDate) {
      CallHandler([&] { m_calendar.DblClick(); });
    });
  }

protected:
  QCalendarWidget& Calendar() const { return static_cast<QCalendarWidget&>(*m_widget); }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
  void SyncSpecific() override {
    const QDate date = kCalendarEpoch.addDays(static_cast<qint64>(m_calendar.Date()));
    if (Calendar().selectedDate() != date) Calendar().setSelectedDate(date);
  }

private:
  TMonthCalendar& m_calendar;
};

}  // namespace

namespace {

QCalendarWidget* CalendarWidgetOf(const TControl& control) {
  if (!control.HasHandle()) return nullptr;
  return qobject_cast<QCalendarWidget*>(static_cast<QtMirror&>(control.Mirror()).Widget());
}

}  // namespace

void PickInCalendar(TControl& calendar, int year, int month, int day, bool twice) {
  QCalendarWidget* widget = CalendarWidgetOf(calendar);
  if (!widget) return;
  const QDate date(year, month, day);
  widget->setSelectedDate(date);  // what a click on the day does
  if (twice) emit widget->activated(date);
}

int CalendarWeekStart(const TControl& calendar) {
  QCalendarWidget* widget = CalendarWidgetOf(calendar);
  return widget ? widget->firstDayOfWeek() % 7 : -1;
}

std::unique_ptr<WidgetMirror> TMonthCalendar::CreateMirror() { return std::make_unique<CalendarMirror>(*this); }

}  // namespace vcl
