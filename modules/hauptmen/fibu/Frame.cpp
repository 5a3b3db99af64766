// The shared frame of the accounting transfer forms (Frame.h).
#include "Frame.h"

#include <algorithm>

#include "Lines.h"
#include "kvjet/hauptmen.h"
#include "library/DataFiles.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/Protab.h"
#include "library/ProtabRow.h"
#include "library/TextRules.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace hauptmen::fibu {

namespace {

// Keys per statement of the marks: few enough for every engine's parameter limit.
constexpr std::size_t kMarkChunk = 100;

std::string FieldOf(const char* name) { return Var(name); }

// gl_zahlrunden's value: its rule with the run-time's rounding, one service call per amount;
// the rare amounts from 21000000 up take the procedure itself (their text is read back).
double Rounded(double value) {
  const double rounded = text::RundeBetrag(value, [](double x) { return Round(x); });
  if (!text::BetragAusText(rounded)) return rounded;
  // v_rundung carries the amount into the procedure and the result back out.
  v_rundung = value;
  Call(gl_zahlrunden);
  return v_rundung;
}

// " IN (:k0, :k1, …)" with the chunk's keys bound on both work components (a parameter's
// value is given as its literal and bound as the value).
std::string BindKeys(const std::vector<std::string>& keys, std::size_t from, std::size_t count) {
  // With from 100 and count 2 the text is " IN (:k0, :k1)", bound to keys[100] and keys[101]. The
  // names start at k0 again for each chunk, so each binding replaces the one before. The count
  // must be at least 1, or the list would be empty.
  std::string list = " IN (";
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = "k" + std::to_string(i);
    list += (i > 0 ? ", :" : ":") + name;
    // Both need the values: SQL_Query runs the updates, SQL_Datei the count.
    for (const Component* work : {static_cast<const Component*>(&kvlib::SQL_Query), static_cast<const Component*>(&kvlib::SQL_Datei)}) {
      // The name picks the parameter that the next value is given to, so it has to be set first.
      work->SetProperty("paramname", name.c_str());
      work->SetProperty("paramvalue", sql::Quote(keys[from + i]).c_str());
    }
  }
  return list + ")";
}

// How many of the bound keys are still "N".
int StillOpen(const std::string& alias, const std::string& in) {
  const DataFile& work = kvlib::SQL_Datei;
  // Closes the previous query before database and statement are replaced.
  work.SetBoolProperty("active", false);
  work.SetProperty("databasename", alias.c_str());
  work.SetProperty("sqlselect", ("Select Count(FI_D_SCHLUESSEL) as VL_ANZAHL from FI_DATEI where "
                                 "(FI_D_BUCHUNGUEBERNOMMEN = 'N') and (FI_D_SCHLUESSEL" + in + ")").c_str());
  work.SetProperty("field", "VL_ANZAHL");
  const int count = static_cast<int>(work.FloatProperty("fieldvalue"));
  work.SetBoolProperty("active", false);
  return count;
}

// One chunk: its rows taken for this transaction first (the write lock on SQLite, the rows on
// the server), so the count that follows is no other workstation's any more.
bool MarkChunk(const std::string& alias, const std::vector<std::string>& keys, std::size_t from, std::size_t count) {
  const Component& query = kvlib::SQL_Query;
  query.SetProperty("databasename", alias.c_str());
  const std::string in = BindKeys(keys, from, count);
  // Sets the column to itself: no value changes, but the rows are locked until the transaction
  // ends.
  query.SetProperty("sqlexec", ("Update FI_DATEI SET FI_D_BUCHUNGUEBERNOMMEN = FI_D_BUCHUNGUEBERNOMMEN where "
                                "FI_D_SCHLUESSEL" + in).c_str());
  // Every key must still be open: 99 of 100 refuses the chunk, and the caller then rolls back the
  // earlier ones too. A key given twice would count as one row and fail here, so the keys must be
  // distinct.
  if (StillOpen(alias, in) != static_cast<int>(count)) return false;
  // :nr was bound once by MarkTransferred; BindKeys sets only the k names and leaves it in place.
  query.SetProperty("sqlexec", ("Update FI_DATEI SET FI_D_ABRECHNUNGSNUMMER = :nr, FI_D_BUCHUNGUEBERNOMMEN = 'J' "
                                "where (FI_D_BUCHUNGUEBERNOMMEN = 'N') and (FI_D_SCHLUESSEL" + in + ")").c_str());
  return true;
}

}  // namespace

std::string Text(const char* ring) { return kvlib::TextOf(ring); }
std::string Var(const char* name) { return kvlib::TextOf(GetCharField(name)); }

std::string HintText(const char* target) {
  // The literals are split after some escapes because a hex escape takes in each hex digit that
  // follows: "\xDC" written together with "bernahme" would swallow the b and the e.
  return std::string("Bitte geben Sie die notwendingen \xDC" "bernahmedaten f\xFCr den Export der Buchungss\xE4tze in die ") +
         target + " an. Die \xDC" "bergabe der Buchungen erfolgt immer in " + Var("v_landeswaehrung") +
         ". Nach Beendigung und Kontrolle dr\xFC" "cken Sie dann den Button \xDC" "BERGABE.";
}

void ShowTransferForm(const Form& form, const Control& hint, const char* target) {
  hint.SetCaption(HintText(target).c_str());
  hauptmenue.SetVisible(false);
  form.SetVisible(true);
  kvsystem.Order("NachrichtenAbarbeiten");
}

// v_ende must be false on entry, or the form would end at once; the flag is set by the transfer,
// cancel and close handlers.
void WaitUntilClosed() {
  while (!v_ende) HandleMessages();
  hauptmenue.SetVisible(true);
  v_ende = false;
}

bool Refused(const char* message) {
  kvlib::Message(message);
  return false;
}

bool DatesChecked() {
  for (const char* date : {"protab_datum1", "protab_datum2"}) {
    // v_zahltext takes the entry in and brings the verdict back. Only "FEHLER" is looked at, so an
    // accepted date stays as typed. The first wrong date ends the check, and the second is then
    // not looked at.
    v_zahltext = GetCharField(date);
    Call(gl_datum_pruefen);
    if (Var("v_zahltext") != "FEHLER") continue;
    SetCharField(date, "");
    return Refused("Falsche Datumseingabe, bitte korrigieren...");
  }
  return true;
}

bool TargetChecked() {
  if (!Var("protab_text2").empty()) return true;
  return Refused("Kein Laufwerk / Verzeichniss angegeben, bitte korrigieren...");
}

// The dates go in as the date fields give them back (TT.MM.JJJJ), quoted as every value is.
std::optional<std::vector<std::string>> UntransferredKeys() {
  const DataFile& rows = kvlib::SQL_Datei;
  rows.SetBoolProperty("active", false);
  // The same database as Fibu_Datei, which ReadPosting later reads these keys from.
  rows.SetProperty("databasename", kvlib::Fibu_Datei.Property("databasename"));
  sql::Statement select("Select FI_D_SCHLUESSEL from FI_DATEI where (FI_D_BELEGDATUM >= ");
  // Both ends belong to the range: 01.03.2001 to 31.03.2001 includes postings of either day.
  select.Value(Var("protab_datum1"))
      .Sql(") and (FI_D_BELEGDATUM <= ")
      .Value(Var("protab_datum2"))
      .Sql(") and (FI_D_BUCHUNGUEBERNOMMEN = 'N')");
  rows.SetProperty("sqlselect", select.c_str());
  std::vector<std::string> keys;
  rows.Order("erster");
  rows.SetProperty("field", "FI_D_SCHLUESSEL");
  while (!rows.BoolProperty("eof")) {
    keys.push_back(Text(rows.Property("fieldtext")));
    rows.Order("n\xE4" "chster");
  }
  // SQL_Datei is shared and is needed again for the count in StillOpen, so it is closed as soon as
  // the keys are copied.
  rows.SetBoolProperty("active", false);
  kvlib::Fibu_Datei.SetIndexName("FI_D_SCHLUESSEL");
  if (keys.empty()) {
    Refused("Keine Buchungsdaten vorhanden...");
    // No value rather than an empty list, so that the callers stop before they save a file or mark
    // anything.
    return std::nullopt;
  }
  return keys;
}

std::optional<Posting> ReadPosting(const std::string& key) {
  kvlib::EnsureActive(kvlib::Fibu_Datei);
  kvlib::Fibu_Datei.SetIndexName("FI_D_SCHLUESSEL");
  // The record serves as search key and as result: the key goes in here, and the read fills the
  // other fields.
  kvlib::Fibu_Satz["fi_d_schluessel"].SetText(key.c_str());
  if (!kvlib::Fibu_Datei.Read(kvlib::Fibu_Satz)) return std::nullopt;
  // A nearest row never counts: the key must be the one asked for.
  if (FieldOf("fi_d_schluessel") != key) return std::nullopt;
  // Copied out of the shared record because the next call overwrites it.
  Posting p;
  p.key = key;
  p.date = FieldOf("fi_d_belegdatum");
  p.kind = FieldOf("fi_d_buchungsart");
  p.side = FieldOf("fi_d_sollhaben");
  p.text = FieldOf("fi_d_buchungstext");
  p.ident = FieldOf("fi_d_identnummer");
  p.searchCode = FieldOf("fi_d_suchkode");
  p.name1 = FieldOf("fi_d_name1");
  p.name2 = FieldOf("fi_d_name2");
  p.street = FieldOf("fi_d_strasse");
  p.postcode = FieldOf("fi_d_plz");
  p.town = FieldOf("fi_d_ort");
  p.creditorDebtor = FieldOf("fi_d_kreditordebitor");
  p.account = GetIntField("fi_d_kontonummer");
  p.bank = GetIntField("fi_d_fibukontobank");
  p.document = GetIntField("fi_d_belegnummer");
  // The slot number is the field's suffix: slot 0 reads fi_d_betrag0, slot 3 fi_d_betrag3. Amounts
  // are rounded here, once, so that all line builders work with the same values.
  for (int n = 0; n < 4; ++n) {
    const std::string d = std::to_string(n);
    Slot& s = p.slots[static_cast<std::size_t>(n)];
    s.amount = Rounded(GetFloatField(("fi_d_betrag" + d).c_str()));
    s.discount = Rounded(GetFloatField(("fi_d_skontoabzug" + d).c_str()));
    s.account = GetIntField(("fi_d_gegenkonto" + d).c_str());
    s.costCentre = GetIntField(("fi_d_kostenstelle" + d).c_str());
  }
  return p;
}

std::string FloatText(double value) { return Text(FloatToStr(value)); }
std::string IntText(long long value) { return std::to_string(value); }

// Built from the fields as they stand at the call, so callers take it once and mark all postings
// of a transfer with the same number.
std::string SettlementNumberNow() {
  return SettlementNumber(FloatText(GetFloatField("protab_zahl3")), FloatText(GetFloatField("protab_zahl4")));
}

void TakeYearOfWorkingDate() {
  // Positions count from 1: "15.04.2003" gives "2003".
  const std::string year = text::SubStrPadded(Var("v_systemdatum"), 7, 4);
  SetFloatField("protab_zahl4", StrToFloat(year.c_str()));
}

// Compared exactly, so "a:\" or a directory on the diskette does not count; the callers then just
// leave out the prompt to insert a disk.
bool IsDisketteRoot(const std::string& target) { return target == "A:\\" || target == "B:\\"; }

bool MarkTransferred(const std::vector<std::string>& keys, const std::string& number) {
  // Nothing to mark counts as success, and no transaction is opened.
  if (keys.empty()) return true;
  const std::string alias = Text(kvlib::Fibu_Datei.Property("databasename"));
  // Bound before the loop, as the number is the same for every chunk.
  kvlib::SQL_Query.SetProperty("paramname", "nr");
  kvlib::SQL_Query.SetProperty("paramvalue", sql::Quote(number).c_str());
  kvsystem.Order(("StarteTransaktion " + alias + " tiReadCommitted").c_str());
  bool complete = true;
  try {
    // 250 keys go in chunks of 100, 100 and 50, starting at 0, 100 and 200. The first incomplete
    // chunk ends the loop. All chunks share one transaction, so marks already made can still be
    // taken back.
    for (std::size_t from = 0; complete && from < keys.size(); from += kMarkChunk)
      complete = MarkChunk(alias, keys, from, std::min(kMarkChunk, keys.size() - from));
  } catch (const kv4::ServiceError&) {
    // Ends the transaction before the error goes on; the exception also keeps the caller from
    // handing anything over.
    kvsystem.Order(("Rollback " + alias).c_str());
    throw;
  }
  if (complete) {
    kvsystem.Order(("Commit " + alias).c_str());
    // The marks were written by SQL past Fibu_Datei, so it is refreshed to see them.
    kvlib::Fibu_Datei.Order("Auffrischen");
    return true;
  }
  kvsystem.Order(("Rollback " + alias).c_str());
  return Refused("Ein Teil der Buchungen wurde inzwischen an einem anderen Arbeitsplatz \xFC" "bergeben, es wurde "
                 "nichts markiert und nichts \xFC" "bergeben. Bitte starten Sie die \xDC" "bergabe erneut...");
}

std::string InCodePage(const std::string& line, const std::string& codePage) {
  // Only the exact setting "ASCII" converts; "ANSI", an empty or any other value leaves the line
  // as it is.
  if (codePage != "ASCII") return line;
  // The property is input and output: AnsiInOem changes the text in place, and it is read back
  // afterwards.
  kvlib::TextManager.SetProperty("text", line.c_str());
  kvlib::TextManager.Order("AnsiInOem");
  return Text(kvlib::TextManager.Property("text"));
}

void SaveLines(const std::vector<std::string>& lines, const std::string& file) {
  const Control& list = kvlib::V_Textliste;
  // The list is shared and keeps its lines between calls. Without this, the DATEV control files
  // would begin with the lines of DATEV.ASC, which is saved just before them.
  list.Order("leeren");
  for (const std::string& line : lines) list.SetProperty("newitem", line.c_str());
  list.Order(("SichereDatei " + file).c_str());
}

void ReadRowFields(int n, const std::vector<std::string>& texts, const std::vector<std::string>& numbers) {
  kvlib::ProtabVisit visit;
  // A missing row still sets each field, to empty text or 0, so that no value of an earlier row
  // stays behind.
  const bool found = visit.Position(n);
  for (const std::string& field : texts) {
    const std::string value = found ? visit.Text(field.c_str()) : std::string();
    SetCharField(field.c_str(), value.c_str());
  }
  for (const std::string& field : numbers) SetFloatField(field.c_str(), found ? visit.Value(field.c_str()) : 0.0);
}

void StoreRowFields(int n, const std::vector<std::string>& fields) {
  const Protab& protab = kvlib::LibraryProtab();
  // False here leads to the row being made below; an existing row has its fields written and is
  // done.
  if (protab.WriteFields(n, fields)) return;
  // A missing row is made with the record's other fields empty, the caller's record kept.
  kvlib::Protab_Satz.Order("SchreibeStack");
  // Clears the whole record, so the new row starts with nothing but its number.
  kvlib::Protab_Satz.Order("L\xF6scheFeldInhalte");
  SetIntField("protab_nummer", n);
  kvlib::PROTAB_Datei.Order("SchreibeNeuAus PROTAB_Satz");
  // Must come before the second write, which takes its values from the record; they would
  // otherwise still be the cleared ones.
  kvlib::Protab_Satz.Order("LeseStack");
  protab.WriteFields(n, fields);
}

}  // namespace hauptmen::fibu
