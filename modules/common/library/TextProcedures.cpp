// The text, number and date procedures over their named variables: each reads its input
// once, applies its rule (TextRules.h) and writes its results. v_alpha1 and v_alpha2, which
// the rules work in character by character, are never written by the filters, so they end
// as they began.
#include <optional>
#include <string>

#include "library/LibraryHandles.h"
#include "library/ProtabRow.h"
#include "library/TextRules.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace {

namespace text = kvmod::text;

std::string ZahltextNow() { return kvlib::TextOf(GetCharField("v_zahltext")); }

void ClassFilter(text::CharClass charClass) {
  const std::optional<std::string> verdict = text::ClassVerdict(charClass, kvlib::TextOf(GetCharField("v_alpha1")));
  if (verdict) SetCharField("v_alpha2", verdict->c_str());
}

void NumberFilter(text::NumberFilter filter) {
  SetCharField("v_zahltext", text::FilterNumber(filter, ZahltextNow()).c_str());
}

// The string manager upper-cases (the locale's rule: "ä" becomes "Ä"); the upper-cased text
// is v_zahltext until the filter's result replaces it.
std::string UpperCasedZahltext() {
  SetProperty("text", kvlib::TextManager, GetCharField("v_zahltext"));
  SetProperty("order", kvlib::TextManager, "SchreibeGross");
  const std::string upper = kvlib::TextOf(GetProperty("text", kvlib::TextManager));
  SetCharField("v_zahltext", upper.c_str());
  return upper;
}

void LetterFilter(text::LetterFilter filter) {
  const std::string input = filter == text::LetterFilter::Nurascii ? ZahltextNow() : UpperCasedZahltext();
  SetCharField("v_zahltext", text::FilterLetters(filter, input).c_str());
}

}  // namespace

KV_PROCEDURE(gl_filtere_grossbuchstaben) {
  ClassFilter(text::CharClass::Gross);
  return 0;
}

KV_PROCEDURE(gl_filtere_kleinbuchstaben) {
  ClassFilter(text::CharClass::Klein);
  return 0;
}

KV_PROCEDURE(gl_filtere_sonderzeichen) {
  ClassFilter(text::CharClass::Sonder);
  return 0;
}

KV_PROCEDURE(gl_filtere_zahlen) {
  ClassFilter(text::CharClass::Zahlen);
  return 0;
}

// The run-time's rounding and number text, so an amount reads as every other amount does.
KV_PROCEDURE(gl_zahlrunden) {
  double rounded = text::RundeBetrag(GetFloatField("v_rundung"), [](double x) { return Round(x); });
  const std::string zahltext = text::ZahlText(kvlib::TextOf(FloatToStr(rounded)));
  if (text::BetragAusText(rounded)) rounded = StrToFloat(zahltext.c_str());
  SetFloatField("v_rundung", rounded);
  SetCharField("v_zahltext", zahltext.c_str());
  return 0;
}

KV_PROCEDURE(gl_zahltext) {
  SetCharField("v_zahltext", text::ZahlText(ZahltextNow()).c_str());
  return 0;
}

KV_PROCEDURE(gl_zahltext1) {
  SetCharField("v_zahltext", text::ZahlText1(ZahltextNow()).c_str());
  return 0;
}

KV_PROCEDURE(gl_gleitkommazahl) {
  NumberFilter(text::NumberFilter::Gleitkommazahl);
  return 0;
}

KV_PROCEDURE(gl_punktinkomma) {
  NumberFilter(text::NumberFilter::Punktinkomma);
  return 0;
}

KV_PROCEDURE(gl_nurzahl) {
  NumberFilter(text::NumberFilter::Nurzahl);
  return 0;
}

KV_PROCEDURE(gl_sqlzahl) {
  NumberFilter(text::NumberFilter::Sqlzahl);
  return 0;
}

KV_PROCEDURE(gl_reinezahl) {
  const std::string input = ZahltextNow();
  if (const std::optional<std::string> universal = text::ReineZahlUniversal(input))
    SetCharField("v_universal_alpha", universal->c_str());
  SetCharField("v_zahltext", text::FilterNumber(text::NumberFilter::Reinezahl, input).c_str());
  return 0;
}

KV_PROCEDURE(gl_nurbuchstaben) {
  LetterFilter(text::LetterFilter::Nurbuchstaben);
  return 0;
}

KV_PROCEDURE(gl_reinebuchstaben) {
  LetterFilter(text::LetterFilter::Reinebuchstaben);
  return 0;
}

KV_PROCEDURE(gl_nurascii) {
  LetterFilter(text::LetterFilter::Nurascii);
  return 0;
}

KV_PROCEDURE(gl_ohne_leerzeichen) {
  SetCharField("v_zahltext", text::OhneLeerzeichen(ZahltextNow()).c_str());
  return 0;
}

// The second switch of row 5; without row 5 blanks go, and protab_nummer is set back all the
// same.
KV_PROCEDURE(gl_entferne_leerzeichen) {
  std::optional<std::string> settings;
  {
    kvlib::ProtabVisit visit;
    if (visit.Position(5)) settings = visit.Text("PROTAB_EINSTELLUNGEN");
  }
  SetCharField("v_zahltext", text::EntferneLeerzeichen(ZahltextNow(), settings).c_str());
  return 0;
}

KV_PROCEDURE(gl_datum_pruefen) {
  const std::string date = ZahltextNow();
  if (const std::optional<std::string> universal = text::DatumPruefenUniversal(date))
    SetCharField("v_universal_alpha", universal->c_str());
  SetCharField("v_zahltext", text::DatumPruefen(date).c_str());
  return 0;
}

// Days from v_systemdatum to the date found, through the System component's calendar.
KV_PROCEDURE(gl_suche_datum_in_string) {
  const text::DateSearch search = text::SucheDatum(kvlib::TextOf(GetCharField("v_universal_alpha")));
  SetCharField("v_universal_alpha", search.normalised.c_str());
  SetCharField("v_alpha1", search.found.c_str());
  std::string days = "000";
  if (!search.found.empty()) {
    SetProperty("calendardatetime", kvlib::kvsystem, search.found.c_str());
    const int found = GetIntProperty("daysofcalendar", kvlib::kvsystem);
    SetProperty("calendardatetime", kvlib::kvsystem, GetCharField("v_systemdatum"));
    days = std::to_string(found - GetIntProperty("daysofcalendar", kvlib::kvsystem));
  }
  SetCharField("v_zahltext", days.c_str());
  return 0;
}
