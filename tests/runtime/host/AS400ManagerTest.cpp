// The AS/400 manager window: without the client its command says so; with a fake client the
// two controls are linked list first, the divider keeps its limits and both controls fill
// their panels.
#include "host/AS400Manager.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/KeywordList.h"
#include "core/SystemCommands.h"
#include "core/SystemComponent.h"
#include "vcl/WindowCapture.h"

namespace {

// Builds the manager window with and without an OLE client and checks linking, divider and layout.
// PlugClient installs a server callback that answers the class ids of the two controls with
// FakeClient objects, and these write their link calls into the fixture's vector, where the
// linking test reads them back in order. The callback is set through a free function, not on a
// window, so it has to be in place before the window is constructed, and the fixture's destructor
// takes it out again.
struct LinkCall {
  std::string control;
  std::int64_t handle;
};

// The tree hands out 11 and the list 22; every SetLinkHandle is noted.
class FakeClient : public vcl::OleObject {
public:
  // Keeps a reference to the caller's vector, so that vector must outlive the fake.
  FakeClient(std::string name, std::int32_t handle, std::vector<LinkCall>& calls)
      : m_name(std::move(name)), m_handle(handle), m_calls(calls) {}
  // No name resolves; a caller gets an answer only through the fixed dispatch ids that Invoke
  // knows.
  int IdOfName(std::string_view) override { return -1; }
  vcl::OleCallResult Invoke(int dispId, const std::vector<vcl::OleVariant>& args) override {
    if (dispId == 2) return {vcl::OleVariant{vcl::vtI4, m_handle, 0, {}}, false, {}};
    // The size is tested before args[0] is read; a call with another id or argument count falls
    // through to the error result below.
    if (dispId == 1 && args.size() == 1) {
      m_calls.push_back({m_name, args[0].integer});
      return {};
    }
    return {{}, true, "falscher Aufruf"};
  }
  vcl::OleVariant GetProperty(int) override { return {}; }
  void PutProperty(int, const vcl::OleVariant&) override {}
  std::vector<std::uint8_t> SaveState() const override { return {}; }

private:
  std::string m_name;
  std::int32_t m_handle;
  std::vector<LinkCall>& m_calls;
};

class AS400Manager : public ::testing::Test {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  // Runs after every test, including those that plugged no client or registered no command, so
  // neither the callback nor the command leaks into the next one.
  ~AS400Manager() override {
    vcl::SetOleServer(nullptr);
    kv::UnregisterSystemCommand("startas400manager");
  }
  // The callback captures the fixture, because the fakes need its vector; it must not stay
  // installed longer than the fixture lives.
  void PlugClient() {
    vcl::SetOleServer([this](const vcl::OleGuid& classId, std::span<const std::uint8_t>) -> std::unique_ptr<vcl::OleObject> {
      if (classId == kv::TAS400Tree::ClassData().classId) return std::make_unique<FakeClient>("Baum", 11, calls);
      if (classId == kv::TAS400List::ClassData().classId) return std::make_unique<FakeClient>("Liste", 22, calls);
      return nullptr;
    });
  }
  std::vector<LinkCall> calls;
};

TEST_F(AS400Manager, WithoutTheClientTheCommandSaysSo) {
  kv::InstallHostCommands();
  kv::TKVSystem system(nullptr);
  try {
    system.SetOrder("StarteAS400Manager");
    ADD_FAILURE() << "kein Fehler";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Keine AS/400-Client-Bibliothek installiert: Objektbaum und Objektliste sind nicht verfügbar");
  }
  // The failed command leaves no half-built component behind in the system object.
  EXPECT_EQ(system.ComponentCount(), 0);
}

TEST_F(AS400Manager, TheListIsLinkedToTheTreeFirst) {
  PlugClient();
  kv::TAS400Manager manager(nullptr);
  // Fatal on a mismatch, since the next lines index both entries. The list receives 11, the tree's
  // handle, and the tree receives 22, the list's.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].control, "Liste");
  EXPECT_EQ(calls[0].handle, 11);
  EXPECT_EQ(calls[1].control, "Baum");
  EXPECT_EQ(calls[1].handle, 22);
  EXPECT_EQ(manager.Caption(), "KV4 Manager für AS400");
  EXPECT_EQ(manager.Width(), 494);
  EXPECT_EQ(manager.Height(), 352);
}

TEST_F(AS400Manager, TheDividerStaysInsideItsLimits) {
  PlugClient();
  kv::TAS400Manager manager(nullptr);
  const int sizeLeft = manager.SizePanel()->Left();
  manager.SizePanelMouseDown(vcl::mbLeft, {vcl::ssLeft}, 1, 1);
  EXPECT_EQ(manager.DividerRect().Left, sizeLeft);
  // A target x in form coordinates and the width Panel1 must have after the move.
  struct Move {
    int formX;
    int panelWidth;
  };
  // Strictly between 9 and the width minus 40; beyond, the last valid place stays.
  for (const Move& m : {Move{100, 100}, Move{9, 100}, Move{10, 10}, Move{494 - 40, 10}, Move{494 - 41, 494 - 41},
                        Move{-5, 494 - 41}}) {
    // The handler takes x relative to the size panel, so its current Left is subtracted anew for
    // each move. With a form width of 494, x = 454 is refused and the width stays 10, while 453 is
    // accepted.
    manager.SizePanelMouseMove({vcl::ssLeft}, m.formX - manager.SizePanel()->Left(), 1);
    EXPECT_EQ(manager.Panel1()->Width(), m.panelWidth) << m.formX;
  }
  EXPECT_EQ(manager.DividerRect().Right, manager.DividerRect().Left + 2);
  // Without the left button held nothing moves.
  manager.SizePanelMouseMove({}, 200 - manager.SizePanel()->Left(), 1);
  // 200 lies within the limits, so only the missing button can have kept the width at 453.
  EXPECT_EQ(manager.Panel1()->Width(), 494 - 41);
}

TEST_F(AS400Manager, BothControlsFillTheirPanelsAfterAResize) {
  PlugClient();
  kv::TAS400Manager manager(nullptr);
  manager.Show();
  manager.SetBounds(0, 0, 640, 400);
  // The casts give both list elements one common pointer type, which the braced list needs.
  for (vcl::TWinControl* panel : {static_cast<vcl::TWinControl*>(manager.Panel1()), static_cast<vcl::TWinControl*>(manager.Panel2())}) {
    vcl::TControl* child = panel->Controls(0);
    EXPECT_EQ(child->Left(), 0);
    EXPECT_EQ(child->Width(), panel->ClientWidth());
    EXPECT_EQ(child->Height(), panel->ClientHeight());
  }
  // Panel1 takes 185 pixels (0 to 184) and the divider 3 (185 to 187), which leaves 452 for
  // Panel2.
  EXPECT_EQ(manager.Panel2()->Width(), 640 - 185 - 3);
  // The placeholders' frames: the tree's from 0 to 184, the divider, the list's from 188 to
  // the window's edge.
  std::unique_ptr<vcl::TBitmap> shot = vcl::CaptureWindowBitmap(manager, vcl::Rect(0, 0, 640, 400));
  // A pixel counts as dark when each of its three colour bytes is below 80; y = 200 is half the
  // window's height, away from the horizontal frame lines.
  const auto dark = [&](int x) {
    const auto c = static_cast<std::uint32_t>(shot->Canvas()->Pixel(x, 200));
    return (c & 0xFF) < 80 && ((c >> 8) & 0xFF) < 80 && ((c >> 16) & 0xFF) < 80;
  };
  for (int x : {0, 184, 188, 639}) EXPECT_TRUE(dark(x)) << x;
  // One point inside each area: next to the tree's left frame line, on the divider and within the
  // list.
  for (int x : {1, 186, 400}) EXPECT_FALSE(dark(x)) << x;
  EXPECT_NE(manager.AS400Tree()->PlaceholderText().find("{D5BD7E23-00C4-11D0-B326-0004AC76C946}"), std::string::npos);
  manager.Hide();
}

}  // namespace
