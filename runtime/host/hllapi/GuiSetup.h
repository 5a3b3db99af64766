// GUISetup.ini of the Windows directory as the HLLAPI binding reads it: section "Router"
// (the router number, the library folder of each router, the emulation), and the sessions
// of the built-in emulator: section "Sitzungen" (a letter and its host) and section
// "Profile" (the profiles "startsession" names). The file is outside input: a missing,
// binary or huge file reads as far as it makes sense and never fails.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kv::hllapi {

// Where a session of the built-in emulator connects.
struct HostAddress {
  std::string host;
  std::uint16_t port = 23;
  std::string device;
};

struct GuiSetup {
  int router = 0;             // "ID"
  std::string libraryFolder;  // "Path" + ID: read and kept, nothing is ever loaded from it
  int emulation = 5250;       // "Emulation": read and kept
  std::map<char, HostAddress> sessions;         // lower-case letter
  std::map<std::string, HostAddress> profiles;  // upper-case profile name
};

// Only this much of the file is read.
inline constexpr std::size_t kGuiSetupReadLimit = 1 << 20;

// The settings from the file's text; each line that is skipped is reported through warn.
GuiSetup ParseGuiSetup(std::string_view text, std::vector<std::string>* warnings = nullptr);
// The file "GUISetup.ini" of the Windows directory (missing: the defaults); skipped lines
// go to standard error.
GuiSetup ReadGuiSetup();
// "<host> <port> [<device>]"; false when the host is missing or the port is no number.
bool ParseHostAddress(std::string_view text, HostAddress& address);

}  // namespace kv::hllapi
