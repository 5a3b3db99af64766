// The stream sockets of vcl/Sockets.h over QTcpSocket and QTcpServer: a table of handles,
// Qt's socket signals turned into notifications posted to the sinks, and Qt's socket errors
// turned into the platform's error numbers.
#include <QCoreApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <map>
#include <memory>

#include "vcl/Forms.h"
#include "vcl/Sockets.h"

namespace vcl {

class SocketSink::Impl : public QObject {
public:
  explicit Impl(Handler h) : handler(std::move(h)) {}
  Handler handler;
  int pending = 0;
  int depth = 0;  // handlers running; more than one when one pumps messages
};

namespace {

// Bytes a closed socket may still send before it is dropped, and for how long.
constexpr int kSocketLingerMs = 10000;
// What a socket takes from the system before it is read; the rest waits there, so a peer
// that sends without end cannot fill the memory.
constexpr qint64 kSocketReadBuffer = 4 << 20;

struct SocketEntry {
  SocketHandle handle = kInvalidSocket;
  QPointer<SocketSink::Impl> sink;
  std::uint16_t mask = 0;
  std::unique_ptr<QTcpSocket> tcp;
  std::unique_ptr<QTcpServer> server;
  bool connecting = false;
  bool readPosted = false;
  bool peerClosed = false;
  bool shutDown = false;
  int brokenError = 0;  // the error of a connection that broke
};

std::map<SocketHandle, std::unique_ptr<SocketEntry>>& SocketTable() {
  static auto* table = new std::map<SocketHandle, std::unique_ptr<SocketEntry>>;
  return *table;
}

SocketHandle g_nextSocketHandle = 100;

SocketEntry* FindSocket(SocketHandle handle) {
  auto it = SocketTable().find(handle);
  return it == SocketTable().end() ? nullptr : it->second.get();
}

QHostAddress AddressToQt(Ipv4Address a) {
  return QHostAddress(static_cast<quint32>(a[0]) << 24 | static_cast<quint32>(a[1]) << 16 |
                      static_cast<quint32>(a[2]) << 8 | a[3]);
}

Ipv4Address AddressFromQt(const QHostAddress& address) {
  bool ok = false;
  const quint32 v = address.toIPv4Address(&ok);
  if (!ok) return {0, 0, 0, 0};
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v)};
}

int SocketErrorNumber(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return wsa::kConnRefused;
    case QAbstractSocket::RemoteHostClosedError: return 0;
    case QAbstractSocket::HostNotFoundError: return wsa::kHostNotFound;
    case QAbstractSocket::SocketAccessError: return wsa::kAccess;
    case QAbstractSocket::SocketTimeoutError: return wsa::kTimedOut;
    case QAbstractSocket::NetworkError: return wsa::kNetUnreach;
    case QAbstractSocket::AddressInUseError: return wsa::kAddrInUse;
    case QAbstractSocket::SocketAddressNotAvailableError: return wsa::kAddrNotAvail;
    default: return wsa::kConnReset;
  }
}

// Posts the notification when the socket is registered for it; it is delivered only while
// the socket is still open then.
void NotifySocket(SocketEntry& entry, std::uint16_t event, int error) {
  if ((entry.mask & event) == 0 || entry.sink.isNull()) return;
  entry.sink->pending++;
  if (event == kFdRead) entry.readPosted = true;
  const SocketHandle handle = entry.handle;
  QPointer<SocketSink::Impl> sink = entry.sink;
  QMetaObject::invokeMethod(
      sink.data(),
      [sink, handle, event, error] {
        sink->pending--;
        SocketEntry* now = FindSocket(handle);
        if (now == nullptr || now->sink.data() != sink.data()) return;
        if (event == kFdRead) now->readPosted = false;
        sink->depth++;
        CallHandler([&] { sink->handler(handle, event, error); });
        if (!sink.isNull()) sink->depth--;
      },
      Qt::QueuedConnection);
}

void PostReadWhenWaiting(SocketEntry& entry) {
  if (!entry.readPosted && entry.tcp && entry.tcp->bytesAvailable() > 0) NotifySocket(entry, kFdRead, 0);
}

void WireClientSocket(SocketEntry& entry) {
  QTcpSocket* tcp = entry.tcp.get();
  const SocketHandle handle = entry.handle;
  QObject::connect(tcp, &QTcpSocket::connected, tcp, [handle] {
    SocketEntry* e = FindSocket(handle);
    if (e == nullptr || !e->connecting) return;
    e->connecting = false;
    NotifySocket(*e, kFdConnect, 0);
    NotifySocket(*e, kFdWrite, 0);
  });
  QObject::connect(tcp, &QTcpSocket::readyRead, tcp, [handle] {
    if (SocketEntry* e = FindSocket(handle)) PostReadWhenWaiting(*e);
  });
  QObject::connect(tcp, &QTcpSocket::errorOccurred, tcp, [handle](QAbstractSocket::SocketError error) {
    SocketEntry* e = FindSocket(handle);
    if (e == nullptr) return;
    if (e->connecting) {
      e->connecting = false;
      NotifySocket(*e, kFdConnect, SocketErrorNumber(error));
      return;
    }
    const int number = SocketErrorNumber(error);
    if (number == 0 || e->peerClosed || e->shutDown) return;  // the disconnect reports it
    e->peerClosed = true;
    e->brokenError = number;
    NotifySocket(*e, kFdClose, number);
  });
  QObject::connect(tcp, &QTcpSocket::disconnected, tcp, [handle] {
    SocketEntry* e = FindSocket(handle);
    if (e == nullptr || e->peerClosed || e->shutDown) return;
    e->peerClosed = true;
    NotifySocket(*e, kFdClose, 0);
  });
}

// A socket that is closed from this side stays until its queued bytes are out.
void LingerSocket(std::unique_ptr<QTcpSocket> tcp) {
  if (!tcp) return;
  QObject::disconnect(tcp.get(), nullptr, nullptr, nullptr);
  const bool open = tcp->state() == QAbstractSocket::ConnectedState || tcp->state() == QAbstractSocket::ClosingState;
  if (!open || tcp->bytesToWrite() == 0) {
    tcp->abort();
    tcp.release()->deleteLater();
    return;
  }
  QTcpSocket* raw = tcp.release();
  QObject::connect(raw, &QTcpSocket::disconnected, raw, &QObject::deleteLater);
  QObject::connect(raw, &QTcpSocket::errorOccurred, raw, &QObject::deleteLater);
  QTimer::singleShot(kSocketLingerMs, raw, [raw] {
    raw->abort();
    raw->deleteLater();
  });
  raw->disconnectFromHost();
}

}  // namespace

SocketSink::SocketSink(Handler handler) : m_impl(std::make_unique<Impl>(std::move(handler))) {
  Application().Initialize();
}

SocketSink::~SocketSink() = default;

bool SocketSink::Pending() const { return m_impl->pending > 0; }
bool SocketSink::InNotification() const { return m_impl->depth > 0; }

void SocketSink::Post(SocketHandle socket, std::uint16_t event, int error) {
  Impl* impl = m_impl.get();
  impl->pending++;
  QPointer<Impl> sink = impl;
  QMetaObject::invokeMethod(
      impl,
      [sink, socket, event, error] {
        sink->pending--;
        sink->depth++;
        CallHandler([&] { sink->handler(socket, event, error); });
        if (!sink.isNull()) sink->depth--;
      },
      Qt::QueuedConnection);
}

SocketHandle SocketCreate() {
  Application().Initialize();
  auto entry = std::make_unique<SocketEntry>();
  entry->handle = g_nextSocketHandle++;
  const SocketHandle handle = entry->handle;
  SocketTable().emplace(handle, std::move(entry));
  return handle;
}

void SocketSelect(SocketHandle socket, SocketSink* sink, std::uint16_t mask) {
  SocketEntry* e = FindSocket(socket);
  if (e == nullptr) return;
  e->sink = sink != nullptr ? &sink->Internal() : nullptr;
  e->mask = mask;
  PostReadWhenWaiting(*e);
}

int SocketListen(SocketHandle socket, Ipv4Address address, std::uint16_t port) {
  SocketEntry* e = FindSocket(socket);
  if (e == nullptr) return wsa::kNotSocket;
  if (e->tcp || e->server) return wsa::kAddrInUse;  // EINVAL in the platform's words; bound already
  auto server = std::make_unique<QTcpServer>();
  if (!server->listen(AddressToQt(address), port)) return SocketErrorNumber(server->serverError());
  const SocketHandle handle = e->handle;
  QObject::connect(server.get(), &QTcpServer::newConnection, server.get(), [handle] {
    if (SocketEntry* l = FindSocket(handle)) NotifySocket(*l, kFdAccept, 0);
  });
  e->server = std::move(server);
  return 0;
}

int SocketConnect(SocketHandle socket, Ipv4Address address, std::uint16_t port) {
  SocketEntry* e = FindSocket(socket);
  if (e == nullptr) return wsa::kNotSocket;
  if (e->server || e->tcp) return wsa::kAddrInUse;
  if (address == Ipv4Address{0, 0, 0, 0}) return wsa::kAddrNotAvail;
  e->tcp = std::make_unique<QTcpSocket>();
  e->tcp->setReadBufferSize(kSocketReadBuffer);
  e->connecting = true;
  WireClientSocket(*e);
  e->tcp->connectToHost(AddressToQt(address), port);
  return wsa::kWouldBlock;
}

SocketHandle SocketAccept(SocketHandle listening, int& error) {
  SocketEntry* l = FindSocket(listening);
  if (l == nullptr || !l->server) {
    error = wsa::kNotSocket;
    return kInvalidSocket;
  }
  QTcpSocket* next = l->server->nextPendingConnection();
  if (next == nullptr) {
    error = wsa::kWouldBlock;
    return kInvalidSocket;
  }
  next->setParent(nullptr);
  next->setReadBufferSize(kSocketReadBuffer);
  const SocketHandle accepted = SocketCreate();
  SocketEntry* e = FindSocket(accepted);
  e->tcp.reset(next);
  e->sink = l->sink;
  e->mask = l->mask;
  WireClientSocket(*e);
  NotifySocket(*e, kFdWrite, 0);
  PostReadWhenWaiting(*e);
  if (next->state() != QAbstractSocket::ConnectedState) {
    e->peerClosed = true;
    NotifySocket(*e, kFdClose, 0);
  }
  error = 0;
  return accepted;
}

int SocketSend(SocketHandle socket, const void* data, int len, int& error) {
  SocketEntry* e = FindSocket(socket);
  if (e == nullptr) {
    error = wsa::kNotSocket;
    return -1;
  }
  // While a connect is under way the bytes wait for it.
  const bool open = e->connecting || (e->tcp && e->tcp->state() == QAbstractSocket::ConnectedState);
  if (!e->tcp || e->shutDown || !open) {
    error = e->peerClosed ? (e->brokenError != 0 ? e->brokenError : wsa::kConnReset) : wsa::kNotConn;
    return -1;
  }
  if (len <= 0) return 0;
  if (e->tcp->write(static_cast<const char*>(data), len) != len) {
    error = wsa::kConnReset;
    return -1;
  }
  return len;
}

int SocketReceive(SocketHandle socket, void* buffer, int size, int& error) {
  SocketEntry* e = FindSocket(socket);
  if (e == nullptr) {
    error = wsa::kNotSocket;
    return -1;
  }
  if (!e->tcp || e->connecting) {
    error = wsa::kNotConn;
    return -1;
  }
  if (size <= 0) return 0;
  const qint64 got = e->tcp->read(static_cast<char*>(buffer), size);
  if (got > 0) {
    PostReadWhenWaiting(*e);
    return static_cast<int>(got);
  }
  if (e->brokenError != 0) {
    error = e->brokenError;
    return -1;
  }
  if (e->peerClosed || e->tcp->state() != QAbstractSocket::ConnectedState) return 0;
  error = wsa::kWouldBlock;
  return -1;
}

void SocketShutdown(SocketHandle socket) {
  SocketEntry* e = FindSocket(socket);
  if (e == nullptr) return;
  e->shutDown = true;
  if (e->tcp && e->tcp->state() == QAbstractSocket::ConnectedState) e->tcp->disconnectFromHost();
  if (e->server) e->server->close();
}

void SocketClose(SocketHandle socket) {
  auto it = SocketTable().find(socket);
  if (it == SocketTable().end()) return;
  std::unique_ptr<SocketEntry> entry = std::move(it->second);
  SocketTable().erase(it);
  LingerSocket(std::move(entry->tcp));
  if (entry->server) entry->server->close();
}

bool SocketLocalAddress(SocketHandle socket, Ipv4Address& address, std::uint16_t& port) {
  SocketEntry* e = FindSocket(socket);
  if (e == nullptr) return false;
  if (e->server) {
    address = AddressFromQt(e->server->serverAddress());
    port = e->server->serverPort();
    return true;
  }
  if (e->tcp && e->tcp->state() == QAbstractSocket::ConnectedState) {
    address = AddressFromQt(e->tcp->localAddress());
    port = e->tcp->localPort();
    return true;
  }
  return false;
}

bool SocketIsOpen(SocketHandle socket) { return FindSocket(socket) != nullptr; }

std::optional<Ipv4Address> ResolveHostName(const std::string& name) {
  if (name.empty()) return std::nullopt;
  const QHostInfo info = QHostInfo::fromName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  for (const QHostAddress& a : info.addresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol) return AddressFromQt(a);
  return std::nullopt;
}

std::string LocalHostName() { return QHostInfo::localHostName().toStdString(); }

std::vector<Ipv4Address> LocalAddresses() {
  std::vector<Ipv4Address> out;
  for (const QHostAddress& a : QNetworkInterface::allAddresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol) out.push_back(AddressFromQt(a));
  return out;
}

}  // namespace vcl
