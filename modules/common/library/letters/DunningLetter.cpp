// The dunning letters (DunningLetter.h) and their print, fa_druckmahnung.
#include "library/letters/DunningLetter.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvlib::letters {

namespace {

enum Language { German, English, French, Dutch };

Language LanguageOf(const std::string& language) {
  if (language == "Englisch") return English;
  if (language == "Französisch") return French;
  if (language == "Niederlande") return Dutch;
  return German;
}

const char* const kTitles[3][4] = {
    {"Erinnerung", "First Reminder", "1re Mise en Demeure", "REKENINGOVERZICHT"},
    {"2. Mahnung", "2. Reminder", "2ième Mise en Demeure", "EERSTE HERINNERING"},
    {"3. Mahnung", "3. Reminder", "3ième Mise en Demeure", "LAASTE HERINNERING"},
};

}  // namespace

DunningLines DunningLetterLines(const DunningInput& in) {
  const Language language = LanguageOf(in.language);
  const std::string n = std::to_string(in.number);
  const std::string k = std::to_string(in.customer);
  const std::string sum = in.amount + " " + in.currency;
  const int level = in.kind == 7 ? 1 : in.kind == 8 ? 2 : 0;
  DunningLines lines;
  lines.title = kTitles[level][language];
  switch (language) {
    case German:
      lines.invoice = "Unsere Rechnung Nr. " + n + " vom " + in.date + (in.remainder ? " über (Restsumme) " : " über ") + sum;
      lines.customer = "Ihre Kundennummer: " + k;
      if (in.kind != 6) lines.paymentDate = "Zahlungsziel bis zum " + DaysLater(in.dunningDate, 7);
      break;
    case English:
      lines.invoice = "Invoice No. " + n + " dated " + in.date + " for " + sum;
      lines.customer = "Client code " + k;
      break;
    case French:
      lines.invoice = "Facture No.: " + n + " du " + in.date + " de " + sum;
      lines.customer = "Votre code client: " + k;
      break;
    case Dutch:
      lines.invoice = "Factuur nr. " + n + " d.d. " + in.date + "  Factuurbedrag " + sum;
      lines.customer = "Klantnummer " + k;
      break;
  }
  return lines;
}

int DunningTextRow(const std::string& language) {
  switch (LanguageOf(language)) {
    case English: return 10;
    case French: return 11;
    case Dutch: return 13;
    case German: break;
  }
  return 12;
}

const char* DunningTextField(int kind) {
  return kind == 7 ? "PROTAB_MEMO2" : kind == 8 ? "PROTAB_MEMO3" : "PROTAB_MEMO1";
}

std::string DaysLater(const std::string& date, int days) {
  unsigned d = 0, m = 0;
  int y = 0;
  if (date.size() != 10 || std::sscanf(date.c_str(), "%2u.%2u.%4d", &d, &m, &y) != 3) return date;
  const std::chrono::year_month_day day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
  if (!day.ok()) return date;
  const std::chrono::year_month_day later{std::chrono::sys_days{day} + std::chrono::days{days}};
  char text[11];
  std::snprintf(text, sizeof text, "%02u.%02u.%04d", static_cast<unsigned>(later.day()),
                static_cast<unsigned>(later.month()), static_cast<int>(later.year()));
  return text;
}

namespace {

std::string Var(const char* name) { return TextOf(GetCharField(name)); }

std::string AmountText(double amount) {
  SetFloatField("v_rundung", amount);
  Call(gl_zahlrunden);
  return Var("v_zahltext");
}

std::string BodyText(const std::string& language, int kind) {
  ProtabVisit visit;
  if (!visit.Position(DunningTextRow(language))) return {};
  return visit.Text(DunningTextField(kind));
}

// The letter's text lines; an empty dunning date is first set to the invoice's date.
std::string LetterText() {
  if (Var("fa_d_mahndatum").empty()) SetCharField("fa_d_mahndatum", GetCharField("fa_d_datum"));
  DunningInput in;
  in.kind = GetIntField("fa_d_formularnr");
  in.language = Var("fa_d_sprache");
  in.number = static_cast<long long>(std::trunc(GetFloatField("fa_d_nummer")));
  in.date = Var("fa_d_datum");
  in.customer = static_cast<long long>(std::trunc(GetFloatField("fa_d_kundennummer")));
  const double rate = GetFloatField("fa_d_waehrungskurs");
  const double onAccount = GetFloatField("fa_d_akontozahlung");
  in.amount = AmountText((GetFloatField("fa_d_bruttosumme") - onAccount) / (rate != 0 ? rate : 1));
  in.currency = Var("fa_d_waehrung");
  in.remainder = onAccount > 0;
  in.dunningDate = Var("fa_d_mahndatum");
  const DunningLines lines = DunningLetterLines(in);
  std::string dateLine = in.dunningDate;
  if (!Var("fa_d_sachbearbeiter").empty()) dateLine += " / " + Var("fa_d_sachbearbeiter");
  std::string text;
  const auto add = [&](const std::string& line) { text += line + "\r\n"; };
  add(Var("v_kunde"));
  add("");
  add(Var("fa_d_name"));
  add(Var("fa_d_strasse"));
  add(Var("fa_d_plz").empty() ? Var("fa_d_ort") : Var("fa_d_plz") + " " + Var("fa_d_ort"));
  add("");
  add(dateLine);
  add("");
  add(lines.title);
  add(lines.customer);
  add(lines.invoice);
  if (!lines.paymentDate.empty()) add(lines.paymentDate);
  add("");
  if (LanguageOf(in.language) != Dutch) add(Var("fa_d_anrede"));
  text += BodyText(in.language, in.kind);
  return text;
}

}  // namespace

}  // namespace kvlib::letters

// The letter's form model is loaded for the print and deleted after it; v_ausgabe says whether
// it is shown or printed.
KV_PROCEDURE(fa_druckmahnung) {
  const std::string text = kvlib::letters::LetterText();
  SetProperty("order", kvlib::kvsystem, "Lade FA_Mahnbrief");
  SetProperty("lines", GetCompPointer("fa_mahnbrief_zeilen"), text.c_str());
  const std::string output = kvlib::TextOf(GetCharField("v_ausgabe"));
  SetProperty("state", GetCompPointer("fa_mahnbrief_report"), output.empty() ? "Vorschau" : output.c_str());
  SetProperty("order", kvlib::kvsystem, "L\xF6sche FA_Mahnbrief");
  SetProperty("order", kvlib::kvsystem, "NachrichtenAbarbeiten");
  return 0;
}
