// Filter texts into SQL conditions (FilterSql.h), on the tokens of SqlTokens.h.
#include "db/FilterSql.h"

#include "db/Collation.h"
#include "db/DbError.h"
#include "db/SqlTokens.h"

#include <charconv>

namespace db {
namespace {

using sqltok::Tok;
using sqltok::Token;

// Reads a filter text into a tree of FilterNode and writes such a tree as an SQL condition with
// bound values. ParseFilter runs the Parser, which descends from OR through AND to NOT, brackets
// and comparisons, with m_pos as the shared read position; a comparison looks its field up in the
// table definition and converts the literal to that field's type. FilterCondition has Compile walk
// the tree and append text and binds to one Sql in step, so the binds keep the order of their
// placeholders. Nodes from FilterCompare and FilterBoth are compiled the same way.
class Parser {
public:
  // Keeps a view of the text and a reference to the definition, so both must outlive the parser;
  // ParseFilter uses it within a single expression.
  Parser(std::string_view text, const TableDef& def) : m_text(text), m_def(def) {
    for (auto& t : sqltok::Tokenize(text))
      if (t.kind != Tok::Space) m_t.push_back(std::move(t));
  }

  FilterNode Run() {
    // A text that is empty or only spaces is an error, not a filter that lets every row through.
    if (m_t.empty()) Fail("leer");
    FilterNode node = Or();
    // Or stops at the first token it cannot use, so leftovers show up here: "NR = 1 2" fails at
    // the second number.
    if (m_pos < m_t.size()) Fail("unerwartet \"" + m_t[m_pos].text + "\"");
    return node;
  }

private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw DbError(DbErrorCode::SqlError, "Filter ungültig: " + what + " in \"" + std::string(m_text) + "\"");
  }
  bool IsWord(std::string_view w) const {
    return m_pos < m_t.size() && m_t[m_pos].kind == Tok::Word && SameText(m_t[m_pos].text, w);
  }
  bool IsSymbol(std::string_view s) const {
    return m_pos < m_t.size() && m_t[m_pos].kind == Tok::Symbol && m_t[m_pos].text == s;
  }

  FilterNode Joined(FilterNode::Kind kind, std::string_view word, FilterNode (Parser::*next)()) {
    // A lone operand is returned unwrapped and a chain becomes one flat node: three comparisons
    // joined by OR give one Or with three operands. Hence a parsed And or Or has at least two.
    FilterNode first = (this->*next)();
    if (!IsWord(word)) return first;
    FilterNode node;
    node.kind = kind;
    node.operands.push_back(std::move(first));
    while (IsWord(word)) {
      ++m_pos;
      node.operands.push_back((this->*next)());
    }
    return node;
  }
  // Or takes its operands from And, and And from Factor, so AND binds tighter: "x or y and z" is
  // an Or of x and an And of y and z.
  FilterNode Or() { return Joined(FilterNode::Kind::Or, "OR", &Parser::And); }
  FilterNode And() { return Joined(FilterNode::Kind::And, "AND", &Parser::Factor); }

  FilterNode Factor() {
    if (IsWord("NOT")) {
      ++m_pos;
      FilterNode node;
      node.kind = FilterNode::Kind::Not;
      // NOT takes just the next factor: "not x and y" is an And of Not x and y.
      node.operands.push_back(Factor());
      return node;
    }
    if (IsSymbol("(")) {
      ++m_pos;
      FilterNode node = Or();
      if (!IsSymbol(")")) Fail("\")\" fehlt");
      ++m_pos;
      return node;
    }
    return Comparison();
  }

  // A field between brackets, quoted or bare; -1 when the token is no field.
  int FieldAt(std::size_t& pos) const {
    if (pos >= m_t.size()) return -1;
    const Token& t = m_t[pos];
    if (t.kind == Tok::Symbol && t.text == "[") {
      std::string name;
      std::size_t p = pos + 1;
      for (; p < m_t.size() && !(m_t[p].kind == Tok::Symbol && m_t[p].text == "]"); ++p) name += m_t[p].text;
      if (p >= m_t.size()) Fail("\"]\" fehlt");
      const int no = m_def.FieldIndex(name);
      if (no < 0) throw DbError(DbErrorCode::FieldNotFound, "Feld '" + name + "' nicht gefunden");
      pos = p + 1;
      return no;
    }
    // Bare TRUE and FALSE are values; the -1 they lead to sends Comparison into its literal-first
    // form.
    if (t.kind == Tok::Name || (t.kind == Tok::Word && !SameText(t.text, "TRUE") && !SameText(t.text, "FALSE"))) {
      const int no = m_def.FieldIndex(t.text);
      if (no < 0) throw DbError(DbErrorCode::FieldNotFound, "Feld '" + t.text + "' nicht gefunden");
      ++pos;
      return no;
    }
    return -1;
  }

  Value LiteralAt(std::size_t& pos, const FieldDef& field) const {
    if (pos >= m_t.size()) Fail("Wert fehlt");
    const Token& t = m_t[pos++];
    Value raw;
    if (t.kind == Tok::String) raw = Value::Text(t.text);
    else if (t.kind == Tok::Number) raw = Value::Text(t.text);
    else if (t.kind == Tok::Word && SameText(t.text, "TRUE")) raw = Value::Bool(true);
    else if (t.kind == Tok::Word && SameText(t.text, "FALSE")) raw = Value::Bool(false);
    else Fail("Wert erwartet bei \"" + t.text + "\"");
    // A number is written with a point in a filter, whatever the field reads otherwise.
    if (t.kind == Tok::Number && (IsFloatType(field.type) || IsIntegerType(field.type))) {
      double d = 0;  // from_chars: the C locale's point, whatever locale the program runs in
      const auto r = std::from_chars(t.text.data(), t.text.data() + t.text.size(), d);
      // A number beyond a double's range sets ec, and a token read only in part leaves ptr short
      // of its end; both are refused.
      if (r.ec != std::errc() || r.ptr != t.text.data() + t.text.size()) Fail("keine Zahl: \"" + t.text + "\"");
      return CoerceToField(field, IsIntegerType(field.type) ? Value::Int(static_cast<std::int64_t>(d)) : Value::Float(d));
    }
    return CoerceToField(field, raw);
  }

  FilterNode Comparison() {
    static const char* ops[] = {"=", "<>", "<", ">", "<=", ">="};
    std::size_t pos = m_pos;
    int field = FieldAt(pos);
    const bool fieldFirst = field >= 0;
    // When the literal comes first, this is its place; one step skips it, as LiteralAt reads
    // exactly one token.
    std::size_t literalPos = pos;
    if (!fieldFirst) {
      // literal op field: the literal is read once the field is known.
      ++pos;
    }
    if (pos >= m_t.size() || m_t[pos].kind != Tok::Symbol) Fail("Vergleich erwartet");
    std::string op = m_t[pos].text;
    bool known = false;
    for (const char* o : ops) known = known || op == o;
    if (!known) Fail("unbekannter Vergleich \"" + op + "\"");
    ++pos;
    // In "20 <= NR" the operator is at 1 and the field at 2; the operator turns to ">=", giving NR
    // >= 20. "=" and "<>" read the same both ways.
    if (!fieldFirst) {
      field = FieldAt(pos);
      if (field < 0) Fail("kein Feld im Vergleich");
      // Turned round so that the field stands left.
      if (op == "<") op = ">";
      else if (op == ">") op = "<";
      else if (op == "<=") op = ">=";
      else if (op == ">=") op = "<=";
    } else {
      literalPos = pos;
    }
    FilterNode node;
    node.fieldNo = field;
    node.op = op;
    node.value = LiteralAt(literalPos, m_def.fields[static_cast<std::size_t>(field)]);
    m_pos = fieldFirst ? literalPos : pos;
    return node;
  }

  std::string_view m_text;
  const TableDef& m_def;
  std::vector<Token> m_t;
  std::size_t m_pos = 0;
};

// LIKE's wildcards and the escape character itself stand for themselves in a value.
std::string LikePattern(std::string_view value, bool anywhere) {
  std::string p = anywhere ? "%" : "";
  for (const char c : value) {
    if (c == '%' || c == '_' || c == '\\') p += '\\';
    p += c;
  }
  return p + "%";
}

void CompileMatch(const FilterNode& node, const TableDef& def, const FilterColumns& columns, keyset::Sql& out) {
  const TFieldType type = def.fields[static_cast<std::size_t>(node.fieldNo)].type;
  if (node.value.IsNull()) {  // every text begins with and contains the empty one
    out.text += "1 = 1";
    return;
  }
  const bool anywhere = node.op == "contains";
  const std::string text = node.caseInsensitive ? UpperText(node.value.AsText()) : node.value.AsText();
  const std::string c = node.caseInsensitive ? columns.upper(node.fieldNo) : columns.compare(node.fieldNo, false);
  std::string pattern = LikePattern(text, anywhere);
  // The length must be taken before the pattern is moved into the binds. It counts escapes and
  // percent signs: "contains" with "50%" becomes %50\%%, 6 bytes for a value of 3.
  const std::string param = columns.pattern ? columns.pattern(pattern.size()) : "?";
  // On a blank field LIKE is unknown; the second test makes the whole false, so that a NOT around
  // it gives true.
  out.text += "(" + c + " LIKE " + param + " ESCAPE '\\' AND " + c + " IS NOT NULL)";
  out.binds.emplace_back(Value::Text(std::move(pattern)), type);
}

// Field numbers index def.fields directly and a Not needs its operand. ParseFilter ensures both;
// code that builds nodes itself must do the same.
void Compile(const FilterNode& node, const TableDef& def, const FilterColumns& columns, keyset::Sql& out) {
  if (node.kind == FilterNode::Kind::Compare) {
    const TFieldType type = def.fields[static_cast<std::size_t>(node.fieldNo)].type;
    const bool match = node.op == "begins" || node.op == "contains";
    if (match && IsTextType(type)) return CompileMatch(node, def, columns, out);
    const std::string op = match ? "=" : node.op;  // a number or date matches as a whole
    const bool withoutCase = node.caseInsensitive && IsTextType(type);
    const bool folded = withoutCase && columns.foldForEquality && (op == "=" || op == "<>");
    const std::string c = folded ? columns.upper(node.fieldNo) : columns.compare(node.fieldNo, withoutCase);
    if (node.value.IsNull()) {
      const bool isNull = op == "=" || op == "<=";
      const bool never = op == "<";
      const bool always = op == ">=";
      // Blank sorts first: everything is at or above it, nothing below. "=" and "<=" are left with
      // IS NULL, ">" and "<>" with IS NOT NULL.
      out.text += always ? "1 = 1" : never ? "1 = 0" : c + (isNull ? " IS NULL" : " IS NOT NULL");
      return;
    }
    // Two-valued, so that NOT turns every comparison round, blank fields included.
    const bool withBlank = op == "<>" || op == "<" || op == "<=";
    // On a blank field the comparison is unknown and the added test settles it: NR < 20 becomes
    // (NR < ? OR NR IS NULL), true for a blank, while NR > 20 gets AND NR IS NOT NULL, false for
    // one.
    out.text += "(" + c + " " + op + " ?" + (withBlank ? " OR " + c + " IS NULL)" : " AND " + c + " IS NOT NULL)");
    out.binds.emplace_back(folded ? Value::Text(UpperText(node.value.AsText())) : node.value, type);
    return;
  }
  if (node.kind == FilterNode::Kind::Not) {
    out.text += "NOT (";
    Compile(node.operands.front(), def, columns, out);
    out.text += ")";
    return;
  }
  const char* joint = node.kind == FilterNode::Kind::And ? " AND " : " OR ";
  // The brackets keep the tree's grouping whatever stands around it, such as an Or inside an And.
  out.text += "(";
  for (std::size_t i = 0; i < node.operands.size(); ++i) {
    if (i) out.text += joint;
    Compile(node.operands[i], def, columns, out);
  }
  out.text += ")";
}

}  // namespace

FilterNode ParseFilter(std::string_view text, const TableDef& def) { return Parser(text, def).Run(); }

// The value is taken as given, so the caller must already have converted it to the field's type.
FilterNode FilterCompare(int fieldNo, std::string op, Value value, bool caseInsensitive) {
  FilterNode node;
  node.fieldNo = fieldNo;
  node.op = std::move(op);
  node.value = std::move(value);
  node.caseInsensitive = caseInsensitive;
  return node;
}

std::optional<FilterNode> FilterBoth(std::optional<FilterNode> a, std::optional<FilterNode> b) {
  // With both absent the result is absent too.
  if (!a) return b;
  if (!b) return a;
  FilterNode node;
  node.kind = FilterNode::Kind::And;
  node.operands.push_back(std::move(*a));
  node.operands.push_back(std::move(*b));
  return node;
}

keyset::Sql FilterCondition(const FilterNode& node, const TableDef& def, const FilterColumns& columns) {
  keyset::Sql sql;
  Compile(node, def, columns, sql);
  return sql;
}

}  // namespace db
