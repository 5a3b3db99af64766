// DDE between our own processes, in place of the platform's DDE: a client conversation
// (open by service and topic, request, advise, poke, execute, open and close notices) and a
// server (services, topics, items, poke and execute handlers). Each service listens on a
// local socket named after it in a per-user directory (mode 0700, owned by the user);
// either side drops a peer of another user. A server's macro text goes to its handler and
// is never run as a command. The sockets are qt/QtDde.cpp, the bytes vcl/DdeWire.h.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vcl {

// The directory of the sockets: $XDG_RUNTIME_DIR/kv4-dde, else /tmp/kv4-dde-<uid>; created
// when missing. Null when it exists but is not ours alone (another owner, a link, a mode
// that lets others in).
std::optional<std::string> DdeSocketDirectory();
// The socket of a service: its name lower-cased, characters other than letters, digits,
// "-" and "_" as "_", at most 64 of them; null without a safe directory or name.
std::optional<std::string> DdeSocketPath(const std::string& service);

class DdeClientConversation {
public:
  DdeClientConversation();
  ~DdeClientConversation();
  DdeClientConversation(const DdeClientConversation&) = delete;
  DdeClientConversation& operator=(const DdeClientConversation&) = delete;

  // The program started (through the program table, base::WinExec) when the service does
  // not answer; empty: none. Open then waits a few seconds for the service to come up.
  std::string serviceApplication;
  // Raised when the conversation opens and when it closes (also when the server ends it).
  std::function<void()> onOpen, onClose;
  // New data of an advised item.
  std::function<void(const std::string& item, const std::string& data)> onData;

  bool Open(const std::string& service, const std::string& topic);
  void Close();
  bool IsOpen() const;
  // The item's data; none when refused or not open.
  std::optional<std::string> Request(const std::string& item);
  bool Advise(const std::string& item);
  bool Poke(const std::string& item, const std::string& data);
  // Sends the macro without waiting for the server's answer: false only when it could not
  // be sent.
  bool Execute(const std::string& macro);

  class Impl;

private:
  std::unique_ptr<Impl> m_impl;
};

class DdeServer {
public:
  DdeServer();
  ~DdeServer();
  DdeServer(const DdeServer&) = delete;
  DdeServer& operator=(const DdeServer&) = delete;

  // Listens for the service; false when its socket cannot be made (another process of the
  // user serves it, or the directory is unsafe).
  bool Listen(const std::string& service);
  void AddTopic(const std::string& topic);
  // Sets the item's data and sends it to every conversation that advises it.
  void SetItem(const std::string& topic, const std::string& item, const std::string& data);
  std::optional<std::string> Item(const std::string& topic, const std::string& item) const;
  // A poke: true takes it (without a handler the item's data becomes the text). An execute
  // goes to its handler and gets no answer, since the client does not wait for one.
  std::function<bool(const std::string& topic, const std::string& item, const std::string& data)> onPoke;
  std::function<bool(const std::string& topic, const std::string& macro)> onExecute;
  // Conversations opened and closed.
  std::function<void(const std::string& topic)> onConnect, onDisconnect;
  int Conversations() const;

  class Impl;

private:
  std::unique_ptr<Impl> m_impl;
};

}  // namespace vcl
