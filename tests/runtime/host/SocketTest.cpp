// The socket component on loopback: the port-name table, activation while loading, dotted
// addresses, the line reader's inputs, the errors with their Event codes and IpAddr on
// listen.
#include "host/Socket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/PumpUntil.h"
#include "vcl/Forms.h"
#include "vcl/PropAccess.h"

namespace {

using kv::TSocket;
using namespace std::string_literals;

using kvtest::PumpUntil;

// One OnError call, in the order code, socket, event. The defaulted equality lets a test compare a
// whole vector of notes, so an error too many fails as surely as one that is missing.
struct ErrorNote {
  int error;
  int socket;
  int event;
  bool operator==(const ErrorNote&) const = default;
};

const kv::TEvents kAllEvents{kv::evRead, kv::evWrite, kv::evOOB, kv::evAccept, kv::evConnect, kv::evClose};

// The handler keeps a reference to the caller's vector, which therefore has to be alive whenever
// the socket can raise an error. A test may clear the vector between steps and go on recording
// without setting the handler again.
void RecordErrors(TSocket& s, std::vector<ErrorNote>& errors) {
  s.OnError() = kv::TErrorEvent([&errors](vcl::TObject*, std::uint16_t error, int socket, std::uint16_t event) {
    errors.push_back({error, socket, event});
  });
}

TEST(SocketComponent, PortNameTable) {
  struct Case {
    kv::TPortName name;
    int port;
  };
  const Case cases[] = {{kv::poNull, 0},   {kv::poFTP, 21},   {kv::poTELNET, 23}, {kv::poSMTP, 25},
                        {kv::poHTTP, 80},  {kv::poPOP3, 110}, {kv::poNNTP, 119}};
  for (const Case& c : cases) {
    TSocket s(nullptr);
    // 4711 belongs to none of the names, so each case passes only if SetPortName really wrote the
    // port. That matters most for poNull, whose expected 0 could otherwise be an untouched port.
    s.SetPort(4711);
    s.SetPortName(c.name);
    EXPECT_EQ(s.Port(), c.port) << c.name;
    EXPECT_EQ(s.PortName(), c.name);
  }
  TSocket s(nullptr);
  // A port outside the table reads back as poOther. Setting poOther has no number to write, so
  // 8080 stays.
  s.SetPort(8080);
  EXPECT_EQ(s.PortName(), kv::poOther);
  s.SetPortName(kv::poOther);
  EXPECT_EQ(s.Port(), 8080);
  // While active the port stays.
  s.SetPort(0);
  s.SetActive(true);
  ASSERT_TRUE(s.Active());
  // An active socket ignores the new name without an error, and the same call is taken once the
  // socket is inactive again.
  s.SetPortName(kv::poHTTP);
  EXPECT_EQ(s.Port(), 0);
  s.SetActive(false);
  s.SetPortName(kv::poHTTP);
  EXPECT_EQ(s.Port(), 80);
  // Through the published property too, by its name.
  vcl::SetPropText(s, "PortName", "poPOP3");
  EXPECT_EQ(vcl::GetPropText(s, "Events"), "[]");
  EXPECT_EQ(s.Port(), 110);
}

TEST(SocketComponent, EventsAreTheNotificationMask) {
  // The six flags fill bits 0 to 5: 1 + 2 + 4 + 8 + 16 + 32 = 63. Read, connect and close alone
  // give 1 + 16 + 32 = 49. The event numbers in the error notes below use the same values.
  EXPECT_EQ(kAllEvents.Bits(), 63u);
  EXPECT_EQ((kv::TEvents{kv::evRead, kv::evConnect, kv::evClose}.Bits()), 49u);
}

// Gives the test the loading state that a component has while its form is being read, since
// SetState and Loaded are called here from inside the class.
class LoadingSocket : public TSocket {
public:
  using TSocket::TSocket;
  void BeginLoading() { SetState(vcl::csLoading, true); }
  void EndLoading() {
    // The flag has to be gone before Loaded runs, because activation is held back for as long as
    // the component counts as loading.
    SetState(vcl::csLoading, false);
    Loaded();
  }
};

TEST(SocketComponent, ActivationWhileLoadingWaitsForLoaded) {
  LoadingSocket s(nullptr);
  s.BeginLoading();
  s.SetActive(true);
  // The request is remembered but not carried out: Active still reads false and no socket has been
  // created until EndLoading.
  EXPECT_FALSE(s.Active());
  EXPECT_EQ(s.Handle(), vcl::kInvalidSocket);
  s.EndLoading();
  EXPECT_TRUE(s.Active());
  EXPECT_NE(s.Handle(), vcl::kInvalidSocket);
  s.SetActive(false);
  EXPECT_FALSE(s.Active());
  EXPECT_EQ(s.Handle(), vcl::kInvalidSocket);
}

TEST(SocketComponent, DottedAddresses) {
  struct Case {
    const char* text;
    vcl::Ipv4Address expected;
  };
  const Case cases[] = {
      {"192.168.1.20", {192, 168, 1, 20}}, {"1.2.3.4.5", {0, 0, 0, 0}}, {"300.1.1.1", {0, 0, 0, 0}},
      {"10.1", {10, 1, 0, 0}},             {"abc", {0, 0, 0, 0}},       {"", {0, 0, 0, 0}},
      {"255.255.255.255", {255, 255, 255, 255}}, {"1.256.0.0", {0, 0, 0, 0}}, {"1.2.3.4.", {0, 0, 0, 0}},
      {"127.0.0.1 ", {0, 0, 0, 0}},        {"1..2", {1, 0, 2, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(kv::ParseDottedAddress(c.text), c.expected) << c.text;
  EXPECT_EQ(kv::FormatDottedAddress({192, 168, 1, 20}), "192.168.1.20");
  EXPECT_EQ(kv::ResolveHost("localhost"), (vcl::Ipv4Address{127, 0, 0, 1}));
  // Dotted text follows the same left-to-right rule here. A name that cannot be resolved gives
  // nullopt, not the zero address; the ending .invalid is reserved, so no name server should know
  // it.
  EXPECT_EQ(kv::ResolveHost("10.1"), (vcl::Ipv4Address{10, 1, 0, 0}));
  EXPECT_EQ(kv::ResolveHost("kein-rechner.invalid"), std::nullopt);
}

TEST(SocketComponent, IpAddrOfTheHostNameKeepsTheBufferRule) {
  EXPECT_EQ(kv::IpAddrOfHostName("localhost"), "127.0.0.1");
  EXPECT_EQ(kv::IpAddrOfHostName("127.0.0.1"), "127.0.0.1");
  // The limit is 20 characters plus the NUL. Twenty ones fit, but as a single part they are far
  // above 255 and parse to zero; one character more gives an empty text instead.
  EXPECT_EQ(kv::IpAddrOfHostName(std::string(20, '1')), "0.0.0.0");  // fits; not dotted
  EXPECT_EQ(kv::IpAddrOfHostName(std::string(21, '1')), "");         // no room for the NUL
  EXPECT_EQ(kv::IpAddrOfHostName(""), "");
}

// A listening server component and a client component connected to it, with what each
// heard.
class Connected : public ::testing::Test {
protected:
  // Handlers and the event mask are set before activation, so no early notification is lost. The
  // port is left unset, the system picks a free one, and it is read back for the clients.
  void SetUp() override {
    server.SetEvents(kAllEvents);
    server.OnAccept() = kv::TSocketEvent([this](vcl::TObject*, int s) { accepted.push_back(s); });
    server.OnWrite() = kv::TSocketEvent([this](vcl::TObject*, int s) { serverWrites.push_back(s); });
    server.OnRead() = kv::TSocketEvent([this](vcl::TObject*, int s) {
      std::string line;
      // One notification can bring several lines, so the loop drains them until ReadLine returns a
      // negative number. Zero must not stop it: that is an empty line, and "\n\nX\n" would
      // otherwise leave X behind.
      int n;
      while ((n = server.ReadLine(s, line)) >= 0) lines.push_back({s, line, n});
    });
    server.OnClose() = kv::TSocketEvent([this](vcl::TObject*, int s) { closed.push_back(s); });
    RecordErrors(server, serverErrors);
    server.SetServer(true);
    server.SetActive(true);
    ASSERT_TRUE(server.Active());
    ASSERT_TRUE(serverErrors.empty());
    kv::SockAddrIn addr;
    server.GetLocalAddress(addr);
    EXPECT_EQ(addr.address, (vcl::Ipv4Address{127, 0, 0, 1}));  // loopback unless told otherwise
    port = addr.port;
    client = Client();
  }

  std::unique_ptr<TSocket> Client() {
    auto c = std::make_unique<TSocket>(nullptr);
    c->SetEvents(kAllEvents);
    c->SetPort(port);
    // The unique_ptr is returned to the caller, so the handler takes the plain pointer, which
    // stays the same when ownership moves.
    TSocket* raw = c.get();
    c->OnConnect() = kv::TSocketEvent([this, raw](vcl::TObject*, int) { connected.push_back(raw); });
    RecordErrors(*c, clientErrors);
    const std::size_t before = accepted.size();
    c->Connect("127.0.0.1");
    // Both ends have to be ready before a test goes on: the server's accept supplies the socket
    // number the tests use, and the client's own OnConnect shows that it may send. The count taken
    // before Connect keeps an earlier client's accept from satisfying the wait.
    EXPECT_TRUE(PumpUntil([&] { return accepted.size() > before && !connected.empty() && connected.back() == raw; }));
    return c;
  }

  void Send(TSocket& c, const std::string& bytes) {
    EXPECT_EQ(c.Send(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
  }

  struct Line {
    int socket;
    std::string text;
    int length;
    bool operator==(const Line&) const = default;
  };

  TSocket server{nullptr};
  std::unique_ptr<TSocket> client;
  std::uint16_t port = 0;
  std::vector<int> accepted, serverWrites, closed;
  // Used only to compare identities. An entry may outlive its socket after client.reset(), so it
  // must not be dereferenced.
  std::vector<TSocket*> connected;
  std::vector<Line> lines;
  std::vector<ErrorNote> serverErrors, clientErrors;
};

TEST_F(Connected, OneWriteNotificationPerConnectionAndIpAddrOfTheConnect) {
  // A few more rounds of messages give a surplus write notification the chance to show up before
  // the lists are compared.
  for (int i = 0; i < 3; ++i) vcl::Application().ProcessMessages();
  EXPECT_EQ(serverWrites, accepted);
  EXPECT_EQ(client->IpAddr(), "127.0.0.1");
  // Server mode with IpAddr empty took the host name's address.
  EXPECT_EQ(server.IpAddr(), kv::IpAddrOfHostName(vcl::LocalHostName()));
}

TEST_F(Connected, ReadLineInputs) {
  struct Case {
    std::vector<std::string> sends;  // sent one after another, each read before the next
    std::vector<std::string> expected;
  };
  const std::string longLine(1500, 'L');
  const std::string veryLong(5000, 'V');
  // Two line-end characters in a row, in whatever mix, close one line; a third starts the next. In
  // "A\n\n\nB\n" the first two end A, the third ends an empty line, then B follows. In the NUL
  // case "CD\n" is lost with its line end, so AB waits and joins EF. The 1023 x and the CR make
  // 1024 bytes, which leaves the LF to the next read.
  const Case cases[] = {
      {{"AB\r\nCD\n"}, {"AB", "CD"}},
      {{"AB", "\n"}, {"AB"}},  // a partial line waits for its end
      {{"\n\nX\n"}, {"", "X"}},  // LF LF is one line end
      {{"A\r\rB\n\rC\n"}, {"A", "B", "C"}},
      {{"A\n\n\nB\n"}, {"A", "", "B"}},
      {{longLine + "\n"}, {longLine}},
      {{veryLong + "\r\n"}, {veryLong}},
      {{"AB\0CD\n"s, "EF\n"}, {"ABEF"}},  // a NUL ends the received text
      {{"\x01\x02\x03\n"}, {"\x01\x02\x03"}},
      // A CR LF cut apart, by the sender or by the buffer's end, is still one line end.
      {{"AB\r", "\nCD\n"}, {"AB", "CD"}},
      {{std::string(1023, 'x') + "\r\nY\n"}, {std::string(1023, 'x'), "Y"}},
  };
  for (const Case& c : cases) {
    lines.clear();
    std::string all;
    for (const std::string& bytes : c.sends) {
      Send(*client, bytes);
      all += bytes;
      // Pumping here makes the server read each piece by itself. Without it the pieces could
      // arrive together and the cut lines would not be tested.
      for (int i = 0; i < 3; ++i) vcl::Application().ProcessMessages();
    }
    ASSERT_TRUE(PumpUntil([&] { return lines.size() >= c.expected.size(); })) << all;
    // The wait above stops at the expected count, so these rounds let a surplus line arrive and
    // fail the comparison.
    for (int i = 0; i < 3; ++i) vcl::Application().ProcessMessages();
    std::vector<std::string> got;
    for (const Line& l : lines) {
      got.push_back(l.text);
      EXPECT_EQ(l.length, static_cast<int>(l.text.size()));
      EXPECT_EQ(l.socket, accepted.front());
    }
    EXPECT_EQ(got, c.expected) << all;
  }
}

TEST_F(Connected, LinesOfTwoClientsNeverMix) {
  auto second = Client();
  ASSERT_EQ(accepted.size(), 2u);
  // The unfinished "erst" is still pending for the first socket when "zwei\n" completes on the
  // second. The remainder must be kept per connection, so that "er\n" later gives "erster" with
  // length 6.
  Send(*client, "erst");
  for (int i = 0; i < 3; ++i) vcl::Application().ProcessMessages();
  Send(*second, "zwei\n");
  ASSERT_TRUE(PumpUntil([&] { return lines.size() == 1; }));
  Send(*client, "er\n");
  ASSERT_TRUE(PumpUntil([&] { return lines.size() == 2; }));
  EXPECT_EQ(lines[0], (Line{accepted[1], "zwei", 4}));
  EXPECT_EQ(lines[1], (Line{accepted[0], "erster", 6}));
}

TEST_F(Connected, CloseCallsOnCloseThenClosesTheSocket) {
  client.reset();
  ASSERT_TRUE(PumpUntil([&] { return !closed.empty(); }));
  // OnClose names the accepted connection, not the listening socket, and an orderly close by the
  // client reports no error.
  EXPECT_EQ(closed, std::vector<int>{accepted.front()});
  EXPECT_FALSE(vcl::SocketIsOpen(accepted.front()));
  EXPECT_TRUE(serverErrors.empty());
}

TEST_F(Connected, ErrorsCarryTheirEvent) {
  // Sending and receiving on a connection that is gone.
  const int gone = accepted.front();
  client.reset();
  ASSERT_TRUE(PumpUntil([&] { return !closed.empty(); }));
  EXPECT_EQ(server.SendText(gone, "x"), 0);
  char c;
  EXPECT_EQ(server.ReceiveBuf(gone, &c, 1), 0);
  // Both calls return 0 and report through OnError; sending carries event 1, receiving event 0.
  // Since ReceiveBuf also gives 0 when nothing has arrived, the return value alone does not show a
  // failure.
  EXPECT_EQ(serverErrors, (std::vector<ErrorNote>{{vcl::wsa::kNotSocket, gone, 1}, {vcl::wsa::kNotSocket, gone, 0}}));
  // Nothing has arrived yet: would block, silent, 0.
  auto other = Client();
  serverErrors.clear();
  EXPECT_EQ(server.ReceiveBuf(accepted.back(), &c, 1), 0);
  EXPECT_TRUE(serverErrors.empty());
}

TEST(SocketComponent, ConnectFailures) {
  // A port nobody listens on: a server's, freed again.
  TSocket probe(nullptr);
  probe.SetServer(true);
  probe.SetActive(true);
  kv::SockAddrIn addr;
  probe.GetLocalAddress(addr);
  const std::uint16_t freePort = addr.port;
  probe.SetActive(false);

  struct Case {
    const char* host;
    ErrorNote expected;  // socket filled in below
  };
  const Case cases[] = {
      {"127.0.0.1", {vcl::wsa::kConnRefused, 0, 16}},
      {"kein-rechner.invalid", {vcl::wsa::kHostNotFound, 0, 16}},
      {"0.0.0.0", {vcl::wsa::kAddrNotAvail, 0, 0}},
      {"300.1.1.1", {vcl::wsa::kAddrNotAvail, 0, 0}},
  };
  for (const Case& c : cases) {
    TSocket s(nullptr);
    std::vector<ErrorNote> errors;
    RecordErrors(s, errors);
    bool connected = false;
    s.OnConnect() = kv::TSocketEvent([&](vcl::TObject*, int) { connected = true; });
    s.SetEvents(kAllEvents);
    s.SetPort(freePort);
    s.Connect(c.host);
    ASSERT_TRUE(s.Active());
    ASSERT_TRUE(PumpUntil([&] { return !errors.empty(); })) << c.host;
    ErrorNote expected = c.expected;
    // The socket number exists only after Connect, and the failed component is still active at
    // this point, so its handle can be read.
    expected.socket = s.Handle();
    EXPECT_EQ(errors, std::vector<ErrorNote>{expected}) << c.host;
    EXPECT_FALSE(connected);
  }
}

TEST(SocketComponent, ServerFalseMakesAFreshClientSocket) {
  TSocket s(nullptr);
  s.SetServer(true);
  s.SetActive(true);
  const int listening = s.Handle();
  // Leaving server mode while active swaps the socket: the listening one is closed and an unbound
  // one takes its place, with the component active throughout.
  s.SetServer(false);
  EXPECT_TRUE(s.Active());
  EXPECT_NE(s.Handle(), listening);
  EXPECT_FALSE(vcl::SocketIsOpen(listening));
  kv::SockAddrIn addr;
  s.GetLocalAddress(addr);
  EXPECT_EQ(addr.family, 0);  // neither bound nor connected
}

TEST(SocketComponent, ListenErrorsGoToOnErrorWithEventZero) {
  TSocket first(nullptr);
  first.SetServer(true);
  first.SetActive(true);
  kv::SockAddrIn addr;
  first.GetLocalAddress(addr);
  TSocket second(nullptr);
  std::vector<ErrorNote> errors;
  RecordErrors(second, errors);
  second.SetPort(addr.port);
  second.SetServer(true);
  second.SetActive(true);
  // A failed listen leaves the component with a handle, which is the one named in the error. The
  // second failure uses an address from a block reserved for documentation, which a test machine
  // should not own.
  EXPECT_EQ(errors, (std::vector<ErrorNote>{{vcl::wsa::kAddrInUse, second.Handle(), 0}}));
  TSocket elsewhere(nullptr);
  errors.clear();
  RecordErrors(elsewhere, errors);
  elsewhere.SetListenAddress({203, 0, 113, 9});
  elsewhere.SetServer(true);
  elsewhere.SetActive(true);
  EXPECT_EQ(errors, (std::vector<ErrorNote>{{vcl::wsa::kAddrNotAvail, elsewhere.Handle(), 0}}));
}

}  // namespace
