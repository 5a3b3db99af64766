// SQL statements in the server's dialect: executed at the first Step in the engine's
// transaction, or (outside one) a query in the shared read transaction and anything else
// in a transaction of its own that commits. An idle statement may let its server statement
// go (FbDriver.h, "prepared") and prepares its text again at its next run. A text with its
// values written in runs by its shape (FbDriver.h, "shapes"), whose server statement goes back
// to the connection when the statement is reset or ends. A query opened outside the engine's
// transaction may wait for its first Step (Statement::WaitsForFirstStep); a transaction that
// may write runs it first, in the shared read transaction, and holds its first row.
#include "db/firebird/engine/FbDriver.h"

#include "db/DbError.h"
#include "db/SqlTokens.h"
#include "db/firebird/Blob.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace db::firebird {
namespace {

class FbStatement : public Statement, private BlobReader, public IdleStatement {
public:
  FbStatement(FbConnection& conn, std::string_view sql) : m_conn(conn), m_sql(sql) {
    try {
      LiftValues();
      if (m_lifted) {
        try {
          PrepareText(true);
        } catch (const fb::Error&) {
          // The server takes no parameter in one of the places: the text runs as written.
          m_conn.RefuseShape(m_lifted->sql);
          m_lifted.reset();
        }
      }
      if (!m_lifted) PrepareText(false);
    } catch (const fb::Error& e) {
      // The server refuses stacked statements with a syntax error; say it as SQLite does.
      if (sqltok::HasStackedStatements(sql)) sqltok::ThrowStackedStatements();
      Rethrow(e, {}, false);
    }
    // The lifted values are the statement's own: a text with them has no parameter.
    m_params.resize(m_lifted ? 0 : m_stmt->Params().size());
    m_liftedBound.resize(m_params.size());
    m_conn.Register(this);
  }

  ~FbStatement() override {
    m_conn.Unregister(this);
    if (m_query && m_stmt) m_stmt->Close();
    EndQuery();
    try {
      GiveBack();
    } catch (...) {
      // Not kept: the server statement is dropped with m_stmt.
    }
  }

  FbStatement(const FbStatement&) = delete;
  FbStatement& operator=(const FbStatement&) = delete;

  void LetGo(bool engineTxOnly) override {
    if (m_query || !m_stmt || (engineTxOnly && !m_ranInEngineTx)) return;
    m_stmt.reset();
  }

  int ParamCount() const override { return static_cast<int>(m_params.size()); }

  void Bind(int index, const Value& value) override {
    if (index < 1 || index > ParamCount())
      throw DbError(DbErrorCode::InvalidValue, "SQL: Parameter " + std::to_string(index) + " gibt es nicht");
    m_params[static_cast<std::size_t>(index - 1)] = value;
    m_liftedBound[static_cast<std::size_t>(index - 1)].reset();
  }

  // Bound only where the server reads it as the value written in (LiftedParam).
  bool BindLifted(int index, const Value& value, std::string_view written) override {
    if (index < 1 || index > ParamCount())
      throw DbError(DbErrorCode::InvalidValue, "SQL: Parameter " + std::to_string(index) + " gibt es nicht");
    try {
      if (!m_stmt) PrepareText(true);
    } catch (const fb::Error& e) {
      Rethrow(e, {}, m_conn.Snapshot());
    }
    const bool text = value.kind() == Value::Kind::Text;
    const LiftedValue lifted{text, text ? value.AsText() : std::string(written)};
    std::optional<fb::Value> bound = LiftedParam(lifted, m_stmt->Params().at(static_cast<std::size_t>(index - 1)));
    if (!bound) return false;
    m_params[static_cast<std::size_t>(index - 1)] = value;
    m_liftedBound[static_cast<std::size_t>(index - 1)] = std::move(*bound);
    return true;
  }

  // Outside the engine's transaction, a select of a live server statement: run later, it
  // reads in the shared read transaction all the same, and the connection runs it before
  // anything of its own could change what it reads.
  bool WaitsForFirstStep() override {
    m_waiting = !m_executed && m_stmt && m_stmt->Type() == fb::StatementType::Select && !m_conn.EngineTx() &&
                !m_conn.Snapshot();
    return m_waiting;
  }

  void RunIfWaiting() override {
    if (!m_waiting) return;
    m_waiting = false;
    m_held = true;
    try {
      m_heldRow = Fetched();
    } catch (...) {
      m_heldError = std::current_exception();
    }
  }

  bool Step() override {
    m_waiting = false;
    if (m_held) {
      m_held = false;
      if (m_heldError) std::rethrow_exception(std::exchange(m_heldError, nullptr));
      return m_heldRow;
    }
    return Fetched();
  }

  void Reset() override {
    if (m_query && m_stmt) m_stmt->Close();
    EndQuery();
    m_executed = false;
    m_waiting = m_held = false;
    m_heldError = nullptr;
    m_row.clear();
    GiveBack();
  }

  int ColumnCount() const override { return static_cast<int>(m_defs.size()); }
  std::string ColumnName(int col) const override { return m_defs.at(static_cast<std::size_t>(col)).name; }
  FieldDef ColumnDef(int col) const override { return m_defs.at(static_cast<std::size_t>(col)); }
  Value Column(int col) const override {
    return static_cast<std::size_t>(col) < m_row.size() ? m_row[static_cast<std::size_t>(col)] : Value();
  }
  void ReadColumn(int col, Value& into) const override {
    if (static_cast<std::size_t>(col) < m_row.size()) into = m_row[static_cast<std::size_t>(col)];
    else into.SetNull();
  }
  std::int64_t Changes() const override { return m_changes; }

private:
  // The next row into m_row, the statement run first where it has not.
  bool Fetched() {
    try {
      if (!m_executed) Execute();
      if (!m_query) return false;
      if (!m_stmt->Fetch()) {
        m_stmt->Close();
        EndQuery();
        return false;
      }
      m_row.resize(m_defs.size());
      const fb::Row& r = m_stmt->CurrentRow();
      for (std::size_t i = 0; i < m_defs.size(); ++i) {
        const int inlined = m_inlineOf.empty() ? -1 : m_inlineOf[i];
        const bool brought = inlined >= 0 && std::holds_alternative<std::string>(r[static_cast<std::size_t>(inlined)]);
        m_reading = i;
        FromFbInto(brought ? r[static_cast<std::size_t>(inlined)] : r[i], m_defs[i].type, *this, m_row[i]);
      }
      return true;
    } catch (const fb::Error& e) {
      Rethrow(e, {}, m_conn.Snapshot());
    }
  }

  void LiftValues() {
    try {
      m_lifted = LiftText(m_conn.Shapes(), m_sql);
    } catch (const DbError&) {
      m_lifted.reset();  // a text the scanner refuses: the server says what is wrong with it
    }
    if (m_lifted && m_conn.ShapeRefused(m_lifted->sql)) m_lifted.reset();
  }

  // The server statement of the shape that another statement gave back, when there is one.
  bool TakeIdleShape() {
    if (!m_lifted || m_conn.Snapshot()) return false;
    std::optional<IdleShape> idle = m_conn.TakeShape(m_lifted->sql);
    if (!idle) return false;
    m_stmt.emplace(std::move(idle->stmt));
    m_defs = std::move(idle->defs);
    m_inlineOf = std::move(idle->inlineOf);
    m_blobKeys = std::move(idle->blobKeys);
    m_bringAlongAsked = idle->bringAlongAsked;
    m_epoch = idle->epoch;
    return true;
  }

  void GiveBack() {
    if (!m_lifted || !m_stmt) return;
    IdleShape idle{std::move(*m_stmt), m_defs, m_inlineOf, m_blobKeys, m_bringAlongAsked, m_ranInEngineTx, m_epoch};
    m_stmt.reset();
    m_conn.GiveShape(m_lifted->sql, std::move(idle));
  }

  // A query with BLOB columns runs as the select that brings its short BLOBs along
  // (InlineBlobSelect) where the server takes that, else as written.
  void PrepareText(bool idleShape) {
    m_stmt.reset();
    if (idleShape && TakeIdleShape()) return;
    m_inlineOf.clear();
    m_bringAlongAsked = m_conn.BlobReads();
    m_epoch = m_conn.SchemaEpoch();
    const std::string& text = m_lifted ? m_lifted->sql : m_sql;
    fb::Statement plain(m_conn.Fb(), m_conn.ReadTx(), text);
    m_defs.clear();
    m_blobKeys.clear();
    for (const auto& c : plain.Columns()) {
      m_defs.push_back(FieldOfColumn(c));
      m_blobKeys.push_back(c.type == fb::ColumnType::Blob ? BlobColumnKey(c) : std::string());
    }
    if (plain.Type() == fb::StatementType::Select) {
      const auto wanted = [this](const fb::Column& c) { return m_conn.BlobsRead(BlobColumnKey(c)); };
      if (std::optional<InlineBlobs> select = InlineBlobSelect(text, plain.Columns(), wanted)) {
        try {
          fb::Statement inlined(m_conn.Fb(), m_conn.ReadTx(), select->sql);
          const std::size_t extra = static_cast<std::size_t>(std::count_if(
              select->inlineOf.begin(), select->inlineOf.end(), [](int at) { return at >= 0; }));
          if (inlined.Type() == fb::StatementType::Select && inlined.Params().size() == plain.Params().size() &&
              inlined.Columns().size() == m_defs.size() + extra) {
            m_stmt.emplace(std::move(inlined));
            m_inlineOf = std::move(select->inlineOf);
            return;
          }
        } catch (const fb::Error&) {
          // Refused (a text a derived table cannot hold): its BLOBs are read by their ids.
        }
      }
    }
    m_stmt.emplace(std::move(plain));
  }

  // A BLOB column read by its id since the prepare (by this statement or another) that the
  // select does not bring along.
  bool BlobsToBringAlong() const {
    for (std::size_t i = 0; i < m_blobKeys.size(); ++i)
      if (!m_blobKeys[i].empty() && (m_inlineOf.empty() || m_inlineOf[i] < 0) && m_conn.BlobsRead(m_blobKeys[i]))
        return true;
    return false;
  }

  // The lifted values as the server takes them in their places; none where one of them does
  // not fit its place.
  std::optional<std::vector<fb::Value>> LiftedParams() const {
    const auto& described = m_stmt->Params();
    if (described.size() != m_lifted->values.size()) return std::nullopt;
    std::vector<fb::Value> params;
    params.reserve(described.size());
    for (std::size_t i = 0; i < described.size(); ++i) {
      std::optional<fb::Value> bound = LiftedParam(m_lifted->values[i], described[i]);
      if (!bound) return std::nullopt;
      params.push_back(std::move(*bound));
    }
    return params;
  }

  void Execute() {
    if (!m_stmt) PrepareText(true);
    if (m_bringAlongAsked != m_conn.BlobReads() && BlobsToBringAlong()) PrepareText(false);
    m_bringAlongAsked = m_conn.BlobReads();
    std::vector<fb::Value> params;
    if (m_lifted) {
      if (std::optional<std::vector<fb::Value>> lifted = LiftedParams()) {
        params = std::move(*lifted);
      } else {
        m_lifted.reset();
        PrepareText(false);
      }
    }
    const auto& described = m_stmt->Params();
    for (std::size_t i = 0; i < m_params.size(); ++i)
      params.push_back(m_liftedBound[i] ? *m_liftedBound[i] : ToFb(m_params[i], FieldOfColumn(described[i]).type));
    m_executed = true;
    const fb::StatementType type = m_stmt->Type();
    const bool select = type == fb::StatementType::Select || type == fb::StatementType::SelectForUpdate;
    // A definition finds no table in use by another statement of this connection.
    if (type == fb::StatementType::Ddl) m_conn.LetStatementsGo(false, this);
    m_ranInEngineTx = m_conn.EngineTx() != nullptr;
    if (select || m_conn.EngineTx()) {
      fb::Transaction& tx = m_conn.ReadTx();
      m_blobTx = &tx;
      m_stmt->Execute(tx, params);
      m_query = select;
      m_sharedRead = select && !m_conn.EngineTx();
      if (m_sharedRead) m_conn.NoteOpenRead(+1);
      if (!select) {
        m_changes = m_stmt->RowsAffected();
        m_conn.NoteWrite();
      }
      if (type == fb::StatementType::Ddl) m_conn.DefinitionRun(false);
      return;
    }
    fb::Transaction tx(m_conn.Fb());
    m_stmt->Execute(tx, params);
    m_changes = m_stmt->RowsAffected();
    tx.Commit();
    // Its transaction ended: kept prepared it would hold its table in use all the same.
    m_stmt.reset();
    m_conn.NoteWrite();
    if (type == fb::StatementType::Ddl) m_conn.DefinitionRun(true);
  }

  void EndQuery() {
    if (m_sharedRead) m_conn.NoteOpenRead(-1);
    m_sharedRead = false;
    m_query = false;
  }

  std::string Read(const fb::BlobId& id) override {
    if (m_reading < m_blobKeys.size() && !m_blobKeys[m_reading].empty()) m_conn.NoteBlobRead(m_blobKeys[m_reading]);
    return ReadBlob(m_conn.Fb(), *m_blobTx, id);
  }

  FbConnection& m_conn;
  std::string m_sql;
  std::optional<LiftedText> m_lifted;   // the shape it runs by, or none: as written
  std::optional<fb::Statement> m_stmt;  // none while idle and let go, or given back
  std::uint64_t m_epoch = 0;            // FbConnection::SchemaEpoch() at its prepare
  std::vector<Value> m_params;
  std::vector<std::optional<fb::Value>> m_liftedBound;  // BindLifted's values as the server takes them
  std::vector<FieldDef> m_defs;
  std::vector<int> m_inlineOf;  // InlineBlobs::inlineOf of the select run, or empty
  std::vector<std::string> m_blobKeys;  // BlobColumnKey of each BLOB column, else empty
  std::size_t m_reading = 0;            // the column Step converts
  std::size_t m_bringAlongAsked = 0;    // FbConnection::BlobReads() at the last look
  std::vector<Value> m_row;
  fb::Transaction* m_blobTx = nullptr;
  bool m_executed = false;
  // Opened and not stepped yet (WaitsForFirstStep); run ahead, the first step's result or error.
  bool m_waiting = false;
  bool m_held = false;
  bool m_heldRow = false;
  std::exception_ptr m_heldError;
  bool m_query = false;
  bool m_sharedRead = false;  // an open query in the shared read transaction
  bool m_ranInEngineTx = false;
  std::int64_t m_changes = 0;
};

class FbDriver : public Driver {
public:
  std::unique_ptr<Connection> Connect(const ConnectTarget& target) override { return std::make_unique<FbConnection>(target); }
};

}  // namespace

std::unique_ptr<Statement> MakeStatement(FbConnection& conn, std::string_view sql) {
  return std::make_unique<FbStatement>(conn, sql);
}

std::unique_ptr<Driver> MakeDriver() { return std::make_unique<FbDriver>(); }

}  // namespace db::firebird
