#include "data/RecordServices.h"

#include "base/AnsiCase.h"
#include "core/RuntimeError.h"
#include "core/ServiceProtocol.h"
#include "core/ServiceTable.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "data/SystemCalls.h"
#include "data/V3DataFile.h"
#include "data/VariableServices.h"
#include "vcl/Forms.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <stdexcept>

namespace kv {

namespace {

RecordFlags g_flags;
TDataFile* g_current = nullptr;

// The flags' fields, looked up again only when the field cache changed: each read sets
// five flags.
struct FlagFields {
  std::string_view name;
  std::uint64_t generation = 0;
  const std::vector<TMemField*>* fields = nullptr;
  TMemField* representative = nullptr;
};
FlagFields g_flagFields[] = {{"eindeutig"}, {"mehrdeutig"}, {"gefunden"}, {"EingabeEnde"}};

FlagFields& FlagFieldsOf(std::string_view name) {
  FlagFields* flag = std::find_if(std::begin(g_flagFields), std::end(g_flagFields),
                                  [&](const FlagFields& f) { return f.name == name; });
  if (flag == std::end(g_flagFields)) throw std::logic_error("no such flag: " + std::string(name));
  const std::uint64_t now = TheFieldCache().Generation();
  if (!flag->fields || flag->generation != now) {
    flag->fields = nullptr;
    flag->representative = &Variable(name);  // throws while there is none
    flag->fields = &VariableFields(name);
    flag->generation = now;
  }
  return *flag;
}

void SetFlag(std::string_view name, bool value) {
  for (TMemField* f : *FlagFieldsOf(name).fields) f->SetValue(db::Value::Bool(value));
}
bool Flag(std::string_view name) { return FlagFieldsOf(name).representative->AsBool(); }

void PublishSearch() {
  SetFlag("eindeutig", g_flags.unique);
  SetFlag("mehrdeutig", g_flags.ambiguous);
  SetFlag("gefunden", g_flags.found);
}

bool IsSystemFile(const TDataFile& file) { return base::AnsiLowerCase(file.DatabaseName()) == "kvsystem"; }

bool StartsWithLower(const std::string& text, const std::string& prefix) {
  return base::AnsiLowerCase(text).rfind(base::AnsiLowerCase(prefix), 0) == 0;
}

void Open(TDataFile& file) {
  if (!file.Active()) file.SetActive(true);
}

// Version-3 files have a reader only.
void RefuseVersion3(const TDataFile& file) {
  if (dynamic_cast<const TKV3DataFile*>(&file) != nullptr)
    throw RuntimeError("Datendatei \"" + file.Name() + "\" ist eine Version-3-Datei und kann nur gelesen werden.");
}

db::TableCursor& TableOf(TDataFile& file) {
  db::TableCursor* t = file.Table();
  if (!t) throw RuntimeError("Operation bei geschlossener DatenDatei nicht ausführbar.");
  return *t;
}

// Whether the current index orders and compares its keys as the primary index does: the
// primary itself, or a second index over exactly its fields (RB_SCHLUESSEL over the discount
// key), in the same direction and the same case rule wherever a text field is among them.
bool OrdersAsPrimary(const db::TableCursor& t) {
  const db::IndexDef* current = t.CurrentIndex();
  if (!current) return false;
  if (current->primary) return true;
  const db::IndexDef* primary = t.Def().PrimaryIndex();
  if (!primary || primary->fieldNos != current->fieldNos || primary->descending != current->descending) return false;
  if (primary->caseInsensitive == current->caseInsensitive) return true;
  return std::none_of(current->fieldNos.begin(), current->fieldNos.end(), [&](int no) {
    return db::IsTextType(t.Def().fields[static_cast<std::size_t>(no)].type);
  });
}

// Runs body on the table's primary index and returns to the file's index afterwards.
template <class F>
void OnPrimaryIndex(TDataFile& file, F&& body) {
  db::TableCursor& t = TableOf(file);
  // Already in the primary index's order with every row in view: a switch there and back
  // would find the same rows, and costs a fetch of the window each way.
  if (OrdersAsPrimary(t) && !t.HasRange()) {
    body();
    return;
  }
  const std::string saved = t.IndexName();
  if (!saved.empty() || !t.IndexFieldNames().empty()) t.SetIndexName("");
  try {
    body();
  } catch (...) {
    if (!saved.empty()) file.SelectIndexKeepingRecord(saved);
    throw;
  }
  if (!saved.empty()) file.SelectIndexKeepingRecord(saved);
}

// buffer null: the table moves, nothing is copied ("r direkt" of line code).
void StepThroughMatches(TSatz* buffer, std::string_view mode) {
  TDataFile& file = *g_current;
  SetFlag("mehrdeutig", !Flag("eindeutig"));
  const char m = mode.empty() ? '\0' : mode.front();
  if (m != 'N' && m != 'P') return;
  if (!Flag("eindeutig")) {
    if (buffer) buffer->ReadRecordFrom(file.Records(), true);
    g_flags = {true, false, true};
    return;
  }
  const bool foundBefore = g_flags.found;
  if (m == 'N') {
    file.SetOrder(file.EoF() ? "first" : "next");
    g_flags.unique = !file.EoF();
  } else {
    file.SetOrder(file.BoF() ? "last" : "prior");
    g_flags.unique = !file.BoF();
  }
  g_flags.ambiguous = false;
  SetFlag("EingabeEnde", !foundBefore);
  g_flags.found = g_flags.unique || g_flags.ambiguous;
  if (buffer) buffer->ReadRecordFrom(file.Records(), true);
}

}  // namespace

RecordFlags LastRecordFlags() { return g_flags; }
void ResetRecordServices() {
  g_flags = RecordFlags();
  g_current = nullptr;
}

namespace {

const db::IndexDef& CurrentIndexOf(TDataFile& file) {
  const db::IndexDef* index = TableOf(file).CurrentIndex();
  if (!index) throw RuntimeError("Die Tabelle \"" + file.TableName() + "\" hat keinen Index");
  return *index;
}

// The key search with one text per field of the current index.
void SearchKey(TDataFile& file, const db::IndexDef& index, const std::vector<std::string>& texts) {
  db::TableCursor& t = TableOf(file);
  g_flags = RecordFlags();
  t.SetKey();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const int no = index.fieldNos[i];
    t.SetField(no, ValueFromText(t.Def().fields[static_cast<std::size_t>(no)], texts[i]));
  }
  t.SetKeyFieldCount(file.KeyFieldCount());
  const int first = index.fieldNos.front();
  const db::FieldDef& firstDef = t.Def().fields[static_cast<std::size_t>(first)];
  if (t.GotoKey()) {
    // The record after it tells whether a key of one field is ambiguous; the found record
    // stays current, a found last record too. A whole number on a unique index has no
    // other record of that key, so nothing is read ahead.
    const bool distinct = index.unique && db::IsIntegerType(firstDef.type) && !t.Field(first).IsNull();
    if (index.fieldNos.size() == 1 && !distinct) {
      if (const auto next = t.PeekNext()) {
        const std::string text = ValueText(firstDef.type, next->values[static_cast<std::size_t>(first)]);
        g_flags.ambiguous = db::IsTextType(firstDef.type) ? StartsWithLower(text, texts.front()) : text == texts.front();
      }
    }
    g_flags.unique = !g_flags.ambiguous;
    g_flags.found = true;
  } else {
    t.GotoNearest();
    if (!t.IsEmpty() && StartsWithLower(ValueText(firstDef.type, t.Field(first)), texts.front()))
      g_flags.ambiguous = g_flags.found = true;
  }
  file.RecordChanged();
  PublishSearch();
}

}  // namespace

void FindRecordByKey(TSatz& buffer, TDataFile& file) {
  db::TableCursor& t = TableOf(file);
  const db::IndexDef& index = CurrentIndexOf(file);
  std::vector<std::string> texts;
  for (int no : index.fieldNos) {
    if (no >= buffer.DataSet().FieldCount()) ThrowFieldNotFound(t.Def().fields[static_cast<std::size_t>(no)].name);
    texts.push_back(buffer.DataSet().Field(no).AsText());
  }
  SearchKey(file, index, texts);
}

void ReadDirect(TDataFile& file, bool step) {
  g_current = &file;
  Open(file);
  db::TableCursor& t = TableOf(file);
  if (t.State() != db::CursorState::Browse) t.Cancel();
  if (step) {
    StepThroughMatches(nullptr, "N");
  } else {
    const db::IndexDef& index = CurrentIndexOf(file);
    std::vector<std::string> texts;
    for (int no : index.fieldNos) texts.push_back(ValueText(t.Def().fields[static_cast<std::size_t>(no)].type, t.Field(no)));
    SearchKey(file, index, texts);
  }
  SetFlag("eindeutig", g_flags.unique);
  SetFlag("mehrdeutig", g_flags.ambiguous);
  SetFlag("gefunden", g_flags.unique || g_flags.ambiguous);
}

void KVRead(TDataFile& file, TSatz& buffer, std::string_view mode) {
  g_current = &file;
  const bool system = IsSystemFile(file);
  if (mode != "direkt") {
    buffer.DataSet().Edit();
    if (system) {
      try {
        SystemCallReadSide(file, buffer);
      } catch (const std::exception&) {
        vcl::Application().ShowException(RuntimeError(
            "KV Systemaufruf fehlgeschlagen. Überprüfen Sie die Nutzung bzw. Existenz des Befehls"));
      }
      return;
    }
    if (auto* v3 = dynamic_cast<TKV3DataFile*>(&file)) {
      // The reader knows found and unique only; nothing found must not publish the
      // ambiguity of an earlier search as gefunden.
      const bool found = ReadVersion3Record(*v3, buffer, !mode.empty() && mode.front() == 'N');
      g_flags = {found, false, found};
      PublishSearch();
      return;
    }
    Open(file);
    if (!mode.empty() && mode.front() == ' ') {
      if (file.Table()) {
        FindRecordByKey(buffer, file);
        if (g_flags.unique) buffer.ReadRecordFrom(file.Records(), true);
      }
    } else {
      StepThroughMatches(&buffer, mode);
    }
  } else {
    SetFlag("mehrdeutig", !Flag("eindeutig"));
  }
  if (!system) {
    SetFlag("eindeutig", g_flags.unique);
    SetFlag("mehrdeutig", g_flags.ambiguous);
    SetFlag("gefunden", g_flags.unique || g_flags.ambiguous);
  }
}

void KVWrite(TDataFile& file, TSatz& buffer, std::string_view mode) {
  g_current = &file;
  RefuseVersion3(file);
  Open(file);
  if (IsSystemFile(file)) {
    // The in-memory record takes the buffer's structure, then the buffer's values.
    if (file.SystemRecord().FieldDesc() != buffer.DataSet().FieldDesc())
      file.SystemRecord().SetFieldDesc(buffer.DataSet().FieldDesc());
    buffer.WriteRecordTo(file.Records(), false);
    SystemCallWriteSide(file, buffer);
    return;
  }
  if (!file.Table()) {
    buffer.WriteRecordTo(file.Records(), false);
    return;
  }
  db::TableCursor& t = TableOf(file);
  const auto appendZeroed = [&] {
    t.Append();
    const std::vector<db::FieldDef>& fields = t.Def().fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (db::IsFloatType(fields[i].type)) t.SetField(static_cast<int>(i), db::Value::Float(0));
  };
  if (!mode.empty() && mode.front() == ' ') {
    bool ok = false;
    OnPrimaryIndex(file, [&] {
      FindRecordByKey(buffer, file);
      if (!g_flags.unique) {
        appendZeroed();
        SetFlag("gefunden", false);
      }
      try {
        buffer.WriteRecordTo(file.Records(), true);
        ok = true;
      } catch (const std::exception& e) {
        // WriteRecordTo cancelled the record; a compare failure is reported like a failed post.
        SetExceptionMessage(e.what());
      }
    });
    SetFlag("eindeutig", ok);
    SetFlag("mehrdeutig", !ok);
    SetFlag("EingabeEnde", !ok);
    return;
  }
  bool ok = false;
  try {
    appendZeroed();
    buffer.WriteRecordTo(file.Records(), false);
    ok = true;
  } catch (const std::exception& e) {
    if (t.State() != db::CursorState::Browse) t.Cancel();
    SetExceptionMessage(e.what());
  }
  SetFlag("EingabeEnde", !ok);
}

void KVDelete(TDataFile& file, TSatz* buffer, std::string_view mode) {
  g_current = &file;
  if (mode == "direkt") {
    Open(file);
    TableOf(file).Delete();
    file.RecordChanged();
    return;
  }
  if (buffer) {
    Open(file);
    const auto notFound = [] {
      SetFlag("gefunden", false);
      SetFlag("eindeutig", false);
      SetFlag("mehrdeutig", false);
      SetFlag("EingabeEnde", true);
    };
    OnPrimaryIndex(file, [&] {
      FindRecordByKey(*buffer, file);
      if (!g_flags.unique) {
        notFound();
        return;
      }
      try {
        TableOf(file).Delete();
      } catch (const std::exception& e) {
        SetExceptionMessage(e.what());
        notFound();
      }
    });
    file.RecordChanged();
    return;
  }
  // No buffer: the module empties a work table. Say so, so that a buffer that failed to
  // bind (and so arrives as null) does not empty a table unnoticed; the SDK's Delete refuses
  // such a buffer before it comes here. A file read through its
  // own reader (version 3) has no table of the engine: nothing of that name is emptied.
  if (!file.HasEngineTable()) throw RuntimeError("Operation bei geschlossener DatenDatei nicht ausführbar.");
  std::clog << "KVDelete ohne Satz: Tabelle \"" << file.TableName() << "\" in \"" << file.DatabaseName()
            << "\" wird geleert\n";
  try {
    Open(file);
  } catch (const std::exception&) {
    SetFlag("gefunden", false);
    return;
  }
  SetFlag("gefunden", true);
  file.SetActive(false);
  EngineSession().OpenDatabase(file.DatabaseName()).EmptyTable(file.TableName());
  file.SetActive(true);
}

namespace {

// A handle that a module's binding left null (the component is not on its forms) is reported
// here, where it is used: binding a name that no component carries is no fault.
TDataFile& DataFileOf(kv4::Component* handle) {
  if (!handle) throw RuntimeError("Komponente nicht vorhanden: keine Datendatei.");
  auto* file = dynamic_cast<TDataFile*>(ComponentOfHandle(handle));
  if (!file) throw RuntimeError("Komponente ist keine Datendatei.");
  return *file;
}
TSatz* BufferOf(kv4::Component* handle) {
  if (!handle) return nullptr;
  auto* buffer = dynamic_cast<TSatz*>(ComponentOfHandle(handle));
  if (!buffer) throw RuntimeError("Komponente ist kein Satz.");
  return buffer;
}
TSatz& RequiredBuffer(kv4::Component* handle) {
  TSatz* buffer = BufferOf(handle);
  if (!buffer) throw RuntimeError("Komponente nicht vorhanden: kein Satz.");
  return *buffer;
}

void KVReadBody(kv4::Component* file, kv4::Component* record, const char* mode) {
  KVRead(DataFileOf(file), RequiredBuffer(record), mode ? mode : "");
}
void KVWriteBody(kv4::Component* file, kv4::Component* record, const char* mode) {
  KVWrite(DataFileOf(file), RequiredBuffer(record), mode ? mode : "");
}
void KVDeleteBody(kv4::Component* file, kv4::Component* record, const char* mode) {
  KVDelete(DataFileOf(file), BufferOf(record), mode ? mode : "");
}

}  // namespace

void PlugRecordServices() {
  auto& s = ServiceBodies();
  s.KVRead = &KVReadBody;
  s.KVWrite = &KVWriteBody;
  s.KVDelete = &KVDeleteBody;
}

}  // namespace kv
