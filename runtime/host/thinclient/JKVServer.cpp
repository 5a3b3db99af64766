// The thin-client server: activation, greeting, the token check, the request queue, the
// replies, and the commands of Order.
#include "host/thinclient/JKVServer.h"

#include <iostream>

#include "base/AnsiCase.h"
#include "base/NumberText.h"
#include "base/RunSettings.h"
#include "controls/TextList.h"
#include "core/Finder.h"
#include "core/InstallationLogin.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "host/thinclient/ModelText.h"
#include "host/thinclient/ReceiveModel.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/WindowCapture.h"

namespace kv {

namespace {

// Accepts clients on one listening socket and turns what they send into requests that are answered
// one after another. The listener's notifications greet a connection, check its token line and
// queue its lines; ServeQueue then passes each request to OnRequest and returns SendData. Order
// works beside this: it looks up components by name and sends an image, writes a model into a text
// list or applies event lines. A handler may switch the server off at any time, so m_active and
// m_listener are tested again after calls that can run one.
const TEvents kAllSocketEvents{evRead, evWrite, evOOB, evAccept, evConnect, evClose};

// Shortens text by the token it returns. Callers take their tokens in separate statements, since
// the order of the calls decides which argument each one gets.
std::string NextToken(std::string& text) {
  std::string token;
  CutNextToken(text, token);
  return token;
}

vcl::TStrings* LinesOfTextList(vcl::TComponent& c) {
  if (auto* memo = dynamic_cast<vcl::TMemo*>(&c)) return memo->Lines();
  if (auto* list = dynamic_cast<TTextList*>(&c)) return list->Lines();
  return nullptr;
}

// Without a setting only programs on the same machine can connect. A name that cannot be resolved
// is an error and does not fall back to loopback.
vcl::Ipv4Address ListenAddress() {
  const std::string configured = base::ThinClientListen();
  if (configured.empty()) return {127, 0, 0, 1};
  const auto address = ResolveHost(configured);
  if (!address)
    throw RuntimeError("jKVServer: die Adresse \"" + configured + "\" (kvwin32.cfg, [THINCLIENT] LISTEN) ist unbekannt");
  return *address;
}

// The byte order is fixed by the shifts, whatever the machine: 300 gives 2C 01 00 00.
std::string LittleEndian32(std::uint32_t n) {
  return {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF), static_cast<char>((n >> 16) & 0xFF),
          static_cast<char>((n >> 24) & 0xFF)};
}

}  // namespace

const vcl::TMetaClass& TjKVServer::StaticClass() {
  using S = TjKVServer;
  // Active, the request and reply lists and Order are run-time state and therefore not stored with
  // the form.
  static const vcl::TMetaClass meta = vcl::MetaClassOf<S, vcl::TComponent>("TjKVServer").Props({
      vcl::Prop("Active", &S::Active, &S::SetActive, vcl::Stored<S>{false}),
      vcl::Prop("Port", &S::Port, &S::SetPort, vcl::Default{0}),
      vcl::Event("OnRequest", &S::m_onRequest),
      vcl::Prop("RequestData", &S::RequestData, &S::SetRequestData, vcl::Stored<S>{false}),
      vcl::Prop("SendData", &S::SendData, &S::SetSendData, vcl::Stored<S>{false}),
      vcl::Prop("Order", &S::Order, &S::SetOrder, vcl::Stored<S>{false}),
      vcl::Prop("DataName", &S::DataName, &S::SetDataName),
      vcl::Prop("DataURL", &S::DataURL, &S::SetDataURL),
      vcl::Prop("CharSet", &S::CharSet, &S::SetCharSet),
      vcl::Prop("Fonts", &S::Fonts, &S::SetFonts),
  });
  return meta;
}

TjKVServer::TjKVServer(vcl::TComponent* owner)
    : vcl::TComponent(owner),
      m_requestData(std::make_unique<vcl::TStringList>()),
      m_sendData(std::make_unique<vcl::TStringList>()),
      m_charSet(std::make_unique<vcl::TStringList>()),
      m_fonts(std::make_unique<vcl::TStringList>()) {
  // Defaults from Windows font names to Java's logical fonts; SetFonts replaces the whole list.
  m_fonts->Add("Arial=SansSerif");
  m_fonts->Add("Courier New=Monospaced");
}

TjKVServer::~TjKVServer() {
  Destroying();
  // The sockets go here, while the queue and the connection map that their notifications use still
  // exist.
  m_push.reset();
  m_listener.reset();
  m_retired.clear();
}

void TjKVServer::SetActive(bool v) {
  if (IsDesigning() && v) throw RuntimeError(kThinClientDesignTime);
  if (v == m_active) return;
  if (!v) {
    // From within one of its own notifications the socket only closes and falls silent; it
    // goes, with the connections it accepted, at the next activation or with the server.
    if (m_listener) {
      // Cleared before closing, so that the close does not call back into this object.
      for (TSocketEvent* event : {&m_listener->OnRead(), &m_listener->OnWrite(), &m_listener->OnClose()}) event->Clear();
      m_listener->SetActive(false);
    }
    if (m_listener) m_retired.push_back(std::move(m_listener));
    // Requests still waiting are dropped without a reply.
    m_queue.clear();
    m_connections.clear();
    m_active = false;
    return;
  }
  // Token and address are checked before anything is changed, so a failure leaves the server
  // inactive and its lists as they were.
  std::string token = ReadInstallationLogin().thinClientToken;
  if (token.size() < thinclient::kMinTokenLength) throw RuntimeError(kThinClientNoToken);
  const vcl::Ipv4Address address = ListenAddress();
  m_requestData->Clear();
  m_sendData->Clear();
  // SetCharSet alone does not touch the tables; they are read from the list at activation.
  thinclient::ReadCharSet(*m_charSet, m_tables);

  // Those retired earlier go now, unless one of them is the caller's notification.
  std::erase_if(m_retired, [](const std::unique_ptr<TSocket>& s) { return !s->InNotification(); });
  // Held locally until the port is open: if opening fails, the exception destroys it and
  // m_listener stays empty.
  auto listener = std::make_unique<TSocket>(nullptr);
  listener->SetPort(static_cast<std::uint16_t>(m_port));
  listener->SetEvents(kAllSocketEvents);
  listener->SetListenAddress(address);
  listener->SetLineLimit(thinclient::kMaxRequestBytes);
  listener->OnWrite() = TSocketEvent([this](vcl::TObject* s, int socket) { SendGreeting(s, socket); });
  listener->OnRead() = TSocketEvent([this](vcl::TObject* s, int socket) { ReadRequest(s, socket); });
  listener->OnClose() = TSocketEvent([this](vcl::TObject* s, int socket) { ForgetConnection(s, socket); });
  int failure = 0;
  // The handler refers to a local variable, so it must be removed before this method returns.
  listener->OnError() = TErrorEvent([&failure](vcl::TObject*, std::uint16_t error, int, std::uint16_t) { failure = error; });
  listener->SetServer(true);
  listener->SetActive(true);
  if (failure != 0 || !listener->Active())
    throw RuntimeError("jKVServer: Port " + std::to_string(m_port) + " kann nicht geöffnet werden (Fehler " +
                       std::to_string(failure) + ")");
  // Later socket errors (a client gone before its reply) end only that client's reply.
  listener->OnError().Clear();
  m_token = std::move(token);
  m_listener = std::move(listener);
  m_active = true;
}

std::uint16_t TjKVServer::ListeningPort() const {
  if (!m_listener) return 0;
  SockAddrIn addr;
  m_listener->GetLocalAddress(addr);
  return addr.port;
}

// ---- connections and requests ----

void TjKVServer::SendGreeting(vcl::TObject*, int socket) {
  if (!m_listener) return;
  // A record that exists is kept, so a further write notification does not take back an
  // authorisation.
  m_connections.try_emplace(socket);
  m_listener->SendLine(socket, "jKVServer");
}

// The authorisation goes with the record: a later connection under the same socket number has to
// give the token again.
void TjKVServer::ForgetConnection(vcl::TObject*, int socket) { m_connections.erase(socket); }

void TjKVServer::Refuse(int socket, const char* why) {
  // The line names the connection and the reason, never what the client sent.
  std::clog << "jKVServer: Verbindung " << socket << " geschlossen: " << why << '\n';
  m_connections.erase(socket);
  m_listener->CloseSocket(socket);
}

void TjKVServer::ReadRequest(vcl::TObject*, int socket) {
  if (!m_listener) return;
  // A socket without a record gets a new one here, which starts unauthorised.
  Connection& connection = m_connections[socket];
  Request request;
  request.connection = socket;
  std::size_t bytes = 0;
  std::string line;
  while (m_listener && m_listener->ReadLine(socket, line) >= 0) {
    if (!connection.authorised) {
      if (!thinclient::IsAuthLine(line, m_token)) return Refuse(socket, "ohne gültigen Zugangsschlüssel");
      connection.authorised = true;
      // The token line is not part of the request, but lines that arrived together with it are.
      continue;
    }
    // The two bytes are the line's CR LF: a line of 10 characters counts as 12. The total covers
    // this notification, not the connection's lifetime.
    bytes += line.size() + 2;
    request.lines.push_back(std::move(line));
    if (bytes > thinclient::kMaxRequestBytes || request.lines.size() > thinclient::kMaxRequestLines)
      return Refuse(socket, "Anfrage zu groß");
  }
  // A notification that brought just the token, or no whole line, makes no request.
  if (request.lines.empty()) return;
  m_queue.push_back(std::move(request));
  // A handler that pumps messages can bring us here while a request is being served. The new one
  // then waits in the queue for the loop already running.
  if (!m_busy) ServeQueue();
}

void TjKVServer::ServeQueue() {
  m_busy = true;
  // Resets m_busy on every way out, exceptions included; if it stayed set, later requests would be
  // queued and not served.
  struct Idle {
    bool& busy;
    ~Idle() { busy = false; }
  } idle{m_busy};
  while (!m_queue.empty() && m_active) {
    // Taken out before the handler runs, because the handler can cause the queue to grow or be
    // cleared.
    const Request request = std::move(m_queue.front());
    m_queue.pop_front();
    m_requestData->Clear();
    for (const std::string& line : request.lines) m_requestData->Add(line);
    try {
      m_onRequest(this);
    } catch (...) {
      // Shown like any handler's error; the reply still goes and the queue goes on.
      vcl::Application().HandleException(std::current_exception());
    }
    // If the handler switched the server off, there is no connection left to reply to.
    if (!m_active || !m_listener) break;
    m_currentClient = request.connection;
    std::string reply;
    // "A" and "B" become "A", CR LF, "B", CR LF. An empty SendData sends nothing at all.
    for (int i = 0; i < m_sendData->Count(); ++i) reply += m_sendData->Get(i) + "\r\n";
    if (!reply.empty()) m_listener->SendText(m_currentClient, reply);
  }
}

// ---- Order ----

void TjKVServer::SetOrder(const std::string& v) {
  // Stored before the command runs, so Order shows the text even if the command fails.
  m_order = v;
  std::string arguments = v;
  const std::string command = CutOrderCommand(arguments);
  if (command == "sendimage") return SendImage(std::move(arguments));
  if (command == "sendmodel") return SendModel(std::move(arguments));
  if (command == "receivemodel") return ReceiveModel(std::move(arguments));
  throw RuntimeError("unbekannter Befehl");
}

vcl::TComponent* TjKVServer::FindNamed(const std::string& name, bool clearCache) {
  TFinder* finder = Finder();
  vcl::TComponent* found = nullptr;
  if (finder != nullptr && !name.empty()) {
    // Forgets names found earlier, which may since have changed. An order with two names needs
    // this for the first one only.
    if (clearCache) finder->ClearNameCache();
    found = finder->FindComponentByPath(Owner(), name);
  }
  // An empty name and a missing finder end here too, so callers never get null.
  if (found == nullptr) throw RuntimeError("Komponente \"" + name + "\" existiert nicht");
  return found;
}

namespace {

vcl::TWinControl& AsContainer(vcl::TComponent* c, const std::string& name) {
  auto* container = dynamic_cast<vcl::TWinControl*>(c);
  if (container == nullptr) throw RuntimeError("Komponente \"" + name + "\" ist kein Fenster");
  return *container;
}

vcl::TStrings& AsTextList(vcl::TComponent* c, const std::string& name) {
  vcl::TStrings* lines = LinesOfTextList(*c);
  if (lines == nullptr) throw RuntimeError("Komponente \"" + name + "\" ist keine Textliste");
  return *lines;
}

}  // namespace

void TjKVServer::SendImage(std::string arguments) {
  // Lets pending paint messages run, so that the capture shows the window's current state.
  vcl::Application().ProcessMessages();
  const std::string windowName = NextToken(arguments);
  const std::string address = NextToken(arguments);
  const std::string port = NextToken(arguments);
  vcl::TWinControl& window = AsContainer(FindNamed(windowName, true), windowName);
  const std::int32_t portNumber = base::StrToInt(port);
  const auto bitmap = vcl::CaptureWindowBitmap(window, vcl::Rect(0, 0, window.Width(), window.Height()));
  // Without a bitmap the client gets a length of 0 and no data. Static, because bytes refers to
  // it.
  static const std::vector<std::uint8_t> kNone;
  const std::vector<std::uint8_t>& bytes = bitmap ? bitmap->Bytes() : kNone;
  // There is one push connection; a new image ends the previous one even if it is still sending.
  m_push.reset();
  m_push = std::make_unique<TSocket>(nullptr);
  m_push->SetPort(static_cast<std::uint16_t>(portNumber));
  m_push->Connect(address);
  // Queued until the connection stands.
  const std::string length = LittleEndian32(static_cast<std::uint32_t>(bytes.size()));
  m_push->Send(length.data(), static_cast<int>(length.size()));
  m_push->Send(bytes.data(), static_cast<int>(bytes.size()));
}

void TjKVServer::SendModel(std::string arguments) {
  vcl::Application().ProcessMessages();
  const std::string kind = base::AnsiUpperCase(NextToken(arguments));
  const std::string containerName = NextToken(arguments);
  const std::string listName = NextToken(arguments);
  vcl::TWinControl& container = AsContainer(FindNamed(containerName, true), containerName);
  vcl::TStrings& lines = AsTextList(FindNamed(listName, false), listName);
  thinclient::ModelContext context{m_tables, *m_fonts, m_dataName, m_dataURL, m_pictureCounter};
  // What is left of the arguments after the three tokens goes to BuildModel. The text is complete
  // before the list is touched, so an error there leaves the old lines in place.
  const std::string text = thinclient::BuildModel(context, kind, container, lines, arguments);
  thinclient::SetLinesFromText(lines, text);
}

void TjKVServer::ReceiveModel(std::string arguments) {
  const std::string containerName = NextToken(arguments);
  const std::string listName = NextToken(arguments);
  // Unlike SendModel, this neither pumps messages nor clears the name cache first.
  vcl::TWinControl& container = AsContainer(FindNamed(containerName, false), containerName);
  const vcl::TStrings& lines = AsTextList(FindNamed(listName, false), listName);
  // The lines may change while they are applied (a handler that pumps messages).
  vcl::TStringList copy;
  copy.Assign(lines);
  thinclient::ApplyEventLines(container, copy, m_tables);
}

}  // namespace kv
