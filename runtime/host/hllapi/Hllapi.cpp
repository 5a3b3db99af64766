// The HLLAPI binding and the built-in emulator (Hllapi.h).
#include "host/hllapi/Hllapi.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "base/Ebcdic.h"
#include "host/hllapi/SendKeys.h"
#include "host/tn5250/TN400Form.h"
#include "vcl/Forms.h"

namespace kv::hllapi {
namespace {

// One presentation space: a hidden terminal window over telnet, opened at its first Connect
// or by a session start.
class EmulatorSession : public vcl::TComponent, public TnGuiOwner {
public:
  // There is no owner component: the Emulator holds each session in a unique_ptr and alone decides
  // when it goes.
  EmulatorSession(char letter, HostAddress address) : vcl::TComponent(nullptr), m_letter(letter), m_address(std::move(address)) {}
  // Closes as from outside, because the window's status handler captures this object and must be
  // detached before it is destroyed.
  ~EmulatorSession() override { Close(false); }

  char Letter() const { return m_letter; }
  TTN400Form* Window() const { return m_window; }
  TDSP5250* Display() const { return m_window != nullptr ? &m_window->Display() : nullptr; }
  // Up: the host has written its first screen.
  bool Linked() const { return m_linked && m_window != nullptr; }
  // Tells a connection that ended from one that is merely slow, which Start needs to know. Open
  // resets it when it makes a new window.
  bool Ended() const { return m_ended; }
  // How many host records wrote the screen so far.
  std::uint64_t ScreenWrites() const { return m_screenWrites; }
  bool InsertMode = false;

  // Opens the window and connects; true when the host's first screen came in time.
  bool Open(int waitMs) {
    // Open may be called again: a linked session returns at once, and one whose window is still
    // connecting is waited for again without a second connection.
    if (Linked()) return true;
    if (m_window == nullptr) {
      m_ended = false;
      m_window = new TTN400Form(nullptr, this);
      m_window->FreeNotification(this);
      m_window->SetVisible(false);
      tn5250::Session& s = m_window->Connection();
      // The handler already installed is kept and called first, so the window still gets its own
      // status texts.
      auto shown = s.OnStatus;
      s.OnStatus = [this, shown](const std::string& text) {
        if (shown) shown(text);
        Status(text);
      };
      m_window->HostName = m_address.host;
      m_window->RemoteSystem1Click();
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // The loop pumps messages because the status that sets m_linked arrives while they are
    // processed. That same processing can end the connection and clear m_window, so every
    // condition is tested again on each turn. The short sleep keeps the wait from using a full
    // processor.
    while (!m_linked && !m_ended && m_window != nullptr && std::chrono::steady_clock::now() < until) {
      vcl::Application().ProcessMessages();
      if (!m_linked) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Linked();
  }

  // The window goes from the message loop. Closed from outside, nothing of it may reach
  // this session any more (its socket's last notifications included); closed from its own
  // end notification, that notification is still running and keeps its handlers.
  void Close(bool fromWindow) {
    m_linked = false;
    if (m_window == nullptr) return;
    TTN400Form* w = m_window;
    // Cleared before Release, so the session counts as unlinked at once although the window lives
    // on until the message loop frees it.
    m_window = nullptr;
    w->RemoveFreeNotification(this);
    if (!fromWindow) {
      w->Display().OnEndUpdate = nullptr;
      w->Connection().OnStatus = nullptr;
      w->Connection().OnEnded = nullptr;
      // The socket is shut only after the handlers are gone, so its closing events find none to
      // call.
      w->Connection().Socket().SetActive(false);
    }
    w->Release();
  }

  // A client is listed at most once and is therefore told once per update.
  void Listen(Client* c) {
    if (std::find(m_clients.begin(), m_clients.end(), c) == m_clients.end()) m_clients.push_back(c);
  }
  void Forget(Client* c) { std::erase(m_clients, c); }

  // TnGuiOwner
  std::string Host() const override { return m_address.host; }
  std::uint16_t Port() const override { return m_address.port; }
  std::string DevName() const override { return m_address.device; }
  // After each record that wrote the screen.
  void RebuildPanel() override { ++m_screenWrites; }
  // Only the end of a connection is handled here; the start is recognised in Status. m_ended is
  // set first so that Open stops waiting, and the listeners are told last, when the session no
  // longer has a display.
  void SetConnected(bool connected) override {
    if (connected) return;
    m_ended = true;
    Close(true);
    Notify();
  }
  void FreeContainer() override {}
  void RaiseError() override {}

protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override {
    vcl::TComponent::Notification(component, operation);
    // The window was freed by someone other than Close. Without this, Display would return a
    // reference into a dead form.
    if (operation == vcl::opRemove && component == m_window) {
      m_window = nullptr;
      m_linked = false;
    }
  }

public:
  // The listeners' message: after each record, each reply and each key that changed the screen.
  void Notify() {
    // A handler may connect, disconnect or destroy clients, so the loop walks a copy and looks
    // each pointer up in the live list before using it. The letter is compared too, because a
    // client that connects to another session without disconnecting stays listed in the first one.
    const std::vector<Client*> clients = m_clients;
    for (Client* c : clients)
      if (std::find(m_clients.begin(), m_clients.end(), c) != m_clients.end() && c->Notifying() && c->Letter() == m_letter &&
          c->OnHostUpdate)
        c->OnHostUpdate();
  }

private:
  // After each record ("Ready") and each reply sent ("Busy..."): the listeners are told.
  void Status(const std::string& text) {
    // This is the only place that sets m_linked. The comparison is exact, so if the terminal's
    // "Ready" text changed, a new connection would never count as linked and Open would run into
    // its time limit.
    if (text == "Ready") m_linked = true;
    if (text == "Ready" || text == "Busy...") Notify();
  }

  char m_letter;
  HostAddress m_address;
  TTN400Form* m_window = nullptr;
  bool m_linked = false, m_ended = false;
  std::uint64_t m_screenWrites = 0;
  std::vector<Client*> m_clients;
};

}  // namespace

// The table of sessions behind the free functions. m_setup holds the configured addresses,
// m_started those that Start assigned, and m_sessions the objects made on demand. Letters are kept
// in lower case, and m_order may list a letter long before its session object exists.
class Emulator {
public:
  static Emulator& Instance() {
    static Emulator* e = new Emulator;  // lives as long as the process; never torn down after the toolkit
    return *e;
  }

  // The old sessions go first, which closes their windows. The configured letters are then listed
  // in the map's order, that is alphabetically.
  void Configure(const GuiSetup& setup) {
    Reset();
    m_setup = setup;
    for (const auto& [letter, address] : setup.sessions) m_order.push_back(letter);
  }

  void Reset() {
    m_sessions.clear();
    m_order.clear();
    m_started.clear();
  }

  // With create set, a known letter gets its object here, but the object is not connected: the
  // caller still has to call Open. An unknown letter gives null.
  EmulatorSession* Session(char letter, bool create) {
    letter = base::AnsiLowerChar(letter);
    if (auto it = m_sessions.find(letter); it != m_sessions.end()) return it->second.get();
    if (!create) return nullptr;
    const HostAddress* address = nullptr;
    if (auto s = m_setup.sessions.find(letter); s != m_setup.sessions.end()) address = &s->second;
    if (auto s = m_started.find(letter); s != m_started.end()) address = &s->second;
    if (address == nullptr) return nullptr;
    auto& slot = m_sessions[letter];
    slot = std::make_unique<EmulatorSession>(letter, *address);
    return slot.get();
  }

  // Returns 0 on success, 1 for an unknown profile, 2 when all letters are taken and 3 when the
  // connection ended during the start. The letter is written only on success.
  int Start(const std::string& profile, char& letter) {
    std::string name = profile;
    // In a text of blanks both searches find nothing: the first erase empties the name, and in the
    // second npos + 1 wraps to 0. The empty name then matches no profile that ParseGuiSetup
    // stored.
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    // Only the first word names the profile: "prof1 x" looks up PROF1.
    const auto p = m_setup.profiles.find(base::AnsiUpperCase(name.substr(0, name.find(' '))));
    if (p == m_setup.profiles.end()) return 1;
    char free = 0;
    // Takes the first letter not in the list: with a, b and d in use it is c.
    for (char c = 'a'; c <= 'z' && free == 0; ++c)
      if (std::find(m_order.begin(), m_order.end(), c) == m_order.end()) free = c;
    if (free == 0) return 2;
    // The address must be stored before the call of Session, which reads it from m_started.
    m_started[free] = p->second;
    m_order.push_back(free);
    EmulatorSession* s = Session(free, true);
    // A slow host is no error: if the time runs out while the connection is still being made, the
    // session stays and 0 is returned. Only an ended one is taken back.
    if (!s->Open(kSessionStartMs) && s->Ended()) {
      Stop(free);
      return 3;
    }
    letter = free;
    return 0;
  }

  // A configured letter loses just its session object; it stays in the list and can be connected
  // again. A started letter disappears altogether and becomes free for the next Start.
  void Stop(char letter) {
    letter = base::AnsiLowerChar(letter);
    m_sessions.erase(letter);
    if (m_started.erase(letter) > 0) std::erase(m_order, letter);
  }

  int List(std::string* buffer) const {
    if (buffer != nullptr) {
      buffer->clear();
      // Each entry takes 8 bytes, the upper-case letter and seven zero bytes, so with sessions a
      // and c the "C" stands at offset 8. A null buffer asks for the count alone.
      for (char c : m_order) buffer->append(std::string(1, base::AnsiUpperChar(c)) + std::string(7, '\0'));
    }
    return static_cast<int>(m_order.size());
  }

  // Called from the client's destructor, so that no session keeps a pointer to it. All sessions
  // are visited because a client can be listed in more than one.
  void Detach(Client* c) {
    for (auto& [letter, s] : m_sessions) s->Forget(c);
  }

  // All four arguments carry values in both directions. Functions 8, 40 and 99 read a position
  // from rc on entry, and 99 returns its row in length and its column in rc.
  void Call(Client& c, int& function, std::string& data, int& length, int& rc);

private:
  std::string PlainImage(const TDSP5250& d) const;
  std::string AttributeImage(TDSP5250& d) const;
  std::string Oia(const EmulatorSession& s) const;

  GuiSetup m_setup;
  std::map<char, std::unique_ptr<EmulatorSession>> m_sessions;
  std::map<char, HostAddress> m_started;
  std::vector<char> m_order;  // the letters of the session list, in the order they came
};

namespace {

Binding& BindingSlot() {
  static Binding binding;
  return binding;
}

CallRecorder& Recorder() {
  static CallRecorder recorder;
  return recorder;
}

// Moves bit 0x01 to 0x80 and bit 0x04 to 0x40, so 0x05 gives 0xC0. The low four bits stay free for
// the colour index that function 8 may put there.
std::uint8_t EabOf(std::uint8_t attr) {
  std::uint8_t e = 0;
  if ((attr & 0x01) != 0) e |= 0x80;
  if ((attr & 0x04) != 0) e |= 0x40;
  return e;
}

std::uint8_t ColourIndexOf(std::uint8_t attr) {
  // The mask drops the two bits that EabOf carries, so 0x21 and 0x24 give the same colour as 0x20.
  switch (attr & 0x3A) {
    case 0x20: return 2;
    case 0x22: return 7;
    case 0x28:
    case 0x2A: return 4;
    case 0x30: return 3;
    case 0x32: return 14;
    case 0x38: return 5;
    default: return 1;  // 0x3A
  }
}

}  // namespace

Client::~Client() { Emulator::Instance().Detach(this); }

Binding BindRouter(const GuiSetup& setup) {
  Binding b;
  b.router = setup.router;
  b.libraryFolder = setup.libraryFolder;
  b.emulation = setup.emulation;
  // Routers 1 and 2 use the WinHLLAPI family, every other number Pcs. A number outside 0 to 4,
  // such as 7, still gets a family but is marked as not bound.
  b.family = setup.router == 1 || setup.router == 2 ? Family::WinHllapi : Family::Pcs;
  b.bound = setup.router >= 0 && setup.router <= 4;
  b.sessionManager = setup.router == 0;
  return b;
}

void LoadHllapiFrom(const GuiSetup& setup) {
  BindingSlot() = BindRouter(setup);
  Emulator::Instance().Configure(setup);
}

void LoadHllapi() { LoadHllapiFrom(ReadGuiSetup()); }

const Binding& TheBinding() { return BindingSlot(); }

void SetCallRecorder(CallRecorder recorder) { Recorder() = std::move(recorder); }

void Call(Client& client, int& function, std::string& data, int& length, int& rc) {
  // Recorded before the call, because the function overwrites its arguments in place.
  if (Recorder()) Recorder()(CallRecord{function, data, length, rc});
  Emulator::Instance().Call(client, function, data, length, rc);
}

int StartSession(const std::string& profile, char& letter) { return Emulator::Instance().Start(profile, letter); }
void StopSession(char letter) { Emulator::Instance().Stop(letter); }
int QuerySessionList(std::string* buffer) { return Emulator::Instance().List(buffer); }
vcl::TCustomForm* SessionWindow(char letter) {
  EmulatorSession* s = Emulator::Instance().Session(letter, false);
  return s != nullptr ? s->Window() : nullptr;
}
// Leaves no letters and no profiles; the binding stays as it was.
void ResetEmulator() { Emulator::Instance().Configure(GuiSetup{}); }

// ---- the functions ----

// The first (rows - 1) x columns cells through the host table; attributes and empty cells blank.
std::string Emulator::PlainImage(const TDSP5250& d) const {
  // A screen of 24 rows and 80 columns gives 23 x 80 = 1840 characters. Cells beyond the end of
  // ScreenChars stay blank.
  const std::size_t size = static_cast<std::size_t>(std::max(0, (d.Rows() - 1) * d.Cols()));
  std::string image(size, ' ');
  for (std::size_t k = 0; k < size && k < d.ScreenChars.size(); ++k) {
    const char c = tn5250::DisplayChar(d.ScreenChars[k]);
    image[k] = c == '\0' ? ' ' : c;
  }
  return image;
}

// The plain image with every field attribute as a byte of 0x80 or more: display, protected
// (no input field starts after it) and intensified.
std::string Emulator::AttributeImage(TDSP5250& d) const {
  std::string image = PlainImage(d);
  // One element longer than the image, because an attribute in the last cell looks at inputStart[k
  // + 1].
  std::vector<bool> inputStart(image.size() + 1, false);
  for (const auto& f : d.FieldList)
    if (!f->Bypass() && f->StartOffset >= 0 && static_cast<std::size_t>(f->StartOffset) <= image.size())
      inputStart[static_cast<std::size_t>(f->StartOffset)] = true;
  for (std::size_t k = 0; k < image.size(); ++k) {
    const std::uint8_t b = d.ScreenChars[k];
    if (!tn5250::IsAttributeByte(b)) continue;
    std::uint8_t a = 0x80;
    // Display is withheld only when the low three bits are all set. So 0x27 before an input field
    // gives 0x80 + 0x10 = 0x90, and 0x20 with no input field after it gives 0x80 + 0x40 + 0x20 =
    // 0xE0.
    if ((b & 7) != 7) a |= 0x40;
    if (!inputStart[k + 1]) a |= 0x20;
    if ((b & 0x02) != 0) a |= 0x10;
    image[k] = static_cast<char>(a);
  }
  return image;
}

std::string Emulator::Oia(const EmulatorSession& s) const {
  std::string oia(104, ' ');
  const TDSP5250* d = s.Display();
  // A session without a display counts as locked. In byte 11 waiting for the host takes precedence
  // over the plain lock.
  const bool locked = d == nullptr || d->KeyboardLocked;
  oia[9] = static_cast<char>(locked ? 0x00 : 0x10);
  if (d != nullptr && d->WaitingForHost) oia[11] = static_cast<char>(0xC4);
  else if (locked) oia[11] = static_cast<char>(0xB2);
  if (d != nullptr && d->MessageLight) oia[26] = static_cast<char>(0xAC);
  if (s.InsertMode) oia[52] = static_cast<char>(0xD0);
  return oia;
}

void Emulator::Call(Client& c, int& function, std::string& data, int& length, int& rc) {
  // Connecting may create the session, so it is handled before the lookup below, which never does.
  // On failure the client keeps its previous letter.
  if (function == 1) {
    const char letter = data.empty() ? '\0' : base::AnsiLowerChar(data[0]);
    EmulatorSession* s = Session(letter, true);
    if (s == nullptr || !s->Open(kSessionStartMs)) {
      rc = 1;
      return;
    }
    c.m_letter = letter;
    // Makes the first function 24 after a connect report both screen and status line as changed.
    c.m_seen = false;
    c.m_attrb = c.m_eab = c.m_xlate = false;
    s->Listen(&c);
    rc = 0;
    return;
  }
  if (function == 0) {  // WinHLLAPI session control: the letter comes back in byte 0
    if (data.size() < 2) return;
    if (data[1] == 1) {
      // The profile name runs from byte 2 to the first zero byte. If the start fails, byte 0
      // becomes zero.
      std::string profile = data.substr(2);
      profile = profile.substr(0, profile.find('\0'));
      char letter = 0;
      const int error = Start(profile, letter);
      data[0] = letter;
      rc = error;
    } else if (data[1] == 2) {
      if (data[0] != 0) Stop(data[0]);
      else if (c.m_letter != 0) Stop(c.m_letter);
      rc = 0;
    }
    return;
  }
  // Looked up afresh on every call, because the session may have been stopped since the last one.
  // Functions 2, 9, 23 and 25 need no display and are answered before it is checked.
  EmulatorSession* s = c.m_letter != 0 ? Session(c.m_letter, false) : nullptr;
  TDSP5250* d = s != nullptr ? s->Display() : nullptr;
  switch (function) {
    case 2:
      if (s != nullptr) s->Forget(&c);
      c.m_letter = 0;
      c.m_notifying = false;
      rc = 0;
      return;
    case 9: {
      // The length is limited to the data there is. An option must match including its trailing
      // blank; any other text changes nothing and still returns 0.
      const std::string p = data.substr(0, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(data.size()))));
      if (p == "ATTRB ") c.m_attrb = true;
      else if (p == "NOATTRB ") c.m_attrb = false;
      else if (p == "EAB ") c.m_eab = true;
      else if (p == "NOEAB ") c.m_eab = false;
      else if (p == "XLATE ") c.m_xlate = true;
      else if (p == "NOXLATE ") c.m_xlate = false;
      rc = 0;
      return;
    }
    case 23: c.m_notifying = c.m_letter != 0; rc = 0; return;
    case 25: c.m_notifying = false; rc = 0; return;
    default: break;
  }
  if (d == nullptr) {
    rc = 1;  // not connected
    // Leaves a single zero byte, so that the caller finds an empty text and not its old buffer.
    if (function == 5 || function == 8) data.assign(1, '\0');
    return;
  }
  switch (function) {
    case 3:
      rc = SendKeys(*d, s->InsertMode, data.substr(0, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(data.size())))));
      s->Notify();
      return;
    case 5: {
      data = c.m_attrb ? AttributeImage(*d) : PlainImage(*d);
      data += '\0';
      rc = 0;
      return;
    }
    // CurRow and CurCol count from 0, the position from 1: row 1 and column 4 at 80 columns give
    // 85.
    case 7: length = d->CurRow * d->Cols() + d->CurCol + 1; rc = 0; return;
    case 8: {
      const std::string image = PlainImage(*d);
      const int from = std::max(1, rc);
      std::string pairs;
      pairs.reserve(image.size() * 2);
      // The length counts bytes and each cell takes two, so 160 covers 80 cells. A start position
      // below 1 counts as 1.
      const std::size_t room = static_cast<std::size_t>(std::max(0, length));
      for (std::size_t k = static_cast<std::size_t>(from - 1); k < image.size() && pairs.size() < room; ++k) {
        const std::uint8_t b = d->ScreenChars[k];
        // An attribute cell is described by its own byte, any other cell by the attribute stored
        // for it.
        const std::uint8_t attr = tn5250::IsAttributeByte(b) ? b : d->ScreenAttrs[k];
        std::uint8_t e = c.m_eab ? EabOf(attr) : 0;
        // The colour replaces the low four bits: attribute 0x21 gives 0x82 with both options on,
        // and 0x02 without EAB.
        if (c.m_xlate) e = static_cast<std::uint8_t>((e & 0xF0) | ColourIndexOf(attr));
        pairs += image[k];
        pairs += static_cast<char>(e);
      }
      data = pairs;
      data += '\0';
      rc = 0;
      return;
    }
    case 13: data = Oia(*s); rc = 0; return;
    case 24: {
      // A screen the host wrote is an update even when it repeats the last one: a query made
      // while the host still worked has already seen that text.
      const std::string screen = PlainImage(*d), oia = Oia(*s);
      const bool screenChanged = !c.m_seen || screen != c.m_lastScreen || s->ScreenWrites() != c.m_lastWrites;
      const bool oiaChanged = !c.m_seen || oia != c.m_lastOia;
      c.m_seen = true;
      c.m_lastScreen = screen;
      c.m_lastOia = oia;
      c.m_lastWrites = s->ScreenWrites();
      // 23 means both changed, 22 the screen alone, 21 the status line alone. The last state is
      // kept in the client, so one client's query does not use up another's update.
      rc = screenChanged ? (oiaChanged ? 23 : 22) : (oiaChanged ? 21 : 0);
      return;
    }
    case 40: {
      const int p = rc - 1;
      // The last row is excluded here as it is in the image; a position outside gives 7 and leaves
      // the cursor alone.
      if (p >= 0 && p < (d->Rows() - 1) * d->Cols()) {
        d->SetCursor(p % d->Cols() + 1, p / d->Cols() + 1);
        rc = 0;
      } else {
        rc = 7;
      }
      return;
    }
    case 99: {
      const int p = std::max(1, rc) - 1;
      // The reverse of function 7: at 80 columns position 85 gives row 2 and column 5, both
      // counted from 1.
      length = p / d->Cols() + 1;
      rc = p % d->Cols() + 1;
      return;
    }
    default: rc = 1; return;
  }
}

}  // namespace kv::hllapi
