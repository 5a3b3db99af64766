// The serial port component: its triggers, events and texts over a fake device that the test
// drives (modem lines and line errors, which pseudo-terminals do not have), and its bytes
// over a socat pseudo-terminal pair in the test's directory, mapped as [PORTS] maps it.
#include "host/PortComp.h"

#include "forms/DialogForm.h"
#include "vcl/PropAccess.h"

#include "base/RunSettings.h"

#include "support/ScratchDir.h"
#include "support/SocatPair.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/SerialPort.h"
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using kv::TPortComp;

namespace {

// Gives back the message of whatever std::exception fn throws, so a test can compare the wording
// itself. A call that throws nothing yields the fixed text instead, and the comparison then fails
// with a readable difference.
std::string PortError(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(kein Fehler)";
}

// Stands in for the hardware in both directions: the overrides store what the component pushes
// down, and the tests call the inherited callbacks (onData, onWritten, onModemChange, onLineError,
// onLost) as a real device would.
class FakeDevice : public vcl::SerialDevice {
public:
  void Apply(const vcl::SerialSettings& s) override { settings = s; }
  void SetDtr(bool on) override { dtr = on; }
  void SetRts(bool on) override { rts = on; }
  vcl::ModemLines Lines() override { return lines; }
  void Write(std::string_view bytes) override { written.append(bytes); }
  // The fill level is whatever a test puts into queued. Write does not raise it, so the free
  // output space is scripted independently of the bytes sent.
  std::size_t Queued() const override { return queued; }

  vcl::SerialSettings settings;
  bool dtr = false, rts = false;
  vcl::ModemLines lines;
  std::string written;
  std::size_t queued = 0;
};

// Shared ground of both suites: one owner for the components, a log of raised events, and a log of
// the texts that would have gone into an error box.
class PortFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // An exception leaving an event handler has no caller in the test to catch it. It arrives here
    // as text, and boxes keeps it for the assertions.
    vcl::Application().SetExceptionBox([this](const std::string&, const std::string& text) { boxes.push_back(text); });
  }
  void TearDown() override {
    // The form goes first, taking the ports it owns with it while the hooks are still installed.
    // The hooks outlive a single test and capture this, so they must be emptied before the fixture
    // is gone.
    form.reset();
    vcl::SetSerialDeviceOpener({});
    vcl::SetSerialPortDevices({});
    vcl::Application().SetExceptionBox({});
  }
  // A port as a form stream leaves it, with its events noted by name.
  TPortComp* Port(int comPort) {
    // Owned by the form, hence the bare new; the form's reset in TearDown destroys it.
    auto* p = new TPortComp(form.get());
    p->SetName("Port" + std::to_string(++ports));
    p->SetComPort(comPort);
    // The three noted events share one log, so a test can check both which event came and how
    // often. Line error, character and pattern events stay unassigned here; tests that need them
    // bind their own handlers.
    auto note = [this](const char* name) { return vcl::TNotifyEvent([this, name](vcl::TObject*) { events.push_back(name); }); };
    p->m_onTrigModemStatus = note("modem");
    p->m_onTrigOutbuffFree = note("frei");
    p->m_onTrigOutbuffUsed = note("benutzt");
    return p;
  }
  vcl::TMemo* Memo(const std::string& lines) {
    auto* memo = new vcl::TMemo(form.get());
    // SetPatternMemo finds the memo through the form by this name, so the memo must have the same
    // owner as the port.
    memo->SetName("Suchmuster");
    memo->Lines()->SetText(lines);
    return memo;
  }

  std::unique_ptr<vcl::TComponent> form = std::make_unique<vcl::TComponent>(nullptr);
  std::vector<std::string> events, boxes;
  int ports = 0;
};

class PortComp : public PortFixture {
protected:
  void SetUp() override {
    PortFixture::SetUp();
    // Runs at each opening and makes a new device that the caller owns. fake is only a borrowed
    // pointer to the latest one: opening a second port redirects it, and it must not be used once
    // its port has closed.
    vcl::SetSerialDeviceOpener([this](const std::string& device, const vcl::SerialSettings& s, std::string&) {
      auto made = std::make_unique<FakeDevice>();
      made->settings = s;
      fake = made.get();
      opened.push_back(device);
      return made;
    });
  }
  TPortComp* OpenPort(int comPort) {
    TPortComp* p = Port(comPort);
    p->SetOpen(true);
    return p;
  }
  FakeDevice* fake = nullptr;
  std::vector<std::string> opened;
};

TEST_F(PortComp, ComPortRegistersFourStatusTriggersAndArmsThreeOnlyForAPort) {
  // Number 0 means no port: the handles exist all the same, but none of the triggers is armed.
  TPortComp* none = Port(0);
  TPortComp* com2 = Port(2);
  for (int type = 1; type <= 4; ++type) {
    SCOPED_TRACE(type);
    EXPECT_NE(none->StatusTrigger(type), 0);
    EXPECT_FALSE(none->StatusArmed(type));
    EXPECT_EQ(com2->StatusArmed(type), type != TPortComp::kOutBuffUsed);
  }
  // Setting the number again registers anew: new handles, the patterns' triggers gone.
  const int before = com2->StatusTrigger(1);
  // Without a mapping the device number is one below the COM number, so COM3 becomes /dev/ttyS2.
  com2->SetComPort(3);
  EXPECT_NE(com2->StatusTrigger(1), before);
  com2->SetOpen(true);
  EXPECT_EQ(opened, (std::vector<std::string>{"/dev/ttyS2"}));
  // The mapping takes effect at an opening, so the port is closed and opened again to pick up the
  // new path.
  vcl::SetSerialPortDevices({{3, "/tmp/pair/com3"}});
  com2->SetOpen(false);
  com2->SetOpen(true);
  EXPECT_EQ(opened.back(), "/tmp/pair/com3");
}

// A program's form is read in design state and leaves it afterwards: the stored Open holds
// at design time and opens the port once the form runs.
TEST_F(PortComp, APortReadInDesignStateOpensWhenItRuns) {
  // Built by hand rather than through Port(), because the design state has to be set before the
  // number and the Open value are stored.
  auto* p = new TPortComp(form.get());
  p->SetDesigning(true);
  p->SetComPort(2);
  p->SetOpen(true);
  p->Loaded();
  EXPECT_TRUE(p->Open());  // as stored
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(p->StatusArmed(TPortComp::kModemStatus));
  // Leaving the design state is what acts on the stored Open: only now is the device opened and
  // the modem trigger armed.
  p->SetDesigning(false);
  EXPECT_EQ(opened, (std::vector<std::string>{"/dev/ttyS1"}));
  EXPECT_TRUE(p->Open());
  EXPECT_TRUE(p->StatusArmed(TPortComp::kModemStatus));
}

TEST_F(PortComp, DefaultsAndSettingsReachTheDevice) {
  TPortComp* p = OpenPort(1);
  EXPECT_EQ(p->Baud(), 19200);
  EXPECT_EQ(p->DataBits(), 8);
  EXPECT_EQ(p->StopBits(), 1);
  EXPECT_EQ(p->InSize(), 4096);
  EXPECT_EQ(p->OutSize(), 4096);
  EXPECT_EQ(p->XOnChar(), 17);
  EXPECT_EQ(p->XOffChar(), 19);
  EXPECT_EQ(p->TriggerLength(), 1);
  // The fake starts with both lines off, so finding them on proves that opening the port raised
  // them.
  EXPECT_TRUE(fake->dtr);
  EXPECT_TRUE(fake->rts);
  struct Case {
    int parity;
    vcl::SerialParity expected;
  } parities[] = {{0, vcl::SerialParity::None}, {1, vcl::SerialParity::Odd}, {2, vcl::SerialParity::Even},
                  {3, vcl::SerialParity::Mark}, {4, vcl::SerialParity::Space}};
  for (const Case& c : parities) {
    // Set on an open port, each value must reach the device at once, without a reopening.
    p->SetParityMode(c.parity);
    EXPECT_EQ(fake->settings.parity, c.expected) << c.parity;
    EXPECT_EQ(p->ParityMode(), c.parity);
  }
  const vcl::SerialSoftFlow flows[] = {vcl::SerialSoftFlow::None, vcl::SerialSoftFlow::Receive,
                                       vcl::SerialSoftFlow::Transmit, vcl::SerialSoftFlow::Both};
  for (int i = 0; i < 4; ++i) {
    p->SetSWFlow(i);
    EXPECT_EQ(fake->settings.softFlow, flows[i]) << i;
  }
  // 5 and -1 lie just outside the two ranges, one above the top and one below the bottom. The
  // setter throws, and its text names the property and its limits.
  EXPECT_EQ(PortError([&] { p->SetParityMode(5); }), "ParityMode: Wert muß zwischen 0 und 4 liegen");
  EXPECT_EQ(PortError([&] { p->SetSWFlow(-1); }), "SWFlow: Wert muß zwischen 0 und 3 liegen");
  p->SetBaud(9600);
  EXPECT_EQ(fake->settings.baud, 9600);
  p->SetDTR(false);
  EXPECT_FALSE(fake->dtr);
}

TEST_F(PortComp, EachHardwareFlowBitIsKeptApart) {
  TPortComp* p = OpenPort(1);
  // Each row ties together the setter, the getter and the device's view of one flag. Row i belongs
  // to bit i of the pattern below.
  const struct {
    std::function<void(bool)> set;
    std::function<bool()> get;
    std::function<bool()> device;
  } bits[] = {
      {[&](bool on) { p->SetUseDTR(on); }, [&] { return p->UseDTR(); }, [&] { return fake->settings.useDtr; }},
      {[&](bool on) { p->SetUseRTS(on); }, [&] { return p->UseRTS(); }, [&] { return fake->settings.useRts; }},
      {[&](bool on) { p->SetRequireDSR(on); }, [&] { return p->RequireDSR(); }, [&] { return fake->settings.requireDsr; }},
      {[&](bool on) { p->SetRequireCTS(on); }, [&] { return p->RequireCTS(); }, [&] { return fake->settings.requireCts; }},
  };
  // Every pattern of the four bits, each bit set and cleared on its own.
  for (int pattern = 0; pattern < 16; ++pattern) {
    // All four are set before any is checked, so a setter that disturbs a neighbour's bit is
    // caught. Pattern 5 (binary 0101), for example, turns on UseDTR and RequireDSR and turns off
    // UseRTS and RequireCTS.
    for (int i = 0; i < 4; ++i) bits[i].set(((pattern >> i) & 1) != 0);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(bits[i].get(), ((pattern >> i) & 1) != 0) << pattern << " bit " << i;
      EXPECT_EQ(bits[i].device(), ((pattern >> i) & 1) != 0) << pattern << " bit " << i;
    }
  }
  // From all clear, three flags are set in a different order from the table's; the fourth must
  // stay off.
  for (const auto& bit : bits) bit.set(false);
  p->SetUseDTR(true);
  p->SetRequireCTS(true);
  p->SetUseRTS(true);
  EXPECT_TRUE(p->UseDTR() && p->UseRTS() && p->RequireCTS());
  EXPECT_FALSE(p->RequireDSR());
}

TEST_F(PortComp, ModemEventsForTheWatchedLinesAndTheTrailingEdgeOfRing) {
  TPortComp* p = OpenPort(1);
  auto lines = [](bool cts, bool dsr, bool dcd, bool ri) { return vcl::ModemLines{cts, dsr, dcd, ri}; };
  const struct {
    vcl::ModemLines now;
    bool event;
  } steps[] = {
      {lines(true, false, false, false), true},   // CTS
      {lines(true, true, false, false), true},    // DSR
      {lines(true, true, true, false), true},     // DCD
      {lines(true, true, true, true), false},     // ring starts: not watched
      {lines(true, true, true, false), true},     // ring ends
      {lines(false, false, false, false), true},  // three at once: one event
  };
  std::size_t expected = 0;
  for (const auto& step : steps) {
    // The new state travels only in the callback's argument, since the fake's own lines field is
    // left alone. CTS, DSR and DCD must therefore follow what was reported.
    fake->onModemChange(step.now);
    if (step.event) ++expected;
    EXPECT_EQ(events.size(), expected);
    // Holds after each step, with or without an event: the trigger is ready for the next change.
    EXPECT_TRUE(p->StatusArmed(TPortComp::kModemStatus));
    EXPECT_EQ(p->CTS(), step.now.cts);
    EXPECT_EQ(p->DSR(), step.now.dsr);
    EXPECT_EQ(p->DCD(), step.now.dcd);
  }
  // A delta stays set until it is read, and reading clears it. DeltaRI is still true here although
  // the last step did not touch the ring line; the change dates from the step before.
  EXPECT_TRUE(p->DeltaCTS());
  EXPECT_FALSE(p->DeltaCTS());  // looked at
  EXPECT_TRUE(p->DeltaRI());
  EXPECT_FALSE(p->DeltaRI());
  // Port 0: nothing armed, no event.
  TPortComp* idle = Port(0);
  // This opening makes fake point to the idle port's device. The callbacks below therefore drive
  // that port and not the first one, which would note a modem event.
  idle->SetOpen(true);
  events.clear();
  fake->onModemChange(lines(true, true, true, false));
  fake->onLineError(vcl::kLineParity, false);
  EXPECT_TRUE(events.empty());
}

TEST_F(PortComp, LineErrorsAreReadableOnlyInTheirEventAndRearmAfterAnError) {
  TPortComp* p = OpenPort(1);
  std::vector<std::string> seen;
  bool fail = false;
  p->m_onTrigLineError = vcl::TNotifyEvent([&](vcl::TObject*) {
    seen.push_back(std::to_string(p->LineError()) + (p->LineBreak() ? " Break" : ""));
    if (fail) throw std::runtime_error("im Ereignis");
  });
  // The literal is split after \xDC because the following b is a hex digit and would be read as
  // part of the escape. The texts are in a single-byte encoding, where E4 and DC are the two
  // umlauts.
  const std::string outside =
      "Diese Eigenschaft kann nur w\xE4hrend eines \xDC" "bertragungsfehler-Ereignisses gelesen werden.";
  EXPECT_EQ(PortError([&] { (void)p->LineError(); }), outside);
  fake->onLineError(vcl::kLineFraming, false);
  fake->onLineError(0, true);
  fail = true;
  // The handler records the error first and then throws. Afterwards the text must be in the box
  // log, the property locked again and the trigger armed, just as after a normal return.
  fake->onLineError(vcl::kLineOverrun, false);
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "0 Break", "1"}));
  EXPECT_EQ(boxes, (std::vector<std::string>{"im Ereignis"}));
  EXPECT_EQ(PortError([&] { (void)p->LineBreak(); }), outside);
  EXPECT_TRUE(p->StatusArmed(TPortComp::kLineStatus));
  // Without a handler the error goes unreported, yet the trigger must still be armed again.
  p->m_onTrigLineError = {};
  fake->onLineError(vcl::kLineParity, false);
  EXPECT_TRUE(p->StatusArmed(TPortComp::kLineStatus));
}

TEST_F(PortComp, OutputFreeWhenAThousandBytesAreFree) {
  TPortComp* p = OpenPort(1);
  fake->queued = 3500;  // 596 free
  fake->onWritten();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(p->OutBuffFree(), 596);
  // 4096 - 3096 leaves exactly 1000 bytes free, so the limit itself already counts as free.
  fake->queued = 3096;
  fake->onWritten();
  EXPECT_EQ(events, (std::vector<std::string>{"frei"}));
  EXPECT_TRUE(p->StatusArmed(TPortComp::kOutBuffFree));
  // The buffer was already free enough before, and the event comes again: each report of written
  // bytes is judged anew, not just the crossing of the limit.
  fake->queued = 0;
  fake->onWritten();
  EXPECT_EQ(events.size(), 2u);
  EXPECT_FALSE(p->StatusArmed(TPortComp::kOutBuffUsed));  // never armed, never raised
}

TEST_F(PortComp, CharactersAreTakenOneByOneAndCountDown) {
  TPortComp* p = OpenPort(1);
  std::vector<std::string> got;
  p->m_onTrigAvail = vcl::TNotifyEvent([&](vcl::TObject*) {
    std::string line = "avail " + std::to_string(p->AvailCount()) + ":";
    // Int and Character each take a byte out of the buffer, so every read has its own statement;
    // within one expression their order would not be fixed. Of three bytes, Int takes 0, Character
    // takes 255, and one is left.
    line += " " + std::to_string(p->Int());
    // The cast keeps byte FF at 255 where char is signed; otherwise it would print as -1.
    line += " " + std::to_string(static_cast<unsigned char>(p->Character()[0]));
    line += " rest " + std::to_string(p->AvailCount());
    got.push_back(line);
  });
  // The length is given because the leading zero byte would end a plain C string, and the literal
  // is split so that A is not read as a further hex digit.
  fake->onData(std::string("\0\xFF" "A", 3));
  EXPECT_EQ(got, (std::vector<std::string>{"avail 3: 0 255 rest 1"}));
  EXPECT_EQ(p->AvailCount(), 0);  // outside the event
  // The byte the handler left behind is not lost: it can still be read after the event, although
  // the count already says 0.
  EXPECT_EQ(p->Character(), "A");
  EXPECT_EQ(p->Character(), "");  // nothing more
  // -1 marks an empty buffer and so stays distinct from a received byte 0.
  EXPECT_EQ(p->Int(), -1);
  // Sending: a text as it is, an empty one as one byte 0, Int as one character.
  p->SetSendStr("AT\r");
  p->SetSendStr("");
  p->SetInt(255);
  // Only the low byte is sent: 0x141 becomes 0x41. With three bytes of text, one for the empty
  // text and two from Int, six are written.
  p->SetInt(0x141);
  EXPECT_EQ(fake->written, std::string("AT\r\0\xFF\x41", 6));
  // TriggerLength: fewer bytes raise no event.
  got.clear();
  p->m_onTrigAvail = vcl::TNotifyEvent([&](vcl::TObject*) { got.push_back(std::to_string(p->AvailCount())); });
  p->SetTriggerLength(4);
  // Two bytes are below the length of 4 and are kept silently; the next two complete it, and a
  // single event reports all four.
  fake->onData("ab");
  fake->onData("cd");
  EXPECT_EQ(got, (std::vector<std::string>{"4"}));
}

TEST_F(PortComp, PropertyTextsAtRunAndDesignTime) {
  TPortComp* p = OpenPort(1);
  const std::string cannotRead = "Diese Eigenschaft kann nicht gelesen werden.";
  const std::string cannotSet = "Diese Eigenschaft kann nicht gesetzt werden.";
  const std::string onlyMatch =
      "Diese Eigenschaft kann nur w\xE4hrend eines \xDC" "bereinstimmungs-Ereignisses gelesen werden.";
  // An open port at run time: each call must throw exactly the text in its row. An unknown order
  // is quoted in capitals, umlaut included.
  const struct {
    const char* what;
    std::function<void()> fn;
    std::string error;
  } cases[] = {
      {"read SendStr", [&] { (void)p->SendStr(); }, cannotRead},
      {"read Order", [&] { (void)p->Order(); }, cannotRead},
      {"set AvailCount", [&] { p->SetAvailCount(1); }, cannotSet},
      {"set Character", [&] { p->SetCharacter("x"); }, cannotSet},
      {"set Match", [&] { p->SetMatch("x"); }, cannotSet},
      {"set LineError", [&] { p->SetLineError(1); }, cannotSet},
      {"set LineBreak", [&] { p->SetLineBreak(true); }, cannotSet},
      {"read Match", [&] { (void)p->Match(); }, onlyMatch},
      {"no memo", [&] { p->SetOrder("suchliste lesen"); }, "Die Eigenschaft SuchMemo wurde nicht zugewiesen."},
      {"other order", [&] { p->SetOrder("Liste l\xF6schen"); }, "Unbekannter Befehl LISTE L\xD6SCHEN."},
      {"translated", [&] { p->SetOrder("readpatterns"); }, "Unbekannter Befehl READPATTERNS."},
  };
  for (const auto& c : cases) EXPECT_EQ(PortError(c.fn), c.error) << c.what;

  // At design time the properties that throw at run time mostly read as empty or 0, and several
  // accept a value without an error. Match still cannot be set, nor Order read.
  auto* designed = new TPortComp(form.get());
  designed->SetDesigning(true);
  EXPECT_EQ(designed->SendStr(), "");
  EXPECT_EQ(designed->Character(), "");
  EXPECT_EQ(designed->Match(), "");
  EXPECT_EQ(designed->Int(), 0);
  EXPECT_EQ(designed->LineError(), 0);
  EXPECT_FALSE(designed->LineBreak());
  designed->SetInt(65);
  designed->SetLineError(3);
  designed->SetLineBreak(true);
  EXPECT_EQ(PortError([&] { designed->SetMatch("x"); }), cannotSet);
  EXPECT_EQ(PortError([&] { (void)designed->Order(); }), cannotRead);
}

TEST_F(PortComp, PatternsOfTheMemoAreFoundAcrossReads) {
  TPortComp* p = OpenPort(1);
  std::vector<std::string> matches;
  p->m_onTrigData = vcl::TNotifyEvent([&](vcl::TObject*) { matches.push_back(p->Match()); });
  // 255 + 10 + 35 characters. The part after the first 255 differs from them, so a comparison of
  // the whole line would not match a run of L alone.
  const std::string longPattern = std::string(255, 'L') + "TAIL456789" + std::string(35, 'x');  // 300
  Memo("OK\r\nERROR\r\nok\r\n" + longPattern + "\r\n\r\nRING\r\n");
  p->SetPatternMemo("suchmuster");
  EXPECT_EQ(p->PatternMemo(), "Suchmuster");
  // Neither the order nor the memo's name depends on upper or lower case, whereas the patterns do:
  // OK and ok are separate entries and are reported separately.
  p->SetOrder("SuchListe Lesen");
  // The empty line is counted among the six, but it produces no match below.
  ASSERT_EQ(p->Patterns().size(), 6u);
  // Ends on the first letter of OK. The zero byte in front must not cut the search short.
  fake->onData(std::string("\0\xFF\x01xxO", 6));
  fake->onData("K\r\nER");  // OK across two reads
  fake->onData("ROR okRI");
  fake->onData("NG");
  EXPECT_EQ(matches, (std::vector<std::string>{"OK", "ERROR", "ok", "RING"}));
  matches.clear();
  fake->onData(std::string(255, 'L'));  // the first 255 characters match the whole pattern
  EXPECT_EQ(matches, (std::vector<std::string>{longPattern}));
  // The first 29 characters reach into the word that sets this text apart from the other read
  // error, so the rest need not be repeated.
  EXPECT_EQ(PortError([&] { (void)p->Match(); }).substr(0, 29), "Diese Eigenschaft kann nur w\xE4");
  // A reload replaces the patterns; an empty memo loads none without an error.
  auto* memo = dynamic_cast<vcl::TMemo*>(form->FindComponent("Suchmuster"));
  memo->Lines()->SetText("NEU\r\n");
  p->SetOrder("suchliste lesen");
  matches.clear();
  fake->onData("OK NEU");
  EXPECT_EQ(matches, (std::vector<std::string>{"NEU"}));
  memo->Lines()->Clear();
  p->SetOrder("suchliste lesen");
  EXPECT_TRUE(p->Patterns().empty());
  // Still the one match from NEU above, as the list was not cleared in between: the text no longer
  // finds a pattern.
  fake->onData("NEU");
  EXPECT_EQ(matches.size(), 1u);
  // The memo freed: no memo again.
  delete memo;
  EXPECT_EQ(p->PatternMemo(), "");
  EXPECT_EQ(PortError([&] { p->SetOrder("suchliste lesen"); }), "Die Eigenschaft SuchMemo wurde nicht zugewiesen.");
}

// A form binds OnTrigData to its forwarder by name, as its stream does; the module's handler
// is then looked up for the event TrigData.
TEST_F(PortComp, ThePatternEventReachesTheFormsForwarder) {
  auto* dialog = new kv::TKVDialogForm(form.get());
  dialog->SetName("Modem");
  std::vector<std::string> forwarded;
  // The hook runs inside the pattern event, which is why Match can be read here. The sender is the
  // port itself, not the dialog.
  dialog->EventHook = [&](kv::TKVDialogForm&, vcl::TObject* sender, const std::string& event) {
    forwarded.push_back(dynamic_cast<vcl::TComponent*>(sender)->Name() + " " + event + " " +
                        dynamic_cast<TPortComp*>(sender)->Match());
  };
  TPortComp* p = OpenPort(1);
  // The pair of object and method name is bound to the property by text. The method is called
  // CompTrigData, while the hook receives the event as TrigData.
  vcl::SetMethodProp(*p, "OnTrigData", vcl::TMethod{dialog, "CompTrigData"});
  Memo("RING\r\n");
  p->SetPatternMemo("Suchmuster");
  p->SetOrder("suchliste lesen");
  fake->onData("RING");
  EXPECT_EQ(forwarded, (std::vector<std::string>{p->Name() + " TrigData RING"}));
}

TEST_F(PortComp, AVanishedDeviceClosesThePortWithAnErrorBox) {
  TPortComp* p = OpenPort(4);
  // The loss comes from the device and not from a call of the test, so it is reported through the
  // box. Sending afterwards does have a caller and throws.
  fake->onLost("Das Ger\xE4t ist weg");
  EXPECT_FALSE(p->Open());
  EXPECT_EQ(boxes, (std::vector<std::string>{"Schnittstelle COM4 (/dev/ttyS3) wurde geschlossen: Das Ger\xE4t ist weg"}));
  EXPECT_EQ(PortError([&] { p->SetSendStr("x"); }), "Schnittstelle COM4 ist nicht ge\xF6" "ffnet");
}

// ---- over a pseudo-terminal pair ----

class PortOverSocat : public PortFixture {
protected:
  kvtest::ScratchDir scratch;
  // Runs the message loop until done() holds; false when it did not within the limit.
  bool LoopUntil(const std::function<bool()>& done) {
    bool expired = false;
    // Bounds the wait to ten seconds. Its message also gives HandleMessage something to handle
    // when the awaited bytes do not come.
    vcl::TTimer watchdog(nullptr);
    watchdog.SetInterval(10000);
    watchdog.SetOnTimer(vcl::TNotifyEvent([&](vcl::TObject*) { expired = true; }));
    watchdog.SetEnabled(true);
    while (!done() && !expired) vcl::Application().HandleMessage();
    // Asked once more, so a condition met in the same turn as the expiry still counts as success.
    return done();
  }
};

TEST_F(PortOverSocat, BytesBothWaysPatternsAndAVanishingDevice) {
  kvtest::SocatPair pair(scratch.Path());
  // The settings file beside the pair names it as COM1, relative to the file.
  const std::string cfg = scratch.Path() + "/kvwin32.cfg";
  // The stream is a temporary: it is closed at the end of this statement, so the settings are
  // complete on disk before they are read.
  std::ofstream(cfg) << "[PORTS]\nCOM1=com1\n";
  vcl::SetSerialPortDevices(base::LoadRunSettings(cfg, {}).ports);
  ASSERT_EQ(vcl::SerialPortDevice(1), pair.Port());
  TPortComp* p = Port(1);
  std::string received;
  std::vector<std::string> matches;
  p->m_onTrigAvail = vcl::TNotifyEvent([&](vcl::TObject*) {
    // The count is taken once at the start, because AvailCount falls with each Int.
    for (int n = p->AvailCount(); n > 0; --n) received += static_cast<char>(p->Int());
  });
  p->m_onTrigData = vcl::TNotifyEvent([&](vcl::TObject*) { matches.push_back(p->Match()); });
  Memo("CONNECT\r\n" + std::string(300, 'P') + "\r\n");
  p->SetPatternMemo("Suchmuster");
  p->SetOrder("suchliste lesen");
  // Opened only after handlers and patterns are in place, so no byte can arrive before they are
  // ready.
  p->SetOpen(true);
  ASSERT_TRUE(p->Open());

  p->SetSendStr("ATD123\r");
  p->SetSendStr("");
  // Free space equal to the whole buffer means nothing is queued any more. The far end then holds
  // seven bytes of text and the single zero byte for the empty one.
  ASSERT_TRUE(LoopUntil([&] { return p->OutBuffFree() == p->OutSize(); }));
  EXPECT_EQ(pair.Read(8), std::string("ATD123\r\0", 8));

  const std::string bytes = std::string("\0\xFF\x01 CONN", 8);
  pair.Write(bytes);
  // Waiting for all eight bytes before writing more makes sure that CONNECT is split over two
  // reads.
  ASSERT_TRUE(LoopUntil([&] { return received.size() == bytes.size(); }));
  pair.Write("ECT 9600\r\n" + std::string(255, 'P'));
  const std::string all = bytes + "ECT 9600\r\n" + std::string(255, 'P');
  // Characters and matches come through separate events, so both totals are awaited: 8 + 10 + 255
  // = 273 bytes and two matches. The 255 P suffice for the pattern of 300.
  ASSERT_TRUE(LoopUntil([&] { return received.size() == all.size() && matches.size() == 2; }))
      << received.size() << " of " << all.size() << ", " << matches.size() << " matches";
  EXPECT_EQ(received, all);
  EXPECT_EQ(matches, (std::vector<std::string>{"CONNECT", std::string(300, 'P')}));

  pair.Stop();
  ASSERT_TRUE(LoopUntil([&] { return !p->Open(); }));
  ASSERT_EQ(boxes.size(), 1u);
  // Only the beginning is compared, with rfind at position 0; the reason after the colon is left
  // open.
  EXPECT_EQ(boxes[0].rfind("Schnittstelle COM1 (" + pair.Port() + ") wurde geschlossen: ", 0), 0u) << boxes[0];
}

TEST_F(PortOverSocat, APortWithoutItsDeviceCannotBeOpened) {
  const std::string missing = scratch.Path() + "/fehlt";
  // This suite installs no fake opener, so a real opening of a path that does not exist is tried.
  // The error must name both the COM number and the mapped path, and the port must stay closed.
  vcl::SetSerialPortDevices({{7, missing}});
  TPortComp* p = Port(7);
  EXPECT_EQ(PortError([&] { p->SetOpen(true); }), "Schnittstelle COM7 (" + missing + ") kann nicht ge\xF6" "ffnet werden");
  EXPECT_FALSE(p->Open());
}

}  // namespace
