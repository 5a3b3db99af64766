#include "data/RecordBuffer.h"

#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/ServiceProtocol.h"
#include "data/FieldCache.h"
#include "data/TableBytes.h"
#include "db/Collation.h"
#include "vcl/Filer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace kv {

using namespace vcl;

void (*TSatz::ApplyVisibleFieldsHook)(TSatz&) = nullptr;
void (*TSatz::StructureFromHook)(TSatz&, const std::string&) = nullptr;

const TMetaClass& TSatz::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TSatz, TPanel>("TSatz").Props({
      Prop("Order", &TSatz::Order, &TSatz::SetOrder, Stored<TSatz>{false}),
      Prop("StackCount", &TSatz::StackCount, &TSatz::SetStackCount, Stored<TSatz>{false}),
      Prop("DataFileName", &TSatz::DataFileName, &TSatz::SetDataFileName),
      Prop("Active", &TSatz::Active, &TSatz::SetActive, Stored<TSatz>{false}),
      Prop("VisibleFields", &TSatz::VisibleFields, &TSatz::SetVisibleFields),
      Prop("WriteNull", &TSatz::WriteNull, &TSatz::SetWriteNull, Default{false}),
      Prop("Field", &TSatz::Field, &TSatz::SetField),
      Prop("FieldValue", &TSatz::FieldValue, &TSatz::SetFieldValue, Stored<TSatz>{false}),
      Prop("FieldText", &TSatz::FieldText, &TSatz::SetFieldText, Stored<TSatz>{false}),
      Prop("FieldDesc", &TSatz::FieldDesc, &TSatz::SetFieldDesc),
      Prop("AutoTrim", &TSatz::AutoTrim, &TSatz::SetAutoTrim, Default{false}),
  });
  return meta;
}

const TMetaClass& TSpeicher::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TSpeicher, TSatz>("TSpeicher").Props({
      Prop("Bereich", &TSpeicher::Bereich, &TSpeicher::SetBereich, Stored<TSpeicher>{false}),
  });
  return meta;
}

void RegisterRecordBufferClasses() { RegisterClasses({&TSatz::StaticClass(), &TSpeicher::StaticClass()}); }

TSatz::TSatz(TComponent* owner)
    : TPanel(owner), m_visibleFields(std::make_unique<TStringList>()), m_fieldDescLines(std::make_unique<TStringList>()) {
  m_source.Follow(&m_data);
}

TSatz::~TSatz() {
  Destroying();
  // A cached field of this buffer must not outlive it.
  ClearFieldCache();
  for (const std::string& file : m_tableFiles) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
}

void TSatz::SetStackCount(int) {
  if (IsLoading()) return;
  throw RuntimeError("Diese Eigenschaft kann nur gelesen werden");
}

void TSatz::SetVisibleFields(TStrings* lines) {
  if (lines && lines != m_visibleFields.get()) m_visibleFields->Assign(*lines);
  if (!IsLoading() && ApplyVisibleFieldsHook) ApplyVisibleFieldsHook(*this);
}

void TSatz::SetFieldDesc(TStrings* lines) {
  std::vector<std::string> copy;
  if (lines)
    for (int i = 0; i < lines->Count(); ++i) copy.push_back(lines->Get(i));
  SetFieldDescLines(std::move(copy));
}

void TSatz::SetFieldDescLines(std::vector<std::string> lines) {
  m_fieldDescLines->Clear();
  for (const std::string& line : lines) m_fieldDescLines->Add(line);
  if (IsLoading()) return;  // built at the end of loading
  m_data.SetFieldDesc(std::move(lines));
  m_data.Edit();
  ClearFieldCache();
}

TMemField& TSatz::NamedField() const {
  FoundFields& found = m_foundFields;
  if (found.structure != m_data.StructureSerial()) {
    found.numbers.Clear();
    found.structure = m_data.StructureSerial();
  }
  if (const int known = found.numbers.Find(m_field); known >= 0) return m_data.Field(known);
  TMemField& field = m_data.FieldByName(m_field);
  found.numbers.Keep(m_field, field.Index());
  return field;
}

double TSatz::FieldValue() const {
  if (m_field.empty()) return 0;
  return NamedField().AsFloat();
}
void TSatz::SetFieldValue(double value) {
  if (IsLoading()) return;
  NamedField().SetValue(db::Value::Float(value));
}
std::string TSatz::FieldText() const {
  if (m_field.empty()) return {};
  return NamedField().AsText();
}
void TSatz::SetFieldText(const std::string& text) {
  if (IsLoading()) return;
  NamedField().SetText(text);
}

void TSatz::Loaded() {
  TPanel::Loaded();
  std::vector<std::string> lines;
  for (int i = 0; i < m_fieldDescLines->Count(); ++i) lines.push_back(m_fieldDescLines->Get(i));
  m_data.SetFieldDesc(std::move(lines));
  m_data.Edit();
  if (ApplyVisibleFieldsHook) ApplyVisibleFieldsHook(*this);
  ClearFieldCache();
}

void TSatz::DefineProperties(TFiler& filer) {
  TPanel::DefineProperties(filer);
  // Older streams carry the structure as table bytes; it is never written again.
  filer.DefineBinaryProperty(
      "DataTable", [this](std::span<const std::uint8_t> bytes) { ReadDataTable(bytes); },
      [](std::vector<std::uint8_t>&) {}, false);
}

void TSatz::ReadDataTable(std::span<const std::uint8_t> bytes) {
  ConvertedTable table = ConvertDataTable(bytes, m_tableFiles);
  for (std::string& line : table.fieldDescLines) m_fieldDescLines->Add(line);
}

// ---- Order ----

void TSatz::SetOrder(const std::string& order) {
  m_order = order;
  if (IsLoading()) return;
  std::string rest = order;
  const std::string command = CutOrderCommand(rest);
  rest.erase(0, std::min(rest.find_first_not_of(' '), rest.size()));
  Execute(command, rest);
  m_data.Edit();
}

void TSatz::Execute(const std::string& command, const std::string& arguments) {
  if (command == "writestack") {
    SavedRecord saved;
    for (int i = 0; i < m_data.FieldCount(); ++i) saved.push_back(m_data.Field(i).Value());
    m_stack.push_back(std::move(saved));
  } else if (command == "readstack") {
    if (m_stack.empty()) throw RuntimeError("Kein Satz im Stack");
    SavedRecord saved = std::move(m_stack.back());
    m_stack.pop_back();
    NoticesHeldBack heldBack(m_data);
    for (int i = 0; i < m_data.FieldCount() && i < static_cast<int>(saved.size()); ++i)
      m_data.Field(i).SetValue(saved[static_cast<std::size_t>(i)]);
    if (DataSetGlobal()) {
      MemRecordDataSet own(m_data);
      ReadRecordFrom(own, false);
    }
  } else if (command == "clearstack") {
    m_stack.clear();
  } else if (command == "clearfields") {
    ClearFields();
  } else if (command == "structurefrom") {
    if (StructureFromHook) StructureFromHook(*this, AsciiLower(arguments));
    ClearFieldCache();
  } else if (command == "disablecontrols") {
    m_data.DisableControls();
  } else if (command == "enablecontrols") {
    m_data.EnableControls();
  } else if (command == "null") {
    m_data.FieldByName(arguments).Clear();
  } else {
    throw RuntimeError("unbekannter Befehl");
  }
}

std::vector<TMemField*> TSatz::TargetsOf(TMemField& own, std::string_view name, bool everyBuffer) {
  std::vector<TMemField*> listed;
  TheFieldCache().GetFieldsByName(name, &listed);
  std::vector<TMemField*> targets;
  for (TMemField* f : listed)
    if (everyBuffer || &f->DataSet() == &m_data) targets.push_back(f);
  // A buffer on a program form is not in the cache; its own field is always reached.
  if (std::find(targets.begin(), targets.end(), &own) == targets.end()) targets.push_back(&own);
  return targets;
}

// Every field's targets in field order, as TargetsOf gives them.
const TSatz::ClearPlan& TSatz::ClearTargets(bool global) {
  ClearPlan& plan = m_clearPlan;
  const std::uint64_t generation = TheFieldCache().Generation();
  if (plan.structure == m_data.StructureSerial() && plan.cacheGeneration == generation && plan.global == global)
    return plan;
  plan.targets.clear();
  plan.sets.clear();
  for (int i = 0; i < m_data.FieldCount(); ++i) {
    TMemField& own = m_data.Field(i);
    for (TMemField* f : TargetsOf(own, own.Name(), global)) {
      plan.targets.push_back(f);
      if (std::find(plan.sets.begin(), plan.sets.end(), &f->DataSet()) == plan.sets.end())
        plan.sets.push_back(&f->DataSet());
    }
  }
  plan.cacheGeneration = generation;
  plan.structure = m_data.StructureSerial();
  plan.global = global;
  return plan;
}

namespace {

// Whether the field holds what ClearFields sets it to, in the same kind of value.
bool HoldsClearedValue(const TMemField& f) {
  using K = db::Value::Kind;
  const db::Value& v = f.Value();
  const db::TFieldType t = f.Type();
  if (t == db::ftFloat || t == db::ftCurrency) return v.kind() == K::Float && v.AsFloat() == 0 && !std::signbit(v.AsFloat());
  if (t == db::ftBoolean) return v.kind() == K::Int && v.AsInt() == 0;
  return v.IsNull();  // an empty text is none
}

}  // namespace

void TSatz::ClearFields() {
  // Copies: what hears a field cleared may change the fields, and the plan with them.
  const ClearPlan& plan = ClearTargets(DataSetGlobal());
  const std::vector<TMemField*> targets = plan.targets;
  // Each data set reached tells its listeners once of the whole record, as a record read
  // does, instead of once per field.
  struct HeldBack {
    std::vector<TMemDataSet*> sets;
    ~HeldBack() {
      for (TMemDataSet* set : sets) set->EnableControls();
    }
  } held{plan.sets};
  for (TMemDataSet* set : held.sets) set->DisableControls();
  for (TMemField* f : targets) {
    // A field cleared already is left as it is: a record cleared at every step of a run
    // holds few values between the clears, and its listeners hear the record once anyway.
    if (HoldsClearedValue(*f)) continue;
    const db::TFieldType t = f->Type();
    if (t == db::ftMemo || db::IsBlobType(t)) f->Clear();
    else if (t == db::ftFloat || t == db::ftCurrency) f->SetValue(db::Value::Float(0));
    else if (t == db::ftBoolean) f->SetValue(db::Value::Bool(false));
    else if (t == db::ftString) f->SetValue(db::Value::Text(std::string()));
    else f->Clear();
  }
}

// ---- copies ----

void TSatz::ForgetRemembered() {
  m_remembered.source = nullptr;
  m_remembered.rowId.reset();
  m_remembered.raw.clear();  // keeps its room for the next read
}

// Every change of a buffer's fields clears the field cache; a data set that stamps its
// structure is the same while the stamp is; any other is compared field by field.
bool TSatz::PlanFits(const CopyPlan& plan, const RecordDataSet& other) const {
  if (plan.other != other.Identity() || plan.cacheGeneration != TheFieldCache().Generation()) return false;
  const std::uint64_t stamp = other.StructureStamp();
  if (stamp != 0) return stamp == plan.otherStamp;
  if (plan.otherFields != other.FieldCount() || plan.own.size() != static_cast<std::size_t>(m_data.FieldCount()))
    return false;
  for (std::size_t i = 0; i < plan.own.size(); ++i) {
    const TMemField* own = plan.own[i];
    if (own != &m_data.Field(static_cast<int>(i))) return false;
    const int at = plan.at[i];
    if (at < 0) {
      if (other.FindField(own->Name()) >= 0) return false;
      continue;
    }
    const db::FieldDef& def = other.FieldDefAt(at);
    if (def.name != own->Name() && !db::SameText(def.name, own->Name())) return false;
    if (!plan.graphic.empty() && plan.graphic[i] != (def.type == db::ftGraphic)) return false;
    if (!plan.targetTypes.empty() && plan.targetTypes[i] != def.type) return false;
  }
  return true;
}

const TSatz::CopyPlan& TSatz::ReadPlan(RecordDataSet& source, bool global) {
  if (m_readPlan.global == global && PlanFits(m_readPlan, source))
    return m_readPlan;
  m_readPlan = CopyPlan();
  CopyPlan plan;
  for (int i = 0; i < m_data.FieldCount(); ++i) {
    TMemField& own = m_data.Field(i);
    const int at = source.FindField(own.Name());
    if (at < 0) ThrowFieldNotFound(own.Name());
    const bool graphic = source.FieldDefAt(at).type == db::ftGraphic;
    plan.own.push_back(&own);
    plan.at.push_back(at);
    plan.graphic.push_back(graphic);
    plan.targetStart.push_back(plan.targets.size());
    for (TMemField* f : TargetsOf(own, own.Name(), global || graphic)) plan.targets.push_back(f);
  }
  plan.targetStart.push_back(plan.targets.size());
  plan.other = source.Identity();
  plan.otherStamp = source.StructureStamp();
  plan.otherFields = source.FieldCount();
  plan.cacheGeneration = TheFieldCache().Generation();
  plan.global = global;
  m_readPlan = std::move(plan);
  return m_readPlan;
}

const TSatz::CopyPlan& TSatz::WritePlan(RecordDataSet& target) {
  if (PlanFits(m_writePlan, target)) return m_writePlan;
  m_writePlan = CopyPlan();
  CopyPlan plan;
  for (int i = 0; i < m_data.FieldCount(); ++i) {
    TMemField& own = m_data.Field(i);
    const int at = target.FindField(own.Name());  // a missing field fails when it is written
    plan.own.push_back(&own);
    plan.at.push_back(at);
    plan.targetTypes.push_back(at < 0 ? db::ftUnknown : target.FieldDefAt(at).type);
  }
  plan.other = target.Identity();
  plan.otherStamp = target.StructureStamp();
  plan.otherFields = target.FieldCount();
  plan.cacheGeneration = TheFieldCache().Generation();
  m_writePlan = std::move(plan);
  return m_writePlan;
}

void TSatz::ReadRecordFrom(RecordDataSet& source, bool remember) {
  // A table's row is read in place, without a copy of each value.
  const std::vector<db::Value>* row = source.Values();
  if (remember) {
    m_remembered.source = nullptr;
    m_remembered.rowId = source.CurrentRowId();
    if (row) {
      m_remembered.raw.assign(row->begin(), row->end());
    } else {
      m_remembered.raw.clear();
      for (int i = 0; i < source.FieldCount(); ++i) m_remembered.raw.push_back(source.Get(i));
    }
    m_remembered.source = source.Identity();
  }
  const bool global = DataSetGlobal();
  const CopyPlan& plan = ReadPlan(source, global);
  NoticesHeldBack heldBack(m_data);
  // Values first: a global copy from the own data set would otherwise read what it wrote.
  if (!row) {
    m_values.clear();
    for (const int at : plan.at) m_values.push_back(source.Get(at));
  }
  for (std::size_t i = 0; i < plan.at.size(); ++i) {
    const db::Value& value = row ? (*row)[static_cast<std::size_t>(plan.at[i])] : m_values[i];
    for (std::size_t t = plan.targetStart[i]; t < plan.targetStart[i + 1]; ++t) {
      TMemField* f = plan.targets[t];
      if (f->DataSet().State() == MemState::Browse) f->DataSet().Edit();
      f->SetValue(value);
    }
  }
}

namespace {

// The buffer field's value in the form the target field takes.
db::Value ForTarget(const TMemField& field, const db::FieldDef& target) {
  const db::Value& v = field.Value();
  if (v.IsNull()) return v;
  if (db::IsTextType(target.type)) {
    if (db::IsTextType(field.Type())) return v;
    return db::Value::Text(field.AsText());
  }
  if (db::IsBlobType(target.type)) return db::Value::Bytes(v.AsText());
  const bool number = v.kind() == db::Value::Kind::Int || v.kind() == db::Value::Kind::Float;
  if (number) {
    if (db::IsIntegerType(target.type) && v.kind() == db::Value::Kind::Float)
      return db::Value::Int(static_cast<std::int64_t>(v.AsFloat()));
    return v;
  }
  return ValueFromText(target, v.AsText());
}

// Whether ForTarget gives the buffer field's value (not null) itself.
bool KeptForTarget(const TMemField& field, db::TFieldType target) {
  const db::Value& v = field.Value();
  if (db::IsTextType(target)) return db::IsTextType(field.Type());
  if (db::IsBlobType(target)) return false;
  if (v.kind() == db::Value::Kind::Int) return true;
  return v.kind() == db::Value::Kind::Float && !db::IsIntegerType(target);
}

// The same value, bit for bit: it stores as the same text. A number of the other sign of
// zero or another kind may still store alike, which the text decides.
bool SameValue(const db::Value& a, const db::Value& b) {
  if (a.kind() != b.kind()) return false;
  if (a.kind() != db::Value::Kind::Float) return a == b;
  const double x = a.AsFloat(), y = b.AsFloat();
  return std::memcmp(&x, &y, sizeof x) == 0;
}

bool SameStored(const db::FieldDef& def, const db::Value& stored, const db::Value& current) {
  if (SameValue(stored, current)) return true;
  if (db::IsBlobType(def.type) || def.type == db::ftMemo) return stored.AsText() == current.AsText() && stored.IsNull() == current.IsNull();
  return ValueText(def.type, stored) == ValueText(def.type, current);
}

}  // namespace

// Only the remembered record itself is compared: a buffer read from one record and written
// to another (its key changed) is no concurrent change.
bool TSatz::DiffersFromRemembered(RecordDataSet& target) const {
  const auto current = target.CurrentRowId();
  if (m_remembered.source != target.Identity() || !m_remembered.rowId || m_remembered.raw.empty() ||
      target.Inserting() || !current || *current != *m_remembered.rowId)
    return false;
  const int n = std::min(target.FieldCount(), static_cast<int>(m_remembered.raw.size()));
  for (int i = 0; i < n; ++i) {
    const db::Value& stored = m_remembered.raw[static_cast<std::size_t>(i)];
    const db::FieldDef& def = target.FieldDefAt(i);
    // The value where the records hold it: a copy of each of a wide record's texts costs.
    const db::Value* held = target.Peek(i);
    if (!(held ? SameStored(def, stored, *held) : SameStored(def, stored, target.Get(i)))) return true;
  }
  return false;
}

bool TSatz::WriteOnce(RecordDataSet& target, bool compare, const std::vector<std::string>& excluded, bool unlocked) {
  if (target.IsTable() && compare && !target.Inserting()) {
    // Edit locks the record and reads it anew, so that the comparison sees what is stored
    // under the lock; a pending edit or key search ends first. A record gone meanwhile
    // fails the edit rather than sending the write to its neighbour. Unlocked, the record
    // is compared as fetched and the write checks that it is stored so still; what was
    // fetched before the buffer's read is compared again under the lock.
    if (target.Modifying()) target.Refresh();
    if (unlocked) unlocked = target.EditForWrite();
    else target.Edit();
    if (DiffersFromRemembered(target)) {
      if (!unlocked) throw RuntimeError("Daten sind ungleich");
      target.Cancel();
      return false;
    }
  } else {
    unlocked = false;
  }
  if (!target.Modifying()) target.Edit();
  const CopyPlan& plan = WritePlan(target);
  const bool blanks = target.NullAsBlanks();
  const std::size_t count = plan.own.size();
  for (std::size_t i = 0; i < count; ++i) {
    TMemField& f = *plan.own[i];
    if (!excluded.empty() && std::find(excluded.begin(), excluded.end(), AsciiLower(f.Name())) != excluded.end()) continue;
    const int at = plan.at[i];
    if (at < 0) ThrowFieldNotFound(f.Name());
    // Mostly the value goes as the buffer holds it, copied once into the record: the plan
    // knows the target's type, so that a field costs no look at the target's definition.
    if (!f.IsNull() && KeptForTarget(f, plan.targetTypes[i])) {
      target.SetForPost(at, f.Value());
      continue;
    }
    if (!m_writeNull && f.IsNull()) {
      if (f.Type() == db::ftFloat || f.Type() == db::ftCurrency || f.Type() == db::ftBCD) f.SetValue(db::Value::Float(0));
      else if (f.Type() == db::ftBoolean) f.SetValue(db::Value::Bool(false));
    }
    if (f.Type() == db::ftString && f.IsNull() && blanks) {
      target.SetForPost(at, db::Value::Text(std::string(static_cast<std::size_t>(std::max(f.Size(), 1)), ' ')));
      continue;
    }
    if (f.IsNull() || KeptForTarget(f, plan.targetTypes[i])) target.SetForPost(at, f.Value());
    else target.SetForPost(at, ForTarget(f, target.FieldDefAt(at)));
  }
  bool written = true;
  try {
    if (unlocked) written = target.PostIfUnchanged();
    else target.Post();
  } catch (const std::exception& e) {
    SetExceptionMessage(e.what());
    throw;
  }
  target.TellSetForPost();
  return written;
}

bool TSatz::WriteRecordTo(RecordDataSet& target, bool compare, const std::vector<std::string>& excluded) {
  if (m_writing) return false;
  m_writing = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{m_writing};
  try {
    // A record changed or gone since it was fetched is written once more the locking way,
    // which sees it as it is now.
    if (!WriteOnce(target, compare, excluded, true)) (void)WriteOnce(target, compare, excluded, false);
  } catch (...) {
    try {
      if (target.Modifying()) target.Cancel();
    } catch (...) {
    }
    ForgetRemembered();
    throw;
  }
  ForgetRemembered();
  return true;
}

}  // namespace kv
