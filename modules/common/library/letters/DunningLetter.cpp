// The lines of the dunning letters (DunningLetter.h).
#include "library/letters/DunningLetter.h"

#include "library/letters/OrderLetters.h"

#include <chrono>
#include <cstdio>

namespace kvlib::letters {

namespace {

// Builds the fixed lines of a dunning letter and tells which system row and memo field hold its
// text. DunningLetterLines picks the title by level and language, then words the invoice and
// customer lines in that language; DaysLater supplies the payment date. DunningTextRow selects by
// language and DunningTextField by kind, so a letter needs both. Rows of this table are levels,
// and its columns must follow the numbering of Language, which is cast to the index.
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
  // Kind 7 is the second level, 8 the third, and any other value the first. DunningTextField
  // splits the kinds the same way, so title and text have to be changed together.
  const int level = in.kind == 7 ? 1 : in.kind == 8 ? 2 : 0;
  DunningLines lines;
  lines.title = kTitles[level][static_cast<int>(language)];
  switch (language) {
    case Language::German:
      // Only the German wording marks a remaining sum; the other languages print the amount alike
      // in both cases.
      lines.invoice = "Unsere Rechnung Nr. " + n + " vom " + in.date + (in.remainder ? " über (Restsumme) " : " über ") + sum;
      lines.customer = "Ihre Kundennummer: " + k;
      // The one place that sets paymentDate: kind 6 and the other languages leave it as
      // DunningLines starts it.
      if (in.kind != 6) lines.paymentDate = "Zahlungsziel bis zum " + DaysLater(in.dunningDate, 7);
      break;
    case Language::English:
      lines.invoice = "Invoice No. " + n + " dated " + in.date + " for " + sum;
      lines.customer = "Client code " + k;
      break;
    case Language::French:
      lines.invoice = "Facture No.: " + n + " du " + in.date + " de " + sum;
      lines.customer = "Votre code client: " + k;
      break;
    case Language::Dutch:
      lines.invoice = "Factuur nr. " + n + " d.d. " + in.date + "  Factuurbedrag " + sum;
      lines.customer = "Klantnummer " + k;
      break;
  }
  return lines;
}

int DunningTextRow(const std::string& language) {
  switch (LanguageOf(language)) {
    case Language::English: return 10;
    case Language::French: return 11;
    case Language::Dutch: return 13;
    // German leaves the switch and takes the row returned at the end.
    case Language::German: break;
  }
  return 12;
}

const char* DunningTextField(int kind) {
  return kind == 7 ? "PROTAB_MEMO2" : kind == 8 ? "PROTAB_MEMO3" : "PROTAB_MEMO1";
}

std::string DaysLater(const std::string& date, int days) {
  unsigned d = 0, m = 0;
  int y = 0;
  // Demands ten characters and three numbers, so a date without leading zeros comes back
  // unchanged, as does an empty one.
  if (date.size() != 10 || std::sscanf(date.c_str(), "%2u.%2u.%4d", &d, &m, &y) != 3) return date;
  const std::chrono::year_month_day day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
  // Turns away days the calendar lacks, such as the 31st of a 30-day month.
  if (!day.ok()) return date;
  // Adding on the day count carries over month ends, leap days and years: day 28 of a 31-day month
  // plus 7 gives day 4 of the next.
  const std::chrono::year_month_day later{std::chrono::sys_days{day} + std::chrono::days{days}};
  char text[16];  // a year past 9999 has more digits
  std::snprintf(text, sizeof text, "%02u.%02u.%04d", static_cast<unsigned>(later.day()),
                static_cast<unsigned>(later.month()), static_cast<int>(later.year()));
  return text;
}

}  // namespace kvlib::letters
