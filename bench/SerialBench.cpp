// One megabyte through a socat pseudo-terminal pair into the serial port component with ten
// patterns loaded (its OnTrigAvail takes every character through Int), against its baseline:
// a raw read loop on the same device. Target: within 2x of the baseline.
#include "host/PortComp.h"
#include "vcl/Forms.h"
#include "vcl/SerialPort.h"
#include "vcl/StdCtrls.h"

#include "RawRatio.h"
#include "support/ScratchDir.h"
#include "support/SocatPair.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>

namespace {

// 1,048,576 bytes. Both benchmarks wait until exactly this many have arrived.
constexpr std::size_t kBytes = 1 << 20;

// Modem answers with a pattern now and then among plain text.
std::string Payload() {
  // The fixed seed gives both benchmarks the same text; the unsigned product wraps at 32 bits by
  // design.
  std::string text;
  std::uint32_t seed = 12345;
  while (text.size() < kBytes) {
    seed = seed * 1103515245 + 12345;
    // About one step in 97 adds an "OK" line. The others add one character from the space to "y",
    // so line ends come only from the pattern: the first seed, 3554416254, gives 32 + 56, an "X".
    if (seed % 97 == 0) text += "OK\r\n";
    else text += static_cast<char>(' ' + (seed >> 16) % 90);
  }
  // A pattern added last can run up to three characters over, and the readers count exact bytes.
  text.resize(kBytes);
  return text;
}

void BM_RawReadLoop(benchmark::State& state) {
  kvtest::ScratchDir dir;
  kvtest::SocatPair pair(dir.Path());
  const int fd = ::open(pair.Port().c_str(), O_RDONLY | O_NOCTTY);
  // Raw mode keeps the terminal from changing line ends or holding characters back until a line is
  // complete.
  termios raw{};
  ::tcgetattr(fd, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(fd, TCSANOW, &raw);
  const std::string payload = Payload();
  std::vector<char> buffer(4096);
  kvbench::Timed timed(state, "serial_megabyte", true);
  for (auto _ : state) {
    // A terminal's buffer is far smaller than the payload, so the writer needs its own thread
    // while this one reads.
    std::thread writer([&] { pair.Write(payload); });
    std::size_t got = 0;
    while (got < kBytes) {
      const ssize_t n = ::read(fd, buffer.data(), buffer.size());
      // A read returns what is there, at most 4,096 bytes, hence the sum; end of file or an error
      // ends the loop.
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    writer.join();
    benchmark::DoNotOptimize(got);
  }
  ::close(fd);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}

void BM_PortCompWithTenPatterns(benchmark::State& state) {
  kvtest::ScratchDir dir;
  kvtest::SocatPair pair(dir.Path());
  // Maps port number 1 to the pseudo-terminal before the component is given that number; the
  // mapping is cleared at the end.
  vcl::SetSerialPortDevices({{1, pair.Port()}});
  auto form = std::make_unique<vcl::TComponent>(nullptr);
  auto* memo = new vcl::TMemo(form.get());
  memo->SetName("Muster");
  memo->Lines()->SetText("CONNECT\r\nRING\r\nNO CARRIER\r\nOK\r\nERROR\r\nBUSY\r\n+CME ERROR\r\nNO DIALTONE\r\n"
                         "NO ANSWER\r\nDELAYED\r\n");
  auto* port = new kv::TPortComp(form.get());
  port->SetName("Port");
  port->SetComPort(1);
  port->SetPatternMemo("Muster");
  // Given only once the memo is named and holds its ten patterns.
  port->SetOrder("suchliste lesen");
  std::size_t taken = 0, found = 0;
  std::int64_t sum = 0;
  // Takes as many characters as were available at the start of the call, one by one.
  port->m_onTrigAvail = vcl::TNotifyEvent([&](vcl::TObject*) {
    for (int n = port->AvailCount(); n > 0; --n) {
      sum += port->Int();
      ++taken;
    }
  });
  port->m_onTrigData = vcl::TNotifyEvent([&](vcl::TObject*) { ++found; });
  // Opened last, so that both handlers are in place before the first character arrives.
  port->SetOpen(true);
  const std::string payload = Payload();
  kvbench::Timed timed(state, "serial_megabyte", false);
  for (auto _ : state) {
    // Starts again for each megabyte, while the matches add up over all iterations.
    taken = 0;
    std::thread writer([&] { pair.Write(payload); });
    while (taken < kBytes) vcl::Application().HandleMessage();
    writer.join();
  }
  state.counters["matches"] = static_cast<double>(found);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
  benchmark::DoNotOptimize(sum);
  vcl::SetSerialPortDevices({});
}

}  // namespace

// Real time counts, because much of the work is waiting and runs in the writer's thread.
BENCHMARK(BM_RawReadLoop)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PortCompWithTenPatterns)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
