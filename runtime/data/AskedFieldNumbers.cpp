// Field numbers by the names asked, the next one in the order of the last walk tried first.
#include "data/AskedFieldNumbers.h"

namespace kv {

int AskedFieldNumbers::Find(std::string_view name) const {
  if (m_asked.empty()) return -1;
  if (m_next >= m_asked.size()) m_next = 0;
  if (const Asked& expected = m_asked[m_next]; expected.name == name) {
    ++m_next;
    return expected.no;
  }
  const auto found = m_place.find(name);
  if (found == m_place.end()) return -1;
  m_next = found->second + 1;
  return m_asked[found->second].no;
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
