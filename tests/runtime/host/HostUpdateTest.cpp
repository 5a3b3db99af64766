// Query Host Update of the built-in emulator, and the HLLAPI host GUI panel it drives, when
// the host answers a key with the very screen it showed before: a query made while the host
// still worked must not hide that the host wrote the screen again.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "host/hllapi/KVGUI.h"
#include "support/PumpUntil.h"
#include "support/fake5250/FakeHost.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace host_update_tests {

// A title and one input field from row 6, column 21, the cursor in it.
const char* const kScreen =
    "send 04 40 04 11 00 28 11 01 02 20 \"Kunden\" 11 06 02 20 \"Nummer\" 11 06 14 1D 40 20 24 00 0A 13 06 15\n";

struct HostUpdate : testing::Test {
  std::vector<std::string> errors;
  HostUpdate() {
    vcl::Application().SetExceptionBox([this](const std::string&, const std::string& m) { errors.push_back(m); });
  }
  ~HostUpdate() override {
    vcl::Application().SetExceptionBox(nullptr);
    kv::hllapi::ResetEmulator();
    kvtest::PumpUntil([] { return false; }, std::chrono::seconds(0));
  }
  static void UseHost(std::uint16_t port) {
    kv::hllapi::GuiSetup s;
    s.sessions['a'] = kv::hllapi::HostAddress{"127.0.0.1", port, "QPADEV0001"};
    kv::hllapi::LoadHllapiFrom(s);
  }
};

int Call(kv::hllapi::Client& client, int function, std::string data, int length, std::string* out = nullptr) {
  int rc = 0;
  kv::hllapi::Call(client, function, data, length, rc);
  if (out != nullptr) *out = data;
  return rc;
}

int Query(kv::hllapi::Client& client) { return Call(client, 24, " ", 1); }

bool Unlocked(kv::hllapi::Client& client) {
  std::string oia;
  Call(client, 13, std::string(104, '\0'), 104, &oia);
  return oia.size() > 9 && static_cast<unsigned char>(oia[9]) == 0x10;
}

// The component's notification timer runs while notifications wait to be handled.
bool NotificationsWaiting(kv::TKVGUI& gui) {
  for (int i = 0; i < gui.ComponentCount(); ++i)
    if (auto* t = dynamic_cast<vcl::TTimer*>(gui.Components(i)); t != nullptr && t->Enabled()) return true;
  return false;
}

TEST_F(HostUpdate, TheQueryAfterTheHostAnswered) {
  struct Case {
    const char* what;
    const char* answer;
    int rc;
  } cases[] = {
      {"the same screen again", kScreen, 23},
      {"an invitation that writes nothing", "send op=1\n", 21},
      {"the same screen after that", kScreen, 23},
  };
  std::string script = kScreen;
  for (const Case& c : cases) script += std::string("expect-aid F1 6,21\n") + c.answer;
  script += "expect-aid F1 1,1\n";  // keeps the session open until the test ends
  kvtest::FakeHost host(script);
  UseHost(host.Port());
  kv::hllapi::Client client;
  ASSERT_EQ(Call(client, 1, "a" + std::string(63, ' '), 1), 0) << host.Failure();
  EXPECT_EQ(Query(client), 23);  // the first look: everything is new
  std::size_t records = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Call(client, 3, "@E", 2), 0);
    // No message was handled since the key: the answer cannot be in, the keyboard is locked.
    EXPECT_EQ(Query(client), 21);
    ++records;
    ASSERT_TRUE(kvtest::PumpUntil([&] { return host.Records().size() >= records && Unlocked(client); }, std::chrono::seconds(10)))
        << host.Failure() << host.Transcript();
    EXPECT_EQ(Query(client), c.rc);
    EXPECT_EQ(Query(client), 0);
  }
  EXPECT_EQ(host.Failure(), "");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(HostUpdate, TheSameScreenAfterAKeyReachesThePanel) {
  kvtest::FakeHost host(std::string(kScreen) + "expect-aid F1 6,21\nhold\n" + kScreen + "expect-aid F1 1,1\n");
  UseHost(host.Port());
  auto form = std::make_unique<vcl::TForm>(nullptr);
  form->SetName("Wiederholt");
  form->SetBounds(0, 0, 760, 640);
  auto* gui = new kv::TKVGUI(form.get());
  gui->SetSession("A");
  int changes = 0;
  gui->OnChange() = vcl::TNotifyEvent([&](vcl::TObject*) { ++changes; });
  form->Show();
  gui->SetConnected(true);
  ASSERT_TRUE(gui->Connected()) << host.Failure();
  ASSERT_TRUE(kvtest::PumpUntil([&] { return !gui->Fields().empty() && gui->StatusText().empty(); }, std::chrono::seconds(20)))
      << host.Failure();

  const int before = changes;
  vcl::HookMessage enter;
  enter.kind = vcl::HookMessageKind::KeyDown;
  enter.key = 13;
  enter.keyData = 1;
  bool handled = false;
  gui->AppMessage(enter, handled);
  ASSERT_TRUE(handled);
  // The host holds its answer back until the panel has handled every notification of the key
  // while it worked.
  ASSERT_TRUE(kvtest::PumpUntil(
      [&] { return host.Records().size() >= 1 && gui->StatusText() == " X TWAIT" && !NotificationsWaiting(*gui); },
      std::chrono::seconds(20)))
      << "status '" << gui->StatusText() << "' " << host.Failure();
  EXPECT_EQ(changes, before);  // only the operator area changed so far
  host.Release();
  ASSERT_TRUE(kvtest::PumpUntil([&] { return changes > before && gui->StatusText().empty(); }, std::chrono::seconds(20)))
      << "status '" << gui->StatusText() << "' changes " << changes - before << " " << host.Failure() << host.Transcript();
  EXPECT_EQ(host.Failure(), "");
  EXPECT_TRUE(errors.empty()) << errors.front();
  gui->SetConnected(false);
}

}  // namespace host_update_tests
