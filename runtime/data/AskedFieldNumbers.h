// The numbers of the fields a module asked for by name, as spelled, while the records keep
// one structure. A module reads the same few fields of every record in the same order, so
// the name after the one found last is compared first: a walk over a record's sixteen prices
// compares one name per read instead of hashing it, or comparing it with every kept one as
// a small hash table does. Where the reads come in another order than first kept in, the
// name that followed last time is compared second.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kv {

class AskedFieldNumbers {
public:
  // The number kept for the name, -1 for a name not kept.
  int Find(std::string_view name) const;
  // Keeps a name not kept yet; a module that builds names without end does not fill the
  // memory, as every name is dropped once kMost are kept.
  void Keep(std::string_view name, int no);
  void Clear();
  std::size_t Size() const { return m_asked.size(); }

  static constexpr std::size_t kMost = 1024;

private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  struct Asked {
    std::string name;
    int no = -1;
    // The entry asked after this one the last time another than the next one was.
    mutable std::size_t after = kNone;
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::vector<Asked> m_asked;  // in the order first asked
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> m_place;  // in m_asked
  mutable std::size_t m_next = 0;  // the entry compared first
};

}  // namespace kv
