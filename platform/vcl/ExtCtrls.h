// TTimer: a non-visual component that raises OnTimer every Interval milliseconds while it
// is enabled. TPanel: a container with bevels and a centred caption. Their clock and
// widget are under qt/.
#pragma once

#include <memory>

#include "vcl/Classes.h"
#include "vcl/StdCtrls.h"

namespace vcl {

class TimerClock;

class TTimer : public TComponent {
public:
  KV_CLASS(TTimer)
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool v);
  std::uint32_t Interval() const { return m_interval; }
  void SetInterval(std::uint32_t v);
  TNotifyEvent& OnTimer() { return m_onTimer; }
  void SetOnTimer(TNotifyEvent e);
  void Loaded() override;
  // The clock calls it.
  void Timer() { m_onTimer(this); }

private:
  void UpdateTimer();  // under qt/
  bool m_enabled = true;
  std::uint32_t m_interval = 1000;
  TNotifyEvent m_onTimer;
  std::unique_ptr<TimerClock> m_clock;
};

enum TPanelBevel { bvNone, bvLowered, bvRaised };
extern const EnumName kPanelBevelNames[3];
KV_ENUM_TYPE(TPanelBevel, kPanelBevelNames);

class TPanel : public TWinControl {
public:
  KV_CLASS(TPanel)
  explicit TPanel(TComponent* owner);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment v);
  TPanelBevel BevelInner() const { return m_bevelInner; }
  void SetBevelInner(TPanelBevel v);
  TPanelBevel BevelOuter() const { return m_bevelOuter; }
  void SetBevelOuter(TPanelBevel v);
  int BevelWidth() const { return m_bevelWidth; }
  void SetBevelWidth(int v);
  int BorderWidth() const { return m_borderWidth; }
  void SetBorderWidth(int v);

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;

private:
  TAlignment m_alignment = taCenter;
  TPanelBevel m_bevelInner = bvNone;
  TPanelBevel m_bevelOuter = bvRaised;
  int m_bevelWidth = 1;
  int m_borderWidth = 0;
};

}  // namespace vcl
