// The data file's Order commands.
#include "base/NumberText.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/MemDataSet.h"
#include "data/RecordBuffer.h"

namespace kv {

namespace {

std::string TrimLeft(const std::string& text) {
  const auto first = text.find_first_not_of(" ,:");
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

void TDataFile::SetOrder(const std::string& order) {
  m_order = order;
  if (IsLoading()) return;
  std::string rest = order;
  const std::string command = CutOrderCommand(rest);
  Execute(command, TrimLeft(rest));
}

TSatz& TDataFile::BufferNamed(const std::string& name) const {
  auto* buffer = dynamic_cast<TSatz*>(FindDefinitionComponent(name));
  if (!buffer) throw RuntimeError("Satz nicht gefunden");
  return *buffer;
}

void TDataFile::Execute(const std::string& command, std::string arguments) {
  const auto table = [this]() -> db::TableCursor& {
    if (!m_table || !m_table->Active()) throw RuntimeError("Operation bei geschlossener DatenDatei nicht ausführbar.");
    return *m_table;
  };
  // The buffer name and the lower-cased fields to leave out.
  const auto bufferAndExclusions = [&](std::vector<std::string>& excluded) -> TSatz& {
    std::string token;
    CutNextToken(arguments, token);
    TSatz& buffer = BufferNamed(token);
    for (;;) {
      CutNextToken(arguments, token);
      if (token.empty()) break;
      excluded.push_back(AsciiLower(token));
    }
    return buffer;
  };
  if (command == "refresh") {
    table().Refresh();
    RecordChanged();
  } else if (command == "disablecontrols" || command == "enablecontrols") {
    // Browsers and data-bound controls follow the table through their own links.
  } else if (command == "first" || command == "last" || command == "next" || command == "prior") {
    if (m_query && !m_table) {
      if (command == "first") m_query->First();
      else if (command == "last") m_query->Last();
      else if (command == "next") m_query->Next();
      else m_query->Prior();
    } else {
      db::TableCursor& t = table();
      if (command == "first") t.First();
      else if (command == "last") t.Last();
      else if (command == "next") t.Next();
      else t.Prior();
    }
    RecordChanged();
  } else if (command == "post") {
    Records().Post();
  } else if (command == "lockdataset") {
    table().Edit();
  } else if (command == "unlockdataset") {
    table().Cancel();
  } else if (command == "deletedataset") {
    table().Delete();
    RecordChanged();
  } else if (command == "readin") {
    TSatz& buffer = BufferNamed(arguments);
    buffer.ReadRecordFrom(Records(), false);
  } else if (command == "writefrom") {
    std::vector<std::string> excluded;
    TSatz& buffer = bufferAndExclusions(excluded);
    buffer.WriteRecordTo(Records(), false, excluded);
  } else if (command == "append") {
    table().Append();
    Records().Post();
  } else if (command == "writenewfrom") {
    std::vector<std::string> excluded;
    TSatz& buffer = bufferAndExclusions(excluded);
    if (m_sqlDirect) {
      InsertStatement(buffer, excluded);
    } else {
      table().Append();
      buffer.WriteRecordTo(Records(), false, excluded);
    }
  } else if (command == "gotokey" || command == "gotonearest") {
    KeySearch(BufferNamed(arguments), command == "gotokey");
  } else if (command == "deletebookmark") {
    m_bookmarks.erase(base::StrToIntDef(arguments, 0));
  } else {
    throw RuntimeError("unbekannter Befehl");
  }
}

void TDataFile::KeySearch(TSatz& buffer, bool exact) {
  if (!m_table || !m_table->Active()) throw RuntimeError("Operation bei geschlossener DatenDatei nicht ausführbar.");
  const db::IndexDef* index = m_table->CurrentIndex();
  if (!index) throw RuntimeError("Die Tabelle \"" + m_tableName + "\" hat keinen Index");
  std::vector<db::Value> key;
  for (int no : index->fieldNos) {
    const db::FieldDef& def = m_table->Def().fields[static_cast<std::size_t>(no)];
    key.push_back(ValueFromText(def, buffer.DataSet().FieldByName(def.name).AsText()));
  }
  if (exact) {
    m_unique = m_table->FindKey(key);
  } else {
    m_table->FindNearest(key);
  }
  RecordChanged();
}

}  // namespace kv
