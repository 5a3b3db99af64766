// The customer card's duplicate list on a table of 10,000 customers, through tov in a scratch
// installation (SQLite), logged in and on the card, against the engine's raw statements in this
// process:
//   DuplicateList     the duplicate list on full streets up to its preview, four a run, against
//                     the same menu entry cancelled at its question as often; paired in each
//                     iteration with four runs of its baseline,
//   RawDuplicateWalk  the count, the sorted select of the customers walked and the three print
//                     rows of each pair inserted into PR_Feld in one transaction.
//   OrderSheet        the order sheet of customer 4711 over kSheetPositions positions to the
//                     PDF device of the printer table, kSheets a run, less the run that only
//                     reads the customer, per sheet; paired in each iteration with kSheets runs
//                     of its baseline: the report engine's plain run of the same form over the
//                     same rows in this process (a handler setting the line's captions per
//                     record), saved as PDF.
//   NumberSwap        the walking swap (NOSQL) of a customer number over kSwapPositions
//                     positions, a tenth of them the customer's, kSwaps a run there and back,
//                     against the swap dialog cancelled as often; paired in each iteration
//                     with kSwaps runs of RawSwapWalk: the same positions walked in table order
//                     in one transaction, each of the customer's rows updated by its key.
// Every 50th customer has the address of the one before, so the list holds 200 pairs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdlib.h>
#include <string>

#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "ReportForm.h"
#include "base/Cp1252.h"
#include "controls/KVReport.h"
#include "core/PropertyBinding.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "db/QueryCursor.h"
#include "db/Session.h"
#include "forms/DialogForm.h"
#include "kvwin32/StartUp.h"
#include "print/PrintOutput.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/TextForm.h"

namespace {

constexpr int kCustomers = 10000;
constexpr int kPairEvery = 50;
constexpr int kSheetCustomer = 4711;
constexpr int kSheetPositions = 5000;
constexpr int kPositionsPerDocument = 50;
constexpr int kSwapPositions = 100000;
constexpr int kSwapEvery = 10;
constexpr const char* kListsBenchPassword = "Bank-Listen-1";

kvbench::InstallationOptions ListsOptions(const std::string& stem) {
  kvbench::InstallationOptions options;
  options.stem = stem;
  options.dataFiles = kvbench::MenuDataFiles({"CALLERID_DATEI"});
  options.programs = {{KV_KUNDEN_JET, "Kunden.JET"}};
  options.password = kListsBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

std::string Street(int n) { return "Weg " + std::to_string(n % kPairEvery == 0 ? n - 1 : n); }
std::string Postcode(int n) { return std::to_string(10000 + (n % kPairEvery == 0 ? n - 1 : n) / 10); }

class ListsInstallation : public kvbench::ProgramInstallation {
public:
  explicit ListsInstallation(const std::string& stem = "customer_lists_bench")
      : ProgramInstallation(ListsOptions(stem)) {
    for (const char* list : {"BRANCHE.TAB", "PROF_RF.TAB", "PROF_KF.TAB", "PROF_ZW.TAB", "PROF_EW.TAB", "PROF_AL.TAB",
                             "FA-VER-D.TAB", "FA-ZAL-D.TAB", "PA_ADRES.TAB", "PA_BRIEF.TAB", "PA_FAMIL.TAB", "PA_FUNKT.TAB"})
      Write(std::string("DATEN/") + list, "Eintrag\r\n");
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_HAUPTNUMMERIERUNG, PROTAB_EINSTELLUNGEN) "
                 "VALUES (1, 20001, 'J', 'NNJ')");
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int n = 1; n <= kCustomers; ++n)
      data.ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, "
                   "KU_D_GESPERRT) VALUES (?, ?, ?, ?, ?, 'Ort', 'N')",
                   {db::Value::Int(n), db::Value::Text("K" + std::to_string(n / 100)),
                    db::Value::Text("Kunde " + std::to_string(n)), db::Value::Text(Street(n)),
                    db::Value::Text(Postcode(n))});
    data.Commit();
    // The first start makes the local print table.
    Run("answer message Abbrechen\nraise ku_kartei___ku_ml_doublettenabgleich Click\n");
  }

  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_kunden\n" + steps, false);
  }
};

ListsInstallation& Installation() {
  static ListsInstallation installation;
  return installation;
}

// The order sheet's positions: kPositionsPerDocument to a document, every sum different.
void InsertSheetPosition(db::Database& data, const std::string& table, int p) {
  const int document = 1 + (p - 1) / kPositionsPerDocument;
  data.ExecSql("INSERT INTO " + table + " (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, "
               "FA_D_POSKUNDENNUMMER, FA_D_POSARTIKELNUMMER, FA_D_POSBEZEICHNUNG, FA_D_POSDATUM, FA_D_POSSTUECKZAHL, "
               "FA_D_POSPREIS, FA_D_POSSUMME, FA_D_POSWAEHRUNGSKURS, FA_D_POSFORMULARGRUPPE) VALUES (?, ?, ?, ?, ?, "
               "'Kugelschreiber blau', '15.06.2006', 10, ?, ?, 1, 2)",
               {db::Value::Text(std::to_string(document) + "/" + std::to_string(p) + "Z"), db::Value::Int(document),
                db::Value::Int(p), db::Value::Int(kSheetCustomer), db::Value::Text("K" + std::to_string(p)),
                db::Value::Float(1.25 + p % 7), db::Value::Float(12.5 + 10 * (p % 7))});
}

class SheetInstallation : public ListsInstallation {
public:
  SheetInstallation() : ListsInstallation("customer_sheet_bench") {
    // The PDF device: the print layer writes the job's PDF and starts a program that does nothing.
    Write("kvwin32.cfg", "[PRINTERS]\nPdfGeraet=@FAX\n[PROGRAMS]\nFAX=/bin/true\n");
    db::Database& data = Db();
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int p = 1; p <= kSheetPositions; ++p) InsertSheetPosition(data, "FA_POS", p);
    data.Commit();
  }

  // The card with customer 4711 read, then the steps.
  double Sheet(const std::string& steps) const {
    return Run("set text ku_kartei___ku_d_nummer " + std::to_string(kSheetCustomer) +
               "\nraise ku_kartei___ku_d_nummer Enter\nclick ku_kartei___ku_b_lesen\n" + steps);
  }
};

class SwapInstallation : public ListsInstallation {
public:
  SwapInstallation() : ListsInstallation("customer_swap_bench") {
    db::Database& data = Db();
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int p = 1; p <= kSwapPositions; ++p)
      data.ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, FA_D_POSKUNDENNUMMER, "
                   "FA_D_POSARTIKELNUMMER, FA_D_POSSUMME) VALUES (?, ?, ?, ?, 'A1', 10)",
                   {db::Value::Text(std::to_string(p / 10) + "/" + std::to_string(p % 10) + "Z"), db::Value::Int(p / 10),
                    db::Value::Int(p % 10), db::Value::Int(p % kSwapEvery == 0 ? 7001 : 50000 + p % 1000)});
    data.Commit();
  }

  // kSwaps swaps a run, from `from` to `to` and back in turn.
  static constexpr int kSwaps = 4;
  static_assert(kSwaps % 2 == 0, "the rows end where they started");
  double Swaps(int from, int to) const {
    std::string steps = "set var v_database NOSQL-PARADOX\n";
    for (int i = 0; i < kSwaps; ++i)
      steps += "raise ku_kartei___ku_ml_nummerntausch Click\nset text ku_nummerntausch___v_zahl1 " +
               std::to_string(i % 2 == 0 ? from : to) + "\nraise ku_nummerntausch___v_zahl1 Exit\n"
               "set text ku_nummerntausch___v_zahl2 " + std::to_string(i % 2 == 0 ? to : from) +
               "\nraise ku_nummerntausch___v_zahl2 Exit\nclick ku_nummerntausch___ku_b_nummerntausch_ok\n";
    return Run(steps);
  }
  double Cancelled() const {
    std::string steps = "set var v_database NOSQL-PARADOX\n";
    for (int i = 0; i < kSwaps; ++i)
      steps += "raise ku_kartei___ku_ml_nummerntausch Click\nclick ku_nummerntausch___ku_b_nummerntausch_abbruch\n";
    return Run(steps);
  }
};

// The count, the sorted walk and the print rows of each pair, in one transaction.
void RawDuplicateWalk(db::Session& session) {
  db::Database& local = session.OpenDatabase("TOVLOKAL");
  db::QueryCursor rows(session, "TOVDATEN");
  rows.SetSql("Select Count(KU_D_NUMMER) as VL_Anzahl from KU_DATEI where (KU_D_GESPERRT <> 'J') and (KU_D_PLZ <> '')");
  rows.Open();
  benchmark::DoNotOptimize(rows.Field(0).AsInt());
  rows.Close();
  local.StartTransaction(db::Isolation::ReadCommitted);
  local.ExecSql("DELETE FROM PR_Feld");
  rows.SetSql("Select KU_D_NUMMER, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT from KU_DATEI where (KU_D_GESPERRT <> 'J') "
              "and (KU_D_PLZ <> '') order by KU_D_PLZ, KU_D_STRASSE");
  struct Address {
    std::string number, name, street, postcode, town;
  };
  Address previous;
  int index = 0;
  const auto write = [&](const Address& a) {
    local.ExecSql("INSERT INTO PR_Feld (PR_FELDINDEX, PR_ALPHAINDEX, PR_ALPHA1, PR_ALPHA3, PR_ALPHA4, PR_ALPHA5) "
                  "VALUES (?, ?, ?, ?, ?, ?)",
                  {db::Value::Int(++index), db::Value::Text(a.postcode), db::Value::Text(a.name),
                   db::Value::Text(a.number), db::Value::Text(a.street), db::Value::Text(a.town)});
  };
  for (rows.Open(); !rows.Eof(); rows.Next()) {
    const Address row{rows.Field(0).AsText(), rows.Field(1).AsText(), rows.Field(2).AsText(), rows.Field(3).AsText(),
                      rows.Field(4).AsText()};
    if (row.postcode == previous.postcode && row.street == previous.street) {
      write(row);
      write(previous);
      write(Address{});
    }
    previous = row;
  }
  rows.Close();
  local.Commit();
}

void BM_RawDuplicateWalk(benchmark::State& state) {
  try {
    ListsInstallation& installation = Installation();
    for (auto _ : state) RawDuplicateWalk(*installation.session);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RawDuplicateWalk)->Unit(benchmark::kMillisecond);

// One list is less than tov's start-up varies by on a busy machine: kLists lists a run, against
// the entry cancelled at its question as often (each list asks it and loads its model first),
// paired in each iteration with kLists raw walks, in wall and in CPU time. The raw walks share
// a session of their own, opened before the clock: tov's connection starts without cached
// pages and keeps them from one list to the next.
void BM_DuplicateList(benchmark::State& state) {
  constexpr int kLists = 4;
  // An answer answers one message: each list's question gets its own.
  std::string lists, cancelled;
  for (int i = 0; i < kLists; ++i) {
    lists += "answer message Nein\nraise ku_kartei___ku_ml_doublettenabgleich Click\n"
             "click gl_infozeile___gl_b_infozeile_weiter\nclick PreviewForm___SBDone\n";
    cancelled += "answer message Abbrechen\nraise ku_kartei___ku_ml_doublettenabgleich Click\n";
  }
  kvbench::PairedRuns paired;
  try {
    ListsInstallation& installation = Installation();
    for (auto _ : state) {
      const std::unique_ptr<db::Session> session = installation.NewSession();
      session->OpenDatabase("TOVDATEN");
      session->OpenDatabase("TOVLOKAL");
      const kvbench::Took raw = kvbench::Timed([&] {
        for (int i = 0; i < kLists; ++i) RawDuplicateWalk(*session);
      });
      const kvbench::Took none = kvbench::RunOf(installation, cancelled);
      paired.Add(state, kvbench::RunOf(installation, lists) - none, raw, kLists);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
}
BENCHMARK(BM_DuplicateList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The order sheet's form in this process over a table of the same positions, the detail
// band's captions set per record as the record request sets them.
struct SheetForm : kvbench::ReportForm {
  SheetForm() : ReportForm("sheetbench") {
    db::Database& database = Database();
    db::TableDef def;
    def.name = "FA_POS";
    def.fields = {{"FA_D_POSSCHLUESSEL", db::ftString, 20},   {"FA_D_POSAUFTRAGSNUMMER", db::ftInteger},
                  {"FA_D_POSNUMMER", db::ftInteger},          {"FA_D_POSKUNDENNUMMER", db::ftInteger},
                  {"FA_D_POSARTIKELNUMMER", db::ftString, 30}, {"FA_D_POSBEZEICHNUNG", db::ftString, 60},
                  {"FA_D_POSDATUM", db::ftString, 10},        {"FA_D_POSSTUECKZAHL", db::ftFloat},
                  {"FA_D_POSPREIS", db::ftFloat},             {"FA_D_POSSUMME", db::ftFloat},
                  {"FA_D_POSWAEHRUNGSKURS", db::ftFloat},     {"FA_D_POSFORMULARGRUPPE", db::ftInteger}};
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"FA_D_POSSCHLUESSEL"};
    def.indexes = {primary};
    database.CreateTable(def);
    database.StartTransaction(db::Isolation::ReadCommitted);
    for (int p = 1; p <= kSheetPositions; ++p) InsertSheetPosition(database, "FA_POS", p);
    database.Commit();
    file = AddFile("SQL_Datei", "FA_POS", true);
    check = AddRecord("RovazadPOS_Satz", {"FA_D_POSSCHLUESSEL;alpha;20;", "FA_D_POSAUFTRAGSNUMMER;Zahl;0;",
                                          "FA_D_POSNUMMER;Zahl;0;", "FA_D_POSARTIKELNUMMER;alpha;30;",
                                          "FA_D_POSBEZEICHNUNG;alpha;60;", "FA_D_POSDATUM;alpha;10;",
                                          "FA_D_POSPREIS;num;0;", "FA_D_POSSUMME;num;0;"});
    std::vector<std::string> customerFields = {"KU_D_NAME;alpha;40;", "KU_D_ORT;alpha;40;"};
    for (int i = 1; i <= 9; ++i) customerFields.push_back("KU_D_FELD" + std::to_string(i) + ";alpha;10;");
    customer = AddRecord("Kunden_Satz", customerFields);
    kv::TKVDialogForm* form = &LoadModel(FormFileText(KV_ORDER_SHEET_FORM));
    report = ReportOf(*form, "ku_auftragsblatt_report");
    vcl::TComponent* price = form->FindComponent("t_d_pospreis");
    vcl::TComponent* sum = form->FindComponent("t_d_possumme");
    vcl::TComponent* date = form->FindComponent("td_posdatum");
    vcl::TComponent* document = form->FindComponent("td_posauftragsnummer");
    vcl::TComponent* name = form->FindComponent("td_artikelbezeichnung");
    vcl::TComponent* running = form->FindComponent("td_possumme2");
    form->EventHook = [=, this](kv::TKVDialogForm&, vcl::TObject*, const std::string&) {
      const auto field = [&](const char* f) { return check->DataSet().FieldByName(f).AsText(); };
      kv::BindProperty(*price, "Caption").SetValue(field("FA_D_POSPREIS"));
      kv::BindProperty(*sum, "Caption").SetValue(field("FA_D_POSSUMME"));
      kv::BindProperty(*date, "Caption").SetValue(field("FA_D_POSDATUM"));
      kv::BindProperty(*document, "Caption").SetValue(field("FA_D_POSAUFTRAGSNUMMER"));
      kv::BindProperty(*name, "Caption").SetValue(field("FA_D_POSBEZEICHNUNG"));
      kv::BindProperty(*running, "Caption").SetValue(field("FA_D_POSSUMME"));
    };
  }
  kv::TDatenDatei* file = nullptr;
  kv::TSatz* check = nullptr;
  kv::TSatz* customer = nullptr;
  kv::TKVReport* report = nullptr;
};

// One sheet a run swung from 0.86 to 1.62 times the engine's run with tov's start-up: kSheets
// sheets a run against the card that only reads the customer, paired in each iteration with
// kSheets plain runs of the engine on one form, in wall and in CPU time.
void BM_OrderSheet(benchmark::State& state) {
  constexpr int kSheets = 4;
  vcl::Application().Initialize();
  kvbench::PairedRuns paired;
  try {
    static SheetInstallation installation;
    std::string sheets;
    for (int i = 0; i < kSheets; ++i)
      sheets += "set var v_ausgabe Drucken\nset var v_druckkanal_listen PdfGeraet\n"
                "raise ku_kartei___ku_ml_auftragsblatt_d Click\n"
                "set text ku_datumseingrenzung___v_datum1 \nraise ku_datumseingrenzung___v_datum1 Exit\n"
                "set text ku_datumseingrenzung___v_datum2 \nraise ku_datumseingrenzung___v_datum2 Exit\n"
                "click ku_datumseingrenzung___gl_b_datumweiter\n";
    for (auto _ : state) {
      kvbench::Took raw;
      {
        SheetForm form;
        const std::string pdf = form.dir + "/auftragsblatt.pdf";
        raw = kvbench::Timed([&] {
          for (int i = 0; i < kSheets; ++i) print::SavePdf(form.report->Prepare(), pdf);
        });
      }
      const kvbench::Took none{installation.Sheet(""), installation.lastRunCpuSeconds};
      const kvbench::Took all{installation.Sheet(sheets), installation.lastRunCpuSeconds};
      paired.Add(state, all - none, raw, kSheets);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
}
BENCHMARK(BM_OrderSheet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The swap's positions walked in table order in one transaction, each of the customer's rows
// updated by its key.
void RawSwapWalk(db::Session& session, int from, int to) {
  db::Database& data = session.OpenDatabase("TOVDATEN");
  db::QueryCursor rows(session, "TOVDATEN");
  data.StartTransaction(db::Isolation::ReadCommitted);
  rows.SetSql("Select FA_D_POSSCHLUESSEL, FA_D_POSKUNDENNUMMER from FA_POS");
  for (rows.Open(); !rows.Eof(); rows.Next())
    if (rows.Field(1).AsInt() == from)
      data.ExecSql("UPDATE FA_POS SET FA_D_POSKUNDENNUMMER = ? WHERE FA_D_POSSCHLUESSEL = ?",
                   {db::Value::Int(to), db::Value::Text(rows.Field(0).AsText())});
  rows.Close();
  data.Commit();
}

// Each iteration moves the customer's rows there and back kSwaps times: raw, then by the
// program, in wall and in CPU time. One swap was less than tov's start-up varies by: single
// runs' quotients swung from 1.5 to 2.3. The raw swaps share a session of their own, opened
// before the clock: tov's connection starts without cached pages and keeps them from one swap
// to the next.
void BM_NumberSwap(benchmark::State& state) {
  constexpr int kSwaps = SwapInstallation::kSwaps;
  kvbench::PairedRuns paired;
  try {
    static SwapInstallation installation;
    for (auto _ : state) {
      const std::unique_ptr<db::Session> session = installation.NewSession();
      session->OpenDatabase("TOVDATEN");
      const kvbench::Took raw = kvbench::Timed([&] {
        for (int i = 0; i < kSwaps; ++i) RawSwapWalk(*session, i % 2 == 0 ? 7001 : 7002, i % 2 == 0 ? 7002 : 7001);
      });
      const double none = installation.Cancelled();
      const double noneCpu = installation.lastRunCpuSeconds;
      const double all = installation.Swaps(7001, 7002);
      paired.Add(state, kvbench::Took{all - none, installation.lastRunCpuSeconds - noneCpu}, raw, kSwaps);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
}
BENCHMARK(BM_NumberSwap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
