// TTN400Form: the telnet terminal window "Telnet/400" of one 5250 connection. It owns the
// connection (Session.h) and the display control, reads section "TN400" of the run-time's
// INI file, shows the state in its status bar and reports to the GUI component that made it
// (TnGuiOwner) after every screen and when the connection ends. The window never frees
// itself: the owner releases it when Connected becomes false, after the socket's
// notification has returned.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/tn5250/DSP5250.h"
#include "host/tn5250/Session.h"
#include "host/tn5250/Tn400Settings.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace kv {

// What the window needs of the GUI component over telnet that created it.
class TnGuiOwner {
public:
  virtual ~TnGuiOwner() = default;
  virtual std::string Host() const = 0;
  virtual std::uint16_t Port() const = 0;
  virtual std::string DevName() const = 0;
  // After every screen the host wrote: the panel is built anew from the display.
  virtual void RebuildPanel() = 0;
  // Connected := False: the owner releases the window (TCustomForm::Release).
  virtual void SetConnected(bool connected) = 0;
  // The container the component built its controls on is freed.
  virtual void FreeContainer() = 0;
  // The component's OnError, when assigned (Sender the component).
  virtual void RaiseError() = 0;
};

class TTN400Form : public vcl::TForm {
public:
  KV_CLASS(TTN400Form)
  TTN400Form(vcl::TComponent* owner, TnGuiOwner* gui);
  ~TTN400Form() override;

  // Called by the GUI component after it set device name, host and port: asks for the host
  // when none is set (the INI's SysName stands in for the question), then connects.
  void RemoteSystem1Click();
  void Quit1Click();

  // F10 opens no menu here: wherever the window has it, the display takes it as F10.
  void KeyDown(std::uint16_t& key, vcl::TShiftState shift) override;

  TDSP5250& Display() { return *m_display; }
  tn5250::Session& Connection() { return *m_session; }
  const std::string& StatusText() const { return StatusBar1->Caption(); }
  vcl::TPanel* StatusBar1 = nullptr;
  std::string DeviceName;
  std::string HostName;

private:
  void ApplySettings(const tn5250::Tn400Settings& settings);
  void Ended(bool error);
  void EndUpdate();

  TnGuiOwner* m_gui;
  TDSP5250* m_display = nullptr;
  std::unique_ptr<tn5250::Session> m_session;
  std::string m_sysName;
};

}  // namespace kv
