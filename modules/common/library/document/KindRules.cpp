// The kinds table and its rules (KindRules.h).
#include "library/document/KindRules.h"

#include <cctype>

#include "library/TextRules.h"

namespace kvmod::document {

// clang-format off
const std::array<Kind, kKindCount> kKinds = {{
    {1,  "Auftragsbestätigung",                1, "FA_DruckAB",           "",                     true,  true},
    {2,  "Auftragsbestätigung + Lieferschein", 1, "FA_DruckAB",           "FA_DruckLieferschein", true,  true},
    {3,  "Rechnung",                           2, "FA_DruckRechnung",     "",                     true,  false},
    {4,  "Rechnung + Lieferschein",            2, "FA_DruckRechnung",     "FA_DruckLieferschein", true,  false},
    {5,  "Rechnung bezahlt",                   3, "",                     "",                     false, false},
    {6,  "1.Mahnung",                          2, "",                     "",                     true,  true},
    {7,  "2.Mahnung",                          2, "",                     "",                     true,  true},
    {8,  "3.Mahnung",                          2, "",                     "",                     true,  true},
    {9,  "Lieferschein",                       2, "FA_DruckLieferschein", "",                     true,  true},
    {10, "Angebot",                            4, "FA_DruckAngebot",      "",                     true,  true},
    {11, "Musterrechnung",                     2, "FA_DruckRechnung",     "",                     true,  false},
    {12, "Gutschrift",                         2, "FA_DruckRechnung",     "",                     true,  false},
    {13, "Gutschrift bezahlt",                 3, "",                     "",                     false, false},
    {14, "Auftragsbestätigung Vertretung",     1, "",                     "",                     false, false},
    {15, "offene Vertretungsrechnung",         2, "",                     "",                     false, false},
    {16, "bezahlte Vertretungsrechnung",       3, "",                     "",                     false, false},
    {17, "Storniert",                          5, "",                     "",                     false, true},
    {18, "Proformarechnung",                   6, "FA_DruckRechnung",     "",                     true,  false},
    {19, "interne Rechnung",                   3, "",                     "",                     false, false},
    {20, "Fullservice Lieferschein",           7, "FA_DruckLieferschein", "",                     true,  true},
}};
// clang-format on

namespace {

// Who a wording rule applies to.
enum class Applies { Kind12, NotCreditNote, OpenNotDelivery, Running, Delivery };

// One replacement of a line's opening words: from is compared with the start of the line, and what
// follows it is kept behind to. The order of the table counts, because each rule sees the line as
// the earlier ones left it.
struct WordingRule {
  Applies applies;
  std::string_view from;
  std::string_view to;
};

// clang-format off
constexpr WordingRule kWordingRules[] = {
    {Applies::Kind12,          "Wir bestätigen Ihnen",     "Wir schreiben Ihnen gut,"},
    {Applies::Kind12,          "Wir liefern Ihnen",        "Wir schreiben Ihnen gut,"},
    {Applies::Kind12,          "Wir berechnen Ihnen",      "Wir schreiben Ihnen gut,"},
    {Applies::NotCreditNote,   "Wir schreiben Ihnen gut,", "Wir bestätigen Ihnen"},
    {Applies::OpenNotDelivery, "Wir bestätigen Ihnen",     "Wir berechnen Ihnen"},
    {Applies::OpenNotDelivery, "We confirm",               "We charge"},
    {Applies::OpenNotDelivery, "Nous confirmons",          "Nous chargeons"},
    {Applies::OpenNotDelivery, "Wir liefern Ihnen",        "Wir berechnen Ihnen"},
    {Applies::OpenNotDelivery, "We deliver",               "We charge"},
    {Applies::OpenNotDelivery, "Nous livrons",             "Nous chargeons"},
    {Applies::Running,         "Wir liefern Ihnen",        "Wir bestätigen Ihnen"},
    {Applies::Running,         "We deliver",               "We confirm"},
    {Applies::Running,         "Nous livrons",             "Nous confirmons"},
    {Applies::Running,         "Wir berechnen Ihnen",      "Wir bestätigen Ihnen"},
    {Applies::Running,         "We charge",                "We confirm"},
    {Applies::Running,         "Nous chargeons",           "Nous confirmons"},
    {Applies::Delivery,        "Wir berechnen Ihnen",      "Wir liefern Ihnen"},
    {Applies::Delivery,        "We charge",                "We deliver"},
    {Applies::Delivery,        "Nous chargeons",           "Nous livrons"},
    {Applies::Delivery,        "Wir bestätigen Ihnen",     "Wir liefern Ihnen"},
    {Applies::Delivery,        "We confirm",               "We deliver"},
    {Applies::Delivery,        "Nous confirmons",          "Nous livrons"},
};
// clang-format on
// The first rule, on the whole line, comes before these 22.
static_assert(std::size(kWordingRules) == 22);

// The groups of rules overlap, so several can apply to one document: kind 12 in group 2 meets both
// Kind12 and OpenNotDelivery. Kind 9 is kept out of OpenNotDelivery because its Delivery rules
// want the opposite wording. Kind 13 in group 3 meets none, so its line stays as it is.
bool RuleApplies(Applies applies, int number, int group) {
  switch (applies) {
    case Applies::Kind12:
      return number == 12;
    case Applies::NotCreditNote:
      return number != 12 && number != 13;
    case Applies::OpenNotDelivery:
      return group == 2 && number != 9;
    case Applies::Running:
      return group == 1;
    case Applies::Delivery:
      return number == 9;
  }
  return false;
}

// Expects line to begin with from, which both uses in AdaptReferenceLine check beforehand; the
// function itself only skips that many characters. The start passed on is from.size() + 1, the
// first character after the old opening when counted from 1.
std::string Replaced(std::string_view line, std::string_view from, std::string_view to) {
  return std::string(to) + text::SubStrPadded(line, static_cast<int>(from.size()) + 1, 150);
}

// Compared with the whole line, unlike the table's openings, so a line that continues after these
// words is not replaced.
constexpr std::string_view kCreditWhole = "Ihr Auftrag";

// 1-based position of needle in text, ASCII letters compared without case (the needle is
// ASCII, so no other byte can match one of its letters); 0 when absent.
std::size_t FindNoCase(std::string_view text, std::string_view needle) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char may hold for letters such as "ä".
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  // Written as a sum so that a needle longer than the text ends the loop at once; a subtraction of
  // the sizes would wrap round.
  for (std::size_t at = 0; at + needle.size() <= text.size(); ++at) {
    std::size_t i = 0;
    while (i < needle.size() && lower(text[at + i]) == lower(needle[i])) ++i;
    if (i == needle.size()) return at + 1;
  }
  return 0;
}

}  // namespace

// Compares the whole text with case, so the wording in the table is also the key for lookups. The
// pointer leads into the constant table, stays valid and must not be freed.
const Kind* FindKind(std::string_view text) {
  for (const Kind& kind : kKinds)
    if (kind.text == text) return &kind;
  return nullptr;
}

const Kind* KindByNumber(int number) {
  if (number < 1 || number > kKindCount) return nullptr;
  // Relies on kind n standing in row n - 1. A kind added to the table has to keep the numbers
  // consecutive from 1, or lookups return the wrong row.
  return &kKinds[static_cast<std::size_t>(number - 1)];
}

KindCode CodeKind(std::string_view text, int previousNumber) {
  const Kind* kind = FindKind(text);
  // An unknown text keeps the previous number but gets group 2, whatever group that number has in
  // the table.
  if (kind == nullptr) return {previousNumber, 2};
  return {kind->number, kind->group};
}

bool ClearsStatus(std::string_view text) {
  // These are the texts of kinds 5, 13, 16 and 17, written out again here, so a change of wording
  // in the table has to be made here too. Kind 19 shares group 3 with the first three but is not
  // included.
  return text == "Rechnung bezahlt" || text == "Gutschrift bezahlt" || text == "bezahlte Vertretungsrechnung" ||
         text == "Storniert";
}

// The two replacements undo each other, so switching a document to kind 10 and back restores the
// line. Only a line of exactly these words changes; one the user has extended is returned as it
// is.
std::string QuotationReference(int number, std::string_view line) {
  if (number == 10 && line == "Ihr Auftrag") return "Ihre Anfrage";
  if (number != 10 && line == "Ihre Anfrage") return "Ihr Auftrag";
  return std::string(line);
}

std::string AdaptReferenceLine(int number, int group, std::string line) {
  // Runs before the table. The new line opens with "Wir schreiben Ihnen gut,", which only the
  // NotCreditNote rule looks for, and that rule does not apply to kind 12, so the result stands.
  if (number == 12 && line == kCreditWhole)
    line = Replaced(line, kCreditWhole, "Wir schreiben Ihnen gut, aufgrund Ihres Auftrages");
  // Goes on after a match, so replacements can chain. For kind 3, "Wir schreiben Ihnen gut," first
  // becomes "Wir bestätigen Ihnen" and then "Wir berechnen Ihnen"; for kind 9 the same line ends
  // as "Wir liefern Ihnen", and for kind 1 it stops at "Wir bestätigen Ihnen".
  for (const WordingRule& rule : kWordingRules) {
    if (!RuleApplies(rule.applies, number, group)) continue;
    if (line.compare(0, rule.from.size(), rule.from) == 0) line = Replaced(line, rule.from, rule.to);
  }
  return line;
}

std::optional<std::string> DatedShippingTerms(std::string_view shown, std::string_view stored, std::string_view date) {
  // The closing blank is part of the search text, so "erfolgte am " does not match and terms
  // already dated are not dated a second time.
  constexpr std::string_view kDone = "erfolgt ";
  const std::size_t p = FindNoCase(shown, kDone);
  if (p == 0) return std::nullopt;
  // The position is found in shown but the text is cut from stored, so the two must agree up to
  // that point. With "Lieferung erfolgt frei Haus" in both, p is 11: the first 10 characters are
  // kept, the dated wording follows, and the rest resumes at position 19 with "frei Haus".
  std::string terms(stored.substr(0, std::min(p - 1, stored.size())));
  terms += "erfolgte am ";
  terms += date;
  terms += ' ';
  terms += text::SubStrPadded(stored, static_cast<int>(p + kDone.size()), 100);
  return terms;
}

bool DatesShippingTerms(int number, bool foreign, bool dateSwitchedOff) {
  // Only kinds 3, 4 and 11 qualify; the other kinds printed with the invoice form, 12 and 18, do
  // not. Either switch alone is enough to prevent the dating.
  return !foreign && !dateSwitchedOff && (number == 3 || number == 4 || number == 11);
}

bool ForeignRecipient(bool foreignCheckOn, std::string_view postcodeLetters) {
  if (!foreignCheckOn) return false;
  // Letters made up of blanks alone count as none, so a padded empty field does not make the
  // recipient foreign.
  const std::size_t first = postcodeLetters.find_first_not_of(' ');
  return first != std::string_view::npos;
}

Channel CodeChannel(const ChannelInput& in) {
  Channel out{"Brief", in.itemIndex, {}};
  // Item index 0 stands for letter, 1 for fax and 2 for eMail. The missing device is checked first
  // and resets the index to 0, so the check for an eMail address further down is skipped and the
  // user gets one message, not two.
  if (!in.hasEmailDevice && out.itemIndex == 2) {
    out.itemIndex = 0;
    out.messages.emplace_back(
        " Es ist kein eMail-Device in unserer Systemtabelle angegeben, ist ein eMailsystem auf Ihrem Computer "
        "installiert so geben Sie bitte in unserer Systemtabelle/Grunddaten den zugehörigen Druckertreiber an.");
  }
  const Kind* kind = KindByNumber(in.number);
  // A kind that may not be faxed falls back to letter without a message, and before the fax number
  // is looked at, so no missing number is reported for it. A number outside the table sets no such
  // limit.
  if (out.itemIndex == 1 && kind != nullptr && !kind->faxAllowed) out.itemIndex = 0;
  out.brieffax = "Brief";
  if (out.itemIndex == 1) {
    out.brieffax = "Fax";
    if (!in.hasFax) {
      // The channel text and the index are reset together, since the caller gets both and they
      // have to name the same channel.
      out.brieffax = "Brief";
      out.itemIndex = 0;
      out.messages.emplace_back(
          "Es ist keine Telefaxnummer vorhanden, bitte zuerst auf Registerseite 3 eingeben, dann erneut "
          "FAX-Versand anwählen");
    }
  }
  if (out.itemIndex == 2) {
    out.brieffax = "eMail";
    if (!in.hasEmail) {
      out.brieffax = "Brief";
      out.itemIndex = 0;
      out.messages.emplace_back(
          "Es ist keine eMailadresse vorhanden, bitte zuerst auf Registerseite 3 eingeben, dann erneut "
          "eMail-Versand anwählen");
    }
  }
  return out;
}

std::vector<std::string> KindHelpLines() {
  std::vector<std::string> lines = {"", " Aufschlüsselung der Formulartypen nach den Formularnummern:", ""};
  for (const Kind& kind : kKinds) {
    std::string number = std::to_string(kind.number);
    // Right-aligns the number in three places, as in "  1 = " and " 12 = ". A number of more than
    // three digits would make the unsigned subtraction wrap round.
    lines.push_back(std::string(3 - number.size(), ' ') + number + " = " + std::string(kind.text));
  }
  lines.insert(lines.end(), {"", "", " Die Formulargruppen sind wie folgt vergeben:", "",
                             "  1 = laufende Aufträge (Auftragsbestätigungen)",
                             "  2 = offene Vorgänge (Rechnungen, Gutschrift, Mahnungen,etc.)",
                             "  3 = bezahlte Aufträge (Rechnung bezahlt, Gutschrift bezahlt, etc.)"});
  return lines;
}

}  // namespace kvmod::document
