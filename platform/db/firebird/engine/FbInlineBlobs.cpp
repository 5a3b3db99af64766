// Short BLOBs fetched with their row. Reading a BLOB by its id costs two round trips (open,
// segments), a memo field of every row of a list two per row; the same select wrapped as a
// derived table brings the bytes of each wanted BLOB of at most kInlineBytes bytes in a
// column of its own (OCTETS: the bytes as stored, as the segments bring them), NULL for a
// longer one, whose id is read as before.
#include "db/firebird/engine/FbDriver.h"

#include <algorithm>
#include <set>

namespace db::firebird {
namespace {

// The inline columns widen every row of the fetch buffer, and the client asks for fewer rows
// a round trip the wider a row is declared: the BLOBs of a row share a budget of half the
// row's own width, so that a scan whose BLOBs are NULL takes at most half as many round
// trips again.
constexpr int kInlineBytes = 2048;
constexpr int kLeastBudget = 512;
constexpr int kMostBudget = 16384;
constexpr int kLeastInlineBytes = 64;

}  // namespace

int InlineBlobBytes(std::size_t blobColumns, int rowBytes) {
  if (blobColumns == 0) return kInlineBytes;
  const int budget = std::clamp(rowBytes / 2, kLeastBudget, kMostBudget);
  return std::clamp(budget / static_cast<int>(blobColumns), kLeastInlineBytes, kInlineBytes);
}

std::string InlineBlobColumn(const std::string& field, int bytes) {
  return "CASE WHEN OCTET_LENGTH(" + field + ") <= " + std::to_string(bytes) + " THEN CAST(" + field + " AS VARCHAR(" +
         std::to_string(bytes) + ") CHARACTER SET OCTETS) END";
}

std::string BlobColumnKey(const fb::Column& column) {
  return column.relation + "." + (column.name.empty() ? column.alias : column.name);
}

std::optional<InlineBlobs> InlineBlobSelect(std::string_view sql, const std::vector<fb::Column>& columns,
                                            const std::function<bool(const fb::Column&)>& wanted) {
  std::vector<std::size_t> blobs;
  std::set<std::string> names;
  int rowBytes = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const fb::Column& c = columns[i];
    const std::string& name = c.alias.empty() ? c.name : c.alias;
    // A derived table's columns are named, each once.
    if (name.empty() || !names.insert(name).second) return std::nullopt;
    if (c.type == fb::ColumnType::Blob && wanted(c)) blobs.push_back(i);
    rowBytes += c.size + 4;  // a VARCHAR's length and the NULL flag
  }
  if (blobs.empty()) return std::nullopt;
  const int bytes = InlineBlobBytes(blobs.size(), rowBytes);
  InlineBlobs out;
  out.inlineOf.assign(columns.size(), -1);
  out.sql = "SELECT KV$Q.*";
  int next = static_cast<int>(columns.size());
  for (const std::size_t i : blobs) {
    const fb::Column& c = columns[i];
    const std::string field = "KV$Q." + QuoteIdent(c.alias.empty() ? c.name : c.alias);
    out.sql += ", " + InlineBlobColumn(field, bytes);
    out.inlineOf[i] = next++;
  }
  // A line end before the parenthesis closes a comment at the text's end.
  out.sql += " FROM (" + std::string(sql) + "\n) KV$Q";
  return out;
}

}  // namespace db::firebird
