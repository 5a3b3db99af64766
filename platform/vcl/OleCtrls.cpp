/*
 * Hosts an object of another program inside a window control and turns typed property reads and
 * writes into dispatch calls on it. Stored control data is split into two blocks, a class record
 * and the object's state, and that state is handed to the plugged server whenever the object is
 * made. Creation happens right after reading when a server is plugged, otherwise at the first use
 * through Object(), so the data can be loaded and written back without any server. The server is
 * shared by the whole process and must be plugged before an object is needed.
 */
#include "vcl/OleCtrls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "base/NumberText.h"
#include "vcl/Exceptions.h"
#include "vcl/Filer.h"

namespace vcl {
namespace {

// An empty function means that no server is plugged. As a local static it is built on first use,
// so it does not depend on the initialisation order of other files.
OleServer& PluggedServer() {
  static OleServer server;
  return server;
}

// Handles stand for dispatch interfaces: an int cannot carry a pointer on this platform.
std::int32_t& LastDispatchHandle() {
  static std::int32_t last = 0;
  return last;
}

// The stored data is block A, block B, the record, then the object's state up to the end.
// ReadControlData and WriteControlData must keep the same order and sizes.
constexpr std::size_t kBlockASize = 40, kBlockBSize = 52, kRecordSize = 56;
constexpr std::size_t kStateOffset = kBlockASize + kBlockBSize + kRecordSize;  // 148

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string OleGuid::Text() const {
  const auto& b = bytes;
  // 38 characters and the closing zero.
  char text[39];
  std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[3], b[2],
                b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

// Reverses Text(): "{12345678-9ABC-DEF0-..." gives the bytes 78 56 34 12, BC 9A, F0 DE, as byte 0
// comes from the pair at position 7. The loop does not run on a badly shaped text, so no index can
// pass its end; the check after it raises.
OleGuid OleGuid::FromText(std::string_view text) {
  // Byte positions of the text's hex pairs, in stored order.
  static constexpr int kPairAt[16] = {7, 5, 3, 1, 12, 10, 17, 15, 20, 22, 25, 27, 29, 31, 33, 35};
  const bool shaped = text.size() == 38 && text[0] == '{' && text[37] == '}' && text[9] == '-' && text[14] == '-' &&
                      text[19] == '-' && text[24] == '-';
  OleGuid guid;
  for (int i = 0; shaped && i < 16; ++i) {
    const int hi = HexDigit(text[static_cast<std::size_t>(kPairAt[i])]);
    const int lo = HexDigit(text[static_cast<std::size_t>(kPairAt[i]) + 1]);
    if (hi < 0 || lo < 0) throw EPropertyError("'" + std::string(text) + "' ist keine gültige Klassenkennung");
    guid.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  if (!shaped) throw EPropertyError("'" + std::string(text) + "' ist keine gültige Klassenkennung");
  return guid;
}

void SetOleServer(OleServer server) { PluggedServer() = std::move(server); }
bool HasOleServer() { return static_cast<bool>(PluggedServer()); }

const TMetaClass& TOleControl::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TOleControl, TWinControl>("TOleControl");
  return meta;
}

TOleControl::TOleControl(TComponent* owner, const OleClassData& classData, bool fromStoredData)
    : TWinControl(owner), m_classData(classData), m_fromStoredData(fromStoredData), m_classId(classData.classId) {
  // The record begins with the class in bytes 0 to 15 and the event interface in 16 to 31; the
  // rest stays zero.
  std::copy_n(classData.classId.bytes.begin(), 16, m_record.begin());
  std::copy_n(classData.eventInterface.bytes.begin(), 16, m_record.begin() + 16);
}

TOleControl::~TOleControl() {
  // The handle goes while this class's members still exist; in the base destructor they would
  // already be gone.
  Destroying();
  DestroyHandle();
}

std::string TOleControl::PlaceholderText() const { return "OLE-Steuerelement " + m_classId.Text(); }

void TOleControl::ThrowNoServer() const {
  throw EOleError("OLE-Steuerelement " + m_classId.Text() + ": auf diesem System gibt es keinen OLE-Server");
}

void TOleControl::CreateObject(bool fromStream) {
  if (!HasOleServer()) ThrowNoServer();
  // The result is held locally until it is known not to be null, so a class that is not registered
  // leaves m_object as it was.
  std::unique_ptr<OleObject> object = PluggedServer()(m_classId, m_state);
  if (!object) throw EOleError("Klasse nicht registriert: " + m_classId.Text());
  m_object = std::move(object);
  // A control with a stored width keeps its bounds and its visibility.
  if (fromStream && Width() == 0) {
    if (const auto extent = m_object->Extent()) {
      constexpr double kPixelsPerInch = 96, kHimetricPerInch = 2540;
      const auto pixels = [](std::int32_t himetric) {
        // Rounds to whole pixels at 96 to the inch: an extent of 1270 gives 48.
        return static_cast<std::int32_t>(std::lround(himetric * kPixelsPerInch / kHimetricPerInch));
      };
      SetBounds(Left(), Top(), pixels(extent->first), pixels(extent->second));
    }
    if (m_object->InvisibleAtRunTime()) {
      SetVisible(false);
      // Shrinks to at most 32 by 32 but never enlarges.
      SetBounds(Left(), Top(), std::min(Width(), 32), std::min(Height(), 32));
    }
  }
}

OleObject& TOleControl::Object() {
  if (!m_object) CreateObject(false);
  return *m_object;
}

void TOleControl::ReadControlData(std::span<const std::uint8_t> bytes) {
  // The check comes before any member changes, so short data leaves the control as it was. Exactly
  // 148 bytes are enough and give an empty state.
  if (bytes.size() < kStateOffset)
    throw EFilerError("OLE-Steuerelement: die gespeicherten Steuerelementdaten sind unvollständig (" +
                      std::to_string(bytes.size()) + " Bytes, mindestens 148)");
  std::copy_n(bytes.begin(), kBlockASize, m_blockA.begin());
  std::copy_n(bytes.begin() + kBlockASize, kBlockBSize, m_blockB.begin());
  std::array<std::uint8_t, kRecordSize> record{};
  std::copy_n(bytes.begin() + kBlockASize + kBlockBSize, kRecordSize, record.begin());
  m_state.assign(bytes.begin() + kStateOffset, bytes.end());
  // The class's own control data, with the stored class put back.
  OleGuid stored;
  // Only the class is taken from the stored record, and only for a control that hosts whatever
  // class was stored. The other record bytes come from m_record, so writing back does not return
  // the ones that were read.
  std::copy_n(record.begin(), 16, stored.bytes.begin());
  record = m_record;
  if (m_fromStoredData) {
    std::copy_n(stored.bytes.begin(), 16, record.begin());
    m_classId = stored;
  }
  m_record = record;
  m_hasData = true;
  // The old object and its handle belong to the former state, so both go before a new object is
  // made. A later DispatchHandle() then gives a new number.
  m_object.reset();
  m_dispatchHandle = 0;
  Sync(Aspect::Specific);
  // Without a server the object is asked for at its first use, which then says why.
  if (HasOleServer()) CreateObject(true);
}

void TOleControl::WriteControlData(std::vector<std::uint8_t>& out) const {
  out.assign(m_blockA.begin(), m_blockA.end());
  // The first four bytes of block B are written as zeros whatever was read; the remaining 48
  // follow, so the state still starts at 148.
  out.insert(out.end(), 4, 0);
  out.insert(out.end(), m_blockB.begin() + 4, m_blockB.end());
  out.insert(out.end(), m_record.begin(), m_record.end());
  // A live object is asked for its current state; without one the bytes last read go out
  // unchanged.
  const std::vector<std::uint8_t> state = m_object ? m_object->SaveState() : m_state;
  out.insert(out.end(), state.begin(), state.end());
}

void TOleControl::DefineProperties(TFiler& filer) {
  TWinControl::DefineProperties(filer);
  filer.DefineBinaryProperty(
      "ControlData", [this](std::span<const std::uint8_t> bytes) { ReadControlData(bytes); },
      [this](std::vector<std::uint8_t>& out) { WriteControlData(out); }, HoldsData());
}

std::optional<std::string> OleVariantText(const OleVariant& value) {
  switch (value.type) {
    case vtNull: return std::string();
    case vtI2:
    case vtI4:
    case vtError: return std::to_string(value.integer);
    case vtR4:
    case vtR8: return base::FloatToStr(value.real);
    // Currency is held as the value times 10000, so 12345 stands for 1.2345.
    case vtCy: return base::FloatToStr(static_cast<long double>(value.integer) * 0.0001L);
    case vtBstr: return value.text;
    case vtBool: return std::string(value.integer != 0 ? "true" : "false");
    default: return std::nullopt;
  }
}

std::string TOleControl::GetStringProp(int dispId) {
  const OleVariant v = Object().GetProperty(dispId);
  if (auto text = OleVariantText(v)) return *std::move(text);
  // Reached for the types OleVariantText has no text for: the empty variant reads as an empty
  // string, others such as vtUI1 as their integer in decimal.
  return v.type == vtEmpty ? std::string() : std::to_string(v.integer);
}

std::int32_t TOleControl::GetIntegerProp(int dispId) {
  const OleVariant v = Object().GetProperty(dispId);
  // lround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (v.type == vtR4 || v.type == vtR8) return static_cast<std::int32_t>(std::lround(v.real));
  return static_cast<std::int32_t>(v.integer);
}

double TOleControl::GetDoubleProp(int dispId) {
  const OleVariant v = Object().GetProperty(dispId);
  if (v.type == vtR4 || v.type == vtR8) return v.real;
  if (v.type == vtCy) return static_cast<double>(v.integer) * 0.0001;
  return static_cast<double>(v.integer);
}

bool TOleControl::GetWordBoolProp(int dispId) {
  const OleVariant v = Object().GetProperty(dispId);
  return (v.type == vtR4 || v.type == vtR8) ? v.real != 0 : v.integer != 0;
}

void TOleControl::SetStringProp(int dispId, const std::string& value) {
  Object().PutProperty(dispId, OleVariant{vtBstr, 0, 0, value});
}

void TOleControl::SetIntegerProp(int dispId, std::int32_t value) {
  Object().PutProperty(dispId, OleVariant{vtI4, value, 0, {}});
}

void TOleControl::SetDoubleProp(int dispId, double value) {
  Object().PutProperty(dispId, OleVariant{vtR8, 0, value, {}});
}

void TOleControl::SetWordBoolProp(int dispId, bool value) {
  // True is passed as -1, the form a variant boolean has, not as 1.
  Object().PutProperty(dispId, OleVariant{vtBool, value ? -1 : 0, 0, {}});
}

int TOleControl::PropertyDispId(std::string_view) const { return -1; }

std::int32_t TOleControl::DispatchHandle() {
  (void)Object();
  // Numbers start at 1, so 0 can mean that none was given yet. The counter is shared, so two
  // controls do not draw the same number from it.
  if (m_dispatchHandle == 0) m_dispatchHandle = ++LastDispatchHandle();
  return m_dispatchHandle;
}

}  // namespace vcl
