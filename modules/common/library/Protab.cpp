// The PROTAB calls (Protab.h). Ring texts are copied into std::string at once, since a later
// service call may reuse their slot.
#include "library/Protab.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <map>
#include <random>
#include <string>
#include <thread>

namespace kvmod {
namespace {

constexpr const char* kNumberField = "protab_nummer";
constexpr const char* kCounterField = "protab_hauptzaehler";
constexpr const char* kSwitchField = "protab_einstellungen";
constexpr int kSwitchCount = 150;
// Another workstation's transaction on the same row makes the update fail at once (or, on
// SQLite, after the engine's wait): so many fresh tries before the caller hears of it.
constexpr int kNumberAttempts = 200;
// Between two tries a random pause of up to this many milliseconds, growing with the tries:
// some five seconds over all of them. Back to back, the tries were over within a fraction of a
// second, before a workstation that held the row for a moment had committed; random, so that
// two losers do not retry in step.
constexpr int kLongestRetryPauseMs = 50;

void PauseBeforeRetry(int attempt) {
  static std::minstd_rand random(std::random_device{}());
  const int longest = std::min(2 * attempt + 1, kLongestRetryPauseMs);
  std::this_thread::sleep_for(std::chrono::milliseconds(1 + static_cast<int>(random() % longest)));
}

std::string Text(const char* ring) { return ring != nullptr ? std::string(ring) : std::string(); }

// A counter beyond the numbers a program holds: no try can mend it, so none is made.
class CounterOutOfRange : public kv4::ServiceError {
public:
  explicit CounterOutOfRange(int n)
      : kv4::ServiceError("PROTAB: Z\xE4hler der Zeile " + std::to_string(n) + " au\xDF" "erhalb des Zahlenbereichs") {}
};

// A counter's stored value as a number; beyond the 32-bit range it is refused, never wrapped.
int CounterValue(double value, int n) {
  if (!(value >= INT_MIN && value <= INT_MAX)) throw CounterOutOfRange(n);
  return static_cast<int>(value);
}

// The counter of each row as the last read of this program saw it, so that a write-back
// can tell a counter the caller changed from one it only carried along.
std::map<int, int>& CountersRead() {
  static std::map<int, int> counters;
  return counters;
}

// Module code catches nothing but here: with exception capture on, a failing service would
// answer 0 and a counter could be handed out twice.
class ExceptionsRaised {
public:
  explicit ExceptionsRaised(const SystemComponent& system)
      : m_system(system), m_wasOn(system.BoolProperty("handleexceptions")) {
    if (m_wasOn) m_system.SetBoolProperty("handleexceptions", false);
  }
  ~ExceptionsRaised() {
    if (m_wasOn) m_system.SetBoolProperty("handleexceptions", true);
  }
  ExceptionsRaised(const ExceptionsRaised&) = delete;
  ExceptionsRaised& operator=(const ExceptionsRaised&) = delete;

private:
  const SystemComponent& m_system;
  bool m_wasOn;
};

}  // namespace

// The start-up opens the data files; a program that has not yet (or closed them) still reads.
void Protab::Open() const {
  if (!m_file.BoolProperty("active")) m_file.SetBoolProperty("active", true);
}

bool Protab::Sql() const {
  const std::string kind = Text(GetCharField("v_database"));
  return kind.compare(0, 3, "SQL") == 0;
}

// The table on row n by its index; true only when the row reached is row n itself. The key
// search reads the row from the table as stored, another workstation's write included, so
// the row it stood on is not read again before.
bool Protab::Position(int n) const {
  Open();
  m_file.SetIndexName("PROTAB_NUMMER");
  m_record[kNumberField].SetInt(n);
  m_file.Order("FindePassenden PROTAB_Satz");
  m_file.SetProperty("field", "PROTAB_NUMMER");
  return Text(m_file.Property("fieldtext")) == std::to_string(n);
}

void Protab::Reposition(const char* previous) const {
  m_record[kNumberField].SetText(previous);
  m_file.Order("FindePassenden PROTAB_Satz");
}

bool Protab::ReadByTable(int n) const {
  if (!Position(n)) return false;
  m_file.Order("LeseIn PROTAB_Satz");
  return true;
}

bool Protab::ReadBySql(int n) const {
  m_work.SetBoolProperty("active", false);
  m_work.SetProperty("databasename", m_file.Property("databasename"));
  m_work.SetProperty("paramname", "nr");
  m_work.SetProperty("paramvalue", std::to_string(n).c_str());
  m_work.SetProperty("sqlselect", "Select * from Protab where PROTAB_NUMMER = :nr");
  const bool found = !m_work.BoolProperty("eof");
  if (found) m_work.Order("LeseIn PROTAB_Satz");
  m_work.SetBoolProperty("active", false);
  return found;
}

bool Protab::ReadAsOwn(int n) const {
  const bool found = Sql() ? ReadBySql(n) : ReadByTable(n);
  if (found) CountersRead()[n] = m_record[kCounterField].Int();
  return found;
}

bool Protab::Read(int n) const {
  const std::string previous = Text(m_record[kNumberField].Text());
  const bool found = ReadAsOwn(n);
  if (Sql()) m_record[kNumberField].SetText(previous.c_str());
  else Reposition(previous.c_str());
  return found;
}

bool Protab::Switch(int n, int p) const {
  if (!Read(n)) return false;
  std::string switches = Text(m_record[kSwitchField].Text());
  if (switches.empty()) {
    switches.assign(kSwitchCount, 'N');
    m_record[kSwitchField].SetText(switches.c_str());
    if (!Write(n)) return false;
  }
  return p >= 1 && static_cast<std::size_t>(p) <= switches.size() && switches[p - 1] == 'J';
}

bool Protab::Write(int n) const {
  // The buffer's own fields, row n's number aside, are what goes to the row.
  const std::string previous = Text(m_record[kNumberField].Text());
  const int counter = m_record[kCounterField].Int();
  const bool found = Position(n);
  if (found) {
    const auto read = CountersRead().find(n);
    if (read == CountersRead().end() || read->second == counter) {
      m_file.SetProperty("field", "PROTAB_HAUPTZAEHLER");
      m_record[kCounterField].SetInt(CounterValue(m_file.FloatProperty("fieldvalue"), n));
    }
    m_file.Order("SchreibeAus PROTAB_Satz");
    CountersRead()[n] = m_record[kCounterField].Int();
  }
  Reposition(previous.c_str());
  return found;
}

// The values are taken from the record first: positioning sets its protab_nummer. Each field
// is written through the data file's field access, which posts it alone; the transaction
// makes them one write.
bool Protab::WriteFields(int n, const std::vector<std::string>& fields) const {
  const ExceptionsRaised raised(m_system);
  const std::string previous = Text(m_record[kNumberField].Text());
  std::vector<std::string> values;
  for (const std::string& field : fields) values.push_back(Text(m_record[field.c_str()].Text()));
  Open();
  const std::string alias = Text(m_file.Property("databasename"));
  m_system.Order(("StarteTransaktion " + alias + " tiReadCommitted").c_str());
  bool found = false;
  try {
    found = Position(n);
    for (std::size_t i = 0; found && i < fields.size(); ++i) {
      m_file.SetProperty("field", fields[i].c_str());
      m_file.SetProperty("fieldtext", values[i].c_str());
    }
    m_system.Order(("Commit " + alias).c_str());
  } catch (const kv4::ServiceError&) {
    m_system.Order(("Rollback " + alias).c_str());
    throw;
  }
  Reposition(previous.c_str());
  return found;
}

// One try: true with the number, false after a failure the next try may not meet (the
// transaction is rolled back); missing set when the row is not there.
int Protab::TakeNumber(int n, bool& missing) const {
  Open();  // the transaction needs the alias connected
  const std::string alias = Text(m_file.Property("databasename"));
  m_system.Order(("StarteTransaktion " + alias + " tiReadCommitted").c_str());
  try {
    const int number = CountUp(alias, n, missing);
    m_system.Order(((missing ? "Rollback " : "Commit ") + alias).c_str());
    return number;
  } catch (const kv4::ServiceError&) {
    m_system.Order(("Rollback " + alias).c_str());
    throw;
  }
}

// The counter of row n up by one inside the transaction that stands open on alias: the
// counter before, or 0 with missing set when there is no row n.
int Protab::CountUp(const std::string& alias, int n, bool& missing) const {
  const std::string row = std::to_string(n);
  try {
    m_query.SetProperty("databasename", alias.c_str());
    m_query.SetProperty("paramname", "nr");
    m_query.SetProperty("paramvalue", row.c_str());
    // A counter never set hands out 1: nothing was handed out from it before.
    m_query.SetProperty("sqlexec", "Update PROTAB SET PROTAB_HAUPTZAEHLER = COALESCE(PROTAB_HAUPTZAEHLER, 1) + 1 "
                                   "Where PROTAB_NUMMER = :nr");
    m_work.SetBoolProperty("active", false);
    m_work.SetProperty("databasename", alias.c_str());
    m_work.SetProperty("paramname", "nr");
    m_work.SetProperty("paramvalue", row.c_str());
    m_work.SetProperty("sqlselect", "Select PROTAB_HAUPTZAEHLER from PROTAB Where PROTAB_NUMMER = :nr");
    missing = m_work.BoolProperty("eof");
    int number = 0;  // the counter before this update
    if (!missing) {
      m_work.SetProperty("field", "PROTAB_HAUPTZAEHLER");
      number = CounterValue(m_work.FloatProperty("fieldvalue") - 1, n);
    }
    m_work.SetBoolProperty("active", false);
    return number;
  } catch (const kv4::ServiceError&) {
    m_work.SetBoolProperty("active", false);
    throw;
  }
}

int Protab::NextNumberInTransaction(int n) const {
  Open();
  const std::string alias = Text(m_file.Property("databasename"));
  // Before the next try the caller's transaction is begun afresh: the failed one may hold
  // nothing the next would meet. The number is its first step, so nothing else is lost.
  const auto again = [&] {
    m_system.Order(("Rollback " + alias).c_str());
    m_system.Order(("StarteTransaktion " + alias + " tiReadCommitted").c_str());
  };
  return Retried(n, [&](bool& missing) {
    try {
      return CountUp(alias, n, missing);
    } catch (const kv4::ServiceError&) {
      again();
      throw;
    }
  });
}

// Each try of take in a fresh transaction until one gets through; a missing row ends it.
template <class Take>
int Protab::Retried(int n, Take take) const {
  const ExceptionsRaised raised(m_system);
  std::string last;
  for (int attempt = 0; attempt < kNumberAttempts; ++attempt) {
    bool missing = false;
    try {
      const int number = take(missing);
      if (missing) break;
      return number;
    } catch (const CounterOutOfRange&) {
      throw;
    } catch (const kv4::ServiceError& e) {
      last = e.what();
    }
    if (attempt + 1 < kNumberAttempts) PauseBeforeRetry(attempt);
  }
  const std::string row = std::to_string(n);
  if (last.empty()) throw kv4::ServiceError("PROTAB: Zeile " + row + " fehlt, keine Nummer vergeben");
  throw kv4::ServiceError("PROTAB: Zähler der Zeile " + row + " nicht erhältlich (" + last + ")");
}

int Protab::NextNumber(int n) const {
  return Retried(n, [&](bool& missing) { return TakeNumber(n, missing); });
}

// The first update takes the row for this transaction (the write lock on SQLite, the row on
// the server), so the counter read after it is no other workstation's any more.
int Protab::TakeFromBlock(int n, const std::string& field, int first, int last, int count, bool& missing) const {
  Open();
  const std::string alias = Text(m_file.Property("databasename"));
  const std::string row = std::to_string(n);
  m_system.Order(("StarteTransaktion " + alias + " tiReadCommitted").c_str());
  try {
    m_query.SetProperty("databasename", alias.c_str());
    m_query.SetProperty("paramname", "nr");
    m_query.SetProperty("paramvalue", row.c_str());
    m_query.SetProperty("sqlexec", ("Update PROTAB SET " + field + " = " + field + " Where PROTAB_NUMMER = :nr").c_str());
    m_work.SetBoolProperty("active", false);
    m_work.SetProperty("databasename", alias.c_str());
    m_work.SetProperty("paramname", "nr");
    m_work.SetProperty("paramvalue", row.c_str());
    m_work.SetProperty("sqlselect", ("Select " + field + " from PROTAB Where PROTAB_NUMMER = :nr").c_str());
    missing = m_work.BoolProperty("eof");
    double counter = 0;
    if (!missing) {
      m_work.SetProperty("field", field.c_str());
      counter = CounterValue(m_work.FloatProperty("fieldvalue"), n);
    }
    m_work.SetBoolProperty("active", false);
    if (missing) {
      m_system.Order(("Rollback " + alias).c_str());
      return 0;
    }
    int next = counter < first - 1.0 || counter > last ? first : static_cast<int>(counter) + 1;
    if (count < 1 || next > last - (count - 1)) next = 0;
    if (next != 0)
      m_query.SetProperty("sqlexec", ("Update PROTAB SET " + field + " = " + std::to_string(next + count - 1) +
                                      " Where PROTAB_NUMMER = :nr").c_str());
    m_system.Order(("Commit " + alias).c_str());
    return next;
  } catch (const kv4::ServiceError&) {
    m_work.SetBoolProperty("active", false);
    m_system.Order(("Rollback " + alias).c_str());
    throw;
  }
}

int Protab::NextNumberInBlock(int n, const char* field, int first, int last, int count) const {
  const std::string name = field;
  return Retried(n, [&](bool& missing) { return TakeFromBlock(n, name, first, last, count, missing); });
}

}  // namespace kvmod
