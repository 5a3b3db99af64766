// The field cache: a lower-case field name to every field of that name in the record
// buffers owned by the forms "Definitionen" and "SystemForm" (in that order, each form's
// buffers in component order, each buffer's fields in field order). The representative is
// the last field found. Misses are cached too. The named variables of the modules live here.
#pragma once

#include "data/MemDataSet.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vcl {
class TComponent;
}

namespace kv {

class TSatz;

class FieldCache {
public:
  struct Entry {
    TMemField* representative = nullptr;
    TSatz* buffer = nullptr;  // the representative's
    std::vector<TMemField*> fields;
  };

  // The component that owns the two forms (the interpreter form); null: no fields at all.
  void SetRoot(vcl::TComponent* root);
  vcl::TComponent* Root() const { return m_root; }

  // The entry of that name (built on a miss). Never null.
  const Entry& Lookup(std::string_view name);
  // The entry of a named variable: the name without its '$' marks. A name asked again, byte
  // for byte, is found without looking for the marks.
  const Entry& LookupVariable(std::string_view name);
  // The representative or null; the fields of the name are appended to list when given.
  TMemField* GetFieldsByName(std::string_view name, std::vector<TMemField*>* list = nullptr);
  // Called whenever the set of fields can change. The entries are emptied, not freed: the
  // rebuild finds the names again and refills them without allocating anew.
  void Clear();
  // Changes with every Clear: what was looked up before may be gone.
  std::uint64_t Generation() const { return m_generation; }
  std::size_t EntryCount() const { return m_entries.size(); }

private:
  void BuildAll();
  // The entry of the name, made empty when there is none.
  Entry& EntryFor(std::string_view name);
  struct Recent;
  Recent& RecentOf(std::string_view name);

  vcl::TComponent* m_root = nullptr;
  // Each buffer's entries at the last build, in the order of the build, with the structure
  // serial of its fields then: a rebuild after one buffer changed takes the others' entries
  // as they were instead of looking every name up again. A serial is never given twice, so
  // a buffer in another place, gone or new only misses.
  struct BufferEntries {
    std::uint64_t structure = 0;
    std::vector<Entry*> entries;  // one per field
  };
  std::vector<BufferEntries> m_lastBuild;
  // Looked up by a lower-cased view of the name, so that a hit allocates nothing.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> m_entries;
  // The entries of names as modules last spelled them, byte for byte: a module asks the same
  // few names over and over, and a hit here costs neither the lower-casing nor the hash of
  // the whole name. Entries stay where they are until m_entries frees them (Clear).
  struct Recent {
    std::string name;
    Entry* entry = nullptr;
    // The entry is the name's without its '$' marks (a variable's), not the name's as spelled;
    // a name with marks whose entry is its own as spelled is no variable's.
    bool marksDropped = false;
    bool hasMarks = false;
    bool Holds(std::string_view asked) const;
  };
  std::array<Recent, 1024> m_recent;
  bool m_built = false;
  std::uint64_t m_generation = 0;
};

// The run-time's one cache (InitFieldCache of start-up is its first use).
FieldCache& TheFieldCache();
inline void ClearFieldCache() { TheFieldCache().Clear(); }

// The System component's DataSetGlobal (true from start-up): copies reach every field of
// the same name, not only the buffer's own. The switch lives with the System component.
bool DataSetGlobal();
void SetDataSetGlobal(bool on);

// Plain ASCII lower-casing, as the cache compares names.
std::string AsciiLower(std::string_view text);

}  // namespace kv
