// The telnet side of the 5250 terminal: the receiver's states as a table, and whole sessions
// against the fake AS/400 on loopback (negotiation byte for byte, escaped 255 both ways,
// short records, refused options, protocol errors).
#include "host/tn5250/Session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PumpUntil.h"
#include "support/fake5250/FakeHost.h"
#include "support/fake5250/HexBytes.h"

namespace {

using kv::tn5250::TelnetReceiver;
using kvtest::HexBytes;
using kvtest::ToHex;

struct Fed {
  std::string reply;
  std::vector<std::string> records;
  std::string error;
};

Fed Feed(const std::string& hex, const std::string& device = "") {
  TelnetReceiver r;
  r.SetDeviceName(device);
  Fed f;
  f.error = r.Feed(HexBytes(hex), f.reply, [&](std::string rec) { f.records.push_back(ToHex(rec)); });
  return f;
}

TEST(Tn5250Telnet, ReceiverStates) {
  struct Case {
    const char* in;
    const char* reply;
    std::vector<std::string> records;
    std::string error;
  };
  const Case cases[] = {
      // The options an AS/400 asks for, and those it offers.
      {"FF FD 00 FF FD 06 FF FD 18 FF FD 19 FF FD 27", "FF FB 00 FF FB 06 FF FB 18 FF FB 19 FF FB 27", {}, ""},
      {"FF FB 00 FF FB 01 FF FB 03 FF FB 06 FF FB 19 FF FB 27", "FF FD 00 FF FD 01 FF FD 03 FF FD 06 FF FD 19 FF FD 27", {}, ""},
      // Unknown options are refused and the session goes on.
      {"FF FD 2A FF FB 2A C1 FF EF", "FF FC 2A FF FE 2A", {"C1"}, ""},
      // DONT and WONT switch an option off once, answered only while it was on.
      {"FF FD 18 FF FE 18 FF FE 18", "FF FB 18 FF FC 18", {}, ""},
      {"FF FB 01 FF FC 01 FF FC 05", "FF FD 01 FF FE 01", {}, ""},
      // NOP, GA and a stray SE mean nothing; IAC IAC is one 255 of the record.
      {"FF F1 FF F9 FF F0 C1 FF FF C2 FF EF", "", {"C1 FF C2"}, ""},
      {"C1 FF EF C2 FF EF FF EF", "", {"C1", "C2", ""}, ""},
      // Terminal type and device name.
      {"FF FA 18 01 FF F0", "FF FA 18 00 49 42 4D 2D 33 34 37 37 2D 46 43 FF F0", {}, ""},
      {"FF FA 27 01 00 03 FF F0", "FF FA 27 00 03 44 45 56 4E 41 4D 45 01 FF F0", {}, ""},
      // A 0xF0 inside a subnegotiation does not end it, an escaped 255 is one byte.
      {"FF FA 27 01 F0 FF FF 03 FF F0 C1 FF EF", "FF FA 27 00 03 44 45 56 4E 41 4D 45 01 FF F0", {"C1"}, ""},
      // Commands below 240 and unknown subnegotiations are protocol errors; the rest is dropped.
      {"FF 05 C1 FF EF", "", {}, "<!> IAC #5"},
      {"FF FA 18 00 41 FF F0", "", {}, std::string("<!> SubNegoce #24 ") + std::string("\x18\x00\x41", 3)},
  };
  for (const Case& c : cases) {
    const Fed f = Feed(c.in);
    EXPECT_EQ(ToHex(f.reply), c.reply) << c.in;
    EXPECT_EQ(f.records, c.records) << c.in;
    EXPECT_EQ(f.error, c.error) << c.in;
  }
}

TEST(Tn5250Telnet, DeviceNameIsEscaped) {
  EXPECT_EQ(ToHex(Feed("FF FA 27 01 FF F0", "DSP\xFF" "01").reply),
            "FF FA 27 00 03 44 45 56 4E 41 4D 45 01 44 53 50 FF FF 30 31 FF F0");
}

TEST(Tn5250Telnet, SizesTheHostChoosesAreBounded) {
  std::string longSub = "FF FA 27";
  for (int i = 0; i < 1100; ++i) longSub += " 41";
  EXPECT_EQ(Feed(longSub).error, "<!> SubNegoce länger als 1024 Bytes");
  TelnetReceiver r;
  std::string reply;
  const std::string record(65536, '\x41');
  EXPECT_EQ(r.Feed(record, reply, [](std::string) {}), "<!> Datensatz länger als 65535 Bytes");
}

TEST(Tn5250Telnet, FramedRecordsDoubleEveryIac) {
  EXPECT_EQ(ToHex(kv::tn5250::FrameRecord(0x8000, 3, HexBytes("01 02 F1"))),
            "00 0D 12 A0 00 00 04 00 80 03 01 02 F1 FF EF");
  // 245 data bytes make the length 255: doubled like a 255 of the data.
  const std::string framed = kv::tn5250::FrameRecord(0, 0, std::string(244, '\x40') + "\xFF");
  EXPECT_EQ(ToHex(framed.substr(0, 3)), "00 FF FF");
  EXPECT_EQ(ToHex(framed.substr(framed.size() - 4)), "FF FF FF EF");
}

// A headless screen over a session with the fake host.
struct Client {
  kv::tn5250::Screen screen;
  kv::tn5250::Session session{screen, nullptr};
  std::vector<std::string> statuses, messages, recordErrors;
  int ended = 0;
  bool endedOnError = false;
  Client() {
    session.OnStatus = [this](const std::string& s) { statuses.push_back(s); };
    session.OnMessage = [this](const std::string& m) { messages.push_back(m); };
    session.OnRecordErrors = [this](const std::string& m) { recordErrors.push_back(m); };
    session.OnEnded = [this](bool error) {
      ++ended;
      endedOnError = error;
    };
  }
};

const char* const kNegotiation =
    "telnet FF FB 27\n"
    "telnet FF FA 27 00 03 44 45 56 4E 41 4D 45 01 51 50 41 44 45 56 30 30 31 FF F0\n"
    "telnet FF FB 18\n"
    "telnet FF FA 18 00 49 42 4D 2D 33 34 37 37 2D 46 43 FF F0\n"
    "telnet FF FB 19\n"
    "telnet FF FD 19\n"
    "telnet FF FB 00\n"
    "telnet FF FD 00\n";

TEST(Tn5250Session, NegotiatesAndShowsTheScreen) {
  kvtest::FakeHost host(
      "send 04 40 04 11 00 08 11 05 0A \"AB\" 11 01 01 FF\n"
      "send 04 62\n"
      "expect FF .. .. .. .. .. .. .. .. .. *\n"
      "close\n");
  Client c;
  c.session.SetDeviceName("QPADEV001");
  c.session.Connect("127.0.0.1", host.Port());
  ASSERT_TRUE(kvtest::PumpUntil([&] { return c.ended > 0; }, std::chrono::seconds(20))) << host.Failure();
  EXPECT_EQ(host.Failure(), "");
  const std::string transcript = host.Transcript();
  EXPECT_EQ(transcript.substr(0, std::string(kNegotiation).size()), kNegotiation);
  // The read-screen reply: the escaped 255 came in as one byte and went out doubled.
  ASSERT_EQ(host.Records().size(), 1u);
  EXPECT_EQ(host.Records()[0].size(), 24u * 80u);
  EXPECT_EQ(host.Records()[0][0], '\xFF');
  EXPECT_EQ(c.screen.LineText(4).substr(9, 2), "AB");
  EXPECT_EQ(c.statuses.front(), "Connected to host server...");
  EXPECT_EQ(c.statuses.back(), "Disconnected...");
  EXPECT_FALSE(c.endedOnError);
  EXPECT_TRUE(c.messages.empty());
}

TEST(Tn5250Session, EmptyDeviceNameShortRecordsAndRefusedOptions) {
  kvtest::FakeHost host(
      "raw 00 01 02 03 04 05 06 07 08 FF EF\n"
      "raw FF FE 18 FF FD 2A\n"
      "send op=0\n"
      "send 04 11 00 08 11 01 01 \"X\" 04 99\n"
      "send 04 F3 00 05 D9 70 00\n"
      "expect op=3 flags=0080 00 00 88 00 3A D9 70 80 *\n"
      "close\n",
      20000);
  Client c;
  c.session.Connect("127.0.0.1", host.Port());
  ASSERT_TRUE(kvtest::PumpUntil([&] { return c.ended > 0; }, std::chrono::seconds(20))) << host.Failure();
  EXPECT_EQ(host.Failure(), "");
  const std::string transcript = host.Transcript();
  EXPECT_NE(transcript.find("telnet FF FA 27 00 03 44 45 56 4E 41 4D 45 01 FF F0\n"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("telnet FF FC 18\ntelnet FF FC 2A\n"), std::string::npos) << transcript;
  EXPECT_EQ(c.messages, (std::vector<std::string>{"Invalid data !"}));
  EXPECT_EQ(c.recordErrors, (std::vector<std::string>{"No Operation", "Unknown code $99"}));
  EXPECT_EQ(c.screen.LineText(0).substr(0, 1), "X");
}

TEST(Tn5250Session, ProtocolErrorEndsTheConnectionAndANewOneWorks) {
  Client c;
  {
    kvtest::FakeHost host("raw FF 05 FF EF\nsend 04 11 00 08 \"lost\"\n");
    c.session.Connect("127.0.0.1", host.Port());
    ASSERT_TRUE(kvtest::PumpUntil([&] { return !c.messages.empty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(c.messages, (std::vector<std::string>{"<!> IAC #5"}));
    EXPECT_FALSE(c.session.Socket().Active());
  }
  kvtest::FakeHost again("send 04 11 00 08 11 01 01 \"OK\"\nclose\n");
  c.session.Connect("127.0.0.1", again.Port());
  ASSERT_TRUE(kvtest::PumpUntil([&] { return c.ended > 0; }, std::chrono::seconds(20))) << again.Failure();
  EXPECT_EQ(c.screen.LineText(0).substr(0, 2), "OK");
}

}  // namespace
