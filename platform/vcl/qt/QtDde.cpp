// DDE over QLocalSocket: the socket directory and its checks, the client conversation with
// its synchronous transactions and advise notices, and the server with its conversations.
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <vector>

#include "base/AnsiCase.h"
#include "base/Errors.h"
#include "base/Process.h"
#include "vcl/DdeMan.h"
#include "vcl/DdeWire.h"
#include "vcl/Forms.h"
#include "vcl/PrivateSockets.h"

namespace vcl {

namespace {

// Carries DDE conversations between programs of one user over local sockets, one socket file per
// service. A client connects, sends Initiate with a topic and, once that is acknowledged, runs
// transactions that block until the answer or a timeout. Data that arrives outside a transaction
// goes to onData. The server keeps one Conversation per socket, answers from a shared item table
// or its handlers, and sends changed items to the conversations that asked for them. Both ends
// collect bytes in a buffer until a whole message can be decoded.
constexpr int kDdeWaitMs = 5000;
constexpr std::size_t kDdeMaxServiceName = 64;

bool OwnedByUs(const struct stat& st) { return st.st_uid == ::getuid(); }

// Whether the peer at the other end of the socket runs as this user.
bool PeerIsUs(qintptr descriptor) { return PeerIsSameUser(descriptor); }

// Does not wait for the peer: flush hands over what the system accepts at once, the rest stays in
// the socket's own buffer, and no failure is reported.
void SendDde(QLocalSocket& socket, const DdeMessage& message) {
  const std::vector<std::uint8_t> bytes = EncodeDdeMessage(message);
  socket.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  socket.flush();
}

// Appends what the socket has and takes the whole messages off the front of buffer; a
// message that cannot be read throws.
void TakeDdeMessages(QLocalSocket& socket, std::vector<std::uint8_t>& buffer, std::deque<DdeMessage>& out) {
  const QByteArray chunk = socket.readAll();
  buffer.insert(buffer.end(), chunk.begin(), chunk.end());
  std::size_t consumed = 0;
  // With one and a half messages in buffer, the first pass moves one to out and erases its bytes;
  // the second finds no whole message and leaves the half for the next call.
  while (auto message = DecodeDdeMessage(buffer, consumed)) {
    out.push_back(std::move(*message));
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(consumed));
  }
}

bool SameDdeName(const std::string& a, const std::string& b) { return base::AnsiLowerCase(a) == base::AnsiLowerCase(b); }

}  // namespace

std::optional<std::string> DdeSocketDirectory() { return PrivateSocketDirectory("dde"); }

// Client and server both get the path here, so they meet only if they derive the same name. Gives
// nullopt for an empty name, one over 64 bytes, or when there is no private directory.
std::optional<std::string> DdeSocketPath(const std::string& service) {
  if (service.empty() || service.size() > kDdeMaxServiceName) return std::nullopt;
  auto dir = DdeSocketDirectory();
  if (!dir) return std::nullopt;
  std::string name = base::AnsiLowerCase(service);
  for (char& c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    // "My App.1" becomes "my_app_1". A slash is replaced too, so the name cannot lead out of the
    // directory.
    if (!plain) c = '_';
  }
  return *dir + "/" + name;
}

// ---- client ----

class DdeClientConversation::Impl {
public:
  explicit Impl(DdeClientConversation& owner) : m_owner(owner) {
    QObject::connect(&m_socket, &QLocalSocket::readyRead, [this] { Read(); });
    QObject::connect(&m_socket, &QLocalSocket::disconnected, [this] { Lost(); });
  }

  // Connects, then counts as open only after the server's Ack to Initiate. Until then m_open is
  // false, so a failed attempt ends in Drop without an onClose call.
  bool Open(const std::string& service, const std::string& topic) {
    const auto path = DdeSocketPath(service);
    if (!path || topic.size() > kDdeMaxName) return false;
    if (!SocketReady(*path) && !StartServer(*path)) return false;
    m_socket.connectToServer(QString::fromLocal8Bit(path->c_str()));
    // SocketReady looked at the owner of the file; this checks the process that really answered,
    // before anything is sent to it.
    if (!m_socket.waitForConnected(kDdeWaitMs) || !PeerIsUs(m_socket.socketDescriptor())) return Drop();
    auto reply = Transact({DdeMessageType::Initiate, {service, topic}});
    if (!reply || reply->type != DdeMessageType::Ack) return Drop();
    m_open = true;
    if (m_owner.onOpen) m_owner.onOpen();
    return true;
  }

  // May be called in any state. Disconnecting can already run Lost through the signal, and the
  // call at the end runs it again; m_open lets onClose fire just once.
  void Close() {
    if (m_socket.state() == QLocalSocket::ConnectedState) {
      SendDde(m_socket, {DdeMessageType::Terminate, {}});
      m_socket.disconnectFromServer();
    }
    m_socket.abort();
    Lost();
  }

  bool IsOpen() const { return m_open; }

  // Sends a message and blocks for its answer, at most kDdeWaitMs over all passes together. Gives
  // nullopt on timeout or a lost connection; a Nack is returned as a reply, so callers check the
  // type.
  std::optional<DdeMessage> Transact(const DdeMessage& message) {
    if (m_socket.state() != QLocalSocket::ConnectedState) return std::nullopt;
    SendDde(m_socket, message);
    // waitForReadyRead emits readyRead, which runs Read; the flag makes Read leave the messages
    // queued for the loop below instead of dispatching them.
    m_waiting = true;
    std::optional<DdeMessage> reply;
    QDeadlineTimer deadline(kDdeWaitMs);
    while (!reply) {
      for (auto it = m_incoming.begin(); it != m_incoming.end(); ++it) {
        // Data answers only a Request. If a Poke is waiting and Data, then Ack come in, the Data
        // is passed over and stays queued, and the Ack is taken.
        const bool answer = it->type == DdeMessageType::Ack || it->type == DdeMessageType::Nack ||
                            (message.type == DdeMessageType::Request && it->type == DdeMessageType::Data);
        if (!answer) continue;
        reply = std::move(*it);
        m_incoming.erase(it);
        break;
      }
      if (reply || deadline.hasExpired() || m_socket.state() != QLocalSocket::ConnectedState) break;
      // The time left can reach 0 after the check above, so at least 1 ms is asked for.
      if (!m_socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) break;
      Take();
    }
    m_waiting = false;
    // Queued, so the caller has its reply before onData runs for notices that came in meanwhile.
    // With m_socket as context, the call is dropped if the socket is gone by then.
    if (!m_incoming.empty()) QMetaObject::invokeMethod(&m_socket, [this] { Dispatch(); }, Qt::QueuedConnection);
    return reply;
  }

  bool Send(const DdeMessage& message) {
    if (m_socket.state() != QLocalSocket::ConnectedState) return false;
    SendDde(m_socket, message);
    return true;
  }

private:
  static bool SocketReady(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a symbolic link at this path is not taken for a socket.
    return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && OwnedByUs(st);
  }

  // The service does not answer: its program, when one is named, may bring it up.
  bool StartServer(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !OwnedByUs(st)) return false;  // someone else's socket
    if (m_owner.serviceApplication.empty()) return false;
    if (!base::WinExec(m_owner.serviceApplication, 1).Started()) return false;
    // Looks every 20 ms for up to 5 seconds until the started program has made its socket. The
    // thread sleeps meanwhile and handles no events.
    QDeadlineTimer deadline(kDdeWaitMs);
    while (!SocketReady(path)) {
      if (deadline.hasExpired()) return false;
      QThread::msleep(20);
    }
    return true;
  }

  // Returns false so that Open can end with it directly.
  bool Drop() {
    m_socket.abort();
    m_buffer.clear();
    m_incoming.clear();
    return false;
  }

  void Take() {
    try {
      TakeDdeMessages(m_socket, m_buffer, m_incoming);
    } catch (const base::FormatError&) {
      m_socket.abort();  // a server that sends garbage loses the conversation
    }
  }

  void Read() {
    Take();
    if (!m_waiting) Dispatch();
  }

  // Each message leaves the queue before its handler runs, and the conditions are tested again
  // after it, so onData may itself start a transaction or close the conversation. Types other than
  // Data are dropped, such as an Ack that came after its transaction timed out.
  void Dispatch() {
    while (!m_waiting && !m_incoming.empty()) {
      DdeMessage message = std::move(m_incoming.front());
      m_incoming.pop_front();
      if (message.type == DdeMessageType::Data && m_owner.onData) m_owner.onData(message.fields[0], message.fields[1]);
    }
  }

  void Lost() {
    m_buffer.clear();
    m_incoming.clear();
    if (!m_open) return;
    // Cleared before the handler runs, so an onClose that calls Close does not come back here a
    // second time.
    m_open = false;
    if (m_owner.onClose) m_owner.onClose();
  }

  DdeClientConversation& m_owner;
  QLocalSocket m_socket;
  std::vector<std::uint8_t> m_buffer;
  std::deque<DdeMessage> m_incoming;
  bool m_open = false;
  // True while Transact waits; holds back Dispatch.
  bool m_waiting = false;
};

DdeClientConversation::DdeClientConversation() {
  Application().Initialize();
  m_impl = std::make_unique<Impl>(*this);
}
DdeClientConversation::~DdeClientConversation() {
  // The owner is being destroyed, so it is not told of this close. Closing here also ends the
  // connection while the members that Lost touches still exist.
  onClose = nullptr;
  m_impl->Close();
}

// An earlier conversation is closed first, which calls onClose if it was open.
bool DdeClientConversation::Open(const std::string& service, const std::string& topic) {
  m_impl->Close();
  return m_impl->Open(service, topic);
}
void DdeClientConversation::Close() { m_impl->Close(); }
bool DdeClientConversation::IsOpen() const { return m_impl->IsOpen(); }

// A Nack, a timeout and a closed conversation all give nullopt; an item with empty data gives an
// empty string.
std::optional<std::string> DdeClientConversation::Request(const std::string& item) {
  if (!IsOpen()) return std::nullopt;
  auto reply = m_impl->Transact({DdeMessageType::Request, {item}});
  if (!reply || reply->type != DdeMessageType::Data) return std::nullopt;
  return reply->fields[1];
}

// An Ack means the server will send the item at each later SetItem; those values arrive through
// onData.
bool DdeClientConversation::Advise(const std::string& item) {
  if (!IsOpen()) return false;
  auto reply = m_impl->Transact({DdeMessageType::Advise, {item}});
  return reply && reply->type == DdeMessageType::Ack;
}

bool DdeClientConversation::Poke(const std::string& item, const std::string& data) {
  // Counts 4 for each field and 1 for the message: an item of 3 bytes with 10 of data makes 4 + 3
  // + 4 + 10 + 1 = 22.
  if (!IsOpen() || 4 + item.size() + 4 + data.size() + 1 > kDdeMaxMessage) return false;
  auto reply = m_impl->Transact({DdeMessageType::Poke, {item, data}});
  return reply && reply->type == DdeMessageType::Ack;
}

// True says only that the message was handed to the socket, not that the server carried it out.
bool DdeClientConversation::Execute(const std::string& macro) {
  if (!IsOpen() || 4 + macro.size() + 1 > kDdeMaxMessage) return false;
  return m_impl->Send({DdeMessageType::Execute, {macro}});
}

// ---- server ----

class DdeServer::Impl {
public:
  explicit Impl(DdeServer& owner) : m_owner(owner) {
    QObject::connect(&m_server, &QLocalServer::newConnection, [this] { Accept(); });
  }
  ~Impl() {
    // Deleting a socket may report its end: nothing may hear it now.
    auto conversations = std::move(m_conversations);
    // A moved-from map need not be empty, so it is cleared to make sure.
    m_conversations.clear();
    for (auto& [socket, conversation] : conversations) {
      QObject::disconnect(socket, nullptr, nullptr, nullptr);
      delete socket;
    }
  }

  // Fails if the path belongs to another user, is no socket, or a server there accepts a
  // connection within 200 ms. A dead server's file has to go first, as listening fails while the
  // name is taken.
  bool Listen(const std::string& service) {
    const auto path = DdeSocketPath(service);
    if (!path) return false;
    struct stat st {};
    if (::lstat(path->c_str(), &st) == 0) {
      if (!OwnedByUs(st) || !S_ISSOCK(st.st_mode)) return false;
      QLocalSocket probe;
      probe.connectToServer(QString::fromLocal8Bit(path->c_str()));
      if (probe.waitForConnected(200)) return false;  // served already
      ::unlink(path->c_str());  // left by a server that died
    }
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    return m_server.listen(QString::fromLocal8Bit(path->c_str()));
  }

  // Stores under lower-case keys and notifies even if the value is the same. After
  // SetItem("Prices", "Gold", "5"), a client on topic "prices" that advised "GOLD" gets "Gold" and
  // "5", spelled as in this call.
  void SetItem(const std::string& topic, const std::string& item, const std::string& data) {
    m_items[{base::AnsiLowerCase(topic), base::AnsiLowerCase(item)}] = data;
    for (auto& [socket, conversation] : m_conversations)
      if (SameDdeName(conversation.topic, topic) && conversation.advised.count(base::AnsiLowerCase(item)))
        SendDde(*socket, {DdeMessageType::Data, {item, data}});
  }

  std::optional<std::string> Item(const std::string& topic, const std::string& item) const {
    auto found = m_items.find({base::AnsiLowerCase(topic), base::AnsiLowerCase(item)});
    if (found == m_items.end()) return std::nullopt;
    return found->second;
  }

  // Kept as given and compared without case; an Initiate for a topic not in here gets a Nack.
  std::set<std::string> topics;
  int Conversations() const { return static_cast<int>(m_conversations.size()); }

private:
  // One client's state: bytes of a message still incomplete, the topic agreed at Initiate, and the
  // lower-case names of the items it wants sent.
  struct Conversation {
    std::vector<std::uint8_t> buffer;
    std::string topic;
    bool open = false;
    std::set<std::string> advised;
  };

  void Accept() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
      if (!PeerIsUs(socket->socketDescriptor())) {
        socket->abort();
        socket->deleteLater();
        continue;
      }
      // Makes the entry before the signals are connected, since Read ignores a socket without one.
      m_conversations[socket];
      QObject::connect(socket, &QLocalSocket::readyRead, [this, socket] { Read(socket); });
      QObject::connect(socket, &QLocalSocket::disconnected, [this, socket] { Gone(socket); });
    }
  }

  void Read(QLocalSocket* socket) {
    auto found = m_conversations.find(socket);
    if (found == m_conversations.end()) return;
    std::deque<DdeMessage> messages;
    try {
      TakeDdeMessages(*socket, found->second.buffer, messages);
    } catch (const base::FormatError&) {
      return socket->abort();
    }
    for (const DdeMessage& message : messages) {
      // Answering a message, a Terminate for instance, can end in Gone, which erases the
      // conversation. The socket itself is only deleted later, so the pointer still serves as a
      // key here.
      if (!m_conversations.count(socket)) return;
      Answer(*socket, m_conversations[socket], message);
    }
  }

  // Initiate and Terminate are handled in any state; everything else needs an open conversation
  // and gets a Nack without one.
  void Answer(QLocalSocket& socket, Conversation& c, const DdeMessage& m) {
    auto ack = [&](bool ok) { SendDde(socket, {ok ? DdeMessageType::Ack : DdeMessageType::Nack, {}}); };
    if (m.type == DdeMessageType::Initiate) {
      const bool known = std::any_of(topics.begin(), topics.end(), [&](const std::string& t) { return SameDdeName(t, m.fields[1]); });
      if (known && !c.open) {
        c.open = true;
        c.topic = m.fields[1];
        if (m_owner.onConnect) m_owner.onConnect(c.topic);
      }
      return ack(known);
    }
    if (m.type == DdeMessageType::Terminate) return socket.disconnectFromServer();
    if (!c.open) return ack(false);
    switch (m.type) {
      case DdeMessageType::Request: {
        const auto value = Item(c.topic, m.fields[0]);
        if (!value) return ack(false);
        return SendDde(socket, {DdeMessageType::Data, {m.fields[0], *value}});
      }
      case DdeMessageType::Advise:
        c.advised.insert(base::AnsiLowerCase(m.fields[0]));
        return ack(true);
      case DdeMessageType::Unadvise:
        c.advised.erase(base::AnsiLowerCase(m.fields[0]));
        return ack(true);
      case DdeMessageType::Poke: {
        // A copy, because c refers into the map and its entry may be erased while onPoke runs.
        const std::string topic = c.topic;
        bool taken = true;
        // With a handler, its result decides between Ack and Nack and nothing is stored here.
        // Without one the value is stored, and a poking client that advised the item gets the Data
        // before its Ack.
        if (m_owner.onPoke) taken = m_owner.onPoke(topic, m.fields[0], m.fields[1]);
        else SetItem(topic, m.fields[0], m.fields[1]);
        return ack(taken);
      }
      case DdeMessageType::Execute:
        // The client does not wait, so no answer goes back; the text is the handler's alone.
        if (m_owner.onExecute) m_owner.onExecute(c.topic, m.fields[0]);
        return;
      default: return ack(false);
    }
  }

  // Copies what onDisconnect needs, then erases the entry, so the handler already sees the lower
  // count in Conversations. The socket is deleted later because this runs inside its own signal.
  void Gone(QLocalSocket* socket) {
    auto found = m_conversations.find(socket);
    if (found == m_conversations.end()) return;
    const bool wasOpen = found->second.open;
    const std::string topic = found->second.topic;
    m_conversations.erase(found);
    socket->deleteLater();
    if (wasOpen && m_owner.onDisconnect) m_owner.onDisconnect(topic);
  }

  DdeServer& m_owner;
  QLocalServer m_server;
  std::map<QLocalSocket*, Conversation> m_conversations;
  // Keyed by topic and item, both in lower case; shared by all conversations and kept when they
  // end.
  std::map<std::pair<std::string, std::string>, std::string> m_items;
};

DdeServer::DdeServer() {
  Application().Initialize();
  m_impl = std::make_unique<Impl>(*this);
}
DdeServer::~DdeServer() = default;
bool DdeServer::Listen(const std::string& service) { return m_impl->Listen(service); }
void DdeServer::AddTopic(const std::string& topic) { m_impl->topics.insert(topic); }
void DdeServer::SetItem(const std::string& topic, const std::string& item, const std::string& data) {
  m_impl->SetItem(topic, item, data);
}
std::optional<std::string> DdeServer::Item(const std::string& topic, const std::string& item) const {
  return m_impl->Item(topic, item);
}
int DdeServer::Conversations() const { return m_impl->Conversations(); }

}  // namespace vcl
