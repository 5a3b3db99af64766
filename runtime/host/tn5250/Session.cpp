// The connection of the telnet terminal (Session.h).
#include "host/tn5250/Session.h"

#include <vector>

namespace kv::tn5250 {

// Connects a Screen to a telnet socket in both directions. Received chunks go through the
// receiver, which hands complete records to ProcessRecord and so to the screen; the screen's
// replies come back through OnPutGet and are framed and sent by PutGet. Without an owner the
// session holds the socket itself, otherwise the owner does. The handlers capture this session,
// and the screen must outlive it because the destructor still writes to it.
Session::Session(Screen& screen, vcl::TComponent* owner) : m_screen(screen) {
  if (owner == nullptr) {
    m_ownSocket = std::make_unique<TSocket>(nullptr);
    m_socket = m_ownSocket.get();
  } else {
    m_socket = new TSocket(owner);
  }
  m_socket->SetEvents(TEvents{evRead, evConnect, evClose});
  m_socket->OnRead() = TSocketEvent([this](vcl::TObject*, int socket) { Read(socket); });
  m_socket->OnConnect() = TSocketEvent([this](vcl::TObject*, int) { Connected(); });
  m_socket->OnClose() = TSocketEvent([this](vcl::TObject*, int) { Closed(); });
  m_socket->OnError() = TErrorEvent([this](vcl::TObject*, std::uint16_t, int, std::uint16_t) { Failed(); });
  m_screen.OnPutGet = [this] { PutGet(); };
}

Session::~Session() {
  m_screen.OnPutGet = nullptr;
  if (m_ownSocket == nullptr) {
    // The owner frees the socket; it must not call back into a session that is gone.
    m_socket->OnRead() = {};
    m_socket->OnConnect() = {};
    m_socket->OnClose() = {};
    m_socket->OnError() = {};
  }
}

void Session::Connect(const std::string& host, std::uint16_t port) {
  m_socket->SetPort(port);
  m_socket->Connect(host);
}

void Session::Connected() {
  // Bytes left from an earlier connection must not be joined to the new stream.
  m_receiver.Reset();
  Status("Connected to host server...");
}

void Session::Read(int socket) {
  // A box shown while a record is processed lets further notifications in: the loop that
  // runs already reads their data.
  if (m_reading) return Status("<busy>");
  m_reading = true;
  // Resets the flag on each way out, exceptions included; left set, it would turn away later
  // notifications as busy.
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{m_reading};
  std::vector<char> buffer(kReceiveChunk);
  for (;;) {
    const int got = m_socket->ReceiveBuf(socket, buffer.data(), kReceiveChunk);
    if (got <= 0) return;
    std::string reply;
    const std::string error = m_receiver.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)), reply,
                                              [this](std::string record) { ProcessRecord(std::move(record)); });
    // Sent before the error check, so an answer produced ahead of a faulty sequence still goes
    // out.
    if (!reply.empty()) m_socket->SendText(socket, reply);
    if (!error.empty()) {
      m_socket->SetActive(false);
      if (OnMessage) OnMessage(error);
      return;
    }
    // Processing a record may have closed the connection, so the loop checks before receiving
    // again.
    if (!m_socket->Active()) return;
  }
}

void Session::ProcessRecord(std::string record) {
  // A short record is reported and dropped before its header bytes are read.
  if (record.size() < kRecordHeader) {
    if (OnMessage) OnMessage("Invalid data !");
    return;
  }
  // The flags arrive low byte first: 40 00 gives 0x0040. The casts keep a byte such as 0x80 from
  // being sign-extended into the other half.
  m_screen.RecordFlags = static_cast<std::uint16_t>(static_cast<unsigned char>(record[7]) |
                                                    static_cast<unsigned char>(record[8]) << 8);
  m_screen.ProcessOpcode(static_cast<std::uint8_t>(record[9]));
  m_screen.ProcessDataStream(std::string_view(record).substr(kRecordHeader));
  Status("Ready");
  // Taken even when there is no handler, so errors do not pile up into a later record's message.
  const std::vector<std::string> errors = m_screen.TakeErrors();
  if (errors.empty() || !OnRecordErrors) return;
  std::string text;
  for (const std::string& e : errors) text += (text.empty() ? "" : "\n") + e;
  OnRecordErrors(text);
}

void Session::PutGet() {
  Status("Busy...");
  // A put/get reply carries the flag bytes 00 80.
  const std::uint16_t flags = m_screen.ReplyOpcode == 3 ? 0x8000 : m_screen.RecordFlags;
  const std::string wire = FrameRecord(flags, m_screen.ReplyOpcode, m_screen.InboundData);
  // On an inactive socket the reply is dropped, though the status already says busy.
  if (m_socket->Active()) m_socket->Send(wire.data(), static_cast<int>(wire.size()));
}

void Session::Closed() {
  Status("Disconnected...");
  // No answer will come any more, and a set flag would keep ReplayTypeAhead from running.
  m_screen.WaitingForHost = false;
  if (OnEnded) OnEnded(false);
}

void Session::Failed() {
  m_screen.WaitingForHost = false;
  // True marks an end by error, where Closed passes false.
  if (OnEnded) OnEnded(true);
  m_socket->SetActive(false);
}

}  // namespace kv::tn5250
