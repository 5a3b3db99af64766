// Typed component handles: what module code calls on a form, a control, a data file, a record
// buffer or the System component. Each call is one service call on the handle as it stands
// now; nothing is cached, so a handle rebound by _Init (after "Lade"/"Lösche" of a form model)
// is seen at once. Handles are made only by a program's generated header (Program.h) and
// cannot be copied, so no handle value is kept past such a rebinding.
//
//   demo_a.e_info.SetText("Runde 2");
//   if (!Kunden_Datei.Read(Kunden_Satz).gefunden()) return 0;
//   Kunden_Satz.Field("ku_d_name").SetText("Meier");
#pragma once

#include <type_traits>

#include "startup/Services.h"

namespace kvmod {

// A named value: a variable of a memory component or a field of a record buffer, through the
// field services by its name (fields and variables share one name space).
class Field {
public:
  constexpr explicit Field(const char* name) : m_name(name) {}
  const char* Name() const { return m_name; }
  // A ring text: use it at once or copy it into a Str.
  const char* Text() const { return GetCharField(m_name); }
  int Int() const { return GetIntField(m_name); }
  double Float() const { return GetFloatField(m_name); }
  bool Bool() const { return GetBoolField(m_name) == 1; }
  void SetText(const char* value) const { SetCharField(m_name, value); }
  void SetInt(int value) const { SetIntField(m_name, value); }
  void SetFloat(double value) const { SetFloatField(m_name, value); }
  void SetBool(bool value) const { SetBoolField(m_name, value ? 1 : 0); }

private:
  const char* m_name;
};

class Component {
public:
  constexpr Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The run-time's handle for a service call of its own: SetProperty("text", demo_a.e_info, …).
  kv4::Component* Get() const { return m_handle; }
  operator kv4::Component*() const { return m_handle; }
  bool Bound() const { return m_handle != nullptr; }
  // Where the binding stores the handle.
  kv4::Component** Slot() { return &m_handle; }

  const char* Property(const char* name) const { return GetProperty(name, m_handle); }
  int IntProperty(const char* name) const { return GetIntProperty(name, m_handle); }
  double FloatProperty(const char* name) const { return GetFloatProperty(name, m_handle); }
  bool BoolProperty(const char* name) const { return GetBoolProperty(name, m_handle) == 1; }
  void SetProperty(const char* name, const char* value) const { ::kvmod::SetProperty(name, m_handle, value); }
  void SetIntProperty(const char* name, int value) const { ::kvmod::SetIntProperty(name, m_handle, value); }
  void SetFloatProperty(const char* name, double value) const { ::kvmod::SetFloatProperty(name, m_handle, value); }
  void SetBoolProperty(const char* name, bool value) const { ::kvmod::SetBoolProperty(name, m_handle, value ? 1 : 0); }
  // The component's command: "show", "Lade GL_Memo_Fenster", "leeren" …
  void Order(const char* command) const { SetProperty("order", command); }

private:
  kv4::Component* m_handle = nullptr;
};

class Control : public Component {
public:
  const char* Text() const { return Property("text"); }
  void SetText(const char* value) const { SetProperty("text", value); }
  const char* Caption() const { return Property("caption"); }
  void SetCaption(const char* value) const { SetProperty("caption", value); }
  bool Visible() const { return BoolProperty("visible"); }
  void SetVisible(bool on) const { SetBoolProperty("visible", on); }
  bool Enabled() const { return BoolProperty("enabled"); }
  void SetEnabled(bool on) const { SetBoolProperty("enabled", on); }
};

class Form : public Control {};

// The run-time's "copymodel" stores a handle into the data export itself: a handle is
// exactly the pointer it wraps.
static_assert(sizeof(Form) == sizeof(kv4::Component*) && std::is_standard_layout_v<Form>);

class SystemComponent : public Component {};

class Record : public Component {
public:
  // A field of the buffer by its name, any case ("ku_d_nummer").
  Field operator[](const char* name) const { return Field(name); }
  Field FieldByName(const char* name) const { return Field(name); }
};

// The flag variables of the system form after a record service, read when asked: each test
// is one service call and sees the flags as they stand then.
class ReadResult {
public:
  bool gefunden() const { return GetBoolField("gefunden") == 1; }
  bool eindeutig() const { return GetBoolField("eindeutig") == 1; }
  bool mehrdeutig() const { return GetBoolField("mehrdeutig") == 1; }
  explicit operator bool() const { return gefunden(); }
};

// Modes of the record services: " " by the key in the buffer, "N" next, "P" prior.
inline constexpr const char* kByKey = " ";
inline constexpr const char* kNext = "N";
inline constexpr const char* kPrior = "P";

class DataFile : public Component {
public:
  ReadResult Read(const Record& record, const char* mode = kByKey) const {
    KVRead(Get(), record.Get(), mode);
    return {};
  }
  ReadResult ReadNext(const Record& record) const { return Read(record, kNext); }
  ReadResult ReadPrior(const Record& record) const { return Read(record, kPrior); }
  // " " updates the record with the buffer's key or appends one; any other mode appends.
  void Write(const Record& record, const char* mode = kByKey) const { KVWrite(Get(), record.Get(), mode); }
  // The record with the buffer's key. A buffer whose binding found nothing is refused with the
  // run-time's message for a missing record (a read of it fails before it reads), since a null
  // buffer would empty the whole table.
  void Delete(const Record& record) const {
    if (record.Bound()) KVDelete(Get(), record.Get(), kByKey);
    else KVRead(Get(), nullptr, kByKey);
  }
  // Every record of the table (a work table emptied).
  void DeleteAll() const { KVDelete(Get(), nullptr, kByKey); }
  // The table's current record.
  void DeleteCurrent() const { KVDelete(Get(), nullptr, "direkt"); }
  const char* IndexName() const { return Property("indexname"); }
  void SetIndexName(const char* name) const { SetProperty("indexname", name); }
};

}  // namespace kvmod
