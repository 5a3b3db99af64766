// Raw SQL statements of the sqlite driver: prepared once, bound by position, columns read
// with the declared type of the table column they come from.
#include "db/sqlite/SqliteConnection.h"

#include "base/Cp1252.h"
#include "db/DbError.h"

#include <cctype>

namespace db::sqlite {
namespace {

// The statement's first word, after blanks and comments, in upper case.
std::string LeadingWord(std::string_view sql) {
  std::size_t at = 0;
  while (at < sql.size()) {
    if (std::isspace(static_cast<unsigned char>(sql[at]))) {
      ++at;
    } else if (sql.substr(at, 2) == "--") {
      at = sql.find('\n', at);
    } else if (sql.substr(at, 2) == "/*") {
      at = sql.find("*/", at + 2);
      if (at != std::string_view::npos) at += 2;
    } else {
      break;
    }
  }
  std::string word;
  for (; at < sql.size() && std::isalpha(static_cast<unsigned char>(sql[at])); ++at)
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[at])));
  return word;
}

// A table's or index's definition written in SQL of the driver's own.
bool IsDefinition(std::string_view sql) {
  const std::string word = LeadingWord(sql);
  return word == "CREATE" || word == "DROP" || word == "ALTER";
}

// A statement that reads or changes rows only, which leaves the schema as it is; SQLite
// counts a savepoint's rollback among the statements that write nothing.
bool IsRowStatement(std::string_view sql) {
  const std::string word = LeadingWord(sql);
  return word == "SELECT" || word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "REPLACE" ||
         word == "WITH" || word == "VALUES";
}

class SqliteStatement : public Statement {
public:
  SqliteStatement(SqliteConnection& conn, std::string_view sql)
      : m_conn(conn), m_stmt(conn.Handle(), base::Cp1252ToUtf8(sql)) {
    const int n = sqlite3_column_count(m_stmt.get());
    for (int i = 0; i < n; ++i) {
      FieldDef def;
      const char* name = sqlite3_column_name(m_stmt.get(), i);
      def.name = base::Utf8ToCp1252(name ? name : "");
      const char* declared = sqlite3_column_decltype(m_stmt.get(), i);
      if (!declared || !ParseColumnType(declared, def)) def.type = ftUnknown;
      m_types.push_back(def.type);
      m_columns.push_back(std::move(def));
    }
    m_paramCount = sqlite3_bind_parameter_count(m_stmt.get());
    m_readOnly = sqlite3_stmt_readonly(m_stmt.get()) != 0;
    m_definition = !m_readOnly && IsDefinition(sql);
    m_mayMoveSchema = !m_definition && !IsRowStatement(sql);
  }

  int ParamCount() const override { return m_paramCount; }

  void Bind(int index, const Value& value) override {
    if (index < 1 || index > ParamCount())
      throw DbError(DbErrorCode::InvalidValue, "Parameter " + std::to_string(index) + " gibt es nicht");
    BindValue(m_stmt.get(), index, value, ftUnknown);
  }

  // A statement run per row binds the numbers lifted out of its text straight, without the
  // dispatch of Bind on the field type.
  bool BindLifted(int index, const Value& value, std::string_view) override {
    if (index < 1 || index > m_paramCount)
      throw DbError(DbErrorCode::InvalidValue, "Parameter " + std::to_string(index) + " gibt es nicht");
    if (value.kind() == Value::Kind::Float) sqlite3_bind_double(m_stmt.get(), index, value.AsFloat());
    else if (value.kind() == Value::Kind::Int) sqlite3_bind_int64(m_stmt.get(), index, value.AsInt());
    else BindValue(m_stmt.get(), index, value, ftUnknown);
    return true;
  }

  bool Step() override {
    if (m_definition) {
      m_conn.NoteDefinition();
      DefinitionStep();
      return false;
    }
    if (m_mayMoveSchema) m_conn.NoteSchemaMayMove();
    if (m_stmt.Step()) return true;
    if (!m_readOnly) {
      m_changes = sqlite3_changes64(m_conn.Handle());
      m_conn.NoteWrite();
    }
    return false;
  }

  void Reset() override { sqlite3_reset(m_stmt.get()); }
  int ColumnCount() const override { return static_cast<int>(m_columns.size()); }
  std::string ColumnName(int col) const override { return m_columns.at(col).name; }
  FieldDef ColumnDef(int col) const override { return m_columns.at(col); }
  Value Column(int col) const override { return ColumnValue(m_stmt.get(), col, m_columns.at(col).type); }
  void ReadColumn(int col, Value& into) const override {
    sqlite::ReadColumn(m_stmt.get(), col, m_types.at(static_cast<std::size_t>(col)), into);
  }
  bool KeepsCells() const override { return true; }
  bool KeepCells(const std::vector<int>& columns, std::vector<KeptCell>& cells, std::string& bytes) const override {
    const std::size_t at = cells.size();
    cells.resize(at + columns.size());
    sqlite::KeepRow(m_stmt.get(), columns, m_types.data(), cells.data() + at, bytes);
    return true;
  }
  void DecodeKept(int col, const KeptCell& cell, const std::string& bytes, Value& into) const override {
    sqlite::DecodeCell(cell, bytes, m_columns.at(col).type, into);
  }
  std::int64_t Changes() const override { return m_changes; }

private:
  // A definition returns no rows; what it derived from definitions goes, also when it fails.
  void DefinitionStep() {
    try {
      while (m_stmt.Step()) {
      }
    } catch (...) {
      m_conn.NoteDefinition();
      throw;
    }
    m_conn.NoteDefinition();
    m_changes = sqlite3_changes64(m_conn.Handle());
    m_conn.NoteWrite();
  }

  SqliteConnection& m_conn;
  Stmt m_stmt;
  std::vector<FieldDef> m_columns;
  std::vector<TFieldType> m_types;  // per column, for keeping a row's cells
  int m_paramCount = 0;             // fixed with the prepared text
  bool m_readOnly = true;
  bool m_definition = false;
  bool m_mayMoveSchema = false;  // neither a definition nor rows read or changed: a savepoint, a pragma
  std::int64_t m_changes = 0;
};

}  // namespace

std::unique_ptr<Statement> SqliteConnection::Prepare(std::string_view sql) {
  return std::make_unique<SqliteStatement>(*this, sql);
}

}  // namespace db::sqlite
