// Reading a customer: by the index of v_kuindex with the texts being typed, reading on through
// the customers whose search code begins with the same letters, the search dialog, the SQL
// search over the search field, a customer chosen in an SQL result and the last customer of
// this workstation; the handlers of the number and search-code fields that choose the index.
#include <charconv>
#include <string>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// The first n characters of the shown search code, compared with the running search text.
bool StillMatches(const std::string& search) {
  return kunden::Text("ku_d_suchkode").compare(0, search.size(), search) == 0;
}

void StopReadingOn() {
  v_weiterlesen = false;
  v_suchkode = "";
}

void ReadOn() {
  const std::string search = kvlib::TextOf(v_suchkode.Get());
  kunden::Hint(" Es gibt noch weitere Adressen.... ");
  Kunden_Satz.Order("SchreibeStack");
  Kunden_Datei.ReadNext(Kunden_Satz);
  if (!StillMatches(search)) {
    kunden::Hint(" Das ist die letzte Adresse.... ");
    Kunden_Satz.Order("LeseStack");
    StopReadingOn();
  }
  Call(ku_nacheinlesen);
}

}  // namespace

KV_PROCEDURE(ku_lesen) {
  ku_kartei.SetProperty("activecontrol", "KU_B_Lesen");
  kunden::TakeTypedKey();
  if (SameText(v_suchkode, "")) v_suchkode = Kunden_Satz["ku_d_suchkode"].Text();
  if (kunden::Empty("ku_d_suchkode") && SameText(v_kuindex, "KU_D_SUCHKODE")) {
    kvlib::Message("Suchkode ist leer, oder Eingabefeld nicht verlassen. !");
    StopReadingOn();
    return 0;
  }
  if (v_weiterlesen && !StillMatches(kvlib::TextOf(v_suchkode.Get()))) {
    v_suchkode = Kunden_Satz["ku_d_suchkode"].Text();
    v_weiterlesen = false;
  }
  if (v_weiterlesen) {
    ReadOn();
    return 0;
  }
  Kunden_Datei.SetIndexName(v_kuindex.Get());
  const ReadResult read = Kunden_Datei.Read(Kunden_Satz);
  v_weiterlesen = false;
  if (!read.gefunden()) {
    kunden::Hint(" Es existiert keine Adresse unter diesem Suchbegriff.");
    v_suchkode = "";
    Call(ku_suchen);
    return 0;
  }
  if (read.eindeutig()) {
    v_suchkode = "";
    kunden::Hint(" Dies ist einzige Adresse unter diesem Suchbegriff ");
  } else if (read.mehrdeutig()) {
    kunden::Hint(" Es gibt noch weitere Adressen.... ");
    Kunden_Datei.ReadNext(Kunden_Satz);
    v_weiterlesen = true;
  }
  Call(ku_nacheinlesen);
  return 0;
}

KV_PROCEDURE(ku_suchen) {
  Kunden_Datei.SetIndexName("KU_D_SUCHKODE");
  Haupt_Dialog1.SetProperty("datafilename", "Kunden_Datei");
  Haupt_Dialog1.SetProperty("caption", "Kundenadresse aus Datei suchen");
  Haupt_Dialog1.SetProperty("dialogkind", "SuchDialog");
  KU_MSBF_Suchen.Order("schreibeIn SichtbareFelder von Kunden_Datei");
  Haupt_Dialog1.Order("StarteDialog");
  KU_MSBF_Alle.Order("schreibeIn SichtbareFelder von Kunden_Datei");
  kvsystem.SetProperty("cursor", "crStandard");
  if (!SameText(Haupt_Dialog1.Property("messagereturn"), "daOK")) return 0;
  SetBoolField("eindeutig", 0);
  Kunden_Datei.ReadNext(Kunden_Satz);
  Call(ku_nacheinlesen);
  return 0;
}

// A number that is not stored leaves the record as it was.
KV_PROCEDURE(ku_sql_kundenlesen) {
  SQL_Datei.SetProperty("field", "KU_D_NUMMER");
  const int number = static_cast<int>(SQL_Datei.FloatProperty("fieldvalue"));
  Kunden_Satz["ku_d_nummer"].SetInt(number);
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  Kunden_Datei.Order("FindePassenden Kunden_Satz");
  Kunden_Datei.SetProperty("field", "KU_D_NUMMER");
  if (static_cast<int>(Kunden_Datei.FloatProperty("fieldvalue")) == number) Kunden_Datei.Order("Lesein Kunden_Satz");
  return 0;
}

namespace {

void NotDefault() { ku_kartei.ku_b_lesen.SetBoolProperty("default", false); }

}  // namespace

KV_ON(ku_kartei, ku_b_lesen, Klick) {
  Call(ku_lesen);
  return 0;
}

KV_ON(ku_kartei, ku_ml_lesen, Klick) {
  Call(ku_lesen);
  return 0;
}

KV_ON(ku_kartei, ku_b_suchen, Klick) {
  v_kuindex = "KU_D_SUCHKODE";
  Call(ku_suchen);
  return 0;
}

KV_ON(ku_kartei, ku_ml_suchliste, Klick) {
  v_kuindex = "KU_D_SUCHKODE";
  Call(ku_suchen);
  return 0;
}

KV_ON(ku_kartei, ku_b_sqlsuche, Klick) {
  ku_kartei.SetEnabled(false);
  Call(gl_suche_kunden);
  ku_kartei.SetEnabled(true);
  if (!v_auswahl) return 0;
  Call(ku_sql_kundenlesen);
  Call(ku_nacheinlesen);
  return 0;
}

KV_ON(ku_kartei, ku_d_nummer, Hineingehen) {
  ku_kartei.ku_b_lesen.SetBoolProperty("default", true);
  v_weiterlesen = false;
  v_kuindex = "KU_D_NUMMER";
  return 0;
}

KV_ON(ku_kartei, ku_d_nummer, Klick) {
  v_weiterlesen = false;
  v_kuindex = "KU_D_NUMMER";
  return 0;
}

KV_ON(ku_kartei, ku_d_nummer, Verlassen) {
  NotDefault();
  return 0;
}

// A second read goes on through the customers with the same search code.
KV_ON(ku_kartei, ku_d_suchkode, Hineingehen) {
  ku_kartei.ku_b_lesen.SetBoolProperty("default", true);
  v_kuindex = "KU_D_SUCHKODE";
  return 0;
}

KV_ON(ku_kartei, ku_d_suchkode, Verlassen) {
  NotDefault();
  return 0;
}

// The nearest customer is read when the remembered number is no longer stored.
KV_ON(ku_kartei, ku_ml_letzteadresse, Klick) {
  // A remembered text that is no number ("KUNDE=abc") is no customer either.
  const std::string last = kvlib::TextOf(kvlib::GL_NA_Fenster.TV_LTZ_Kunde.Caption());
  int number = 0;
  const auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), number);
  if (last.empty() || error != std::errc() || end != last.data() + last.size()) return 0;
  Kunden_Satz["ku_d_nummer"].SetInt(number);
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  Kunden_Datei.Order("FindePassenden Kunden_Satz");
  Kunden_Datei.Order("Lesein Kunden_satz");
  Call(ku_nacheinlesen);
  kunden::Hint(" Der zuletzt bearbeitete Kunde  wurde eingelesen...");
  kunden::FocusCard("KU_D_NUMMER");
  return 0;
}
