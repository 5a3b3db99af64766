// The field cache: a lower-case field name to every field of that name in the record
// buffers owned by the forms "Definitionen" and "SystemForm" (in that order, each form's
// buffers in component order, each buffer's fields in field order). The representative is
// the last field found. Misses are cached too. The named variables of the modules live here.
#pragma once

#include "data/MemDataSet.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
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
  static std::uint64_t Word(const char* at) {
    std::uint64_t v = 0;
    std::memcpy(&v, at, 8);
    return v;
  }
  // The first count (below 8) bytes, without a call to copy them: two loads that overlap
  // where count is not a power of two, instead of a loop over the bytes.
  static std::uint64_t Word(const char* at, std::size_t count) {
    if (count >= 4) {
      std::uint32_t low, high;
      std::memcpy(&low, at, 4);
      std::memcpy(&high, at + count - 4, 4);
      return std::uint64_t{low} | std::uint64_t{high} << (8 * (count - 4));
    }
    if (count >= 2) {
      std::uint16_t low, high;
      std::memcpy(&low, at, 2);
      std::memcpy(&high, at + count - 2, 2);
      return std::uint64_t{low} | std::uint64_t{high} << (8 * (count - 2));
    }
    return count == 1 ? static_cast<unsigned char>(at[0]) : 0;
  }
  // Names are short: eight bytes at a time, the last word overlapping the one before.
  static bool SameBytes(const char* a, const char* b, std::size_t n) {
    if (n < 8) return Word(a, n) == Word(b, n);
    for (std::size_t i = 0; i + 8 < n; i += 8)
      if (Word(a + i) != Word(b + i)) return false;
    return Word(a + n - 8) == Word(b + n - 8);
  }
  // A name's length with its first and last eight bytes (the tail 0 up to eight bytes): up to
  // sixteen bytes they are the whole name. Read once an ask, for the slot and the compares.
  struct Spelling {
    std::size_t size;
    std::uint64_t head;
    std::uint64_t tail;
  };
  static Spelling SpellingOf(std::string_view name) {
    const std::size_t n = name.size();
    return {n, n >= 8 ? Word(name.data()) : Word(name.data(), n), n > 8 ? Word(name.data() + n - 8) : 0};
  }
  // The first of the two slots a name may hold among the recent ones, from its length and its
  // first and last eight bytes: names of one record share their beginnings and differ towards
  // their ends. Two slots a name: two names a procedure asks by turns that fell on the same
  // place would otherwise push each other out at every ask.
  static std::size_t RecentSlot(const Spelling& s) {
    // The top bits of a product depend on every bit of both factors.
    const std::uint64_t h = ((s.head * 0x9E3779B97F4A7C15ull) ^ (s.tail + s.size)) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::size_t>(h >> (64 - std::countr_zero(kRecentPairs))) * 2;
  }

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
  // for byte, is found without looking for the marks; the modules' every variable read and
  // write asks here.
  const Entry& LookupVariable(std::string_view name) {
    if (m_built) {
      const Spelling spelling = SpellingOf(name);
      const std::size_t slot = RecentSlot(spelling);
      for (std::size_t way = slot; way < slot + 2; ++way) {
        const Recent& recent = m_recent[way];
        if (recent.Holds(name, spelling) && (recent.marksDropped || !recent.hasMarks)) return *recent.entry;
      }
    }
    return LookupVariableMissed(name);
  }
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
  // The slot that holds the name as spelled, or null.
  Recent* FindRecent(std::string_view name);
  // The slot the name is to go into: the one that holds it, else the older of its two, whose
  // name then goes (the newer moves to the second slot).
  Recent& TakeRecent(std::string_view name);
  const Entry& LookupVariableMissed(std::string_view name);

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
  // The words of the name are kept beside it: a hit compares them with the asked name's,
  // read once for both slots, and only a name longer than sixteen bytes its middle too.
  struct Recent {
    Entry* entry = nullptr;
    Spelling spelling{0, 0, 0};
    // The entry is the name's without its '$' marks (a variable's), not the name's as spelled;
    // a name with marks whose entry is its own as spelled is no variable's.
    bool marksDropped = false;
    bool hasMarks = false;
    std::string name;
    bool Holds(std::string_view asked, const Spelling& s) const {
      return entry != nullptr && spelling.size == s.size && spelling.head == s.head && spelling.tail == s.tail &&
             (s.size <= 16 || SameBytes(name.data() + 8, asked.data() + 8, s.size - 16));
    }
    void Spell(std::string_view spelled) {
      name.assign(spelled);
      spelling = SpellingOf(spelled);
    }
  };
  static constexpr std::size_t kRecentPairs = 512;
  static_assert((kRecentPairs & (kRecentPairs - 1)) == 0);
  static constexpr std::size_t kRecentSlots = kRecentPairs * 2;
  std::array<Recent, kRecentSlots> m_recent;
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
