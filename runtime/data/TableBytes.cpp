/*
 * Converts between table data held in memory and table definitions, field description lines or
 * empty tables. The data is a 4-byte length with the table file behind it, optionally followed by
 * a second length and a memo file. Reading splits this, decides between the engine's own format
 * and Paradox, and writes the parts to temporary files, because both readers work on files. The
 * opposite direction reads a database file and puts its length in front. Temporary names are
 * collected in a list that the helpers extend and the cleanup works through.
 */
#include "data/TableBytes.h"

#include "base/ByteReader.h"
#include "base/TempFiles.h"
#include "data/MemDataSet.h"
#include "data/ParadoxTable.h"
#include "db/Session.h"
#include "db/TableCursor.h"
#include "vcl/Exceptions.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kv {

namespace {

// The array's size of 16 includes the closing zero byte, which is part of the SQLite file header
// and is compared too.
constexpr char kEngineFileHeader[] = "SQLite format 3";
constexpr const char* kEngineFileName = "kv4.sqlite3";

std::uint32_t ReadLength(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (bytes.size() < at + 4) throw vcl::EFilerError("DataTable: Länge fehlt");
  return base::ReadLe32(bytes.data() + at);
}

// The table bytes behind the length (and a memo file's behind a second length).
struct TableBlock {
  // Both spans point into the caller's bytes, which have to outlive the block.
  std::span<const std::uint8_t> table;
  std::span<const std::uint8_t> memo;
  bool paradox = false;
};

// With a length of 100 the table is bytes 4 to 103, the memo length is at 104 and the memo starts
// at 108. Data too short for its table length raises an error.
TableBlock SplitTableBytes(std::span<const std::uint8_t> bytes) {
  TableBlock block;
  const std::uint32_t length = ReadLength(bytes, 0);
  // ReadLength has already made sure of 4 bytes, so the subtraction can't wrap below zero.
  if (bytes.size() - 4 < length) throw vcl::EFilerError("Tabellendaten unvollständig");
  block.table = bytes.subspan(4, length);
  const auto rest = bytes.subspan(4 + length);
  if (rest.size() >= 4) {
    const std::uint32_t memoLength = ReadLength(rest, 0);
    // A memo length beyond the remaining bytes raises nothing; the memo just stays empty.
    if (rest.size() - 4 >= memoLength) block.memo = rest.subspan(4, memoLength);
  }
  const bool engine = block.table.size() >= sizeof kEngineFileHeader &&
                      std::memcmp(block.table.data(), kEngineFileHeader, sizeof kEngineFileHeader) == 0;
  block.paradox = !engine && LooksLikeParadoxTable(block.table);
  if (!engine && !block.paradox) throw vcl::EFilerError("Tabellenformat wird nicht gelesen");
  return block;
}

void WriteBytes(const std::string& file, std::span<const std::uint8_t> bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw vcl::EFilerError("Datei \"" + file + "\" kann nicht geschrieben werden");
}

// Our engine's table: written into a directory of its own (the engine names its database
// file itself); the directory.
std::string WriteEngineTable(const TableBlock& block, std::vector<std::string>& files) {
  const std::string tmp = base::MakeTempFileName();
  // The temporary name goes in first and the directory second; ConvertDataTable relies on this
  // order to find the name again.
  files.push_back(tmp);
  const std::string dir = tmp + ".db";
  files.push_back(dir);
  std::filesystem::create_directory(dir);
  WriteBytes(dir + "/" + kEngineFileName, block.table);
  return dir;
}

// A Paradox table: "<tmp>.db" and, with memo bytes, "<tmp>.mb"; read and removed again.
std::vector<ParadoxField> ReadParadoxBlock(const TableBlock& block, std::vector<std::string>& files) {
  const std::string tmp = base::MakeTempFileName();
  const std::string table = tmp + ".db", memo = block.memo.empty() ? std::string() : tmp + ".mb";
  // Names are listed before the files are written, so the caller of ConvertDataTable still has
  // them if reading fails. They stay in the list after the removal below.
  files.insert(files.end(), {tmp, table});
  if (!memo.empty()) files.push_back(memo);
  WriteBytes(table, block.table);
  if (!memo.empty()) WriteBytes(memo, block.memo);
  std::vector<ParadoxField> fields = ReadParadoxTable(table, memo);
  std::error_code ec;
  for (const std::string& f : {tmp, table, memo})
    if (!f.empty()) std::filesystem::remove(f, ec);
  return fields;
}

void RemoveFiles(const std::vector<std::string>& files) {
  std::error_code ec;
  // With the error code, a file that is already gone doesn't raise.
  for (const std::string& f : files) std::filesystem::remove_all(f, ec);
}

// A file that can't be opened gives an empty result, not an error.
std::vector<std::uint8_t> FileBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void PutLength(std::vector<std::uint8_t>& out, std::size_t size) {
  const auto n = static_cast<std::uint32_t>(size);
  // Lowest byte first, as ReadLength expects: 4660 (hex 1234) is written as 34 12 00 00.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(n >> shift));
}

}  // namespace

db::TableDef ReadTableDefinition(std::span<const std::uint8_t> bytes) {
  const TableBlock block = SplitTableBytes(bytes);
  std::vector<std::string> files;
  db::TableDef def;
  if (block.paradox) {
    for (const ParadoxField& f : ReadParadoxBlock(block, files)) {
      db::FieldDef field{f.name, f.type, f.size};
      if (f.type == db::ftBCD) field.precision = 32;
      def.fields.push_back(field);
    }
    return def;
  }
  const std::string dir = WriteEngineTable(block, files);
  {
    // The session lives in this inner block so that it has ended before the directory it works in
    // is removed below.
    db::Session session{db::EngineConfig()};
    db::Database& database = session.OpenDatabase(dir);
    const auto names = database.TableNames();
    if (names.empty()) {
      RemoveFiles(files);
      throw vcl::EFilerError("Tabellendaten ohne Tabelle");
    }
    // Only the first table in the database is described.
    def = database.DescribeTable(names.front());
  }
  RemoveFiles(files);
  return def;
}

std::vector<std::uint8_t> EmptyTableFileBytes(const db::TableDef& def) {
  std::vector<std::string> files;
  const std::string tmp = base::MakeTempFileName();
  files.push_back(tmp);
  const std::string dir = tmp + ".db";
  files.push_back(dir);
  std::filesystem::create_directory(dir);
  {
    db::Session session{db::EngineConfig()};
    db::TableDef plain = def;
    // Indexes are dropped from a copy, so the caller's definition keeps its own. The block then
    // ends the session before the database file is read.
    plain.indexes.clear();
    session.OpenDatabase(dir).CreateTable(plain);
  }
  std::vector<std::uint8_t> out;
  const auto file = FileBytes(dir + "/" + kEngineFileName);
  PutLength(out, file.size());
  out.insert(out.end(), file.begin(), file.end());
  RemoveFiles(files);
  return out;
}

// Gives one line per field as "name;type;size;text", where the text is the field's value in the
// first record. If this throws, files still lists what was created, for the caller to remove.
ConvertedTable ConvertDataTable(std::span<const std::uint8_t> bytes, std::vector<std::string>& files) {
  const TableBlock block = SplitTableBytes(bytes);
  ConvertedTable result;
  const auto line = [](const std::string& name, db::TFieldType type, int size, const std::string& text) {
    return name + ";" + db::FieldTypeName(type) + ";" + std::to_string(size) + ";" + text;
  };
  if (block.paradox) {
    for (const ParadoxField& f : ReadParadoxBlock(block, files))
      result.fieldDescLines.push_back(line(f.name, f.type, f.size, f.firstText));
    return result;
  }
  const std::string dir = WriteEngineTable(block, files);
  // WriteEngineTable has just added two entries, so the temporary name is second to last even if
  // the caller's list wasn't empty.
  const std::string tmp = files[files.size() - 2];
  {
    db::Session session{db::EngineConfig()};
    db::Database& database = session.OpenDatabase(dir);
    const auto names = database.TableNames();
    if (names.empty()) throw vcl::EFilerError("Tabellendaten ohne Tabelle");
    db::TableCursor cursor(session, dir, names.front());
    cursor.Open();
    cursor.First();
    for (std::size_t i = 0; i < cursor.Def().fields.size(); ++i) {
      const db::FieldDef& f = cursor.Def().fields[i];
      // An empty table still gives a line for each field, with nothing after the last semicolon.
      const std::string text = cursor.IsEmpty() ? std::string() : ValueText(f.type, cursor.Field(static_cast<int>(i)));
      result.fieldDescLines.push_back(line(f.name, f.type, f.size, text));
    }
    cursor.Close();
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::remove(tmp, ec);
  return result;
}

// No memo part is written, which SplitTableBytes accepts. A missing or empty file gives just four
// zero bytes.
std::vector<std::uint8_t> DataTableBytes(const std::string& databaseFile) {
  const auto file = FileBytes(databaseFile);
  std::vector<std::uint8_t> out;
  out.reserve(4 + file.size());
  PutLength(out, file.size());
  out.insert(out.end(), file.begin(), file.end());
  return out;
}

}  // namespace kv
