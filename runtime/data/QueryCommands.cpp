// The query's Order commands: the first word, turned into English, looked up in one table;
// the moves and control words are shared with the stored procedure.
#include "base/AnsiCase.h"
#include "core/Finder.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/ServiceProtocol.h"
#include "data/DataFile.h"
#include "data/Query.h"
#include "data/RecordBuffer.h"
#include "vcl/Clipbrd.h"
#include "vcl/Dialogs.h"
#include "vcl/StdCtrls.h"

#include <map>

namespace kv {

namespace {

// Drops spaces, commas and colons in front but only spaces behind: " : Kunde, " gives "Kunde,". A
// text of separators alone gives an empty argument.
std::string QueryArgument(const std::string& text) {
  const auto first = text.find_first_not_of(" ,:");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

vcl::TComponent* QueryFinds(const std::string& name) {
  if (TFinder* finder = Finder()) return finder->FindComponentByPath(nullptr, name);
  return FindDefinitionComponent(name);
}

// A name that finds nothing and one that finds a component of another class end in the same error,
// since the cast gives null for both.
TSatz& QueryBuffer(const std::string& name) {
  auto* buffer = dynamic_cast<TSatz*>(QueryFinds(name));
  if (!buffer) throw RuntimeError("Satz nicht gefunden");
  return *buffer;
}

vcl::TMemo& QueryMemo(const std::string& name) {
  auto* memo = dynamic_cast<vcl::TMemo*>(QueryFinds(name));
  if (!memo) throw RuntimeError("Komponente " + name + " nicht gefunden");
  return *memo;
}

// A re-run of the statement that comes back to the row it stood on: in a live result the
// same row of the table, elsewhere the same position (or the last row, when fewer came).
void RerunBackToRow(db::QueryCursor& cursor) {
  // Both marks are taken before Close, while the cursor still stands on the row.
  const int recNo = cursor.RecNo();
  const auto id = cursor.CurrentRowId();
  cursor.DisableControls();
  // The destructor enables the controls again on every way out, also when Close or Open throws, so
  // the disable count stays balanced.
  struct Enable {
    db::QueryCursor& c;
    ~Enable() { c.EnableControls(); }
  } enable{cursor};
  cursor.Close();
  cursor.Open();
  if (id) {
    while (!cursor.Eof() && cursor.CurrentRowId() != id) cursor.Next();
    // The walk met the end without finding the row, which was deleted or is no longer selected:
    // start over at the first row.
    if (cursor.CurrentRowId() != id) cursor.First();
    return;
  }
  // A RecNo of 2 means two steps from where Open left the cursor; Eof ends the loop early in a
  // shorter result.
  for (int i = 0; i < recNo && !cursor.Eof(); ++i) cursor.Next();
}

}  // namespace

// Must name the same words as RunDataSetCommand: SetOrder ignores that function's result, so a
// word listed only here would silently do nothing.
bool IsDataSetCommand(std::string_view word) {
  return word == "disablecontrols" || word == "enablecontrols" || word == "first" || word == "last" ||
         word == "next" || word == "prior" || word == "refresh";
}

bool RunDataSetCommand(db::QueryCursor& cursor, std::string_view word) {
  if (word == "disablecontrols") cursor.DisableControls();
  else if (word == "enablecontrols") cursor.EnableControls();
  else if (word == "first") cursor.First();
  else if (word == "last") cursor.Last();
  else if (word == "next") cursor.Next();
  else if (word == "prior") cursor.Prior();
  else if (word == "refresh") {
    // Needed for callers that pass a cursor without the check in Cursor(): the re-run would
    // otherwise open a closed query.
    if (!cursor.Active()) throw RuntimeError("Abfrage ist nicht geöffnet");
    RerunBackToRow(cursor);
  } else return false;
  return true;
}

void ThrowUnknownSqlOrder(const std::string& order) {
  throw RuntimeError("Befehl \"" + base::AnsiUpperCase(order) + "\" unbekannt");
}

void TKVQuery::SetOrder(const std::string& order) {
  // Kept before anything runs, so Order gives back the last text even when its command fails or
  // loading skips it.
  m_order = order;
  if (IsLoading()) return;
  std::string rest = order;
  // Takes the command word off rest in place, leaving only the arguments for QueryArgument.
  const std::string word = CutOrderCommand(rest);
  const Command* run = FindCommand(word);
  if (run) {
    std::string arguments = QueryArgument(rest);
    (*run)(*this, arguments);
    return;
  }
  if (IsDataSetCommand(word)) {
    // The control words are counted on the cursor, which exists before the first open too.
    const bool counting = word == "disablecontrols" || word == "enablecontrols";
    RunDataSetCommand(counting ? OpenCursor() : Cursor(), word);
    return;
  }
  ThrowUnknownSqlOrder(order);
}

// The pointer leads into a static table and stays valid; null means the word is not one of the
// query's own. The lambdas capture nothing, so they fit a plain function pointer, and being
// written inside a member they may use private members.
const TKVQuery::Command* TKVQuery::FindCommand(std::string_view word) {
  using Q = TKVQuery;
  using A = std::string;
  static const std::map<std::string_view, Command> table = {
      {"execsql",
       [](Q& q, A&) {
         try {
           q.ExecSql();
         } catch (const std::exception&) {
           // The user is asked only when HandleExceptions() is false; the error goes on to the
           // caller either way.
           if (!HandleExceptions()) {
             const vcl::TModalResult answer = vcl::MessageDlg(
                 "Es gibt ein Problem bei der Ausführung eines Statements. Möchten Sie das Statement in die "
                 "Zwischenablage kopieren",
                 vcl::mtInformation, vcl::TMsgDlgButtons{vcl::mbYes, vcl::mbNo});
             if (answer == vcl::mrYes) vcl::Clipboard().SetAsText(q.StatementWithValues());
           }
           throw;
         }
       }},
      {"loadfrommemo", [](Q& q, A& name) { q.m_sql->Assign(*QueryMemo(name).Lines()); }},
      {"savetomemo", [](Q& q, A& name) { QueryMemo(name).Lines()->Assign(*q.m_sql); }},
      {"lockdataset", [](Q& q, A&) { q.Cursor().Edit(); }},
      {"unlockdataset", [](Q& q, A&) { q.Cursor().Cancel(); }},
      {"deletedataset", [](Q& q, A&) { q.Cursor().Delete(); }},
      {"readin", [](Q& q, A& name) { QueryBuffer(name).ReadRecordFrom(q.Records(), false); }},
      {"writefrom", [](Q& q, A& name) { QueryBuffer(name).WriteRecordTo(q.Records(), false); }},
      {"writenewfrom",
       [](Q& q, A& name) {
         // Looked up before Append, so a wrong name leaves no new row begun. WriteRecordTo then
         // finds the cursor already inserting, fills that row and posts it, or cancels it when the
         // write fails.
         TSatz& buffer = QueryBuffer(name);
         q.Cursor().Append();
         buffer.WriteRecordTo(q.Records(), false);
       }},
  };
  const auto found = table.find(word);
  return found != table.end() ? &found->second : nullptr;
}

}  // namespace kv
