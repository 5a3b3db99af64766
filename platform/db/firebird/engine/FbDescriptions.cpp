// The table names and descriptions a connection keeps, and when it lets them go. Every
// definition of the driver counts the sequence KV$SCHEMASEQ up once it is committed; every
// lookup reads the sequence before the catalogue and drops what it kept when the value
// moved. So what was read under a value misses no definition committed before that value
// was read: one committed later counts the sequence past it, and the next lookup reads the
// catalogue anew. (A sequence is no transaction's: counted inside the defining transaction
// it would move before the catalogue does, and a lookup in between would keep the old
// definition under the new value.) The connection's own definitions drop what it kept at
// once as well. Definitions that other SQL makes outside the driver are not counted.
// A lookup that follows the last read at once, with nothing asked of any server in between
// (a statement's translation resolves and describes each of its tables right after the
// engine asked for SchemaStamp), takes that read: a second read could only move the moment
// the catalogue is seen at by the microseconds between, a definition committed just after
// either read is seen by neither, and the statement prepared after the lookups sees the
// catalogue as the server has it then, whatever was read. The bound keeps a program that
// waited for its user, asking nothing meanwhile, from taking a read of before the wait.
// Inside an engine transaction the counter is read once, at its first lookup: a run that
// writes thousands of rows in one transaction asked it before each statement. The tables the
// transaction reads the server holds in use against other programs' definitions, and the
// driver's opens hold their tables against its changes; a definition another program commits
// meanwhile is seen from the next transaction on, the connection's own at once.
#include "db/firebird/engine/FbDriver.h"

#include "db/DbError.h"

#include <chrono>

namespace db::firebird {

bool FbConnection::KeptCurrent() {
  if (!m_hasSchemaCounter || Snapshot()) return false;
  // Far above the lookups of one statement's translation, even in a slow build.
  constexpr auto kReadStands = std::chrono::milliseconds(250);
  const auto now = std::chrono::steady_clock::now();
  if (m_keptAt && (m_counterReadInTx || (m_counterReadAt == fb::Requests() && now - m_counterReadTime < kReadStands)))
    return true;
  std::int64_t counter = 0;
  try {
    fb::Transaction& tx = ReadTx();
    fb::Statement& st = Kept(m_schemaCounter, tx, "SELECT GEN_ID(KV$SCHEMASEQ, 0) FROM RDB$DATABASE");
    st.ExecuteSingleton(tx);
    const fb::Value& v = st.CurrentRow().at(0);
    if (const auto* i = std::get_if<std::int64_t>(&v)) counter = *i;
  } catch (const fb::Error& e) {
    // A user the counter is not granted to looks every table up anew, as without it.
    if (!e.Has(fb::codes::kNoPrivilege)) Rethrow(e, {}, false);
    m_hasSchemaCounter = false;
    m_schemaCounter.reset();
    ForgetKept();
    return false;
  }
  if (m_keptAt != counter) {
    ForgetKept();
    m_keptAt = counter;
  }
  m_counterReadAt = fb::Requests();
  m_counterReadTime = now;
  m_counterReadInTx = m_tx.has_value();
  return true;
}

std::optional<std::uint64_t> FbConnection::SchemaStamp() {
  if (!KeptCurrent()) return std::nullopt;
  return m_schemaEpoch;
}

void FbConnection::ForgetKept() {
  m_keptNames.clear();
  m_keptDefs.clear();
  m_keptAt.reset();
  ++m_schemaEpoch;
}

void FbConnection::CountDefinition(fb::Transaction& tx) {
  ForgetKept();
  fb::Statement st(m_db, tx, "SELECT GEN_ID(KV$SCHEMASEQ, 1) FROM RDB$DATABASE");
  st.ExecuteSingleton(tx);
}

void FbConnection::DefinitionCommitted() {
  ForgetKept();
  if (!m_hasSchemaCounter) return;
  fb::Transaction tx(m_db);
  CountDefinition(tx);
  tx.Commit();
}

void FbConnection::DefinitionRun(bool committed) {
  if (!committed) {
    ForgetKept();
    m_definitionInTx = true;
    return;
  }
  try {
    DefinitionCommitted();
  } catch (const fb::Error& e) {
    Rethrow(e, {}, false);
  }
}

std::optional<std::string> FbConnection::KeptTableName(std::string_view name, const std::string& bare) {
  if (const auto it = m_keptNames.find(bare); it != m_keptNames.end()) return it->second;
  std::optional<std::string> found = FindTableName(name, bare);
  m_keptNames.emplace(bare, found);
  return found;
}

std::optional<std::string> FbConnection::ResolveTableName(std::string_view name) {
  const std::string bare = BareTableName(name);
  if (!KeptCurrent()) return FindTableName(name, bare);
  return KeptTableName(name, bare);
}

TableDef FbConnection::Describe(std::string_view name) {
  if (!KeptCurrent()) return DescribeStored(RequireTable(name));
  const std::optional<std::string> stored = KeptTableName(name, BareTableName(name));
  if (!stored) return DescribeStored(RequireTable(name));  // throws as every driver does
  if (const auto it = m_keptDefs.find(*stored); it != m_keptDefs.end()) return it->second;
  TableDef def = DescribeStored(*stored);
  m_keptDefs.emplace(*stored, def);
  return def;
}

}  // namespace db::firebird
