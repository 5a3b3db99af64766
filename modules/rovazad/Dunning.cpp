// The dunning run: the open documents oldest first, each one's payment target read out of its
// terms (library/document/PaymentTarget.h) or the order row's default, the due ones shown one
// by one in the dunning dialog FA_Mahnung, whose OK raises the dunning level, writes it into
// the document's row, notes it in the customer's info memo and prints the letter.
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/document/PaymentTarget.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;
using rovazad::Text;

KV_EXTERN_PROCEDURE(fa_mahnungauswerten);
KV_EXTERN_PROCEDURE(fa_zahlungsziel_suchen);
KV_EXTERN_PROCEDURE(fa_zahlungsziel_suchen_niederlande);
KV_EXTERN_PROCEDURE(fa_mahnung_vermerken);
KV_EXTERN_PROCEDURE(fa_mahnung);
KV_EXTERN_PROCEDURE(fa_druckmahnung);

namespace dunning {

const Record& Head = Rovazad_Satz;

std::string HeadText(const char* field) { return Text(Head[field].Text()); }
long long Whole(double value) { return static_cast<long long>(std::trunc(value)); }

bool Asked(const std::string& text) {
  Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  Haupt_Dialog1.SetProperty("messagedialogtype", "mdBestätigung");
  Haupt_Dialog1.SetProperty("buttons", "mbJa mbNein");
  Haupt_Dialog1.SetProperty("caption", text.c_str());
  Haupt_Dialog1.Order("StarteDialog");
  return SameText(Haupt_Dialog1.Property("messagereturn"), "daJa");
}

// The System calendar's day numbers of the run's dates, each date asked once: documents share
// their days, and a turn of the calendar costs more than the document's whole test.
// The date asked last is compared first: documents oldest first come in runs of one day.
std::map<std::string, int, std::less<>> g_days;
const std::pair<const std::string, int>* g_lastDay = nullptr;

// The day numbers of the dates the walk read as their values, by the value: a date column's
// text is its value's, so a value seen once has its day number; the date asked last first.
std::unordered_map<double, int> g_daysOfValues;
const std::pair<const double, int>* g_lastValue = nullptr;
// Whether this walk's selection holds its dates in date columns, whose values then stand for
// their texts.
bool g_datesByValue = false;

void ForgetDays() {
  g_lastDay = nullptr;
  g_days.clear();
  g_lastValue = nullptr;
  g_daysOfValues.clear();
}

// The System calendar's day number of a date; an empty date counts as day 0.
int DayNumber(const std::string& date) {
  if (date.empty()) return 0;
  if (g_lastDay != nullptr && g_lastDay->first == date) return g_lastDay->second;
  auto known = g_days.find(date);
  if (known == g_days.end()) {
    kvsystem.SetProperty("calendardatetime", date.c_str());
    known = g_days.emplace(date, kvsystem.IntProperty("daysofcalendar")).first;
  }
  g_lastDay = &*known;
  return known->second;
}

// Compared by their lengths first.
constexpr std::string_view kNeverDunned[] = {"Reklamation", "Belastunganzeige", "wartet auf Vorkasse",
                                             "wartet auf Nachnahme", "Inkasso"};
bool NeverDunned(std::string_view status) {
  for (const std::string_view never : kNeverDunned)
    if (status == never) return true;
  return false;
}
const char* const kPaidOtherwise[] = {"BANKEINZUG", "VORKASSE", "LASTSCHRIFT", "NACHNAHME"};

// The text with its plain letters upper-cased, for a search of the upper-case words. The words
// are plain letters, and upper-casing the code page turns no other character into one of them,
// so this finds what a search in the upper-cased terms finds, without three calls to the text
// manager a document; the buffer is the caller's until the next call.
const std::string& UpperLetters(std::string_view text) {
  static std::string upper;
  upper.assign(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// What a terms text decides, found once a run for each text: documents share their terms.
std::unordered_map<std::string, bool> g_paidOtherwise;
std::unordered_map<std::string, int> g_targets[2];  // by the day word, German and Dutch
constexpr std::size_t kKeptTerms = 4096;

bool PaidOtherwise(const std::string& terms) {
  if (const auto known = g_paidOtherwise.find(terms); known != g_paidOtherwise.end()) return known->second;
  if (g_paidOtherwise.size() >= kKeptTerms) g_paidOtherwise.clear();
  const std::string& upper = UpperLetters(terms);
  bool paid = false;
  for (const char* word : kPaidOtherwise) paid = paid || upper.find(word) != std::string::npos;
  return g_paidOtherwise.emplace(terms, paid).first->second;
}

int TargetDays(const std::string& terms, bool dutch) {
  std::unordered_map<std::string, int>& targets = g_targets[dutch ? 1 : 0];
  if (const auto known = targets.find(terms); known != targets.end()) return known->second;
  if (targets.size() >= kKeptTerms) targets.clear();
  const int days = document::PaymentTargetDays(terms, dutch ? document::kDutchDayWord : document::kDayWord);
  return targets.emplace(terms, days).first->second;
}

void ForgetTerms() {
  g_paidOtherwise.clear();
  for (auto& targets : g_targets) targets.clear();
}

std::string SelectionText(const char* field) {
  SQL_Suchdatei.SetProperty("field", field);
  return Text(SQL_Suchdatei.Property("fieldtext"));
}
double SelectionValue(const char* field) {
  SQL_Suchdatei.SetProperty("field", field);
  return SQL_Suchdatei.FloatProperty("fieldvalue");
}
// Whether both dates of the selection are date columns.
bool DatesAreDays() {
  for (const char* field : {"FA_D_DATUM", "FA_D_MAHNDATUM"}) {
    SQL_Suchdatei.SetProperty("field", field);
    if (!SameText(SQL_Suchdatei.Property("fieldtype"), "Datum")) return false;
  }
  return true;
}

// The fields of a document that the run copies into the header record, and the evaluation
// reads.
struct Candidate {
  int formNumber = 0;
  double number = 0;
  std::string status, terms, dunningDate, date, language;
};

void CopyIntoHead(const Candidate& c) {
  Head["fa_d_formularnr"].SetInt(c.formNumber);
  Head["fa_d_nummer"].SetFloat(c.number);
  for (const auto& [field, value] : {std::pair{"fa_d_statusvorgang", &c.status},
                                     {"fa_d_zahlungsbedingungen", &c.terms},
                                     {"fa_d_mahndatum", &c.dunningDate},
                                     {"fa_d_datum", &c.date},
                                     {"fa_d_sprache", &c.language}})
    Head[field].SetText(value->c_str());
}

// The document fa_mahnungauswerten evaluates: the run's current row of SQL_Suchdatei, or else
// the header record. Each field is read once, when the evaluation first asks for it: every
// read is two calls to the run-time, and most documents are passed over after their status
// and terms.
class Document {
public:
  explicit Document(bool selection) : m_selection(selection) {}

  const std::string& Status() { return TextOf(m_status, "FA_D_STATUSVORGANG", "fa_d_statusvorgang"); }
  const std::string& Terms() { return TextOf(m_terms, "FA_D_ZAHLUNGSBEDINGUNGEN", "fa_d_zahlungsbedingungen"); }
  const std::string& Language() { return TextOf(m_language, "FA_D_Sprache", "fa_d_sprache"); }
  const std::string& Date() { return TextOf(m_date, "FA_D_DATUM", "fa_d_datum"); }
  const std::string& DunningDate() { return TextOf(m_dunningDate, "FA_D_MAHNDATUM", "fa_d_mahndatum"); }
  // Their day numbers.
  int DateDay() { return DayOf(m_date, "FA_D_DATUM", "fa_d_datum"); }
  int DunningDay() { return DayOf(m_dunningDate, "FA_D_MAHNDATUM", "fa_d_mahndatum"); }
  int FormNumber() {
    if (!m_formNumber)
      m_formNumber =
          m_selection ? static_cast<int>(Whole(SelectionValue("FA_D_FORMULARNR"))) : Head["fa_d_formularnr"].Int();
    return *m_formNumber;
  }
  // The row's document number; the header's is not asked for.
  double Number() {
    if (!m_number) m_number = static_cast<double>(Whole(SelectionValue("FA_D_NUMMER")));
    return *m_number;
  }
  // The fields the header takes from the row, those not asked for yet read now.
  Candidate ForHead() { return {FormNumber(), Number(), Status(), Terms(), DunningDate(), Date(), Language()}; }
  // Every field read, those a document's test reads last in the order it reads them: the
  // run-time compares the name after the one read last first.
  void ReadAll() {
    Status();
    DunningDate();
    Number();
    Terms();
    FormNumber();
    Language();
    Date();
  }

private:
  const std::string& TextOf(std::optional<std::string>& kept, const char* column, const char* field) {
    if (!kept) kept = m_selection ? SelectionText(column) : HeadText(field);
    return *kept;
  }
  // A row's date read as its value, a number, instead of its text: the text is asked only for
  // a value not seen yet this run, and for 0, which an empty date reads as too.
  int DayOf(std::optional<std::string>& kept, const char* column, const char* field) {
    if (kept || !m_selection || !g_datesByValue) return DayNumber(TextOf(kept, column, field));
    const double value = SelectionValue(column);
    if (value != 0 && g_lastValue != nullptr && g_lastValue->first == value) return g_lastValue->second;
    if (const auto known = g_daysOfValues.find(value); known != g_daysOfValues.end()) {
      g_lastValue = &*known;
      return known->second;
    }
    const int day = DayNumber(TextOf(kept, column, field));
    if (value != 0) g_lastValue = &*g_daysOfValues.emplace(value, day).first;
    return day;
  }

  bool m_selection;
  std::optional<std::string> m_status, m_terms, m_language, m_date, m_dunningDate;
  std::optional<int> m_formNumber;
  std::optional<double> m_number;
};

// The order row's settings the evaluation reads, each read once while nothing else runs.
struct Settings {
  std::optional<int> defaultTarget, sinceDunning, sampleAge;
  std::optional<bool> minimumTarget;
};

int SettingOf(std::optional<int>& kept, const char* field) {
  if (!kept) kept = static_cast<int>(Whole(Protab_Satz[field].Float()));
  return *kept;
}

// The run's walk over the selection: its row under evaluation, and what the evaluations found
// for the named variables, written only where anything looks, before the dialog shows a
// document and when the walk ends, so that they stand as if each document had written them.
// Between two documents no other code runs: the order row's settings and the hidden notice
// are taken as they were until a dialog was shown.
struct Walk {
  int today = 0;
  int looked = 0;
  std::optional<int> target, age, sinceDunning;
  bool readIn = false;  // the row under evaluation was read into the header
  bool noticeHidden = false;
  Settings settings;
  // The row's document, and the last document passed over after its terms whose decision
  // needed fewer than all three values or no status, with the rows walked on since: the rest
  // is found at the walk's end, back on its row, when no later document was evaluated; a
  // status that passes it over sends the end further back, to the document before it. A read
  // is two calls to the run-time, most of a document's test. The two take turns in their
  // places, copied never.
  std::array<std::optional<Document>, 2> documents;
  int rowAt = 0;
  bool owing = false;
  int owedBack = 0;
  int owingAt = 0;            // its row, counted as looked counts
  bool owingChecked = false;  // its status was tested
  int completeAt = 0;         // the row of the last document whose values the walk holds
  bool owes = false;          // the row's evaluation left values or its status to be found
  bool checked = false;       // the row's status was tested
  bool counted = false;       // the dialog holds the count of the candidates

  std::optional<Document>& Row() { return documents[static_cast<std::size_t>(rowAt)]; }
  Document& Owing() { return *documents[static_cast<std::size_t>(1 - rowAt)]; }
  // The row's document is kept as the one owing; the next row takes the other place.
  void KeepOwing() {
    rowAt = 1 - rowAt;
    owing = true;
    owedBack = 0;
    owingAt = looked;
    owingChecked = checked;
  }

  void Publish() {
    v_schleifenzaehler = looked;
    if (target) v_zahl2 = *std::exchange(target, std::nullopt);
    if (age) v_zahl3 = *std::exchange(age, std::nullopt);
    if (sinceDunning) v_zahl4 = *std::exchange(sinceDunning, std::nullopt);
  }
  // The dialog lets the user act: what was taken as it stood is asked again.
  void AfterDialog() {
    today = v_zahl5.Get();
    settings = {};
    noticeHidden = false;
  }
};
Walk* g_walk = nullptr;

// A run's pointer set for a scope and set back to what it was after it, even when it throws:
// the walk while the run looks at its rows; none while the dialog shows a document (what the
// user starts there evaluates and searches as outside a run); the evaluation while the target
// search runs.
template <class T>
class PointingTo {
public:
  PointingTo(T*& pointer, T* value) : m_pointer(pointer), m_before(std::exchange(pointer, value)) {}
  ~PointingTo() { m_pointer = m_before; }
  PointingTo(const PointingTo&) = delete;
  PointingTo& operator=(const PointingTo&) = delete;

private:
  T*& m_pointer;
  T* m_before;
};

// The document fa_mahnungauswerten evaluates, whose terms and language the target search
// reads, and the target it found, taken back, each instead of a read of a named variable.
struct Evaluation {
  Document* document;
  int target = 0;
};
Evaluation* g_evaluation = nullptr;

// The evaluation's texts are not copied: terms are longer than a text kept in place.
const std::string& Terms() {
  if (g_evaluation != nullptr) return g_evaluation->document->Terms();
  static std::string head;
  return head = HeadText("fa_d_zahlungsbedingungen");
}
const std::string& Language() {
  if (g_evaluation != nullptr) return g_evaluation->document->Language();
  static std::string head;
  return head = HeadText("fa_d_sprache");
}
// In the run's walk the evaluation hands the target on to the walk.
void FoundTarget(int days) {
  if (g_evaluation != nullptr) g_evaluation->target = days;
  if (g_walk == nullptr) v_zahl2 = days;
}

// A document's target, age and days since its last dunning, each found when first asked.
class Findings {
public:
  Findings(Document& document, Settings& settings, int today)
      : m_document(document), m_settings(settings), m_today(today) {}

  // The search sets v_zahl2 in every case outside a walk, 0 when it finds nothing.
  int Target() {
    if (m_target) return *m_target;
    Evaluation evaluation{&m_document};
    {
      const PointingTo<Evaluation> evaluating(g_evaluation, &evaluation);
      Call(fa_zahlungsziel_suchen);
    }
    m_found = evaluation.target;
    const int fallback = SettingOf(m_settings.defaultTarget, "protab_zahl11");
    int target = m_found == 0 ? fallback : m_found;
    if (fallback > target) {
      if (!m_settings.minimumTarget) m_settings.minimumTarget = rovazad::Letter(55);
      if (*m_settings.minimumTarget) target = fallback;
    }
    return *(m_target = target);
  }
  // What the search found itself.
  int Found() {
    Target();
    return m_found;
  }
  int Age() {
    if (!m_age) m_age = m_today - m_document.DateDay();
    return *m_age;
  }
  int SinceDunning() {
    if (!m_sinceDunning) m_sinceDunning = m_today - m_document.DunningDay();
    return *m_sinceDunning;
  }
  bool Complete() const { return m_target && m_age && m_sinceDunning; }
  // The values found, into the walk's.
  void Into(Walk& walk) const {
    walk.target = m_target;
    walk.age = m_age;
    walk.sinceDunning = m_sinceDunning;
  }
  // Every value found, those not asked yet in the evaluation's order, into the walk's.
  void CompleteInto(Walk& walk) {
    Target();
    Age();
    SinceDunning();
    Into(walk);
  }

private:
  Document& m_document;
  Settings& m_settings;
  int m_today;
  int m_found = 0;
  std::optional<int> m_target, m_age, m_sinceDunning;
};

// The count of the candidates into the dialog, which shows it with the first document it
// shows: a run that shows none spares the count's scan of the whole table. Its own query, as
// the run walks SQL_Suchdatei.
void CountCandidates() {
  sql_tempdatei.SetBoolProperty("active", false);
  sql_tempdatei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  sql_tempdatei.SetProperty("sqlselect",
                            "Select Count(FA_D_NUMMER) as VL_Anzahl from FA_DATEI Where (FA_D_FORMULARGRUPPE= 2) and "
                            "(FA_D_FORMULARNR <> 9 and FA_D_FORMULARNR <> 12 and FA_D_FORMULARNR <> 15)");
  sql_tempdatei.SetProperty("field", "VL_Anzahl");
  FA_Mahnung.tkv_anzahl.SetCaption(Text(sql_tempdatei.Property("fieldtext")).c_str());
  sql_tempdatei.SetBoolProperty("active", false);
}

// The values the walk's last evaluation left unfound, found on its document's row: the
// selection steps back to it and forth again to where the walk ended. A document there whose
// status passes it over was not evaluated: the one evaluated last is an earlier one, back to
// the row of the values the walk holds.
void SettleOwed(Walk& walk) {
  if (!walk.owing) return;
  int back = walk.owedBack;
  for (int i = 0; i < back; ++i) SQL_Suchdatei.Order("Vorheriger");
  Document* document = &walk.Owing();
  std::optional<Document> earlier;
  bool checked = walk.owingChecked;
  for (int at = walk.owingAt; document != nullptr;) {
    if (checked || !NeverDunned(document->Status())) {
      Findings(*document, walk.settings, walk.today).CompleteInto(walk);
      break;
    }
    document = nullptr;
    checked = false;
    while (document == nullptr && --at > walk.completeAt) {
      SQL_Suchdatei.Order("Vorheriger");
      ++back;
      if (!PaidOtherwise(earlier.emplace(true).Terms())) document = &*earlier;
    }
  }
  // Past the last row again: the walk ended there. On the last row the document is the row's.
  for (int i = 0; i < back; ++i) SQL_Suchdatei.Order("Nächster");
  if (back > 0) SQL_Suchdatei.Order("Nächster");
  if (walk.owedBack == 0) walk.rowAt = 1 - walk.rowAt;
  walk.owing = false;
}

// The next dunning level of a form number: its number and kind text; none for a kind that
// has no next level.
struct Level {
  int number;
  const char* text;
};
bool NextLevel(int formNumber, Level& level) {
  switch (formNumber) {
    case 3: case 4: case 11: level = {6, "1.Mahnung"}; return true;
    case 6: level = {7, "2.Mahnung"}; return true;
    case 7: case 8: level = {8, "3.Mahnung"}; return true;
    default: return false;
  }
}

// The raised level, the dunning date, the output channel and the moment of the change into
// the document's row, alike on both drivers; false when the row is gone.
bool WriteDunning() {
  const long long number = Whole(Head["fa_d_nummer"].Float());
  const std::string date = HeadText("fa_d_mahndatum");
  const std::string kind = HeadText("fa_d_formulartyp");
  const std::string channel = HeadText("fa_d_brieffax");
  const int formNumber = Head["fa_d_formularnr"].Int();
  Head["fa_d_ltzaenderung"].SetText(kvsystem.Property("datetime"));
  // The date field takes the day of the moment.
  const std::string changed = HeadText("fa_d_ltzaenderung").substr(0, 10);
  if (rovazad::Sql()) {
    // The run walks SQL_Suchdatei: the check goes through a query of its own.
    sql::Statement exists("Select FA_D_NUMMER from FA_DATEI Where FA_D_NUMMER = ");
    exists.Value(static_cast<std::int64_t>(number));
    sql_tempdatei.SetBoolProperty("active", false);
    sql_tempdatei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
    sql_tempdatei.SetProperty("sqlselect", exists.c_str());
    const bool found = !sql_tempdatei.BoolProperty("eof");
    sql_tempdatei.SetBoolProperty("active", false);
    if (!found) return false;
    sql::Statement update("Update FA_DATEI SET FA_D_MAHNDATUM = ");
    update.Value(date).Sql(", FA_D_FORMULARTYP = ").Value(kind).Sql(", FA_D_BRIEFFAX = ").Value(channel);
    update.Sql(", FA_D_FORMULARNR = ").Value(formNumber).Sql(", FA_D_LTZAENDERUNG = ").Value(changed);
    update.Sql(" Where FA_D_NUMMER = ").Value(static_cast<std::int64_t>(number));
    SQL_UpdateDatei.SetBoolProperty("active", false);
    SQL_UpdateDatei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
    SQL_UpdateDatei.SetProperty("sqlexec", update.c_str());
    return true;
  }
  // The table is positioned on the document only when it is that document.
  Rovazad_Datei.SetIndexName("FA_D_NUMMER");
  Rovazad_Datei.Order("FindePassenden Rovazad_Satz");
  Rovazad_Datei.SetProperty("field", "FA_D_NUMMER");
  if (Rovazad_Datei.BoolProperty("eof") || Whole(Rovazad_Datei.FloatProperty("fieldvalue")) != number) return false;
  const auto text = [](const char* field, const std::string& value) {
    Rovazad_Datei.SetProperty("field", field);
    Rovazad_Datei.SetProperty("fieldtext", value.c_str());
  };
  text("FA_D_MAHNDATUM", date);
  text("FA_D_FORMULARTYP", kind);
  text("FA_D_BRIEFFAX", channel);
  Rovazad_Datei.SetProperty("field", "FA_D_FORMULARNR");
  Rovazad_Datei.SetFloatProperty("fieldvalue", formNumber);
  text("FA_D_LTZAENDERUNG", changed);
  return true;
}

// "Abbruch" ends the run: no further candidate is looked at.
bool g_stopped = false;
// The output channel before a click on the dialog's channels, put back when refused.
std::string g_channel;

void EndWait() { v_ende = true; }

}  // namespace dunning

KV_PROCEDURE(fa_mahnen) {
  using dunning::Head;
  if (!dunning::Asked("Möchten Sie nun die ausstehenden Rechnungen anmahnen und ausdrucken ?")) return 0;
  kvsystem.Order("Lade FA_Mahnung");
  const auto& dialog = FA_Mahnung;
  dialog.t_anzahl.SetCaption("");
  dialog.SetVisible(true);
  fa_kartei.SetEnabled(false);
  dunning::ForgetDays();
  dunning::ForgetTerms();
  v_zahl5 = dunning::DayNumber(Text(v_systemdatum.Get()));
  dialog.fa_b_mahnenok.SetEnabled(false);
  dialog.fa_b_mahnennein.SetEnabled(false);
  dialog.fa_tmahnung1.SetCaption("Suche nach zu mahnenden Vorgängen, bitte warten.....");
  for (const kvmod::Control* label : {&dialog.fa_tmahnung2, &dialog.fa_tmahnung3, &dialog.fa_tmahnung4})
    label->SetCaption("");
  dialog.fa_br_mahnen.SetVisible(false);
  kvsystem.Order("NachrichtenAbarbeiten");
  Call(gl_selekting);
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  SQL_Suchdatei.SetProperty("sqlselect",
                            "Select * from FA_DATEI Where (FA_D_FORMULARGRUPPE= 2) and (FA_D_FORMULARNR <> 9 and "
                            "FA_D_FORMULARNR <> 12 and FA_D_FORMULARNR <> 15) order by FA_D_DATUM ASC");
  Rovazad_Satz.Order("BedienelementeAbschalten");
  SQL_Suchdatei.Order("Erster");
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(" Erstelle Liste der offenen Rechnungen.... ");
  Call(gl_na_fenster_zeigen);
  v_schleifenzaehler = 0;
  dunning::g_stopped = false;
  dunning::Walk walk;
  walk.today = v_zahl5.Get();
  {
    const dunning::PointingTo<dunning::Walk> walking(dunning::g_walk, &walk);
    bool end = SQL_Suchdatei.BoolProperty("eof");
    while (!dunning::g_stopped && !end) {
      ++walk.looked;
      walk.Row().emplace(true);
      // The header takes every field the evaluation may read from the last row, and the
      // last document evaluated is read again at the end: read on the first row too, they are
      // among the fields a first walk's selection narrows to after its first rows, and not
      // fields first read at the walk's end, which reads every row once more.
      if (walk.looked == 1) {
        walk.Row()->ReadAll();
        dunning::g_datesByValue = dunning::DatesAreDays();
      }
      walk.readIn = false;
      walk.owes = false;
      Call(fa_mahnungauswerten);
      if (walk.owes) walk.KeepOwing();
      SQL_Suchdatei.Order("Nächster");
      end = SQL_Suchdatei.BoolProperty("eof");
      if (!end && walk.owing) ++walk.owedBack;
    }
    dunning::SettleOwed(walk);
    // A row read in stands in the header whole. Past the last row the selection stays on it,
    // and a cancelled run's row was read in before its dialog.
    if (walk.Row() && !walk.readIn) dunning::CopyIntoHead(walk.Row()->ForHead());
    walk.Publish();
  }
  kvlib::GL_NA_Fenster.SetVisible(false);
  Rovazad_Satz.Order("BedienelementeAnschalten");
  kvsystem.SetProperty("calendardatetime", v_systemdatum.Get());
  fa_kartei.SetEnabled(true);
  FA_Mahnung.SetVisible(false);
  kvsystem.Order("Lösche FA_Mahnung");
  Call(fa_neuesblatt);
  return 0;
}

KV_PROCEDURE(fa_mahnungauswerten) {
  dunning::Walk* const walk = dunning::g_walk;
  std::optional<dunning::Document> header;
  dunning::Document& document = walk != nullptr && walk->Row() ? *walk->Row() : header.emplace(false);
  dunning::Settings own;
  dunning::Settings& settings = walk != nullptr ? walk->settings : own;
  // The terms first: more documents are paid otherwise than stand in a status never dunned,
  // and a field not read is two calls to the run-time less.
  if (dunning::PaidOtherwise(document.Terms())) return 0;
  // The status before the notice is hidden; once it is, a walk tests it only for a document
  // found due: one not due is passed over either way, and the walk's end tests it for the last
  // one, whose values the variables take.
  const bool checked = walk == nullptr || !walk->noticeHidden;
  if (checked) {
    if (dunning::NeverDunned(document.Status())) return 0;
    // Hidden once a walk: even the look whether it stands is a call to the run-time.
    if (kvlib::GL_NA_Fenster.BoolProperty("visible")) kvlib::GL_NA_Fenster.SetVisible(false);
    if (walk != nullptr) walk->noticeHidden = true;
  }
  // The run's values in locals, the variables written once, by the walk only where anything
  // looks: every read or write of one is a call to the run-time. In the walk a document is
  // decided on the values its kind asks for.
  dunning::Findings findings(document, settings, walk != nullptr ? walk->today : v_zahl5.Get());
  if (walk == nullptr) {
    const int target = findings.Target();
    if (target != findings.Found()) v_zahl2 = target;
    v_zahl3 = findings.Age();
    v_zahl4 = findings.SinceDunning();
  }
  bool due = true;
  switch (document.FormNumber()) {
    case 11: due = findings.Age() >= dunning::SettingOf(settings.sampleAge, "protab_zahl13"); break;
    case 6: case 7: case 8:
      due = findings.SinceDunning() >= dunning::SettingOf(settings.sinceDunning, "protab_zahl12");
      break;
    case 3: case 4: {
      // The target first: the fields are read in the order of the first row's.
      const int target = findings.Target();
      due = findings.Age() >= target;
      break;
    }
    default: break;
  }
  if (walk != nullptr) {
    if (due && !checked && dunning::NeverDunned(document.Status())) return 0;
    walk->checked = checked;
    walk->owes = !due && (!checked || !findings.Complete());
    if (walk->owes) return 0;
    findings.CompleteInto(*walk);
    walk->owing = false;
    walk->completeAt = walk->looked;
  }
  if (!due) return 0;
  SQL_Suchdatei.Order("LeseIn Rovazad_Satz");
  if (walk == nullptr) return Call(fa_mahnung), 0;
  walk->readIn = true;
  if (!std::exchange(walk->counted, true)) dunning::CountCandidates();
  walk->Publish();
  {
    const dunning::PointingTo<dunning::Walk> resting(dunning::g_walk, nullptr);
    Call(fa_mahnung);
  }
  walk->AfterDialog();
  return 0;
}

KV_PROCEDURE(fa_zahlungsziel_suchen) {
  if (SameText(dunning::Language().c_str(), "Niederlande")) return Call(fa_zahlungsziel_suchen_niederlande), 0;
  dunning::FoundTarget(dunning::TargetDays(dunning::Terms(), false));
  return 0;
}

KV_PROCEDURE(fa_zahlungsziel_suchen_niederlande) {
  dunning::FoundTarget(dunning::TargetDays(dunning::Terms(), true));
  return 0;
}

// Only the customer's info memo is written: the rest of the customer's row stays as another
// workstation may have changed it meanwhile.
KV_PROCEDURE(fa_mahnung_vermerken) {
  using dunning::Head;
  const long long customer = dunning::Whole(Head["fa_d_kundennummer"].Float());
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  Kunden_Satz["ku_d_nummer"].SetFloat(static_cast<double>(customer));
  Kunden_Datei.Order("FindePassenden Kunden_Satz");
  Kunden_Datei.SetProperty("field", "KU_D_NUMMER");
  if (customer <= 0 || dunning::Whole(Kunden_Datei.FloatProperty("fieldvalue")) != customer) return 0;
  v_zahltext = FloatToStr(Head["fa_d_summe"].Float());
  Call(gl_zahltext);
  const std::string line = dunning::HeadText("fa_d_formulartyp") + " vom " + dunning::HeadText("fa_d_mahndatum") +
                           " der Rechnung Nr. " + rovazad::Number(dunning::Whole(Head["fa_d_nummer"].Float())) +
                           " über " + Text(v_zahltext.Get()) + " " + Text(v_landeswaehrung.Get());
  Kunden_Datei.SetProperty("field", "KU_D_AUFTRAGSINFO");
  std::string memo = Text(Kunden_Datei.Property("fieldtext"));
  if (!memo.empty() && memo.back() != '\n') memo += "\r\n";
  memo += line;
  Kunden_Datei.SetProperty("fieldtext", memo.c_str());
  return 0;
}

// The dialog shows one due document and waits for the user's choice.
KV_PROCEDURE(fa_mahnung) {
  using dunning::Head;
  const auto& dialog = FA_Mahnung;
  dialog.t_anzahl.SetCaption((rovazad::Number(v_schleifenzaehler.Get()) + ". von " + Text(dialog.tkv_anzahl.Caption()) +
                              " in Frage kommenden Vorgängen")
                                 .c_str());
  dialog.fa_b_mahnenok.SetEnabled(true);
  dialog.fa_b_mahnennein.SetEnabled(true);
  Call(fa_database_posbereich);
  dialog.fa_br_mahnen.SetProperty("datafilename", rovazad::NoSql() ? "RovazadPOS_DATEI" : "SQL_POSDATEI");
  dialog.fa_br_mahnen.SetVisible(true);
  kvsystem.Order("NachrichtenAbarbeiten");
  v_zahltext = FloatToStr(Head["fa_d_summe"].Float());
  Call(gl_zahltext);
  const std::string currency = Text(v_landeswaehrung.Get());
  std::string value = "   (Wert " + Text(v_zahltext.Get()) + " " + currency;
  const double downPayment = Head["fa_d_akontozahlung"].Float();
  if (downPayment > 0) value += ", abzgl. " + Text(FloatToStr(downPayment)) + " " + currency;
  dialog.fa_tmahnung1.SetCaption((dunning::HeadText("fa_d_formulartyp") + " Nr. " +
                                  rovazad::Number(dunning::Whole(Head["fa_d_nummer"].Float())) + " vom " +
                                  dunning::HeadText("fa_d_datum") + value + ")")
                                     .c_str());
  dialog.fa_tmahnung2.SetCaption(
      (dunning::HeadText("fa_d_name") + ", " + dunning::HeadText("fa_d_plz") + " " + dunning::HeadText("fa_d_ort"))
          .c_str());
  dialog.fa_tmahnung3.SetCaption(Head["fa_d_zahlungsbedingungen"].Text());
  v_zahl1 = v_zahl3.Get() - v_zahl2.Get();
  dialog.fa_tmahnung4.SetCaption(("Ihr Kunde hat " + rovazad::Number(v_zahl1.Get()) + " Tag(e) überzogen").c_str());
  dialog.fa_rg_druckartmahnung.SetProperty("item", Head["fa_d_brieffax"].Text());
  dunning::g_channel = dunning::HeadText("fa_d_brieffax");
  v_ende = false;
  while (!v_ende) HandleMessages();
  // The run may have been cancelled: the dialog is still loaded until the run deletes it.
  if (FA_Mahnung.Bound()) {
    FA_Mahnung.fa_br_mahnen.SetVisible(false);
    FA_Mahnung.fa_b_mahnenok.SetEnabled(false);
    FA_Mahnung.fa_b_mahnennein.SetEnabled(false);
    kvsystem.Order("NachrichtenAbarbeiten");
  }
  v_ende = false;
  return 0;
}

namespace dunning {

// A channel the document cannot take is refused with its reason; the one before stays.
void ChooseChannel() {
  const Control& group = FA_Mahnung.fa_rg_druckartmahnung;
  const int index = group.IntProperty("itemindex");
  const auto refuse = [&](const char* why) {
    Head["fa_d_brieffax"].SetText(g_channel.c_str());
    group.SetProperty("item", g_channel.c_str());
    kvlib::Message(why);
  };
  if (index == 2 && Text(v_emaildevice.Get()).empty())
    return refuse(" Es ist kein eMail-Device in unserer Systemtabelle angegeben, ist ein eMailsystem auf Ihrem "
                  "Computer installiert so geben Sie bitte in unserer Systemtabelle/Grunddaten den zugehörigen "
                  "Druckertreiber an.");
  if (index == 1) {
    if (HeadText("fa_d_telefax").empty()) return refuse("Es ist keine Telefaxnummer vorhanden.....");
    Head["fa_d_brieffax"].SetText("Fax");
  } else if (index == 2) {
    if (HeadText("fa_d_email").empty()) return refuse("Es ist keine eMailadresse vorhanden....");
    Head["fa_d_brieffax"].SetText("eMail");
  } else {
    Head["fa_d_brieffax"].SetText("Brief");
  }
  g_channel = HeadText("fa_d_brieffax");
}

}  // namespace dunning

KV_ON(FA_Mahnung, fa_rg_druckartmahnung, Klick) {
  dunning::ChooseChannel();
  return 0;
}

// The letter only for a level that was stored: a letter without its row would dun again.
KV_ON(FA_Mahnung, fa_b_mahnenok, Klick) {
  using dunning::Head;
  dunning::Level level{};
  if (dunning::NextLevel(Head["fa_d_formularnr"].Int(), level)) {
    Head["fa_d_formularnr"].SetInt(level.number);
    Head["fa_d_formulartyp"].SetText(level.text);
  }
  Head["fa_d_mahndatum"].SetText(v_systemdatum.Get());
  Head["fa_d_brieffax"].SetText(FA_Mahnung.fa_rg_druckartmahnung.Property("item"));
  if (!dunning::WriteDunning()) {
    kvlib::Message("Der Vorgang Nr. " + rovazad::Number(dunning::Whole(Head["fa_d_nummer"].Float())) +
                   " wurde nicht gefunden, die Mahnung wurde nicht gespeichert.");
    dunning::EndWait();
    return 0;
  }
  if (rovazad::Letter(53)) Call(fa_mahnung_vermerken);
  Head.Order("BedienelementeAbschalten");
  Call(fa_druckmahnung);
  Head.Order("BedienelementeAnschalten");
  dunning::EndWait();
  return 0;
}

KV_ON(FA_Mahnung, fa_b_mahnennein, Klick) {
  dunning::EndWait();
  return 0;
}

KV_ON(FA_Mahnung, fa_b_mahnenabbruch, Klick) {
  dunning::EndWait();
  dunning::g_stopped = true;
  fa_kartei.SetEnabled(true);
  return 0;
}

KV_ON(fa_kartei, fa_ml_mahnen, Klick) {
  if (!kvlib::Permitted(116)) return 0;
  Call(fa_erlaubt);
  if (!v_erlaubt) return 0;
  Call(fa_mahnen);
  return 0;
}
