// TBrDateForm: the calendar dialog "BrDateForm" ("Datum setzen"), one for the whole run,
// created at start-up. It keeps one date-time value, whose date the calendar shows.
// FIXME: the calendar, its month and year buttons and the OK and abort buttons once the
// class library has a month calendar; until then only the kept value.
#pragma once

#include "base/DateTime.h"
#include "vcl/Forms.h"

namespace kv {

class TBrDateForm : public vcl::TForm {
public:
  KV_CLASS(TBrDateForm)
  explicit TBrDateForm(vcl::TComponent* owner);

  void SetCalendarDate(base::TDateTime value) { m_value = value; }
  base::TDateTime GetCalendarDate() const { return m_value; }

private:
  base::TDateTime m_value = 0;
};

}  // namespace kv
