// The document print rules (DocPrintRules.h).
#include "library/docprint/DocPrintRules.h"

#include <cctype>
#include <chrono>
#include <cstdio>

#include "library/document/KindRules.h"

namespace kvmod::docprint {

// Turns a document's kind, status, language and setting letters into what its print shows: report
// models, titles, captions, payment terms, due dates and number of copies. The functions depend on
// their arguments and on constant tables, so they can be called in any order. Text is searched
// with FoundAt and cut with Window, which both count positions from 1, with 0 for not found. The
// captions come from two groups of tables, one with a German row and one without, and each group
// has its own index function.
KindPrint PrintOfKind(int kind) {
  KindPrint print;
  // These kinds return before the lookup, so a dunning print never carries report models.
  if (kind >= 6 && kind <= 8) {
    print.dunning = true;
    return print;
  }
  const document::Kind* k = document::KindByNumber(kind);
  // An unknown kind gives an empty result: no models and no dunning.
  if (k == nullptr) return print;
  if (!k->print.empty()) print.models.emplace_back(k->print);
  if (!k->print2.empty()) print.models.emplace_back(k->print2);
  return print;
}

bool PrintsPickUpCopy(int kind, std::string_view status, bool letter42) {
  return kind == 9 && letter42 && (status == "Ersatz" || status == "Muster");
}

Language LanguageOf(std::string_view text) {
  if (text == "Englisch") return Language::English;
  if (text == "Franz\xF6sisch") return Language::French;
  if (text == "Niederlande") return Language::Dutch;
  // Every other text, an empty one included, counts as German; the names above must match exactly,
  // case included.
  return Language::German;
}

namespace {

// 1-based position of the first occurrence, letters compared without case; 0 when absent.
int FoundAt(std::string_view text, std::string_view word) {
  // The sum on the left avoids an unsigned subtraction, which would wrap around for a word longer
  // than the text.
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    bool same = true;
    // The cast is needed because tolower is undefined for negative values, which umlauts have
    // where char is signed.
    for (std::size_t i = 0; i < word.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(text[at + i])) == std::tolower(static_cast<unsigned char>(word[i]));
    if (same) return static_cast<int>(at) + 1;
  }
  return 0;
}

// The substring service: a start below 1 counts as 1; blanks where the text has none.
std::string Window(std::string_view text, int from, int count) {
  // Raising the start does not shorten the window: from 0 with count 4, "abc" gives "abc" and one
  // blank. Callers can therefore subtract from a position without checking it.
  if (from < 1) from = 1;
  std::string window;
  for (int i = 0; i < count; ++i) {
    const std::size_t at = static_cast<std::size_t>(from - 1 + i);
    window += at < text.size() ? text[at] : ' ';
  }
  return window;
}

// A window's number: its digits, commas and points ("", "," and "." read 0); a comma or a
// point that stays reads no whole number.
std::optional<int> WindowNumber(std::string_view text, int from, int count) {
  std::string kept;
  for (char c : Window(text, from, count))
    if (std::isdigit(static_cast<unsigned char>(c)) || c == ',' || c == '.') kept += c;
  // A window without digits is a valid 0, not a failure, so terms that leave a number out still
  // read as whole.
  if (kept.empty() || kept == "," || kept == ".") return 0;
  int value = 0;
  for (char c : kept) {
    // "2,5" ends here without a value, while "14 T" has already been reduced to 14.
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    // The callers' windows hold at most 5 characters, so the value stays below 100000 and cannot
    // overflow.
    value = value * 10 + (c - '0');
  }
  return value;
}

// Discount days S and net days N after the word; whether both windows read whole numbers.
bool ReadDays(std::string_view terms, std::string_view word, TermsNumbers& numbers) {
  const int t = FoundAt(terms, word);
  // A missing word is no failure; the numbers stay as they were.
  if (t <= 0) return true;
  // In "14 Tage 2%, 30 Tage netto" the word stands at 4, so the window from 1 is "14 T" and gives
  // 14.
  const std::optional<int> discount = WindowNumber(terms, t - 3, 4);
  // The second search starts 8 characters after the first word's start, which keeps it from
  // finding the same word again. In the example the rest begins with " 30 Tage".
  const std::string rest = Window(terms, t + 8, 80);
  const int u = FoundAt(rest, word);
  // The word is at 5 in that rest, so the window is " 30 T" and gives 30. Without a second word
  // the window covers the first five characters of the rest: "14 Tage netto" gives 0 net days.
  const std::optional<int> net = WindowNumber(rest, u - 5, 5);
  numbers.discountDays = discount.value_or(0);
  numbers.netDays = net.value_or(0);
  // This tests whether both values exist, not whether they differ from 0; zero days count as read.
  return discount && net;
}

}  // namespace

TermsNumbers ReadTerms(std::string_view terms, bool dutch) {
  TermsNumbers numbers;
  bool percentWhole = true;
  if (const int p = FoundAt(terms, "%"); p > 0) {
    // In "14 Tage 2%, 30 Tage netto" the sign stands at 10, so the three characters before it are
    // "e 2" and give 2.
    const std::optional<int> percent = WindowNumber(terms, p - 3, 3);
    numbers.percent = percent.value_or(0);
    // The stored percentage falls back to 0, so this flag alone tells an unreadable number from a
    // real 0.
    percentWhole = percent.has_value();
  }
  bool daysWhole = ReadDays(terms, "Tage", numbers);
  // The Dutch word replaces both the day numbers and the result of the first reading. It is looked
  // for beforehand because ReadDays also returns true when the word is missing, which would hide a
  // failed first reading.
  if (dutch && FoundAt(terms, "dage") > 0) daysWhole = ReadDays(terms, "dage", numbers);
  numbers.whole = percentWhole && daysWhole;
  return numbers;
}

std::optional<std::string> DueDate(std::string_view date, int days) {
  using namespace std::chrono;
  // The length is tested first, so that the fixed positions used below exist.
  if (date.size() != 10 || date[2] != '.' || date[5] != '.') return std::nullopt;
  // With the digits checked here, stoi below cannot throw.
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
    if (!std::isdigit(static_cast<unsigned char>(date[i]))) return std::nullopt;
  auto number = [&](std::size_t from, std::size_t count) { return std::stoi(std::string(date.substr(from, count))); };
  const year_month_day ymd{year{number(6, 4)}, month{static_cast<unsigned>(number(3, 2))},
                           day{static_cast<unsigned>(number(0, 2))}};
  // A well-formed date that does not exist, such as 31.02., is turned down here.
  if (!ymd.ok()) return std::nullopt;
  // Counting in days carries the date over month and year ends, leap days included.
  sys_days due = sys_days{ymd} + std::chrono::days{days};
  const unsigned weekday = std::chrono::weekday{due}.iso_encoding();  // Monday 1 … Sunday 7
  // A due date on a weekend moves to Monday: Saturday is 6 and adds 2, Sunday is 7 and adds 1.
  if (weekday >= 6) due += std::chrono::days{8 - static_cast<int>(weekday)};
  const year_month_day out{due};
  char text[16];
  std::snprintf(text, sizeof text, "%02u.%02u.%04d", static_cast<unsigned>(out.day()),
                static_cast<unsigned>(out.month()), static_cast<int>(out.year()));
  return std::string(text);
}

std::string SentenceText(const PaymentSentence& s) {
  const std::string p = std::to_string(s.percent);
  if (s.dutch) {
    // The short form leaves out the discount amount and the currency, so these may stay unset for
    // it. The payable amount appears in the German long form only.
    if (s.shortForm)
      return "Betalinscondities: " + p + "% korting bij betaling v\xF3\xF3r " + s.discountDate +
             " of netto bij betaling v\xF3\xF3r " + s.netDate;
    return "Betalinscondities: " + p + "% korting= " + s.discount + " " + s.currency + "  bij betaling v\xF3\xF3r " +
           s.discountDate + " of netto bij betaling v\xF3\xF3r " + s.netDate;
  }
  if (s.shortForm)
    return "Zahlbar mit " + p + "% Skonto bis zum " + s.discountDate + " oder bis zum " + s.netDate + " ohne Abzug.";
  return "Zahlbar mit " + p + "% Skonto= " + s.discount + " " + s.currency + " (Zahlung " + s.payable + " " + s.currency +
         ") bis " + s.discountDate + " oder bis " + s.netDate + " ohne Abzug.";
}

std::string ShippingLine(std::string_view terms, bool domestic) {
  if (!domestic) return std::string(terms);
  // The blank belongs to the search word, so a text that already says "erfolgte" is not changed
  // again.
  const int e = FoundAt(terms, "erfolgt ");
  if (e <= 0) return std::string(terms);
  // The 8 skips the found word with its blank. Window then gives exactly 100 characters, so a
  // short text is padded with blanks and a longer one cut.
  return std::string(terms.substr(0, static_cast<std::size_t>(e - 1))) + " erfolgte " + Window(terms, e + 8, 100);
}

std::string FaxNumberOnPage(std::string_view number, std::string_view prefix, std::string_view suffix) {
  // Without a prefix the suffix is ignored too. With one, the number appears twice: in front of
  // the prefix and again between prefix and suffix.
  if (prefix.empty()) return std::string(number);
  return std::string(number) + std::string(prefix) + " " + std::string(number) + std::string(suffix);
}

namespace {

// clang-format off
constexpr InvoiceCaptions kInvoice[] = {
    {"quantity  item no.          description                                                              unit price                       total",
     "Thank you very much for your confidence.",
     "Total without tax",
     "Client code: ",
     "% VAT",
     "Total amount ",
     "Invoice No: ",
     "page: ",
     "discount",
     "Delivery address: ",
     "Sample Invoice No: ",
     "Credit Note No: ",
     "Proforma Invoice No: "},
    {"Quantité   Article no.     Désignation                                                         Prix Unitaire                      Total",
     "Merci de votre confiance !",
     "Montant net",
     "Votre code client: ",
     "% TVA",
     "Montant brut ",
     "Facture No.: ",
     "page: ",
     "Rabais",
     "Livraison à: ",
     "Facture échantillon No.: ",
     "Note de Crédit No.: ",
     "Facture Proforma No.: "},
    {"aantal   artikelnr.          omschrijving                                                                    prijs                    bedrag",
     "Vriendelijke dank voon u opdracht.",
     "Netto",
     "Klantnummer: ",
     "% BTW",
     "Factuurbedrag ",
     "FACTUUR nr. ",
     "Kant: ",
     "korting",
     "Afleveradres: ",
     "MONSTERFACTUUR nr. ",
     "CREDITERING nr. ",
     "Proformarechnung Nr. "},
};
// The rows follow LanguageIndex: English, French, Dutch. The entries are matched to the struct's
// fields by position, so a text moved or left out shifts all the later captions. The blanks inside
// the column headings set the distance between the columns.
constexpr ConfirmationCaptions kConfirmation[] = {
    {"Order Confirmation No: ",
     "Thank you very much for your order.",
     "Client code: ",
     "Best regards,",
     "page: ",
     "discount",
     "Total without tax",
     "% VAT",
     "Total amount ",
     "quantity  item no.          description                                                              unit price                        total",
     "quantity  item no.          description                                                              unit price",
     "quantity  item no.          description                                                              unit price                   delivery",
     "Date of delivery: week ",
     "",
     "Date of delivery: ",
     "All prices are quoted in ",
     "/pc or unit indicated.",
     "/pc or unit indicated, + VAT.",
     "Delivery to :  "},
    {"Confirmation de commande No.: ",
     "Nous vous remercions de votre commande et vous présentons",
     "Votre code client: ",
     "nos meilleurs salutions.",
     "page: ",
     "Rabais",
     "Montant net",
     "% TVA",
     "Montant brut ",
     "Quantité   Article no.     Désignation                                                         Prix Unitaire                      Total",
     "Quantité   Article no.     Désignation                                                         Prix Unitaire",
     "Quantité   Article no.     Désignation                                                         Prix Unitaire                 Livraison",
     "Délai de livraison: semaine ",
     "",
     "Livraison sera effectuée jusqu'au ",
     "Toux les prix s'entendent en ",
     "/pc. ou unité indiquée.",
     "/pc. ou unité indiquée, + TVA.",
     "Livraison à :  "},
    {"OPDRACHTBEVESTIGING nr: ",
     "Deze orderbevestiging met ev. prints voor akkoord ondertekend retourneren (faxen).",
     "Klantnummer: ",
     "met vriendelijke groeten.",
     "Kant: ",
     "korting",
     "Netto",
     "% BTW",
     "Factuurbedrag ",
     "aantal    artikelnr.        omschrijving                                                                    prijs                      bedrag",
     "aantal    artikelnr.        omschrijving                                                                    prijs",
     "aantal    artikelnr.        omschrijving                                                                    prijs                 Lieferung",
     "Levering uitgevoerd ",
     ". KW",
     "Afleverdatum: ",
     "Prijzen gelden in ",
     "/st. of aangegeven hoeveelheid.",
     "/st. of aangegeven hoeveelheid excl. BTW.",
     "Afleveradres: "},
};
// clang-format on

std::size_t LanguageIndex(Language language) {
  switch (language) {
    case Language::English: return 0;
    case Language::French: return 1;
    // German has no row in these tables and falls to the Dutch one, so the index stays within the
    // three rows.
    default: return 2;
  }
}

std::string Whole(long long n) { return std::to_string(n); }

}  // namespace

// The reference points into a constant table and stays valid for the whole run of the program.
const InvoiceCaptions& InvoiceCaptionsOf(Language language) { return kInvoice[LanguageIndex(language)]; }
const ConfirmationCaptions& ConfirmationCaptionsOf(Language language) {
  return kConfirmation[LanguageIndex(language)];
}

std::string InvoiceTitle(const InvoiceCaptions& c, int kind, long long number, bool letter18, long long booking,
                         bool letter19, long long account) {
  // The three special kinds return first, so neither the booking nor the account number gets into
  // their titles.
  if (kind == 11) return c.sampleTitle + Whole(number);
  if (kind == 12) return c.creditTitle + Whole(number);
  if (kind == 18) return c.proformaTitle + Whole(number);
  std::string title = c.title + Whole(number);
  if (letter18 && booking != 0) title = c.title + Whole(booking) + "/" + Whole(number);
  // This rebuilds the title from the caption, so the account number replaces a booking number set
  // above: account 70 and number 1234 give "70/1234".
  if (letter19 && account != 0) title = c.title + Whole(account) + "/" + Whole(number);
  return title;
}

ConfirmationLines ConfirmationDeliveryLines(const ConfirmationCaptions& c, const ConfirmationDelivery& d) {
  ConfirmationLines lines{d.letter2No ? c.columnsNoTotal : c.columns, ""};
  if (d.week > 0) {
    lines.delivery = c.weekBefore + std::to_string(d.week) + c.weekAfter;
    // When the positions have different weeks, no single week fits the head line; the line is
    // emptied and the columns with a delivery heading are used.
    if (d.letter2No && d.weeksDiffer) {
      lines.columns = c.columnsDelivery;
      lines.delivery.clear();
    }
  }
  // A fixed date has the last word: it replaces the week line and also fills a line just emptied,
  // while the columns chosen above stay.
  if (!d.fixedDate.empty()) lines.delivery = c.fixedDate + d.fixedDate;
  return lines;
}

std::string ConfirmationShippingLine(const char* prefix, const AddressLine& main, const AddressLine& shipping,
                                     bool letter31) {
  const auto line = [&](const AddressLine& a) {
    return prefix + a.name + ", " + a.street + ", " + a.postcode + " " + a.town;
  };
  // The shipping name alone decides whether the shipping address is used; its other parts are not
  // tested.
  if (!shipping.name.empty()) return line(shipping);
  // letter31 matters only without a shipping name: it then leaves the line empty in place of the
  // main address.
  return letter31 ? std::string() : line(main);
}


int CopiesOf(double setting, bool sentOnce) {
  // Sending once overrides the setting, even one of 0.
  if (sentOnce) return 1;
  // Written as a negation so that a value that is not a number also gives 0 copies.
  if (!(setting >= 1)) return 0;
  // The upper limit is tested before the cast, so a huge setting cannot overflow: 2.7 gives 2, 12
  // gives 9.
  return setting >= 9 ? 9 : static_cast<int>(setting);
}

std::string WithSuffixes(std::string title, const TitleSuffixes& s) {
  // The customer number is added even when it is 0, unlike the two below. Title 100 with customer
  // 7 and tour 3 becomes "100/7/3", so a number left out moves the next one up.
  if (s.letter5) title += "/" + Whole(s.customer);
  if (s.letter4 && s.representative != 0) title += "/" + Whole(s.representative);
  if (s.letter57 && s.tour != 0) title += "/" + Whole(s.tour);
  return title;
}

namespace {

// Both German title functions compare the status with this text exactly.
constexpr std::string_view kChanged = "Änderung abgegeben";

}  // namespace

std::string GermanInvoiceTitle(const InvoiceTitleOf& t) {
  const bool changed = t.status == kChanged;
  const std::string n = Whole(t.number);
  // Each later match overwrites the title, so the order of the lines is the priority: status
  // lowest, then booking, then account, and the kind highest.
  std::string title = "Rechnung Nr.: " + n;
  if (changed) title = "Änderungs-Rechnung Nr.: " + n;
  if (t.status == "wartet auf Vorkasse") title = "Vorkasse-Rechnung Nr.: " + n;
  if (t.status == "wartet auf Nachnahme") title = "Nachnahme-Rechnung Nr.: " + n;
  if (t.status == "Teillieferung") title = "Teillieferungs-Rechnung Nr.: " + n;
  // A booking or account number drops the prepayment, cash-on-delivery and part-delivery wordings;
  // only the mark of a changed document is kept.
  const std::string plain = changed ? "Änderungs-Rechnung Nr.: " : "Rechnung Nr.: ";
  if (t.letter18 && t.booking != 0) title = plain + Whole(t.booking) + "/" + n;
  if (t.letter19 && t.account != 0) title = plain + Whole(t.account) + "/" + n;
  // For the special kinds the change is a prefix: a changed document of kind 12 with number 50
  // becomes "Änderungs-Gutschrift Nr.: 50".
  const std::string prefix = changed ? "Änderungs-" : "";
  if (t.kind == 11) title = prefix + "Musterrechnung Nr.: " + n;
  if (t.kind == 12) title = prefix + "Gutschrift Nr.: " + n;
  if (t.kind == 18) title = prefix + "Proformarechnung Nr.: " + n;
  return title;
}

std::string DeliveryNoteTitle(const DeliveryTitleOf& t) {
  const std::string n = Whole(t.number);
  // The foreign titles return at once, so status, kind and letters have an effect on German
  // delivery notes only.
  switch (t.language) {
    case Language::English: return "Delivery Note No: " + n;
    case Language::French: return "Bon de Livraison No.: " + n;
    case Language::Dutch: return "PAKBON nr. " + n;
    case Language::German: break;
  }
  // Later lines win here as well: the kind replaces whatever the status has chosen.
  std::string title = "Lieferschein Nr.: " + n;
  if (t.status == kChanged) title = "Änderungs-Lieferschein Nr.: " + n;
  if (t.status == "Teillieferung") title = "Teillieferung Nr.: " + n;
  if (t.status == "Restlieferung") title = "Restlieferung Nr.: " + n;
  // A pick-up gives samples and replacements the same title; without one each has its own.
  if (t.status == "Muster") title = (t.pickUp ? "Abhollieferschein Nr.: " : "Musterlieferschein Nr.: ") + n;
  if (t.status == "Ersatz") title = (t.pickUp ? "Abhollieferschein Nr.: " : "Ersatzlieferung Nr.: ") + n;
  if (t.kind == 20) title = "Lieferschein Nr.:  FS-" + n;
  if (t.kind == 2 && t.letter58) title = "Packzettel Nr.: " + n;
  return title;
}

std::string DeliveredHeadText(std::string_view head) {
  struct Verb {
    std::string_view from;
    const char* to;
  };
  static constexpr Verb kVerbs[] = {
      {"Wir berechnen Ihnen", "Wir liefern Ihnen"}, {"We charge", "We deliver"},
      {"Nous chargeons", "Nous livrons"},           {"Wir bestätigen Ihnen", "Wir liefern Ihnen"},
      {"We confirm", "We deliver"},                 {"Nous confirmons", "Nous livrons"},
  };
  // Only the beginning of the text is compared, with case, and the first match returns: "We charge
  // for" becomes "We deliver for". At most 150 characters after the phrase are kept, and a head
  // shorter than the phrase simply does not match.
  for (const Verb& verb : kVerbs)
    if (head.substr(0, verb.from.size()) == verb.from)
      return verb.to + std::string(head.substr(verb.from.size(), 150));
  // A text without a known opening is returned whole, without the cut to 150.
  return std::string(head);
}

DiscountLines DiscountLinesOf(std::string first, std::string second, std::string third, bool secondSet,
                              bool thirdSet) {
  // The zero texts are emptied, but the layout below follows the two flags, so a discount that is
  // set and reads "0,0" still takes its line.
  for (std::string* text : {&first, &second, &third})
    if (*text == "0,0") text->clear();
  DiscountLines lines;
  lines.upper = first;
  if (secondSet) {
    lines.lower = second;
    lines.lowerShown = true;
    // With two lines in use the upper one moves to the top.
    lines.upperTop = 0;
  }
  // The third discount takes the lower line, so the second has to join the first above: "5", "3"
  // and "2" give "5 3" over "2".
  if (thirdSet) {
    lines.lowerShown = true;
    // Without a second discount the upper line keeps the first alone.
    if (secondSet) lines.upper = first + " " + second;
    lines.lower = third;
    lines.upperTop = 0;
  }
  return lines;
}

// The week is printed as handed in, without a check of its range.
std::string LineWeek(Language language, int week) {
  const std::string w = std::to_string(week);
  switch (language) {
    case Language::English: return "week " + w;
    case Language::French: return "sem. " + w;
    case Language::Dutch: return w + ". KW";
    case Language::German: break;
  }
  return "ca. " + w + ". KW";
}

namespace {

// clang-format off
constexpr QuotationTexts kQuotation[] = {
    {"Angebot Nr.: ",
     "Alle Preise in ", "/Stück oder angegebener Einheit, vorbehaltlich unserer endgültigen Bestätigung.",
     "Wir bedanken uns für Ihre Anfrage und würden uns freuen Ihren Auftrag ausführen zu dürfen.",
     nullptr,
     "Ihre Kundennummer: ", "Seite: ", "Rabatt",
     "Stück    Artikelnr.          Artikelbezeichnung                                                        Preis                  Gesamt",
     "Stück    Artikelnr.          Artikelbezeichnung                                                        Preis"},
    {"Offer No: ",
     "All prices are quoted in ", "/pc or unit indicated subject to our final confirmation.",
     "We look forward to receiving your order an remain with",
     "best regards,",
     "Client code: ", "page: ", "discount",
     "quantity  item no.          description                                                              unit price                        total",
     "quantity  item no.          description                                                              unit price"},
    {"Offre No.: ",
     "Toux les prix s'entendent en ", "/pc. ou unité indiquée á réserve de notre confirmation de commande.",
     "Dans l'attente de votre commande nous vous présentons",
     "nos salutions sinàres.",
     "Votre code client: ", "page: ", "Rabais",
     "Quantité   Article no.     Désignation                                                         Prix Unitaire                      Total",
     "Quantité   Article no.     Désignation                                                         Prix Unitaire"},
    {"OFFERTE nr. ",
     "Prijzen gelden excl. BTW in ", "/st. voorheboudend onze definitiefe bevesteging.",
     "Wij bedanken ons voor de aanvraag, en hopen op u opdracht.",
     "met vriendelijke groeten.",
     "Klantnummer: ", "Kant: ", "korting",
     "aantal    artikelnr.        omschrijving                                                                    prijs                      bedrag",
     "aantal    artikelnr.        omschrijving                                                                    prijs"},
};
// The rows follow WithGerman, German first. The German row has a null in place of the closing
// greeting, so that field must be tested before it is used as text.
constexpr DeliveryTexts kDelivery[] = {
    {"Stück   Artikelnr.              Artikelbezeichnung",
     "Die gelieferte Ware bleibt bis zur vollständigen Bezahlung unser Eigentum.",
     "Reklamationen können nur innerhalb 7 Tagen nach Empfang der Ware geltend gemacht werden.",
     "",
     nullptr, "Ihre Kundennummer: ", "Seite: "},
    {"quantity  item no.             description",
     "All goods remain our property until payment is effected in full. We reserve the right to",
     "reclaim the goods if payment is not received. Claims for shortage, damage or non- receipt",
     "of goods must be notified to us within 7 days after receipt of goods or invoice.",
     "Best regards,", "Client code ", "page: "},
    {"Quantité   Article no.         Désignation",
     "L'examen des marchandises doit etre fait dès réception par l'acheteur. Toute réclamation devra etre",
     "adressée, sous huitaine, à compter de la date d'expédition del la marchandise. Conforménent aux ",
     "dispositions de la loi, nous demeurera propriétaire des marchandises jusqu'á leur réglement intégral par le client.",
     "Nous vous présentons nos salutions distinguées.", "Votre code client: ", "Page: "},
    {"aantal   artikelnr.              omschrijving",
     "De geleverde waren is tot betaling ons eigendom. Reklamatie kunnen tot 7 dagen",
     "na de waren ontvangst aangenomen worden.",
     "",
     "met vriendlijke groeten.", "Klantnummer: ", "Kant: "},
};
// clang-format on

std::size_t WithGerman(Language language) {
  // These numbers are one higher than those of LanguageIndex, because German holds row 0. The two
  // functions are not interchangeable: the index 3 given for Dutch would lie outside the three-row
  // tables.
  switch (language) {
    case Language::English: return 1;
    case Language::French: return 2;
    case Language::Dutch: return 3;
    case Language::German: break;
  }
  return 0;
}

}  // namespace

const QuotationTexts& QuotationTextsOf(Language language) { return kQuotation[WithGerman(language)]; }
const DeliveryTexts& DeliveryTextsOf(Language language) { return kDelivery[WithGerman(language)]; }

std::string WorksOrderQuestion(long long number) {
  return "Möchten Sie einen Montageauftrag vom den angezeigten Vorgang Nr. " + Whole(number) + " ausdrucken ?";
}

}  // namespace kvmod::docprint
