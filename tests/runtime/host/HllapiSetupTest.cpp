// GUISetup.ini as the HLLAPI binding reads it: routers, families and the built-in emulator's
// sessions and profiles, for well-formed and broken files; the binding each router makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/hllapi/GuiSetup.h"
#include "host/hllapi/Hllapi.h"

namespace {

using kv::hllapi::Family;

// Feeds configuration texts to ParseGuiSetup and compares the GuiSetup it returns; the router
// cases then go on to BindRouter, whose binding is compared too. The texts are strings in memory,
// so no file is needed. Bad input raises no error here: a router value falls back to its default,
// a bad session or profile line is dropped, and a caller who passes a vector gets a warning for
// each dropped line.
constexpr char kBinary[] = "\x00\xFF\x01\x7F\x80=\x00\n[Router]\nID=1\n\xFE\xFD\x00";

TEST(GuiSetup, RouterSectionVariants) {
  struct Case {
    const char* what;
    // A std::string rather than a C string, because the binary case contains zero bytes; its
    // length is given as sizeof minus 1, which drops only the literal's own terminator.
    std::string text;
    int router;
    // Taken from the Path key whose number equals the router: with ID=1, Path0=X is ignored and
    // Path1 is used, its trailing backslash kept.
    std::string folder;
    // 5250 is the default, both for a missing Emulation key and for a value that is no number.
    int emulation;
    // Routers 5 and -1 stay unbound yet still report the Pcs family and its message name, so the
    // family alone does not tell whether a binding exists.
    bool bound;
    Family family;
    bool sessionManager;
    const char* message;
  } cases[] = {
      {"missing file", "", 0, "", 5250, true, Family::Pcs, true, "PCSHLL"},
      {"router 0", "[Router]\nID=0\nPath0=C:\\Programme\\PCS\n", 0, "C:\\Programme\\PCS", 5250, true, Family::Pcs, true, "PCSHLL"},
      {"router 1 folder by its own key", "[Router]\nID=1\nPath0=X\nPath1=C:\\WH\\\nEmulation=3270\n", 1, "C:\\WH\\", 3270, true,
       Family::WinHllapi, false, "WinHLLAPIAsync"},
      {"router 2", "[router]\nid = 2\n", 2, "", 5250, true, Family::WinHllapi, false, "WinHLLAPIAsync"},
      {"router 3", "[Router]\nID=3\n", 3, "", 5250, true, Family::Pcs, false, "PCSHLL"},
      {"router 4", "[Router]\nID=4\nPath4=D:\\U4\n", 4, "D:\\U4", 5250, true, Family::Pcs, false, "PCSHLL"},
      {"router 5", "[Router]\nID=5\n", 5, "", 5250, false, Family::Pcs, false, "PCSHLL"},
      {"router -1", "[Router]\nID=-1\n", -1, "", 5250, false, Family::Pcs, false, "PCSHLL"},
      {"ID no number", "[Router]\nID=eins\nEmulation=x\n", 0, "", 5250, true, Family::Pcs, true, "PCSHLL"},
      {"other section only", "[Sonst]\nID=2\n", 0, "", 5250, true, Family::Pcs, true, "PCSHLL"},
      {"binary", std::string(kBinary, sizeof kBinary - 1), 1, "", 5250, true, Family::WinHllapi, false,
       "WinHLLAPIAsync"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const kv::hllapi::GuiSetup s = kv::hllapi::ParseGuiSetup(c.text);
    EXPECT_EQ(s.router, c.router);
    EXPECT_EQ(s.libraryFolder, c.folder);
    EXPECT_EQ(s.emulation, c.emulation);
    const kv::hllapi::Binding b = kv::hllapi::BindRouter(s);
    EXPECT_EQ(b.bound, c.bound);
    EXPECT_EQ(b.family, c.family);
    EXPECT_EQ(b.sessionManager, c.sessionManager);
    EXPECT_STREQ(b.MessageName(), c.message);
  }
}

TEST(GuiSetup, SessionsAndProfilesSkipBadLines) {
  const std::string text =
      "[Sitzungen]\n"
      "A=127.0.0.1 2323 QPADEV0001\n"
      "b=host.example 23\n"
      "C=\n"                 // no host
      "D=127.0.0.1 zwei\n"   // port no number
      "E=127.0.0.1 70000\n"  // port out of range
      "FF=127.0.0.1 23\n"    // no letter
      "G=nurhost\n"
      "[Profile]\n"
      "Test=127.0.0.1 2424\n"
      "Leer=\n";
  std::vector<std::string> warnings;
  const kv::hllapi::GuiSetup s = kv::hllapi::ParseGuiSetup(text, &warnings);
  // A, b and G remain. Fatal on a mismatch, because at() would throw for a missing key. Session
  // keys are stored in lower case, profile names in upper case.
  ASSERT_EQ(s.sessions.size(), 3u);
  EXPECT_EQ(s.sessions.at('a').host, "127.0.0.1");
  EXPECT_EQ(s.sessions.at('a').port, 2323);
  EXPECT_EQ(s.sessions.at('a').device, "QPADEV0001");
  EXPECT_EQ(s.sessions.at('b').port, 23);
  // G names only a host, so the port falls back to 23.
  EXPECT_EQ(s.sessions.at('g').port, 23);
  ASSERT_EQ(s.profiles.size(), 1u);
  EXPECT_EQ(s.profiles.at("TEST").port, 2424);
  // Four from the sessions C, D, E and FF, and one from the profile Leer, which has no host.
  EXPECT_EQ(warnings.size(), 5u);
  // rfind from position 0 can match only at the start, which makes this a prefix test.
  for (const std::string& w : warnings) EXPECT_EQ(w.rfind("GUISetup.ini, ", 0), 0u) << w;
}

TEST(GuiSetup, HugeFileIsReadOnlyUpToItsLimit) {
  std::string text = "[Router]\nID=2\n";
  // The filler alone is as long as the limit, so the second section begins beyond it and its Path2
  // must not be seen.
  text += std::string(kv::hllapi::kGuiSetupReadLimit, 'x');
  text += "\n[Router]\nPath2=Z\n";
  const kv::hllapi::GuiSetup s = kv::hllapi::ParseGuiSetup(text);
  EXPECT_EQ(s.router, 2);
  EXPECT_EQ(s.libraryFolder, "");
}

}  // namespace
