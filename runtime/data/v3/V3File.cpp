// TKv3DB: opening, trie search, walking in key order, equal-key lists and records.
#include "data/v3/V3File.h"

#include "base/ByteReader.h"
#include "data/v3/V3Number.h"
#include "data/v3/V3Text.h"

#include <algorithm>
#include <cstring>

namespace kv {
namespace {

// Maps a failed read to the seek or the read error of the structure being read.
std::uint16_t ReadError(v3::ReadResult result, std::uint16_t seekError, std::uint16_t readError) {
  return result == v3::ReadResult::BadPosition ? seekError : readError;
}

}  // namespace

TKv3DB::TKv3DB() : m_record(v3::kMaxRecordLength, 0), m_searchKey(v3::kSearchKeySize, 0) {}

TKv3DB::~TKv3DB() { (void)CloseFile(); }

bool TKv3DB::Fail(std::uint16_t code) {
  m_error = code;
  return false;
}

void TKv3DB::SetActive(bool value) {
  if (value) {
    (void)OpenFile();
  } else {
    (void)CloseFile();
  }
}

void TKv3DB::SetConvMode(bool value) { m_convMode = value && !m_layout.fields.empty(); }

void TKv3DB::SetDefinition(std::vector<std::string> lines) {
  if (!m_active) {
    m_error = Kv3NotOpen;
    return;
  }
  m_definition = std::move(lines);
  m_layout = BuildLayout(m_definition, m_keyOffsets);
}

std::int32_t TKv3DB::RecordCount() const {
  return static_cast<std::int32_t>(base::ReadLe32(m_header.data() + v3::kHeaderRecordCountOffset));
}

// ---- opening and closing ------------------------------------------------------------------

bool TKv3DB::OpenFile() {
  m_error = Kv3NoError;
  if (m_active) return true;
  if (!v3::FileAccess::Exists(m_dataBaseName)) return Fail(Kv3FileMissing);
  if (!m_file.Open(m_dataBaseName)) return Fail(Kv3CannotOpen);

  bool ok = ReadHeader();
  std::array<std::uint8_t, v3::kKinHeadSize> kin{};
  if (ok) {
    m_kinPosition = base::ReadLe32(m_header.data() + v3::kHeaderKinOffset);
    const auto result = m_file.ReadAt(m_kinPosition, kin.data(), kin.size());
    ok = result == v3::ReadResult::Ok || Fail(ReadError(result, Kv3KinSeek, Kv3KinRead));
  }
  if (ok) {
    // The table id (0x4A5C) is not checked: the header id already tells a version-3 file.
    m_indexCount = base::ReadLe16(kin.data() + v3::kKinCountOffset);
    m_keyOffsets.clear();
    for (int n = 1; ok && n <= std::min(m_indexCount, v3::kMaxIndexes); ++n) {
      Descriptor descriptor;
      ok = ReadDescriptor(n, descriptor);
      m_keyOffsets.push_back(descriptor.keyOffset);
    }
  }
  if (!ok) {
    (void)m_file.Close();
    m_header.fill(0);  // no record count from a file that did not open
    return false;
  }
  m_active = true;
  m_positioned = false;
  return true;
}

bool TKv3DB::CloseFile() {
  m_error = Kv3NoError;
  if (!m_active) return true;
  if (!m_file.Close()) return Fail(Kv3CannotClose);
  m_active = false;
  m_positioned = false;
  return true;
}

bool TKv3DB::ReadHeader() {
  const auto result = m_file.ReadAt(0, m_header.data(), m_header.size());
  if (result != v3::ReadResult::Ok) return Fail(ReadError(result, Kv3HeaderSeek, Kv3HeaderRead));
  if (base::ReadLe16(m_header.data() + v3::kHeaderIdOffset) != v3::kFileId) return Fail(Kv3HeaderId);
  return true;
}

bool TKv3DB::ReadDescriptor(int number, Descriptor& descriptor) {
  std::array<std::uint8_t, v3::kDescriptorSize> bytes{};
  const std::uint64_t at = std::uint64_t{m_kinPosition} + v3::kKinHeadSize +
                           std::uint64_t(number - 1) * v3::kDescriptorSize;
  const auto result = m_file.ReadAt(at, bytes.data(), bytes.size());
  if (result != v3::ReadResult::Ok) return Fail(ReadError(result, Kv3DescriptorSeek, Kv3DescriptorRead));
  descriptor.keyOffset = base::ReadLe16(bytes.data());
  descriptor.keyLength = base::ReadLe16(bytes.data() + 2);
  descriptor.rootPosition = base::ReadLe32(bytes.data() + 4);
  return true;
}

// ---- index names ------------------------------------------------------------------------

int TKv3DB::IndexNumber(std::string_view name) const {
  const std::string upper = v3::AsciiUpper(name);
  for (const TIndexDef& index : m_layout.indexes) {
    if (index.name == upper) return index.number;
  }
  return 0;
}

void TKv3DB::GetIndexNames(std::vector<std::string>& names) const {
  names.clear();
  for (const TIndexDef& index : m_layout.indexes) names.push_back(index.name);
}

// ---- searching --------------------------------------------------------------------------

bool TKv3DB::FindKey(std::string_view indexName, std::string_view key) {
  const int number = IndexNumber(indexName);
  return FindKeyByNumber(number == 0 ? 1 : number, key);
}

void TKv3DB::ResetPosition() {
  m_levels.clear();
  m_inAmb = false;
  m_amb = {};
  m_positioned = false;
}

void TKv3DB::ResetWalkBudget() {
  // An intact file holds each page and block once; more visits mean the index is damaged.
  const std::uint64_t size = m_file.Size();
  m_pageBudget = size / v3::kPageHeadSize + 1;
  m_ambBlockBudget = size / v3::kAmbHeadSize + 1;
  m_ambPositionBudget = size / v3::kAmbPositionSize + 1;
}

bool TKv3DB::FindKeyByNumber(int indexNumber, std::string_view key) {
  m_error = Kv3NoError;
  if (!m_active) return Fail(Kv3NotOpen);
  m_eof = m_found = m_unique = false;
  m_index = indexNumber < 1 || indexNumber > m_indexCount ? 1 : indexNumber;
  ResetPosition();
  ResetWalkBudget();
  if (!m_searchAgain) {
    std::fill_n(m_record.begin(), m_recordDirty, 0);
    m_recordLength = m_recordDirty = 0;
    m_recordReadCount = 0;
  }

  if (!ReadDescriptor(m_index, m_descriptor)) return false;
  if (m_descriptor.keyLength > v3::kSearchKeySize ||
      m_descriptor.keyOffset + m_descriptor.keyLength > v3::kMaxRecordLength) {
    return Fail(Kv3DescriptorRead);
  }
  m_levels.emplace_back();
  if (!ReadPage(m_descriptor.rootPosition, m_levels.back())) return false;
  m_positioned = true;

  if (key.empty() && !m_searchAgain) return true;
  BuildSearchKey(key);
  m_searchAgain = false;
  return SearchTrie();
}

const TFieldDef* TKv3DB::KeyFieldOf(int indexNumber) const {
  const auto& fields = m_layout.fields;
  const auto keyField = std::find_if(fields.begin(), fields.end(), [&](const TFieldDef& field) {
    return field.isKey && field.offset == m_keyOffsets[indexNumber - 1];
  });
  if (keyField != fields.end()) return &*keyField;
  const bool anyKey = std::any_of(fields.begin(), fields.end(), [](const TFieldDef& f) { return f.isKey; });
  return anyKey ? &fields.back() : nullptr;
}

void TKv3DB::BuildSearchKey(std::string_view key) {
  std::fill(m_searchKey.begin(), m_searchKey.end(), 0);
  if (m_searchAgain) {
    std::copy_n(m_record.begin() + m_descriptor.keyOffset, m_descriptor.keyLength, m_searchKey.begin());
    return;
  }
  const TFieldDef* field = m_index <= static_cast<int>(m_keyOffsets.size()) ? KeyFieldOf(m_index) : nullptr;
  if (field == nullptr || field->isAlpha) {
    // Alpha keys are compared byte for byte, without code-page conversion.
    std::fill(m_searchKey.begin(), m_searchKey.end(), ' ');
    std::copy_n(key.begin(), std::min(key.size(), m_searchKey.size()), m_searchKey.begin());
    return;
  }
  v3::EncodeNumericKey(key, field->length, field->decimals, m_searchKey);
}

int TKv3DB::CompareWithSearchKey(const std::uint8_t* key) const {
  if (m_descriptor.keyLength == 0) return 0;
  return std::memcmp(key, m_searchKey.data(), m_descriptor.keyLength);
}

bool TKv3DB::SearchTrie() {
  for (;;) {
    const std::size_t depth = m_levels.size() - 1;
    const std::uint8_t keyByte = m_searchKey[depth];
    const std::vector<Entry>& entries = m_levels.back().entries;
    std::size_t c = 0;
    while (c < entries.size() && entries[c].keyByte < keyByte) ++c;
    if (c == entries.size()) {
      m_levels.back().current = entries.size();
      m_found = m_unique = false;
      m_eof = true;
      return true;
    }
    const Entry entry = entries[c];
    if (entry.keyByte > keyByte) {
      m_levels.back().current = c;
      m_found = m_unique = false;
      return true;
    }
    m_levels.back().current = c + 1;
    switch (entry.kind) {
      case v3::EntryKind::ChildPage:
        if (!EnterChild(entry.position)) return false;
        continue;
      case v3::EntryKind::Record: {
        if (!ReadRecord(entry.position)) return false;
        const int order = CompareWithSearchKey(m_record.data() + m_descriptor.keyOffset);
        if (order != 0) StandNextTo(c, order);
        return true;
      }
      case v3::EntryKind::AmbList: {
        // The trie tells keys apart by their first differing byte, so the list may hold a
        // longer key than the searched one: it is found only when its key is that key.
        std::vector<std::uint8_t> key;
        if (!PeekAmbKey(entry.position, key)) return false;
        const int order = CompareWithSearchKey(key.data());
        m_levels.back().current = c;
        if (order != 0) StandNextTo(c, order);
        m_found = order == 0;
        m_unique = false;
        return true;
      }
    }
  }
}

void TKv3DB::StandNextTo(std::size_t c, int order) {
  // Not found: stand before an entry whose key is greater than the searched one and after
  // one whose key is less, so that ReadNext reads the nearest greater key.
  m_found = m_unique = false;
  m_levels.back().current = order > 0 ? c : c + 1;
}

// The key of the first record of an AMB list, read without making it the current record.
bool TKv3DB::PeekAmbKey(std::uint32_t blockPosition, std::vector<std::uint8_t>& key) {
  key.assign(m_descriptor.keyLength, 0);
  std::array<std::uint8_t, v3::kAmbHeadSize> head{};
  auto result = m_file.ReadAt(blockPosition, head.data(), head.size());
  if (result != v3::ReadResult::Ok) return Fail(ReadError(result, Kv3AmbSeek, Kv3AmbRead));
  if (base::ReadLe16(head.data() + v3::kAmbCountOffset) == 0) return true;
  std::array<std::uint8_t, v3::kAmbPositionSize> position{};
  result = m_file.ReadAt(std::uint64_t{blockPosition} + v3::kAmbHeadSize, position.data(), position.size());
  if (result != v3::ReadResult::Ok) return Fail(ReadError(result, Kv3AmbPositionSeek, Kv3AmbPositionRead));
  const std::uint32_t record = base::ReadLe32(position.data());

  std::array<std::uint8_t, 2> lengthBytes{};
  result = m_file.ReadAt(record, lengthBytes.data(), lengthBytes.size());
  if (result != v3::ReadResult::Ok) return Fail(ReadError(result, Kv3RecordSeek, Kv3RecordLengthRead));
  const std::uint16_t stored = base::ReadLe16(lengthBytes.data());
  const std::size_t length = (stored & v3::kLongRecordBit) != 0 ? v3::kMaxRecordLength : stored;
  // Bytes beyond the record's length read as zero, as in the record buffer.
  if (length <= m_descriptor.keyOffset) return true;
  const std::size_t count = std::min<std::size_t>(length - m_descriptor.keyOffset, m_descriptor.keyLength);
  if (m_file.ReadAt(std::uint64_t{record} + 2 + m_descriptor.keyOffset, key.data(), count) != v3::ReadResult::Ok) {
    return Fail(Kv3RecordRead);
  }
  return true;
}

// ---- walking ----------------------------------------------------------------------------

bool TKv3DB::ReadNext() {
  m_error = Kv3NoError;
  m_eof = false;
  if (m_secMode && m_active && !m_repositioning && FileChanged()) return RepositionAfterChange(Kv3RecordChanged);
  if (!m_active) return Fail(Kv3NotOpen);
  if (!m_positioned && !FindKeyByNumber(1, {})) return false;

  for (;;) {
    if (m_inAmb) {
      const AmbStep step = TakeNextAmbPosition();
      if (step == AmbStep::Failed) return false;
      if (step == AmbStep::Taken) return true;
      m_inAmb = false;
    }
    PageLevel& level = m_levels.back();
    if (level.current < level.entries.size()) {
      const Entry entry = level.entries[level.current++];
      switch (entry.kind) {
        case v3::EntryKind::ChildPage:
          if (!EnterChild(entry.position)) return false;
          continue;
        case v3::EntryKind::Record:
          return !m_readMode || ReadRecord(entry.position);
        case v3::EntryKind::AmbList:
          m_ambBlocksOfList.clear();
          if (!ReadAmbBlock(entry.position)) return false;
          m_inAmb = true;
          continue;
      }
    }
    if (m_levels.size() == 1) {
      m_eof = true;
      m_found = false;
      return true;
    }
    m_levels.pop_back();
  }
}

bool TKv3DB::EnterChild(std::uint32_t position) {
  // A page at depth d tells keys apart by byte d: an intact trie is no deeper than the key
  // is long, and no page lies on its own path.
  const bool cycle = std::any_of(m_levels.begin(), m_levels.end(),
                                 [position](const PageLevel& level) { return level.position == position; });
  if (cycle || m_levels.size() >= m_descriptor.keyLength) return Fail(Kv3PageRead);
  PageLevel child;
  if (!ReadPage(position, child)) return false;
  m_levels.push_back(std::move(child));
  return true;
}

bool TKv3DB::ReadPage(std::uint32_t position, PageLevel& level) {
  if (m_secMode && !m_repositioning && FileChanged()) return RepositionAfterChange(Kv3PageChanged);
  if (m_pageBudget == 0) return Fail(Kv3PageRead);
  --m_pageBudget;

  // Head and entries in one read: a page holds at most 256 entries.
  std::array<std::uint8_t, v3::kPageHeadSize + v3::kMaxPageEntries * v3::kEntrySize> page;
  std::size_t got = 0;
  const auto result = m_file.ReadSome(position, page.data(), page.size(), got);
  if (result != v3::ReadResult::Ok) return Fail(ReadError(result, Kv3PageSeek, Kv3PageRead));
  if (got < v3::kPageHeadSize) return Fail(Kv3PageRead);
  const std::uint16_t count = base::ReadLe16(page.data() + v3::kPageCountOffset);
  if (count > v3::kMaxPageEntries || got < v3::kPageHeadSize + std::size_t{count} * v3::kEntrySize) {
    return Fail(Kv3PageEntriesRead);
  }
  const std::uint8_t* bytes = page.data() + v3::kPageHeadSize;
  level.position = position;
  level.current = 0;
  level.entries.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* at = bytes + i * v3::kEntrySize;
    if (at[1] > static_cast<std::uint8_t>(v3::EntryKind::AmbList)) return Fail(Kv3PageEntriesRead);
    level.entries.push_back({at[0], static_cast<v3::EntryKind>(at[1]), base::ReadLe32(at + 2)});
  }
  return true;
}

// ---- equal-key lists --------------------------------------------------------------------

bool TKv3DB::ReadAmbBlock(std::uint32_t position) {
  if (m_secMode && !m_repositioning && FileChanged()) return RepositionAfterChange(Kv3AmbChanged);
  // A block met twice in one list is a cycle; many lists sharing blocks meet the budget.
  if (m_ambBlockBudget == 0 || !m_ambBlocksOfList.insert(position).second) return Fail(Kv3AmbRead);
  --m_ambBlockBudget;
  std::array<std::uint8_t, v3::kAmbHeadSize> head{};
  const auto result = m_file.ReadAt(position, head.data(), head.size());
  if (result != v3::ReadResult::Ok) return Fail(ReadError(result, Kv3AmbSeek, Kv3AmbRead));
  m_amb.position = position;
  m_amb.count = base::ReadLe16(head.data() + v3::kAmbCountOffset);
  m_amb.next = base::ReadLe32(head.data() + v3::kAmbNextOffset);
  m_amb.nextNumber = 1;
  return true;
}

TKv3DB::AmbStep TKv3DB::TakeNextAmbPosition() {
  while (m_amb.nextNumber > m_amb.count) {
    if (m_amb.next == 0) return AmbStep::ListEnd;
    if (!ReadAmbBlock(m_amb.next)) return AmbStep::Failed;
  }
  if (m_ambPositionBudget == 0) {
    Fail(Kv3AmbPositionRead);
    return AmbStep::Failed;
  }
  --m_ambPositionBudget;
  std::array<std::uint8_t, v3::kAmbPositionSize> bytes{};
  const std::uint64_t at = std::uint64_t{m_amb.position} + v3::kAmbHeadSize - v3::kAmbPositionSize +
                           std::uint64_t{v3::kAmbPositionSize} * m_amb.nextNumber;
  const auto result = m_file.ReadAt(at, bytes.data(), bytes.size());
  if (result != v3::ReadResult::Ok) {
    Fail(ReadError(result, Kv3AmbPositionSeek, Kv3AmbPositionRead));
    return AmbStep::Failed;
  }
  ++m_amb.nextNumber;
  if (m_readMode && !ReadRecord(base::ReadLe32(bytes.data()))) return AmbStep::Failed;
  return AmbStep::Taken;
}

// ---- records ----------------------------------------------------------------------------

bool TKv3DB::ReadRecord(std::uint32_t position) {
  if (m_secMode && !m_repositioning && FileChanged()) return RepositionAfterChange(Kv3RecordChanged);
  // Length and, for most records, the data in one read.
  std::array<std::uint8_t, 512> head;
  std::size_t got = 0;
  const auto result = m_file.ReadSome(position, head.data(), head.size(), got);
  if (result != v3::ReadResult::Ok) return Fail(ReadError(result, Kv3RecordSeek, Kv3RecordLengthRead));
  if (got < 2) return Fail(Kv3RecordLengthRead);
  const std::uint16_t stored = base::ReadLe16(head.data());
  const std::size_t length = (stored & v3::kLongRecordBit) != 0 ? v3::kMaxRecordLength : stored;

  std::fill_n(m_record.begin(), m_recordDirty, 0);
  m_recordLength = 0;
  m_recordDirty = length;
  const std::size_t inHead = std::min(length, got - 2);
  std::copy_n(head.begin() + 2, inHead, m_record.begin());
  if (inHead < length && m_file.ReadAt(std::uint64_t{position} + 2 + inHead, m_record.data() + inHead,
                                       length - inHead) != v3::ReadResult::Ok) {
    return Fail(Kv3RecordRead);
  }
  m_recordLength = length;
  m_found = m_unique = true;
  ++m_recordReadCount;
  return !m_convMode || ConvertRecord();
}

bool TKv3DB::ConvertRecord() {
  m_values.clear();
  const std::span<const std::uint8_t> record(m_record);
  if (m_layout.fields.empty()) {
    m_values.push_back(v3::OemFieldText(record.first(m_recordLength)));
    return true;
  }
  std::size_t offset = 0;
  for (const TFieldDef& field : m_layout.fields) {
    if (field.isAlpha) {
      if (field.length > record.size() - offset) return Fail(Kv3ConvertError);
      m_values.push_back(v3::OemFieldText(record.subspan(offset, field.length)));
      offset += field.length;
      continue;
    }
    std::string text;
    std::size_t size = 0;
    if (!v3::DecodePackedNumber(record.subspan(offset), field.decimals, text, size)) return Fail(Kv3ConvertError);
    m_values.push_back(std::move(text));
    offset += size;
  }
  return true;
}

// ---- changes by other programs ----------------------------------------------------------

bool TKv3DB::FileChanged() {
  std::array<std::uint8_t, 2> counter{};
  if (m_file.ReadAt(v3::kHeaderChangeCounterOffset, counter.data(), counter.size()) != v3::ReadResult::Ok) {
    return false;
  }
  if (std::memcmp(counter.data(), m_header.data() + v3::kHeaderChangeCounterOffset, counter.size()) == 0) {
    return false;
  }
  m_error = Kv3FileChanged;
  (void)ReadHeader();
  return true;
}

bool TKv3DB::RepositionAfterChange(std::uint16_t code) {
  // Search the current record again in the selected index and read the one after it.
  m_repositioning = true;
  m_searchAgain = true;
  if (FindKeyByNumber(m_index, {})) (void)ReadNext();
  m_searchAgain = false;
  m_repositioning = false;
  return Fail(code);
}

}  // namespace kv
