// The reminders after the login of the first start: follow-up dates due today or in the last
// working days (termintest, which also starts the dialler and puts the users' levels in
// order), fixed dates of the next four days (fix_termintest) and the contact persons'
// birthdays of the next three days (geburtstagstest). A login left by closing its form
// (v_zahl1 88) skips all three.
#include <cmath>
#include <optional>
#include <string>

#include "Hauptmen.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

constexpr double kNoLogin = 88;
constexpr const char* kCrLf = "\r\n";

std::string ReminderText(const char* ring) { return ring != nullptr ? std::string(ring) : std::string(); }

bool LoggedIn() { return v_zahl1 != kNoLogin; }

void ShowNotice(const char* text) {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(text);
  Call(gl_na_fenster_zeigen);
}

void HideNotice() { kvlib::GL_NA_Fenster.SetVisible(false); }

// Whether the statement finds a row on the alias of the table's data file. The work file is
// closed again: a program's search list writes its columns into it next, which an open file
// would apply to these rows.
bool FindsRow(const DataFile& table, const std::string& select) {
  const DataFile& work = kvlib::SQL_Datei;
  work.SetBoolProperty("active", false);
  work.SetProperty("databasename", ReminderText(table.Property("databasename")).c_str());
  work.SetProperty("sqlselect", select.c_str());
  const bool found = !work.BoolProperty("eof");
  work.SetBoolProperty("active", false);
  return found;
}

// The text of `column` in the first row of the statement, or nothing without a row.
std::optional<std::string> FirstText(const DataFile& table, const std::string& select, const char* column) {
  const DataFile& work = kvlib::SQL_Datei;
  work.SetBoolProperty("active", false);
  work.SetProperty("databasename", ReminderText(table.Property("databasename")).c_str());
  work.SetProperty("sqlselect", select.c_str());
  std::optional<std::string> text;
  if (!work.BoolProperty("eof")) {
    work.SetProperty("field", column);
    text = ReminderText(work.Property("fieldtext"));
  }
  work.SetBoolProperty("active", false);
  return text;
}

// The System calendar on `date`, moved by `move` ("Tag - 1").
void CalendarOn(const std::string& date, const char* move) {
  kvsystem.SetProperty("calendardatetime", date.c_str());
  kvsystem.SetProperty("calendarcalc", move);
}

std::string CalendarDate() { return ReminderText(kvsystem.Property("calendardatetime")).substr(0, 10); }

// `back` days before today, a Saturday or Sunday replaced by the Friday before it.
std::string WorkingDayBefore(const std::string& today, const char* back) {
  CalendarOn(today, back);
  const int weekday = kvsystem.IntProperty("dayofweek");
  if (weekday == 6) kvsystem.SetProperty("calendarcalc", "Tag - 1");
  if (weekday == 7) kvsystem.SetProperty("calendarcalc", "Tag - 2");
  return CalendarDate();
}

// The date written into the record field and read back as its text, as the queries name it.
std::string AsFieldText(const char* field, const std::string& date) {
  SetCharField(field, date.c_str());
  return ReminderText(GetCharField(field));
}

// The line of an area: today's dates only, today's and earlier ones, earlier ones only.
struct AreaLines {
  const char* todayOnly;
  const char* both;
  const char* pastOnly;
};

std::string AreaLine(bool today, bool past, const AreaLines& lines) {
  if (today && !past) return lines.todayOnly;
  if (today && past) return lines.both;
  if (past) return lines.pastOnly;
  return "";
}

struct FollowUpArea {
  const char* field;  // the record field that turns a date into its text
  const DataFile* table;
  const char* column;
  const char* from;
  AreaLines lines;
};

// The system row's flags; "NNNNNNN" without the row.
std::string SystemFlags() {
  SetIntField("protab_nummer", 5);
  const DataFile& work = kvlib::SQL_Suchdatei;
  work.SetBoolProperty("active", false);
  work.SetProperty("databasename", ReminderText(kvlib::PROTAB_Datei.Property("databasename")).c_str());
  work.SetProperty("sqlselect", "Select * from PROTAB Where PROTAB_NUMMER = 5");
  std::string flags = "NNNNNNN";
  if (!work.BoolProperty("eof")) {
    work.SetProperty("field", "PROTAB_EINSTELLUNGEN");
    flags = ReminderText(work.Property("fieldtext"));
  }
  work.SetBoolProperty("active", false);
  return flags;
}

bool SwitchedOff(const std::string& flags, std::size_t position) {
  return flags.size() >= position && flags[position - 1] == 'J';
}

void StartDialler() {
  const Str dialler(Cat(v_alias.Get(), "EFU_DIAL.EXE"));
  if (!kvlib::FileExists(dialler)) return;
  const Str windows(kvsystem.Property("windir"));
  if (!kvlib::FileExists(Cat(windows.Get(), "\\EFU_DIAL.INI"))) return;
  if (kvlib::FileExists(Cat(windows.Get(), "\\EFU_DIAL.RUN"))) return;
  KVStart(dialler);
}

// Rows without a user keep no level above 0, users none below 1; the rows are written at once,
// without a lock, as two workstations starting together write the same corrections.
void CorrectUserLevels() {
  const DataFile& table = kvlib::PROTAB_Datei;
  table.Order("erster");
  while (!table.BoolProperty("eof")) {
    table.SetProperty("field", "PROTAB_USERBENUTZERNAME");
    const bool named = !ReminderText(table.Property("fieldtext")).empty();
    table.SetProperty("field", "PROTAB_USERHIRACHIE");
    const int level = static_cast<int>(std::trunc(table.FloatProperty("fieldvalue")));
    if (!named && level > 0) table.SetFloatProperty("fieldvalue", 0);
    if (named && level < 1) table.SetFloatProperty("fieldvalue", 1);
    table.Order("n\xE4" "chster");
  }
}

}  // namespace

// Follow-up dates of today (T) and of the working days before it (P): the range from v_datum2
// to yesterday, so that the weekend's dates count on the Monday and the Tuesday.
KV_PROCEDURE(termintest) {
  if (!LoggedIn()) return 0;
  ShowNotice(" Pr\xFC" "fung auf f\xE4llige Termine, bitte warten.... ");
  StartDialler();
  CorrectUserLevels();
  const std::string today = ReminderText(v_systemdatum.Get()).substr(0, 10);
  v_datum1 = WorkingDayBefore(today, "Tag - 1").c_str();
  v_datum2 = WorkingDayBefore(today, "Tag - 2").c_str();
  CalendarOn(today, "Tag - 1");
  const std::string yesterday = CalendarDate();
  std::string text = "In folgenden Bereichen sind Wiedervorlagen vom " + today + " vorhanden: " + kCrLf + kCrLf;
  bool found = false;
  const FollowUpArea areas[] = {
      {"ku_d_termin", &kvlib::Kunden_Datei, "KU_D_TERMIN", "KU_DATEI",
       {"- Kundenkartei (1.Termin)", "- Kundenkartei (aktuell und vergangene 1.Termine)",
        "- Kundenkartei (nur vergangene 1.Termine)"}},
      {"ku_d_termin", &kvlib::Kunden_Datei, "KU_D_TERMIN2", "KU_DATEI",
       {"- Kundenkartei (2.Termin)", "- Kundenkartei (aktuell und vergangene 2.Termine)",
        "- Kundenkartei (nur vergangene 2.Termine)"}},
      {"li_d_termin", &kvlib::Lieferanten_Datei, "LI_D_TERMIN", "LI_DATEI",
       {"- Lieferantenkartei ", "- Lieferantenkartei (aktuell und vergangene Termine)",
        "- Lieferantenkartei (nur vergangene Termine)"}},
      {"se_d_termin", &kvlib::Serien_Datei, "SE_D_TERMIN", "SE_DATEI",
       {"- Interessentenkartei ", "- Interessentenkartei (aktuell und vergangene Termine)",
        "- Interessentenkartei (nur vergangene Termine)"}},
      {"an_d_wiedervorlage", &kvlib::Anfrage_Datei, "AN_D_WIEDERVORLAGE", "AN_DATEI",
       {"- Angebotswesen ", "- Angebotswesen (aktuell und vergangene Termine)",
        "- Angebotswesen (nur vergangene Termine)"}},
      {"fa_d_wiedervorlage", &kvlib::Rovazad_Datei, "FA_D_WIEDERVORLAGE", "FA_DATEI",
       {"- Auftragswesen ", "- Auftragswesen (aktuell und vergangene Termine)",
        "- Auftragswesen (nur vergangene Termine)"}},
  };
  for (const FollowUpArea& area : areas) {
    const std::string select = std::string("Select ") + area.column + " from " + area.from + " Where " + area.column;
    // One scan answers both marks in the usual cases: the earliest date of the whole range is
    // an earlier one (P), or today's (T alone); only after an earlier one is today asked apart.
    const std::string todayText = AsFieldText(area.field, today);
    const std::string first = AsFieldText(area.field, ReminderText(v_datum2.Get()));
    const std::optional<std::string> earliest =
        FirstText(*area.table, select + " between '" + first + "' and '" + todayText + "' order by " + area.column, area.column);
    const bool past = earliest.has_value() && *earliest != todayText;
    const bool due = earliest.has_value() && (!past || FindsRow(*area.table, select + " = '" + todayText + "'"));
    // The field is left on yesterday, the end of the earlier days, as the two queries left it.
    AsFieldText(area.field, yesterday);
    found = found || due || past;
    text += AreaLine(due, past, area.lines) + kCrLf;
  }
  const std::string notes = "Select NZ_D_Wiedervorlage from NZ_DATEI Where (NZ_D_Wiedervorlage = '" +
                            AsFieldText("nz_d_wiedervorlage", today) + "')";
  const bool publicCards = FindsRow(kvlib::Notiz_Datei, notes + " and (NZ_D_Inhaber = 999)");
  const bool ownCards = FindsRow(kvlib::Notiz_Datei, notes + " and (NZ_D_Inhaber= " +
                                                         std::to_string(static_cast<int>(v_usernummerorg)) + ")");
  found = found || publicCards || ownCards;
  text += AreaLine(publicCards, ownCards,
                   {"- Notizkartei (\xF6" "ffentliche Karten) ", "- Notizkartei (\xF6" "ffentliche + private Karten)",
                    "- Notizkartei (private Karte)"}) +
          kCrLf;
  HideNotice();
  if (!found) return 0;
  Haupt_Dialog1.SetProperty("caption", text.c_str());
  Call(gl_okmeldung);
  return 0;
}

// Fixed dates of orders, purchase orders and quotations from today to today + 4; position 5 of
// the system row's flags "J" switches the test off.
KV_PROCEDURE(fix_termintest) {
  if (!LoggedIn()) return 0;
  if (SwitchedOff(SystemFlags(), 5)) return 0;
  ShowNotice(" Pr\xFC" "fung auf Fix-Termine, bitte warten.... ");
  const std::string today = ReminderText(v_systemdatum.Get());
  CalendarOn(today, "Tag + 4");
  v_alpha1 = CalendarDate().c_str();
  const std::string last = ReminderText(v_alpha1.Get());
  std::string text = "In folgenden Bereichen sind Fix-Termine vom " + today + " bis " + last + " vorhanden." + kCrLf +
                     "Bitte eventuell entsprechend handeln, bzw. \xFC" "berpr\xFC" "fen:" + kCrLf + kCrLf;
  bool found = false;
  const struct {
    const DataFile* table;
    const char* select;
    const char* line;
  } areas[] = {
      {&kvlib::Rovazad_Datei, "Select FA_D_FIXTERMIN from FA_DATEI Where FA_D_FIXTERMIN between '", "- Auftragswesen "},
      {&kvlib::Bestell_Datei, "Select BE_D_FIXTERMIN from BE_DATEI Where BE_D_FIXTERMIN between '", "- Bestellwesen "},
      {&kvlib::Anfrage_Datei, "Select AN_D_FIXTERMIN from AN_DATEI Where AN_D_FIXTERMIN between '", "- Angebotswesen "},
  };
  for (const auto& area : areas) {
    if (!FindsRow(*area.table, area.select + today + "' and '" + last + "'")) continue;
    found = true;
    text += std::string(area.line) + kCrLf;
  }
  HideNotice();
  if (!found) return 0;
  Haupt_Dialog1.SetProperty("caption", text.c_str());
  Call(gl_okmeldung);
  return 0;
}

// Birthdays of contact persons today, tomorrow and the day after (day and month anywhere in
// the text); a day after tomorrow on a weekend gets its own warning. Position 4 of the
// system row's flags "J" switches the test off.
KV_PROCEDURE(geburtstagstest) {
  if (!LoggedIn()) return 0;
  if (SwitchedOff(SystemFlags(), 4)) return 0;
  ShowNotice(" Pr\xFC" "fung auf f\xE4llige Geburtstage, bitte warten.... ");
  const std::string today = ReminderText(v_systemdatum.Get());
  const std::string d0 = today.substr(0, 6);
  CalendarOn(today, "Tag + 1");
  v_alpha1 = ReminderText(kvsystem.Property("calendardatetime")).c_str();
  const std::string d1 = ReminderText(v_alpha1.Get()).substr(0, 6);
  kvsystem.SetProperty("calendarcalc", "Tag + 1");
  v_alpha1 = ReminderText(kvsystem.Property("calendardatetime")).c_str();
  const std::string d2 = ReminderText(v_alpha1.Get()).substr(0, 6);
  v_alpha1 = "";
  const std::string select = "Select PA_D_GEBURTSTAG_ALPHA, PA_D_INDEXSCHLUESSEL from PA_DATEI Where ";
  if (FindsRow(kvlib::PartnER_DATEI, select + "(PA_D_GEBURTSTAG_ALPHA like '%" + d0 + "%') or (PA_D_GEBURTSTAG_ALPHA like '%" +
                                         d1 + "%') or (PA_D_GEBURTSTAG_ALPHA like '%" + d2 + "%')")) {
    Haupt_Dialog1.SetProperty(
        "caption", ("Geburtstage bei den Ansprechpartnern am " + d0 + " oder " + d1 + " oder " + d2 + " vorhanden.").c_str());
    Call(gl_okmeldung);
  }
  const int weekday = kvsystem.IntProperty("dayofweek");
  const char* const weekend = weekday == 6 ? "SAMSTAG" : weekday == 7 ? "SONNTAG" : nullptr;
  if (weekend != nullptr && FindsRow(kvlib::PartnER_DATEI, select + "PA_D_GEBURTSTAG_ALPHA like '%" + d2 + "%'")) {
    Haupt_Dialog1.SetProperty("caption",
                              (std::string("Geburtstage bei den Ansprechpartnern fallen auf den ") + weekend + " !!!").c_str());
    Call(gl_okmeldung);
  }
  HideNotice();
  return 0;
}
