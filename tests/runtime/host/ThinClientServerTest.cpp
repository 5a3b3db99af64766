// The thin-client server with the reference client on loopback (the client in a thread of its
// own, the server in the message loop): activation and its refusals, the greeting, the token
// check, requests, replies and the queue, the request limits, a client gone before its reply,
// and where it listens.
#include "host/thinclient/JKVServer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <cstring>
#include <sstream>
#include <thread>

#include "base/Errors.h"
#include "base/RunSettings.h"
#include "base/WinPath.h"
#include "core/RuntimeError.h"
#include "support/PumpUntil.h"
#include "support/ScratchDir.h"
#include "support/thinclient/ThinClient.h"
#include "vcl/Forms.h"

namespace {

// Written to the login file and sent by Admitted, so both sides agree. It must have at least 16
// characters, or activation is refused.
const std::string kServerToken = "Zugang-0123456789";

// Gives each test its own install directory with a valid token file, a server not yet started, and
// captured error boxes and log. Tests set their handler, call Start, and run the client's part
// through WithClient.
class ThinClientServer : public ::testing::Test {
public:
  void SetUp() override {
    // The settings are shared by the whole process, so the old ones are kept here for TearDown and
    // a changed copy is put in their place. The server finds tovlogin.cfg through installRoot, so
    // this has to come before any activation.
    previous = base::CurrentWinPathSettings();
    base::WinPathSettings settings = *previous;
    settings.installRoot = dir.Path();
    base::SetWinPathSettings(settings);
    WriteToken(kServerToken);
    // Errors that reach the application's message loop land in boxes instead of a dialog that
    // would stop the test.
    vcl::Application().SetExceptionBox([this](const std::string&, const std::string& message) { boxes.push_back(message); });
    oldLog = std::clog.rdbuf(log.rdbuf());
  }
  void TearDown() override {
    // std::clog outlives the fixture; without this it would go on writing to the buffer of a
    // destroyed log.
    std::clog.rdbuf(oldLog);
    // The handler captures this, so it must not outlive the fixture.
    vcl::Application().SetExceptionBox(nullptr);
    base::SetThinClientListen("");
    base::SetWinPathSettings(*previous);
  }

  // Rewrites the whole file and then narrows its mode to 0600, since a token file that others may
  // read counts as no token.
  void WriteToken(const std::string& token) {
    const std::string file = dir.Write("tovlogin.cfg", "SQL_USER=\nTHINCLIENT_TOKEN=" + token + "\n");
    ::chmod(file.c_str(), 0600);
  }

  // Reads the port back after activation, so it has to be called again after a restart. The ASSERT
  // leaves only this helper, not the calling test.
  void Start() {
    server.SetActive(true);
    port = server.ListeningPort();
    ASSERT_NE(port, 0);
  }

  // Runs the client's part in a thread while this thread pumps the server's messages.
  void WithClient(const std::function<void()>& client) {
    // The client's calls block while the server answers only from the message loop of this thread;
    // on one thread both would wait for each other.
    std::atomic<bool> done{false};
    std::thread t([&] {
      client();
      done = true;
    });
    (void)kvtest::PumpUntil([&] { return done.load(); }, std::chrono::seconds(30));
    // Joins even when the 30 seconds ran out, because the thread holds references to locals of the
    // test. The join also makes the client's results visible here, which is why tests check them
    // only after WithClient returns.
    t.join();
  }

  // A client that is greeted and gives the token.
  static bool Admitted(kvtest::ThinClient& c, std::uint16_t port) {
    // The && keeps the order: the greeting is read before the token goes out, so the next line a
    // test reads is already part of a reply.
    return c.Connect(port) && c.ReadLine() == "jKVServer" && c.Auth(kServerToken);
  }

  kvtest::ScratchDir dir;
  std::shared_ptr<const base::WinPathSettings> previous;
  std::vector<std::string> boxes;
  std::ostringstream log;
  std::streambuf* oldLog = nullptr;
  // Declared after dir, boxes and log and therefore destroyed before them.
  kv::TjKVServer server{nullptr};
  std::uint16_t port = 0;
};

TEST_F(ThinClientServer, ActivationIsRefusedWithoutAUsableToken) {
  struct Case {
    const char* what;
    // Spoils one precondition of an otherwise valid setup.
    std::function<void(ThinClientServer&)> prepare;
    std::string message;
  };
  // The top-level domain .invalid is reserved, so that host name should resolve nowhere.
  const Case cases[] = {
      {"no login file", [](ThinClientServer& t) { std::filesystem::remove(t.dir / "tovlogin.cfg"); }, kv::kThinClientNoToken},
      {"an empty token", [](ThinClientServer& t) { t.WriteToken(""); }, kv::kThinClientNoToken},
      {"fifteen characters", [](ThinClientServer& t) { t.WriteToken("123456789012345"); }, kv::kThinClientNoToken},
      {"a file others may read",
       [](ThinClientServer& t) { ::chmod((t.dir / "tovlogin.cfg").c_str(), 0644); }, kv::kThinClientNoToken},
      {"a listen address nobody knows",
       [](ThinClientServer&) { base::SetThinClientListen("kein-rechner.invalid"); },
       "jKVServer: die Adresse \"kein-rechner.invalid\" (kvwin32.cfg, [THINCLIENT] LISTEN) ist unbekannt"},
  };
  for (const Case& c : cases) {
    // Undoes the previous case: a removed file, a bad token or mode 0644 would otherwise be the
    // reason for the next refusal too.
    WriteToken(kServerToken);
    base::SetThinClientListen("");
    c.prepare(*this);
    kv::TjKVServer s(nullptr);
    try {
      s.SetActive(true);
      ADD_FAILURE() << c.what;
    } catch (const kv::RuntimeError& e) {
      EXPECT_EQ(e.what(), c.message) << c.what;
    }
    // A refused activation must not leave the server half on.
    EXPECT_FALSE(s.Active()) << c.what;
  }
  // The token itself is never in a message nor in the log.
  EXPECT_EQ(log.str().find(kServerToken), std::string::npos);
}

TEST_F(ThinClientServer, DesignTimeAndCharSetRefusals) {
  kv::TjKVServer designed(nullptr);
  designed.SetDesigning(true);
  try {
    designed.SetActive(true);
    ADD_FAILURE();
  } catch (const kv::RuntimeError& e) {
    EXPECT_STREQ(e.what(), kv::kThinClientDesignTime);
  }
  kv::TjKVServer s(nullptr);
  s.CharSet()->Add("a 97");
  s.CharSet()->Add("b 300");
  // 300 does not fit a byte. The tables are filled during activation, so the error comes out of
  // SetActive and the line before it stays in Tables().
  EXPECT_THROW(s.SetActive(true), base::ConvertError);
  EXPECT_FALSE(s.Active());
  EXPECT_EQ(s.Tables().outgoing['a'], 97);
}

TEST_F(ThinClientServer, GreetingThenAWrongTokenClosesTheConnection) {
  int requests = 0;
  server.OnRequest() = vcl::TNotifyEvent([&](vcl::TObject*) { ++requests; });
  Start();
  // One wrong last digit, an empty token, no AUTH at all, and the right token with a blank after
  // it.
  const std::string wrongs[] = {"AUTH\x01" "Zugang-0123456788", "AUTH\x01", "hallo", "AUTH\x01" + kServerToken + " "};
  for (const std::string& wrong : wrongs) {
    std::optional<std::string> greeting;
    bool closed = false;
    WithClient([&] {
      kvtest::ThinClient c;
      // On an early return the greeting stays empty and closed stays false, so a failed connection
      // shows in the checks below.
      if (!c.Connect(port)) return;
      greeting = c.ReadLine();
      // The second line goes out in the same send; it must not be served as a request after the
      // refusal, which the count of 0 requests proves.
      c.SendLine(wrong + "\r\nzweite Zeile");
      closed = c.ClosedByServer();
    });
    EXPECT_EQ(greeting, "jKVServer");
    EXPECT_TRUE(closed) << wrong;
  }
  EXPECT_EQ(requests, 0);
  // One line each, naming neither what was sent nor the token.
  const std::string text = log.str();
  // Four attempts, four lines; starting the server adds none of its own.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
  // The tail of the first wrong token.
  EXPECT_EQ(text.find("0123456788"), std::string::npos);
  EXPECT_EQ(text.find(kServerToken), std::string::npos);
  EXPECT_EQ(text.find("hallo"), std::string::npos);
}

TEST_F(ThinClientServer, RequestHandlerReplyAndSendDataStays) {
  std::vector<std::vector<std::string>> seen;
  server.OnRequest() = vcl::TNotifyEvent([&](vcl::TObject*) {
    std::vector<std::string> lines;
    for (int i = 0; i < server.RequestData()->Count(); ++i) lines.push_back(server.RequestData()->Get(i));
    seen.push_back(lines);
    // Only the first call fills SendData; the second leaves it alone to show that the old reply is
    // sent again.
    if (seen.size() == 1) {
      server.SendData()->Clear();
      server.SendData()->Add("Antwort\x01" "1");
      server.SendData()->Add("");
      server.SendData()->Add("ENDE");
    }
  });
  Start();
  const std::string longLine(5000, 'x');
  std::optional<std::vector<std::string>> first, second;
  WithClient([&] {
    kvtest::ThinClient c;
    if (!Admitted(c, port)) return;
    // "\r\n", "\n\r" and a lone "\r" each end one line. After "drei" the first "\r" ends that line
    // and the following "\r\n" ends an empty one, so this single send arrives as one request of
    // four lines.
    c.Send("Kopf\x01" "a\x02" "b\x03" "c\r\n" + longLine + "\n\rdrei\r\r\n");
    // ENDE is only the test's own end mark, and ReadUntil does not return it, hence two lines in
    // the result instead of three.
    first = c.ReadUntil("ENDE");
    c.SendLine("noch einmal");
    second = c.ReadUntil("ENDE");
  });
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (std::vector<std::string>{"Kopf\x01" "a\x02" "b\x03" "c", longLine, "drei", ""}));
  // One line only: RequestData is replaced for each request, not appended to.
  EXPECT_EQ(seen[1], std::vector<std::string>{"noch einmal"});
  EXPECT_EQ(first, (std::vector<std::string>{"Antwort\x01" "1", ""}));
  EXPECT_EQ(second, first);  // the handler left SendData as it was
}

TEST_F(ThinClientServer, ClientsAreServedOneAtATimeInArrivalOrder) {
  std::vector<std::string> trace;
  // Set in the client's thread and polled by A's handler in the server's thread, so it is atomic.
  std::atomic<bool> secondSent{false};
  server.OnRequest() = vcl::TNotifyEvent([&](vcl::TObject*) {
    const std::string who = server.RequestData()->Get(0);
    trace.push_back("Anfang " + who);
    if (who == "A") {
      // Messages handled inside the handler: B's request arrives meanwhile and must wait.
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!secondSent && std::chrono::steady_clock::now() < giveUp) vcl::Application().ProcessMessages();
      // B's line has been sent but perhaps not yet read; these further rounds give the server
      // every chance to start B too early. A nested call would put "Anfang B" before "Ende A" in
      // the trace.
      for (int i = 0; i < 200; ++i) vcl::Application().ProcessMessages();
    }
    server.SendData()->Clear();
    server.SendData()->Add("für " + who);
    trace.push_back("Ende " + who);
  });
  Start();
  std::optional<std::string> replyA, replyB;
  WithClient([&] {
    kvtest::ThinClient a, b;
    // Both clients are admitted before either sends, so only requests can meet in the queue.
    if (!Admitted(a, port) || !Admitted(b, port)) return;
    a.SendLine("A");
    // B's request goes once A's is surely under way: A's greeting line came before.
    std::this_thread::yield();
    b.SendLine("B");
    secondSent = true;
    // B's reply is read first on purpose; A's simply waits in its socket. The trace, not the
    // reading order, shows who was served first.
    replyB = b.ReadLine();
    replyA = a.ReadLine();
  });
  EXPECT_EQ(trace, (std::vector<std::string>{"Anfang A", "Ende A", "Anfang B", "Ende B"}));
  // On the wire the ü is the single byte 0xFC.
  EXPECT_EQ(replyA, "f\xFCr A");
  EXPECT_EQ(replyB, "f\xFCr B");
}

TEST_F(ThinClientServer, AHandlerErrorIsShownAndTheQueueGoesOn) {
  int calls = 0;
  server.OnRequest() = vcl::TNotifyEvent([&](vcl::TObject*) {
    // Throws before touching SendData, so the first reply is still "vorher", put there after
    // Start. The client gets its answer although the handler failed.
    if (++calls == 1) throw kv::RuntimeError("Fehler im Programm");
    server.SendData()->Clear();
    server.SendData()->Add("weiter");
  });
  Start();
  server.SendData()->Add("vorher");
  std::optional<std::string> first, second;
  WithClient([&] {
    kvtest::ThinClient c;
    if (!Admitted(c, port)) return;
    c.SendLine("eins");
    first = c.ReadLine();
    c.SendLine("zwei");
    second = c.ReadLine();
  });
  EXPECT_EQ(boxes, std::vector<std::string>{"Fehler im Programm"});
  EXPECT_EQ(first, "vorher");
  EXPECT_EQ(second, "weiter");
  // The error must not leave the server marked as busy, or no later request would be served.
  EXPECT_FALSE(server.Busy());
}

TEST_F(ThinClientServer, OversizedRequestsCloseTheirConnection) {
  std::atomic<bool> floodSent{false};
  std::vector<std::string> served;
  server.OnRequest() = vcl::TNotifyEvent([&](vcl::TObject*) {
    // Eight characters tell the requests apart and keep a failure from printing a mebibyte.
    served.push_back(server.RequestData()->Get(0).substr(0, 8));
    if (server.RequestData()->Get(0) != "warte") return;
    // No messages handled meanwhile: the flood lies whole in the system when it is read.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!floodSent && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
  });
  Start();
  server.SendData()->Add("da");
  std::string manyLines;
  // 10001 lines of three bytes are about 30 kB, far below the mebibyte used further down, so it is
  // the number of lines that closes the connection.
  for (int i = 0; i < 10001; ++i) manyLines += "z\r\n";
  bool closedByLines = false;
  std::optional<std::string> waited;
  WithClient([&] {
    kvtest::ThinClient a, b;
    if (!Admitted(a, port) || !Admitted(b, port)) return;
    a.SendLine("warte");
    b.Send(manyLines);
    // Releases the handler of "warte", which holds up the message loop until the whole flood is
    // sent.
    floodSent = true;
    closedByLines = b.ClosedByServer();
    waited = a.ReadLine();
  });
  EXPECT_TRUE(closedByLines);
  // Closing b leaves a's connection and its pending reply untouched.
  EXPECT_EQ(waited, "da");
  EXPECT_EQ(served, std::vector<std::string>{"warte"});
  // A line that passes a mebibyte, ended or not: it never reaches the program.
  for (const std::string& request : {std::string(1024 * 1024 + 10, 'g') + "\r\n", std::string(1100 * 1024, 'h')}) {
    bool closed = false;
    WithClient([&] {
      kvtest::ThinClient c;
      if (!Admitted(c, port)) return;
      c.Send(request);
      closed = c.ClosedByServer();
    });
    EXPECT_TRUE(closed) << request.size();
  }
  // Still only "warte": neither of the long lines reached the handler.
  EXPECT_EQ(served, std::vector<std::string>{"warte"});
  // The server still serves.
  std::optional<std::string> reply;
  WithClient([&] {
    kvtest::ThinClient c;
    if (!Admitted(c, port)) return;
    c.SendLine("klein");
    reply = c.ReadLine();
  });
  // The handler never changes SendData, so "da" is the reply here as well.
  EXPECT_EQ(reply, "da");
}

TEST_F(ThinClientServer, AClientGoneBeforeItsReplyLosesOnlyItsReply) {
  std::atomic<bool> gone{false};
  int requests = 0;
  server.OnRequest() = vcl::TNotifyEvent([&](vcl::TObject*) {
    if (++requests == 1) {
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!gone && std::chrono::steady_clock::now() < giveUp) vcl::Application().ProcessMessages();
      // Lets the server notice the closed connection while its request is still being handled.
      for (int i = 0; i < 50; ++i) vcl::Application().ProcessMessages();
    }
  });
  Start();
  server.SendData()->Add("Antwort");
  std::optional<std::string> reply;
  WithClient([&] {
    {
      // The block destroys c before gone is set, so the handler goes on only once the client has
      // left.
      kvtest::ThinClient c;
      if (!Admitted(c, port)) return;
      c.SendLine("weg");
    }
    gone = true;
    kvtest::ThinClient d;
    if (!Admitted(d, port)) return;
    d.SendLine("da");
    reply = d.ReadLine();
  });
  // The second request is served although the first reply had nobody to go to.
  EXPECT_EQ(requests, 2);
  EXPECT_EQ(reply, "Antwort");
}

// Loopback only unless the settings name another address.
TEST_F(ThinClientServer, AnotherAddressOfTheMachineRefusesWhileListenIsUnset) {
  std::optional<vcl::Ipv4Address> other;
  for (const vcl::Ipv4Address& a : vcl::LocalAddresses())
    if (a[0] != 127) other = a;
  if (!other) GTEST_SKIP() << "this machine has no address besides loopback";
  std::uint32_t address = 0;
  // Copies the four bytes as they stand, first number first, which is network byte order.
  std::memcpy(&address, other->data(), 4);
  Start();
  // Starts as true, so the check fails unless Connect really ran and was refused.
  bool connected = true;
  WithClient([&] {
    kvtest::ThinClient c;
    connected = c.Connect(port, address);
  });
  EXPECT_FALSE(connected);

  // The new address takes effect with the next activation, so the server is stopped first; Start
  // then also fetches the new port.
  server.SetActive(false);
  base::SetThinClientListen(kv::FormatDottedAddress(*other));
  Start();
  std::optional<std::string> greeting;
  bool onLoopback = true;
  WithClient([&] {
    kvtest::ThinClient c;
    if (c.Connect(port, address)) greeting = c.ReadLine();
    kvtest::ThinClient l;
    // Without an address Connect goes to loopback. It must fail now: a LISTEN address replaces
    // loopback and is not added to it.
    onLoopback = l.Connect(port);
  });
  EXPECT_EQ(greeting, "jKVServer");
  EXPECT_FALSE(onLoopback);
}

TEST_F(ThinClientServer, UnknownCommandsAndNames) {
  Start();
  struct Case {
    const char* order;
    const char* message;
  };
  // An empty order is an unknown command as well. The component is the third word of sendmodel but
  // the second of receivemodel and sendimage.
  const Case cases[] = {{"zeigemodell x y", "unbekannter Befehl"},
                        {"", "unbekannter Befehl"},
                        {"sendmodel FORM keiner liste", "Komponente \"keiner\" existiert nicht"},
                        {"receivemodel keiner liste", "Komponente \"keiner\" existiert nicht"},
                        {"sendimage keiner 127.0.0.1 1", "Komponente \"keiner\" existiert nicht"}};
  for (const Case& c : cases) {
    try {
      server.SetOrder(c.order);
      ADD_FAILURE() << c.order;
    } catch (const kv::RuntimeError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.order;
    }
    // The order is kept as given even when carrying it out failed.
    EXPECT_EQ(server.Order(), c.order);
  }
}

}  // namespace
