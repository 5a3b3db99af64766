// TMonthCalendar: one month of days to pick from, in rows of weeks that start on Sunday.
// Picking a day with the mouse or keys raises OnChange; a double click on a day OnDblClick.
#pragma once

#include "base/DateTime.h"
#include "vcl/Controls.h"

namespace vcl {

class TMonthCalendar : public TWinControl {
public:
  KV_CLASS(TMonthCalendar)
  explicit TMonthCalendar(TComponent* owner);

  // The day shown (its integer part); setting it does not raise OnChange.
  base::TDateTime Date() const { return m_date; }
  void SetDate(base::TDateTime v);
  // The widget reports a picked day.
  void DateEdited(base::TDateTime v);
  TNotifyEvent& OnChange() { return m_onChange; }
  // The widget reports a double click on a day.
  void DblClick() { m_onDblClick(this); }
  TNotifyEvent& OnDblClick() { return m_onDblClick; }

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;

private:
  base::TDateTime m_date = 0;
  TNotifyEvent m_onChange;
};

}  // namespace vcl
