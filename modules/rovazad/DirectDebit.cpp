// The direct-debit run: the open invoices whose terms ask for a bank debit written into the
// DTAUS file DTAUS1-L.TXT of the local directory (library/dtaus/), the file copied to drive
// A:, and only once the copy is there the invoices marked paid under the next disk number and
// posted, in one transaction; then the cover note ZETTEL-L.TXT and its print.
//
// The run's state is its own (the A record written, the file's records, the invoices it
// holds), cleared when a run starts, so no scratch variable of another procedure decides
// whether the file is open.
#include <algorithm>
#include <span>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/Protab.h"
#include "library/ProtabRow.h"
#include "library/TextRules.h"
#include "library/Transaction.h"
#include "library/dtaus/Dtaus.h"
#include "library/postings/Postings.h"
#include "library/totals/Totals.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;
using rovazad::Text;

KV_EXTERN_PROCEDURE(fa_lastschrift);
KV_EXTERN_PROCEDURE(fa_lastschrift_pruefen);
KV_EXTERN_PROCEDURE(fa_dta_dm_vorsatz_erstellen);
KV_EXTERN_PROCEDURE(fa_dta_dm_austauschsatz_erstellen);
KV_EXTERN_PROCEDURE(fa_dta_dm_nachsatz_erstellen);
KV_EXTERN_PROCEDURE(fa_dta_begleitzetteldruck);

namespace directdebit {

namespace dtaus = kvlib::dtaus;

constexpr int kBankRow = 1;
constexpr int kPlaceRow = 19;
constexpr double kDmPerEuro = 1.95583;
constexpr int kPaidKind = 5;  // FA_D_FORMULARNR of a debited invoice
constexpr const char* kFile = "DTAUS1-L.TXT";
constexpr const char* kDiskette = "A:\\DTAUS1.TXT";
constexpr const char* kCoverNote = "ZETTEL-L.TXT";

struct Bank {
  dtaus::Account account;
  int ledgerAccount = 0;
  std::string name;
};

struct Run {
  bool opened = false;  // the A record is written
  Bank bank;
  std::optional<dtaus::File> file;
  std::size_t written = 0;  // the file's size as written
  std::vector<long long> invoices;
  // The terms texts upper-cased so far: a run's invoices share a few texts, and the service
  // that upper-cases one is a call each.
  std::map<std::string, std::string> upperTerms;
};

Run g_run;

const Record& Head = Rovazad_Satz;

std::string Var(const char* name) { return Text(GetCharField(name)); }
std::string Local() { return Var("v_aliaslokal"); }
long long Whole(double value) { return static_cast<long long>(std::trunc(value)); }
std::string Number(long long n) { return std::to_string(n); }

// A question of the run; true for "daJa".
bool Asked(const std::string& text) {
  Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  Haupt_Dialog1.SetProperty("messagedialogtype", "mdBestätigung");
  Haupt_Dialog1.SetProperty("buttons", "mbJa mbNein");
  Haupt_Dialog1.SetProperty("caption", text.c_str());
  Haupt_Dialog1.Order("StarteDialog");
  return SameText(Haupt_Dialog1.Property("messagereturn"), "daJa");
}

void ShowNotice(const char* text) {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(text);
  Call(gl_na_fenster_zeigen);
}
void HideNotice() { kvlib::GL_NA_Fenster.SetVisible(false); }

// A failing service raises here instead of showing its error box, so the run can tell.
class ServicesRaise {
public:
  ServicesRaise() : m_wasOn(kvsystem.BoolProperty("handleexceptions")) {
    if (m_wasOn) kvsystem.SetBoolProperty("handleexceptions", false);
  }
  ~ServicesRaise() {
    if (m_wasOn) kvsystem.SetBoolProperty("handleexceptions", true);
  }
  ServicesRaise(const ServicesRaise&) = delete;
  ServicesRaise& operator=(const ServicesRaise&) = delete;

private:
  bool m_wasOn;
};

// Bank 1 of PROTAB row 1; without the row every value is 0.
Bank ReadBank() {
  Bank bank;
  kvlib::ProtabVisit visit;
  if (!visit.Position(kBankRow)) return bank;
  bank.account.bankCode = Whole(visit.Value("PROTAB_BANKBLZ"));
  bank.account.number = Whole(visit.Value("PROTAB_BANKKONTONUMMER"));
  bank.ledgerAccount = static_cast<int>(Whole(visit.Value("PROTAB_BANKFIBUKONTO")));
  bank.name = visit.Text("PROTAB_BANKNAME");
  return bank;
}

std::string ReadPlace() {
  kvlib::ProtabVisit visit;
  return visit.Position(kPlaceRow) ? rovazad::Trimmed(visit.Text("PROTAB_TEXT10")) : std::string();
}

bool BankValid(const dtaus::Account& account) {
  return account.bankCode >= dtaus::kLowestBankCode && account.bankCode <= dtaus::kHighestBankCode &&
         account.number >= 1;
}

bool Contains(const std::string& upper, const char* word) { return upper.find(word) != std::string::npos; }

// dd.mm.yy or dd.mm.yyyy of a real day.
bool RealDate(const std::string& date) {
  if (date.size() != 8 && date.size() != 10) return false;
  for (std::size_t i = 0; i < date.size(); ++i)
    if (i == 2 || i == 5 ? date[i] != '.' : date[i] < '0' || date[i] > '9') return false;
  const int day = std::stoi(date.substr(0, 2));
  const int month = std::stoi(date.substr(3, 2));
  int year = std::stoi(date.substr(6));
  if (date.size() == 8) year += 2000;
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= (month == 2 && !leap ? 28 : kDays[month - 1]);
}

// An amount of the home currency in euro: DM converted and rounded to cents.
double InEuro(double amount) {
  return SameText(v_landeswaehrung, "DM") ? rovazad::Cents(amount / kDmPerEuro) : amount;
}

void Refuse(const std::string& text) { kvlib::Message(text); }

// The file's bytes into DTAUS1-L.TXT, replacing one there; false when it could not be written
// (the file manager or the writer said why).
bool WriteFile(const std::string& bytes) {
  const std::string path = Local() + kFile;
  try {
    const ServicesRaise raise;
    kvlib::PuffER_DATEI.SetBoolProperty("active", false);
    kvlib::PuffER_DATEI.SetProperty("kvfilename", path.c_str());
    kvlib::PuffER_DATEI.SetProperty("filemode", "dmKreieren");
    kvlib::PuffER_DATEI.SetBoolProperty("active", true);
    if (!kvlib::PuffER_DATEI.BoolProperty("active")) return false;
    kvlib::PuffER_DATEI.SetProperty("buffer", bytes.c_str());
    kvlib::PuffER_DATEI.Order("Schreibe");
    kvlib::PuffER_DATEI.SetBoolProperty("active", false);
  } catch (const kv4::ServiceError&) {
    kvlib::PuffER_DATEI.SetBoolProperty("active", false);
    return false;
  }
  return true;
}

// The copy to the diskette, checked: there and of the file's size.
bool CopyToDiskette(std::size_t size) {
  const std::string source = Local() + kFile;
  try {
    const ServicesRaise raise;
    kvlib::DateiManager.SetProperty("filespec", kDiskette);
    if (kvlib::DateiManager.BoolProperty("exists")) kvlib::DateiManager.SetBoolProperty("exists", false);
    kvlib::DateiManager.SetProperty("filespec", source.c_str());
    kvlib::DateiManager.SetProperty("copyname", kDiskette);
    kvlib::DateiManager.SetProperty("filespec", kDiskette);
    return kvlib::DateiManager.BoolProperty("exists") &&
           kvlib::DateiManager.IntProperty("filesize") == static_cast<int>(size);
  } catch (const kv4::ServiceError&) {
    return false;
  }
}

constexpr std::size_t kPerStatement = 500;
// A run of at least this many consecutive numbers goes into a statement of its own by its
// bounds: a number listed costs the statement's preparation and a search of its own, a range
// one search and a walk along the index.
constexpr std::size_t kShortestRange = 16;

// The invoices, sorted, cut into sections in their order, so that statements taken one after
// another meet the invoices by ascending number.
std::vector<sql::NumberSection<long long>> Sections(const std::vector<long long>& sorted) {
  return sql::NumberSections(std::span<const long long>(sorted), kShortestRange, kPerStatement);
}

// The marks of the paid invoices, a statement for a run of them or hundreds listed, on the
// documents' database inside the run's transaction: a write of each field alone costs a
// statement of its own, and the server prepares each statement text anew. With accounting the
// booking mark the posting left goes into the same statement.
void UpdatePaid(const std::string& alias, const std::vector<long long>& invoices, int disk,
                const std::optional<std::string>& booked = std::nullopt) {
  const std::string today = Var("v_systemdatum");
  const std::vector<long long> sorted = sql::SortedOnce(invoices);
  for (const auto& section : Sections(sorted)) {
    sql::Statement update("Update FA_DATEI set FA_D_FORMULARTYP = 'Rechnung bezahlt', FA_D_ZAHLDATUM = ");
    update.Value(today).Sql(", FA_D_FORMULARNR = 5, FA_D_FORMULARGRUPPE = 3, FA_D_DTA_NUMMER = ").Value(disk);
    update.Sql(", FA_D_SKONTOABZUG = COALESCE(FA_D_SKONTO, 0), FA_D_FIBUKONTOBANK = ").Value(g_run.bank.ledgerAccount);
    if (booked) update.Sql(", FA_D_GEBUCHT = ").Value(*booked);
    update.Sql(" where FA_D_NUMMER");
    update.Matching(section);
    kvlib::SQL_UpdateDatei.SetBoolProperty("active", false);
    kvlib::SQL_UpdateDatei.SetProperty("databasename", alias.c_str());
    kvlib::SQL_UpdateDatei.SetProperty("sqlexec", update.c_str());
  }
}

// The same marks in the header read, as UpdatePaid stores them, for the totals and the
// posting that come before the statement; today is the run's day, asked once.
void MarkPaid(int disk, const std::string& today) {
  Head["fa_d_formulartyp"].SetText("Rechnung bezahlt");
  Head["fa_d_zahldatum"].SetText(today.c_str());
  Head["fa_d_formularnr"].SetInt(kPaidKind);
  Head["fa_d_formulargruppe"].SetInt(3);
  Head["fa_d_dta_nummer"].SetInt(disk);
  Head["fa_d_skontoabzug"].SetFloat(Head["fa_d_skonto"].Float());
  Head["fa_d_fibukontobank"].SetInt(g_run.bank.ledgerAccount);
}

// On the tables the totals copy the header's kind into each position of a posted invoice, a
// write of the row per field: the paid invoices' positions take it by a statement for a run
// of them or hundreds listed first, so the totals find it in place. A server's totals copy the header
// by one statement an invoice anyway.
void UpdatePaidPositions(const std::string& alias, const std::vector<long long>& invoices) {
  const std::vector<long long> sorted = sql::SortedOnce(invoices);
  for (const auto& section : Sections(sorted)) {
    sql::Statement update("Update FA_POS set FA_D_POSFORMULARNR = 5, FA_D_POSFORMULARGRUPPE = 3");
    update.Sql(" where FA_D_POSAUFTRAGSNUMMER");
    update.Matching(section);
    kvlib::SQL_UpdateDatei.SetBoolProperty("active", false);
    kvlib::SQL_UpdateDatei.SetProperty("databasename", alias.c_str());
    kvlib::SQL_UpdateDatei.SetProperty("sqlexec", update.c_str());
  }
}

// The posting of one debited invoice inside the run's transaction, its header read: marked
// paid, its sums from its positions, its posting written; the header's booking mark then. The
// row takes the marks afterwards (UpdatePaid), one statement for the invoices of one booking
// mark.
std::string Post(const std::string& alias, int disk, const std::string& today) {
  MarkPaid(disk, today);
  Call(gm_fa_summe);
  kvlib::postings::HeldPostings postings;
  Call(fa_fibu_schreiben);
  postings.Write(alias);
  return Text(Head["fa_d_gebucht"].Text());
}

// Each debited invoice's header read into the header record, in the order of their numbers,
// then handed to post; an invoice gone meanwhile is not. A statement reads a run of them or
// hundreds listed: on a server a keyed read of each cost a round trip, and on the tables its
// search cost more than a query's row. The query's file is one that nothing the posting calls
// uses.
template <class F>
void ForEachHeader(const std::string& alias, const std::vector<long long>& invoices, F&& post) {
  const std::vector<long long> sorted = sql::SortedOnce(invoices);
  for (const auto& section : Sections(sorted)) {
    sql::Statement select("Select * from FA_DATEI where FA_D_NUMMER");
    select.Matching(section);
    select.Sql(" order by FA_D_NUMMER");
    sql_tempdatei.SetBoolProperty("active", false);
    sql_tempdatei.SetProperty("databasename", alias.c_str());
    sql_tempdatei.SetProperty("sqlselect", select.c_str());
    for (sql_tempdatei.Order("erster"); !sql_tempdatei.BoolProperty("eof"); sql_tempdatei.Order("Nächster")) {
      sql_tempdatei.Order("LeseIn Rovazad_Satz");
      post(Whole(Head["fa_d_nummer"].Float()));
    }
    sql_tempdatei.SetBoolProperty("active", false);
  }
}

// The accounting setting of the order row as stored.
bool AccountingOn() {
  kvlib::ProtabVisit visit;
  if (!visit.Position(rovazad::kOrderRow)) return false;
  const std::string setting = rovazad::Trimmed(visit.Text("PROTAB_TEXT10"));
  return !setting.empty() && setting != "Keine Finanzbuchhaltung";
}

// The card's position browser let go of the position file while the totals walk every
// invoice's positions: each range set on the file would lay the browser out anew.
class DetachedPositions {
public:
  DetachedPositions() : m_file(Text(fa_kartei.fa_akbrowser1.Property("datafilename"))) {
    if (!m_file.empty()) fa_kartei.fa_akbrowser1.SetProperty("datafilename", "");
  }
  ~DetachedPositions() {
    if (!m_file.empty()) fa_kartei.fa_akbrowser1.SetProperty("datafilename", m_file.c_str());
  }
  DetachedPositions(const DetachedPositions&) = delete;
  DetachedPositions& operator=(const DetachedPositions&) = delete;

private:
  std::string m_file;
};

void MarkAll(int disk) {
  const bool accounting = AccountingOn();
  const std::string alias = Text(Rovazad_Datei.Property("databasename"));
  Rovazad_Datei.SetIndexName("FA_D_NUMMER");
  // The card's controls would follow every invoice read into the head: a repaint of the card
  // an invoice cost many times the invoice's posting. The position record's, which each
  // invoice's totals switch off and on again around its walk, follow it once, at the end.
  Rovazad_Satz.Order("BedienelementeAbschalten");
  if (accounting) RovazadPOS_Satz.Order("BedienelementeAbschalten");
  const auto switchOn = [&] {
    if (accounting) RovazadPOS_Satz.Order("BedienelementeAnschalten");
    Rovazad_Satz.Order("BedienelementeAnschalten");
  };
  try {
    kvlib::InTransaction(alias, [&] {
      if (!accounting) return UpdatePaid(alias, g_run.invoices, disk);
      const DetachedPositions detached;
      if (rovazad::NoSql()) UpdatePaidPositions(Text(RovazadPOS_Datei.Property("databasename")), g_run.invoices);
      const kvlib::postings::PostingRun run;
      run.Expect(g_run.invoices, kPaidKind);
      const kvmod::totals::PositionsAhead positions(g_run.invoices);
      std::map<std::string, std::vector<long long>> byMark;
      const std::string today = Var("v_systemdatum");
      ForEachHeader(alias, g_run.invoices,
                    [&](long long invoice) { byMark[Post(alias, disk, today)].push_back(invoice); });
      for (const auto& [mark, invoices] : byMark) UpdatePaid(alias, invoices, disk, mark);
    });
  } catch (...) {
    switchOn();
    throw;
  }
  switchOn();
}

void WriteCoverNote(int disk) {
  dtaus::CoverNote note;
  note.profile = &dtaus::DirectDebits();
  note.bankName = g_run.bank.name;
  note.currency = Var("v_landeswaehrung");
  note.sums = g_run.file->Totals();
  note.diskNumber = disk;
  note.sender = {g_run.bank.account, Var("v_kunde"), ReadPlace(), Var("v_systemdatum")};
  kvsystem.Order("Lade FA_DTA_BegleitzettelDruck");
  const auto& form = FA_DTA_BegleitzettelDruck;
  form.pr_memo1.Order("Leeren");
  std::string text;
  for (const std::string& line : dtaus::CoverNoteLines(note)) {
    form.pr_memo1.SetProperty("newitem", line.c_str());
    text += line + "\r\n";
  }
  form.pr_memo1.Order(("SichereDatei " + Local() + kCoverNote).c_str());
  form.fa_dta_begleitzettel_zeilen.SetProperty("lines", text.c_str());
}

void PrintCoverNote() {
  DruckFeld_Satz["pr_feldindex"].SetInt(v_usernummer.Get());
  KVWrite(DruckFeld_Datei, DruckFeld_Satz, " ");
  Call(fa_dta_begleitzetteldruck);
  kvsystem.Order("Lösche FA_DTA_BegleitzettelDruck");
}

// An open invoice with the fields of its check and of its C record, all from the one select.
struct Candidate {
  long long number = 0;
  std::string status, terms;
  double sum = 0;
  int kind = 0;
  double account = 0, bankCode = 0;
  std::string name, date;
  double gross = 0, discountGross = 0;
};

void CheckInvoice(const Candidate& c);

std::vector<Candidate> OpenInvoices() {
  std::vector<Candidate> rows;
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  kvsystem.SetProperty("cursor", "crWarteSQL");
  SQL_Datei.SetProperty("sqlselect",
                        "Select FA_D_NUMMER, FA_D_STATUSVORGANG, FA_D_ZAHLUNGSBEDINGUNGEN, FA_D_SUMME, FA_D_FORMULARNR, "
                        "FA_D_BANKKONTONUMMER, FA_D_BANKLEITZAHL, FA_D_NAME, FA_D_DATUM, FA_D_BRUTTOSUMME, "
                        "FA_D_SKONTOBRUTTO from FA_DATEI where FA_D_FORMULARGRUPPE= 2");
  kvsystem.SetProperty("cursor", "crStandard");
  const auto text = [](const char* field) {
    SQL_Datei.SetProperty("field", field);
    return Text(SQL_Datei.Property("fieldtext"));
  };
  const auto value = [](const char* field) {
    SQL_Datei.SetProperty("field", field);
    return SQL_Datei.FloatProperty("fieldvalue");
  };
  SQL_Datei.Order("erster");
  while (!SQL_Datei.BoolProperty("eof")) {
    rows.push_back({Whole(value("FA_D_NUMMER")), text("FA_D_STATUSVORGANG"), text("FA_D_ZAHLUNGSBEDINGUNGEN"),
                    value("FA_D_SUMME"), static_cast<int>(Whole(value("FA_D_FORMULARNR"))),
                    value("FA_D_BANKKONTONUMMER"), value("FA_D_BANKLEITZAHL"), text("FA_D_NAME"), text("FA_D_DATUM"),
                    value("FA_D_BRUTTOSUMME"), value("FA_D_SKONTOBRUTTO")});
    SQL_Datei.Order("Nächster");
  }
  SQL_Datei.SetBoolProperty("active", false);
  // The select names no order: the run walks the invoices by number, the same on every driver.
  // Most often they come in that order already, and a sort moves every row all the same.
  const auto byNumber = [](const Candidate& a, const Candidate& b) { return a.number < b.number; };
  if (!std::is_sorted(rows.begin(), rows.end(), byNumber)) std::sort(rows.begin(), rows.end(), byNumber);
  return rows;
}

int Lastschrift() {
  Call(fa_erlaubt);
  if (!v_erlaubt) return 0;
  g_run.opened = false;
  g_run.file.reset();
  g_run.invoices.clear();
  g_run.upperTerms.clear();
  g_run.bank = ReadBank();
  if (!BankValid(g_run.bank.account)) {
    Refuse("Sie haben keine Bankdaten eingegeben, bzw. die Daten sind falsch. Bitte gehen Sie in das "
           "Eingangsrechnungwesen und überprüfen unter TABELLEN die Bankdaten für die Bank Nr.1, sonst kann kein "
           "Lastschrifteneinzug erfolgen......");
    return 0;
  }
  if (!Asked("Möchten Sie nun die offenen Rechnungen per Lastschrift einziehen ?")) return 0;
  ShowNotice(" Suche offene Rechnungen für Lastschrifteinzug.... ");
  Rovazad_Datei.SetIndexName("FA_D_NUMMER");
  Call(gl_selekting);
  const std::vector<Candidate> invoices = OpenInvoices();
  if (invoices.empty()) {
    HideNotice();
    Refuse("Keine offenen Rechnungen gefunden......");
    return 0;
  }
  ShowNotice(" prüfe gefundene Rechnungen.... ");
  for (const Candidate& c : invoices) CheckInvoice(c);
  rovazad::Hint(" Prüfung beendet.....");
  if (!g_run.opened) {
    HideNotice();
    rovazad::Hint(" keine Lastschriften gefunden.....");
    return 0;
  }
  Call(fa_dta_dm_nachsatz_erstellen);
  HideNotice();
  if (!g_run.opened) return 0;  // the file could not be written
  const std::size_t size = g_run.written;
  Refuse("Bitte legen Sie die Datenträgeraustauschdiskette für die " + g_run.bank.name +
         " in das Diskettenlaufwerk A: ein und drücken dann aus O.K., dabei werden evtl. vorhandene "
         "Datenträgeraustauschdateien überschrieben.");
  if (!CopyToDiskette(size)) {
    Refuse("Die Datei DTAUS1.TXT konnte nicht auf das Laufwerk A: kopiert werden, die Rechnungen wurden nicht als "
           "bezahlt gekennzeichnet....");
    return 0;
  }
  Refuse("Bitte entnehmen Sie die Datenträgeraustauschdiskette für die " + g_run.bank.name +
         " dem Diskettenlaufwerk.");
  const int disk = kvlib::LibraryProtab().NextNumberInBlock(kBankRow, "PROTAB_ZAHL2", 1, 999999999);
  MarkAll(disk);
  WriteCoverNote(disk);
  PrintCoverNote();
  return 0;
}

// The hint names the invoice being checked where a refusal shows it: nothing paints the card
// between two invoices without one.
void RefuseInvoice(long long number, const std::string& text) {
  rovazad::Hint(" Prüfe Rechnung Nr. " + Number(number) + ".....");
  Refuse(text);
}

// The open invoice of the header record, as the run reads it.
Candidate FromHead() {
  Candidate c;
  c.number = Whole(Head["fa_d_nummer"].Float());
  c.status = Text(Head["fa_d_statusvorgang"].Text());
  c.terms = Text(Head["fa_d_zahlungsbedingungen"].Text());
  c.sum = Head["fa_d_summe"].Float();
  c.kind = Head["fa_d_formularnr"].Int();
  c.account = Head["fa_d_bankkontonummer"].Float();
  c.bankCode = Head["fa_d_bankleitzahl"].Float();
  c.name = Text(Head["fa_d_name"].Text());
  c.date = Text(Head["fa_d_datum"].Text());
  c.gross = Head["fa_d_bruttosumme"].Float();
  c.discountGross = Head["fa_d_skontobrutto"].Float();
  return c;
}

// Its C record, or the refusal of its amount.
void AddPayment(const Candidate& c) {
  if (!g_run.file) return;
  const double amount = InEuro(c.gross - c.discountGross);
  const auto cents = static_cast<std::int64_t>(Round(amount * 100));
  dtaus::Payment payment;
  payment.account = {Whole(c.bankCode), Whole(c.account)};
  payment.name = c.name;
  payment.purpose = "Nr " + Number(c.number) + ", " + c.date;
  payment.cents = cents;
  if (c.discountGross >= 1) {
    rovazad::Cents(InEuro(c.discountGross));
    payment.note = "SKONTOABZUG EUR" + Text(v_zahltext.Get());
  }
  if (g_run.file->Add(payment) != dtaus::Refusal::None)
    RefuseInvoice(c.number, "Bei Rechnung Nr. " + Number(c.number) + " ist der Betrag ungültig, sie wird nicht eingezogen !");
}

// The check of one open invoice, taken into the file when it is to be debited. The run hands
// each its select's row: through the header record it would be a write and a read of each
// field again.
void CheckInvoice(const Candidate& c) {
  const auto refuse = [&](const std::string& text) { RefuseInvoice(c.number, text); };
  if (c.status == "Reklamation" || c.status == "Belastunganzeige") return;
  if (c.sum < 1) return;
  switch (c.kind) {
    case 6: case 7: case 8: case 9: case 12: case 15: return;
    default: break;
  }
  auto known = g_run.upperTerms.find(c.terms);
  if (known == g_run.upperTerms.end()) known = g_run.upperTerms.emplace(c.terms, rovazad::Upper(c.terms)).first;
  const std::string& upper = known->second;
  if (!Contains(upper, "BANKEINZUG") && !Contains(upper, "LASTSCHRIFT")) return;
  // A day named in the terms: debited from that day on; a day that does not exist is not
  // guessed at.
  const std::string named = text::SucheDatum(c.terms).found;
  if (!named.empty()) {
    if (!RealDate(named)) {
      refuse("Bei Rechnung Nr. " + Number(c.number) + " ist das Datum in den Zahlungsbedingungen ungültig, sie wird "
             "nicht eingezogen !");
      return;
    }
    v_universal_alpha = c.terms.c_str();
    Call(gl_suche_datum_in_string);
    if (std::atoi(v_zahltext.Get()) > 0) return;
  }
  const dtaus::Account account{Whole(c.bankCode), Whole(c.account)};
  switch (dtaus::Check(account)) {
    case dtaus::Refusal::None: break;
    case dtaus::Refusal::AccountTooLong:
      refuse("Bei Rechnung Nr. " + Number(c.number) + " ist die Kontonummer länger als 10 Stellen, sie wird nicht "
             "eingezogen !");
      return;
    default:
      refuse("Bei Rechnung Nr. " + Number(c.number) + " ist keine Bankverbindung vorhanden, sie wird nicht eingezogen !");
      return;
  }
  if (!g_run.opened) Call(fa_dta_dm_vorsatz_erstellen);
  if (!g_run.opened) return;
  const std::size_t before = g_run.file->Totals().count;
  AddPayment(c);
  if (static_cast<std::size_t>(g_run.file->Totals().count) > before) g_run.invoices.push_back(c.number);
}

int Pruefen() {
  CheckInvoice(FromHead());
  return 0;
}

// The file is begun in memory: the disk counter rises only once the copy is on the diskette.
int Vorsatz() {
  if (g_run.bank.name.empty() && g_run.bank.account.bankCode == 0) g_run.bank = ReadBank();
  const dtaus::Sender sender{g_run.bank.account, Var("v_kunde"), ReadPlace(), Var("v_systemdatum")};
  if (dtaus::Check(sender) != dtaus::Refusal::None) return 0;
  g_run.file.emplace(dtaus::DirectDebits(), sender, kvlib::SettingsLetter(46));
  g_run.invoices.clear();
  g_run.opened = true;
  return 0;
}

int Austauschsatz() {
  AddPayment(FromHead());
  return 0;
}

int Nachsatz() {
  if (!g_run.opened || !g_run.file) return 0;
  const std::string bytes = g_run.file->Finish();
  g_run.written = bytes.size();
  if (WriteFile(bytes)) return 0;
  g_run.opened = false;
  Refuse("Die Datei DTAUS1-L.TXT konnte nicht geschrieben werden, die Rechnungen wurden nicht eingezogen....");
  return 0;
}

}  // namespace directdebit

KV_PROCEDURE(fa_lastschrift) { return directdebit::Lastschrift(); }
KV_PROCEDURE(fa_lastschrift_pruefen) { return directdebit::Pruefen(); }
KV_PROCEDURE(fa_dta_dm_vorsatz_erstellen) { return directdebit::Vorsatz(); }
KV_PROCEDURE(fa_dta_dm_austauschsatz_erstellen) { return directdebit::Austauschsatz(); }
KV_PROCEDURE(fa_dta_dm_nachsatz_erstellen) { return directdebit::Nachsatz(); }

KV_PROCEDURE(fa_dta_begleitzetteldruck) {
  const auto& report = FA_DTA_BegleitzettelDruck.fa_dta_begleitzettel_report;
  report.SetProperty("state", "Vorschau");
  return 0;
}

KV_ON(fa_kartei, fa_ml_lastschriftenerstellen, Klick) {
  if (!kvlib::Permitted(117)) return 0;
  Call(fa_lastschrift);
  Call(fa_neuesblatt);
  return 0;
}
