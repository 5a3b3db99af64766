// The thin-client server against raw counterparts, in one run:
//   - sendmodel of a panel of 200 controls without pictures (labels, edits, buttons, lists,
//     check boxes), against walking the same controls and reading the published properties
//     a description reads, raw, through the property access;
//   - a request's round trip on loopback through the server and an OnRequest handler that
//     answers one line, against a raw echo over a connected pair of loopback sockets served
//     by a thread.
// Run: build/bin/bench_thinclient (a Release build for real figures).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "RawRatio.h"
#include "base/WinPath.h"
#include "controls/ListControls.h"
#include "controls/SmallControls.h"
#include "controls/Textkonstante.h"
#include "data/controls/DialogFeld.h"
#include "host/thinclient/JKVServer.h"
#include "host/thinclient/ModelText.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/PropAccess.h"

namespace {

// Both model benchmarks also hand this to Timed as their count, so raw walk and built model are
// measured over the same number of controls.
constexpr int kControls = 200;

// The form owns each control and the panel is only their visual parent, so the raw pointers here
// stay valid as long as form does. The switch deals out five kinds in turn, 40 of each.
struct Panel {
  Panel() {
    form = std::make_unique<vcl::TForm>(nullptr);
    form->SetBounds(0, 0, 800, 600);
    panel = new vcl::TPanel(form.get());
    panel->SetName("fenster");
    panel->SetParent(form.get());
    panel->SetBounds(0, 0, 780, 580);
    for (int i = 0; i < kControls; ++i) {
      vcl::TControl* c = nullptr;
      switch (i % 5) {
        case 0: c = new kv::TTextkonstante(form.get()); break;
        case 1: c = new kv::TDialogFeld(form.get()); break;
        case 2: c = new kv::TBitmapButton(form.get()); break;
        case 3: {
          auto* list = new kv::TKVListBox(form.get());
          for (const char* item : {"rot", "grün", "blau"}) list->Items()->Add(item);
          c = list;
          break;
        }
        default: c = new kv::TKVCheckBox(form.get()); break;
      }
      c->SetName("c" + std::to_string(i));
      c->SetParent(panel);
      // A grid of 20 columns and 10 rows: control 47 lands in column 7, row 2, at 266, 110. The
      // last one, 199, ends at 758 by 516, still inside the 780 x 580 panel.
      c->SetBounds(i % 20 * 38, i / 20 * 55, 36, 21);
      c->SetText("Text " + std::to_string(i));
      // Parity runs across the cycle of five kinds, so every kind has 20 controls with a hint and
      // 20 without.
      c->SetHint(i % 2 == 0 ? "" : "Hinweis");
    }
    form->Show();
    fonts.Add("Arial=SansSerif");
  }
  std::unique_ptr<vcl::TForm> form;
  vcl::TPanel* panel = nullptr;
  vcl::TStringList fonts;
};

// Kept to the process's end: its widgets must not outlive the toolkit's own exit.
Panel& ThePanel() {
  static Panel* p = new Panel;
  return *p;
}

// What a description reads of a control, through the same property access.
std::size_t ReadRaw(vcl::TControl& c) {
  // The lengths are summed only to give the reads a result that the caller can keep from being
  // optimized away; the total has no meaning of its own.
  std::size_t n = c.Name().size();
  for (const char* p : {"Left", "Top", "Width", "Height", "Hint", "Visible", "Enabled", "Color"})
    n += vcl::GetPropText(c, p).size();
  // Not every kind of control has these properties, so each is looked up before it is read.
  for (const char* p : {"Caption", "Text", "MaxLength", "ReadOnly", "CharCase", "Checked", "Alignment", "Items"})
    if (vcl::FindPropPath(c, p)) n += vcl::GetPropText(c, p).size();
  n += c.Font()->Name().size() + static_cast<std::size_t>(c.Font()->Height());
  return n;
}

void BM_RawWalkOfTheControls(benchmark::State& state) {
  Panel& p = ThePanel();
  kvbench::Timed timed(state, "model", true, kControls);
  for (auto _ : state) {
    std::size_t n = 0;
    for (int i = p.panel->ControlCount() - 1; i >= 0; --i) n += ReadRaw(*p.panel->Controls(i));
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_RawWalkOfTheControls)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_SendModel(benchmark::State& state) {
  Panel& p = ThePanel();
  // The tables, the counter and the previous list live outside the loop, so whatever a build
  // leaves in them carries into the next pass; only the context is made anew.
  kv::thinclient::CharTables tables;
  int counter = 0;
  vcl::TStringList previous;
  kvbench::Timed timed(state, "model", false, kControls);
  for (auto _ : state) {
    kv::thinclient::ModelContext context{tables, p.fonts, "", "", counter};
    std::string text = kv::thinclient::BuildModel(context, "FORM", *p.panel, previous, "");
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_SendModel)->Arg(0)->Unit(benchmark::kMicrosecond);

// Takes the port in host byte order and returns a blocking socket that the caller must close.
// Nagle's algorithm is turned off so that a short request leaves at once instead of waiting for an
// acknowledgement.
int Connected(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) std::abort();
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

// Reads until the text ends with CR LF; the message loop runs between reads when asked to.
void ReadReply(int fd, bool pump) {
  std::string got;
  // The end may arrive split, "Anfrage\r" and then "\n", so the collected text is tested, not the
  // single read. The size test comes first because size() - 2 would wrap on a shorter text. Only
  // one reply may be outstanding, since bytes behind the CR LF would hide it.
  while (got.size() < 2 || got.compare(got.size() - 2, 2, "\r\n") != 0) {
    char buffer[256];
    // When pumping, the read must not block: the server is served by this thread's own message
    // loop, and a waiting recv would hold up the very reply it waits for.
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, pump ? MSG_DONTWAIT : 0);
    if (n > 0) {
      got.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      // The peer has closed, so the reply can never be completed.
      std::abort();
    } else if (pump) {
      vcl::Application().ProcessMessages();
    }
  }
}

void BM_RawLoopbackEcho(benchmark::State& state) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, which lets the system pick a free one at bind; getsockname then reads it
  // back for the client.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(listener, 1);
  socklen_t size = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &size);
  // The connection completes in the listener's queue, so one thread can connect first and accept
  // afterwards.
  const int client = Connected(ntohs(addr.sin_port));
  const int served = ::accept(listener, nullptr, nullptr);
  std::thread echo([served] {
    char buffer[256];
    for (ssize_t n; (n = ::recv(served, buffer, sizeof buffer, 0)) > 0;) ::send(served, buffer, static_cast<std::size_t>(n), 0);
  });
  const std::string request = "Anfrage\r\n";
  {
    kvbench::Timed timed(state, "roundtrip", true);
    for (auto _ : state) {
      ::send(client, request.data(), request.size(), 0);
      ReadReply(client, false);
    }
  }
  ::shutdown(client, SHUT_RDWR);
  // The shutdown ends the echo thread's recv with 0 and so its loop. The descriptors are closed
  // only after the join, while no thread uses them any more.
  echo.join();
  for (int fd : {client, served, listener}) ::close(fd);
}
BENCHMARK(BM_RawLoopbackEcho)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_ServerRoundTrip(benchmark::State& state) {
  const std::string root = std::filesystem::temp_directory_path() / ("kvbench-tc-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  // The stream is a temporary, closed at the end of this statement, so the file is fully written
  // before its mode is changed and the server starts.
  std::ofstream(root + "/tovlogin.cfg") << "THINCLIENT_TOKEN=bench-0123456789abcdef\n";
  ::chmod((root + "/tovlogin.cfg").c_str(), 0600);
  base::WinPathSettings settings = *base::CurrentWinPathSettings();
  settings.installRoot = root;
  base::SetWinPathSettings(settings);
  {
    kv::TjKVServer server(nullptr);
    // The handler echoes the first request line. Clearing the send list first keeps the answer at
    // one line, however many requests came before.
    server.OnRequest() = vcl::TNotifyEvent([&server](vcl::TObject*) {
      server.SendData()->Clear();
      server.SendData()->Add(server.RequestData()->Get(0));
    });
    server.SetActive(true);
    const int client = Connected(server.ListeningPort());
    // Left unread, the greeting would be taken for the answer to the first request.
    ReadReply(client, true);  // the greeting
    // The literal is split because a hex escape takes every hex digit that follows: "\x01be" would
    // be read as one escape.
    const std::string auth = "AUTH\x01" "bench-0123456789abcdef\r\n";
    ::send(client, auth.data(), auth.size(), 0);
    const std::string request = "Anfrage\r\n";
    {
      kvbench::Timed timed(state, "roundtrip", false);
      for (auto _ : state) {
        ::send(client, request.data(), request.size(), 0);
        ReadReply(client, true);
      }
    }
    ::close(client);
  }
  // The server's scope has ended here, so it is gone before its install root is removed.
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_ServerRoundTrip)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
