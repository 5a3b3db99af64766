// The run-time's stream socket component: TRunoSocket holds the state and does the work,
// TSocket publishes it. A client connects to a host and port, a server listens and accepts;
// every notification arrives from the message loop and goes to the owner's events, and
// socket errors go to OnError with the platform's error number, never as exceptions. The
// telnet terminal and the thin-client server make it in code; it is no class of form
// streams. The sockets themselves are vcl/Sockets.h.
//
// Activation (writing Active): while loading only remembered (Loaded repeats it); true
// makes a socket, registers Events and listens when Server is set; false shuts down and
// closes the own socket. A close notification closes the notified socket after OnClose.
//
// ReadLine keeps one line buffer per connection, so that lines of several clients of one
// server never mix. A line longer than the 1024-byte buffer is collected buffer by buffer
// until its end arrives (or it passes the line limit); none is cut into pieces.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "vcl/Classes.h"
#include "vcl/Sockets.h"

namespace kv {

enum TFamily { fmInternet };
enum TPortName { poNull, poFTP, poTELNET, poSMTP, poHTTP, poPOP3, poNNTP, poOther };
enum TSocketEventKind { evRead, evWrite, evOOB, evAccept, evConnect, evClose };
// Its bits are the notification codes (1, 2, 4 ... 32), so Bits() is the mask itself.
using TEvents = vcl::TSet<TSocketEventKind>;

using TSocketEvent = vcl::TEvent<vcl::TObject*, int>;
// Sender, error number, socket, where it arose: the notification's code, 0 for bind,
// listen, connect and receive, 1 for send.
using TErrorEvent = vcl::TEvent<vcl::TObject*, std::uint16_t, int, std::uint16_t>;

// The Internet socket address of GetLocalAddress; port in host byte order.
struct SockAddrIn {
  std::uint16_t family = 0;
  std::uint16_t port = 0;
  vcl::Ipv4Address address{};
};

inline constexpr std::size_t kLineBufferSize = 1024;

// The line reading of one connection: a CR or LF ends a line and one CR or LF right after it
// is part of that end (also when it arrives later); a NUL ends what was received with it.
struct LineBuffer {
  std::string buffer;     // received, not yet returned; at most kLineBufferSize
  std::string carry;      // a full buffer's text waiting for the rest of its line
  bool swallow = false;   // the last line end closed the buffer
};
// The next line, its length; -1 while none is whole. receive(into, room) gives the bytes
// received (0: none now). A line beyond limit (0: none) comes back as it stands.
int TakeLine(LineBuffer& state, std::string& line, std::size_t limit, const std::function<int(char*, int)>& receive);

// The run-time's start of the socket layer at program start, and its end; a flag only,
// since the sockets here need no start.
void InitRuntimeWinsock();
void DoneRuntimeWinsock();
bool RuntimeWinsockStarted();

// "10.1" gives 10.1.0.0; a fifth part, an octet above 255 or another character gives 0.
vcl::Ipv4Address ParseDottedAddress(const std::string& text);
std::string FormatDottedAddress(vcl::Ipv4Address address);
// A dotted address when the text starts with a digit, else the system's resolver; none
// when a name does not resolve (an empty text gives 0.0.0.0).
std::optional<vcl::Ipv4Address> ResolveHost(const std::string& host);
// The dotted address of a host name as Listen fills IpAddr: empty for a name that does not
// fit the 21-byte buffer of the local host name (with its terminator) or does not resolve.
std::string IpAddrOfHostName(const std::string& hostName);
// The port of a port name (poOther has none) and the name of a port.
std::optional<std::uint16_t> PortOfName(TPortName name);
TPortName NameOfPort(std::uint16_t port);

class TRunoSocket : public vcl::TComponent {
public:
  KV_CLASS(TRunoSocket)
  explicit TRunoSocket(vcl::TComponent* owner);
  ~TRunoSocket() override;

  bool Active() const { return m_active; }
  void SetActive(bool v);
  TEvents Events() const { return m_events; }
  void SetEvents(TEvents v);
  bool Server() const { return m_server; }
  void SetServer(bool v);
  TFamily Family() const { return m_family; }
  void SetFamily(TFamily v) { m_family = v; }
  const std::string& IpAddr() const { return m_ipAddr; }
  void SetIpAddr(const std::string& v) { m_ipAddr = v; }
  std::uint16_t Port() const { return m_port; }
  void SetPort(std::uint16_t v) { m_port = v; }
  TPortName PortName() const { return NameOfPort(m_port); }
  void SetPortName(TPortName v);
  bool BlockingMode() const { return m_blockingMode; }
  void SetBlockingMode(bool v) { m_blockingMode = v; }

  // Where a server binds: loopback unless its owner configures another address.
  vcl::Ipv4Address ListenAddress() const { return m_listenAddress; }
  void SetListenAddress(vcl::Ipv4Address v) { m_listenAddress = v; }

  void Connect(const std::string& host);
  int Send(const void* buf, int len) { return SendBuf(m_handle, buf, len); }
  // Queues every byte: len, or 0 after an error (OnError, Event 1).
  int SendBuf(int socket, const void* buf, int len);
  int SendText(int socket, const std::string& text);
  int SendLine(int socket, const std::string& text);
  // Up to size bytes; 0 when the peer closed, on an error (OnError, Event 0) or when a
  // handler raised.
  int ReceiveBuf(int socket, void* buf, int size);
  // The next line of the connection: its length, or -1 while no whole line is there.
  int ReadLine(int socket, std::string& line);
  // A line that grows beyond the limit comes back as it stands (0: no limit), so that a
  // peer that never ends its line cannot fill the memory.
  void SetLineLimit(std::size_t limit) { m_lineLimit = limit; }
  // Shuts a connection down and closes it, as a close notification does, without OnClose.
  void CloseSocket(int socket);
  void GetLocalAddress(SockAddrIn& addr) const;
  int Handle() const { return m_handle; }

  // Whether a notification is on its way or being handled (the telnet GUI waits on it).
  bool NotificationPending() const { return m_sink.Pending(); }
  bool InNotification() const { return m_sink.InNotification(); }

  TSocketEvent& OnRead() { return m_onRead; }
  TSocketEvent& OnWrite() { return m_onWrite; }
  TSocketEvent& OnConnect() { return m_onConnect; }
  TSocketEvent& OnAccept() { return m_onAccept; }
  TSocketEvent& OnOOB() { return m_onOOB; }
  TSocketEvent& OnClose() { return m_onClose; }
  TErrorEvent& OnError() { return m_onError; }

  void Loaded() override;

protected:
  TSocketEvent m_onRead, m_onWrite, m_onConnect, m_onAccept, m_onOOB, m_onClose;
  TErrorEvent m_onError;

private:

  void WndProc(int socket, std::uint16_t event, int error);
  void DoAccept(int socket);
  void DoConnect(int socket);
  void DoClose(int socket);
  void DoError(int socket, int error, std::uint16_t event);
  void Listen();
  void Deactivate();

  TFamily m_family = fmInternet;
  std::uint16_t m_port = 0;
  std::string m_ipAddr;
  bool m_active = false;
  bool m_blockingMode = false;
  TEvents m_events;
  bool m_server = false;
  bool m_activateAfterLoad = false;
  int m_handle = vcl::kInvalidSocket;
  bool m_winsockStarted = false;
  vcl::Ipv4Address m_listenAddress{127, 0, 0, 1};
  std::map<int, LineBuffer> m_lines;
  std::set<int> m_accepted;  // closed with the component
  std::size_t m_lineLimit = 0;
  vcl::SocketSink m_sink;
};

class TSocket : public TRunoSocket {
public:
  KV_CLASS(TSocket)
  explicit TSocket(vcl::TComponent* owner) : TRunoSocket(owner) {}
};

}  // namespace kv
