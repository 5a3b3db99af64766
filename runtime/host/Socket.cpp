// The socket component's activation, connect and listen, notifications, sends, receives
// and line reading.
#include "host/Socket.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace kv {

namespace {

const vcl::EnumName kFamilyNames[1] = {{fmInternet, "fmInternet"}};
const vcl::EnumName kPortNameNames[8] = {{poNull, "poNull"}, {poFTP, "poFTP"},   {poTELNET, "poTELNET"},
                                         {poSMTP, "poSMTP"}, {poHTTP, "poHTTP"}, {poPOP3, "poPOP3"},
                                         {poNNTP, "poNNTP"}, {poOther, "poOther"}};
const vcl::EnumName kSocketEventNames[6] = {{evRead, "evRead"},     {evWrite, "evWrite"},     {evOOB, "evOOB"},
                                            {evAccept, "evAccept"}, {evConnect, "evConnect"}, {evClose, "evClose"}};

struct PortRow {
  TPortName name;
  std::uint16_t port;
};
// poOther has no row: it stands for every port number not listed here.
constexpr PortRow kPorts[] = {{poNull, 0},  {poFTP, 21},   {poTELNET, 23}, {poSMTP, 25},
                              {poHTTP, 80}, {poPOP3, 110}, {poNNTP, 119}};
// Seven rows match the value of poOther, the last name. A new name placed before it without a row
// stops the build.
static_assert(std::size(kPorts) == poOther);

bool g_runtimeWinsock = false;
bool g_unitWinsock = false;  // the unit's own start, released by any deactivation

// Only marks the start and returns true, so the check after it in SetActive passes.
bool StartWinsock() {
  g_unitWinsock = true;
  return g_unitWinsock;
}
void StopWinsock() { g_unitWinsock = false; }

constexpr std::size_t kHostNameBuffer = 21;

}  // namespace

}  // namespace kv

namespace vcl {
KV_ENUM_TYPE(kv::TFamily, kv::kFamilyNames);
KV_ENUM_TYPE(kv::TPortName, kv::kPortNameNames);
KV_ENUM_TYPE(kv::TSocketEventKind, kv::kSocketEventNames);
}  // namespace vcl

namespace kv {

void InitRuntimeWinsock() { g_runtimeWinsock = true; }
void DoneRuntimeWinsock() { g_runtimeWinsock = false; }
bool RuntimeWinsockStarted() { return g_runtimeWinsock; }

vcl::Ipv4Address ParseDottedAddress(const std::string& text) {
  int octets[4] = {0, 0, 0, 0};
  int index = 0;
  for (char c : text) {
    if (c == '.') {
      if (++index > 3) return {0, 0, 0, 0};
    } else if (c >= '0' && c <= '9') {
      octets[index] = octets[index] * 10 + (c - '0');
      // Checked after each digit, so a long row of digits cannot overflow; the largest value
      // reached is 255 * 10 + 9 = 2559.
      if (octets[index] > 255) return {0, 0, 0, 0};
    } else {
      return {0, 0, 0, 0};
    }
  }
  return {static_cast<std::uint8_t>(octets[0]), static_cast<std::uint8_t>(octets[1]),
          static_cast<std::uint8_t>(octets[2]), static_cast<std::uint8_t>(octets[3])};
}

std::string FormatDottedAddress(vcl::Ipv4Address address) {
  return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." + std::to_string(address[2]) + "." +
         std::to_string(address[3]);
}

// Only a name lookup can come back without a value. Text that starts with a digit is taken as an
// address and not looked up, so "1host" gives 0.0.0.0.
std::optional<vcl::Ipv4Address> ResolveHost(const std::string& host) {
  if (host.empty()) return vcl::Ipv4Address{0, 0, 0, 0};
  if (host[0] >= '0' && host[0] <= '9') return ParseDottedAddress(host);
  return vcl::ResolveHostName(host);
}

std::string IpAddrOfHostName(const std::string& hostName) {
  // The buffer size counts a closing zero byte: a name of 20 characters is looked up, one of 21
  // gives an empty string.
  if (hostName.empty() || hostName.size() + 1 > kHostNameBuffer) return {};
  const auto address = ResolveHost(hostName);
  return address ? FormatDottedAddress(*address) : std::string();
}

// poOther gives no value, so SetPortName leaves the port number as it is.
std::optional<std::uint16_t> PortOfName(TPortName name) {
  for (const PortRow& row : kPorts)
    if (row.name == name) return row.port;
  return std::nullopt;
}

TPortName NameOfPort(std::uint16_t port) {
  for (const PortRow& row : kPorts)
    if (row.port == port) return row.name;
  return poOther;
}

// ---- TRunoSocket ----

const vcl::TMetaClass& TRunoSocket::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TRunoSocket, vcl::TComponent>("TRunoSocket");
  return meta;
}

TRunoSocket::TRunoSocket(vcl::TComponent* owner)
    : vcl::TComponent(owner), m_sink([this](int s, std::uint16_t event, int error) { WndProc(s, event, error); }) {}

TRunoSocket::~TRunoSocket() {
  // Deactivate closes only the component's own socket, so the accepted ones are closed separately.
  // CloseSocket takes a socket out of m_accepted, which keeps this loop from closing it again.
  Destroying();
  SetActive(false);
  for (int socket : m_accepted) vcl::SocketClose(socket);
}

void TRunoSocket::Loaded() {
  vcl::TComponent::Loaded();
  if (!m_activateAfterLoad) return;
  // Activation had to wait because Port, Server or Events may be read after Active. The flag is
  // cleared first so that this happens once.
  m_activateAfterLoad = false;
  SetActive(true);
}

void TRunoSocket::SetActive(bool v) {
  if (v == m_active) return;
  if (v && IsLoading()) {
    m_activateAfterLoad = true;
    return;
  }
  if (!v) return Deactivate();
  if (!m_winsockStarted) m_winsockStarted = StartWinsock();
  if (!m_winsockStarted) return;
  // If no socket can be created, m_active stays false and a later call tries again.
  m_handle = vcl::SocketCreate();
  if (m_handle == vcl::kInvalidSocket) return;
  m_active = true;
  // A blocking-mode socket asks for no notifications; ours never block either way.
  vcl::SocketSelect(m_handle, &m_sink, m_blockingMode ? 0 : static_cast<std::uint16_t>(m_events.Bits()));
  // Comes after m_active is set, because Listen does nothing on an inactive socket. For a client
  // it returns at once.
  Listen();
}

void TRunoSocket::Deactivate() {
  // CloseSocket may already have closed the handle and marked it invalid. No OnClose is raised
  // here, and accepted connections stay open.
  if (m_handle != vcl::kInvalidSocket) {
    vcl::SocketShutdown(m_handle);
    vcl::SocketClose(m_handle);
    m_lines.erase(m_handle);
    m_handle = vcl::kInvalidSocket;
  }
  m_winsockStarted = false;
  StopWinsock();
  m_active = false;
}

void TRunoSocket::SetEvents(TEvents v) {
  m_events = v;
  if (m_active && m_handle != vcl::kInvalidSocket)
    vcl::SocketSelect(m_handle, &m_sink, static_cast<std::uint16_t>(m_events.Bits()));
}

void TRunoSocket::SetServer(bool v) {
  m_server = v;
  if (IsLoading()) return;
  if (v) return Listen();
  // A fresh client socket in place of the listening one.
  SetActive(false);
  SetActive(true);
}

void TRunoSocket::SetPortName(TPortName v) {
  // The port of an active socket is already in use for listening or connecting, so a new name is
  // ignored until it is inactive.
  if (m_active) return;
  if (auto port = PortOfName(v)) m_port = *port;
}

void TRunoSocket::Listen() {
  // Both SetActive and SetServer call this, so it works in whichever order the two are switched
  // on.
  if (!m_active || !m_server) return;
  // IpAddr is filled in for information; the socket listens on m_listenAddress.
  if (m_ipAddr.empty()) m_ipAddr = IpAddrOfHostName(vcl::LocalHostName());
  if (const int error = vcl::SocketListen(m_handle, m_listenAddress, m_port); error != 0) DoError(m_handle, error, 0);
}

void TRunoSocket::Connect(const std::string& host) {
  SetActive(true);
  if (!m_active) return;
  // The start of a line from an earlier connection must not be joined to the new one's text.
  m_lines.erase(m_handle);
  // A failed lookup is posted as a connect notification with an error, so it takes the same way
  // through WndProc as a failure from the network.
  const auto address = ResolveHost(host);
  // A name that does not resolve is a failed connect, not a connect to 0.0.0.0.
  if (!address) return m_sink.Post(m_handle, vcl::kFdConnect, vcl::wsa::kHostNotFound);
  if (const int error = vcl::SocketConnect(m_handle, *address, m_port); error != 0) DoError(m_handle, error, 0);
}

// ---- notifications ----

void TRunoSocket::WndProc(int socket, std::uint16_t event, int error) {
  // An error notification goes to OnError instead of the event's own handler.
  if (error != 0) {
    DoError(socket, error, event);
    // A broken connection is closed like one the peer ended.
    if (event == vcl::kFdClose) DoClose(socket);
    return;
  }
  switch (event) {
    case vcl::kFdRead: return m_onRead(this, socket);
    case vcl::kFdWrite: return m_onWrite(this, socket);
    case vcl::kFdOob: return m_onOOB(this, socket);
    case vcl::kFdAccept: return DoAccept(socket);
    case vcl::kFdConnect: return DoConnect(socket);
    case vcl::kFdClose: return DoClose(socket);
    default: return;
  }
}

void TRunoSocket::DoAccept(int socket) {
  int error = 0;
  // If the waiting connection is gone again, the would-block error is dropped in DoError and no
  // event follows.
  const int accepted = vcl::SocketAccept(socket, error);
  if (accepted == vcl::kInvalidSocket) return DoError(socket, error, vcl::kFdAccept);
  // Entered before the event, so a handler that closes the socket at once also removes it, and one
  // that raises an error leaves it for the destructor to close.
  m_accepted.insert(accepted);
  m_onAccept(this, accepted);
}

void TRunoSocket::DoConnect(int socket) {
  SockAddrIn addr;
  // The local address is known only once the connection stands, so IpAddr is set before the
  // handler runs.
  GetLocalAddress(addr);
  m_ipAddr = FormatDottedAddress(addr.address);
  m_onConnect(this, socket);
}

void TRunoSocket::DoClose(int socket) {
  // The handler runs while the socket and its line buffer still exist, so it can read the last
  // lines.
  m_onClose(this, socket);
  CloseSocket(socket);
}

void TRunoSocket::CloseSocket(int socket) {
  vcl::SocketShutdown(socket);
  vcl::SocketClose(socket);
  // The system gives socket numbers out again, so text left here would turn up in a later
  // connection with the same number.
  m_lines.erase(socket);
  m_accepted.erase(socket);
  // Keeps Deactivate from closing a number that may by then belong to another socket.
  if (socket == m_handle) m_handle = vcl::kInvalidSocket;
}

void TRunoSocket::DoError(int socket, int error, std::uint16_t event) {
  // Sockets here do not block, so this code just means "not yet" and is not reported. Event 0
  // marks errors of direct calls such as listen, connect and receive.
  if (error == vcl::wsa::kWouldBlock) return;
  m_onError(this, static_cast<std::uint16_t>(error), socket, event);
}

void TRunoSocket::GetLocalAddress(SockAddrIn& addr) const {
  // Reset first, so a failed query does not leave the caller's old values in place.
  addr = SockAddrIn{};
  std::uint16_t port = 0;
  if (!vcl::SocketLocalAddress(m_handle, addr.address, port)) return;
  addr.family = 2;
  addr.port = port;
}

// ---- sending and receiving ----

int TRunoSocket::SendBuf(int socket, const void* buf, int len) {
  int error = 0;
  const int sent = vcl::SocketSend(socket, buf, len, error);
  // May be less than len; the rest is not kept here, so the caller has to send it again. After an
  // error the result is 0.
  if (sent >= 0) return sent;
  DoError(socket, error, 1);
  return 0;
}

int TRunoSocket::SendText(int socket, const std::string& text) {
  return SendBuf(socket, text.data(), static_cast<int>(text.size()));
}

// The count includes the line end: "abc" gives 5 when all of it is sent.
int TRunoSocket::SendLine(int socket, const std::string& text) { return SendText(socket, text + "\r\n"); }

// Returns 0 for an error as well as for a closed connection, also when the OnError handler raises.
// Line reading takes 0 as nothing more for now.
int TRunoSocket::ReceiveBuf(int socket, void* buf, int size) {
  try {
    int error = 0;
    const int got = vcl::SocketReceive(socket, buf, size, error);
    if (got >= 0) return got;
    DoError(socket, error, 0);
    return 0;
  } catch (...) {
    return 0;
  }
}

int TRunoSocket::ReadLine(int socket, std::string& line) {
  // Each socket has its own buffer, created on the first read, so the lines of several connections
  // do not mix.
  return TakeLine(m_lines[socket], line, m_lineLimit,
                  [this, socket](char* buffer, int size) { return ReceiveBuf(socket, buffer, size); });
}

namespace {

// Receives into the free end of the buffer; the received text ends at a NUL byte. A line end
// that closed the buffer last time may swallow one CR or LF at the start of what comes.
int FillLineBuffer(LineBuffer& state, const std::function<int(char*, int)>& receive) {
  char chunk[kLineBufferSize];
  // Limits the read to the free space, so the buffer never grows beyond kLineBufferSize.
  const int room = static_cast<int>(kLineBufferSize - state.buffer.size());
  if (room <= 0) return 0;
  const int got = receive(chunk, room);
  if (got <= 0) return 0;
  const auto* nul = static_cast<const char*>(std::memchr(chunk, '\0', static_cast<std::size_t>(got)));
  std::string_view text(chunk, nul != nullptr ? static_cast<std::size_t>(nul - chunk) : static_cast<std::size_t>(got));
  // The flag stays set until text arrives. After "abc\r" the next piece "\ndef" adds only "def";
  // otherwise the LF would count as an empty line.
  if (state.swallow && !text.empty()) {
    if (text.front() == '\r' || text.front() == '\n') text.remove_prefix(1);
    state.swallow = false;
  }
  state.buffer.append(text);
  // The number of bytes received, not of those kept, so a piece that begins with a zero byte still
  // counts as an arrival.
  return got;
}

}  // namespace

// Returns the length of the line without its end, so 0 is an empty line and -1 means no full line
// yet. A limit of 0 switches the length check off.
int TakeLine(LineBuffer& state, std::string& line, std::size_t limit, const std::function<int(char*, int)>& receive) {
  // Text put aside by an earlier call comes first, since it stood before what is in the buffer.
  line = std::move(state.carry);
  state.carry.clear();
  const auto lineEnd = [&] { return state.buffer.find_first_of("\r\n"); };
  const auto tooLong = [&] { return limit != 0 && line.size() > limit; };
  const auto noLine = [&] {
    if (tooLong()) return static_cast<int>(line.size());
    state.carry = std::move(line);  // collected text waits for the rest of its line
    line.clear();
    return -1;
  };
  // Receives only if no line end is buffered, so lines that came together are handed out one per
  // call without touching the socket.
  if (lineEnd() == std::string::npos && FillLineBuffer(state, receive) == 0) return noLine();
  std::size_t end;
  while ((end = lineEnd()) == std::string::npos) {
    // A buffer that is not full means the rest has not arrived. The text stays there, and noLine
    // puts back what was collected before it.
    if (state.buffer.size() < kLineBufferSize) return noLine();
    line += state.buffer;
    state.buffer.clear();
    // An overlong line is returned in part, without waiting for its end; what follows is read as
    // the next line.
    if (tooLong()) return static_cast<int>(line.size());
    // A long line waits for its end, however many buffers it fills.
    if (FillLineBuffer(state, receive) == 0) return noLine();
  }
  line.append(state.buffer, 0, end);
  // With "ab\r\ncd", end is 2 and skip goes from 3 to 4 over the LF. The result is "ab", and "cd"
  // stays for the next call.
  std::size_t skip = end + 1;
  if (skip < state.buffer.size()) {
    if (state.buffer[skip] == '\r' || state.buffer[skip] == '\n') ++skip;
  } else {
    // The partner of this line end (the LF of a CR LF) may still be on its way.
    state.swallow = true;
  }
  state.buffer.erase(0, skip);
  return static_cast<int>(line.size());
}

// ---- TSocket ----

const vcl::TMetaClass& TSocket::StaticClass() {
  using S = TSocket;
  // The base class publishes no properties, so a form can set only what is listed here. PortName
  // is not stored because it is another way to set Port, which is.
  static const vcl::TMetaClass meta = vcl::MetaClassOf<S, TRunoSocket>("TSocket").Props({
      vcl::Prop("Active", &S::Active, &S::SetActive),
      vcl::Prop("Events", &S::Events, &S::SetEvents),
      vcl::Prop("Server", &S::Server, &S::SetServer),
      vcl::Prop("Family", &S::Family, &S::SetFamily, vcl::Default{fmInternet}),
      vcl::Prop("IpAddr", &S::IpAddr, &S::SetIpAddr),
      vcl::Prop("Port", &S::Port, &S::SetPort),
      vcl::Prop("PortName", &S::PortName, &S::SetPortName, vcl::Stored<S>{false}),
      vcl::Prop("BlockingMode", &S::BlockingMode, &S::SetBlockingMode),
      vcl::Event("OnRead", &S::m_onRead),
      vcl::Event("OnWrite", &S::m_onWrite),
      vcl::Event("OnAccept", &S::m_onAccept),
      vcl::Event("OnConnect", &S::m_onConnect),
      vcl::Event("OnClose", &S::m_onClose),
      vcl::Event("OnOOB", &S::m_onOOB),
      vcl::Event("OnError", &S::m_onError),
  });
  return meta;
}

}  // namespace kv
