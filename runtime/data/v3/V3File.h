// TKv3DB: reader of version-3 data files (read only, shared). It walks one key index, a
// trie of key pages, to find a record by key or to read the records in key order, and
// splits each record into field texts by the definition lines; texts are converted from
// the OEM code page 850 to Windows-1252. Layout: V3Format.h. The data-file component that
// presents such a file to modules (TKV3DataFile) is not here.
//
// Position: a stack of key pages, one per depth, each with the 1-based number of its
// current entry (0: before the first). Inside an equal-key (AMB) list the reader also keeps
// the current block and the number of the next position in it.
//   FindKeyByNumber  -> stack reset to the root page; with a key: trie search, the reader
//                       stands on the entry found or before the nearest greater one
//   ReadNext         -> next entry in key order (descending into child pages, climbing back
//                       when a page is used up, stepping through AMB lists); end of file on
//                       the root page
//   SecMode change   -> search again with the current record's key, read the next record,
//                       fail with 33 / 44 / 53
// The data-file component that holds such a file on a form sets DataBaseName to the
// resolved path, opens with OpenFile (on failure it raises Kv3ErrorText()), hands its
// definition lines to SetDefinition after opening, searches with FindKey(IndexName, value)
// or steps with ReadNext, and copies FieldValues() into its record buffer in field order
// when Found(); RecordCount() is read from the header.
//
// Every operation sets the error code (0 on success) and returns false on failure; nothing
// throws. Counts and positions read from the file are checked against the file and the
// buffers; the pages and AMB blocks a walk may visit are bounded by the file's size, so a
// damaged file (cycles included) ends in an error, never in an endless walk.
#pragma once

#include "data/v3/V3Definition.h"
#include "data/v3/V3Errors.h"
#include "data/v3/V3FileAccess.h"
#include "data/v3/V3Format.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kv {

class TKv3DB {
public:
  TKv3DB();
  ~TKv3DB();
  TKv3DB(const TKv3DB&) = delete;
  TKv3DB& operator=(const TKv3DB&) = delete;

  // Published properties.
  bool Active() const { return m_active; }
  void SetActive(bool value);
  bool ConvMode() const { return m_convMode; }
  void SetConvMode(bool value);  // true is refused while no field is defined
  const std::string& DataBaseName() const { return m_dataBaseName; }
  void SetDataBaseName(std::string fileName) { m_dataBaseName = std::move(fileName); }
  const std::vector<std::string>& Definition() const { return m_definition; }
  void SetDefinition(std::vector<std::string> lines);  // only while open, else error 1
  bool ReadMode() const { return m_readMode; }
  void SetReadMode(bool value) { m_readMode = value; }
  std::int32_t RecordReadCount() const { return m_recordReadCount; }
  bool SecMode() const { return m_secMode; }
  void SetSecMode(bool value) { m_secMode = value; }

  [[nodiscard]] bool OpenFile();
  [[nodiscard]] bool CloseFile();
  // Index 0 and numbers above the file's count select index 1; an empty key positions
  // before the first record.
  [[nodiscard]] bool FindKeyByNumber(int indexNumber, std::string_view key);
  [[nodiscard]] bool FindKey(std::string_view indexName, std::string_view key);
  int IndexNumber(std::string_view name) const;
  [[nodiscard]] bool ReadNext();
  void GetIndexNames(std::vector<std::string>& names) const;
  std::string_view Kv3ErrorText() const { return kv::Kv3ErrorText(m_error); }

  // State after a search or a read.
  std::uint16_t ErrorCode() const { return m_error; }
  bool Found() const { return m_found; }
  bool Unique() const { return m_unique; }
  bool Eof() const { return m_eof; }
  std::int32_t RecordCount() const;
  const std::vector<std::string>& FieldValues() const { return m_values; }
  const std::vector<TFieldDef>& FieldDefs() const { return m_layout.fields; }
  const std::vector<TIndexDef>& IndexDefs() const { return m_layout.indexes; }
  int IndexCount() const { return m_indexCount; }

private:
  struct Descriptor {
    std::uint16_t keyOffset = 0;
    std::uint16_t keyLength = 0;
    std::uint32_t rootPosition = 0;
  };
  struct Entry {
    std::uint8_t keyByte;
    v3::EntryKind kind;
    std::uint32_t position;
  };
  struct PageLevel {
    std::uint32_t position = 0;
    std::vector<Entry> entries;
    std::size_t current = 0;  // 1-based entry the reader stands on, 0 before the first
  };
  struct AmbState {
    std::uint32_t position = 0;
    std::uint16_t count = 0;
    std::uint32_t next = 0;
    std::uint32_t nextNumber = 1;
  };
  enum class AmbStep { Taken, ListEnd, Failed };

  bool Fail(std::uint16_t code);
  bool ReadHeader();
  bool ReadDescriptor(int number, Descriptor& descriptor);
  void ResetPosition();
  void ResetWalkBudget();
  bool ReadPage(std::uint32_t position, PageLevel& level);
  bool EnterChild(std::uint32_t position);
  bool ReadAmbBlock(std::uint32_t position);
  AmbStep TakeNextAmbPosition();
  bool ReadRecord(std::uint32_t position);
  void BuildSearchKey(std::string_view key);
  bool SearchTrie();
  int CompareWithSearchKey(const std::uint8_t* key) const;
  bool PeekAmbKey(std::uint32_t blockPosition, std::vector<std::uint8_t>& key);
  void StandNextTo(std::size_t c, int order);
  bool ConvertRecord();
  const TFieldDef* KeyFieldOf(int indexNumber) const;
  // SecMode: true when another program changed the file (error 99, header read again).
  bool FileChanged();
  bool RepositionAfterChange(std::uint16_t code);

  // Published state.
  bool m_active = false;
  bool m_convMode = true;
  bool m_readMode = true;
  bool m_secMode = false;
  std::string m_dataBaseName;
  std::vector<std::string> m_definition;
  std::int32_t m_recordReadCount = 0;

  // File and its tables.
  v3::FileAccess m_file;
  std::array<std::uint8_t, v3::kHeaderSize> m_header{};
  std::uint32_t m_kinPosition = 0;
  int m_indexCount = 0;
  std::vector<std::uint16_t> m_keyOffsets;  // indexes 1..min(count, 50)
  Kv3Layout m_layout;

  // Position.
  int m_index = 1;
  Descriptor m_descriptor;
  std::vector<PageLevel> m_levels;  // m_levels[d]: the page at depth d
  bool m_positioned = false;
  bool m_inAmb = false;
  AmbState m_amb;
  std::unordered_set<std::uint32_t> m_ambBlocksOfList;
  bool m_searchAgain = false;
  bool m_repositioning = false;
  std::uint64_t m_pageBudget = 0;
  std::uint64_t m_ambBlockBudget = 0;
  std::uint64_t m_ambPositionBudget = 0;

  // Result of the last search or read.
  std::uint16_t m_error = Kv3NoError;
  bool m_found = false;
  bool m_unique = false;
  bool m_eof = false;
  std::vector<std::uint8_t> m_record;  // kMaxRecordLength bytes, zero beyond m_recordLength
  std::size_t m_recordLength = 0;
  std::size_t m_recordDirty = 0;       // bytes that may be non-zero
  std::vector<std::uint8_t> m_searchKey;
  std::vector<std::string> m_values;
};

}  // namespace kv
