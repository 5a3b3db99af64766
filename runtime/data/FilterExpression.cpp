/*
 * Compiles a filter text into a tree of comparisons and evaluates that tree for a row.
 * TranslateFilterText has to run first, because the lexer knows only double quotes and English
 * words and Compile does not call it. The parser pulls tokens from the lexer one at a time,
 * resolves field names and types through the caller's callbacks and converts each literal once.
 * Matches then walks the finished tree and asks for field values by number, so names are not
 * looked up again per row.
 */
#include "data/FilterExpression.h"

#include "base/AnsiCase.h"
#include "core/RuntimeError.h"
#include "data/MemDataSet.h"

#include <cctype>
#include <vector>

namespace kv {

namespace {

struct Replacement {
  const char* from;
  const char* to;
};
// The steps run in this order, each on the result of the one before. The blanks around "und" and
// "oder" belong to the pattern, so a name such as Hund is left alone.
constexpr Replacement kReplacements[] = {
    {" und ", " and "}, {" oder ", " or "}, {"'", "\""}, {"falsch", "false"}, {"wahr", "true"},
};

// Applies one replacement outside quoted stretches. Quotes are ' and " as the text has them
// at this step (the apostrophes are turned into double quotes by the third replacement); a
// doubled quote inside a stretch ends it and opens it again, so it stays inside.
std::string ReplaceOutsideQuotes(const std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  char quote = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (quote) {
      // A stretch ends only with the kind of quote that opened it, so an apostrophe between double
      // quotes is plain content.
      out += c;
      if (c == quote) quote = 0;
      ++i;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      out += c;
      ++i;
      continue;
    }
    // Only the text is lowered for the comparison, so the patterns have to be in lower case. " UND
    // " and " Und " both become " and ".
    if (text.size() - i >= from.size() && base::AnsiLowerCase(text.substr(i, from.size())) == from) {
      out += to;
      i += from.size();
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

// The third replacement: a text in apostrophes becomes one text in double quotes. Inside
// it a doubled apostrophe stands for one and a double quote is doubled, so that a text as
// the SQL quoting writes it ('O''Brien', kvmod::sql::Quote) stays one text, whatever it
// holds. A text in double quotes stays as it is; one left open stays open for the reader
// to refuse.
std::string ApostrophesAsQuotes(const std::string& text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char quote = text[i++];
    if (quote != '\'' && quote != '"') {
      out += quote;
      continue;
    }
    out += '"';
    while (i < text.size()) {
      const char c = text[i++];
      if (c != quote) {
        // Whatever the opening quote was, the output is delimited by double quotes, so a double
        // quote in the content must be doubled: 'a"b' becomes "a""b".
        out += c == '"' ? "\"\"" : std::string(1, c);
      } else if (i < text.size() && text[i] == quote) {
        // A doubled quote is one character of content. 'O''Brien' becomes "O'Brien", while ""
        // within double quotes stays doubled for the lexer to resolve.
        out += quote == '"' ? "\"\"" : "'";
        ++i;
      } else {
        out += '"';
        break;
      }
    }
  }
  return out;
}

enum class FilterTok { End, Name, Text, Number, Op, LParen, RParen, And, Or, Not, True, False };

struct FilterToken {
  FilterTok kind = FilterTok::End;
  std::string text;
};

class Lexer {
public:
  // The lexer only views the text, which has to outlive it.
  explicit Lexer(std::string_view s) : m_s(s) {}
  // At the end of the text it returns End, however often it is called.
  FilterToken Next() {
    while (m_i < m_s.size() && m_s[m_i] == ' ') ++m_i;
    if (m_i >= m_s.size()) return {};
    const char c = m_s[m_i];
    if (c == '"') {  // a doubled quote inside stands for one
      FilterToken t{FilterTok::Text, {}};
      for (++m_i;; ++m_i) {
        // A text that is never closed is refused here, which also catches an apostrophe left open
        // before translation.
        if (m_i >= m_s.size()) Fail();
        if (m_s[m_i] != '"') {
          t.text += m_s[m_i];
        } else if (m_i + 1 < m_s.size() && m_s[m_i + 1] == '"') {
          t.text += '"';
          ++m_i;
        } else {
          break;
        }
      }
      ++m_i;
      return t;
    }
    if (c == '(') return ++m_i, FilterToken{FilterTok::LParen, "("};
    if (c == ')') return ++m_i, FilterToken{FilterTok::RParen, ")"};
    if (c == '=' || c == '<' || c == '>') {
      std::string op(1, c);
      ++m_i;
      if (m_i < m_s.size() && (m_s[m_i] == '=' || (c == '<' && m_s[m_i] == '>'))) op += m_s[m_i++];
      return {FilterTok::Op, op};
    }
    // A sign belongs to the number and counts only at its start. Because a digit starts a number,
    // a field name cannot begin with one.
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.') {
      std::size_t j = m_i + 1;
      while (j < m_s.size() && (std::isdigit(static_cast<unsigned char>(m_s[j])) || m_s[j] == '.' || m_s[j] == ',')) ++j;
      FilterToken t{FilterTok::Number, std::string(m_s.substr(m_i, j - m_i))};
      m_i = j;
      return t;
    }
    std::size_t j = m_i;
    // Names run up to a blank, bracket, operator or double quote, so umlauts, dots and hyphens are
    // part of them: Konto-Nr=5 gives the name Konto-Nr, an operator and a number.
    while (j < m_s.size() && m_s[j] != ' ' && m_s[j] != '(' && m_s[j] != ')' && m_s[j] != '=' && m_s[j] != '<' &&
           m_s[j] != '>' && m_s[j] != '"')
      ++j;
    if (j == m_i) Fail();
    std::string word(m_s.substr(m_i, j - m_i));
    m_i = j;
    // Keywords are recognised in any case, so a field called And or True cannot be addressed.
    const std::string lower = base::AnsiLowerCase(word);
    if (lower == "and") return {FilterTok::And, word};
    if (lower == "or") return {FilterTok::Or, word};
    if (lower == "not") return {FilterTok::Not, word};
    if (lower == "true") return {FilterTok::True, word};
    if (lower == "false") return {FilterTok::False, word};
    return {FilterTok::Name, word};
  }
  [[noreturn]] void Fail() const { throw RuntimeError("Filter ungültig: " + std::string(m_s)); }

private:
  std::string_view m_s;
  std::size_t m_i = 0;
};

}  // namespace

// And and Or use both branches, Not only the left one, and Compare the remaining members. Nodes
// are constant once linked, so copies of a FilterExpression can share one tree.
struct FilterExpression::Node {
  enum class Kind { And, Or, Not, Compare } kind = Kind::Compare;
  std::shared_ptr<const Node> left, right;
  int field = -1;
  std::string op;
  db::Value value;
  db::TFieldType type = db::ftUnknown;
};

std::string TranslateFilterText(std::string_view text) {
  std::string out(text);
  // For example, Name = 'Müller und Sohn' und Aktiv = wahr becomes Name = "Müller und Sohn" and
  // Aktiv = true: the first "und" is inside quotes and stays.
  for (const Replacement& r : kReplacements)
    out = std::string_view(r.from) == "'" ? ApostrophesAsQuotes(out) : ReplaceOutsideQuotes(out, r.from, r.to);
  return out;
}

namespace {

using NodePtr = std::shared_ptr<const FilterExpression::Node>;

// Recursive descent with one token of lookahead: m_tok is the next token not yet used, and each
// method leaves it on the first token it does not take. The callbacks are held by reference, so a
// parser must not outlive the call that made it.
class Parser {
public:
  Parser(std::string_view text, const FilterExpression::FieldLookup& lookup, const FilterExpression::FieldType& type)
      : m_lex(text), m_lookup(lookup), m_type(type) {
    Advance();
  }
  NodePtr Parse() {
    NodePtr n = Or();
    // Anything left over, as in A = 1 B, makes the whole text invalid.
    if (m_tok.kind != FilterTok::End) m_lex.Fail();
    return n;
  }

private:
  using Node = FilterExpression::Node;
  void Advance() { m_tok = m_lex.Next(); }
  // Or binds weakest because its operands are whole And chains: A = 1 or B = 2 and C = 3 becomes A
  // = 1 or (B = 2 and C = 3). Equal operators group from the left.
  NodePtr Or() {
    NodePtr n = And();
    while (m_tok.kind == FilterTok::Or) {
      Advance();
      auto o = std::make_shared<Node>();
      o->kind = Node::Kind::Or;
      o->left = n;
      o->right = And();
      n = o;
    }
    return n;
  }
  NodePtr And() {
    NodePtr n = Unary();
    while (m_tok.kind == FilterTok::And) {
      Advance();
      auto o = std::make_shared<Node>();
      o->kind = Node::Kind::And;
      o->left = n;
      o->right = Unary();
      n = o;
    }
    return n;
  }
  // Not takes just the next comparison or bracket, so not A = 1 and B = 2 means (not A = 1) and B
  // = 2.
  NodePtr Unary() {
    if (m_tok.kind == FilterTok::Not) {
      Advance();
      auto o = std::make_shared<Node>();
      o->kind = Node::Kind::Not;
      o->left = Unary();
      return o;
    }
    if (m_tok.kind == FilterTok::LParen) {
      Advance();
      NodePtr n = Or();
      if (m_tok.kind != FilterTok::RParen) m_lex.Fail();
      Advance();
      return n;
    }
    return Compare();
  }
  NodePtr Compare() {
    // The field has to stand on the left and a literal on the right. A truth field cannot stand
    // alone; it needs a comparison such as Aktiv = true. An empty filter text also fails here.
    if (m_tok.kind != FilterTok::Name) m_lex.Fail();
    auto n = std::make_shared<Node>();
    n->field = m_lookup(m_tok.text);
    if (n->field < 0) ThrowFieldNotFound(m_tok.text);
    n->type = m_type(n->field);
    Advance();
    if (m_tok.kind != FilterTok::Op) m_lex.Fail();
    n->op = m_tok.text;
    Advance();
    db::FieldDef def;
    def.type = n->type;
    switch (m_tok.kind) {
      case FilterTok::Text:
        // For other than text fields a quoted literal is converted by the field's type, so a date
        // can be written in quotes.
        n->value = db::IsTextType(n->type) ? db::Value::Text(m_tok.text) : ValueFromText(def, m_tok.text);
        break;
      case FilterTok::Number: {
        std::string t = m_tok.text;
        // ValueFromText gets a comma for each dot, so 1.5 and 1,5 arrive alike. A text field keeps
        // the literal as written, so 007 is compared with its leading zeros.
        for (char& c : t)
          if (c == '.') c = ',';
        def.type = db::IsTextType(n->type) ? db::ftFloat : n->type;
        n->value = db::IsTextType(n->type) ? db::Value::Text(m_tok.text) : ValueFromText(def, t);
        break;
      }
      case FilterTok::True:
      case FilterTok::False:
        n->value = db::Value::Bool(m_tok.kind == FilterTok::True);
        break;
      default:
        m_lex.Fail();
    }
    Advance();
    return n;
  }

  Lexer m_lex;
  const FilterExpression::FieldLookup& m_lookup;
  const FilterExpression::FieldType& m_type;
  FilterToken m_tok;
};

int CompareValues(db::TFieldType type, const db::Value& a, const db::Value& b) {
  // Two nulls are equal, and a null comes before every other value.
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
  if (db::IsTextType(type)) {
    // Texts are ordered by their lowered characters, so case makes no difference but no
    // language-specific sorting applies.
    const std::string x = base::AnsiLowerCase(a.AsText()), y = base::AnsiLowerCase(b.AsText());
    return x < y ? -1 : x == y ? 0 : 1;
  }
  const double x = a.AsFloat(), y = b.AsFloat();
  return x < y ? -1 : x == y ? 0 : 1;
}

bool Eval(const FilterExpression::Node& n, const FilterExpression::FieldValue& value) {
  using K = FilterExpression::Node::Kind;
  switch (n.kind) {
    // The right branch is not evaluated, and its field not fetched, when the left one has decided.
    case K::And: return Eval(*n.left, value) && Eval(*n.right, value);
    case K::Or: return Eval(*n.left, value) || Eval(*n.right, value);
    case K::Not: return !Eval(*n.left, value);
    case K::Compare: break;
  }
  const db::Value& v = value(n.field);
  // A blank field counts as false and 0 where a truth value or a number is compared.
  const db::Value left = v.IsNull() && !db::IsTextType(n.type) && !n.value.IsNull() ? db::Value::Int(0) : v;
  const int c = CompareValues(n.type, left, n.value);
  if (n.op == "=") return c == 0;
  if (n.op == "<>") return c != 0;
  if (n.op == "<") return c < 0;
  if (n.op == ">") return c > 0;
  if (n.op == "<=") return c <= 0;
  return c >= 0;
}

}  // namespace

// The parser lives only for this statement. The nodes own their texts and values, so neither the
// filter text nor the callbacks are needed afterwards.
FilterExpression FilterExpression::Compile(std::string_view text, const FieldLookup& lookup, const FieldType& type) {
  FilterExpression f;
  f.m_root = Parser(text, lookup, type).Parse();
  return f;
}

// An expression that was never compiled has no root and lets every row through.
bool FilterExpression::Matches(const FieldValue& value) const { return !m_root || Eval(*m_root, value); }

}  // namespace kv
