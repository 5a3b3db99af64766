// IPv4 stream sockets in the shape the run-time's socket component expects: integer handles,
// a client whose connect completes later, a listening server whose connections are accepted
// one by one, and notifications (read, write, accept, connect, close, error) that arrive
// through the message loop at a sink, as the platform's asynchronous sockets post them to a
// hidden window. Errors are the platform's socket error numbers; "would block" is only ever
// a return value, never notified. The sockets are qt/QtSockets.cpp (Qt Network). Names, the
// line reading and the component's events are not here (runtime/host/Socket.h).
//
// Notifications, as the component relies on them:
//   kFdConnect  once per connect: error 0 when connected, else why it failed
//   kFdWrite    once, right after a connect succeeded or a connection was accepted; sends
//               queue every byte, so no socket ever becomes "writable again"
//   kFdRead     data are waiting; posted again after a receive that left data behind
//   kFdAccept   a connection waits on a listening socket (one per connection)
//   kFdClose    the peer closed (error 0) or the connection broke (its error); not for a
//               socket closed from this side
// A notification is delivered only while its socket is open and registered for its code.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vcl {

// The platform's socket error numbers that these sockets report.
namespace wsa {
inline constexpr int kAccess = 10013;
inline constexpr int kWouldBlock = 10035;
inline constexpr int kNotSocket = 10038;
inline constexpr int kAddrInUse = 10048;
inline constexpr int kAddrNotAvail = 10049;
inline constexpr int kNetUnreach = 10051;
inline constexpr int kConnReset = 10054;
inline constexpr int kNotConn = 10057;
inline constexpr int kTimedOut = 10060;
inline constexpr int kConnRefused = 10061;
inline constexpr int kHostUnreach = 10065;
inline constexpr int kHostNotFound = 11001;
}  // namespace wsa

// Notification codes; a registration mask is their sum.
inline constexpr std::uint16_t kFdRead = 1, kFdWrite = 2, kFdOob = 4, kFdAccept = 8, kFdConnect = 16, kFdClose = 32;

using SocketHandle = std::int32_t;
inline constexpr SocketHandle kInvalidSocket = -1;

// An IPv4 address as its four bytes in network order: 10.1.2.3 is {10, 1, 2, 3}.
using Ipv4Address = std::array<std::uint8_t, 4>;

// Where a socket's notifications go: the stand-in of a socket component's hidden window.
// The handler runs from the message loop; it may close sockets, pump messages (then it can
// be entered again) or destroy the sink.
class SocketSink {
public:
  using Handler = std::function<void(SocketHandle socket, std::uint16_t event, int error)>;
  explicit SocketSink(Handler handler);
  ~SocketSink();  // notifications still on their way are dropped
  SocketSink(const SocketSink&) = delete;
  SocketSink& operator=(const SocketSink&) = delete;

  // Whether a notification has been posted and not handled yet.
  bool Pending() const;
  // Whether the handler is running now.
  bool InNotification() const;
  // Posts a notification of this sink's own (a failure found before the socket could
  // report it, such as a host name that does not resolve).
  void Post(SocketHandle socket, std::uint16_t event, int error);

  class Impl;
  Impl& Internal() const { return *m_impl; }

private:
  std::unique_ptr<Impl> m_impl;
};

// A new stream socket, neither listening nor connected.
SocketHandle SocketCreate();
// Registers the sink and the notification mask (0: none); the sink must outlive the socket
// or be registered away first.
void SocketSelect(SocketHandle socket, SocketSink* sink, std::uint16_t mask);
// Binds and listens: 0, or the error (kAddrInUse, kAddrNotAvail, kAccess ...).
[[nodiscard]] int SocketListen(SocketHandle socket, Ipv4Address address, std::uint16_t port);
// Starts a connect: kWouldBlock while under way (the outcome comes as kFdConnect), or the
// error found at once (kAddrNotAvail for 0.0.0.0, kNotSocket for an unknown handle).
[[nodiscard]] int SocketConnect(SocketHandle socket, Ipv4Address address, std::uint16_t port);
// The next waiting connection of a listening socket, which takes the listener's sink and
// mask; kInvalidSocket and the error (kWouldBlock when none waits).
SocketHandle SocketAccept(SocketHandle listening, int& error);
// Queues every byte (while a connect is under way, until it stands): len, or -1 and the
// error (kNotConn, kConnReset, kNotSocket).
int SocketSend(SocketHandle socket, const void* data, int len, int& error);
// Up to size bytes: their number, 0 when the peer has closed and nothing is left, -1 and
// the error otherwise (kWouldBlock when nothing has arrived yet).
int SocketReceive(SocketHandle socket, void* buffer, int size, int& error);
// Ends both directions once the queued bytes are out; no close notification follows.
void SocketShutdown(SocketHandle socket);
// Frees the handle at once; bytes still queued are sent first.
void SocketClose(SocketHandle socket);
// The local address and port of a listening or connected socket; false for neither.
bool SocketLocalAddress(SocketHandle socket, Ipv4Address& address, std::uint16_t& port);
// Whether the handle is open.
bool SocketIsOpen(SocketHandle socket);

// The first IPv4 address of a host name through the system's resolver; none when it has
// none.
std::optional<Ipv4Address> ResolveHostName(const std::string& name);
// This machine's host name.
std::string LocalHostName();
// The IPv4 addresses of this machine's interfaces that are up (loopback included).
std::vector<Ipv4Address> LocalAddresses();

}  // namespace vcl
