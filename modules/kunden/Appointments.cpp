// The customer's two appointment dates (a double click moves a date a week on, or sets today
// on an empty field) and the lists of customers by appointment or by sales representative in
// the shared search list; a chosen customer is read into the card.
#include <string>

#include "CustomerLists.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kulists {

constexpr int kAppointmentListWidth = 515;

// A date dd.mm.yyyy of the calendar (31.02. is none).
bool IsDate(const std::string& text) {
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return false;
  for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  const int day = std::stoi(text.substr(0, 2)), month = std::stoi(text.substr(3, 2)), year = std::stoi(text.substr(6, 4));
  if (month < 1 || month > 12 || day < 1) return false;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

// False after the refusal's message for a text that is no date.
bool CheckedDate(const std::string& text) {
  if (IsDate(text)) return true;
  kvlib::Message("Bitte geben Sie ein gültiges Datum ein (TT.MM.JJJJ).");
  return false;
}

std::string Today() { return kvlib::TextOf(v_systemdatum.Get()); }

// Empty: today; otherwise a week later by the calendar.
void NextAppointment(const char* field) {
  const std::string date = kunden::Text(field);
  if (date.empty()) {
    Kunden_Satz[field].SetText(Today().c_str());
    return;
  }
  if (!CheckedDate(date)) return;
  kvsystem.SetProperty("calendardatetime", date.c_str());
  kvsystem.SetProperty("calendarcalc", "Tag + 7");
  Kunden_Satz[field].SetText(kvlib::TextOf(kvsystem.Property("calendardatetime")).substr(0, 10).c_str());
  kvsystem.SetProperty("calendardatetime", Today().c_str());
}

// The list of the condition; a chosen customer read into the card.
void AppointmentList(const std::string& caption, const std::string& condition) {
  kvlib::GL_SQLSuche.SetCaption(caption.c_str());
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Kunden_Datei.Property("databasename"));
  v_breite = kAppointmentListWidth;
  V_Memo.Order("leeren");
  V_Memo.SetProperty("newitem", ("Select KU_D_VERTRETERNR, KU_D_NAME, KU_D_ORT, KU_D_SUCHKODE, KU_D_TERMIN, KU_D_TERMIN2, "
                                 "KU_D_NUMMER from KU_DATEI where " +
                                 condition)
                                    .c_str());
  KU_MSBF_Termine.Order("schreibeIn SichtbareFelder von SQL_Datei");
  Call(gl_sqlsuche_start);
  if (!v_auswahl) return;
  Call(ku_sql_kundenlesen);
  Call(ku_nacheinlesen);
}

std::string Representative() { return Whole(Kunden_Satz["ku_d_vertreternr"].Float()); }

std::string UpTo(const char* field, const std::string& date) {
  return std::string("(") + field + " between '01.01.1960' and " + sql::Quote(date) + ") order by " + field + " desc";
}

// Customers whose appointment lies up to the card's date (today when it is empty), only the
// card's representative's when it has one.
void AppointmentsUpTo(const char* field, const char* column, const char* ownCaption) {
  if (kunden::Empty(field)) Kunden_Satz[field].SetText(Today().c_str());
  const std::string date = kunden::Text(field);
  if (!CheckedDate(date)) return;
  if (Kunden_Satz["ku_d_vertreternr"].Float() > 0)
    AppointmentList("Liste aller Kunden des Vertreters Nr.:  " + Representative() + " bis " + date,
                    "KU_D_VERTRETERNR = " + Representative() + " and " + UpTo(column, date));
  else
    AppointmentList(ownCaption + date, UpTo(column, date));
}

// The representative's customers; a set appointment limits them, the first before the second.
void RepresentativeList() {
  if (Kunden_Satz["ku_d_vertreternr"].Float() <= 0) {
    kunden::Hint(" Keine Vertreternummer vorhanden....");
    return;
  }
  const std::string head = "Liste aller Kunden des Vertreters Nr.:  " + Representative();
  const std::string own = "KU_D_VERTRETERNR = " + Representative();
  std::string caption = head, condition = own + " order by KU_D_SUCHKODE";
  struct Limit {
    const char* field;
    const char* column;
    const char* mark;
  };
  for (const Limit& limit : {Limit{"ku_d_termin2", "KU_D_TERMIN2", " (2.Termin)"}, Limit{"ku_d_termin", "KU_D_TERMIN", " (1.Termin)"}}) {
    const char* field = limit.field;
    const char* column = limit.column;
    const char* mark = limit.mark;
    if (kunden::Empty(field)) continue;
    const std::string date = kunden::Text(field);
    if (!CheckedDate(date)) return;
    caption = head + " bis " + date + mark;
    condition = own + " and " + UpTo(column, date);
  }
  AppointmentList(caption, condition);
}

}  // namespace kulists

KV_ON(ku_kartei, ku_d_termin, DoppelKlick) {
  kulists::NextAppointment("ku_d_termin");
  return 0;
}

KV_ON(ku_kartei, ku_d_termin2, DoppelKlick) {
  kulists::NextAppointment("ku_d_termin2");
  return 0;
}

KV_ON(ku_kartei, ku_b_termine, Klick) {
  kulists::AppointmentsUpTo("ku_d_termin", "KU_D_TERMIN", "Liste der Kunden-Termine bis ");
  return 0;
}

KV_ON(ku_kartei, ku_b_termin2, Klick) {
  kulists::AppointmentsUpTo("ku_d_termin2", "KU_D_TERMIN2", "Liste der 2. Kunden-Termine bis ");
  return 0;
}

KV_ON(ku_kartei, ku_b_vertreter_terminliste, Klick) {
  kulists::RepresentativeList();
  return 0;
}
