// The HLLAPI binding of the process and its built-in emulator. No emulator library exists
// here and none is ever loaded (a library from a folder named in a settings file would run
// whatever lies there): LoadHllapi reads GUISetup.ini, keeps the router, folder and
// emulation, and binds the router's entries to the built-in stand-in, whose presentation
// spaces are the run-time's own hidden telnet 5250 sessions (sections "Sitzungen" and
// "Profile", GuiSetup.h). A router outside 0 to 4 binds nothing.
//
// The stand-in answers the functions the host GUI component calls, by their standard
// numbers: 1 Connect, 2 Disconnect, 3 Send Key, 5 Copy Presentation Space, 7 Query Cursor,
// 8 Copy Presentation Space to String, 9 Set Session Parameters, 13 Copy OIA, 23/24/25 Host
// Notification, 40 Set Cursor, 99 Convert Position, 0 session control (WinHLLAPI family).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/hllapi/GuiSetup.h"

namespace vcl {
class TCustomForm;
}

namespace kv::hllapi {

enum class Family { Pcs, WinHllapi };

struct Binding {
  int router = 0;
  std::string libraryFolder;
  int emulation = 5250;
  Family family = Family::Pcs;
  bool bound = false;           // the HLLAPI entry (and for WinHLLAPI start-up, async, clean-up)
  bool sessionManager = false;  // start, stop and list sessions: router 0 only
  // The registered message of host updates.
  const char* MessageName() const { return family == Family::WinHllapi ? "WinHLLAPIAsync" : "PCSHLL"; }
};

Binding BindRouter(const GuiSetup& setup);
// At program start: GUISetup.ini read, the binding made, the stand-in's sessions set.
void LoadHllapi();
// The same from given settings (tests, and LoadHllapi itself).
void LoadHllapiFrom(const GuiSetup& setup);
const Binding& TheBinding();

// One caller of the entry: its connected presentation space, session parameters and
// notification. The host GUI component owns one.
class Client {
public:
  Client() = default;
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  char Letter() const { return m_letter; }
  bool Notifying() const { return m_notifying; }
  // What the registered message stands for: called after each host record while host
  // notification is on (the caller posts it to itself).
  std::function<void()> OnHostUpdate;

private:
  friend class Emulator;
  char m_letter = 0;
  bool m_attrb = false, m_eab = false, m_xlate = false, m_notifying = false;
  bool m_seen = false;
  std::string m_lastScreen, m_lastOia;
  std::uint64_t m_lastWrites = 0;  // the session's screen writes at the last Query Host Update
};

// Each call as it came in: number, data, length and return code before the call.
struct CallRecord {
  int function = 0;
  std::string data;
  int length = 0;
  int rc = 0;
};
using CallRecorder = std::function<void(const CallRecord&)>;
void SetCallRecorder(CallRecorder recorder);

// The HLLAPI entry. data is the caller's buffer (resized to what the call returns).
void Call(Client& client, int& function, std::string& data, int& length, int& rc);

// The session manager of router 0, and what the WinHLLAPI session control uses.
// 0 and the session's letter, or an error number: 1 no such profile, 2 no free letter,
// 3 the host could not be reached.
int StartSession(const std::string& profile, char& letter);
void StopSession(char letter);
// The number of sessions; with a buffer, one 8-byte entry per session, its letter first.
int QuerySessionList(std::string* buffer);
// The emulator window of a session: its terminal window (null while it is not open).
vcl::TCustomForm* SessionWindow(char letter);
// Every session closed and forgotten (tests).
void ResetEmulator();

// How long a session may take to come up (the start loops and the first Connect).
inline constexpr int kSessionStartMs = 30000;

}  // namespace kv::hllapi
