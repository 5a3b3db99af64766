// The accounting posting and the cash-book records of an order document (Postings.h): the two
// procedures in the order of their steps, then the writes they hold.
#include "library/postings/Postings.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "library/DataFiles.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/Protab.h"
#include "library/ProtabRow.h"
#include "library/Transaction.h"
#include "library/postings/PostingRules.h"
#include "sdk/Sql.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvlib::postings {

namespace {

constexpr int kCashRow = 18;

// Every posting of the document number, "EB" and "GB".
struct RemoveAll {
  std::int64_t document = 0;
};
struct RemoveKey {
  std::string key;
};
// Fibu_Satz as fa_fibu_schreiben filled it, replacing a posting of its key.
struct PostRecord {};
struct CashRecord {
  std::string key, month, date, text;
  long long number = 0;
  double amount = 0, vat = 0;
};
using Write = std::variant<RemoveAll, RemoveKey, PostRecord, CashRecord>;
using Plan = std::vector<Write>;

Plan* g_held = nullptr;
bool g_inRun = false;
// The key suffixes of a document's postings (PostingOf).
constexpr const char* kKeySuffixes[] = {"EB", "GB"};
// The fields of the four VAT keys, named once instead of put together at each posting.
constexpr const char* kStoredAmounts[] = {"FI_D_BETRAG0", "FI_D_BETRAG1", "FI_D_BETRAG2", "FI_D_BETRAG3"};
constexpr const char* kAmounts[] = {"fi_d_betrag0", "fi_d_betrag1", "fi_d_betrag2", "fi_d_betrag3"};
constexpr const char* kDeductions[] = {"fi_d_skontoabzug0", "fi_d_skontoabzug1", "fi_d_skontoabzug2",
                                       "fi_d_skontoabzug3"};
constexpr const char* kCounterAccounts[] = {"fi_d_gegenkonto0", "fi_d_gegenkonto1", "fi_d_gegenkonto2",
                                            "fi_d_gegenkonto3"};
constexpr const char* kHeaderAccounts[] = {"fa_d_fibukonto0", "fa_d_fibukonto1", "fa_d_fibukonto2",
                                           "fa_d_fibukonto3"};

// A posting as stored: whether accounting took it over, and its four amounts.
struct StoredPosting {
  bool transferred = false;
  double amount[4] = {};
};

// A run's postings read up front: each key asked, with its row or none. A key the run writes
// or removes is asked again.
// Looked up by each posting: thousands of keys of a run are found by their hash.
using Expected = std::unordered_map<std::string, std::optional<StoredPosting>>;
Expected g_expected;

void Forget(const std::string& key) { g_expected.erase(key); }


std::string Text(const char* ring) { return kvlib::TextOf(ring); }
std::string Var(const char* name) { return Text(GetCharField(name)); }
std::int64_t Number() { return static_cast<std::int64_t>(GetFloatField("fa_d_nummer")); }
double Cents(double value) {
  SetFloatField("v_rundung", value);
  Call(gl_zahlrunden);
  return GetFloatField("v_rundung");
}
void SetText(const char* field, const std::string& text, std::size_t length) {
  SetCharField(field, text.substr(0, length).c_str());
}

// A statement on FI_DATEI's database through SQL_Suchdatei.
void ExecOnPostings(const sql::Statement& statement) {
  kvlib::SQL_Suchdatei.SetBoolProperty("active", false);
  kvlib::SQL_Suchdatei.SetProperty("databasename", kvlib::Fibu_Datei.Property("databasename"));
  kvlib::SQL_Suchdatei.SetProperty("sqlexec", statement.c_str());
}

void Run(const RemoveAll& r) {
  for (const char* suffix : kKeySuffixes) Forget(std::to_string(r.document) + suffix);
  sql::Statement s("Delete from FI_DATEI where FI_D_BELEGNUMMER = ");
  s.Value(r.document);
  ExecOnPostings(s);
}

void Run(const RemoveKey& r) {
  Forget(r.key);
  sql::Statement s("Delete from FI_DATEI where FI_D_SCHLUESSEL = ");
  s.Value(r.key);
  ExecOnPostings(s);
}

// Any mode but the key's appends (Handles.h).
constexpr const char* kAppend = "";

// A key the run read up front and found nowhere is appended as it stands: the write by key
// would search the table for it once more, the largest part of a posting's write.
// Either way the key is asked again after the write.
bool TakeKnownAbsent(const std::string& key) {
  const auto known = g_expected.find(key);
  if (known == g_expected.end()) return false;
  const bool absent = g_inRun && !known->second;
  g_expected.erase(known);
  return absent;
}

void Run(const PostRecord&) {
  const std::string key = Text(kvlib::Fibu_Satz["fi_d_schluessel"].Text());
  const bool absent = TakeKnownAbsent(key);
  EnsureActive(kvlib::Fibu_Datei);
  kvlib::Fibu_Datei.SetIndexName("FI_D_SCHLUESSEL");
  kvlib::Fibu_Datei.Write(kvlib::Fibu_Satz, absent ? kAppend : kByKey);
}

void Run(const CashRecord& c) {
  const Record& row = kvlib::Kassen_Satz;
  row.Order("L\xF6scheFeldInhalte");
  row["ka_d_belegschluessel"].SetText(c.key.c_str());
  row["ka_d_kassenmonat"].SetText(c.month.c_str());
  row["ka_d_belegnummer"].SetFloat(static_cast<double>(c.number));
  row["ka_d_betrag"].SetFloat(c.amount);
  row["ka_d_mwst"].SetFloat(c.vat);
  row["ka_d_datum"].SetText(c.date.c_str());
  row["ka_d_belegtext"].SetText(c.text.c_str());
  row["ka_d_belegtyp"].SetText("E");
  kvlib::Kassen_Datei.SetIndexName("KA_D_Belegschluessel");
  kvlib::Kassen_Datei.Order("SchreibeNeuAus Kassen_Satz");
  sql::Statement month("Update KA_DATEI SET KA_D_BELEGNUMMER = ");
  month.Value(static_cast<std::int64_t>(c.number)).Sql(" where KA_D_BELEGSCHLUESSEL = ").Value(MonthKey(c.month));
  kvlib::SQL_UpdateDatei.SetBoolProperty("active", false);
  kvlib::SQL_UpdateDatei.SetProperty("databasename", kvlib::Kassen_Datei.Property("databasename"));
  kvlib::SQL_UpdateDatei.SetProperty("sqlexec", month.c_str());
}

void OpenCashBook() {
  kvlib::Kassen_Datei.SetBoolProperty("active", false);
  kvlib::Kassen_Datei.SetProperty("databasename", GetCharField("v_alias_s_name"));
  kvlib::Kassen_Datei.SetBoolProperty("active", true);
}

void WritePlan(const Plan& plan, const std::string& openAlias) {
  if (plan.empty()) return;
  bool cash = false;
  for (const Write& w : plan) cash = cash || std::holds_alternative<CashRecord>(w);
  if (cash) OpenCashBook();
  // The open transaction's alias is not opened again.
  std::vector<std::string> aliases;
  for (std::string alias : {Text(kvlib::Fibu_Datei.Property("databasename")), cash ? Var("v_alias_s_name") : ""})
    if (!alias.empty() && alias != openAlias) aliases.push_back(alias);
  auto steps = [&] {
    for (const Write& w : plan) std::visit([](const auto& write) { Run(write); }, w);
  };
  InTransactions(aliases, steps);
  if (cash) kvlib::Kassen_Datei.SetBoolProperty("active", false);
}

// The writes of a procedure: held by the standing save, or written at its end.
class Scope {
public:
  Scope() : m_own(g_held == nullptr) {
    if (m_own) g_held = &m_plan;
  }
  ~Scope() {
    if (m_own) g_held = nullptr;
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  void Add(Write w) const { g_held->push_back(std::move(w)); }
  void Done() {
    if (!m_own) return;
    g_held = nullptr;
    m_own = false;
    WritePlan(m_plan, "");
  }

private:
  bool m_own;
  Plan m_plan;
};

// The fields of the posting SQL_Suchdatei stands on.
StoredPosting StoredRow() {
  StoredPosting stored;
  kvlib::SQL_Suchdatei.SetProperty("field", "FI_D_BUCHUNGUEBERNOMMEN");
  stored.transferred = Text(kvlib::SQL_Suchdatei.Property("fieldtext")) == "J";
  for (int k = 0; k < 4; ++k) {
    kvlib::SQL_Suchdatei.SetProperty("field", kStoredAmounts[k]);
    stored.amount[k] = kvlib::SQL_Suchdatei.FloatProperty("fieldvalue");
  }
  return stored;
}

std::optional<StoredPosting> Stored(const std::string& key) {
  if (g_inRun)
    if (const auto known = g_expected.find(key); known != g_expected.end()) return known->second;
  sql::Statement select("Select FI_D_BUCHUNGUEBERNOMMEN, FI_D_BETRAG0, FI_D_BETRAG1, FI_D_BETRAG2, FI_D_BETRAG3 "
                        "from FI_DATEI where FI_D_SCHLUESSEL = ");
  select.Value(key);
  kvlib::SQL_Suchdatei.SetBoolProperty("active", false);
  kvlib::SQL_Suchdatei.SetProperty("databasename", kvlib::Fibu_Datei.Property("databasename"));
  kvlib::SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
  std::optional<StoredPosting> stored;
  if (!kvlib::SQL_Suchdatei.BoolProperty("eof")) stored = StoredRow();
  kvlib::SQL_Suchdatei.SetBoolProperty("active", false);
  return stored;
}

const char* const kAccountMessages[] = {
    "Sie haben keine Fibukontonummer f\xFCr dem Mwst-Satz 0 eingegeben. Die Rechnung wurde nicht gebucht, daher evtl. "
    "neu aufrufen und auf der Zusatz-Datenseite die Fibukonten nachtragen und erneut speichern !",
    "Sie haben keine Fibukontonummer f\xFCr dem Mwst-Satz 1 eingegeben. Die Rechnung wurde nicht gebucht, daher evtl. "
    "neu aufrufen und auf der Zusatz-Datenseite die Fibukonten nachtragen und erneut speichern !",
    "Sie haben keine Fibukontonummer f\xFCr dem Mwst-Satz 2 eingegeben. Die Rechnung wurde nicht gebucht, daher evtl. "
    "neu aufrufen und auf der Zusatz-Datenseite die Fibukonten nachtragen und erneut speichern !",
    "Sie haben keine Fibukontonummer f\xFCr dem Mwst-Satz 3 eingegeben. Die Rechnung wurde nicht gebucht, daher evtl. "
    "neu aufrufen und auf der Zusatz-Datenseite die Fibukonten nachtragen und erneut speichern !"};

bool CashBookChosen() {
  kv4::Component* button = kvlib::ProgramComponent("fa_b_kassenbuchung");
  return button != nullptr && GetBoolProperty("visible", button) == 1 &&
         Text(GetProperty("caption", button)) == "wird gebucht";
}

// What every posting of a run asks alike, asked at its first one: nothing a run posts with
// changes the card's cash-book button or the settings letters.
struct RunAnswers {
  bool cashBook = false;
  bool paymentsLeft = false;  // settings letter 65: payments are not posted
};
std::optional<RunAnswers> g_runAnswers;

RunAnswers Answers() {
  if (!g_inRun) return {CashBookChosen(), SettingsLetter(65)};
  if (!g_runAnswers) g_runAnswers = RunAnswers{CashBookChosen(), SettingsLetter(65)};
  return *g_runAnswers;
}

// Shown unless it stands already: a run posting many documents would process the waiting
// messages, a repaint of every window, at each of them.
void ShowPostingNotice() {
  constexpr const char* kNotice = " Erstelle/korrigiere Fibudaten... ";
  if (kvlib::GL_NA_Fenster.BoolProperty("visible") && Text(kvlib::GL_NA_Fenster.GL_NA_Text.Property("caption")) == kNotice)
    return;
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(kNotice);
  Call(gl_na_fenster_zeigen);
}

void Decide(const Scope& scope) {
  const std::string accounting = Var("protab_text10");
  if (accounting.empty() || accounting == "Keine Finanzbuchhaltung") return;
  const std::string kindText = Var("fa_d_formulartyp");
  if (LeavesPostingAlone(kindText)) return;
  const std::int64_t number = Number();
  const std::string numberText = std::to_string(number);
  if (NeverPosted(kindText) || Var("fa_d_gebucht") == "N") {
    if (NeverPosted(kindText)) SetCharField("fa_d_gebucht", "U");
    return scope.Add(RemoveAll{number});
  }
  const RunAnswers answers = Answers();
  if (answers.cashBook) {
    Call(fa_kasse_schreiben);
    if (Var("fa_d_gebucht") != "N") return;  // refused, with its message
    return scope.Add(RemoveAll{number});
  }
  const int kind = GetIntField("fa_d_formularnr");
  if (kind == 17) {
    const std::string key = numberText + "EB";
    SetCharField("fi_d_schluessel", key.c_str());
    const std::optional<StoredPosting> stored = Stored(key);
    SetCharField("fi_d_schluessel", "");
    if (stored && !stored->transferred) {
      SetCharField("fa_d_gebucht", "U");
      return scope.Add(RemoveKey{key});
    }
    if (SettingsLetter(51))
      return kvlib::Message(
          "ACHTUNG !  Dieser Vorgang ist bereits in der FIBU gebucht worden. Sie m\xFCssen diese Stonrnierung manuell (in "
          "Papier) der Buchhaltung mitteilen !!!!");
  }
  if (IsPayment(kind) && answers.paymentsLeft) return;

  ShowPostingNotice();
  const PostingKind posting = PostingOf(kind);
  const std::string key = numberText + posting.keySuffix;
  SetCharField("fi_d_buchungsart", posting.bookingKind);
  SetIntField("fi_d_fibukontobank", 0);
  SetCharField("fi_d_schluessel", key.c_str());
  const int account = GetIntField("fa_d_fibukonto_kunde");
  SetIntField("fi_d_kontonummer", account != 0 ? account : GetIntField("fa_d_kundennummer"));
  SetFloatField("fi_d_belegnummer", static_cast<double>(number));
  SetCharField("fi_d_sollhaben", posting.side);
  SetText("fi_d_buchungstext", posting.textPrefix + Var("fa_d_name"), 30);
  if (IsPayment(kind)) {
    const int bank = GetIntField("fa_d_fibukontobank");
    if (bank == 0)
      return kvlib::Message(
          "Sie haben keine Fibukontonummer der Bank eingegeben, auf die die Kundenzahlung geflossen ist. Rechnung wurde "
          "nicht gebucht, daher evtl. neu aufrufen und in den internen Informationen das Fibukonto der Bank nachtragen "
          "und erneut speichern !");
    SetIntField("fi_d_fibukontobank", bank);
  }
  SetCharField("fi_d_belegdatum", GetCharField("fa_d_datum"));
  SetCharField("fi_d_steuerschluessel", "");
  SetText("fi_d_identnummer", Var("fa_d_identnr"), 15);
  SetCharField("fi_d_kreditordebitor", "D");
  SetText("fi_d_waehrung", Var("v_landeswaehrung"), 10);
  SetFloatField("fi_d_waehrungskurs", 1);
  int counterAccount[4];
  for (int k = 0; k < 4; ++k) {
    counterAccount[k] = GetIntField(kHeaderAccounts[k]);
    SetIntField(kCounterAccounts[k], counterAccount[k]);
  }
  SetText("fi_d_suchkode", Var("fa_d_suchkode"), 8);
  SetText("fi_d_name1", Var("fa_d_name"), 35);
  SetText("fi_d_name2", Var("fa_d_abteilung"), 35);
  SetText("fi_d_strasse", Var("fa_d_strasse"), 35);
  SetText("fi_d_plz", Var("fa_d_plz"), 9);
  SetText("fi_d_ort", Var("fa_d_ort"), 35);
  SetCharField("fi_d_abrechnungsnummer", "");

  const double rate = GetFloatField("fa_d_waehrungskurs");
  double amount[4];
  for (int k = 0; k < 4; ++k) {
    amount[k] = GetFloatField(kAmounts[k]);
    if (rate != 1) amount[k] = Cents(amount[k] * rate);
    SetFloatField(kAmounts[k], amount[k]);
  }
  for (int k = 0; k < 4; ++k)
    if (amount[k] != 0 && counterAccount[k] == 0)
      return kvlib::Message(kAccountMessages[k]);
  const bool deducted = GetFloatField("fa_d_skontoabzug") != 0;
  for (int k = 0; k < 4; ++k) {
    const double discount = GetFloatField(kDeductions[k]);
    SetFloatField(kDeductions[k], !deducted ? 0 : rate != 1 ? Cents(discount * rate) : discount);
  }
  if (const std::optional<StoredPosting> stored = Stored(key); stored && stored->transferred) {
    // Accounting has it: the row stays, and a change of the amounts is said, not lost silently.
    bool differs = false;
    for (int k = 0; k < 4; ++k) differs = differs || std::fabs(stored->amount[k] - amount[k]) >= 0.005;
    if (differs)
      kvlib::Message(" Achtung: die Buchung ist bereits an die FIBU \xFC" "bergeben, die Betr\xE4ge wurden nicht "
                     "ge\xE4ndert....");
    return;
  }
  SetCharField("fa_d_gebucht", "G");
  SetCharField("fi_d_buchunguebernommen", "N");
  scope.Add(PostRecord{});
}

// The cash-book records, one per VAT key with an amount; false, with the message shown and
// nothing drawn, when they cannot be written under keys of their own.
bool DecideCash(const Scope& scope) {
  const double rate = GetFloatField("fa_d_waehrungskurs");
  struct Amount {
    int vatKey;
    double value;
  };
  std::vector<Amount> amounts;
  for (int k = 0; k < 4; ++k) {
    double value = GetFloatField(kAmounts[k]);
    if (rate != 1) value = Cents(value * rate);
    SetFloatField(kAmounts[k], value);
    if (value != 0) amounts.push_back({k, value});
  }
  if (amounts.empty()) return true;
  std::string month;
  long long counter = 0;
  {
    kvlib::ProtabVisit visit;
    if (!visit.Position(kCashRow)) {
      kvlib::Message("Die Zeile 18 (Kassenbuch) der Programmsteuertabelle fehlt, die Rechnung wurde nicht in das "
                     "Kassenbuch \xFC" "bergeben....");
      return false;
    }
    month = visit.Text("PROTAB_TEXT1");
    counter = static_cast<long long>(visit.Value("PROTAB_HAUPTZAEHLER"));
  }
  while (!month.empty() && month.back() == ' ') month.pop_back();
  if (month.empty()) {
    kvlib::Message("Im Kassenbuch ist kein Kassenmonat eingestellt, die Rechnung wurde nicht in das Kassenbuch "
                   "\xFC" "bergeben....");
    return false;
  }
  // The first receipt key of these numbers that the cash book holds already.
  const auto taken = [&](const std::vector<long long>& numbers) -> std::optional<std::string> {
    for (long long n : numbers) {
      const std::string key = ReceiptKey(month, n);
      sql::Statement select("Select KA_D_BELEGSCHLUESSEL from KA_DATEI where KA_D_BELEGSCHLUESSEL = ");
      select.Value(key);
      kvlib::SQL_Suchdatei.SetBoolProperty("active", false);
      kvlib::SQL_Suchdatei.SetProperty("databasename", GetCharField("v_alias_s_name"));
      kvlib::SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
      const bool exists = !kvlib::SQL_Suchdatei.BoolProperty("eof");
      kvlib::SQL_Suchdatei.SetBoolProperty("active", false);
      if (exists) return key;
    }
    return std::nullopt;
  };
  const auto refused = [](const std::string& key) {
    kvlib::Message("Der Kassenbeleg " + key + " ist im Kassenbuch schon vorhanden, die Rechnung wurde nicht in das "
                   "Kassenbuch \xFC" "bergeben....");
    return false;
  };
  std::vector<long long> expected;
  for (std::size_t i = 0; i < amounts.size(); ++i) expected.push_back(counter + static_cast<long long>(i));
  if (const auto key = taken(expected)) return refused(*key);
  std::vector<long long> numbers;
  for (std::size_t i = 0; i < amounts.size(); ++i) numbers.push_back(kvlib::LibraryProtab().NextNumber(kCashRow));
  // Another workstation drew in between: the keys of the numbers drawn are checked as well.
  if (numbers != expected)
    if (const auto key = taken(numbers)) return refused(*key);

  const std::string date = Var("fa_d_datum");
  const std::string text = ("RE " + std::to_string(Number()) + " " + Var("fa_d_name")).substr(0, 50);
  const char* const vatFields[] = {nullptr, "fa_d_mwst1", "fa_d_mwst2", "fa_d_mwst3"};
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    const int k = amounts[i].vatKey;
    scope.Add(CashRecord{ReceiptKey(month, numbers[i]), month, date, text, numbers[i], amounts[i].value,
                         k == 0 ? 0.0 : GetFloatField(vatFields[k])});
  }
  SetCharField("ka_d_belegtyp", "E");
  SetCharField("ka_d_datum", date.c_str());
  SetCharField("ka_d_belegtext", text.c_str());
  return true;
}

}  // namespace


HeldPostings::HeldPostings() : m_own(g_held == nullptr) {
  if (m_own) g_held = new Plan;
}

HeldPostings::~HeldPostings() {
  if (!m_own) return;
  delete g_held;
  g_held = nullptr;
}

void HeldPostings::Write(const std::string& openAlias) {
  if (!m_own) return;
  m_own = false;
  struct Owned {
    Plan* plan;
    ~Owned() { delete plan; }
  } owned{g_held};
  g_held = nullptr;
  WritePlan(*owned.plan, openAlias);
}

PostingRun::PostingRun() : m_own(!g_inRun) {
  if (m_own) g_runAnswers.reset();
  g_inRun = true;
}

PostingRun::~PostingRun() {
  if (!m_own) return;
  g_inRun = false;
  g_expected.clear();
  g_runAnswers.reset();
  kvlib::GL_NA_Fenster.SetVisible(false);
}

namespace {

// A run of at least this many consecutive documents of one number of digits is asked by the
// bounds of its keys: the keys of such numbers with one suffix lie between the first and the
// last in the order of any text comparison, and a key listed costs the statement's preparation
// a value of its own. Other keys between the bounds (another suffix, a longer number) are read
// and passed over.
constexpr std::size_t kShortestRange = 16;
constexpr std::size_t kPerStatement = 500;

std::size_t Digits(long long n) {
  std::size_t digits = 1;
  for (; n >= 10 || n <= -10; n /= 10) ++digits;
  return digits;
}

// The postings of one statement's keys into g_expected: each key asked, with its first row or
// none, as the statement of the one key would give it.
void ReadExpected(sql::Statement& select, const std::vector<std::string>& keys) {
  Expected found;
  for (const std::string& key : keys) found.emplace(key, std::nullopt);
  kvlib::SQL_Suchdatei.SetBoolProperty("active", false);
  kvlib::SQL_Suchdatei.SetProperty("databasename", kvlib::Fibu_Datei.Property("databasename"));
  kvlib::SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
  while (!kvlib::SQL_Suchdatei.BoolProperty("eof")) {
    kvlib::SQL_Suchdatei.SetProperty("field", "FI_D_SCHLUESSEL");
    if (auto slot = found.find(Text(kvlib::SQL_Suchdatei.Property("fieldtext"))); slot != found.end() && !slot->second)
      slot->second = StoredRow();
    kvlib::SQL_Suchdatei.Order("N\xE4" "chster");
  }
  kvlib::SQL_Suchdatei.SetBoolProperty("active", false);
  g_expected.merge(found);
}

}  // namespace

void PostingRun::Expect(const std::vector<long long>& documents, int formNumber) const {
  const char* const suffix = PostingOf(formNumber).keySuffix;
  const auto key = [&](long long n) { return std::to_string(n) + suffix; };
  const std::vector<long long> sorted = sql::SortedOnce(documents);
  // Keys of numbers of one length, none negative, stand in their numbers' order.
  const auto joins = [](long long last, long long next) {
    return last >= 0 && next == last + 1 && Digits(next) == Digits(last);
  };
  const std::span<const long long> numbers(sorted);
  for (const auto& section : sql::NumberSections(numbers, kShortestRange, kPerStatement, joins)) {
    std::vector<std::string> keys;
    for (const long long n : section.numbers) keys.push_back(key(n));
    sql::Statement select("Select FI_D_SCHLUESSEL, FI_D_BUCHUNGUEBERNOMMEN, FI_D_BETRAG0, FI_D_BETRAG1, FI_D_BETRAG2, "
                          "FI_D_BETRAG3 from FI_DATEI where FI_D_SCHLUESSEL");
    if (section.range) {
      select.Sql(" between ").Value(keys.front()).Sql(" and ").Value(keys.back());
    } else {
      select.Sql(" in (");
      for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) select.Sql(", ");
        select.Value(keys[i]);
      }
      select.Sql(")");
    }
    ReadExpected(select, keys);
  }
}

namespace {


int FibuSchreiben() {
  Scope scope;
  Decide(scope);
  if (!g_inRun) kvlib::GL_NA_Fenster.SetVisible(false);
  scope.Done();
  return 0;
}

int KasseSchreiben() {
  Scope scope;
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(" \xD6" "ffne Kassendatei, bitte warten.... ");
  Call(gl_na_fenster_zeigen);
  kvlib::GL_NA_Fenster.SetVisible(false);
  if (DecideCash(scope)) SetCharField("fa_d_gebucht", "N");
  scope.Done();
  return 0;
}

}  // namespace
}  // namespace kvlib::postings

KV_PROCEDURE(fa_fibu_schreiben) { return kvlib::postings::FibuSchreiben(); }
KV_PROCEDURE(fa_kasse_schreiben) { return kvlib::postings::KasseSchreiben(); }
