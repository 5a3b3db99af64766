// The reader of definition statements (SqlDdl.h), on the tokens of SqlTokens.h.
#include "db/SqlDdl.h"

#include "db/Collation.h"
#include "db/DbError.h"
#include "db/SqlTokens.h"

namespace db {
namespace {

using sqltok::Tok;
using sqltok::Token;

[[noreturn]] void Fail(const std::string& what) { throw DbError(DbErrorCode::SqlError, "SQL-Fehler: " + what); }

// The statement's tokens without blanks and comments, read front to back.
class Reader {
public:
  explicit Reader(std::vector<Token> all) {
    for (auto& t : all)
      if (t.kind != Tok::Space) m_t.push_back(std::move(t));
    // One closing ";" belongs to no clause.
    if (!m_t.empty() && m_t.back().kind == Tok::Symbol && m_t.back().text == ";") m_t.pop_back();
  }

  bool AtEnd() const { return m_pos >= m_t.size(); }
  const Token* Peek(std::size_t ahead = 0) const {
    return m_pos + ahead < m_t.size() ? &m_t[m_pos + ahead] : nullptr;
  }
  bool IsWord(std::string_view word, std::size_t ahead = 0) const {
    const Token* t = Peek(ahead);
    return t && t->kind == Tok::Word && SameText(t->text, word);
  }
  bool IsSymbol(std::string_view sym) const {
    const Token* t = Peek();
    return t && t->kind == Tok::Symbol && t->text == sym;
  }
  bool TakeWord(std::string_view word) {
    if (!IsWord(word)) return false;
    ++m_pos;
    return true;
  }
  bool TakeSymbol(std::string_view sym) {
    if (!IsSymbol(sym)) return false;
    ++m_pos;
    return true;
  }
  void ExpectSymbol(std::string_view sym, const std::string& where) {
    if (!TakeSymbol(sym)) Fail("\"" + std::string(sym) + "\" erwartet " + where + Near());
  }
  std::string Name(const std::string& what) {
    const Token* t = Peek();
    if (!t || (t->kind != Tok::Word && t->kind != Tok::Name)) Fail(what + " erwartet" + Near());
    ++m_pos;
    return t->text;
  }
  void ExpectEnd() {
    if (!AtEnd()) Fail("unerwartet" + Near());
  }
  Token Take() { return m_t[m_pos++]; }
  std::string Near() const { return AtEnd() ? " am Ende" : " bei \"" + m_t[m_pos].text + "\""; }

private:
  std::vector<Token> m_t;
  std::size_t m_pos = 0;
};

bool EndsColumnType(const Reader& r) {
  static const char* words[] = {"NOT", "NULL", "PRIMARY", "DEFAULT", "COLLATE", "UNIQUE", "CHECK", "REFERENCES"};
  if (r.AtEnd() || r.IsSymbol(",") || r.IsSymbol(")")) return true;
  for (const char* w : words)
    if (r.IsWord(w)) return true;
  return false;
}

// "name type" of a create or add clause; the type's tokens joined as ParseColumnType reads them.
// The type after a field's name, up to the end of its definition.
void ColumnType(Reader& r, FieldDef& f) {
  std::string type;
  int depth = 0;
  bool lastWord = false;
  while (depth > 0 || !EndsColumnType(r)) {
    const Token t = r.Take();
    if (t.kind == Tok::Symbol && t.text == "(") ++depth;
    if (t.kind == Tok::Symbol && t.text == ")") --depth;
    const bool word = t.kind == Tok::Word;
    if (word && lastWord) type += ' ';
    type += t.text;
    lastWord = word;
    if (r.AtEnd() && depth > 0) Fail("\")\" fehlt im Typ von Feld '" + f.name + "'");
  }
  if (!ParseColumnType(type, f)) Fail("unbekannter Feldtyp \"" + type + "\" für Feld '" + f.name + "'");
}

FieldDef ColumnDefinition(Reader& r) {
  FieldDef f;
  f.name = r.Name("Feldname");
  ColumnType(r, f);
  return f;
}

std::vector<std::string> NameList(Reader& r, const std::string& where) {
  std::vector<std::string> names;
  r.ExpectSymbol("(", where);
  do names.push_back(r.Name("Feldname " + where));
  while (r.TakeSymbol(","));
  r.ExpectSymbol(")", where);
  return names;
}

DdlCommand CreateTable(Reader& r) {
  DdlCommand c;
  c.kind = DdlCommand::Kind::CreateTable;
  c.table = r.Name("Tabellenname");
  c.definition.name = c.table;
  IndexDef primary;
  primary.primary = primary.unique = true;
  r.ExpectSymbol("(", "nach dem Tabellennamen");
  do {
    if (r.TakeWord("PRIMARY")) {
      if (!r.TakeWord("KEY")) Fail("KEY erwartet" + r.Near());
      if (!primary.fields.empty()) Fail("zweiter Primärschlüssel in Tabelle \"" + c.table + "\"");
      primary.fields = NameList(r, "im Primärschlüssel");
      continue;
    }
    FieldDef f = ColumnDefinition(r);
    for (;;) {
      // A blank field is NULL on every driver, so NOT NULL cannot hold and is not declared.
      if (r.TakeWord("NOT")) {
        if (!r.TakeWord("NULL")) Fail("NULL erwartet" + r.Near());
      } else if (r.TakeWord("PRIMARY")) {
        if (!r.TakeWord("KEY")) Fail("KEY erwartet" + r.Near());
        if (!primary.fields.empty()) Fail("zweiter Primärschlüssel in Tabelle \"" + c.table + "\"");
        primary.fields = {f.name};
      } else {
        break;
      }
    }
    if (r.AtEnd()) Fail("\")\" fehlt am Ende der Felder");
    if (!r.IsSymbol(",") && !r.IsSymbol(")")) Fail("nicht unterstützt" + r.Near());
    c.definition.fields.push_back(std::move(f));
  } while (r.TakeSymbol(","));
  r.ExpectSymbol(")", "am Ende der Felder");
  r.ExpectEnd();
  if (c.definition.fields.empty()) Fail("Tabelle \"" + c.table + "\" ohne Felder");
  if (!primary.fields.empty()) c.definition.indexes.push_back(std::move(primary));
  return c;
}

DdlCommand CreateIndex(Reader& r, bool unique) {
  DdlCommand c;
  c.kind = DdlCommand::Kind::CreateIndex;
  c.index.unique = unique;
  if (r.TakeWord("DESC") || r.TakeWord("DESCENDING")) c.index.descending = true;
  else if (!r.TakeWord("ASC")) r.TakeWord("ASCENDING");
  if (!r.TakeWord("INDEX")) Fail("INDEX erwartet" + r.Near());
  c.index.name = r.Name("Indexname");
  if (!r.TakeWord("ON")) Fail("ON erwartet" + r.Near());
  c.table = r.Name("Tabellenname");
  c.index.fields = NameList(r, "im Index \"" + c.index.name + "\"");
  r.ExpectEnd();
  return c;
}

DdlCommand AlterTable(Reader& r) {
  DdlCommand c;
  c.kind = DdlCommand::Kind::AlterTable;
  c.table = r.Name("Tabellenname");
  do {
    AlterClause clause;
    if (r.TakeWord("ADD")) {
      r.TakeWord("COLUMN");
      clause.add = true;
      clause.field = ColumnDefinition(r);
    } else if (r.TakeWord("DROP")) {
      r.TakeWord("COLUMN");
      clause.field.name = r.Name("Feldname");
    } else if (r.TakeWord("ALTER")) {
      r.TakeWord("COLUMN");
      clause.widen = true;
      clause.field.name = r.Name("Feldname");
      if (!r.TakeWord("TYPE")) Fail("TYPE erwartet" + r.Near());
      ColumnType(r, clause.field);
    } else {
      Fail("ADD, DROP oder ALTER erwartet" + r.Near());
    }
    c.clauses.push_back(std::move(clause));
  } while (r.TakeSymbol(","));
  r.ExpectEnd();
  return c;
}

DdlCommand Drop(Reader& r) {
  DdlCommand c;
  if (r.TakeWord("TABLE")) {
    c.kind = DdlCommand::Kind::DropTable;
    c.table = r.Name("Tabellenname");
  } else {
    r.TakeWord("INDEX");
    c.kind = DdlCommand::Kind::DropIndex;
    std::string first = r.Name("Indexname");
    if (r.TakeSymbol(".")) {
      c.table = std::move(first);
      c.index.name = r.Name("Indexname");
    } else {
      c.index.name = std::move(first);
    }
  }
  r.ExpectEnd();
  return c;
}

}  // namespace

std::optional<DdlCommand> ParseDdl(std::string_view sql) {
  // Every statement text not kept yet is asked: one that does not begin with a definition's
  // word is not read into tokens.
  const std::string_view first = sqltok::FirstWord(sql);
  if (!SameText(first, "CREATE") && !SameText(first, "ALTER") && !SameText(first, "DROP")) return std::nullopt;
  Reader r(sqltok::Tokenize(sql));
  if (r.TakeWord("CREATE")) {
    if (r.TakeWord("TABLE")) return CreateTable(r);
    const bool unique = r.TakeWord("UNIQUE");
    if (unique || r.IsWord("INDEX") || r.IsWord("ASC") || r.IsWord("ASCENDING") || r.IsWord("DESC") ||
        r.IsWord("DESCENDING"))
      return CreateIndex(r, unique);
    return std::nullopt;  // another object of the server (a procedure, a generator ...)
  }
  // Other clauses of the server's own (ALTER COLUMN, constraints) go to the driver as written.
  // A text field made longer is the engine's; any other change of type stays the server's.
  const std::size_t typeAt = r.IsWord("COLUMN", 4) ? 6 : 5;
  const bool alterType = r.IsWord("ALTER", 3) && r.IsWord("TYPE", typeAt) &&
                         (r.IsWord("VARCHAR", typeAt + 1) || r.IsWord("CHAR", typeAt + 1) ||
                          r.IsWord("CHARACTER", typeAt + 1) || r.IsWord("ALPHA", typeAt + 1));
  if (r.IsWord("ALTER") && r.IsWord("TABLE", 1) && (r.IsWord("ADD", 3) || r.IsWord("DROP", 3) || alterType)) {
    r.Take();
    r.Take();
    return AlterTable(r);
  }
  if (r.IsWord("DROP") && (r.IsWord("TABLE", 1) || r.IsWord("INDEX", 1))) {
    r.Take();
    return Drop(r);
  }
  return std::nullopt;
}

}  // namespace db
