/*
 * Drives a serial port as a component: properties hold the line settings, device callbacks fill an
 * input buffer and raise notify events, and reading a character property takes a byte from that
 * buffer. While the component loads or is in design state, opening is only remembered;
 * StartRunning registers the triggers and opens the port later. Received bytes go into the buffer
 * first, then through the pattern search, then to the data-available event, so a handler can
 * already read what triggered it. The callbacks hold a pointer to the component, so the device
 * must be freed before the component's fields.
 */
#include "host/PortComp.h"

#include "base/AnsiCase.h"
#include "core/Finder.h"
#include "core/RuntimeError.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <algorithm>
#include <cstring>

namespace kv {

using namespace vcl;

namespace {

// A longer memo line is searched for by its first 255 characters, while Match still returns the
// whole line.
constexpr std::size_t kMaxPatternLength = 255;
constexpr const char* kCannotRead = "Diese Eigenschaft kann nicht gelesen werden.";
constexpr const char* kCannotSet = "Diese Eigenschaft kann nicht gesetzt werden.";

// Clears a flag when the event ends, also when it ends with an error.
class During {
public:
  // The flag is up as long as the object lives. AvailCount, LineError, LineBreak and Match look at
  // such flags to know whether their own event is running.
  explicit During(bool& flag) : m_flag(flag) { m_flag = true; }
  ~During() { m_flag = false; }
  During(const During&) = delete;
  During& operator=(const During&) = delete;

private:
  bool& m_flag;
};

// Device callbacks come from the message loop: what an event raises goes to the standard
// error box there.
template <class Fn>
void FromLoop(Fn&& fn) {
  try {
    fn();
  } catch (...) {
    Application().HandleException(std::current_exception());
  }
}

}  // namespace

const TMetaClass& TPortComp::StaticClass() {
  using P = TPortComp;
  // The defaults repeat the initial values of the fields, such as 4096 for InSize and true for
  // DTR, so change both together. Some getters have effects at run time: the Delta ones clear
  // their flag, Character and Int take a byte, and Order raises an error. Code that reads all the
  // properties in this table would disturb a running port.
  static const TMetaClass meta = MetaClassOf<P, TComponent>("TPortComp").Props({
      Prop("Open", &P::Open, &P::SetOpen, Default{false}),
      Prop("Baud", &P::Baud, &P::SetBaud, Default{19200}),
      Prop("DataBits", &P::DataBits, &P::SetDataBits, Default{8}),
      Prop("StopBits", &P::StopBits, &P::SetStopBits, Default{1}),
      Prop("InSize", &P::InSize, &P::SetInSize, Default{4096}),
      Prop("OutSize", &P::OutSize, &P::SetOutSize, Default{4096}),
      Prop("DTR", &P::DTR, &P::SetDTR, Default{true}),
      Prop("RTS", &P::RTS, &P::SetRTS, Default{true}),
      Prop("DSR", &P::DSR, nullptr, Stored<P>{false}),
      Prop("CTS", &P::CTS, nullptr, Stored<P>{false}),
      Prop("DCD", &P::DCD, nullptr, Stored<P>{false}),
      Prop("DeltaCTS", &P::DeltaCTS, nullptr, Stored<P>{false}),
      Prop("DeltaDCD", &P::DeltaDCD, nullptr, Stored<P>{false}),
      Prop("DeltaDSR", &P::DeltaDSR, nullptr, Stored<P>{false}),
      Prop("DeltaRI", &P::DeltaRI, nullptr, Stored<P>{false}),
      Prop("XOnChar", &P::XOnChar, &P::SetXOnChar, Default{'\x11'}),
      Prop("XOffChar", &P::XOffChar, &P::SetXOffChar, Default{'\x13'}),
      Prop("BufferFull", &P::BufferFull, &P::SetBufferFull, Default{0}),
      Prop("BufferResume", &P::BufferResume, &P::SetBufferResume, Default{0}),
      Prop("TriggerLength", &P::TriggerLength, &P::SetTriggerLength, Default{1}),
      Prop("OutBuffFree", &P::OutBuffFree, nullptr, Stored<P>{false}),
      Prop("ComPort", &P::ComPort, &P::SetComPort, Default{0}),
      Prop("ParityMode", &P::ParityMode, &P::SetParityMode, Default{0}),
      Prop("UseDTR", &P::UseDTR, &P::SetUseDTR, Default{false}),
      Prop("UseRTS", &P::UseRTS, &P::SetUseRTS, Default{false}),
      Prop("RequireDSR", &P::RequireDSR, &P::SetRequireDSR, Default{false}),
      Prop("RequireCTS", &P::RequireCTS, &P::SetRequireCTS, Default{false}),
      Prop("SWFlow", &P::SWFlow, &P::SetSWFlow, Default{0}),
      Prop("SendStr", &P::SendStr, &P::SetSendStr, Stored<P>{false}),
      Prop("Character", &P::Character, &P::SetCharacter, Stored<P>{false}),
      Prop("Int", &P::Int, &P::SetInt, Stored<P>{false}),
      Prop("AvailCount", &P::AvailCount, &P::SetAvailCount, Stored<P>{false}),
      Prop("LineError", &P::LineError, &P::SetLineError, Stored<P>{false}),
      Prop("LineBreak", &P::LineBreak, &P::SetLineBreak, Stored<P>{false}),
      Prop("PatternMemo", &P::PatternMemo, &P::SetPatternMemo),
      Prop("Match", &P::Match, &P::SetMatch, Stored<P>{false}),
      Prop("Order", &P::Order, &P::SetOrder, Stored<P>{false}),
      Event("OnTrigAvail", &P::m_onTrigAvail),
      Event("OnTrigModemStatus", &P::m_onTrigModemStatus),
      Event("OnTrigLineError", &P::m_onTrigLineError),
      Event("OnTrigData", &P::m_onTrigData),
      Event("OnTrigOutbuffFree", &P::m_onTrigOutbuffFree),
      Event("OnTrigOutbuffUsed", &P::m_onTrigOutbuffUsed),
  });
  return meta;
}

TPortComp::TPortComp(TComponent* owner) : TComponent(owner) {}

// Closes the device while all fields still exist, since its callbacks write to the buffer and the
// trigger lists, which would otherwise be destroyed before it.
TPortComp::~TPortComp() { CloseDevice(); }

// ---- settings ----

void TPortComp::ApplySettings() {
  // The four flow switches live as bits in m_hwFlow and are copied into the settings here. Without
  // a device the settings just wait for OpenDevice, which calls this before it opens.
  m_settings.useDtr = UseDTR();
  m_settings.useRts = UseRTS();
  m_settings.requireDsr = RequireDSR();
  m_settings.requireCts = RequireCTS();
  if (m_device) m_device->Apply(m_settings);
}

void TPortComp::SetBaud(int v) {
  m_settings.baud = v;
  ApplySettings();
}
void TPortComp::SetDataBits(int v) {
  m_settings.dataBits = v;
  ApplySettings();
}
void TPortComp::SetStopBits(int v) {
  m_settings.stopBits = v;
  ApplySettings();
}
void TPortComp::SetXOnChar(char c) {
  m_settings.xonChar = c;
  ApplySettings();
}
void TPortComp::SetXOffChar(char c) {
  m_settings.xoffChar = c;
  ApplySettings();
}

void TPortComp::SetParityMode(int mode) {
  // Checked before the cast, so m_settings never holds a parity outside the range and a refused
  // value leaves the old one in force.
  if (mode < 0 || mode > 4) throw RuntimeError("ParityMode: Wert muß zwischen 0 und 4 liegen");
  m_settings.parity = static_cast<SerialParity>(mode);
  ApplySettings();
}

void TPortComp::SetSWFlow(int mode) {
  if (mode < 0 || mode > 3) throw RuntimeError("SWFlow: Wert muß zwischen 0 und 3 liegen");
  m_settings.softFlow = static_cast<SerialSoftFlow>(mode);
  ApplySettings();
}

// Bits 0 to 3 are UseDTR, UseRTS, RequireDSR and RequireCTS. Switching on UseRTS and RequireCTS
// from 0 gives 2 + 8 = 10; switching UseRTS off again leaves 8.
void TPortComp::SetHwFlowBit(int bit, bool on) {
  if (on) m_hwFlow |= 1 << bit;
  else m_hwFlow &= ~(1 << bit);
  ApplySettings();
}

void TPortComp::SetDTR(bool on) {
  // Kept even without a device, because OpenDevice sets both output lines from these fields.
  m_dtr = on;
  if (m_device) m_device->SetDtr(on);
}

void TPortComp::SetRTS(bool on) {
  m_rts = on;
  if (m_device) m_device->SetRts(on);
}

// m_lines keeps its last state after the port closes, so the device is checked too and a closed
// port reads as false.
bool TPortComp::DSR() const { return m_device && m_lines.dsr; }
bool TPortComp::CTS() const { return m_device && m_lines.cts; }
bool TPortComp::DCD() const { return m_device && m_lines.dcd; }

int TPortComp::OutBuffFree() const {
  const std::size_t queued = m_device ? m_device->Queued() : 0;
  // Compared before subtracting, so the result does not go below 0 when more is queued than
  // OutSize. With OutSize 4096, 96 queued bytes give 4000 and 5000 give 0.
  return queued >= static_cast<std::size_t>(m_outSize) ? 0 : m_outSize - static_cast<int>(queued);
}

// ---- opening ----

void TPortComp::SetOpen(bool on) {
  // The port number and the settings may still be unread at this point, so the wish is kept for
  // StartRunning.
  if (IsLoading() || IsDesigning()) {
    m_openWhenLoaded = on;
    return;
  }
  if (on == Open()) return;
  if (on) OpenDevice();
  else CloseDevice();
}

void TPortComp::Loaded() {
  TComponent::Loaded();
  // The memo may be read from the form after this component, so its name is resolved only now.
  // SetPatternMemo has stored just the name while loading.
  if (!m_patternMemoName.empty()) m_patternMemo = FindMemo(m_patternMemoName);
  if (m_patternMemo) m_patternMemo->FreeNotification(this);
  if (!IsDesigning()) StartRunning();
}

// A program's form is read in design state and leaves it afterwards.
void TPortComp::DesigningChanged() {
  // Loaded has skipped the start if the form was read in design state, and this makes up for it.
  // m_running keeps a later change of state from registering and opening a second time.
  if (!IsDesigning() && !IsLoading() && !m_running) StartRunning();
}

// A port that cannot be opened is told in the error box; the form it is on still loads.
void TPortComp::StartRunning() {
  m_running = true;
  RegisterStatusTriggers();
  if (m_openWhenLoaded) FromLoop([this] { OpenDevice(); });
}

void TPortComp::OpenDevice() {
  // Everything up to the check of the result works on locals and settings, so a failed open leaves
  // m_device empty and Open false.
  const std::string device = SerialPortDevice(m_comPort);
  std::string error;
  ApplySettings();
  std::unique_ptr<SerialDevice> opened = OpenSerialDevice(device, m_settings, error);
  if (!opened)
    throw RuntimeError("Schnittstelle COM" + std::to_string(m_comPort) + " (" + device + ") kann nicht ge\xF6" "ffnet werden");
  m_device = std::move(opened);
  // Each callback goes through FromLoop, because an exception from a program's handler must not
  // pass into the device code that called it.
  m_device->onData = [this](std::string_view bytes) { FromLoop([&] { Received(bytes); }); };
  m_device->onModemChange = [this](const ModemLines& lines) { FromLoop([&] { ModemChanged(lines); }); };
  m_device->onLineError = [this](int error, bool brk) { FromLoop([&] { LineFailed(error, brk); }); };
  m_device->onWritten = [this] { FromLoop([&] { Written(); }); };
  m_device->onLost = [this, device](const std::string& message) {
    FromLoop([&] { Lost("Schnittstelle COM" + std::to_string(m_comPort) + " (" + device + ") wurde geschlossen: " + message); });
  };
  m_device->SetDtr(m_dtr);
  m_device->SetRts(m_rts);
  // The starting state of the input lines. ModemChanged compares with it, so lines that are
  // already on at opening do not count as changes.
  m_lines = m_device->Lines();
  // Unread bytes and half-matched patterns of an earlier connection must not mix with the new one.
  m_input.clear();
  m_inputPos = 0;
  m_tail.clear();
}

void TPortComp::CloseDevice() {
  // Input not yet read stays in the buffer and can still be read after closing; OpenDevice clears
  // it. Devices that Lost has put aside are freed here as well.
  m_device.reset();
  m_lostDevices.clear();
}

// The device tells from inside its own call: it is freed when the port opens again.
void TPortComp::Lost(const std::string& message) {
  // Moving the device out makes Open false at once but keeps the object alive, since its callback
  // is still on the stack. The error then travels to FromLoop, which shows it.
  if (m_device) m_lostDevices.push_back(std::move(m_device));
  throw RuntimeError(message);
}

// ---- triggers ----

void TPortComp::SetComPort(int n) {
  // Remembered before closing, as CloseDevice changes what Open returns at run time. An open port
  // is closed under the old number and opened again under the new one.
  const bool reopen = Open();
  if (reopen) CloseDevice();
  m_comPort = n;
  if (IsLoading() || IsDesigning()) return;
  RegisterStatusTriggers();
  if (reopen) OpenDevice();
}

// Must run after every change of m_dataTriggers, because m_endingWith holds positions in that
// vector. Each text needs at least one character for back(), which LoadPatterns ensures by leaving
// out empty lines.
void TPortComp::IndexDataTriggers() {
  m_longestPattern = 0;
  for (auto& list : m_endingWith) list.clear();
  for (std::size_t i = 0; i < m_dataTriggers.size(); ++i) {
    const std::string& text = m_dataTriggers[i].text;
    m_longestPattern = std::max(m_longestPattern, text.size());
    m_endingWith[static_cast<unsigned char>(text.back())].push_back(i);
  }
}

void TPortComp::RegisterStatusTriggers() {
  // Setting ComPort at run time therefore ends the pattern search until the Order loads the memo
  // again; m_patterns keeps its lines meanwhile.
  m_dataTriggers.clear();
  IndexDataTriggers();
  // All four get new handles and start disarmed. With port 0 they stay that way.
  for (Trigger& t : m_status) t = {m_nextHandle++, false, 0};
  if (m_comPort == 0) return;
  // The mask 180 is 0x80 + 0x20 + 0x10 + 0x04, so DCD, DSR, CTS and the trailing edge of RI are
  // watched. The RI read that follows discards an old change.
  Arm(kModemStatus, kModemMask);
  (void)DeltaRI();
  Arm(kLineStatus, kLineMask);
  Arm(kOutBuffFree, kOutBuffFreeLevel);
}

void TPortComp::Arm(int type, int value) {
  // Types count from 1 and the array from 0. Handle 0 means the trigger was never registered, and
  // then there is nothing to arm.
  Trigger& t = m_status[static_cast<std::size_t>(type - 1)];
  if (t.handle == 0) return;
  t.armed = true;
  t.value = value;
}

void TPortComp::ModemChanged(const ModemLines& lines) {
  // The new state is stored before any event, so a handler reads the current lines. The delta
  // flags are set even when the trigger is not armed and stay up until they are read.
  const ModemLines was = m_lines;
  m_lines = lines;
  if (lines.cts != was.cts) m_deltaCts = true;
  if (lines.dsr != was.dsr) m_deltaDsr = true;
  if (lines.dcd != was.dcd) m_deltaDcd = true;
  const bool riTrailing = was.ri && !lines.ri;
  if (riTrailing) m_deltaRi = true;
  Trigger& t = m_status[kModemStatus - 1];
  if (!t.armed) return;
  // The mask as the modem status register's bits: CTS 0x10, DSR 0x20, RI 0x40 (its trailing
  // edge 0x04), DCD 0x80.
  const bool watched = ((t.value & 0x10) && lines.cts != was.cts) || ((t.value & 0x20) && lines.dsr != was.dsr) ||
                       ((t.value & 0x80) && lines.dcd != was.dcd) || ((t.value & 0x04) && riTrailing);
  if (!watched) return;
  // While the handler runs, a further change only updates the lines and the delta flags and raises
  // no nested event.
  t.armed = false;
  if (m_onTrigModemStatus) m_onTrigModemStatus(this);
  Arm(kModemStatus, kModemMask);
}

void TPortComp::LineFailed(int error, bool breakReceived) {
  Trigger& t = m_status[kLineStatus - 1];
  if (!t.armed) return;
  // An error that arrives while the handler runs is dropped, so m_lineError and m_lineBreak keep
  // the values the handler is reading.
  t.armed = false;
  m_lineError = error;
  m_lineBreak = breakReceived;
  // The destructor arms the trigger again even if the handler raises an error, so later line
  // errors are still told.
  struct Rearm {
    TPortComp& port;
    ~Rearm() { port.Arm(kLineStatus, kLineMask); }
  } rearm{*this};
  During during(m_inLineError);
  if (m_onTrigLineError) m_onTrigLineError(this);
}

void TPortComp::Written() {
  Trigger& t = m_status[kOutBuffFree - 1];
  // The level is 1000 free bytes: with OutSize 4096 the event comes once at most 3096 bytes are
  // still queued.
  if (!t.armed || OutBuffFree() < t.value) return;
  t.armed = false;
  struct Rearm {
    TPortComp& port;
    ~Rearm() { port.Arm(kOutBuffFree, kOutBuffFreeLevel); }
  } rearm{*this};
  if (m_onTrigOutbuffFree) m_onTrigOutbuffFree(this);
}

void TPortComp::Received(std::string_view bytes) {
  // Read bytes are removed only when they make up at least half of the buffer, which saves moving
  // the rest on each read. With 100 bytes and 60 read, 120 >= 100 and the 60 go; with 40 read they
  // stay.
  if (m_inputPos > 0 && m_inputPos * 2 >= m_input.size()) {
    m_input.erase(0, m_inputPos);
    m_inputPos = 0;
  }
  m_input.append(bytes);
  if (!m_dataTriggers.empty()) {
    // Every pattern that ends at a received byte, the bytes before it from this read or the
    // last ones of earlier reads.
    const std::size_t kept = m_tail.size();
    m_tail.append(bytes);
    // Handles are collected first and the events raised afterwards, because a handler may load the
    // patterns again and so change the lists this loop walks.
    std::vector<int> found;
    const char* tail = m_tail.data();
    // Starting behind the kept bytes reports each match once. If "O" was kept and "K" arrives, end
    // is 2, and the pattern "OK" fits with its two bytes. Matches are found in order of their end,
    // then of their memo lines.
    for (std::size_t end = kept + 1; end <= m_tail.size(); ++end) {
      // Only the patterns that end with this byte.
      for (const std::size_t i : m_endingWith[static_cast<unsigned char>(tail[end - 1])]) {
        const DataTrigger& t = m_dataTriggers[i];
        const std::size_t n = t.text.size();
        if (n <= end && std::memcmp(tail + end - n, t.text.data(), n) == 0) found.push_back(t.handle);
      }
    }
    // No pattern is longer than m_longestPattern, so older bytes cannot take part in a later
    // match.
    if (m_tail.size() > m_longestPattern) m_tail.erase(0, m_tail.size() - m_longestPattern);
    for (const int handle : found) HandleTriggerData(handle);
  }
  // A TriggerLength of 0 or less counts as 1, so the event does not come with an empty buffer. It
  // is raised on each read while enough bytes wait, not just when the length is first reached.
  if (m_onTrigAvail && Waiting() >= static_cast<std::size_t>(std::max(1, m_triggerLength))) {
    During during(m_inAvail);
    m_availCount = static_cast<int>(Waiting());
    m_onTrigAvail(this);
  }
}

void TPortComp::HandleTriggerData(int handle) {
  if (!m_onTrigData) return;
  // The handle may be gone if an earlier handler in the same read loaded the patterns again; such
  // a match is dropped.
  const auto at = std::find(m_patternHandles.begin(), m_patternHandles.end(), std::to_string(handle));
  if (at == m_patternHandles.end()) return;
  // A copy, so Match stays valid if the handler reloads the patterns.
  m_match = m_patterns[static_cast<std::size_t>(at - m_patternHandles.begin())];
  During during(m_inData);
  m_onTrigData(this);
}

// ---- patterns ----

TMemo* TPortComp::FindMemo(const std::string& name) const {
  // The program's finder is asked first, and the owner only if it finds nothing. A component that
  // is not a memo gives null.
  TComponent* found = nullptr;
  if (Finder()) found = Finder()->FindComponentByPath(nullptr, name);
  if (!found && Owner()) found = Owner()->FindComponent(name);
  return dynamic_cast<TMemo*>(found);
}

void TPortComp::SetPatternMemo(const std::string& name) {
  m_patternMemoName = name;
  if (IsLoading()) return;
  // The old memo is released before the new one is looked up. A name that is not found leaves no
  // memo, and LoadPatterns then raises an error.
  if (m_patternMemo) m_patternMemo->RemoveFreeNotification(this);
  m_patternMemo = name.empty() ? nullptr : FindMemo(name);
  if (m_patternMemo) m_patternMemo->FreeNotification(this);
}

std::string TPortComp::PatternMemo() const { return m_patternMemo ? m_patternMemo->Name() : std::string(); }

void TPortComp::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // The memo belongs to the form, so the pointer is dropped when the memo is freed first.
  if (operation == opRemove && component == m_patternMemo) m_patternMemo = nullptr;
}

void TPortComp::RemovePatternTriggers() {
  for (const std::string& handle : m_patternHandles) {
    // The strings come from std::to_string in LoadPatterns, so this conversion does not fail.
    const int h = std::stoi(handle);
    std::erase_if(m_dataTriggers, [h](const DataTrigger& t) { return t.handle == h; });
  }
  m_patterns.clear();
  m_patternHandles.clear();
  IndexDataTriggers();
}

void TPortComp::LoadPatterns() {
  if (!m_patternMemo) throw RuntimeError("Die Eigenschaft SuchMemo wurde nicht zugewiesen.");
  // Loading replaces the old patterns. Handles keep counting up, so an old handle does not match a
  // new pattern.
  RemovePatternTriggers();
  TStrings& lines = *m_patternMemo->Lines();
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string line = lines.Get(i);
    // Each line, even an empty one, gets an entry here and a handle below, so both vectors keep
    // the same positions. Equal lines get separate handles and raise one event each.
    m_patterns.push_back(line);
    const int handle = m_nextHandle++;
    const std::string text = line.substr(0, kMaxPatternLength);
    // An empty line can never be found.
    if (!text.empty()) m_dataTriggers.push_back({handle, text});
    m_patternHandles.push_back(std::to_string(handle));
  }
  IndexDataTriggers();
}

void TPortComp::SetOrder(const std::string& order) {
  if (IsLoading()) return;
  // Upper and lower case do not matter, so "Suchliste Lesen" is accepted too.
  if (base::AnsiLowerCase(order) != "suchliste lesen")
    throw RuntimeError("Unbekannter Befehl " + base::AnsiUpperCase(order) + ".");
  LoadPatterns();
}

std::string TPortComp::Order() const { throw RuntimeError(kCannotRead); }

// ---- characters ----

std::string TPortComp::SendStr() const {
  if (IsDesigning()) return {};
  throw RuntimeError(kCannotRead);
}

void TPortComp::SetSendStr(const std::string& text) {
  if (IsLoading() || IsDesigning()) return;
  if (!m_device) throw RuntimeError("Schnittstelle COM" + std::to_string(m_comPort) + " ist nicht ge\xF6" "ffnet");
  // An empty string sends one zero byte. The length is given explicitly because a view made from
  // the literal alone would be empty.
  if (text.empty()) m_device->Write(std::string_view("\0", 1));
  else m_device->Write(text);
}

int TPortComp::TakeChar() const {
  if (Waiting() == 0) return -1;
  // Going through unsigned char keeps byte 0xFF as 255, apart from the -1 for an empty buffer.
  // Character and Int share this position, so a byte read by one is gone for the other.
  const auto c = static_cast<unsigned char>(m_input[m_inputPos++]);
  --m_availCount;
  return c;
}

std::string TPortComp::Character() const {
  if (IsDesigning()) return {};
  // A received zero byte gives a string of length 1, so it differs from the empty string for no
  // data.
  const int c = TakeChar();
  return c < 0 ? std::string() : std::string(1, static_cast<char>(c));
}

void TPortComp::SetCharacter(const std::string&) { throw RuntimeError(kCannotSet); }

int TPortComp::Int() const {
  if (IsDesigning()) return 0;
  return TakeChar();
}

void TPortComp::SetInt(int code) {
  if (IsLoading() || IsDesigning()) return;
  if (!m_device) throw RuntimeError("Schnittstelle COM" + std::to_string(m_comPort) + " ist nicht ge\xF6" "ffnet");
  // Only the low eight bits are sent: 321 goes out as 65, and -1 as 255.
  const char c = static_cast<char>(code & 0xFF);
  m_device->Write(std::string_view(&c, 1));
}

void TPortComp::SetAvailCount(int) { throw RuntimeError(kCannotSet); }
void TPortComp::SetMatch(const std::string&) { throw RuntimeError(kCannotSet); }

int TPortComp::LineError() const {
  if (IsDesigning()) return 0;
  // Outside the event the fields still hold the values of the last error, so reading them raises
  // an error instead of returning old data.
  if (!m_inLineError)
    throw RuntimeError("Diese Eigenschaft kann nur w\xE4hrend eines \xDC" "bertragungsfehler-Ereignisses gelesen werden.");
  return m_lineError;
}

bool TPortComp::LineBreak() const {
  if (IsDesigning()) return false;
  if (!m_inLineError)
    throw RuntimeError("Diese Eigenschaft kann nur w\xE4hrend eines \xDC" "bertragungsfehler-Ereignisses gelesen werden.");
  return m_lineBreak;
}

void TPortComp::SetLineError(int) {
  // Ignored in design state and an error at run time.
  if (!IsDesigning()) throw RuntimeError(kCannotSet);
}
void TPortComp::SetLineBreak(bool) {
  if (!IsDesigning()) throw RuntimeError(kCannotSet);
}

std::string TPortComp::Match() const {
  if (IsDesigning()) return {};
  // m_match keeps its text after the event, so the flag decides whether it may be read.
  if (!m_inData)
    throw RuntimeError("Diese Eigenschaft kann nur w\xE4hrend eines \xDC" "bereinstimmungs-Ereignisses gelesen werden.");
  return m_match;
}

}  // namespace kv
