// The customer card on a table of 10,000 customers, through tov in a scratch installation
// (SQLite), logged in and on the card, against the engine's raw statements in this process:
//   CardRead       ku_lesen + ku_nacheinlesen of a customer with 20 contacts (the read button):
//                  kReadsPerRun reads less as many clicks on the number field, whose handler
//                  only sets two variables, divided by kReadsPerRun; against RawReadShown's
//                  reads of the same customers run in the same iteration (x_raw, x_raw_cpu).
//   CardInsert     one insert (normalisation, the counter taken, the caller-ID row, the row),
//                  against the same steps with the name missing, which the insert refuses
//                  before its work, followed by the "Neues Blatt" button: an insert ends on
//                  a fresh sheet, which is the card's refill and not the insert's work;
//                  against kInsertsPerRun of RawInsert's transactions run in the same
//                  iteration (x_raw, x_raw_cpu). Figures taken minutes apart from the raw
//                  benchmarks moved the quotient between 2.4 and 6 on a busy machine.
//   RawRead        the baseline of CardRead: the keyed select of the customer, the select of its
//                  contacts and the binding of every field's text.
//   RawReadShown   the same statements with the binding the card does: each field of the
//                  customer that the card's form binds, and of its first contact, set into a
//                  line edit of a shown offscreen Qt window, which then paints what changed;
//                  the other contacts' texts copied out as before.
//   RawInsert      the baseline of CardInsert: the counter's update, the customer row and the
//                  caller-ID row in one transaction.
// The card's benchmarks also count tov's CPU time per read or insert (cpu_us): on a loaded
// machine steadier than the wall time; the raw ones' CPU column is their counterpart.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "RawCardForm.h"
#include "RawRows.h"
#include "db/QueryCursor.h"

namespace {

constexpr int kCustomers = 10000;
constexpr int kContacts = 20;
// Reads a run as inserts a run, for the same reason: with 40 the start-up's swing on a busy
// machine was as large as the reads' time, with 200 still a quarter of it. Each read customer
// has its contacts, and the raw reads go through the same customers.
constexpr int kReadsPerRun = 1000;
// Enough inserts that the two runs' start-up, which the difference removes, varies by little
// against them: with 40 a run the figure swung threefold on a busy machine, with 200 (an
// insert is a quarter of a millisecond of CPU) still between 230 and 1160 us.
constexpr int kInsertsPerRun = 1000;
constexpr const char* kCustomerBenchPassword = "Bank-Kunden-1";

// The customers the reads visit, spread over the table; each has 20 contacts.
int ReadNumber(int i) { return 1 + (i * 2473) % kCustomers; }

kvbench::InstallationOptions CustomerOptions() {
  kvbench::InstallationOptions options;
  options.stem = "customer_bench";
  options.dataFiles = kvbench::MenuDataFiles({"CALLERID_DATEI"});
  options.programs = {{KV_KUNDEN_JET, "Kunden.JET"}};
  options.password = kCustomerBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\nCALLERIDAUSWERTUNG=WAHR\r\n";
  return options;
}

class CustomerInstallation : public kvbench::ProgramInstallation {
public:
  CustomerInstallation()
      : ProgramInstallation(CustomerOptions()) {
    for (const char* list : {"BRANCHE.TAB", "PROF_RF.TAB", "PROF_KF.TAB", "PROF_ZW.TAB", "PROF_EW.TAB", "PROF_AL.TAB",
                             "FA-VER-D.TAB", "FA-ZAL-D.TAB", "PA_ADRES.TAB", "PA_BRIEF.TAB", "PA_FAMIL.TAB", "PA_FUNKT.TAB"})
      Write(std::string("DATEN/") + list, "Eintrag\r\n");
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_HAUPTNUMMERIERUNG, PROTAB_EINSTELLUNGEN) "
                 "VALUES (1, 20001, 'J', 'NNJ')");
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int n = 1; n <= kCustomers; ++n)
      data.ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, "
                   "KU_D_TELEFON) VALUES (?, ?, ?, 'Hauptstrasse 1', '50667', 'Koeln', '0221/12345')",
                   {db::Value::Int(n), db::Value::Text("K" + std::to_string(n / 100)),
                    db::Value::Text("Kunde " + std::to_string(n))});
    for (int i = 0; i < kReadsPerRun; ++i)
      for (int c = 1; c <= kContacts; ++c) {
        const std::string number = std::to_string(ReadNumber(i));
        data.ExecSql("INSERT INTO PA_DATEI (PA_D_PARTNERNR, PA_D_SCHLUESSEL, PA_D_INDEXSCHLUESSEL, "
                     "PA_D_ANSPRECHPARTNER, PA_D_BRIEFANREDE, PA_D_PARTNERTELEFON) VALUES (?, ?, ?, ?, ?, '0221/1')",
                     {db::Value::Int(c), db::Value::Text(number + "/" + std::to_string(c) + "Z"),
                      db::Value::Text(number + "KU"), db::Value::Text("Herrn Nummer " + std::to_string(c)),
                      db::Value::Text("Sehr geehrter Herr Nummer " + std::to_string(c) + ",")});
      }
    data.Commit();
  }

  // Seconds of one run of the card with these steps after the way onto it.
  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_kunden\n" + steps, false);
  }
};

CustomerInstallation& Installation() {
  static CustomerInstallation installation;
  return installation;
}

std::string ReadSteps(const char* action) {
  std::string steps;
  for (int i = 0; i < kReadsPerRun; ++i)
    steps += "set text ku_kartei___ku_d_nummer " + std::to_string(ReadNumber(i)) + "\nraise ku_kartei___ku_d_nummer Enter\n" + action;
  return steps;
}

// The keyed select of one customer after another and its contacts by number; the customer's
// row goes to `bindCustomer`, each contact's to `bindContact` (told whether it is the first).
using BindCustomer = std::function<std::size_t(db::QueryCursor&)>;
using BindContact = std::function<std::size_t(db::QueryCursor&, bool first)>;

// One read of customer `number` and its contacts.
void RawReadOne(db::QueryCursor& customer, db::QueryCursor& contacts, int number, const BindCustomer& bindCustomer,
                const BindContact& bindContact) {
  customer.SetSql("SELECT * FROM KU_DATEI WHERE KU_D_NUMMER = ?");
  customer.SetParams({db::Value::Int(number)});
  customer.Open();
  benchmark::DoNotOptimize(bindCustomer(customer));
  customer.Close();
  contacts.SetSql("SELECT * FROM PA_DATEI WHERE PA_D_INDEXSCHLUESSEL = ? ORDER BY PA_D_PARTNERNR");
  contacts.SetParams({db::Value::Text(std::to_string(number) + "KU")});
  bool first = true;
  for (contacts.Open(); !contacts.Eof(); contacts.Next(), first = false)
    benchmark::DoNotOptimize(bindContact(contacts, first));
  contacts.Close();
}

void RawReads(benchmark::State& state, const BindCustomer& bindCustomer, const BindContact& bindContact) {
  try {
    CustomerInstallation& installation = Installation();
    db::QueryCursor customer(*installation.session, "TOVDATEN"), contacts(*installation.session, "TOVDATEN");
    int i = 0;
    for (auto _ : state) RawReadOne(customer, contacts, ReadNumber(i++ % kReadsPerRun), bindCustomer, bindContact);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

kvbench::RawCardForm& ShownCard() {
  // Lives until the process ends, as the application does (see ArticleCardBench.cpp).
  static auto* card = new kvbench::RawCardForm(KV_CUSTOMER_CARD_FORM, 797, 600);
  return *card;
}

// The shown card's binding: the customer's fields and its first contact's into the edits, the
// other contacts' texts copied out.
struct ShownBinding {
  std::vector<std::string> texts = std::vector<std::string>(256);
  BindCustomer customer = [](db::QueryCursor& row) { return ShownCard().Bind(row, "KU_"); };
  BindContact contact = [this](db::QueryCursor& row, bool first) {
    return first ? ShownCard().Bind(row, "PA_") : kvbench::BindRow(row, texts);
  };
};

void BM_RawRead(benchmark::State& state) {
  std::vector<std::string> texts(256);
  RawReads(
      state, [&](db::QueryCursor& row) { return kvbench::BindRow(row, texts); },
      [&](db::QueryCursor& row, bool) { return kvbench::BindRow(row, texts); });
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMicrosecond);

void BM_RawReadShown(benchmark::State& state) {
  const ShownBinding binding;
  RawReads(state, binding.customer, binding.contact);
  state.counters["edits"] = ShownCard().Edits();
}
BENCHMARK(BM_RawReadShown)->Unit(benchmark::kMicrosecond);

// The counter's update, the customer row and the caller-ID row in one transaction, each time
// under a number of its own beyond the card's.
void RawInsertOne(db::Database& data) {
  static int number = 900000;
  ++number;
  data.StartTransaction(db::Isolation::ReadCommitted);
  data.ExecSql("UPDATE PROTAB SET PROTAB_HAUPTZAEHLER = PROTAB_HAUPTZAEHLER + 1 WHERE PROTAB_NUMMER = 1");
  data.ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_NAME, KU_D_TELEFON, KU_D_SUCHFELD) VALUES (?, 'Neu', ?, ?)",
               {db::Value::Int(number), db::Value::Text("+49(0)221-12"), db::Value::Text("neu")});
  data.ExecSql("INSERT INTO CI_DATEI (CI_D_DATENSATZKENNUNG, CI_D_TELEFONNUMMER, CI_D_TABELLE) VALUES (?, ?, 'KU')",
               {db::Value::Text(std::to_string(number)), db::Value::Text("4902211212")});
  data.Commit();
}

void BM_RawInsert(benchmark::State& state) {
  try {
    CustomerInstallation& installation = Installation();
    for (auto _ : state) RawInsertOne(installation.Db());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RawInsert)->Unit(benchmark::kMicrosecond);


void BM_CardRead(benchmark::State& state) {
  kvbench::PairedRuns paired;
  try {
    CustomerInstallation& installation = Installation();
    const std::string reads = ReadSteps("click ku_kartei___ku_b_lesen\n");
    const std::string clicks = ReadSteps("click ku_kartei___ku_d_nummer\n");
    db::QueryCursor customer(*installation.session, "TOVDATEN"), contacts(*installation.session, "TOVDATEN");
    const ShownBinding binding;
    for (auto _ : state) {
      const kvbench::Took raw = kvbench::Timed([&] {
        for (int i = 0; i < kReadsPerRun; ++i) RawReadOne(customer, contacts, ReadNumber(i), binding.customer, binding.contact);
      });
      const kvbench::Took none = kvbench::RunOf(installation, clicks);
      paired.Add(state, kvbench::RunOf(installation, reads) - none, raw, kReadsPerRun);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "us");
}
BENCHMARK(BM_CardRead)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

// Every insert takes the counter's number and ends on a fresh sheet; a sheet without a name is
// refused first, and the fresh sheet is then asked for by its button.
void BM_CardInsert(benchmark::State& state) {
  kvbench::PairedRuns paired;
  try {
    CustomerInstallation& installation = Installation();
    std::string inserts, refusals;
    for (int i = 0; i < kInsertsPerRun; ++i) {
      const std::string typed = "set text ku_kartei___ku_d_telefon +49 (0) 221-12 " + std::to_string(i) +
                                "\nraise ku_kartei___ku_d_telefon Exit\n";
      inserts += "set text ku_kartei___ku_d_name Neu " + std::to_string(i) + "\nraise ku_kartei___ku_d_name Exit\n" + typed +
                 "click ku_kartei___ku_b_einfuegen\n";
      refusals += "set text ku_kartei___ku_d_name\nraise ku_kartei___ku_d_name Exit\n" + typed +
                  "click ku_kartei___ku_b_einfuegen\nclick ku_kartei___ku_b_leer\n";
    }
    for (auto _ : state) {
      const kvbench::Took raw = kvbench::Timed([&] {
        for (int i = 0; i < kInsertsPerRun; ++i) RawInsertOne(installation.Db());
      });
      const kvbench::Took none = kvbench::RunOf(installation, refusals);
      paired.Add(state, kvbench::RunOf(installation, inserts) - none, raw, kInsertsPerRun);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "us");
}
BENCHMARK(BM_CardInsert)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace
