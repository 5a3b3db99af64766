// Stored procedures and generators of the server through the engine's connection.
#include "db/firebird/engine/FbDriver.h"

#include "db/DbError.h"
#include "db/firebird/Blob.h"
#include "db/firebird/Procedure.h"
#include "db/firebird/Statement.h"

namespace db::firebird {
namespace {

std::int64_t ProcIntOf(const fb::Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  return 0;
}

// The parameters with their declared types, so that a value given as text is converted as
// the procedure expects it.
std::vector<FieldDef> Typed(fb::Connection& db, fb::Transaction& tx, const std::string& procedure,
                            const std::vector<std::string>& names) {
  fb::Statement st(db, tx,
                   "SELECT P.RDB$PARAMETER_NAME, F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$CHARACTER_LENGTH, "
                   "F.RDB$FIELD_SCALE, F.RDB$FIELD_PRECISION FROM RDB$PROCEDURE_PARAMETERS P "
                   "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
                   "WHERE P.RDB$PROCEDURE_NAME = ? AND P.RDB$PACKAGE_NAME IS NULL");
  st.Execute(tx, {procedure});
  std::vector<FieldDef> out;
  for (const auto& n : names) out.push_back({n, ftUnknown});
  while (st.Fetch()) {
    const fb::Row& r = st.CurrentRow();
    std::string name = std::holds_alternative<std::string>(r[0]) ? std::get<std::string>(r[0]) : std::string();
    while (!name.empty() && name.back() == ' ') name.pop_back();
    for (FieldDef& f : out)
      if (f.name == name)
        f = FieldOfServerType(name, ProcIntOf(r[1]), ProcIntOf(r[2]), ProcIntOf(r[3]), ProcIntOf(r[4]), ProcIntOf(r[5]));
  }
  return out;
}

class TxBlobs : public BlobReader {
public:
  TxBlobs(fb::Connection& db, fb::Transaction& tx) : m_db(db), m_tx(tx) {}
  std::string Read(const fb::BlobId& id) override { return ReadBlob(m_db, m_tx, id); }

private:
  fb::Connection& m_db;
  fb::Transaction& m_tx;
};

}  // namespace

ProcedureDef FbConnection::DescribeProcedure(std::string_view name) {
  ProcedureDef def;
  try {
    def.name = fb::StoredName(name);
    const fb::ProcedureInfo info = fb::DescribeProcedure(m_db, ReadTx(), def.name);
    def.inputs = Typed(m_db, ReadTx(), def.name, info.inputs);
    def.outputs = Typed(m_db, ReadTx(), def.name, info.outputs);
  } catch (const fb::Error& e) {
    throw DbError(DbErrorCode::SqlError, "Gespeicherte Prozedur \"" + std::string(name) + "\": " + e.what());
  }
  return def;
}

std::vector<Value> FbConnection::ExecuteProcedure(std::string_view name, const std::vector<Value>& inputs) {
  std::vector<fb::Value> in;
  for (const auto& v : inputs) in.push_back(ToFb(v, ftUnknown));
  auto run = [&](fb::Transaction& tx) {
    TxBlobs blobs(m_db, tx);
    std::vector<Value> out;
    for (const auto& v : fb::ExecuteProcedure(m_db, tx, name, in)) out.push_back(FromFb(v, ftUnknown, blobs));
    return out;
  };
  std::vector<Value> out;
  try {
    if (m_tx) {
      out = run(*m_tx);
    } else {
      fb::Transaction tx(m_db);
      out = run(tx);
      tx.Commit();
    }
  } catch (const fb::Error& e) {
    Rethrow(e, {}, Snapshot());
  }
  NoteWrite();
  return out;
}

std::int64_t FbConnection::GeneratorValue(std::string_view name, std::int64_t step) {
  try {
    fb::Transaction tx(m_db);
    const std::int64_t value = fb::NextGeneratorValue(m_db, tx, name, step);
    tx.Commit();
    return value;
  } catch (const fb::Error& e) {
    throw DbError(DbErrorCode::SqlError, "Generator \"" + std::string(name) + "\": " + e.what());
  }
}

}  // namespace db::firebird
