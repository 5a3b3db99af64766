// A local socket that wakes its owner: any connection to it (of this user; others are
// dropped) raises onWake once on the GUI thread and is then closed; nothing it sends is read.
// The job server's web mode listens on one in place of a window that outside programs post
// a message to: its number stands where the window handle stood. The socket is
// <PrivateSocketDirectory("jobs")>/<number>. The socket itself is qt/QtWakeSocket.cpp.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vcl {

class WakeSocket {
public:
  WakeSocket();
  ~WakeSocket();
  WakeSocket(const WakeSocket&) = delete;
  WakeSocket& operator=(const WakeSocket&) = delete;

  // Listens on a socket of a number no other socket of the directory has; false without a
  // safe directory.
  bool Listen();
  bool Listening() const;
  long long Number() const;
  std::string Path() const;
  std::function<void()> onWake;

  // The socket of a number (the directory checked as for listening); none without one.
  static std::optional<std::string> PathOf(long long number);

  class Impl;

private:
  std::unique_ptr<Impl> m_impl;
};

}  // namespace vcl
