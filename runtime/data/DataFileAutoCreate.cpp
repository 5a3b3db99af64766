// AutoCreate: the table's structure streamed with the form ("StrucTable") and the table
// created again from it when it is missing.
#include "data/DataFile.h"

#include "data/FieldHelpers.h"
#include "data/TableBytes.h"
#include "vcl/Exceptions.h"
#include "vcl/Filer.h"

#include <algorithm>
#include <cstring>

namespace kv {

using namespace vcl;

// Writing packs an empty table file and a fixed 255-byte block of primary key names into one blob.
// Loading splits that blob from its end into m_structure and m_structureKeys, the two members a
// table is later created from, so loading has to come first. Both directions must agree on the
// block's size.
std::function<bool(const std::string&)> TDataFile::ConfirmHook;

void TDataFile::RecreateFromStructure() {
  db::TableDef def = ReadTableDefinition(m_structure);
  def.name = m_tableName;
  // Indexes read from the structure are dropped; without stored keys the table is created with
  // none.
  def.indexes.clear();
  if (!m_structureKeys.empty()) {
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = m_structureKeys;
    def.indexes.push_back(primary);
    db::AddKeyFieldIndexes(def);
  }
  EngineSession().OpenDatabase(m_databaseName).CreateTable(def);
}

void TDataFile::DefineProperties(TFiler& filer) {
  TPanel::DefineProperties(filer);
  filer.DefineBinaryProperty(
      "StrucTable",
      [this](std::span<const std::uint8_t> bytes) {
        m_structure.clear();
        m_structureKeys.clear();
        if (bytes.empty()) return;
        // At least four table bytes must precede the key block, or the split below has no table
        // part.
        if (bytes.size() < 4 + 255) throw EFilerError("StrucTable unvollständig");
        const auto table = bytes.first(bytes.size() - 255);
        m_structure.assign(table.begin(), table.end());
        const auto keys = bytes.last(255);
        // Capped at 254, since a length byte of 255 would read one past the block.
        const std::string text(reinterpret_cast<const char*>(keys.data()) + 1, std::min<std::size_t>(keys[0], 254));
        m_structureKeys = SplitFieldList(text);
      },
      [this](std::vector<std::uint8_t>& out) { out = StructureBytes(); }, true);
}

std::vector<std::uint8_t> TDataFile::StructureBytes() {
  if (!m_autoCreate || m_tableName.empty() || !HasEngineTable()) return {};
  db::TableDef def;
  try {
    if (m_table && m_table->Active()) def = m_table->Def();
    else def = EngineSession().OpenDatabase(m_databaseName).DescribeTable(m_tableName);
  } catch (const std::exception&) {
    // An unreadable table yields an empty blob, which loading takes as no structure.
    return {};
  }
  std::vector<std::uint8_t> out = EmptyTableFileBytes(def);
  std::string keys;
  if (const db::IndexDef* primary = def.PrimaryIndex())
    for (const std::string& f : primary->fields) keys += f + ";";
  if (keys.size() > 254) keys.resize(254);
  // Keys A and B give "A;B;": length byte 4, four characters, 250 zeros.
  std::vector<std::uint8_t> block(255, 0);
  block[0] = static_cast<std::uint8_t>(keys.size());
  std::memcpy(block.data() + 1, keys.data(), keys.size());
  out.insert(out.end(), block.begin(), block.end());
  return out;
}

}  // namespace kv
