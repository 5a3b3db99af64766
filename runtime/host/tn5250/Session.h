// The connection side of the telnet terminal window: its socket as a client, the telnet
// receiver, the records handed to the screen and the screen's replies framed and sent. No
// widget: the window (TN400Form.h) puts a display on the screen and shows what this reports;
// tests run it over a headless screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/Socket.h"
#include "host/tn5250/Screen.h"
#include "host/tn5250/Telnet.h"

namespace kv::tn5250 {

inline constexpr int kReceiveChunk = 10240;

class Session {
public:
  // The socket is owned by owner (the window), or by the session when none is given.
  Session(Screen& screen, vcl::TComponent* owner);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void SetDeviceName(std::string name) { m_receiver.SetDeviceName(std::move(name)); }
  void Connect(const std::string& host, std::uint16_t port);
  TSocket& Socket() { return *m_socket; }

  // The status text ("Connected to host server...", "Busy...", "Ready", "Disconnected...",
  // "<busy>").
  std::function<void(const std::string&)> OnStatus;
  // A message box (protocol errors, "Invalid data !").
  std::function<void(const std::string&)> OnMessage;
  // The standard error box with the codes a record met, once after the record.
  std::function<void(const std::string&)> OnRecordErrors;
  // The connection ended: by the host (false) or by an error (true), after the socket was
  // deactivated on an error.
  std::function<void(bool error)> OnEnded;

  // The screen's reply goes out (the screen's OnPutGet).
  void PutGet();

private:
  void Connected();
  void Read(int socket);
  void Closed();
  void Failed();
  void ProcessRecord(std::string record);
  void Status(const std::string& text) {
    if (OnStatus) OnStatus(text);
  }

  Screen& m_screen;
  std::unique_ptr<TSocket> m_ownSocket;
  TSocket* m_socket = nullptr;
  TelnetReceiver m_receiver;
  bool m_reading = false;
};

}  // namespace kv::tn5250
