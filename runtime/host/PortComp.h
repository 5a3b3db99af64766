// TPortComp: the 4GL's serial port over a device of vcl/SerialPort.h. It keeps the port's
// settings as plain integers and booleans, reads and writes characters through properties,
// and turns the port's triggers into notify events that the forms forward to the program:
// data available, modem status, line error, output buffer free and a pattern found in the
// received data (the lines of a memo, loaded by the Order "suchliste lesen").
//
// The triggers are kept here as the com-port component had them: four status triggers
// (modem status, line status, output buffer free, output buffer used) registered by ComPort,
// three of them armed for a port other than 0 and armed again after their event, and one
// data trigger for each pattern.
#pragma once

#include "vcl/Classes.h"
#include "vcl/SerialPort.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vcl {
class TMemo;
}

namespace kv {

class TPortComp : public vcl::TComponent {
public:
  KV_CLASS(TPortComp)
  explicit TPortComp(vcl::TComponent* owner);
  ~TPortComp() override;

  // Status trigger types.
  enum TriggerType { kModemStatus = 1, kLineStatus = 2, kOutBuffFree = 3, kOutBuffUsed = 4 };
  static constexpr int kModemMask = 180;
  static constexpr int kLineMask = 15;
  static constexpr int kOutBuffFreeLevel = 1000;

  // At design time the setting as stored; at run time whether the device is open.
  bool Open() const { return IsDesigning() ? m_openWhenLoaded : m_device != nullptr; }
  void SetOpen(bool on);
  int Baud() const { return m_settings.baud; }
  void SetBaud(int v);
  int DataBits() const { return m_settings.dataBits; }
  void SetDataBits(int v);
  int StopBits() const { return m_settings.stopBits; }
  void SetStopBits(int v);
  int InSize() const { return m_inSize; }
  void SetInSize(int v) { m_inSize = v; }
  int OutSize() const { return m_outSize; }
  void SetOutSize(int v) { m_outSize = v; }
  bool DTR() const { return m_dtr; }
  void SetDTR(bool on);
  bool RTS() const { return m_rts; }
  void SetRTS(bool on);
  bool DSR() const;
  bool CTS() const;
  bool DCD() const;
  // Reading tells whether the line changed since the last look, and looks.
  bool DeltaCTS() const { return TakeDelta(m_deltaCts); }
  bool DeltaDCD() const { return TakeDelta(m_deltaDcd); }
  bool DeltaDSR() const { return TakeDelta(m_deltaDsr); }
  bool DeltaRI() const { return TakeDelta(m_deltaRi); }
  char XOnChar() const { return m_settings.xonChar; }
  void SetXOnChar(char c);
  char XOffChar() const { return m_settings.xoffChar; }
  void SetXOffChar(char c);
  int BufferFull() const { return m_bufferFull; }
  void SetBufferFull(int v) { m_bufferFull = v; }
  int BufferResume() const { return m_bufferResume; }
  void SetBufferResume(int v) { m_bufferResume = v; }
  int TriggerLength() const { return m_triggerLength; }
  void SetTriggerLength(int v) { m_triggerLength = v; }
  int OutBuffFree() const;

  int ComPort() const { return m_comPort; }
  void SetComPort(int n);
  int ParityMode() const { return static_cast<int>(m_settings.parity); }
  void SetParityMode(int mode);
  bool UseDTR() const { return (m_hwFlow & 1) != 0; }
  void SetUseDTR(bool on) { SetHwFlowBit(0, on); }
  bool UseRTS() const { return (m_hwFlow & 2) != 0; }
  void SetUseRTS(bool on) { SetHwFlowBit(1, on); }
  bool RequireDSR() const { return (m_hwFlow & 4) != 0; }
  void SetRequireDSR(bool on) { SetHwFlowBit(2, on); }
  bool RequireCTS() const { return (m_hwFlow & 8) != 0; }
  void SetRequireCTS(bool on) { SetHwFlowBit(3, on); }
  int SWFlow() const { return static_cast<int>(m_settings.softFlow); }
  void SetSWFlow(int mode);

  std::string SendStr() const;
  void SetSendStr(const std::string& text);
  // Each read takes one received character (none: empty, and -1).
  std::string Character() const;
  void SetCharacter(const std::string&);
  int Int() const;
  void SetInt(int code);
  int AvailCount() const { return m_inAvail ? m_availCount : 0; }
  void SetAvailCount(int);
  int LineError() const;
  void SetLineError(int);
  bool LineBreak() const;
  void SetLineBreak(bool);
  std::string PatternMemo() const;
  void SetPatternMemo(const std::string& name);
  std::string Match() const;
  void SetMatch(const std::string&);
  std::string Order() const;
  void SetOrder(const std::string& order);

  vcl::TNotifyEvent m_onTrigAvail, m_onTrigModemStatus, m_onTrigLineError, m_onTrigData, m_onTrigOutbuffFree,
      m_onTrigOutbuffUsed;

  void Loaded() override;
  void DesigningChanged() override;

  // The triggers as they stand: a status trigger's handle (0: none) and whether it is armed;
  // the loaded patterns.
  int StatusTrigger(int type) const { return m_status[static_cast<std::size_t>(type - 1)].handle; }
  bool StatusArmed(int type) const { return m_status[static_cast<std::size_t>(type - 1)].armed; }
  const std::vector<std::string>& Patterns() const { return m_patterns; }
  // Received characters not yet read.
  std::size_t Waiting() const { return m_input.size() - m_inputPos; }

protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
  struct Trigger {
    int handle = 0;
    bool armed = false;
    int value = 0;
  };
  struct DataTrigger {
    int handle;
    std::string text;
  };

  static bool TakeDelta(bool& flag) {
    const bool was = flag;
    flag = false;
    return was;
  }
  void SetHwFlowBit(int bit, bool on);
  void StartRunning();
  void ApplySettings();
  void OpenDevice();
  void CloseDevice();
  void RegisterStatusTriggers();
  void Arm(int type, int value);
  void RemovePatternTriggers();
  void IndexDataTriggers();
  void LoadPatterns();
  int TakeChar() const;
  void Received(std::string_view bytes);
  void ModemChanged(const vcl::ModemLines& lines);
  void LineFailed(int error, bool breakReceived);
  void Written();
  void Lost(const std::string& message);
  void HandleTriggerData(int handle);
  vcl::TMemo* FindMemo(const std::string& name) const;

  vcl::SerialSettings m_settings;
  int m_inSize = 4096, m_outSize = 4096;
  bool m_dtr = true, m_rts = true;
  int m_bufferFull = 0, m_bufferResume = 0, m_triggerLength = 1;
  int m_comPort = 0;
  int m_hwFlow = 0;
  bool m_openWhenLoaded = false;
  bool m_running = false;  // triggers registered after loading
  std::unique_ptr<vcl::SerialDevice> m_device;
  std::vector<std::unique_ptr<vcl::SerialDevice>> m_lostDevices;
  vcl::ModemLines m_lines;
  mutable bool m_deltaCts = false, m_deltaDcd = false, m_deltaDsr = false, m_deltaRi = false;

  // Received and not yet read: m_input from m_inputPos on.
  mutable std::string m_input;
  mutable std::size_t m_inputPos = 0;
  mutable int m_availCount = 0;
  bool m_inAvail = false, m_inLineError = false, m_inData = false;
  int m_lineError = 0;
  bool m_lineBreak = false;
  std::string m_match;

  std::string m_patternMemoName;
  vcl::TMemo* m_patternMemo = nullptr;
  std::vector<std::string> m_patterns;
  std::vector<std::string> m_patternHandles;  // at the same positions, in decimal

  int m_nextHandle = 1;
  std::array<Trigger, 4> m_status{};
  std::vector<DataTrigger> m_dataTriggers;
  // The data triggers by the last byte of their text.
  std::array<std::vector<std::size_t>, 256> m_endingWith;
  // The last received bytes, for patterns that span two reads.
  std::string m_tail;
  std::size_t m_longestPattern = 0;
};

}  // namespace kv
