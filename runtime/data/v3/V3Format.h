// Byte layout of a version-3 data file, shared by the reader and the test fixtures' writer.
// The file is read only, never written by the run-time. All numbers are little-endian;
// positions are byte offsets from the start of the file.
//
// Header, 42 bytes at 0:
//   off  0  2  (unused)            off 16  4  position of the key-index table ("KIN")
//   off  2  2  identifier 0xE37D   off 20 20  (unused)
//   off  4  4  number of records   off 40  2  change counter, bumped by every writer
//   off  8  8  (unused)
// Key-index table: head 6 bytes (off 2: table id, off 4: number of indexes), then one
//   8-byte descriptor per index: off 0 key offset in the record, off 2 key length,
//   off 4 position of the root key page.
// Key page (a trie level; the page at depth d tells keys apart by byte d): head 12 bytes
//   (off 2: entry count, off 6: non-zero on the root, off 8: parent position), then entries
//   of 6 bytes in ascending key byte: off 0 key byte, off 1 kind, off 2 position.
// AMB block (records sharing one key): head 20 bytes (off 2: count n, off 6: next block,
//   0 for the last), then n record positions of 4 bytes.
// Data record: 2-byte length L (highest bit set: 32,767), then L bytes.
#pragma once

#include <cstdint>

namespace kv::v3 {

constexpr std::uint16_t kFileId = 0xE37D;
constexpr std::uint16_t kKinTableId = 0x4A5C;

constexpr int kHeaderSize = 42;
constexpr int kHeaderIdOffset = 2;
constexpr int kHeaderRecordCountOffset = 4;
constexpr int kHeaderKinOffset = 16;
constexpr int kHeaderChangeCounterOffset = 40;

constexpr int kKinHeadSize = 6;
constexpr int kKinIdOffset = 2;
constexpr int kKinCountOffset = 4;
constexpr int kDescriptorSize = 8;

constexpr int kPageHeadSize = 12;
constexpr int kPageCountOffset = 2;
constexpr int kPageRootFlagOffset = 6;
constexpr int kPageParentOffset = 8;
constexpr int kEntrySize = 6;
constexpr int kMaxPageEntries = 256;  // one per byte value

enum class EntryKind : std::uint8_t { ChildPage = 0, Record = 1, AmbList = 2 };

constexpr int kAmbHeadSize = 20;
constexpr int kAmbCountOffset = 2;
constexpr int kAmbNextOffset = 6;
constexpr int kAmbPositionSize = 4;

constexpr int kMaxRecordLength = 32767;
constexpr std::uint16_t kLongRecordBit = 0x8000;

constexpr int kSearchKeySize = 13107;
constexpr int kMaxIndexes = 50;  // key fields are matched against the first 50 indexes

// Numeric fields: head word, then one 16-bit word of four decimal digits per group.
constexpr std::uint16_t kKeyFormBit = 0x8000;
constexpr std::uint16_t kKeyFormMask = 0x8080;
constexpr std::uint16_t kNegativeBit = 0x0080;
constexpr int kDigitsPerGroup = 4;

}  // namespace kv::v3
