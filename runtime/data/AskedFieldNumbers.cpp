// Field numbers by the names asked, the next one in the order of the last walk tried first.
#include "data/AskedFieldNumbers.h"

#include "core/ShortBytes.h"

namespace kv {
namespace {

// The kept name's bytes against the asked one's in the line of the walk, without a call of
// memcmp or of the string's compare: every read of a field is one of these.
bool Spelled(const std::string& kept, std::string_view name) {
  return kept.size() == name.size() && SameShortBytes(kept.data(), name.data(), name.size());
}

}  // namespace

int AskedFieldNumbers::Find(std::string_view name) const {
  if (m_asked.empty()) return -1;
  if (m_next >= m_asked.size()) m_next = 0;
  if (const Asked& expected = m_asked[m_next]; Spelled(expected.name, name)) {
    ++m_next;
    return expected.no;
  }
  // Another name than the one kept next: the one that followed the name before the last time
  // it was not the one kept next, which reads that come in another order repeat.
  const std::size_t before = m_next == 0 ? m_asked.size() - 1 : m_next - 1;
  const std::size_t after = m_asked[before].after;
  std::size_t at = after;
  if (after >= m_asked.size() || !Spelled(m_asked[after].name, name)) {
    const auto found = m_place.find(name);
    if (found == m_place.end()) return -1;
    at = found->second;
    m_asked[before].after = at;
  }
  m_next = at + 1;
  return m_asked[at].no;
}

void AskedFieldNumbers::Keep(std::string_view name, int no) {
  if (m_asked.size() >= kMost) Clear();
  m_place.emplace(std::string(name), m_asked.size());
  m_asked.push_back(Asked{std::string(name), no});
  m_next = m_asked.size();
}

void AskedFieldNumbers::Clear() {
  m_asked.clear();
  m_place.clear();
  m_next = 0;
}

}  // namespace kv
