// The table-structure compare; see Structure.h.
#include "library/structure/Structure.h"

#include <array>
#include <cctype>

namespace kvlib::structure {
namespace {

// Works on column lines of the form "NAME type", split at their first blank. A description memo is
// cut up by TextLines and its lines are judged by ValidDescriptionLine; that check belongs before
// Compare and the statement builders, which paste names and types in unquoted. Compare sorts the
// differences into three lists, one each for AddStatement, DropStatement and WidenStatement. These
// return the pieces of one statement in order, and for an empty list just the "Alter Table" head.
// Names are matched through one constant upper-case table, so no result depends on an earlier
// call.
constexpr unsigned char UpperOf(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  // Windows-1252 keeps these small letters 32 above their capitals: 0xE4 (ä) becomes 0xC4 (Ä).
  // 0xF7 is the division sign and would turn into the multiplication sign, so it stays as it is.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  // Letters whose capital is not 32 lower: š is 16 above Š, ÿ is 96 above Ÿ.
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
  }
}

// Looked up, not worked out: names are compared upper-cased character by character.
constexpr std::array<unsigned char, 256> kUpper = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = UpperOf(static_cast<unsigned char>(c));
  return table;
}();

unsigned char UpperChar(unsigned char c) { return kUpper[c]; }

// The text before a line's first blank, and whether two such names are one once upper-cased
// (as LineName compares them), without making the upper-cased copies.
std::string_view NameOf(std::string_view line) { return line.substr(0, line.find(' ')); }
bool SameName(std::string_view a, std::string_view b) {
  // Upper-casing replaces byte by byte and never changes a length, so names of different lengths
  // cannot match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperChar(static_cast<unsigned char>(a[i])) != UpperChar(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Strips the space character alone; a tab stays. The result is a view into the caller's text,
// empty when the text is all blanks.
std::string_view TrimBlanks(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(' ');
  return text.substr(start, end - start + 1);
}

// "word" or "word(a)" or "word(a,b)" with blanks allowed around the numbers. No type of the
// map takes more than two numbers: those beyond are counted, not kept.
struct TypeWord {
  std::string word;
  int args[2] = {0, 0};
  std::size_t argCount = 0;
  bool Args(int a, int b) const { return argCount == 2 && args[0] == a && args[1] == b; }
};

// Splits a type such as "decimal( 16, 2 )" into DECIMAL, 16 and 2. Gives nothing when the text
// does not start with a letter, when anything but a bracketed list follows the word, or when a
// number is missing or not made of digits.
std::optional<TypeWord> ReadTypeWord(std::string_view text) {
  TypeWord out;
  std::size_t at = 0;
  while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]))) ++at;
  if (at == 0) return std::nullopt;
  out.word = Upper(text.substr(0, at));
  std::string_view rest = TrimBlanks(text.substr(at));
  if (rest.empty()) return out;
  // Once both ends are checked, rest holds at least "()": a lone bracket fails one of the two
  // tests, so the size minus 2 below cannot wrap.
  if (rest.front() != '(' || rest.back() != ')') return std::nullopt;
  rest = rest.substr(1, rest.size() - 2);
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::string_view part = TrimBlanks(rest.substr(0, comma));
    // Four digits cap a number at 9999, so the int cannot overflow. The empty part is what "()"
    // and a trailing comma as in "(10,)" lead to.
    if (part.empty() || part.size() > 4) return std::nullopt;
    int value = 0;
    for (const char c : part) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      value = value * 10 + (c - '0');
    }
    if (out.argCount < 2) out.args[out.argCount] = value;
    // Counted even when not stored, so "decimal(16,2,1)" has a count of 3 and fails the exact
    // comparison in Args.
    ++out.argCount;
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  return out;
}

bool KnownColumnType(std::string_view text) {
  const auto type = ReadTypeWord(text);
  if (!type) return false;
  const std::string& w = type->word;
  if (w == "VARCHAR") return type->argCount == 1 && type->args[0] >= 1 && type->args[0] <= 255;
  if (w == "DECIMAL") return type->Args(16, 2);
  if (w == "BLOB") return type->Args(10, 1) || type->Args(10, 5);
  // The types left take no numbers, so "Integer(4)" is refused here.
  if (type->argCount != 0) return false;
  return w == "INTEGER" || w == "FLOAT" || w == "DATE" || w == "TIME" || w == "TIMESTAMP" || w == "BOOLEAN";
}

}  // namespace

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(UpperChar(static_cast<unsigned char>(c)));
  return out;
}

std::string LineName(std::string_view line) { return Upper(line.substr(0, line.find(' '))); }

// The type words are compared exactly, case included.
std::optional<std::string> LiveColumnType(std::string_view typeWord, int fieldSize) {
  struct Entry {
    const char* word;
    const char* column;
  };
  static constexpr Entry kMap[] = {{"Zahl", "Integer"},        {"W\xE4hrung", "decimal(16,2)"}, {"BCD", "decimal(16,2)"},
                                   {"Datum", "Date"},          {"Wahrheit", "BOOLEAN"},      {"Memo", "Blob(10,1)"},
                                   {"Graphik", "Blob(10,5)"}, {"num", "Float"},             {"DatumZeit", "Timestamp"},
                                   {"Zeit", "Time"}};
  // The type words are Windows-1252 ("W\xE4hrung").
  const std::string word(typeWord);
  if (word == "alpha") {
    // For text, FieldSize is one more than the characters declared: 31 gives varchar(30). A size
    // of 1 or less would give a length of 0 or below, so it yields no type.
    if (fieldSize < 2) return std::nullopt;
    return "varchar(" + std::to_string(fieldSize - 1) + ")";
  }
  for (const Entry& e : kMap) {
    if (word == e.word) return std::string(e.column);
  }
  return std::nullopt;
}

// ASCII only, whatever locale the run-time set: a byte above 127 or a control character is
// no part of a name.
bool ValidColumnName(std::string_view name) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (name.empty() || name.size() > kMaxColumnName || !letter(name.front())) return false;
  for (const char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  return true;
}

// A line starting with a blank has an empty name and is refused; further blanks before the type
// are trimmed away.
bool ValidDescriptionLine(std::string_view line) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos || !ValidColumnName(line.substr(0, blank))) return false;
  return KnownColumnType(TrimBlanks(line.substr(blank + 1)));
}

// Does not apply the 1 to 255 limit of KnownColumnType: a live varchar(1000) still gives 1000, so
// Compare can see that it is wider than the description.
std::optional<int> VarcharLength(std::string_view columnType) {
  const auto type = ReadTypeWord(TrimBlanks(columnType));
  if (!type || type->word != "VARCHAR" || type->argCount != 1) return std::nullopt;
  return type->args[0];
}

std::string TableWithoutExtension(std::string_view tableName) {
  const std::size_t dot = tableName.find('.');
  const std::string_view cut = tableName.substr(0, dot);
  // "KUNDEN.DB" gives "KUNDEN"; a name that begins with the dot would be cut to nothing and is
  // returned whole.
  return std::string(cut.empty() ? tableName : cut);
}

// Matches by name alone, whatever the order of the lines. A changed type other than a longer
// varchar appears in none of the three lists.
StructureDiff Compare(const std::vector<std::string>& live, const std::vector<std::string>& description) {
  StructureDiff diff;
  std::vector<bool> kept(description.size(), true);
  // Each description line's name once, not once for every live line.
  std::vector<std::string_view> names;
  names.reserve(description.size());
  // The names are views into the strings of description, which must stay unchanged while they are
  // used.
  for (const std::string& line : description) names.push_back(NameOf(line));
  for (const std::string& line : live) {
    const std::string_view name = NameOf(line);
    bool matched = false;
    for (std::size_t i = 0; i < description.size(); ++i) {
      if (!kept[i] || !SameName(names[i], name)) continue;
      // A claimed line is no longer a candidate for add. The loop runs on, so one live line claims
      // every description line of its name.
      kept[i] = false;
      matched = true;
      const std::size_t liveBlank = line.find(' '), blank = description[i].find(' ');
      const auto now = VarcharLength(liveBlank == std::string::npos ? std::string_view()
                                                                    : std::string_view(line).substr(liveBlank + 1));
      if (!now) continue;  // only a text field is ever widened
      const auto wanted = VarcharLength(std::string_view(description[i]).substr(blank + 1));
      // Strictly longer only: live varchar(30) against a described varchar(50) is widened, against
      // varchar(20) it is left alone, so no column is shortened.
      if (wanted && *wanted > *now) diff.widen.push_back(description[i]);
    }
    if (!matched) diff.drop.push_back(Upper(line));
  }
  for (std::size_t i = 0; i < description.size(); ++i)
    if (kept[i]) diff.add.push_back(description[i]);
  return diff;
}

std::vector<std::string> AddStatement(const std::string& table, const std::vector<std::string>& lines) {
  std::vector<std::string> out{"Alter Table " + table};
  for (std::size_t i = 0; i < lines.size(); ++i) out.push_back((i == 0 ? " add " : ", add ") + lines[i]);
  return out;
}

std::vector<std::string> DropStatement(const std::string& table, const std::vector<std::string>& liveLines) {
  std::vector<std::string> out{"Alter Table " + table};
  for (std::size_t i = 0; i < liveLines.size(); ++i)
    out.push_back((i == 0 ? " drop " : ", drop ") + LineName(liveLines[i]));
  // Only the name follows "drop": the live line "PLZ varchar(5)" gives " drop PLZ".
  return out;
}

std::vector<std::string> WidenStatement(const std::string& table, const std::vector<std::string>& lines) {
  std::vector<std::string> out{"Alter Table " + table};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // Each line needs its blank, as ValidDescriptionLine demands; the type is whatever follows it.
    const std::size_t blank = line.find(' ');
    out.push_back((i == 0 ? " alter " : ", alter ") + LineName(line) + " type " +
                  std::string(TrimBlanks(line.substr(blank + 1))));
  }
  return out;
}

std::vector<std::string> KeyNames(const std::vector<std::string>& description, int keyCount) {
  std::vector<std::string> names;
  // The count is compared as a signed number, so a keyCount of 0 or below still gives the first
  // field. One of 5 on three lines stops at three, and an empty description gives no name.
  for (std::size_t i = 0; i < description.size() && (i == 0 || static_cast<int>(i) < keyCount); ++i)
    names.push_back(LineName(description[i]));
  return names;
}

// The description needs at least one line, or the column list and the key brackets would be empty.
// Two lines with a keyCount of 1 give the head, " A ...", ", B ...", ",PRIMARY KEY (A)" and ")".
std::vector<std::string> CreateStatement(const std::string& table, const std::vector<std::string>& description,
                                         int keyCount) {
  std::vector<std::string> out{"Create Table " + table + " ("};
  for (std::size_t i = 0; i < description.size(); ++i) out.push_back((i == 0 ? " " : ", ") + description[i]);
  std::string keys;
  for (const std::string& name : KeyNames(description, keyCount)) keys += (keys.empty() ? "" : ", ") + name;
  out.push_back(",PRIMARY KEY (" + keys + ")");
  out.push_back(")");
  return out;
}

bool UniqueKeyField(std::string_view name) {
  static constexpr const char* kUnique[] = {"FA_D_NUMMER", "KU_D_NUMMER", "LI_D_NUMMER", "SE_D_NUMMER",
                                            "BE_D_NUMMER", "GU_D_NUMMER", "PROTAB_NUMMER", "PA_D_SCHLUESSEL"};
  const std::string upper = Upper(name);
  for (const char* u : kUnique)
    if (upper == u) return true;
  constexpr std::string_view kPosKey = "_POSSCHLUESSEL";
  // The size test keeps the subtraction from wrapping and asks for a prefix: "AN_D_POSSCHLUESSEL"
  // has 18 characters, the ending 14, so the comparison starts at 4.
  return upper.size() > kPosKey.size() && upper.compare(upper.size() - kPosKey.size(), kPosKey.size(), kPosKey) == 0;
}

// The key field's name serves both as the index name and as the indexed column.
std::vector<std::string> IndexStatement(const std::string& table, const std::string& keyName) {
  return {(UniqueKeyField(keyName) ? "Create Unique Index " : "Create Index ") + keyName, " on " + table,
          " (" + keyName + ")"};
}

std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    // Steps onto the LF of a CR LF pair so that it counts as one line end. Blank lines inside the
    // text are kept: "a", CR LF, CR LF, "b" gives "a", "" and "b".
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

std::optional<std::string> IniValue(std::string_view upperLine, std::string_view source, std::string_view key,
                                    std::size_t length) {
  // The key must be given in upper case. A line shorter than the key is compared as it is and
  // simply fails.
  if (upperLine.substr(0, key.size()) != key) return std::nullopt;
  // Both texts must be the same line, since the key's length is the offset into source. The cut to
  // length comes before the trimming, so leading blanks use it up: of "  AB" a length of 3 leaves
  // "A". A line holding just the key gives an empty value, not nothing.
  std::string_view piece = source.size() > key.size() ? source.substr(key.size(), length) : std::string_view();
  return std::string(TrimBlanks(piece));
}

namespace {

std::string Unchanged(const std::string& why) { return why + " Die Datei bleibt unver\xE4ndert."; }

}  // namespace

std::string NoDescriptionRow(const std::string& described, const std::string& table) {
  return Unchanged("F\xFCr " + described + " (Tabelle " + table + ") fehlt der Eintrag in Database.db.");
}

std::string EmptyDescription(const std::string& described, const std::string& table) {
  return Unchanged("Die Strukturbeschreibung f\xFCr " + described + " (Tabelle " + table + ") in Database.db ist leer.");
}

std::string InvalidDescriptionLine(const std::string& described, const std::string& table, const std::string& line) {
  return Unchanged("Die Strukturbeschreibung f\xFCr " + described + " (Tabelle " + table +
                   ") in Database.db enth\xE4lt die ung\xFCltige Zeile \"" + line + "\".");
}

std::string TableNotOpened(const std::string& table, const std::string& display, const std::string& failure) {
  // The literal is split after \xF6 because the two letters f that follow are hex digits and would
  // be read into the escape.
  return Unchanged("Die Tabelle " + table + " " + display + " kann nicht ge\xF6" "ffnet werden: " + failure);
}

std::string UnknownFieldType(const std::string& table, const std::string& display, const std::string& field) {
  return Unchanged("Die Tabelle " + table + " " + display + " hat das Feld " + field + " eines unbekannten Typs.");
}

}  // namespace kvlib::structure
