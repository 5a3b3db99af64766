// TTimer and TPanel: state and tables. The clock is in qt/QtTimer.cpp, the panel's
// widget in qt/QtExtCtrls.cpp.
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

// ---- TPanel ----

const EnumName kPanelBevelNames[3] = {{bvNone, "bvNone"}, {bvLowered, "bvLowered"}, {bvRaised, "bvRaised"}};

const TMetaClass& TPanel::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TPanel, TWinControl>("TPanel")
      .Props({
          Prop("Alignment", &TPanel::Alignment, &TPanel::SetAlignment, Default{taCenter}),
          Prop("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner, Default{bvNone}),
          Prop("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter, Default{bvRaised}),
          Prop("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth, Default{1}),
          Prop("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth, Default{0}),
          Prop("Caption", &TPanel::Caption, &TPanel::SetCaption, TypeName{"TCaption"}),
      })
      .Skip({{"BorderStyle", "FIXME: der einfache Rahmen der Tafel ist noch nicht gebaut"},
             {"Locked", "nur für OLE-Container von Bedeutung"}});
  return meta;
}

TPanel::TPanel(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 41); }

void TPanel::SetAlignment(TAlignment v) {
  m_alignment = v;
  Sync(Aspect::Specific);
}
void TPanel::SetBevelInner(TPanelBevel v) {
  m_bevelInner = v;
  Sync(Aspect::Specific);
}
void TPanel::SetBevelOuter(TPanelBevel v) {
  m_bevelOuter = v;
  Sync(Aspect::Specific);
}
void TPanel::SetBevelWidth(int v) {
  m_bevelWidth = v;
  Sync(Aspect::Specific);
}
void TPanel::SetBorderWidth(int v) {
  m_borderWidth = v;
  Sync(Aspect::Specific);
}

}  // namespace vcl
