// Values appended one by one that stay where they are until the whole is cleared: a
// reference to one outlives every later append. Blocks of a fixed size, so that an append
// and a look-up by place cost a shift and a mask, where a deque spends a call and the
// arithmetic of its map on each.
#pragma once

#include "db/Types.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace db {

class StableValues {
public:
  // A null value after the last one.
  Value& EmplaceBack() {
    if ((m_size & kMask) == 0 && (m_size >> kShift) == m_blocks.size()) AddBlock();
    Value& added = m_blocks[m_size >> kShift][m_size & kMask];
    ++m_size;
    return added;
  }
  void PushBack(const Value& value) { EmplaceBack() = value; }
  std::size_t Size() const { return m_size; }
  Value& operator[](std::size_t place) { return m_blocks[place >> kShift][place & kMask]; }
  const Value& operator[](std::size_t place) const { return m_blocks[place >> kShift][place & kMask]; }
  // The first block stays for the next values: a query opened for one row at a time
  // allocates none of its own.
  void Clear() {
    if (m_blocks.empty()) return;
    m_blocks.resize(1);
    for (std::size_t i = 0; i < m_size && i < kBlock; ++i) m_blocks[0][i] = Value();
    m_size = 0;
  }

private:
  // Out of line, so that an append is inlined where it is used.
  [[gnu::noinline]] void AddBlock() { m_blocks.push_back(std::make_unique<Value[]>(kBlock)); }
  static constexpr std::size_t kShift = 8;
  static constexpr std::size_t kBlock = std::size_t{1} << kShift;
  static constexpr std::size_t kMask = kBlock - 1;
  std::vector<std::unique_ptr<Value[]>> m_blocks;
  std::size_t m_size = 0;
};

}  // namespace db
