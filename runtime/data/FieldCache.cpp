#include "data/FieldCache.h"

#include "data/RecordBuffer.h"
#include "vcl/Classes.h"

#include <optional>

namespace kv {

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

FieldCache& TheFieldCache() {
  static FieldCache cache;
  return cache;
}

namespace {

// Beyond this many names (misses are entries too) a clear frees them after all.
constexpr std::size_t kKeptEntries = 1u << 16;

// The lower-case key of a name in buffer, when it fits.
std::optional<std::string_view> LowerKey(std::string_view name, char (&buffer)[64]) {
  if (name.size() > sizeof buffer) return std::nullopt;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    buffer[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return std::string_view(buffer, name.size());
}

}  // namespace

void FieldCache::Clear() {
  if (m_entries.size() > kKeptEntries) {
    m_entries.clear();
    m_lastBuild.clear();
    for (Recent& recent : m_recent) recent.entry = nullptr;
  } else if (m_built) {
    // Only a build fills entries: before the next one they are all empty already (a form's
    // buffers clear the cache one after another as they go).
    for (auto& [name, entry] : m_entries) {
      entry.fields.clear();
      entry.representative = nullptr;
      entry.buffer = nullptr;
    }
  }
  m_built = false;
  ++m_generation;
}

FieldCache::Recent* FieldCache::FindRecent(std::string_view name) {
  const Spelling spelling = SpellingOf(name);
  const std::size_t slot = RecentSlot(spelling);
  for (std::size_t way = slot; way < slot + 2; ++way)
    if (m_recent[way].Holds(name, spelling)) return &m_recent[way];
  return nullptr;
}

FieldCache::Recent& FieldCache::TakeRecent(std::string_view name) {
  if (Recent* held = FindRecent(name)) return *held;
  const std::size_t slot = RecentSlot(SpellingOf(name));
  // Swapped, so the name's room is reused for the next one.
  std::swap(m_recent[slot], m_recent[slot + 1]);
  return m_recent[slot];
}

FieldCache::Entry& FieldCache::EntryFor(std::string_view name) {
  if (const Recent* known = FindRecent(name); known && !known->marksDropped) return *known->entry;
  Entry* entry = nullptr;
  char buffer[64];
  if (const auto key = LowerKey(name, buffer)) {
    const auto hit = m_entries.find(*key);
    if (hit != m_entries.end()) entry = &hit->second;
  }
  if (entry == nullptr) {
    std::string key = AsciiLower(name);
    auto it = m_entries.find(key);
    if (it == m_entries.end()) it = m_entries.emplace(std::move(key), Entry()).first;
    entry = &it->second;
  }
  Recent& recent = TakeRecent(name);
  recent.Spell(name);
  recent.entry = entry;
  recent.marksDropped = false;
  recent.hasMarks = name.find('$') != std::string_view::npos;
  return *entry;
}

void FieldCache::SetRoot(vcl::TComponent* root) {
  m_root = root;
  Clear();
}

// One pass over every buffer's fields fills the entries of every name at once; a name
// that is not there gets its empty entry on first use.
void FieldCache::BuildAll() {
  m_built = true;
  if (!m_root) return;
  std::size_t at = 0;
  for (const char* formName : {"Definitionen", "SystemForm"}) {
    vcl::TComponent* form = m_root->FindComponent(formName);
    if (!form) continue;
    for (int i = 0; i < form->ComponentCount(); ++i) {
      auto* buffer = dynamic_cast<TSatz*>(form->Components(i));
      if (!buffer) continue;
      TMemDataSet& set = buffer->DataSet();
      if (at == m_lastBuild.size()) m_lastBuild.emplace_back();
      BufferEntries& last = m_lastBuild[at++];
      const std::size_t count = static_cast<std::size_t>(set.FieldCount());
      const bool known = last.structure == set.StructureSerial() && last.entries.size() == count;
      if (!known) {
        last.structure = set.StructureSerial();
        last.entries.clear();
        for (std::size_t f = 0; f < count; ++f) last.entries.push_back(&EntryFor(set.Field(static_cast<int>(f)).Name()));
      }
      for (std::size_t f = 0; f < count; ++f) {
        TMemField& field = set.Field(static_cast<int>(f));
        Entry& entry = *last.entries[f];
        entry.fields.push_back(&field);
        entry.representative = &field;
        entry.buffer = buffer;
      }
    }
  }
  m_lastBuild.resize(at);
}

const FieldCache::Entry& FieldCache::Lookup(std::string_view name) {
  if (!m_built) BuildAll();
  return EntryFor(name);
}

const FieldCache::Entry& FieldCache::LookupVariableMissed(std::string_view name) {
  if (!m_built) BuildAll();
  if (const Recent* known = FindRecent(name); known && (known->marksDropped || !known->hasMarks)) return *known->entry;
  if (name.find('$') == std::string_view::npos) return EntryFor(name);
  std::string plain;
  plain.reserve(name.size());
  for (char c : name)
    if (c != '$') plain += c;
  Entry& entry = EntryFor(plain);
  // Taken after the plain name's look-up, which may have taken a slot of the same two.
  Recent& marked = TakeRecent(name);
  marked.Spell(name);
  marked.entry = &entry;
  marked.marksDropped = true;
  marked.hasMarks = true;
  return entry;
}

TMemField* FieldCache::GetFieldsByName(std::string_view name, std::vector<TMemField*>* list) {
  const Entry& entry = Lookup(name);
  if (list) list->insert(list->end(), entry.fields.begin(), entry.fields.end());
  return entry.representative;
}

}  // namespace kv
