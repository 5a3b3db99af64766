// The run-time's settings of an installation: the file kvwin32.cfg beside the engine
// configuration (kvdb.cfg), read once at start-up, holding the drive table, the Windows
// directory, the share table, the program table (WinPath.h, Process.h) and the names of
// printers and paper bins that settings written for Windows use. Not here: the aliases
// (db/EngineConfig.h), logins (InstallationLogin.h).
//
// UTF-8 text, one setting a line; blank lines and lines starting with "#" or ";" are
// comments; section names and keys compare without case:
//
//   [DRIVES]                 drive letter = native directory
//   C=.                      relative directories count from the file's directory
//   D=/srv/tov/daten
//   [WINDOWS]
//   NAME=C:\WINDOWS          the Windows directory as modules see it (a drive and a name)
//   PATH=windows             the native directory it stands for
//   [SHARES]                 \\server\share = native directory
//   \\SERVER\DATEN=/srv/daten
//   [PROGRAMS]               Windows program name = Linux argument vector
//   OEFFNER.EXE=xdg-open     words separated by blanks; "a b" is one word, "" in quotes a quote
//   WINWORD.EXE=libreoffice --writer
//   [VERBS]                  Windows program name = first arguments the Linux command drops
//   OEFFNER.EXE=open
//   [PRINTERS]               Windows printer name = CUPS queue
//   HP LaserJet 4 on LPT1:=buero
//   [BINS]                   Windows bin name = the queue's InputSlot keyword or name
//   Zufuhrfach 1=Tray1
//   [PORTS]                  serial port COM<n> = its device
//   COM1=/dev/ttyS0          relative names count from the file's directory
//   [THINCLIENT]
//   LISTEN=192.168.1.5       where the thin-client server listens; empty: loopback only
//
// The file changes what it names and keeps the rest: a drive, share or program row replaces
// the row of the same letter, share, program, printer or bin name (a program row its verbs
// too) and adds one otherwise. A line that cannot be read is skipped with a German message naming the file
// and the line; nothing in the file is ever handed to a shell.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/Process.h"
#include "base/WinPath.h"

namespace base {

inline constexpr const char* kRunSettingsFileName = "kvwin32.cfg";

// A Windows printer or bin name (Windows-1252, compared without case) and what it stands for.
struct NameMapping {
  std::string windowsName;
  std::string target;
};

struct RunSettings {
  WinPathSettings paths;
  ProcessSettings processes;
  std::vector<NameMapping> printers;  // to CUPS queues
  std::vector<NameMapping> bins;      // to InputSlot keywords or names
  std::map<int, std::string> ports;   // COM port number to device
  std::string thinClientListen;       // an address or host name; empty: loopback
  // One Windows-1252 text for each line skipped, in the file's order.
  std::vector<std::string> messages;
};

// The settings of the text over `start`; file names the file in the messages, baseDir is
// where relative directories count from.
RunSettings ParseRunSettings(std::string_view text, std::string_view file, const std::string& baseDir,
                             RunSettings start);

// The file over `start`: a missing file changes nothing and says nothing; one that cannot be
// read, or is larger than a settings file can be, changes nothing with one message.
RunSettings LoadRunSettings(const std::string& file, RunSettings start);

// The thin-client server's listening address of the run, as the run-time read it (empty:
// loopback).
void SetThinClientListen(std::string address);
std::string ThinClientListen();

}  // namespace base
