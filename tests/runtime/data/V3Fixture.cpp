// Test-only writer of version-3 data files: header, key-index table, records, then per
// index a trie of key pages with AMB blocks for equal keys.
#include "runtime/data/V3Fixture.h"

#include "data/v3/V3Format.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

namespace kv::v3::fixture {
namespace {

struct KeyedRecord {
  Bytes key;
  std::uint32_t position;
};

class Writer {
public:
  Writer(const FileContent& content, FileMap& map) : m_content(content), m_map(map) {}

  Bytes Write() {
    m_out.assign(kHeaderSize, 0);
    PutWord(m_out, kHeaderIdOffset, kFileId);
    PutLong(m_out, kHeaderRecordCountOffset, static_cast<std::uint32_t>(m_content.records.size()));
    PutWord(m_out, kHeaderChangeCounterOffset, m_content.changeCounter);

    m_map.kinPosition = Here();
    PutLong(m_out, kHeaderKinOffset, m_map.kinPosition);
    Grow(kKinHeadSize + kDescriptorSize * m_content.indexes.size());
    PutWord(m_out, m_map.kinPosition + kKinIdOffset, kKinTableId);
    PutWord(m_out, m_map.kinPosition + kKinCountOffset, static_cast<std::uint16_t>(m_content.indexes.size()));

    for (const Bytes& record : m_content.records) {
      m_map.recordPositions.push_back(Here());
      const std::size_t at = Grow(2 + record.size());
      PutWord(m_out, at, static_cast<std::uint16_t>(record.size()));
      std::copy(record.begin(), record.end(), m_out.begin() + static_cast<long>(at + 2));
    }
    for (std::size_t n = 0; n < m_content.indexes.size(); ++n) WriteIndex(n);
    return m_out;
  }

private:
  const FileContent& m_content;
  FileMap& m_map;
  Bytes m_out;

  std::uint32_t Here() const { return static_cast<std::uint32_t>(m_out.size()); }
  std::size_t Grow(std::size_t count) {
    const std::size_t at = m_out.size();
    m_out.resize(at + count, 0);
    return at;
  }

  void WriteIndex(std::size_t n) {
    const IndexLayout& index = m_content.indexes[n];
    std::vector<KeyedRecord> keyed;
    for (std::size_t r = 0; r < m_content.records.size(); ++r) {
      const Bytes& record = m_content.records[r];
      Bytes key(index.keyLength, 0);
      for (std::size_t i = 0; i < index.keyLength && index.keyOffset + i < record.size(); ++i) {
        key[i] = record[index.keyOffset + i];
      }
      keyed.push_back({std::move(key), m_map.recordPositions[r]});
    }
    // Keys of one index have one length; memcmp orders them as the trie does.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const KeyedRecord& a, const KeyedRecord& b) {
      return index.keyLength > 0 && std::memcmp(a.key.data(), b.key.data(), index.keyLength) < 0;
    });
    const std::uint32_t root = WritePage(keyed, 0, 0);
    m_map.rootPages.push_back(root);
    const std::size_t descriptor = m_map.kinPosition + kKinHeadSize + kDescriptorSize * n;
    PutWord(m_out, descriptor, index.keyOffset);
    PutWord(m_out, descriptor + 2, index.keyLength);
    PutLong(m_out, descriptor + 4, root);
  }

  // One page for the keys (sorted, sharing their first `depth` bytes).
  std::uint32_t WritePage(const std::vector<KeyedRecord>& keys, std::size_t depth, std::uint32_t parent) {
    std::map<std::uint8_t, std::vector<KeyedRecord>> groups;
    for (const KeyedRecord& key : keys) groups[key.key.at(depth)].push_back(key);
    if (groups.size() > static_cast<std::size_t>(kMaxPageEntries)) throw std::logic_error("page overflow");

    const std::uint32_t page = Here();
    m_map.pagePositions.push_back(page);
    Grow(kPageHeadSize + kEntrySize * groups.size());
    PutWord(m_out, page + kPageCountOffset, static_cast<std::uint16_t>(groups.size()));
    PutWord(m_out, page + kPageRootFlagOffset, depth == 0 ? 1 : 0);
    PutLong(m_out, page + kPageParentOffset, parent);

    std::size_t entry = page + kPageHeadSize;
    for (const auto& item : groups) {
      const std::vector<KeyedRecord>& group = item.second;
      const bool oneKey = std::all_of(group.begin(), group.end(),
                                      [&](const KeyedRecord& k) { return k.key == group.front().key; });
      EntryKind kind = EntryKind::ChildPage;
      std::uint32_t target = 0;
      if (oneKey && group.size() == 1) {
        kind = EntryKind::Record;
        target = group.front().position;
      } else if (oneKey) {
        kind = EntryKind::AmbList;
        target = WriteAmbList(group);
      } else {
        target = WritePage(group, depth + 1, page);
      }
      m_out[entry] = item.first;
      m_out[entry + 1] = static_cast<std::uint8_t>(kind);
      PutLong(m_out, entry + 2, target);
      entry += kEntrySize;
    }
    return page;
  }

  std::uint32_t WriteAmbList(const std::vector<KeyedRecord>& group) {
    std::uint32_t first = 0;
    std::size_t previous = 0;
    for (std::size_t start = 0; start < group.size(); start += m_content.ambBlockSize) {
      const std::size_t count = std::min(m_content.ambBlockSize, group.size() - start);
      const std::uint32_t block = Here();
      m_map.ambPositions.push_back(block);
      Grow(kAmbHeadSize + kAmbPositionSize * count);
      PutWord(m_out, block + kAmbCountOffset, static_cast<std::uint16_t>(count));
      for (std::size_t k = 0; k < count; ++k) {
        PutLong(m_out, block + kAmbHeadSize + kAmbPositionSize * k, group[start + k].position);
      }
      if (start == 0) {
        first = block;
      } else {
        PutLong(m_out, previous + kAmbNextOffset, block);
      }
      previous = block;
    }
    return first;
  }
};

Bytes Number(bool keyForm, bool negative, const std::vector<std::uint16_t>& integerGroups,
             const std::vector<std::uint16_t>& decimalGroups) {
  auto head = static_cast<std::uint16_t>(decimalGroups.size() * 256 + integerGroups.size());
  if (negative) head ^= kNegativeBit;
  if (keyForm) head ^= kKeyFormMask;
  Bytes bytes(2, 0);
  PutWord(bytes, 0, head);
  auto append = [&](std::uint16_t group) {
    if (!keyForm) {
      bytes.push_back(static_cast<std::uint8_t>(group & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(group >> 8));
      return;
    }
    if (negative) group = static_cast<std::uint16_t>(~group);
    bytes.push_back(static_cast<std::uint8_t>(group >> 8));
    bytes.push_back(static_cast<std::uint8_t>(group & 0xFF));
  };
  for (std::uint16_t group : integerGroups) append(group);
  for (std::uint16_t group : decimalGroups) append(group);
  return bytes;
}

}  // namespace

void PutWord(Bytes& bytes, std::size_t at, std::uint16_t value) {
  bytes.at(at) = static_cast<std::uint8_t>(value & 0xFF);
  bytes.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

void PutLong(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

Bytes WriteFile(const FileContent& content, FileMap& map) { return Writer(content, map).Write(); }

Bytes WriteFile(const FileContent& content) {
  FileMap map;
  return WriteFile(content, map);
}

Bytes Alpha(std::string_view text, std::size_t length) {
  Bytes bytes(length, ' ');
  std::copy_n(text.begin(), std::min(text.size(), length), bytes.begin());
  return bytes;
}

Bytes PlainNumber(bool negative, const std::vector<std::uint16_t>& integerGroups,
                  const std::vector<std::uint16_t>& decimalGroups) {
  return Number(false, negative, integerGroups, decimalGroups);
}

Bytes KeyNumber(bool negative, const std::vector<std::uint16_t>& integerGroups,
                const std::vector<std::uint16_t>& decimalGroups) {
  return Number(true, negative, integerGroups, decimalGroups);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

void SaveFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string MakeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kv3-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

}  // namespace kv::v3::fixture
