// Birthday letters of the customer card: the contact persons whose birthday falls in the next
// three days, in the next week (Monday to Sunday of the week that holds today + 7) or matches a
// free text (with a turnover range of their customer), one 15-column line each in Brief.STD,
// the word processor on GEBURTS.<ext> (made once from Brief.<ext>). The text entry
// KU_Modell_Texteingabe and the turnover range KU_Umsatzvorgabe are the dialogs they ask in.
#include <string>
#include <vector>

#include "CustomerOutput.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/exports/ParcelRules.h"
#include "library/letters/MergeFile.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

namespace birthday_letters {

// The unbounded turnover, when no range is asked for.
constexpr double kAnyTurnover = 99999999;

struct BirthdayContact {
  std::string name;
  std::string salutation;
  std::string fax;
  std::string owner;
  std::string birthday;
};

// Day and month ("dd.mm.") of today moved by `move` ("Tag + 1"), by the System calendar.
std::string DayAndMonth(const std::string& date, const char* move) {
  kvsystem.SetProperty("calendardatetime", date.c_str());
  if (move != nullptr) kvsystem.SetProperty("calendarcalc", move);
  return kvlib::TextOf(kvsystem.Property("calendardatetime")).substr(0, 6);
}

std::string Today() { return kvlib::TextOf(v_systemdatum.Get()); }

std::vector<std::string> NextThreeDays() {
  return {DayAndMonth(Today(), nullptr), DayAndMonth(Today(), "Tag + 1"), DayAndMonth(Today(), "Tag + 2")};
}

// The Monday of the week that holds today + 7, and the six days after it.
std::vector<std::string> NextWeek() {
  kvsystem.SetProperty("calendardatetime", Today().c_str());
  kvsystem.SetProperty("calendarcalc", "Tag + 7");
  const int back = kvsystem.IntProperty("dayofweek") - 1;
  if (back > 0) kvsystem.SetProperty("calendarcalc", ("Tag - " + std::to_string(back)).c_str());
  const std::string monday = kvlib::TextOf(kvsystem.Property("calendardatetime")).substr(0, 10);
  std::vector<std::string> days{monday.substr(0, 6)};
  for (int i = 1; i < 7; ++i) days.push_back(DayAndMonth(monday, ("Tag + " + std::to_string(i)).c_str()));
  return days;
}

// The select's head up to its "where", then the contacts of customers whose birthday text
// holds one of the day texts anywhere (bound LIKE values).
sql::Statement BirthdaySelect(sql::Statement select, const std::vector<std::string>& days) {
  select.Sql(" (");
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (i > 0) select.Sql(" or ");
    select.Sql("PA_D_GEBURTSTAG_ALPHA LIKE ").Value("%" + days[i] + "%");
  }
  select.Sql(") and (PA_D_INDEXSCHLUESSEL LIKE '%KU%')");
  return select;
}

std::string BirthdayColumn(const char* field) {
  SQL_Datei.SetProperty("field", field);
  return kvlib::TextOf(SQL_Datei.Property("fieldtext"));
}

std::vector<BirthdayContact> Contacts(const sql::Statement& select) {
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", PartnER_DATEI.Property("databasename"));
  SQL_Datei.SetProperty("sqlselect", select.c_str());
  std::vector<BirthdayContact> contacts;
  for (SQL_Datei.Order("Erster"); !SQL_Datei.BoolProperty("eof"); SQL_Datei.Order("N\xE4" "chster"))
    contacts.push_back({BirthdayColumn("PA_D_ANSPRECHPARTNER"), BirthdayColumn("PA_D_BRIEFANREDE"), BirthdayColumn("PA_D_PARTNERFAX"),
                        BirthdayColumn("PA_D_INDEXSCHLUESSEL"), BirthdayColumn("PA_D_GEBURTSTAG_ALPHA")});
  SQL_Datei.SetBoolProperty("active", false);
  return contacts;
}

// The contact's customer read into the record; false when it is gone or blocked.
bool CustomerOf(const BirthdayContact& contact) {
  const int number = std::stoi(kvlib::exports::PostcodeDigits(contact.owner));
  Kunden_Satz["ku_d_nummer"].SetInt(number);
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  Kunden_Datei.Order("FindePassenden Kunden_Satz");
  Kunden_Datei.SetProperty("field", "KU_D_NUMMER");
  if (Kunden_Datei.BoolProperty("eof") || static_cast<int>(Kunden_Datei.FloatProperty("fieldvalue")) != number)
    return false;
  Kunden_Datei.Order("Lesein Kunden_Satz");
  return kunden::Text("ku_d_gesperrt") != "J";
}

kvlib::letters::BirthdayRow LineOf(const BirthdayContact& c) {
  using kunden::Text;
  return {Text("ku_d_name"),
          Text("ku_d_abteilung"),
          c.name,
          Text("ku_d_strasse"),
          Text("ku_d_plz"),
          Text("ku_d_ort"),
          c.salutation,
          c.fax,
          Today(),
          "Ihre Kundennummer: " + kunden::NumberText(),
          kvlib::TextOf(v_username.Get()) + ", " + kvlib::TextOf(v_usertelefon.Get()),
          c.birthday,
          kvlib::TextOf(FloatToStr(Kunden_Satz["ku_d_umsatz"].Float())),
          Text("ku_d_feld1"),
          Text("ku_d_feld2")};
}

// The user's birthday template is made once, from the letter template, and then kept.
void EnsureBirthdayTemplate() {
  const std::string ext = kvlib::TextOf(v_dokumentext.Get());
  const std::string birthday = kunden::LocalFile("GEBURTS." + ext);
  kvlib::DateiManager.SetProperty("filespec", birthday.c_str());
  if (kvlib::DateiManager.BoolProperty("exists")) return;
  kvlib::DateiManager.SetProperty("filespec", kunden::LocalFile("Brief." + ext).c_str());
  kvlib::DateiManager.SetProperty("copyname", birthday.c_str());
}

void HideProgress() {
  ku_kartei.gauge1.SetVisible(false);
  kvlib::GL_NA_Fenster.SetVisible(false);
}

void WriteBirthdayLetters(const std::vector<BirthdayContact>& contacts, double from, double to) {
  kunden::ShowNotice(" Erstellung Geburtstagsserienbrief l\xE4uft, bitte warten.... ");
  kvsystem.Order("NachrichtenAbarbeiten");
  std::vector<kvlib::letters::BirthdayRow> rows;
  Kunden_Satz.Order("BedienelementeAbschalten");
  for (const BirthdayContact& contact : contacts) {
    if (!CustomerOf(contact)) continue;
    const double turnover = Kunden_Satz["ku_d_umsatz"].Float();
    if (turnover < from || turnover > to) continue;
    rows.push_back(LineOf(contact));
  }
  Kunden_Satz.Order("BedienelementeAnschalten");
  EnsureBirthdayTemplate();
  kvlib::letters::WriteBirthdayFile(kunden::LocalFile("Brief.STD"), rows);
  HideProgress();
  kvlib::letters::OpenInWordProcessor(kunden::LocalFile("GEBURTS." + kvlib::TextOf(v_dokumentext.Get())));
  Call(ku_neuesblatt);
}

void PeriodLetters(const std::vector<std::string>& days, const char* none) {
  const std::vector<BirthdayContact> contacts =
      Contacts(BirthdaySelect(sql::Statement("Select PA_D_ANSPRECHPARTNER, PA_D_BRIEFANREDE, PA_D_PARTNERFAX, "
                                             "PA_D_GEBURTSTAG_ALPHA, PA_D_INDEXSCHLUESSEL from PA_DATEI where"),
                              days));
  if (contacts.empty()) {
    HideProgress();
    kvlib::Haupt_Dialog1.SetCaption(none);
    Call(gl_okmeldung);
    return;
  }
  WriteBirthdayLetters(contacts, 0, kAnyTurnover);
}

// The range asked with both bounds 0: no range.
bool AskTurnoverRange(double& from, double& to) {
  v_num4 = 0.0;
  v_num5 = kAnyTurnover;
  kvsystem.Order("Lade KU_Umsatzvorgabe");
  KU_Umsatzvorgabe.t_zahleneingabe2_info.SetCaption(
      "Geben Sie bitte wenn gew\xFCnscht, noch eine evtl. Umsatzvorgabe f\xFCr die Selektion mit an. W\xFCnschen Sie "
      "keine zus\xE4tzliche Umsatzeingrenzung lassen Sie die Vorgaben bitte stehen.");
  KU_Umsatzvorgabe.Order("ExklusivAnzeigen");
  kvsystem.Order("L\xF6sche KU_Umsatzvorgabe");
  from = v_num4;
  to = v_num5;
  if (from == 0 && to == 0) to = kAnyTurnover;
  return true;
}

// A typed "%" or "_" keeps its meaning as a wildcard of the search.
void FreeTextLetters() {
  v_alpha1 = "";
  kvsystem.Order("Lade KU_Modell_Texteingabe");
  KU_Modell_Texteingabe.Order("ExklusivAnzeigen");
  kvsystem.Order("L\xF6sche KU_Modell_Texteingabe");
  const std::string text = kvlib::TextOf(v_alpha1.Get());
  if (text.empty()) return HideProgress();
  double from = 0, to = kAnyTurnover;
  AskTurnoverRange(from, to);
  Call(gl_selekting);
  sql::Statement select("Select * from PA_DATEI where PA_D_GEBURTSTAG_ALPHA LIKE ");
  select.Value("%" + text + "%").Sql(" order by PA_D_GEBURTSTAG ASC");
  const std::vector<BirthdayContact> contacts = Contacts(select);
  if (contacts.empty()) return HideProgress();
  WriteBirthdayLetters(contacts, from, to);
}

// The contacts with a birthday in the next three days as a list; the chosen one's customer
// comes onto the card.
void BirthdayLookup() {
  kvlib::GL_SQLSuche.SetCaption("Alle Personen die in den n\xE4" "chsten 3 Tagen Geburtstag haben");
  v_breite = 443;
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", PartnER_DATEI.Property("databasename"));
  const sql::Statement select = BirthdaySelect(
      sql::Statement("Select PA_D_ANSPRECHPARTNER, PA_D_GEBURTSTAG_ALPHA, PA_D_INDEXSCHLUESSEL from PA_DATEI where"), NextThreeDays());
  V_Memo.Order("Leeren");
  V_Memo.SetProperty("newitem", select.c_str());
  V_Memo2.Order("Leeren");
  for (const char* column : {"PA_D_ANSPRECHPARTNER;'Ansprechpartner';'';'';35", "PA_D_GEBURTSTAG_ALPHA;'Geburtstag';'';'';5",
                             "PA_D_INDEXSCHLUESSEL;'Kundennummer';'';'';5"})
    V_Memo2.SetProperty("newitem", column);
  V_Memo2.Order("schreibeIn SichtbareFelder von SQL_Datei");
  Call(gl_sqlsuche_start);
  if (v_auswahl) kunden::ReadCustomerOfChosenContact();
}

}  // namespace birthday_letters

KV_ON(ku_kartei, pa_b_geburtstag, Klick) {
  birthday_letters::BirthdayLookup();
  return 0;
}

KV_ON(ku_kartei, ku_ml_geburtstagsserienbrief, Klick) {
  birthday_letters::PeriodLetters(birthday_letters::NextThreeDays(), "Keine Geburtstage f\xFCr die n\xE4" "chsten 3 Tage vorhanden....");
  return 0;
}

KV_ON(ku_kartei, ku_ml_geburtstagsserienbrief_naechstewoche, Klick) {
  kunden::ShowNotice(" Selektiere Daten, bitte warten.... ");
  birthday_letters::PeriodLetters(birthday_letters::NextWeek(), "Keine Geburtstage f\xFCr die n\xE4" "chste Woche vorhanden....");
  return 0;
}

KV_ON(ku_kartei, ku_ml_geburtstagsserienbrief_frei, Klick) {
  birthday_letters::FreeTextLetters();
  return 0;
}

// The text entry: confirmed only with a text; cancel returns the empty text.
KV_START(KU_Modell_Texteingabe) { return 0; }

KV_ON(KU_Modell_Texteingabe, KU_Modell_Texteingabe, Aktivierung) {
  v_alpha1 = "";
  KU_Modell_Texteingabe.tk_texteingabe.SetCaption(
      "Geben Sie hier bitte f\xFCr die Ausgabe der Geburtstagsliste den Suchbegriff ein. Folgende "
      "Suchm\xF6glichkeiten sind verf\xFCgbar (Eingabe incl. Punkte !):\r\n"
      "\r\n"
      "Einen Monat        :     .04.                 (April)\r\n"
      "Eine Jahr             :     .1960              (1960, z.B. 40 Jahre Geburtstag)\r\n"
      "Einen Tag            :     20.04.             (am 20. April)\r\n"
      "Monat und Jahr   :     .04.1960         (April 1960)\r\n"
      "genaues Datum   :     20.04.1960     (20. April 1960)\r\n");
  KU_Modell_Texteingabe.SetProperty("activecontrol", "V_Alpha1");
  return 0;
}

KV_ON(KU_Modell_Texteingabe, bu_texteingabe_ok, Klick) {
  if (kvlib::TextOf(v_alpha1.Get()).empty()) {
    KU_Modell_Texteingabe.SetProperty("activecontrol", "V_Alpha1");
    return 0;
  }
  KU_Modell_Texteingabe.Order("Schliessen");
  return 0;
}

KV_ON(KU_Modell_Texteingabe, bu_texteingabe_abbruch, Klick) {
  v_alpha1 = "";
  KU_Modell_Texteingabe.Order("Schliessen");
  return 0;
}

KV_ON(KU_Modell_Texteingabe, KU_Modell_Texteingabe, Schliessen) {
  KU_Modell_Texteingabe.Order("Schliessen");
  return 0;
}

KV_START(KU_Umsatzvorgabe) { return 0; }

KV_ON(KU_Umsatzvorgabe, ku_b_umsatzvorgabe_weiter, Klick) {
  KU_Umsatzvorgabe.Order("Schliessen");
  return 0;
}

KV_ON(KU_Umsatzvorgabe, KU_Umsatzvorgabe, Schliessen) {
  KU_Umsatzvorgabe.Order("Schliessen");
  return 0;
}
