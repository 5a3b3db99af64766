// The DDE manager against the test server, which its Server property starts through the
// program table: connecting, advise into OnChange, send, execute, the clipboard link, the
// recorded errors, a silent service and a socket of another user.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Process.h"
#include "controls/DDEManager.h"
#include "controls/ListControls.h"
#include "runtime/controls/ControlsFixture.h"
#include "vcl/Clipbrd.h"
#include "vcl/DdeWire.h"
#include "vcl/Forms.h"

namespace controlstest {
namespace {

// Drives one DDE manager through its text properties while a real server process answers over
// sockets. The fixture adds the server to the program table and ties the manager to two memos: one
// holds the data sent and received, the other the macro text. Commands go in through "Befehl", and
// failures come out through "ErrorMessage" or, for wrong use, as exceptions. Advised data arrive
// only while messages are handled, so a test must pump the loop before it looks at the memo.
class DDEManager : public ControlsFixture {
protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    // An unset variable is kept apart from an empty one, so that TearDown can unset it again
    // instead of leaving it empty.
    savedRuntime = runtime != nullptr ? std::optional<std::string>(runtime) : std::nullopt;
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    savedPrograms = base::CurrentProcessSettings();
    base::ProcessSettings programs = *savedPrograms;
    // The entry is added to a copy of the current table, so the programs already listed stay
    // available during the test.
    programs.programs.push_back({"DDESERVER.EXE", {KV_DDE_TEST_SERVER}, {}});
    base::SetProcessSettings(programs);
    dde = Make<kv::TDDEManager>(form, "dde");
    items = Make<kv::TKVMemo>(form, "Eintraege");
    macros = Make<kv::TKVMemo>(form, "Makros");
    // The memos are given by component name and not by pointer; the names are looked up among the
    // form's components.
    Set(*dde, "EintragMemo", "Eintraege");
    Set(*dde, "MakroMemo", "Makros");
    Set(*dde, "Thema", "Daten");
    Set(*dde, "DDEEintrag", "Wert");
  }
  void TearDown() override {
    // The base TearDown destroys the form and the manager with it, so the pointer is dropped
    // first. The program table and the environment are put back only once the manager is gone.
    dde = nullptr;
    ControlsFixture::TearDown();
    base::SetProcessSettings(*savedPrograms);
    if (savedRuntime) setenv("XDG_RUNTIME_DIR", savedRuntime->c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
  }
  // A service of its own for each test, served by a new test server.
  void ConnectToTestServer(const std::string& service) {
    // Service and server are set before "Verbindung", because setting that to True is what
    // connects. The service name is also passed to the server as its argument, so both sides use
    // the same one.
    Set(*dde, "Dienst", service);
    Set(*dde, "Server", "DDESERVER.EXE " + service);
    Set(*dde, "Verbindung", "True");
    ASSERT_EQ(Get(*dde, "ErrorMessage"), "");
    ASSERT_TRUE(dde->Connection());
  }
  // The counter is raised by an OnChange handler that runs inside HandleMessage. There is no time
  // limit: a change that never comes keeps the test waiting here.
  void AwaitChange(int& changes, int wanted) {
    while (changes < wanted) vcl::Application().HandleMessage();
  }
  // An empty result means that nothing was thrown.
  static std::string ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return {};
  }

  std::optional<std::string> savedRuntime;
  std::shared_ptr<const base::ProcessSettings> savedPrograms;
  kv::TDDEManager* dde = nullptr;
  kv::TKVMemo* items = nullptr;
  kv::TKVMemo* macros = nullptr;
};

TEST_F(DDEManager, ErrorsWaitUntilReadAndCommandsAreChecked) {
  Set(*dde, "Befehl", "senden");
  EXPECT_EQ(Get(*dde, "ErrorMessage"), "Es besteht keine DDE-Verbindung");
  // Reading the message clears it, so the second read finds nothing.
  EXPECT_EQ(Get(*dde, "ErrorMessage"), "");
  Set(*dde, "Befehl", "Ausführen");
  EXPECT_EQ(Get(*dde, "ErrorMessage"), "Es besteht keine DDE-Verbindung");
  // A word that is no command throws at once instead of being recorded, and the message shows it
  // in capitals.
  EXPECT_EQ(ErrorOf([&] { Set(*dde, "Befehl", "xyz"); }), "Unbekannter Befehl \"XYZ\"");
  EXPECT_EQ(ErrorOf([&] { Get(*dde, "Befehl"); }), "Befehl unbekannt");
  EXPECT_EQ(ErrorOf([&] { Set(*dde, "ErrorMessage", "x"); }), "Die Fehlermeldung kann nicht gesetzt werden.");
  for (const char* p : {"Order", "Connection", "ErrorMessage"})
    EXPECT_FALSE(vcl::FindPropPath(*dde, p).prop->IsStored(*dde)) << p;
  EXPECT_EQ(Get(*dde, "Aktualisierung"), "True");
}

TEST_F(DDEManager, SilentServiceLeavesTheConnectionClosed) {
  // No server is started and nothing listens under this name. The failed connection is recorded,
  // so setting the property does not throw.
  Set(*dde, "Dienst", "Stumm");
  Set(*dde, "Verbindung", "True");
  EXPECT_EQ(Get(*dde, "ErrorMessage"), "Die DDE-Verbindung konnte nicht hergestellt werden");
  EXPECT_FALSE(dde->Connection());
}

TEST_F(DDEManager, ServerStartedThroughTheProgramTableAdvisesSendsAndExecutes) {
  int changes = 0;
  dde->OnChange() = vcl::TNotifyEvent([&](vcl::TObject* sender) {
    EXPECT_EQ(sender, dde);
    ++changes;
  });
  ConnectToTestServer("KVTEST1");
  // The server's first data are in the memo as soon as the connection stands, without a message
  // being handled.
  EXPECT_EQ(vcl::LinesOf(*items->Lines()), (std::vector<std::string>{"Hallo"}));
  items->Lines()->SetText("Erste\r\nZweite");
  for (const char* send : {"senden", "Senden", "send"}) {
    // The three spellings name the same command. Each round waits for one change more than before,
    // so the three sends account for changes 1 to 3, the execute below for the fourth and the send
    // without updating for the fifth.
    const int before = changes;
    Set(*dde, "Befehl", send);
    EXPECT_EQ(Get(*dde, "ErrorMessage"), "") << send;
    AwaitChange(changes, before + 1);  // the server advises the poked data back
  }
  EXPECT_EQ(vcl::LinesOf(*items->Lines()), (std::vector<std::string>{"Erste", "Zweite"}));
  macros->Lines()->SetText("[Drucke]\r\n[Ende]");
  Set(*dde, "Befehl", "Ausführen");
  AwaitChange(changes, 4);
  EXPECT_EQ(vcl::LinesOf(*items->Lines()), (std::vector<std::string>{"Makro: [Drucke]", "[Ende]"}));
  // Without updating, the data still raise OnChange but leave the memo; switching it back on
  // fetches them at once.
  Set(*dde, "Aktualisierung", "False");
  items->Lines()->SetText("Neu");
  Set(*dde, "Befehl", "send");
  AwaitChange(changes, 5);
  // The memo is overwritten after the server has reported "Neu" back. Finding "Neu" there again
  // therefore proves a fetch and not a leftover.
  items->Lines()->SetText("anders");
  Set(*dde, "Aktualisierung", "True");
  EXPECT_EQ(vcl::LinesOf(*items->Lines()), (std::vector<std::string>{"Neu"}));
  Set(*dde, "Verbindung", "False");
  EXPECT_FALSE(dde->Connection());
  Set(*dde, "Befehl", "send");
  EXPECT_EQ(Get(*dde, "ErrorMessage"), "Es besteht keine DDE-Verbindung");
}

TEST_F(DDEManager, MissingMemosRecordTheRefusal) {
  ConnectToTestServer("KVTEST2");
  // The connection stands, so these refusals come from the memos: one name is empty, the other
  // belongs to no component.
  Set(*dde, "EintragMemo", "");
  Set(*dde, "MakroMemo", "fehlt");
  Set(*dde, "Befehl", "send");
  EXPECT_EQ(Get(*dde, "ErrorMessage"), "Die Daten konnten nicht übertragen werden");
  Set(*dde, "Befehl", "execute");
  EXPECT_EQ(Get(*dde, "ErrorMessage"), "Der Makro-Aufruf konnte nicht ausgeführt werden");
}

TEST_F(DDEManager, ReadClipboardTakesAPasteLinkAndIgnoresOtherData) {
  vcl::Clipboard().SetAsFormat(vcl::kDdeLinkFormat, vcl::EncodeDdeLink({"Tabelle", "Blatt1", "Z1S1"}));
  Set(*dde, "Befehl", "ablagelesen");
  EXPECT_EQ(Get(*dde, "Dienst"), "Tabelle");
  EXPECT_EQ(Get(*dde, "Thema"), "Blatt1");
  EXPECT_EQ(Get(*dde, "DDEEintrag"), "Z1S1");
  const std::string noZero = "Andere\0Blatt\0Z2";
  vcl::Clipboard().SetAsFormat(vcl::kDdeLinkFormat, std::vector<std::uint8_t>(noZero.begin(), noZero.end()));
  // The data lack the form of a link, so service, topic and item keep the values of the first
  // paste.
  Set(*dde, "Befehl", "readclipboard");
  EXPECT_EQ(Get(*dde, "Dienst"), "Tabelle");
  vcl::Clipboard().SetAsText("nur Text");
  Set(*dde, "Befehl", "readclipboard");
  EXPECT_EQ(Get(*dde, "DDEEintrag"), "Z1S1");
}

TEST_F(DDEManager, SocketsOfAnotherUserAreRefused) {
  vcl::DdeServer foreign;
  ASSERT_TRUE(foreign.Listen("FREMD"));
  foreign.AddTopic("Daten");
  const auto path = vcl::DdeSocketPath("FREMD");
  ASSERT_TRUE(path);
  // Giving a file to another user needs root rights; without them the test stops here.
  ASSERT_EQ(::chown(path->c_str(), 4242, 4242), 0);
  Set(*dde, "Dienst", "FREMD");
  Set(*dde, "Verbindung", "True");
  EXPECT_EQ(Get(*dde, "ErrorMessage"), "Die DDE-Verbindung konnte nicht hergestellt werden");
  // The server is listening, yet it has no conversation: the manager turned the socket down
  // because of its owner.
  EXPECT_EQ(foreign.Conversations(), 0);
  // A socket directory that others may enter is not used at all.
  const auto socketDir = vcl::DdeSocketDirectory();
  ASSERT_TRUE(socketDir);
  ASSERT_EQ(::chmod(socketDir->c_str(), 0755), 0);
  EXPECT_FALSE(vcl::DdeSocketDirectory());
  EXPECT_FALSE(vcl::DdeSocketPath("KVTEST"));
}

}  // namespace
}  // namespace controlstest
