// The OLE host: its stored data travels byte for byte, the property services reach the
// object by dispatch name, and "call" passes typed arguments in dispatch order. Without a
// server every use of the object says that none exists; tests plug a fake object.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "controls/OleControl.h"
#include "core/PropertyServices.h"
#include "core/ServiceTable.h"
#include "kv4/ModuleInterface.h"
#include "runtime/controls/ControlsFixture.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/TextForm.h"

namespace controlstest {
namespace {

using vcl::OleVariant;

// The stored record carries this class id. Later checks compare it as text, so `FromText` and
// `Text` must round-trip this exact spelling, braces and capitals included.
const char* const kHostedClass = "{0002E510-0000-0000-C000-000000000046}";

// An object that knows two properties and two methods and notes every call.
class FakeOleObject : public vcl::OleObject {
public:
  explicit FakeOleObject(std::vector<std::uint8_t> state) : m_state(std::move(state)) {}
  // The comparison is case-sensitive, so a method name from an order has to arrive unchanged. Any
  // other name throws here, before `Invoke` can note a call.
  int IdOfName(std::string_view name) override {
    if (name == "Summe") return 7;
    if (name == "Nichts") return 8;
    if (name == "Kaputt") return 9;
    throw vcl::EOleError("Unbekannter Name.");
  }
  // The call is noted before the id is looked at, so a failing call counts too. Id 7 answers with
  // the number of arguments, 9 delivers a value together with a failure, and every other id
  // returns an empty result.
  vcl::OleCallResult Invoke(int dispId, const std::vector<OleVariant>& args) override {
    calls.push_back({dispId, args});
    if (dispId == 7) return {OleVariant{vcl::vtI4, static_cast<std::int64_t>(args.size()), 0, {}}, false, {}};
    if (dispId == 9) return {OleVariant{vcl::vtBstr, 0, 0, "halb"}, true, "Die Methode ist fehlgeschlagen."};
    return {};
  }
  // An id that was never put yields a default variant, because `operator[]` creates the entry. The
  // ids used here come from the control's DispId lines, not from `IdOfName`.
  OleVariant GetProperty(int dispId) override { return props[dispId]; }
  void PutProperty(int dispId, const OleVariant& value) override { props[dispId] = value; }
  // In HIMETRIC, hundredths of a millimetre, this is one inch by half an inch.
  std::optional<std::pair<std::int32_t, std::int32_t>> Extent() const override { return std::pair{2540, 1270}; }
  // Returns the bytes given at construction, so a control that saves through the object must still
  // write the state it was loaded with.
  std::vector<std::uint8_t> SaveState() const override { return m_state; }

  struct Call {
    int dispId;
    std::vector<OleVariant> args;
  };
  std::vector<Call> calls;
  std::map<int, OleVariant> props;

private:
  std::vector<std::uint8_t> m_state;
};

// The stored bytes: block A, block B (first four bytes not 0, as a writer leaves them), the
// record with the hosted class, the saved state.
std::vector<std::uint8_t> StoredControlData(std::string_view state) {
  // The fixed part is 40 bytes of block A, 52 of block B and a 56-byte record that starts with the
  // class id. The saved state follows from offset 148 and may be empty.
  std::vector<std::uint8_t> bytes(148);
  // Counting from 1 to 92 gives each byte its own nonzero value, so a shifted or lost byte shows.
  // Block B starts at offset 40 with the value 41.
  for (std::size_t i = 0; i < 92; ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
  const vcl::OleGuid guid = vcl::OleGuid::FromText(kHostedClass);
  std::copy(guid.bytes.begin(), guid.bytes.end(), bytes.begin() + 92);
  for (std::size_t i = 108; i < 148; ++i) bytes[i] = 0xEE;  // what the writer's class had there
  bytes.insert(bytes.end(), state.begin(), state.end());
  return bytes;
}

// Writes two digits per byte, high half first, so 0x0A becomes "0A". The text form's binary value
// between braces needs both digits.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

// The lists belong together by line: Farbe has DispId 3 and PropType 8, Breit has DispId 4 and
// PropType 3. Only the width varies, because zero is a case of its own; the height is stored as
// 20.
std::string FormText(const std::vector<std::uint8_t>& controlData, int width) {
  return "object Maske: TForm\n  object Ole1: TKVOLEControl\n    Width = " + std::to_string(width) +
         "\n    Height = 20\n    Properties.Strings = (\n      'Farbe'\n      'Breit')\n"
         "    DispId.Strings = (\n      '3'\n      '4')\n    PropType.Strings = (\n      '8'\n      '3')\n"
         "    RefType.Strings = (\n      '0'\n      '0')\n    ControlData = {" +
         Hex(controlData) + "}\n  end\nend\n";
}

// Binding to the reference first converts the control to its `TComponent` part, so the handle
// carries that part's address and not that of some other base.
kv4::Component* Handle(vcl::TComponent& c) { return reinterpret_cast<kv4::Component*>(&c); }

class OleControl : public ControlsFixture {
protected:
  // This static method hides the fixture's own, which therefore has to be called by name. Both
  // classes must be registered before a stream can create them from their names.
  static void SetUpTestSuite() {
    ControlsFixture::SetUpTestSuite();
    vcl::RegisterClasses({&kv::TKVOLEControl::StaticClass(), &vcl::TForm::StaticClass()});
  }
  // The plugged server captures this fixture but is held outside it. It has to be removed here, or
  // a later load would call into a destroyed test.
  void TearDown() override {
    vcl::SetOleServer(nullptr);
    ControlsFixture::TearDown();
  }
  void PlugFakeServer() {
    // The state is copied out of the span, so the object does not depend on the caller's buffer.
    // Ownership goes to the caller; `fake` only observes the object created last and is valid only
    // while that object lives.
    vcl::SetOleServer([this](const vcl::OleGuid& classId, std::span<const std::uint8_t> state) {
      servedClass = classId.Text();
      auto object = std::make_unique<FakeOleObject>(std::vector<std::uint8_t>(state.begin(), state.end()));
      fake = object.get();
      return object;
    });
  }
  std::unique_ptr<vcl::TComponent> Load(const std::string& text) {
    return std::unique_ptr<vcl::TComponent>(vcl::ReadComponentStream(vcl::ObjectTextToBinary(text)));
  }
  static kv::TKVOLEControl& OleOf(vcl::TComponent& form) {
    // The cast to a reference throws if Ole1 has another class, so a test never goes on with a
    // wrong control.
    return dynamic_cast<kv::TKVOLEControl&>(*form.FindComponent("Ole1"));
  }

  FakeOleObject* fake = nullptr;
  std::string servedClass;
};

TEST_F(OleControl, StoredDataReadsBackWithTheStoredClassAndBlockBZeroed) {
  const std::vector<std::uint8_t> stored = StoredControlData("Zustand");
  // The round without a server must come first, since a plugged one stays until `TearDown`. Both
  // rounds expect the same bytes, whether or not an object exists to supply the state.
  for (bool withServer : {false, true}) {
    if (withServer) PlugFakeServer();
    auto form = Load(FormText(stored, 120));
    kv::TKVOLEControl& ole = OleOf(*form);
    EXPECT_EQ(ole.ClassId().Text(), kHostedClass);
    EXPECT_EQ(ole.PlaceholderText(), std::string("OLE-Steuerelement ") + kHostedClass);
    // Written back (as "Lösche"/"Lade" and "KopiereModell" write it) and read again.
    auto again = Load(vcl::ObjectBinaryToText(vcl::WriteComponentStream(*form)));
    // This is the second writing, made from a control that was itself read from written data, so a
    // loss in either direction shows.
    const std::vector<std::uint8_t> written = vcl::WriteComponentStream(*again);
    std::vector<std::uint8_t> expected = stored;
    // Bytes 40 to 43, stored as 41 to 44, come back as zero; the other 48 bytes of block B stay.
    std::fill_n(expected.begin() + 40, 4, 0);
    // The record keeps the stored class; the rest of it is the host class's own data.
    std::fill(expected.begin() + 108, expected.begin() + 148, 0);
    // This id fills bytes 108 to 123 and zeros follow up to 147, so nothing of the 0xEE filler
    // survives.
    const vcl::OleGuid event = vcl::OleGuid::FromText("{5A721582-5AF0-11CE-8384-0020AF2337F2}");
    std::copy(event.bytes.begin(), event.bytes.end(), expected.begin() + 108);
    // The data is searched for, not compared as a whole, because the stream also holds the form
    // and the control's other properties.
    EXPECT_NE(std::search(written.begin(), written.end(), expected.begin(), expected.end()), written.end())
        << withServer << "\n" << vcl::ObjectBinaryToText(written);
    EXPECT_EQ(OleOf(*again).ClassId().Text(), kHostedClass);
  }
  EXPECT_EQ(servedClass, kHostedClass);
}

TEST_F(OleControl, WidthZeroTakesTheObjectsExtentAStoredWidthStays) {
  PlugFakeServer();
  auto sized = Load(FormText(StoredControlData(""), 0));
  // At 96 pixels per inch, 2540 gives 96 and 1270 gives 48. The height is taken from the object as
  // well, although 20 was stored: the zero width decides for both.
  EXPECT_EQ(OleOf(*sized).Width(), 96);  // 2540 HIMETRIC: one inch
  EXPECT_EQ(OleOf(*sized).Height(), 48);
  auto kept = Load(FormText(StoredControlData(""), 120));
  EXPECT_EQ(OleOf(*kept).Width(), 120);
  EXPECT_EQ(OleOf(*kept).Height(), 20);
}

TEST_F(OleControl, ShortOrMissingControlDataIsAClearError) {
  // One byte less than the fixed part, so the length check is hit right at its limit.
  std::vector<std::uint8_t> shortData(147, 0);
  try {
    Load(FormText(shortData, 10));
    ADD_FAILURE() << "kein Fehler";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("unvollständig (147 Bytes, mindestens 148)"), std::string::npos) << e.what();
  }
  // A control without stored data writes none.
  auto* bare = Make<kv::TKVOLEControl>(form, "Leer");
  EXPECT_FALSE(bare->HoldsData());
}

TEST_F(OleControl, WithoutServerEveryUseOfTheObjectSaysSo) {
  auto loaded = Load(FormText(StoredControlData(""), 120));
  kv::TKVOLEControl& ole = OleOf(*loaded);
  kv::PlugPropertyServices();
  kv4::ServiceTable& bodies = kv::ServiceBodies();
  const std::string message = std::string("OLE-Steuerelement ") + kHostedClass + ": auf diesem System gibt es keinen OLE-Server";
  // Returns the error's text, or a text that equals none of the expected messages, so a call that
  // does not throw fails its comparison readably.
  const auto failure = [](auto&& fn) -> std::string {
    try {
      fn();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "keine Ausnahme";
  };
  // The names are found regardless of case, and string, integer and boolean access, the handle and
  // "call" all end in the same message.
  EXPECT_EQ(failure([&] { bodies.SetProperty("Farbe", Handle(ole), "rot"); }), message);
  EXPECT_EQ(failure([&] { bodies.GetProperty("farbe", Handle(ole)); }), message);
  EXPECT_EQ(failure([&] { bodies.SetIntProperty("Breit", Handle(ole), 3); }), message);
  EXPECT_EQ(failure([&] { bodies.GetBoolProperty("Breit", Handle(ole)); }), message);
  EXPECT_EQ(failure([&] { bodies.GetOleControl(Handle(ole)); }), message);
  EXPECT_EQ(failure([&] { ole.SetOrder("call Summe"); }), message);
  // A name that Properties does not hold takes the services' other paths.
  EXPECT_EQ(failure([&] { bodies.GetIntProperty("Tiefe", Handle(ole)); }),
            "Eigenschaft \"TIEFE\" von Komponente OLE1 nicht gefunden.");
}

TEST_F(OleControl, PropertyServicesReachTheObjectByDispatchName) {
  PlugFakeServer();
  auto loaded = Load(FormText(StoredControlData(""), 120));
  kv::TKVOLEControl& ole = OleOf(*loaded);
  kv::PlugPropertyServices();
  kv4::ServiceTable& bodies = kv::ServiceBodies();
  EXPECT_EQ(ole.PropertyDispId("FARBE"), 3);
  EXPECT_EQ(ole.PropertyDispId("Höhe"), -1);
  bodies.SetProperty("farbe", Handle(ole), "rot");
  EXPECT_EQ(fake->props[3].type, vcl::vtBstr);
  EXPECT_EQ(std::string(bodies.GetProperty("Farbe", Handle(ole))), "rot");
  // 70000 does not fit 16 bits; cut to a short it would come back as 4464.
  bodies.SetIntProperty("breit", Handle(ole), 70000);
  EXPECT_EQ(fake->props[4].integer, 70000);
  EXPECT_EQ(bodies.GetIntProperty("breit", Handle(ole)), 70000);
  bodies.SetBoolProperty("breit", Handle(ole), 1);
  EXPECT_EQ(fake->props[4].type, vcl::vtBool);
  // True travels as -1, the automation value for true, although 1 was passed in.
  EXPECT_EQ(fake->props[4].integer, -1);
  bodies.SetFloatProperty("breit", Handle(ole), 2.5);
  EXPECT_DOUBLE_EQ(bodies.GetFloatProperty("breit", Handle(ole)), 2.5);
  EXPECT_EQ(std::string(bodies.GetProperty("breit", Handle(ole))), "2,5");  // a float as text, German
  // A second request must return the same nonzero handle.
  const int handle = bodies.GetOleControl(Handle(ole));
  EXPECT_NE(handle, 0);
  EXPECT_EQ(bodies.GetOleControl(Handle(ole)), handle);
  // A DispId line that is no integer is the conversion's error.
  ole.DispId()->Clear();
  // The single line now stands at Farbe's index 0, so the name is still found and only its number
  // is bad. That must throw and not look like an unknown name's -1.
  ole.DispId()->Add("drei");
  EXPECT_THROW(ole.PropertyDispId("Farbe"), std::exception);
}

TEST_F(OleControl, CallPassesTypedArgumentsLastLineFirst) {
  PlugFakeServer();
  auto loaded = Load(FormText(StoredControlData(""), 120));
  kv::TKVOLEControl& ole = OleOf(*loaded);
  ole.MethodArgs()->SetText(
      "VT_I4:70000\r\n  VT_CY:12,5\r\nVT_BOOL:0\r\nVT_BOOL:\r\nVT_UI1:300\r\nVT_I2:70000\r\nVT_R8:1,25\r\n"
      "VT_BSTR:Hallo: Welt\r\n\r\nvt_i4:1\r\nVT_ERROR:5");
  ole.SetMethodResult("vorher");
  // The verb is accepted in any case, and the method name ends at the next blank: only "Summe" is
  // known to the object. The words behind it are ignored, yet `Order` keeps the whole text.
  ole.SetOrder("CALL Summe und mehr");
  ASSERT_EQ(fake->calls.size(), 1u);
  const auto& args = fake->calls[0].args;
  ASSERT_EQ(args.size(), 11u);
  // The last line is the first argument slot.
  struct Expected {
    std::size_t line;
    vcl::OleVarType type;
    std::int64_t integer;
  };
  // Currency is scaled by 10000, so 12,5 becomes 125000. Integers too large for their type wrap:
  // 300 becomes 44 as a byte and 70000 becomes 4464 as a short. A boolean with nothing behind the
  // colon counts as true.
  for (const Expected& e : {Expected{0, vcl::vtI4, 70000}, Expected{1, vcl::vtCy, 125000}, Expected{2, vcl::vtBool, 0},
                            Expected{3, vcl::vtBool, -1}, Expected{4, vcl::vtUI1, 300 & 0xFF},
                            Expected{5, vcl::vtI2, static_cast<std::int16_t>(70000)}, Expected{8, vcl::vtEmpty, 0},
                            Expected{9, vcl::vtEmpty, 0}, Expected{10, vcl::vtError, 5}}) {
    const OleVariant& v = args[args.size() - 1 - e.line];
    EXPECT_EQ(v.type, e.type) << "Zeile " << e.line;
    EXPECT_EQ(v.integer, e.integer) << "Zeile " << e.line;
  }
  EXPECT_DOUBLE_EQ(args[args.size() - 1 - 6].real, 1.25);
  EXPECT_EQ(args[args.size() - 1 - 7].text, "Hallo: Welt");
  EXPECT_EQ(ole.MethodResult(), "11");
  EXPECT_EQ(ole.Order(), "CALL Summe und mehr");

  // No result leaves MethodResult; a failed call still delivers its result first.
  ole.MethodArgs()->Clear();
  ole.SetOrder("call Nichts");
  EXPECT_EQ(ole.MethodResult(), "11");
  EXPECT_THROW(ole.SetOrder("call Kaputt"), vcl::EOleError);
  EXPECT_EQ(ole.MethodResult(), "halb");
  EXPECT_THROW(ole.SetOrder("call Unbekannt"), vcl::EOleError);
}

TEST_F(OleControl, BadOrdersAndArgumentsFailBeforeTheCall) {
  PlugFakeServer();
  auto loaded = Load(FormText(StoredControlData(""), 120));
  kv::TKVOLEControl& ole = OleOf(*loaded);
  try {
    ole.SetOrder("rufe Summe");
    ADD_FAILURE();
  } catch (const std::exception& e) {
    // The message shows the verb in capitals, whatever case was typed.
    EXPECT_EQ(std::string(e.what()), "Befehl \"RUFE\" unbekannt");
  }
  // The value is no integer, so the conversion throws while the arguments are being built and
  // `Invoke` is never reached.
  ole.MethodArgs()->SetText("VT_I4:zwölf");
  EXPECT_THROW(ole.SetOrder("call Summe"), std::exception);
  EXPECT_TRUE(fake->calls.empty());
  vcl::TStringList many;
  // One line more than the 65536 that are allowed.
  for (int i = 0; i < 65537; ++i) many.Add("VT_I2:1");
  ole.SetMethodArgs(&many);
  try {
    ole.SetOrder("call Summe");
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("höchstens 65536"), std::string::npos);
  }
  EXPECT_TRUE(fake->calls.empty());
}

}  // namespace
}  // namespace controlstest
