// Test-only writer of version-3 data files, laid out as data/v3/V3Format.h describes
// (bytes the reader does not use are zero), and builders of record fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv::v3::fixture {

using Bytes = std::vector<std::uint8_t>;

struct IndexLayout {
  std::uint16_t keyOffset = 0;
  std::uint16_t keyLength = 0;
};

struct FileContent {
  std::vector<Bytes> records;
  std::vector<IndexLayout> indexes;
  std::uint16_t changeCounter = 1;
  // Positions per AMB block; longer lists of equal keys are chained.
  std::size_t ambBlockSize = 64;
};

// The whole file. Records with equal keys are listed in their order in `records`.
Bytes WriteFile(const FileContent& content);

// Where the writer put things, for tests that damage a file on purpose.
struct FileMap {
  std::uint32_t kinPosition = 0;
  std::vector<std::uint32_t> recordPositions;
  std::vector<std::uint32_t> rootPages;       // per index
  std::vector<std::uint32_t> pagePositions;   // every key page, all indexes
  std::vector<std::uint32_t> ambPositions;    // every AMB block
};
Bytes WriteFile(const FileContent& content, FileMap& map);

// Field builders: an alpha field of `length` bytes padded with blanks (bytes as given, so
// OEM text is written with its OEM bytes), and packed numbers from group words.
Bytes Alpha(std::string_view text, std::size_t length);
Bytes PlainNumber(bool negative, const std::vector<std::uint16_t>& integerGroups,
                  const std::vector<std::uint16_t>& decimalGroups);
Bytes KeyNumber(bool negative, const std::vector<std::uint16_t>& integerGroups,
                const std::vector<std::uint16_t>& decimalGroups);
Bytes Concat(std::initializer_list<Bytes> parts);

void SaveFile(const std::string& path, const Bytes& bytes);
// A fresh private directory under the system's temporary directory.
std::string MakeTempDir();

void PutWord(Bytes& bytes, std::size_t at, std::uint16_t value);
void PutLong(Bytes& bytes, std::size_t at, std::uint32_t value);

}  // namespace kv::v3::fixture
