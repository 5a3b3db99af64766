// The order card's bulk output through tov in a scratch installation, on each driver, against
// raw passes of the engine in this process over the same rows, both timed in every iteration
// so that a busy machine moves them alike (x_raw: the median of the iterations' quotients; the
// _cpu counters the same of tov's and this process's CPU time, steadier on a loaded machine but
// blind to the server's share on Firebird):
//   SerialLetters      the serial letters over 5,000 documents of 2,000 customers, less the
//                      entry cancelled at its selection; raw: the same selection, a PR_Feld row
//                      written by key per document in one transaction, the rows by customer
//                      number into the same lines of a file.
//   InvoiceExport      RECHNUNG.TXT over 10,000 invoices, less the entry cancelled at its
//                      selection; raw: the same select and lines written.
//   BranchCompletion   the branch completion over 10,000 orders of 2,000 customers, less the
//                      entry declined at its question; raw: the same statements.
// One installation a driver serves all three: filling the server's tables takes longer than
// the measurements.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "db/QueryCursor.h"

namespace {

// The numbers hang together: documents run from 10001 to 20000, and kLetterDocuments cuts them at
// 15001, giving the serial letters 10001 to 15000. It must not exceed kDocuments, or the letters
// would cover fewer rows than it says.
constexpr int kDocuments = 10000;
constexpr int kLetterDocuments = 5000;
// Kept even and a divisor of kDocuments: each customer then gets exactly five documents, all of
// the same parity and therefore of the same form group.
constexpr int kCustomers = 2000;
constexpr int kFirstDocument = 10001;

kvbench::InstallationOptions OutputOptions(const std::string& driver) {
  kvbench::InstallationOptions options;
  options.driver = driver;
  options.stem = "order_output_bench";
  options.dataFiles = kvbench::MenuDataFiles({"PLZ_DATEI"});
  options.programs = {{KV_ROVAZAD_JET, "Rovazad.JET"}};
  options.password = "Ausgang-Bench-1";
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

// A scratch installation filled once with customers, documents and one position a document. The
// benchmarks of a driver share it, so what one of them writes to the tables is there for the next.
class OutputInstallation : public kvbench::ProgramInstallation {
public:
  explicit OutputInstallation(const std::string& driver) : ProgramInstallation(OutputOptions(driver)) {
    // The word processor's start costs nothing here.
    Write("kvwin32.cfg", "[PROGRAMS]\nWINWORD.EXE=/bin/true\n");
    db::Database& data = Db();
    // Row 3 is removed first so that the insert below leaves exactly one row with this number,
    // whether or not the base installation brought one.
    data.ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER = 3");
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER) VALUES (3, 815)");
    // One transaction spans all 22,000 inserts, which spares a commit for every row.
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int c = 1; c <= kCustomers; ++c)
      data.ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_BRANCHE, KU_D_TOURENNUMMER, "
                   "KU_D_IDENTNR, KU_D_FIBUKONTO, KU_D_LIEFERANTENNUMMER) VALUES (?, 'K', ?, 'Handel', 7, 'DE1', 10000, "
                   "'L-1')",
                   {db::Value::Int(c), db::Value::Text("Kunde " + std::to_string(c))});
    // Customers are dealt out in turn: document 10001 goes to customer 2, 11999 to customer 2000,
    // 12000 to customer 1. Odd numbers become form 3 of group 2, even ones form 5 of group 3, so
    // the invoice export, which selects both groups, meets all 10,000 and takes its paid and
    // unpaid branches equally often.
    for (int n = kFirstDocument; n < kFirstDocument + kDocuments; ++n) {
      const int customer = 1 + n % kCustomers;
      data.ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARTYP, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, "
                   "FA_D_KUNDENNUMMER, FA_D_NAME, FA_D_STRASSE, FA_D_PLZ, FA_D_ORT, FA_D_ANREDE, FA_D_TELEFAX, "
                   "FA_D_SPRACHE, FA_D_SUMME, FA_D_BRUTTOSUMME, FA_D_MWSTBETRAG1, FA_D_SKONTOABZUG, FA_D_ZAHLDATUM, "
                   "FA_D_ERFASSTAM, FA_D_VERTRETERNR2) VALUES (?, 'Rechnung', ?, ?, '01.12.2026', ?, ?, 'Ringstr. 5', "
                   "'50667', 'K\xF6ln', 'Sehr geehrte Damen und Herren,', '0221/2', 'Deutsch', 100, 119, 19, 2, "
                   "'10.12.2026', '01.12.2026', 3)",
                   {db::Value::Int(n), db::Value::Int(n % 2 == 0 ? 5 : 3), db::Value::Int(n % 2 == 0 ? 3 : 2),
                    db::Value::Int(customer), db::Value::Text("Kunde " + std::to_string(customer))});
      // The position key is the document number, a slash, the position number and a Z, for example
      // 10001/1Z. With one position a document, the branch completion's update by order number
      // touches one row each time.
      data.ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER) VALUES (?, ?, 1)",
                   {db::Value::Text(std::to_string(n) + "/1Z"), db::Value::Int(n)});
    }
    data.Commit();
  }

  // Every script logs in, opens the order card and sets the same two variables before its own
  // steps. This shared prefix is what cancels out when AgainstRaw subtracts one run from another.
  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_auftragswesen\nset var v_winwordpfad WINWORD.EXE\n"
                                    "set var v_dokumentext doc\n" + steps,
                     false);
  }
};

// The driver's installation, made at its first use and kept; none (the reason told) when it
// cannot be made.
OutputInstallation* InstallationOf(benchmark::State& state, const std::string& driver) {
  // The maps live until the process ends and own the installations; callers get a plain pointer
  // they must not delete. A failed setup is remembered with its message, so later benchmarks of
  // that driver are skipped with the same reason instead of trying the setup again.
  static std::map<std::string, std::unique_ptr<OutputInstallation>> made;
  static std::map<std::string, std::string> failed;
  if (!made.count(driver) && !failed.count(driver)) {
    try {
      made[driver] = std::make_unique<OutputInstallation>(driver);
    } catch (const std::exception& e) {
      failed[driver] = e.what();
    }
  }
  // Asked before made is read, so a driver whose setup threw never reaches the dereference below.
  if (failed.count(driver)) {
    state.SkipWithError(failed[driver].c_str());
    return nullptr;
  }
  return made[driver].get();
}

using RawPass = void (*)(OutputInstallation&);

// User plus system time of this process over all its threads, as seconds: 1 s and 250,000 µs give
// 1.25. The value counts from the process's start, so only the difference of two calls means
// anything. Child processes are not in RUSAGE_SELF; tov's share comes from lastRunCpuSeconds
// instead.
double OwnCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The entry's work (the run with it against the run stopped at its first question) and the raw
// pass, each iteration.
void AgainstRaw(benchmark::State& state, const char* driver, const std::string& stopped, const std::string& all,
                RawPass raw) {
  // A null pointer means InstallationOf has already marked the state as skipped, so returning is
  // all that is left to do.
  OutputInstallation* installation = InstallationOf(state, driver);
  if (!installation) return;
  kvbench::PairedTimes paired, cpu{kvbench::Clock::Cpu};
  try {
    for (auto _ : state) {
      // The CPU reading brackets the raw pass alone; the runs of tov come after it and do not
      // enter rawCpu.
      const double rawCpuBefore = OwnCpuSeconds();
      const double rawSeconds = kvbench::Seconds([&] { raw(*installation); });
      const double rawCpu = OwnCpuSeconds() - rawCpuBefore;
      const double allSeconds = installation->Run(all);
      // Must be read before the next Run, which overwrites lastRunCpuSeconds with the stopped
      // run's time.
      const double allCpu = installation->lastRunCpuSeconds;
      // With 5.0 s for the full run and 1.5 s for the stopped one, 3.5 s remain for the entry's
      // work; a raw pass of 0.7 s then makes a quotient of 5.
      const double module = allSeconds - installation->Run(stopped);
      const double moduleCpu = allCpu - installation->lastRunCpuSeconds;
      paired.Add(state, module, rawSeconds);
      cpu.Add(state, moduleCpu, rawCpu);
    }
  } catch (const std::exception& e) {
    // An exception from either side ends the benchmark with its message, and no counters are
    // reported from the iterations already done.
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
  cpu.Report(state, "ms", true);
}

// Gives a null field as an empty text, so the written lines and bound parameters treat null and
// empty alike.
std::string Text(const db::QueryCursor& rows, const char* field) {
  const int col = rows.FieldIndex(field);
  return rows.Field(col).IsNull() ? "" : rows.Field(col).AsText();
}

// Limits the dialog's selection to numbers below 15001, the same bound RawSerialLetters binds as
// its parameter. Both must change together, or the two sides would work on different rows.
const std::string kLetterSelection = "set var v_zusatzselekt FA_D_NUMMER < " +
                                     std::to_string(kFirstDocument + kLetterDocuments) + "\n";

// Reads the documents from TOVDATEN and collects them in TOVLOKAL's PR_FELD under the customer
// number, then writes that table out as a semicolon-separated file. The 5,000 documents shrink to
// 2,000 rows, one a customer.
void RawSerialLetters(OutputInstallation& installation) {
  db::QueryCursor documents(*installation.session, "TOVDATEN"), rows(*installation.session, "TOVLOKAL");
  db::Database& local = installation.session->OpenDatabase("TOVLOKAL");
  local.StartTransaction(db::Isolation::ReadCommitted);
  // Clears the rows left by an earlier pass, so that each iteration starts from an empty table.
  local.ExecSql("DELETE FROM PR_FELD");
  documents.SetSql("Select * from FA_DATEI where FA_D_NUMMER < ? order by FA_D_NUMMER ASC");
  documents.SetParams({db::Value::Int(kFirstDocument + kLetterDocuments)});
  for (documents.Open(); !documents.Eof(); documents.Next()) {
    const db::Value customer = db::Value::Int(documents.FieldByName("FA_D_KUNDENNUMMER").AsInt());
    // Delete and insert by key let a customer's latest document win, since the documents arrive in
    // ascending order: customer 2 has 10001, 12001 and 14001, and the row of 14001 stays. Without
    // the delete the second document would add another row for the same customer.
    local.ExecSql("DELETE FROM PR_FELD WHERE PR_FELDINDEX = ?", {customer});
    local.ExecSql("INSERT INTO PR_FELD (PR_FELDINDEX, PR_ALPHAINDEX, PR_ALPHA1, PR_ALPHA4, PR_ALPHA5, PR_ALPHA6, "
                  "PR_ALPHA7, PR_ALPHA8) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                  {customer, db::Value::Text(Text(documents, "FA_D_TELEFAX")),
                   db::Value::Text(Text(documents, "FA_D_NAME")), db::Value::Text(Text(documents, "FA_D_STRASSE")),
                   db::Value::Text(Text(documents, "FA_D_PLZ")), db::Value::Text(Text(documents, "FA_D_ORT")),
                   db::Value::Text(Text(documents, "FA_D_ANREDE")), db::Value::Text(Text(documents, "FA_D_SPRACHE"))});
  }
  documents.Close();
  local.Commit();
  std::ofstream out(installation.root + "/LOKAL/RAW.STD", std::ios::binary | std::ios::trunc);
  // The umlaut is written as a single byte (E4), not as UTF-8. The escape ends at the n because
  // that is no hexadecimal digit; a letter from a to f there would be swallowed by it.
  out << "Name;Abteilung;zuH\xE4nden;Strasse;PLZ;Ort;Briefanrede;Telefax-Nummer;Telefon-Nummer;Datum;Kundennummer;"
         "Sachbearbeiter;Sachbearbeiter e-mail;Geburtstag;Umsatz\r\n";
  rows.SetSql("Select * from PR_FELD order by PR_FELDINDEX");
  // Each line must keep the heading's 15 columns, so fields without data still get their
  // semicolon: the three after the name pass over Abteilung and zuHänden.
  for (rows.Open(); !rows.Eof(); rows.Next())
    out << Text(rows, "PR_ALPHA1") << ";;;" << Text(rows, "PR_ALPHA4") << ";" << Text(rows, "PR_ALPHA5") << ";"
        << Text(rows, "PR_ALPHA6") << ";" << Text(rows, "PR_ALPHA7") << ";" << Text(rows, "PR_ALPHAINDEX")
        << ";;01.12.2026;Ihre Kundennummer: " << rows.FieldByName("PR_FELDINDEX").AsInt() << ";Erika, ;;; \r\n";
  rows.Close();
}

void BM_SerialLetters(benchmark::State& state, const char* driver) {
  // Both scripts raise the same entry; the first leaves the selection dialog by its cancelling
  // button, the second narrows the selection and confirms it.
  AgainstRaw(state, driver, "raise fa_kartei___fa_ml_serienbriefe Click\nclick gl_sqlselektion___gl_bende_selektion\n",
             "raise fa_kartei___fa_ml_serienbriefe Click\n" + kLetterSelection +
                 "click gl_sqlselektion___gl_bok_selektion\n",
             RawSerialLetters);
}
// The iteration count is fixed, so the library does not choose one itself; each iteration costs
// two whole runs of tov. With three quotients the median ignores a single outlier.
BENCHMARK_CAPTURE(BM_SerialLetters, sqlite, "sqlite")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SerialLetters, firebird, "firebird")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Two decimals with a comma: 119 becomes 119,00. The replacement relies on snprintf writing a dot,
// as it does in the C locale.
std::string Amount(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string result = text;
  result[result.find('.')] = ',';
  return result;
}

// Writes one quoted, semicolon-separated line a document. The stream is closed when the function
// returns, which is still inside the timed section, so flushing the file counts towards the raw
// time.
void RawInvoiceExport(OutputInstallation& installation) {
  db::QueryCursor documents(*installation.session, "TOVDATEN");
  std::ofstream out(installation.root + "/DATEN/RAW.TXT", std::ios::binary | std::ios::trunc);
  out << "Beleg-Nr.;Rechnungsdatum;Fibu-Konto;Name;Rechnungsbrutto;Mwst-Betrag1;Mwstbetrag2;Skonto;Zahlung;Zahldatum;"
         "aKontozahlung;Bank\r\n";
  documents.SetSql("Select * from FA_DATEI where (FA_D_FORMULARGRUPPE= 2 or FA_D_FORMULARGRUPPE= 3) order by "
                   "FA_D_NUMMER ASC");
  for (documents.Open(); !documents.Eof(); documents.Next()) {
    const double gross = documents.FieldByName("FA_D_BRUTTOSUMME").AsFloat();
    const double net = documents.FieldByName("FA_D_SUMME").AsFloat();
    // The discount is held against the net sum and scaled up to gross: 2 on 100 net and 119 gross
    // gives 2.38. A net sum of zero gives no discount instead of a division by zero.
    const double discount = net != 0 ? documents.FieldByName("FA_D_SKONTOABZUG").AsFloat() * gross / net : 0;
    // Group 3 counts as paid and shows gross less discount as the payment, here 116,62; group 2
    // shows 0,00.
    const bool paid = documents.FieldByName("FA_D_FORMULARGRUPPE").AsInt() == 3;
    // The installation's inserts do not fill FA_D_FIBUKONTO_KUNDE; RawBranchCompletion does. The
    // account column can therefore differ depending on whether the branch completion has already
    // run on this installation.
    out << "\"" << documents.FieldByName("FA_D_NUMMER").AsInt() << "\";\"" << Text(documents, "FA_D_DATUM")
        << "\";\"" << Text(documents, "FA_D_FIBUKONTO_KUNDE") << "\";\"" << Text(documents, "FA_D_NAME") << "\";\""
        << Amount(gross) << "\";\"" << Amount(documents.FieldByName("FA_D_MWSTBETRAG1").AsFloat()) << "\";\""
        << Amount(documents.FieldByName("FA_D_MWSTBETRAG2").AsFloat()) << "\";\"" << Amount(discount) << "\";\""
        << Amount(paid ? gross - discount : 0) << "\";\"" << Text(documents, "FA_D_ZAHLDATUM") << "\";\""
        << Amount(documents.FieldByName("FA_D_AKONTOZAHLUNG").AsFloat()) << "\";\""
        << Text(documents, "FA_D_FIBUKONTOBANK") << "\"\r\n";
  }
  documents.Close();
}

void BM_InvoiceExport(benchmark::State& state, const char* driver) {
  AgainstRaw(state, driver,
             "raise fa_kartei___fa_ml_rechnungsexport Click\nclick gl_sqlselektion___gl_bende_selektion\n",
             "raise fa_kartei___fa_ml_rechnungsexport Click\nclick gl_sqlselektion___gl_bok_selektion\n",
             RawInvoiceExport);
}
BENCHMARK_CAPTURE(BM_InvoiceExport, sqlite, "sqlite")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_InvoiceExport, firebird, "firebird")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Copies customer data into the documents and then document data into the positions, all in one
// transaction. The values come from KU_DATEI, which stays unchanged, so a repeated pass does the
// same work and leaves the same rows.
void RawBranchCompletion(OutputInstallation& installation) {
  db::Database& data = installation.Db();
  db::QueryCursor rows(*installation.session, "TOVDATEN"), customer(*installation.session, "TOVDATEN");
  data.StartTransaction(db::Isolation::ReadCommitted);
  rows.SetSql("Select distinct FA_D_KUNDENNUMMER from FA_DATEI");
  // The numbers are gathered and the cursor closed before the updates begin, because these change
  // FA_DATEI, the very table the cursor reads.
  std::vector<long long> numbers;
  for (rows.Open(); !rows.Eof(); rows.Next()) numbers.push_back(rows.Field(0).AsInt());
  rows.Close();
  for (long long number : numbers) {
    customer.SetSql("Select KU_D_NUMMER, KU_D_Fibukonto, KU_D_Fibukonto0, KU_D_Lieferantennummer, KU_D_IdentNr, "
                    "KU_D_BRANCHE, KU_D_Tourennummer from KU_DATEI where KU_D_NUMMER = ?");
    customer.SetParams({db::Value::Int(number)});
    customer.Open();
    // A number without a customer record is passed over and its documents keep their values.
    // Otherwise one update reaches all five documents of the customer.
    if (!customer.Eof())
      data.ExecSql("Update FA_DATEI set FA_D_IdentNr = ?, FA_D_FIBUKONTO_KUNDE = ?, FA_D_Lieferantennr_Kunde = ?, "
                   "FA_D_FIBUKONTO0 = ?, FA_D_BRANCHE = ?, FA_D_Tourennummer = ? where FA_D_KUNDENNUMMER = ?",
                   {db::Value::Text(Text(customer, "KU_D_IDENTNR")),
                    db::Value::Float(customer.FieldByName("KU_D_FIBUKONTO").AsFloat()),
                    db::Value::Text(Text(customer, "KU_D_LIEFERANTENNUMMER")),
                    db::Value::Float(customer.FieldByName("KU_D_FIBUKONTO0").AsFloat()),
                    db::Value::Text(Text(customer, "KU_D_BRANCHE")),
                    db::Value::Float(customer.FieldByName("KU_D_TOURENNUMMER").AsFloat()), db::Value::Int(number)});
    customer.Close();
  }
  // Has to follow the loop above: it hands on the FA_D_BRANCHE that the loop has just written to
  // the documents.
  rows.SetSql("Select FA_D_NUMMER, FA_D_BRANCHE, FA_D_ERFASSTAM, FA_D_VertreterNr2 from FA_DATEI");
  // Fields are taken by their place in the select: 0 the number, 2 the entry date, 3 the second
  // representative. The date goes on as the value it was read as, without a detour through text.
  for (rows.Open(); !rows.Eof(); rows.Next())
    data.ExecSql("Update FA_POS set FA_D_POSBRANCHE = ?, FA_D_POSVertreterNr2 = ?, FA_D_POSERFASSTAM = ? where "
                 "FA_D_POSAUFTRAGSNUMMER = ?",
                 {db::Value::Text(Text(rows, "FA_D_BRANCHE")), db::Value::Float(rows.Field(3).AsFloat()), rows.Field(2),
                  db::Value::Int(rows.Field(0).AsInt())});
  rows.Close();
  data.Commit();
}

void BM_BranchCompletion(benchmark::State& state, const char* driver) {
  // The answer is laid down before the entry is raised, since the question appears while the click
  // is being handled. Nein ends the entry there, Ja lets it do its updates.
  AgainstRaw(state, driver, "answer message Nein\nraise fa_kartei___fa_ml_branchennachtrag Click\n",
             "answer message Ja\nraise fa_kartei___fa_ml_branchennachtrag Click\n", RawBranchCompletion);
}
BENCHMARK_CAPTURE(BM_BranchCompletion, sqlite, "sqlite")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_BranchCompletion, firebird, "firebird")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
