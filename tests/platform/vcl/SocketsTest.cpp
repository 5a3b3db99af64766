// The stream sockets on loopback: connect and accept with their notifications, every byte of
// a large send arriving, close and broken connections, the error numbers, and the sink's
// pending and in-notification state.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/PumpUntil.h"
#include "vcl/Forms.h"
#include "vcl/Sockets.h"

namespace {

using namespace vcl;

struct Note {
  SocketHandle socket;
  std::uint16_t event;
  int error;
  bool operator==(const Note&) const = default;
};

constexpr std::uint16_t kAll = kFdRead | kFdWrite | kFdOob | kFdAccept | kFdConnect | kFdClose;
constexpr Ipv4Address kLoopback{127, 0, 0, 1};

using kvtest::PumpUntil;

class Recorder {
public:
  Recorder() : sink([this](SocketHandle s, std::uint16_t e, int err) { notes.push_back({s, e, err}); }) {}
  bool Has(SocketHandle s, std::uint16_t e) const { return Count(s, e) > 0; }
  int Count(SocketHandle s, std::uint16_t e) const {
    int n = 0;
    for (const Note& note : notes) n += note.socket == s && note.event == e;
    return n;
  }
  std::vector<Note> notes;
  SocketSink sink;
};

// A listener on an ephemeral loopback port and a client connected to it, both accepted.
class Pair : public ::testing::Test {
protected:
  void SetUp() override {
    listener = SocketCreate();
    SocketSelect(listener, &server.sink, kAll);
    ASSERT_EQ(SocketListen(listener, kLoopback, 0), 0);
    Ipv4Address address{};
    ASSERT_TRUE(SocketLocalAddress(listener, address, port));
    EXPECT_EQ(address, kLoopback);
    client = SocketCreate();
    SocketSelect(client, &clientSide.sink, kAll);
    ASSERT_EQ(SocketConnect(client, kLoopback, port), wsa::kWouldBlock);
    ASSERT_TRUE(PumpUntil([&] { return server.Has(listener, kFdAccept) && clientSide.Has(client, kFdWrite); }));
    int error = -1;
    accepted = SocketAccept(listener, error);
    ASSERT_NE(accepted, kInvalidSocket);
    EXPECT_EQ(error, 0);
    ASSERT_TRUE(PumpUntil([&] { return server.Has(accepted, kFdWrite); }));
  }
  void TearDown() override {
    for (SocketHandle s : {client, accepted, listener}) SocketClose(s);
  }

  // Reads from the socket until n bytes came (or five seconds passed).
  std::string ReceiveAll(SocketHandle s, std::size_t n) {
    std::string got;
    PumpUntil([&] {
      char buffer[65536];
      int error = 0;
      for (int k; (k = SocketReceive(s, buffer, sizeof buffer, error)) > 0;) got.append(buffer, static_cast<std::size_t>(k));
      return got.size() >= n;
    });
    return got;
  }

  Recorder server, clientSide;
  SocketHandle listener = kInvalidSocket, client = kInvalidSocket, accepted = kInvalidSocket;
  std::uint16_t port = 0;
};

TEST_F(Pair, ConnectAndAcceptNotifyOnceEach) {
  EXPECT_NE(accepted, listener);
  EXPECT_NE(accepted, client);
  EXPECT_EQ(clientSide.notes.front(), (Note{client, kFdConnect, 0}));
  for (int i = 0; i < 3; ++i) Application().ProcessMessages();  // nothing further arrives
  EXPECT_EQ(clientSide.Count(client, kFdWrite), 1);
  EXPECT_EQ(server.Count(accepted, kFdWrite), 1);
  EXPECT_EQ(server.Count(listener, kFdAccept), 1);
  Ipv4Address local{};
  std::uint16_t localPort = 0;
  ASSERT_TRUE(SocketLocalAddress(client, local, localPort));
  EXPECT_EQ(local, kLoopback);
  EXPECT_NE(localPort, port);
}

TEST_F(Pair, EveryByteOfALargeSendArrivesAndReadIsPostedAgain) {
  std::string data(3 * 1024 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 251);
  int error = 0;
  EXPECT_EQ(SocketSend(client, data.data(), static_cast<int>(data.size()), error), static_cast<int>(data.size()));
  // Reading only a little per notification: the rest is notified again until all is read.
  std::string got;
  ASSERT_TRUE(PumpUntil([&] {
    for (Note& note : server.notes) {
      if (note.event != kFdRead || note.socket != accepted) continue;
      note.event = 0;
      char buffer[4096];
      const int k = SocketReceive(accepted, buffer, sizeof buffer, error);
      if (k > 0) got.append(buffer, static_cast<std::size_t>(k));
    }
    return got.size() == data.size();
  }));
  EXPECT_TRUE(got == data);
}

TEST_F(Pair, ShutdownSendsWhatIsQueuedThenThePeerSeesTheClose) {
  const std::string data(1024 * 1024, 'x');
  int error = 0;
  ASSERT_EQ(SocketSend(accepted, data.data(), static_cast<int>(data.size()), error), static_cast<int>(data.size()));
  SocketShutdown(accepted);
  SocketClose(accepted);
  EXPECT_FALSE(SocketIsOpen(accepted));
  EXPECT_EQ(ReceiveAll(client, data.size()).size(), data.size());
  ASSERT_TRUE(PumpUntil([&] { return clientSide.Has(client, kFdClose); }));
  char c = 0;
  EXPECT_EQ(SocketReceive(client, &c, 1, error), 0);
  EXPECT_EQ(SocketSend(client, "a", 1, error), -1);
  EXPECT_EQ(error, wsa::kConnReset);
  // Closed from this side: no close notification of its own.
  EXPECT_FALSE(server.Has(accepted, kFdClose));
}

TEST_F(Pair, ReceiveBeforeDataWouldBlockAndNothingIsNotified) {
  char c = 0;
  int error = 0;
  EXPECT_EQ(SocketReceive(accepted, &c, 1, error), -1);
  EXPECT_EQ(error, wsa::kWouldBlock);
  for (const Note& note : server.notes) EXPECT_EQ(note.error, 0);
}

TEST_F(Pair, AcceptedHandlesStayUniqueWhileOpen) {
  std::set<SocketHandle> open{listener, client, accepted};
  std::vector<SocketHandle> more;
  for (int i = 0; i < 4; ++i) {
    const SocketHandle c = SocketCreate();
    EXPECT_TRUE(open.insert(c).second);
    ASSERT_EQ(SocketConnect(c, kLoopback, port), wsa::kWouldBlock);
    more.push_back(c);
  }
  ASSERT_TRUE(PumpUntil([&] { return server.Count(listener, kFdAccept) == 5; }));
  for (int i = 0; i < 4; ++i) {
    int error = 0;
    const SocketHandle a = SocketAccept(listener, error);
    EXPECT_TRUE(open.insert(a).second) << a;
    more.push_back(a);
  }
  int error = 0;
  EXPECT_EQ(SocketAccept(listener, error), kInvalidSocket);
  EXPECT_EQ(error, wsa::kWouldBlock);
  for (SocketHandle s : more) SocketClose(s);
}

TEST_F(Pair, APeerThatGoesIsAClose) {
  SocketClose(client);
  ASSERT_TRUE(PumpUntil([&] { return server.Has(accepted, kFdClose); }));
  int error = 0;
  char c = 0;
  EXPECT_EQ(SocketReceive(accepted, &c, 1, error), 0);
  EXPECT_EQ(server.notes.back(), (Note{accepted, kFdClose, 0}));
}

// Errors found at once come back from the call; those of a connect under way as its
// notification.
TEST(Sockets, ErrorNumbers) {
  Recorder r;
  // A port nobody listens on: bound once, then freed.
  const SocketHandle probe = SocketCreate();
  ASSERT_EQ(SocketListen(probe, kLoopback, 0), 0);
  Ipv4Address a{};
  std::uint16_t freePort = 0;
  ASSERT_TRUE(SocketLocalAddress(probe, a, freePort));
  const SocketHandle busy = SocketCreate();
  EXPECT_EQ(SocketListen(busy, kLoopback, freePort), wsa::kAddrInUse);
  SocketClose(busy);
  SocketClose(probe);

  const SocketHandle refused = SocketCreate();
  SocketSelect(refused, &r.sink, kAll);
  ASSERT_EQ(SocketConnect(refused, kLoopback, freePort), wsa::kWouldBlock);
  ASSERT_TRUE(PumpUntil([&] { return r.Has(refused, kFdConnect); }));
  EXPECT_EQ(r.notes.front(), (Note{refused, kFdConnect, wsa::kConnRefused}));
  EXPECT_FALSE(r.Has(refused, kFdWrite));
  SocketClose(refused);

  struct Case {
    const char* what;
    int (*call)(SocketHandle);
    int expected;
  };
  const Case cases[] = {
      {"connect to 0.0.0.0", [](SocketHandle s) { return SocketConnect(s, {0, 0, 0, 0}, 80); }, wsa::kAddrNotAvail},
      {"listen on an address not of this machine",
       [](SocketHandle s) { return SocketListen(s, {203, 0, 113, 9}, 0); }, wsa::kAddrNotAvail},
      {"send before connect",
       [](SocketHandle s) {
         int e = 0;
         return SocketSend(s, "x", 1, e) == -1 ? e : 0;
       },
       wsa::kNotConn},
      {"receive before connect",
       [](SocketHandle s) {
         int e = 0;
         char c;
         return SocketReceive(s, &c, 1, e) == -1 ? e : 0;
       },
       wsa::kNotConn},
  };
  for (const Case& c : cases) {
    const SocketHandle s = SocketCreate();
    EXPECT_EQ(c.call(s), c.expected) << c.what;
    SocketClose(s);
  }
  int e = 0;
  EXPECT_EQ(SocketConnect(4711, kLoopback, 1), wsa::kNotSocket);
  EXPECT_EQ(SocketSend(4711, "x", 1, e), -1);
  EXPECT_EQ(e, wsa::kNotSocket);
}

TEST(Sockets, SinkTellsPendingAndInNotification) {
  bool pendingInside = true, inside = false;
  std::unique_ptr<SocketSink> sink;
  int calls = 0;
  sink = std::make_unique<SocketSink>([&](SocketHandle, std::uint16_t, int) {
    ++calls;
    inside = sink->InNotification();
    pendingInside = sink->Pending();
  });
  EXPECT_FALSE(sink->Pending());
  sink->Post(7, kFdConnect, wsa::kHostNotFound);
  EXPECT_TRUE(sink->Pending());
  EXPECT_FALSE(sink->InNotification());
  ASSERT_TRUE(PumpUntil([&] { return calls == 1; }));
  EXPECT_TRUE(inside);
  EXPECT_FALSE(pendingInside);
  EXPECT_FALSE(sink->InNotification());
  // A sink freed with a notification on its way hears nothing more.
  sink->Post(7, kFdRead, 0);
  sink.reset();
  Application().ProcessMessages();
  EXPECT_EQ(calls, 1);
}

TEST(Sockets, NamesResolveThroughTheSystem) {
  EXPECT_EQ(ResolveHostName("localhost"), (Ipv4Address{127, 0, 0, 1}));
  EXPECT_EQ(ResolveHostName("kein-rechner.invalid"), std::nullopt);
  EXPECT_EQ(ResolveHostName(""), std::nullopt);
  EXPECT_FALSE(LocalHostName().empty());
  bool loopback = false;
  for (const Ipv4Address& a : LocalAddresses()) loopback |= a == kLoopback;
  EXPECT_TRUE(loopback);
}

}  // namespace
