// The position writes of the document core (Positions.h). Statements run on the profile's
// work file, every value quoted; the data files are found by their names, as the profile
// gives them.
#include "library/document/Positions.h"

#include <set>
#include <string_view>
#include <vector>

#include "library/Transaction.h"
#include "library/document/DocumentRules.h"
#include "library/document/Work.h"
#include "sdk/Sql.h"
#include "startup/Services.h"

namespace kvmod::document {
namespace {

std::string Key(long long document, int position, const std::string& mark) {
  const auto key = PositionKey(document, position, mark);
  // The caller checked the longest key of the document before it changed anything.
  if (!key) throw kv4::ServiceError("Positionsschlüssel länger als 15 Zeichen");
  return *key;
}

// Everything done runs in one transaction on the position table's alias; a failure rolls it
// back and goes on to the caller's error box.
template <class Steps>
void InTransaction(const Work& work, Steps steps) {
  kvlib::InTransaction(work.Alias(), steps);
}

void SetCount(const Profile& profile, const Work& work, long long document, int count) {
  sql::Statement update("Update ");
  update.Name(profile.headerTable).Sql(" SET ").Name(profile.Field("MAXPOSITIONEN")).Sql(" = ").Value(count);
  update.Sql(" Where ").Name(profile.Field("NUMMER")).Sql(" = ").Value(static_cast<std::int64_t>(document));
  work.Exec(update);
}

void DeleteByKey(const Profile& profile, const Work& work, const std::string& key) {
  sql::Statement remove("Delete from ");
  remove.Name(profile.positionTable).Sql(" Where ").Name(profile.Field("POSSCHLUESSEL")).Sql(" = ").Value(key);
  work.Exec(remove);
}

void Renumber(const Profile& profile, const Work& work, long long document, const document::Move& move,
          const std::string& mark) {
  sql::Statement update("Update ");
  update.Name(profile.positionTable).Sql(" SET ").Name(profile.Field("POSSCHLUESSEL")).Sql(" = ");
  update.Value(Key(document, move.to, mark)).Sql(", ").Name(profile.Field("POSNUMMER")).Sql(" = ").Value(move.to);
  update.Sql(" Where ").Name(profile.Field("POSSCHLUESSEL")).Sql(" = ").Value(Key(document, move.from, mark));
  work.Exec(update);
}

// The position file reads the table anew, so its cursors see the rows as they are now.
void Refresh(const Profile& profile) {
  kv4::Component* positions = Named(profile.positionFile);
  SetBoolProperty("active", positions, 0);
  SetBoolProperty("active", positions, 1);
}

// Through the data file: the row of that key overwritten, else a new one.
void WriteByTable(const Profile& profile, const std::string& key) {
  kv4::Component* positions = Named(profile.positionFile);
  const std::string keyField = profile.Field("POSSCHLUESSEL");
  const std::string record = profile.positionRecord;
  SetProperty("indexname", positions, keyField.c_str());
  SetProperty("order", positions, ("FindePassenden " + record).c_str());
  SetProperty("field", positions, keyField.c_str());
  const bool found = GetBoolProperty("eof", positions) != 1 && Text(GetProperty("fieldtext", positions)) == key;
  SetProperty("order", positions, ((found ? "SchreibeAus " : "SchreibeNeuAus ") + record).c_str());
}

}  // namespace

std::optional<int> MissingPosition(const Profile& profile, long long document, int from, int to,
                                   const std::string& mark) {
  const Work work(profile);
  sql::Statement select("Select ");
  select.Name(profile.Field("POSSCHLUESSEL")).Sql(" from ").Name(profile.positionTable).Sql(" Where ");
  select.Name(profile.Field("POSAUFTRAGSNUMMER")).Sql(" = ").Value(static_cast<std::int64_t>(document));
  const std::string keyField = profile.Field("POSSCHLUESSEL");
  // Keys grow with the number: when the last one fits, every key of from..to is
  // "<document>/<n><mark>", and a row's key names its n by the digits between.
  if (from >= 1 && (from > to || PositionKey(document, to, mark))) {
    const std::string prefix = std::to_string(document) + "/";
    std::vector<bool> seen(from <= to ? static_cast<std::size_t>(to - from) + 1 : 0);
    work.Select(select, keyField.c_str(), [&](const std::string& key) {
      if (key.size() <= prefix.size() + mark.size() || key.compare(0, prefix.size(), prefix) != 0 ||
          key.compare(key.size() - mark.size(), mark.size(), mark) != 0)
        return;
      const std::string_view digits(key.data() + prefix.size(), key.size() - prefix.size() - mark.size());
      if (digits.size() > 9 || digits.front() == '0') return;
      long long n = 0;
      for (const char c : digits) {
        if (c < '0' || c > '9') return;
        n = n * 10 + (c - '0');
      }
      if (n >= from && n <= to) seen[static_cast<std::size_t>(n - from)] = true;
    });
    for (int n = from; n <= to; ++n)
      if (!seen[static_cast<std::size_t>(n - from)]) return n;
    return std::nullopt;
  }
  std::set<std::string> keys;
  work.Select(select, keyField.c_str(), [&](const std::string& key) { keys.insert(key); });
  for (int n = from; n <= to; ++n)
    if (keys.count(Key(document, n, mark)) == 0) return n;
  return std::nullopt;
}

void StorePosition(const Profile& profile, const std::string& key, long long document, int count, bool byTable) {
  const Work work(profile);
  InTransaction(work, [&] {
    if (byTable) {
      WriteByTable(profile, key);
    } else {
      DeleteByKey(profile, work, key);
      SetProperty("order", Named(profile.positionFile), (std::string("SchreibeNeuAus ") + profile.positionRecord).c_str());
    }
    SetCount(profile, work, document, count);
  });
}

void DeletePosition(const Profile& profile, long long document, int p, int count, const std::string& mark) {
  const Work work(profile);
  InTransaction(work, [&] {
    DeleteByKey(profile, work, Key(document, p, mark));
    for (const document::Move& move : MovesAfterDelete(p, count)) Renumber(profile, work, document, move, mark);
    SetCount(profile, work, document, count - 1);
  });
  Refresh(profile);
}

void InsertPosition(const Profile& profile, long long document, int p, int count, const std::string& mark) {
  const Work work(profile);
  InTransaction(work, [&] {
    for (const document::Move& move : MovesBeforeInsert(p, count)) Renumber(profile, work, document, move, mark);
    SetProperty("order", Named(profile.positionFile), (std::string("SchreibeNeuAus ") + profile.positionRecord).c_str());
    SetCount(profile, work, document, count + 1);
  });
  Refresh(profile);
}

}  // namespace kvmod::document
