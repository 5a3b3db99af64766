// Caller ID: the monitor's CALLERID.TXT is read, consumed and looked up in the caller-ID
// table; the record it points to fills the display form GL_CallerID_Ausgabe. Keys reach SQL
// only as bound values, numbers only when they are numbers. A file that cannot be deleted
// would report the same call on every tick: the timer goes off after one message.
#include <optional>
#include <string>

#include "library/LibraryHandles.h"
#include "library/OutsideRules.h"
#include "library/Procedures.h"
#include "sdk/Sql.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace {

namespace outside = kvmod::outside;

// A monitor writes one short line; a larger file is no report of a call and is not read.
constexpr int kCallerIdFileLimit = 64 * 1024;

// Set when CALLERID.TXT could not be deleted: the form switches a timer on again after its
// tick, so the ticks of this module look no further, and v_callerid_jn keeps the next
// program from switching the timer on.
bool callerIdStopped = false;

std::string CallerText(const char* ring) { return ring != nullptr ? std::string(ring) : std::string(); }

void CallerMessage(const std::string& text) {
  SetProperty("caption", kvlib::Haupt_Dialog1, text.c_str());
  Call(gl_okmeldung);
}

std::string CallerIdFile() { return CallerText(GetCharField("v_aliaslokal")) + "CALLERID.TXT"; }

// The first line of the file, read only when the file is small enough.
std::string CallerFirstLine(const std::string& file) {
  SetProperty("order", kvlib::V_Memo, "Leeren");
  if (!kvlib::FileExists(file) || GetIntProperty("filesize", kvlib::DateiManager) > kCallerIdFileLimit) return {};
  SetProperty("order", kvlib::V_Memo, ("LadeDatei " + file).c_str());
  if (GetIntProperty("itemcount", kvlib::V_Memo) == 0) return {};
  SetIntProperty("itemindex", kvlib::V_Memo, 0);
  return CallerText(GetProperty("item", kvlib::V_Memo));
}

// Consumed, so that the same call is not reported twice; false when it stays.
bool CallerConsume(const std::string& file) {
  try {
    SetProperty("filespec", kvlib::DateiManager, file.c_str());
    SetBoolProperty("exists", kvlib::DateiManager, 0);
  } catch (const kv4::ServiceError&) {
    // The test below tells; the message follows there, once.
  }
  return !kvlib::FileExists(file);
}

void CallerTimer(bool on) {
  if (kv4::Component* timer = kvlib::ProgramComponent("callerid_timer")) SetBoolProperty("enabled", timer, on ? 1 : 0);
}

std::string CallerField(kv4::Component* file, const char* field) {
  SetProperty("field", file, field);
  return CallerText(GetProperty("fieldtext", file));
}

// One record whose key field equals the bound key (an SQL literal: a number or a quoted
// text), on SQL_Suchdatei given the alias of the data file that holds the table; false when
// there is none.
bool CallerSelect(kv4::Component* holder, const char* select, const std::string& key) {
  kv4::Component* search = kvlib::SQL_Suchdatei;
  SetBoolProperty("active", search, 0);
  SetProperty("databasename", search, GetProperty("databasename", holder));
  SetProperty("paramname", search, "key");
  SetProperty("paramvalue", search, key.c_str());
  SetProperty("sqlselect", search, select);
  return GetBoolProperty("eof", search) == 0;
}

// The record's name, department, street and place; prefix "KU_D_", "LI_D_" or "SE_D_".
void CallerAddress(outside::CallerDisplay& display, const std::string& prefix) {
  kv4::Component* search = kvlib::SQL_Suchdatei;
  display.name = CallerField(search, (prefix + "NAME").c_str());
  display.abteilung = CallerField(search, (prefix + "ABTEILUNG").c_str());
  display.strasse = CallerField(search, (prefix + "STRASSE").c_str());
  display.ort = outside::PlaceText(CallerField(search, (prefix + "PLZ").c_str()), CallerField(search, (prefix + "ORT").c_str()));
}

void CallerLastUsed(kv4::Component* label, const std::string& number) { SetProperty("caption", label, number.c_str()); }

bool CallerCustomer(const std::string& key, outside::CallerDisplay& display) {
  const std::optional<std::int64_t> number = outside::NumericKey(key);
  if (!number) return false;
  const std::string text = std::to_string(*number);
  if (!CallerSelect(kvlib::Kunden_Datei, "Select * from KU_DATEI where KU_D_NUMMER = :key", sql::Quote(*number)))
    return false;
  display.adressnummer = outside::AddressNumberText(outside::CallerTable::Kunde, text);
  CallerAddress(display, "KU_D_");
  CallerLastUsed(kvlib::GL_NA_Fenster.TV_LTZ_Kunde, text);
  return true;
}

// A supplier or prospect with its contact person 1 … 5 (0: none).
void CallerNumbered(const outside::CallerKind& kind, const std::string& key, outside::CallerDisplay& display) {
  const std::optional<std::int64_t> number = outside::NumericKey(key);
  if (!number) return;
  const std::string text = std::to_string(*number);
  const bool supplier = kind.table == outside::CallerTable::Lieferant;
  const std::string literal = sql::Quote(*number);
  const bool found =
      supplier ? CallerSelect(kvlib::Lieferanten_Datei, "Select * from LI_DATEI where LI_D_NUMMER = :key", literal)
               : CallerSelect(kvlib::Serien_Datei, "Select * from SE_DATEI where SE_D_NUMMER = :key", literal);
  if (!found) return;
  const std::string prefix = supplier ? "LI_D_" : "SE_D_";
  display.adressnummer = outside::AddressNumberText(kind.table, text);
  CallerAddress(display, prefix);
  if (kind.partner > 0)
    display.partner = CallerField(kvlib::SQL_Suchdatei, (prefix + "ANSPRECHPARTNER" + std::to_string(kind.partner)).c_str());
  CallerLastUsed(supplier ? kvlib::GL_NA_Fenster.TV_LTZ_Lieferant : kvlib::GL_NA_Fenster.TV_LTZ_Interessent, text);
}

outside::CallerDisplay CallerDisplayOf(const std::string& kindText, const std::string& key) {
  outside::CallerDisplay display;
  const outside::CallerKind kind = outside::CallerKindOf(kindText);
  switch (kind.table) {
    case outside::CallerTable::Kunde:
      CallerCustomer(key, display);
      break;
    case outside::CallerTable::KundePartner:
      if (CallerSelect(kvlib::PartnER_DATEI, "Select * from PA_DATEI where PA_D_SCHLUESSEL = :key", sql::Quote(key))) {
        display.partner = CallerField(kvlib::SQL_Suchdatei, "PA_D_ANSPRECHPARTNER");
        CallerCustomer(outside::PartnerCustomer(key), display);
      }
      break;
    case outside::CallerTable::Lieferant:
    case outside::CallerTable::Interessent:
      CallerNumbered(kind, key, display);
      break;
    case outside::CallerTable::None:
      break;
  }
  SetBoolProperty("active", kvlib::SQL_Suchdatei, 0);
  return display;
}

void CallerLabel(const char* label, const std::string& text) {
  SetProperty("caption", GetCompPointer((std::string("gl_callerid_ausgabe___") + label).c_str()), text.c_str());
}

void CallerShow(const outside::CallerDisplay& display) {
  CallerTimer(false);
  SetProperty("order", kvlib::kvsystem, "Lade GL_CallerID_Ausgabe");
  CallerLabel("gl_t_cid_adressnummer", display.adressnummer);
  CallerLabel("gl_t_cid_name", display.name);
  CallerLabel("gl_t_cid_abteilung", display.abteilung);
  CallerLabel("gl_t_cid_strasse", display.strasse);
  CallerLabel("gl_t_cid_ort", display.ort);
  CallerLabel("gl_t_cid_partner", display.partner);
  SetProperty("order", kvlib::GL_CallerID_Ausgabe, "ExklusivAnzeigen");
  SetProperty("order", kvlib::kvsystem, "L\xf6sche GL_CallerID_Ausgabe");
  CallerTimer(true);
}

}  // namespace

KV_PROCEDURE(gl_callerid_datei_suchen) {
  if (!callerIdStopped && kvlib::FileExists(CallerIdFile())) Call(gl_callerid_suchen);
  return 0;
}

KV_PROCEDURE(gl_callerid_suchen) {
  const std::string file = CallerIdFile();
  const std::string line = CallerFirstLine(file);
  if (!CallerConsume(file)) {
    callerIdStopped = true;
    SetBoolField("v_callerid_jn", 0);
    CallerTimer(false);
    CallerMessage("Die Datei " + file +
                  " kann nicht gel\xf6scht werden, die Anruferkennung wird abgeschaltet...");
    return 0;
  }
  const std::string number = outside::CallerNumber(line);
  if (number.empty()) {
    CallerMessage("Ein Anruf ging ein, jedoch wurde keine Rufnummer \xfc" "bermittelt...");
    return 0;
  }
  kv4::Component* rows = kvlib::SQL_CallerID_Datei;
  SetBoolProperty("active", rows, 0);
  SetProperty("databasename", rows, GetCharField("v_alias_s_name"));
  SetProperty("paramname", rows, "nr");
  SetProperty("paramvalue", rows, sql::Quote("%" + number + "%").c_str());
  SetProperty("sqlselect", rows, "Select * from CI_DATEI where CI_D_TELEFONNUMMER like :nr");
  if (GetBoolProperty("eof", rows) == 1) {
    SetBoolProperty("active", rows, 0);
    CallerMessage("Ein Anruf mit der Nummer " + number +
                  " ging ein, jedoch wurde kein Eintrag in einer der Dateien des TOV-Systems gefunden...");
    return 0;
  }
  const std::string key = CallerField(rows, "CI_D_DATENSATZKENNUNG");
  const std::string kind = CallerField(rows, "CI_D_TABELLE");
  SetCharField("ci_d_datensatzkennung", key.c_str());
  SetCharField("ci_d_telefonnummer", CallerField(rows, "CI_D_TELEFONNUMMER").c_str());
  SetCharField("ci_d_tabelle", kind.c_str());
  SetBoolProperty("active", rows, 0);
  CallerShow(CallerDisplayOf(kind, key));
  return 0;
}

KV_START(GL_CallerID_Ausgabe) { return 0; }

KV_ON(GL_CallerID_Ausgabe, GL_B_CID_OK, Klick) {
  SetProperty("order", kvlib::GL_CallerID_Ausgabe, "Schliessen");
  return 0;
}

KV_ON(GL_CallerID_Ausgabe, GL_CallerID_Ausgabe, Schliessen) {
  SetProperty("order", kvlib::GL_CallerID_Ausgabe, "Schliessen");
  return 0;
}
