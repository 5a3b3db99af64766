// Stored procedures and generators of the server through the engine's connection.
#include "db/firebird/engine/FbDriver.h"

#include "db/DbError.h"
#include "db/firebird/Blob.h"
#include "db/firebird/Procedure.h"

namespace db::firebird {
namespace {

std::vector<FieldDef> Named(const std::vector<std::string>& names) {
  std::vector<FieldDef> out;
  for (const auto& n : names) out.push_back({n, ftUnknown});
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
    def.inputs = Named(info.inputs);
    def.outputs = Named(info.outputs);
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
