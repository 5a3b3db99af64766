#include "vcl/Calendar.h"

#include <cmath>

namespace vcl {

const TMetaClass& TMonthCalendar::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TMonthCalendar, TWinControl>("TMonthCalendar").Props({
      Event("OnChange", &TMonthCalendar::m_onChange),
  });
  return meta;
}

TMonthCalendar::TMonthCalendar(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 320, 120);
  SetColor(clSilver);
  SetTabStop(true);
}

void TMonthCalendar::SetDate(base::TDateTime v) {
  v = std::floor(v);
  if (v == m_date) return;
  m_date = v;
  Sync(Aspect::Specific);
}

void TMonthCalendar::DateEdited(base::TDateTime v) {
  v = std::floor(v);
  if (v == m_date) return;
  m_date = v;
  m_onChange(this);
}

}  // namespace vcl
