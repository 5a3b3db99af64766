// The thin-client test program "tc" (kvthinclient) run by the test driver, once on SQLite and
// once on the Firebird test server, served to the reference client: the greeting, a wrong
// token, a request answered by the program's handler, the model of its panel against the
// expected bytes with its pictures as JPEG files, the client's events applied to the
// controls, two clients at once, and the window pushed as a bitmap.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "runtime/data/DriverProgramFixture.h"
#include "support/ProgramRun.h"
#include "support/thinclient/ThinClient.h"
#include "vcl/Picture.h"

namespace {

namespace fs = std::filesystem;

const std::string kToken = "tc-Zugang-4711-abcdef";

// A port that was free a moment ago.
std::uint16_t FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t size = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
  ::close(fd);
  return ntohs(addr.sin_port);
}

std::vector<std::uint8_t> FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

class ThinClientThroughTheDriver : public datatest::DriverProgramFixture {
protected:
  void SetUp() override {
    DriverProgramFixture::SetUp();
    if (IsSkipped()) return;
    WriteEngineConfig();
    // The program runs from the installation's directory, which holds its login file.
    program = dir + "/kvthinclient";
    fs::copy_file(KV_THINCLIENT, program);
    const std::string login = dir + "/tovlogin.cfg";
    std::ofstream(login, std::ios::binary) << "THINCLIENT_TOKEN=" << kToken << "\n";
    ::chmod(login.c_str(), 0600);
    std::ofstream(dir + "/kvwin32.cfg", std::ios::binary)
        << "[DRIVES]\nC=.\n[PROGRAMS]\nRASTKONV.EXE=\"" << KV_RASTKONV << "\"\n";
    fs::create_directory(dir + "/bilder");
    port = FreePort();
  }

  // Connects once the program listens (it is starting meanwhile).
  bool Greeted(kvtest::ThinClient& c) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp) {
      if (c.Connect(port)) return c.ReadLine() == "jKVServer";
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  std::optional<std::vector<std::string>> Ask(kvtest::ThinClient& c, const std::string& request) {
    if (!c.Send(request)) return std::nullopt;
    return c.ReadUntil("ENDE");
  }

  std::string program;
  std::uint16_t port = 0;
};

TEST_P(ThinClientThroughTheDriver, ServesTheProgramsWindowToTheReferenceClient) {
  const std::string script =
      "wait var v_fertig 1\n"
      "dump prop tc_main___name Text\n"
      "dump prop tc_main___kennwort Text\n"
      "dump prop tc_main___nur_lesen Text\n"
      "dump prop tc_main___liste ItemIndex\n"
      "dump prop tc_main___auswahl ItemIndex\n"
      "dump prop tc_main___gruppe ItemIndex\n"
      "dump prop tc_main___haken Checked\n"
      "dump var v_klicks\n"
      "dump var v_gesperrt\n"
      "dump var v_taste\n"
      "quit\n";
  kvtest::ProgramRun run;
  std::thread running([&] {
    kvtest::RunOptions options;
    options.environment.emplace_back("KV_TC_PORT", std::to_string(port));
    options.timeoutSeconds = 120;
    run = RunOnTestDb(program, script, options);
  });
  struct Finish {
    std::thread& t;
    std::uint16_t port;
    ~Finish() {
      if (!t.joinable()) return;
      // Whatever failed above, the program is told to end before the run is waited for.
      kvtest::ThinClient c;
      if (c.Connect(port) && c.ReadLine() && c.Auth(kToken)) {
        c.SendLine("SCHLUSS");
        (void)c.ReadUntil("ENDE");
      }
      t.join();
    }
  } finish{running, port};

  // A wrong token: greeted, then closed, and never served.
  {
    kvtest::ThinClient intruder;
    ASSERT_TRUE(Greeted(intruder));
    intruder.SendLine("AUTH\x01" "tc-Zugang-4711-abcdeF");
    intruder.SendLine("MODELL");
    EXPECT_TRUE(intruder.ClosedByServer());
    EXPECT_EQ(intruder.Unread(), "");
  }

  kvtest::ThinClient client;
  ASSERT_TRUE(Greeted(client));
  ASSERT_TRUE(client.Auth(kToken));
  EXPECT_EQ(Ask(client, "Hallo\r\n"), std::vector<std::string>{"Echo Hallo"});

  // The model, byte for byte, and its pictures.
  const auto model = Ask(client, "MODELL\r\n");
  ASSERT_TRUE(model);
  EXPECT_EQ(Joined(*model), kvtest::ReadExpected(std::string(KV_THINCLIENT_EXPECTED) + "/model.txt"));
  struct Picture {
    const char* file;
    int width, height;
  };
  for (const Picture& p : {Picture{"Data_0.jpg", 100, 50}, Picture{"Data_1.jpg", 90, 20}}) {
    SCOPED_TRACE(p.file);
    const std::vector<std::uint8_t> jpeg = FileBytes(fs::path(dir) / "bilder" / p.file);
    ASSERT_GE(jpeg.size(), 2u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    EXPECT_EQ(vcl::ImageWidth(jpeg), p.width);
    EXPECT_EQ(vcl::ImageHeight(jpeg), p.height);
  }
  EXPECT_FALSE(fs::exists(fs::path(dir) / "bilder" / "Data_0.bmp"));
  EXPECT_FALSE(fs::exists(fs::path(dir) / "bilder" / "Data_2.jpg"));

  // The client's events: values, a click, a disabled and a read-only control left alone, a
  // shifted Enter into the focused edit.
  const std::string events = std::string("EREIGNIS\r\n") +
                             "name\x01" "Schulze\r\n"
                             "kennwort\x01" "neu\r\n"
                             "nur_lesen\x01" "anders\r\n"
                             "liste\x01" "2\r\n"
                             "auswahl\x01" "1\r\n"
                             "gruppe\x01" "1\r\n"
                             "haken\x01" "true\r\n"
                             "knopf\x01" "x\r\n"
                             "gesperrt\x01" "x\r\n"
                             "niemand\x01" "x\r\n"
                             "liste\x01" "zwei\r\n"
                             "\r\n"
                             "SETFOCUS\x01" "name\x01" "2\r\n"
                             "KEY_10\x01" "Shift\r\n";
  EXPECT_EQ(Ask(client, events), std::vector<std::string>{});

  // Two clients with a request each: each gets its own answer.
  kvtest::ThinClient second;
  ASSERT_TRUE(Greeted(second));
  ASSERT_TRUE(second.Auth(kToken));
  ASSERT_TRUE(client.SendLine("Erster"));
  ASSERT_TRUE(second.SendLine("Zweiter"));
  EXPECT_EQ(second.ReadUntil("ENDE"), std::vector<std::string>{"Echo Zweiter"});
  EXPECT_EQ(client.ReadUntil("ENDE"), std::vector<std::string>{"Echo Erster"});

  // The window pushed as a bitmap of its size.
  kvtest::PushReceiver receiver;
  ASSERT_NE(receiver.Port(), 0);
  EXPECT_EQ(Ask(client, "BILD " + std::to_string(receiver.Port()) + "\r\n"), std::vector<std::string>{});
  std::uint32_t length = 0;
  const auto bitmap = receiver.ReceiveOne(length);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(length, bitmap->size());
  ASSERT_GE(bitmap->size(), 26u);
  EXPECT_EQ((*bitmap)[0], 'B');
  EXPECT_EQ((*bitmap)[1], 'M');
  EXPECT_EQ(Le32(*bitmap, 2), bitmap->size());  // the file header's own size
  EXPECT_EQ(Le32(*bitmap, 18), 520u);
  EXPECT_EQ(static_cast<std::int32_t>(Le32(*bitmap, 22)) < 0 ? -static_cast<std::int32_t>(Le32(*bitmap, 22))
                                                              : static_cast<std::int32_t>(Le32(*bitmap, 22)),
            400);

  EXPECT_EQ(Ask(client, "SCHLUSS\r\n"), std::vector<std::string>{});
  running.join();
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "prop tc_main___name Text = Schulze\n"
            "prop tc_main___kennwort Text = neu\n"
            "prop tc_main___nur_lesen Text = fest\n"
            "prop tc_main___liste ItemIndex = 2\n"
            "prop tc_main___auswahl ItemIndex = 1\n"
            "prop tc_main___gruppe ItemIndex = 1\n"
            "prop tc_main___haken Checked = True\n"
            "var v_klicks = 1\n"
            "var v_gesperrt = 0\n"
            "var v_taste = 13\n")
      << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Drivers, ThinClientThroughTheDriver, ::testing::ValuesIn(datatest::DriverNames()),
                         datatest::DriverName);

}  // namespace
