// The internal mail's timer check and the credit check against the raw work of the engine, in
// the same iteration (PairedPhases.h):
// - the timer check over 50,000 note cards (an index on owner and read flag): the mail rules'
//   statement run in a data file without a table, as every card's timer runs it, and its end
//   asked, against the same statement through a plain cursor;
// - the credit check of a customer with 2,000 open documents among 20,000: the rules'
//   statement read row by row into the open documents and added up by the credit rules,
//   against the raw select of the same rows and their sum.
// SQLite, and Firebird when the test server is reachable (BenchAlias.h).
#include <benchmark/benchmark.h>

#include "data/DataFile.h"
#include "db/QueryCursor.h"
#include "db/Session.h"
#include "library/credit/CreditRules.h"
#include "library/mail/MailRules.h"
#include "vcl/Strings.h"

#include "EngineSetup.h"
#include "KeptSetup.h"
#include "PairedPhases.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

constexpr int kCards = 50000;
constexpr int kUsers = 50;
constexpr int kDocuments = 20000;
constexpr int kCustomers = 10;  // 2,000 open documents each
// Owners are stored as i % kUsers and customers as i % kCustomers, so these two must stay below 50
// and 10 to match rows at all. RawFinds and RawSum carry the same numbers as literals, 7 and 3, in
// their SQL; a change here has to be made there too, or the two sides measure different rows.
constexpr int kUser = 7;
constexpr int kCustomer = 3;

// Both tables are filled here whichever benchmark asks first, so either one can run alone. The
// unnamed int is the size KeptSetup hands on; there is one size only, and SetupFor passes 0.
struct MailCreditSetup : kvbench::EngineSetup {
  MailCreditSetup(const std::string& driver, int) : EngineSetup(driver, "mail_credit_bench") {
    db::Database& database = session->OpenDatabase("BENCH");
    db::TableDef cards;
    cards.name = "NZ_DATEI";
    cards.fields = {{"NZ_D_KARTENNAME", db::ftString, 30}, {"NZ_D_GRUPPE", db::ftString, 30},
                    {"NZ_D_INHABER", db::ftInteger},       {"NZ_D_WIEDERVORLAGE", db::ftDate},
                    {"NZ_D_GELESEN_JN", db::ftString, 1},  {"NZ_D_TEXT", db::ftString, 200}};
    db::IndexDef byName;
    byName.primary = byName.unique = true;
    byName.fields = {"NZ_D_KARTENNAME"};
    db::IndexDef byOwner;
    byOwner.name = "NZ_INHABER_GELESEN";
    // With the owner first and the read flag second, a search for both values can go straight to a
    // user's single unread card instead of through all 1,000 of his cards.
    byOwner.fields = {"NZ_D_INHABER", "NZ_D_GELESEN_JN"};
    cards.indexes = {byName, byOwner};
    database.CreateTable(cards);
    db::TableDef documents;
    documents.name = "FA_DATEI";
    documents.fields = {{"FA_D_NUMMER", db::ftInteger},          {"FA_D_KUNDENNUMMER", db::ftInteger},
                        {"FA_D_FORMULARGRUPPE", db::ftInteger},  {"FA_D_SUMME", db::ftFloat},
                        {"FA_D_AKONTOZAHLUNG", db::ftFloat},     {"FA_D_ZAHLUNGSBEDINGUNGEN", db::ftString, 100},
                        {"FA_D_STATUSVORGANG", db::ftString, 30}, {"FA_D_CODE3", db::ftInteger}};
    // No index is defined on this table, so finding one customer's 2,000 documents means going
    // through all 20,000, for the check and the raw select alike.
    database.CreateTable(documents);
    // Every user's cards read but one urgent card of each.
    if (alias.OnServer())
      alias.ExecuteOnServer("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(kCards) +
                            ") DO BEGIN INSERT INTO NZ_DATEI (NZ_D_KARTENNAME, NZ_D_GRUPPE, NZ_D_INHABER, "
                            "NZ_D_GELESEN_JN, NZ_D_TEXT) VALUES ('KARTE ' || :I, 'KUNDEN', MOD(:I, " +
                            std::to_string(kUsers) + "), IIF(:I < " + std::to_string(kUsers) +
                            ", 'N', 'J'), 'Notiz'); I = I + 1; END END");
    database.StartTransaction(db::Isolation::ReadCommitted);
    // On the server the block above has already written the cards, so the condition ends this loop
    // before its first pass. Elsewhere cards 0 to 49 get 'N', one per owner because i % 50 is then
    // i itself: user 7's unread card is "KARTE 7".
    for (int i = 0; i < kCards && !alias.OnServer(); ++i)
      database.ExecSql("INSERT INTO NZ_DATEI (NZ_D_KARTENNAME, NZ_D_GRUPPE, NZ_D_INHABER, NZ_D_GELESEN_JN, NZ_D_TEXT) "
                       "VALUES (?, 'KUNDEN', ?, ?, 'Notiz')",
                       {db::Value::Text("KARTE " + std::to_string(i)), db::Value::Int(i % kUsers),
                        db::Value::Text(i < kUsers ? "N" : "J")});
    // Runs for both drivers. The insert names no columns, so the values must keep the order of
    // documents.fields. Customer 3 gets i = 3, 13, 23 and so on, all odd and therefore form group
    // 2, which passes the raw select's "< 3".
    for (int i = 0; i < kDocuments; ++i)
      database.ExecSql("INSERT INTO FA_DATEI VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                       {db::Value::Int(i + 1), db::Value::Int(i % kCustomers), db::Value::Int(1 + i % 2),
                        db::Value::Float(100 + i % 50), db::Value::Float(i % 7 == 0 ? 20 : 0),
                        db::Value::Text(i % 11 == 0 ? "nur gegen Vorkasse" : "30 Tage netto"),
                        db::Value::Text(i % 13 == 0 ? "Reklamation" : ""), db::Value::Int(i % 17 == 0 ? 55 : 0)});
    database.Commit();
    Attach();
    auto* defs = new vcl::TComponent(root.get());
    defs->SetName("Definitionen");
    file = new kv::TDatenDatei(defs);
    file->SetName("SQL_NotizDatei");
    file->SetDatabaseName("BENCH");
  }
  kv::TDatenDatei* file = nullptr;
};

MailCreditSetup* SetupFor(benchmark::State& state, const std::string& driver) {
  return kvbench::KeptSetup<MailCreditSetup>(state, driver, 0);
}

// The file is closed before the statement is changed and again before returning, so each call
// opens the query anew. Building the statement and the string list counts towards the measured
// time.
bool TimerFinds(MailCreditSetup& setup) {
  setup.file->SetActive(false);
  vcl::TStringList sql;
  sql.SetText(kvlib::mail::TimerStatement(kUser));
  setup.file->SetSQL(&sql);
  setup.file->SetActive(true);
  const bool found = !setup.file->EoF();
  setup.file->SetActive(false);
  return found;
}

// The cursor is left open on return; the Close at the start of the next call ends that result, so
// its cost falls into the following measurement.
bool RawFinds(db::QueryCursor& cursor) {
  cursor.Close();
  cursor.SetSql(
      "SELECT NZ_D_KARTENNAME, NZ_D_GELESEN_JN, NZ_D_WIEDERVORLAGE, NZ_D_INHABER FROM NZ_DATEI WHERE "
      "NZ_D_GELESEN_JN = 'N' AND NZ_D_INHABER = 7");
  cursor.Open();
  return !cursor.Eof();
}

void BM_TimerCheck(benchmark::State& state, const std::string& driver) {
  MailCreditSetup* setup = SetupFor(state, driver);
  if (!setup) return;
  db::QueryCursor cursor(*setup->session, "BENCH");
  // One untimed call of each side proves that both find the card, since two empty results would
  // still give a plausible ratio.
  if (!TimerFinds(*setup) || !RawFinds(cursor)) return state.SkipWithError("the urgent card is not found");
  kvbench::PairedPhases phases(state);
  phases.AddRatio("timer_over_raw", "timer", "raw");
  for (auto _ : state) {
    phases.Timed("timer", [&] { benchmark::DoNotOptimize(TimerFinds(*setup)); });
    phases.Timed("raw", [&] { benchmark::DoNotOptimize(RawFinds(cursor)); });
  }
}

// Fields are read by position, so the order of the columns in the rules' statement matters:
// amount, payment on account, terms, status, code.
double CheckedBurden(db::QueryCursor& cursor) {
  cursor.Close();
  cursor.SetSql(kvlib::credit::OpenDocumentsStatement(kCustomer));
  std::vector<kvlib::credit::OpenDocument> documents;
  for (cursor.Open(); !cursor.Eof(); cursor.Next()) {
    std::string terms = cursor.Field(2).AsText();
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char holding an umlaut byte can have.
    for (char& c : terms) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    documents.push_back({cursor.Field(0).AsFloat(), cursor.Field(1).AsFloat(), terms, cursor.Field(3).AsText(),
                         cursor.Field(4).AsFloat()});
  }
  return kvlib::credit::AddUp(documents, kvlib::credit::Mode::Normal).open;
}

// For customer 3 the amounts run 103, 113, 123, 133, 143 and repeat, 246,000 over 2,000 rows; 285
// of them carry a payment of 20, which leaves 240,300.
double RawSum(db::QueryCursor& cursor) {
  cursor.Close();
  cursor.SetSql(
      "SELECT FA_D_SUMME, FA_D_AKONTOZAHLUNG, FA_D_ZAHLUNGSBEDINGUNGEN, FA_D_STATUSVORGANG, FA_D_CODE3 FROM FA_DATEI "
      "WHERE FA_D_KUNDENNUMMER = 3 AND FA_D_FORMULARGRUPPE < 3");
  double sum = 0;
  for (cursor.Open(); !cursor.Eof(); cursor.Next()) sum += cursor.Field(0).AsFloat() - cursor.Field(1).AsFloat();
  return sum;
}

void BM_CreditCheck(benchmark::State& state, const std::string& driver) {
  MailCreditSetup* setup = SetupFor(state, driver);
  if (!setup) return;
  db::QueryCursor cursor(*setup->session, "BENCH");
  // The rules may count less than the raw sum but not more, and must count something. The stored
  // amounts are whole numbers, which a double adds exactly, so the raw side of the comparison
  // needs no tolerance for rounding.
  if (CheckedBurden(cursor) <= 0 || RawSum(cursor) < CheckedBurden(cursor))
    return state.SkipWithError("the check adds up other documents than the raw select");
  kvbench::PairedPhases phases(state);
  phases.AddRatio("check_over_raw", "check", "raw");
  for (auto _ : state) {
    phases.Timed("check", [&] { benchmark::DoNotOptimize(CheckedBurden(cursor)); });
    phases.Timed("raw", [&] { benchmark::DoNotOptimize(RawSum(cursor)); });
  }
}

}  // namespace

// The second argument names the variant in the results, the third is the driver passed to the
// function; both benchmarks of a driver ask KeptSetup for the same setup.
BENCHMARK_CAPTURE(BM_TimerCheck, firebird, std::string("firebird"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CreditCheck, firebird, std::string("firebird"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TimerCheck, sqlite, std::string("sqlite"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CreditCheck, sqlite, std::string("sqlite"))->Unit(benchmark::kMillisecond);
