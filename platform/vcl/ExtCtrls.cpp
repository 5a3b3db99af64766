// TTimer: state and table. The clock is in qt/QtTimer.cpp.
#include "vcl/ExtCtrls.h"

namespace vcl {

const TMetaClass& TTimer::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TTimer, TComponent>("TTimer").Props({
      Prop("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, Default{true}),
      Prop("Interval", &TTimer::Interval, &TTimer::SetInterval, Default{1000}),
      Event("OnTimer", &TTimer::m_onTimer),
  });
  return meta;
}

void TTimer::SetEnabled(bool v) {
  if (v == m_enabled) return;
  m_enabled = v;
  UpdateTimer();
}

void TTimer::SetInterval(std::uint32_t v) {
  if (v == m_interval) return;
  m_interval = v;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent e) {
  m_onTimer = std::move(e);
  UpdateTimer();
}

void TTimer::Loaded() {
  TComponent::Loaded();
  UpdateTimer();
}

}  // namespace vcl
