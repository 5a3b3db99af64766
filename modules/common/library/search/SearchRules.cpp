// The rules of the SQL search lists (SearchRules.h).
#include "library/search/SearchRules.h"

#include <algorithm>

#include "library/search/ColumnDefinitions.h"
#include "sdk/Sql.h"

namespace kvlib::search {

namespace {

constexpr std::string_view kKundenColumns[] = {"KU_D_NUMMER", "KU_D_SUCHKODE", "KU_D_NAME",        "KU_D_PLZ",
                                               "KU_D_ORT",    "KU_D_VERTRETERNR", "KU_D_TELEFON", "KU_D_TELEFAX"};
constexpr std::string_view kLieferantenColumns[] = {"LI_D_NUMMER", "LI_D_SUCHKODE", "LI_D_NAME",   "LI_D_PLZ",
                                                    "LI_D_ORT",    "LI_D_TELEFON",  "LI_D_TELEFAX"};
constexpr std::string_view kInteressentenColumns[] = {"SE_D_NUMMER", "SE_D_SUCHKODE", "SE_D_NAME",
                                                      "SE_D_PLZ",    "SE_D_ORT",      "SE_D_VERTRETERNR"};

// The entries stand in the order of AddressArea, because AddressSearchOf uses the enum value as
// the index: Kunden 0, Lieferanten 1, Interessenten 2. A new area needs its entry at the same
// place.
const AddressSearch kAddressSearches[] = {
    {"gl_suche_kunden", "KU_DATEI", kKundenColumns, "KU_D_SUCHFELD", "KU_D_SUCHKODE", "Kunden_Datei",
     "KU_MSBF_Suchen", 694},
    {"gl_suche_lieferanten", "LI_DATEI", kLieferantenColumns, "LI_D_SUCHFELD", "LI_D_SUCHKODE",
     "Lieferanten_Datei", "LI_MSBF_Suchen", 732},
    {"gl_suche_interessenten", "SE_DATEI", kInteressentenColumns, "SE_D_SUCHFELD", "SE_D_SUCHKODE",
     "Serien_Datei", "SE_MSBF_Suchen", 598},
};

constexpr std::string_view kFaSuchen[] = {"FA_D_NUMMER",    "FA_D_FORMULARTYP", "FA_D_DATUM",       "FA_D_KUNDENNUMMER",
                                          "FA_D_NAME",      "FA_D_KURZINHALT",  "FA_D_SUMME",       "FA_D_VERTRETERNR",
                                          "FA_D_FIXTERMIN", "FA_D_MAHNDATUM",   "FA_D_ZAHLDATUM",   "FA_D_WIEDERVORLAGE",
                                          "FA_D_KW",        "FA_D_BRUTTOSUMME"};
constexpr std::string_view kFaKw[] = {"FA_D_NUMMER",        "FA_D_DATUM", "FA_D_NAME",          "FA_D_KURZINHALT",
                                      "FA_D_KW",            "FA_D_FIXTERMIN", "FA_D_WIEDERVORLAGE", "FA_D_SUMME",
                                      "FA_D_STATUSVORGANG", "FA_D_FORMULARGRUPPE"};
constexpr std::string_view kAnSuchen[] = {"AN_D_NUMMER",    "AN_D_FORMULARTYP", "AN_D_DATUM",        "AN_D_KUNDENNUMMER",
                                          "AN_D_NAME",      "AN_D_KURZINHALT",  "AN_D_SUMME",        "AN_D_VERTRETERNR",
                                          "AN_D_FIXTERMIN", "AN_D_ERFASSTAM",   "AN_D_LTZAENDERUNG", "AN_D_SUCHKODE",
                                          "AN_D_WIEDERVORLAGE", "AN_D_KW"};
constexpr std::string_view kAnKw[] = {"AN_D_NUMMER", "AN_D_DATUM",         "AN_D_NAME",  "AN_D_KURZINHALT",
                                      "AN_D_KW",     "AN_D_WIEDERVORLAGE", "AN_D_SUMME", "AN_D_FIXTERMIN"};
constexpr std::string_view kBeSuchen[] = {"BE_D_NUMMER",     "BE_D_FORMULARTYP", "BE_D_DATUM",       "BE_D_LIEFERANTENNUMMER",
                                          "BE_D_NAME",       "BE_D_KURZINHALT",  "BE_D_SUMME",       "BE_D_KUNDENNUMMER",
                                          "BE_D_FIXTERMIN",  "BE_D_KUNDENAUFTRAGSNR", "BE_D_VERSANDNAME", "BE_D_KW",
                                          "BE_D_AUFTRAGNRLIEFERANT"};
constexpr std::string_view kBeKw[] = {"BE_D_NUMMER", "BE_D_DATUM",     "BE_D_NAME", "BE_D_KURZINHALT",
                                      "BE_D_KW",     "BE_D_FIXTERMIN", "BE_D_SUMME"};

std::span<const std::string_view> DocumentColumns(DocumentSearch search) {
  switch (search) {
    case DocumentSearch::FaSuchen: return kFaSuchen;
    case DocumentSearch::FaKw: return kFaKw;
    case DocumentSearch::AnSuchen: return kAnSuchen;
    case DocumentSearch::AnKw: return kAnKw;
    case DocumentSearch::BeSuchen: return kBeSuchen;
    case DocumentSearch::BeKw: return kBeKw;
  }
  // Reached only by a value that is none of the enumerators; the empty list then gives no lines.
  return {};
}

std::string Joined(std::span<const std::string_view> names) {
  std::string text;
  for (std::string_view name : names) {
    // The text is empty only before the first name, so the separator goes between names and not at
    // the end.
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

// Where the first ORDER BY outside quotes starts, or npos.
std::size_t OrderByPosition(std::string_view statement) {
  // The upper-case copy serves the search alone; the position found in it is applied to the
  // original statement, so both must have the same length.
  const std::string upper = UpperCp1252(statement);
  // 0 outside quotes, otherwise the character that opened them: in 'a"b' the double quote is plain
  // text.
  char quote = 0;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    const char c = upper[i];
    if (quote != 0) {
      if (c == quote) quote = 0;  // a doubled quote closes and opens again
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      continue;
    }
    // compare takes at most the characters left, so the last seven positions need no check of
    // their own. One blank between the words is required.
    if (upper.compare(i, 8, "ORDER BY") == 0) return i;
  }
  return std::string_view::npos;
}

}  // namespace

// No range check: the area has to be one of the enumerators.
const AddressSearch& AddressSearchOf(AddressArea area) { return kAddressSearches[static_cast<int>(area)]; }

// The characters "Mei" give the pattern "%Mei%"; empty characters give "%%", which fits every text
// that is not null.
std::vector<std::string> AddressSearchLines(const AddressSearch& search, std::string_view characters) {
  std::string pattern = "%";
  pattern += characters;
  pattern += '%';
  return {"select " + Joined(search.columns) + " from " + std::string(search.table) + " where",
          std::string(search.searchField) + " like " + kvmod::sql::Quote(pattern),
          "order by " + std::string(search.orderField) + " asc"};
}

std::string AddressListCaption(std::string_view characters) {
  return "Adressliste in denen die Suchzeichen  <" + std::string(characters) + ">  vorkommen.";
}

std::vector<std::string> DocumentSearchColumnLines(DocumentSearch search) {
  constexpr std::size_t kPerLine = 4;
  const std::span<const std::string_view> columns = DocumentColumns(search);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < columns.size(); i += kPerLine) {
    // The 13 columns of BeSuchen start lines at 0, 4, 8 and 12; the last line takes min(4, 13 -
    // 12) = 1 column.
    const std::span<const std::string_view> part = columns.subspan(i, std::min(kPerLine, columns.size() - i));
    // A comma follows while columns remain. AnKw has 8: 0 + 4 < 8 gives one, 4 + 4 < 8 does not,
    // so the last line ends without one and the rest of the statement can follow.
    lines.push_back(Joined(part) + (i + kPerLine < columns.size() ? "," : ""));
  }
  return lines;
}

std::string NextDirection(std::string_view lastField, std::string_view field, std::string_view lastDirection) {
  // Repeated clicks on KU_D_NAME give desc, asc, desc; a click on KU_D_ORT then drops the last
  // direction and gives desc again.
  if (field != lastField) lastDirection = {};
  return lastDirection == "desc" ? "asc" : "desc";
}

// The name enters the statement unquoted, so blanks, commas, quotes, dots and umlauts are refused
// here.
bool IsFieldName(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

std::string ResortedStatement(std::string_view statement, std::string_view field, std::string_view direction) {
  // The title click handler takes the empty statement as a sign to leave list and memo as they
  // are.
  if (!IsFieldName(field)) return {};
  // With npos, substr keeps the whole statement. "select A from T order by A" re-sorted by B and
  // desc keeps "select A from T " and gets " order by B desc" after it. The direction is not
  // checked here; NextDirection gives only asc or desc.
  std::string kept(statement.substr(0, OrderByPosition(statement)));
  return kept + " order by " + std::string(field) + " " + std::string(direction);
}

}  // namespace kvlib::search
