#include "data/TableBytes.h"

#include "base/TempFiles.h"
#include "data/MemDataSet.h"
#include "db/Session.h"
#include "db/TableCursor.h"
#include "vcl/Exceptions.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kv {

namespace {

constexpr char kEngineFileHeader[] = "SQLite format 3";
constexpr const char* kEngineFileName = "kv4.sqlite3";

std::uint32_t ReadLength(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (bytes.size() < at + 4) throw vcl::EFilerError("DataTable: Länge fehlt");
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

}  // namespace

ConvertedTable ConvertDataTable(std::span<const std::uint8_t> bytes, std::vector<std::string>& files) {
  const std::uint32_t length = ReadLength(bytes, 0);
  if (bytes.size() - 4 < length) throw vcl::EFilerError("DataTable: Tabellendaten unvollständig");
  const auto table = bytes.subspan(4, length);
  if (table.size() < sizeof kEngineFileHeader || std::memcmp(table.data(), kEngineFileHeader, sizeof kEngineFileHeader) != 0)
    throw vcl::EFilerError("DataTable: Tabellenformat wird nicht gelesen");

  // A directory of its own: the engine names its database file itself.
  const std::string tmp = base::MakeTempFileName();
  files.push_back(tmp);
  const std::string dir = tmp + ".db";
  files.push_back(dir);
  std::filesystem::create_directory(dir);
  {
    std::ofstream out(dir + "/" + kEngineFileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
  }
  ConvertedTable result;
  {
    db::Session session{db::EngineConfig()};
    db::Database& database = session.OpenDatabase(dir);
    const auto names = database.TableNames();
    if (names.empty()) throw vcl::EFilerError("DataTable: keine Tabelle");
    db::TableCursor cursor(session, dir, names.front());
    cursor.Open();
    cursor.First();
    for (std::size_t i = 0; i < cursor.Def().fields.size(); ++i) {
      const db::FieldDef& f = cursor.Def().fields[i];
      const std::string text = cursor.IsEmpty() ? std::string() : ValueText(f.type, cursor.Field(static_cast<int>(i)));
      result.fieldDescLines.push_back(f.name + ";" + db::FieldTypeName(f.type) + ";" + std::to_string(f.size) + ";" + text);
    }
    cursor.Close();
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::remove(tmp, ec);
  return result;
}

std::vector<std::uint8_t> DataTableBytes(const std::string& databaseFile) {
  std::ifstream in(databaseFile, std::ios::binary);
  std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto n = static_cast<std::uint32_t>(file.size());
  std::vector<std::uint8_t> out = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                                   static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
  out.insert(out.end(), file.begin(), file.end());
  return out;
}

}  // namespace kv
