// The host of OLE controls: a window control that carries the stored data of an object of
// another program, the object's dispatch calls, and the server that makes objects. No OLE
// server exists on Linux: without one plugged (tests plug their own), the control keeps its
// stored data, paints a placeholder naming the class and raises "OLE-Steuerelement {<class>}:
// auf diesem System gibt es keinen OLE-Server" at every use that needs the object.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Controls.h"

namespace vcl {

// A class or interface identifier in its stored byte order (the first three groups little
// endian), written "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
struct OleGuid {
  std::array<std::uint8_t, 16> bytes{};
  std::string Text() const;
  // Raises EConvertError on text of another form.
  static OleGuid FromText(std::string_view text);
  bool operator==(const OleGuid&) const = default;
};

// The variant types the calls pass.
enum OleVarType : std::int16_t {
  vtEmpty = 0, vtNull = 1, vtI2 = 2, vtI4 = 3, vtR4 = 4, vtR8 = 5, vtCy = 6, vtBstr = 8,
  vtError = 10, vtBool = 11, vtUI1 = 17
};

struct OleVariant {
  OleVarType type = vtEmpty;
  std::int64_t integer = 0;  // I2, I4, UI1, ERROR, BOOL (-1 or 0), CY (value × 10000)
  double real = 0;           // R4, R8
  std::string text;          // BSTR
};

// A failed call of the object: its own exception description, or the system's text.
class EOleError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The text of a variant: null is empty, integers and status codes decimal, floats and
// currency as the run-time writes numbers, strings as they are, booleans "true"/"false";
// none for the empty variant and every other type.
std::optional<std::string> OleVariantText(const OleVariant& value);

// What a method call gives: the result, and whether and why it failed (the result counts
// even then).
struct OleCallResult {
  OleVariant value;
  bool failed = false;
  std::string error;
};

// The dispatch interface of a hosted object.
class OleObject {
public:
  virtual ~OleObject() = default;
  // EOleError for a name the object does not know.
  virtual int IdOfName(std::string_view name) = 0;
  // args in dispatch order (the last parameter first).
  virtual OleCallResult Invoke(int dispId, const std::vector<OleVariant>& args) = 0;
  virtual OleVariant GetProperty(int dispId) = 0;
  virtual void PutProperty(int dispId, const OleVariant& value) = 0;
  // The object's size in HIMETRIC units (2540 to the inch), if it tells.
  virtual std::optional<std::pair<std::int32_t, std::int32_t>> Extent() const { return std::nullopt; }
  virtual bool InvisibleAtRunTime() const { return false; }
  // The saved state, as the object's stream persistence writes it.
  virtual std::vector<std::uint8_t> SaveState() const = 0;
};

// Makes the object of a class from its saved state; null when the class is not registered.
using OleServer = std::function<std::unique_ptr<OleObject>(const OleGuid& classId, std::span<const std::uint8_t> state)>;
// Plugs the server of the run (tests plug a fake); an empty one: none.
void SetOleServer(OleServer server);
bool HasOleServer();

// The class data a control class gives: the class it hosts (for the host of any control,
// the one the stored data replaces) and the event interface.
struct OleClassData {
  OleGuid classId;
  OleGuid eventInterface;
};

class TOleControl : public TWinControl {
public:
  KV_CLASS(TOleControl)
  // fromStoredData: the class of the object comes from the stored data, not from the class.
  TOleControl(TComponent* owner, const OleClassData& classData, bool fromStoredData);
  ~TOleControl() override;

  const OleGuid& ClassId() const { return m_classId; }
  // Whether stored data or an object is held (the stream property is written then).
  bool HoldsData() const { return m_hasData || m_object != nullptr; }
  // The object, created when needed; raises the no-server message or EOleError.
  OleObject& Object();
  bool HasObject() const { return m_object != nullptr; }

  std::string GetStringProp(int dispId);
  std::int32_t GetIntegerProp(int dispId);
  double GetDoubleProp(int dispId);
  bool GetWordBoolProp(int dispId);
  void SetStringProp(int dispId, const std::string& value);
  void SetIntegerProp(int dispId, std::int32_t value);
  void SetDoubleProp(int dispId, double value);
  void SetWordBoolProp(int dispId, bool value);

  // The dispatch identifier of a property name; -1 where the control does not know the name.
  virtual int PropertyDispId(std::string_view name) const;
  // A number that stands for the object's dispatch interface (an int cannot hold a pointer
  // here); the same number while the object lives.
  std::int32_t DispatchHandle();

  // "OLE-Steuerelement {<class>}".
  std::string PlaceholderText() const;

  void DefineProperties(TFiler& filer) override;

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;

private:
  void ReadControlData(std::span<const std::uint8_t> bytes);
  void WriteControlData(std::vector<std::uint8_t>& out) const;
  void CreateObject(bool fromStream);
  [[noreturn]] void ThrowNoServer() const;

  OleClassData m_classData;
  bool m_fromStoredData;
  OleGuid m_classId;
  std::array<std::uint8_t, 40> m_blockA{};
  std::array<std::uint8_t, 52> m_blockB{};
  std::array<std::uint8_t, 56> m_record{};
  std::vector<std::uint8_t> m_state;
  bool m_hasData = false;
  std::unique_ptr<OleObject> m_object;
  std::int32_t m_dispatchHandle = 0;
};

}  // namespace vcl
