// The data file's Order commands: the first word, turned into English, is looked up in one
// table of handlers; each gets the text after the word.
#include "base/NumberText.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/ShortBytes.h"
#include "core/StrUtils.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/MemDataSet.h"
#include "data/RecordBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

namespace {

std::string_view TrimLeft(std::string_view text) {
  const auto first = text.find_first_not_of(" ,:");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// A loop writes row after row from the same buffer: the last one found is asked first.
// Every buffer that goes (or comes) clears the field cache, so a hit of the same generation
// is a buffer still there.
TSatz& BufferNamed(std::string_view name) {
  thread_local std::string lastName;
  thread_local std::uint64_t lastGeneration = 0;
  thread_local TSatz* lastBuffer = nullptr;
  const std::uint64_t generation = TheFieldCache().Generation();
  if (lastBuffer && generation == lastGeneration && name == lastName) return *lastBuffer;
  auto* buffer = dynamic_cast<TSatz*>(FindDefinitionComponent(name));
  if (!buffer) throw RuntimeError("Satz nicht gefunden");
  lastName = name;
  lastGeneration = generation;
  lastBuffer = buffer;
  return *buffer;
}

// The buffer named first and the lower-cased names after it: the fields to leave out.
TSatz& CutBufferAndExclusions(std::string_view rest, std::vector<std::string>& excluded) {
  std::string arguments(rest);
  std::string token;
  CutNextToken(arguments, token);
  TSatz& buffer = BufferNamed(token);
  for (;;) {
    CutNextToken(arguments, token);
    if (token.empty()) break;
    excluded.push_back(AsciiLower(token));
  }
  return buffer;
}

}  // namespace

void TDataFile::SetOrder(const std::string& order) {
  // A walk sets the same text row after row: kept as it is, it needs no copy.
  if (m_order.size() != order.size() || !SameShortBytes(m_order.data(), order.data(), order.size())) m_order = order;
  if (IsLoading()) return;
  // The handler and the arguments of the last text run on this thread, until other lists are
  // loaded: the walk's step then needs neither the cut nor the table.
  struct Kept {
    std::uint64_t lists = 0;  // TranslationListsLoads() + 1 when kept; 0: none
    const Command* run = nullptr;
    std::uint8_t size = 0;
    std::uint8_t argumentsAt = 0;
    char text[64] = {};
  };
  thread_local Kept t_last;
  Kept& last = t_last;
  if (last.lists == TranslationListsLoads() + 1 && last.size == order.size() &&
      SameShortBytes(last.text, order.data(), order.size())) {
    (*last.run)(*this, std::string_view(order.data() + last.argumentsAt, order.size() - last.argumentsAt));
    return;
  }
  // Out of the line of a hit, which then needs neither the strings nor the frame of this.
  const auto cutAndKeep = [&]() __attribute__((noinline)) {
    const OrderCut cut = CutOrder(order);
    const std::string_view arguments = TrimLeft(cut.rest);
    const Command* run = FindCommand(cut.command);
    if (!run) throw RuntimeError("unbekannter Befehl");
    if (order.size() <= sizeof last.text) {
      last.lists = TranslationListsLoads() + 1;
      last.run = run;
      last.size = static_cast<std::uint8_t>(order.size());
      last.argumentsAt = static_cast<std::uint8_t>(order.size() - arguments.size());
      std::memcpy(last.text, order.data(), order.size());
    }
    return std::pair{run, arguments};
  };
  const auto [run, arguments] = cutAndKeep();
  (*run)(*this, arguments);
}

const TDataFile::Command* TDataFile::FindCommand(std::string_view word) {
  using F = TDataFile;
  using A = std::string_view;
  static const std::map<std::string_view, Command> table = {
      // Still on the first row as read, with no write anywhere since: reading it again
      // would give the same (a fresh sheet reopens, then refreshes).
      {"refresh",
       [](F& f, A) {
         db::TableCursor& table = f.ActiveTable();
         if (table.State() != db::CursorState::Browse ||
             !f.KeptAsFirstRead(table.GetDatabase().Conn().ChangeStamp()))
           table.Refresh();
         f.RecordChanged();
       }},
      // Counted, on the file's own source: the hold outlives a reopen of its table. The
      // enable that ends it refreshes the controls whole, rows and columns, since a state
      // change held back meanwhile is not sent again.
      {"disablecontrols", [](F& f, A) { f.DataSourceOf().Notices().DisableControls(); }},
      {"enablecontrols",
       [](F& f, A) {
         db::DataNotices& notices = f.DataSourceOf().Notices();
         if (!notices.ControlsDisabled()) return;
         notices.EnableControls();
         if (!notices.ControlsDisabled()) notices.StateChanged();
       }},
      {"first", [](F& f, A) { f.Move(&db::QueryCursor::First, &db::TableCursor::First); }},
      {"last", [](F& f, A) { f.Move(&db::QueryCursor::Last, &db::TableCursor::Last); }},
      {"next", [](F& f, A) { f.Move(&db::QueryCursor::Next, &db::TableCursor::Next); }},
      {"prior", [](F& f, A) { f.Move(&db::QueryCursor::Prior, &db::TableCursor::Prior); }},
      {"post", [](F& f, A) { f.Records().Post(); }},
      {"lockdataset", [](F& f, A) { f.ActiveTable().Edit(); }},
      {"unlockdataset", [](F& f, A) { f.ActiveTable().Cancel(); }},
      {"deletedataset",
       [](F& f, A) {
         f.ActiveTable().Delete();
         f.RecordChanged();
       }},
      {"readin",
       [](F& f, A rest) {
         TSatz& buffer = BufferNamed(rest);
         buffer.ReadRecordFrom(f.Records(), false);
       }},
      {"writefrom",
       [](F& f, A rest) {
         std::vector<std::string> excluded;
         TSatz& buffer = CutBufferAndExclusions(rest, excluded);
         buffer.WriteRecordTo(f.Records(), false, excluded);
       }},
      {"append",
       [](F& f, A) {
         f.ActiveTable().Append();
         f.Records().Post();
       }},
      {"writenewfrom",
       [](F& f, A rest) {
         std::vector<std::string> excluded;
         TSatz& buffer = CutBufferAndExclusions(rest, excluded);
         if (f.m_sqlDirect) {
           f.InsertStatement(buffer, excluded);
         } else {
           f.ActiveTable().Append();
           buffer.WriteRecordTo(f.Records(), false, excluded);
         }
       }},
      {"gotokey", [](F& f, A rest) { f.KeySearch(BufferNamed(rest), true); }},
      {"gotonearest", [](F& f, A rest) { f.KeySearch(BufferNamed(rest), false); }},
      {"deletebookmark", [](F& f, A rest) { f.m_bookmarks.erase(base::StrToIntDef(rest, 0)); }},
  };
  // A walk gives the same word row after row: the last word found is asked first. The
  // table never changes, so its key and what it handed out stay valid.
  thread_local std::string_view lastWord;
  thread_local const Command* lastFound = nullptr;
  if (lastFound && word == lastWord) return lastFound;
  const auto found = table.find(word);
  if (found == table.end()) return nullptr;
  lastWord = found->first;
  lastFound = &found->second;
  return lastFound;
}

db::TableCursor& TDataFile::ActiveTable() {
  if (!m_table || !m_table->Active()) throw RuntimeError("Operation bei geschlossener DatenDatei nicht ausführbar.");
  return *m_table;
}

// While the rows of an SQL text show, the movement is theirs.
void TDataFile::Move(void (db::QueryCursor::*onQuery)(), void (db::TableCursor::*onTable)()) {
  if (m_query && !m_table) (m_query.get()->*onQuery)();
  else (ActiveTable().*onTable)();
  RecordChanged();
}

void TDataFile::KeySearch(TSatz& buffer, bool exact) {
  db::TableCursor& table = ActiveTable();
  const db::IndexDef* index = table.CurrentIndex();
  if (!index) throw RuntimeError("Die Tabelle \"" + m_tableName + "\" hat keinen Index");
  std::vector<db::Value> key;
  for (int no : index->fieldNos) {
    const db::FieldDef& def = table.Def().fields[static_cast<std::size_t>(no)];
    key.push_back(ValueFromText(def, buffer.DataSet().FieldByName(def.name).AsText()));
  }
  if (exact) {
    m_unique = table.FindKey(key);
  } else {
    table.FindNearest(key);
  }
  RecordChanged();
}

}  // namespace kv
