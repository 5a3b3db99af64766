#include "data/JobTable.h"

#include "core/RuntimeError.h"
#include "db/Database.h"

namespace kv {

namespace {

constexpr const char* kJobTableName = "kvjobs.db";

const std::string& JobDirectory(db::Session& session) {
  if (session.NetFileDir().empty()) throw RuntimeError("Das Netzverzeichnis für die Jobtabelle ist nicht gesetzt");
  return session.NetFileDir();
}

}  // namespace

JobTable::JobTable(db::Session& session)
    : m_table(std::make_unique<db::TableCursor>(session, JobDirectory(session), kJobTableName)) {}

void JobTable::CreateIfMissing(db::Session& session) {
  db::Database& database = session.OpenDatabase(JobDirectory(session));
  if (database.TableExists(kJobTableName)) return;
  db::TableDef def;
  def.name = "kvjobs";
  def.fields = {{"ServerName", db::ftString, 30}, {"AcceptJobs", db::ftBoolean}, {"ExecJob", db::ftBoolean},
                {"Params", db::ftMemo, 10}};
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"ServerName"};
  def.indexes = {primary};
  database.CreateTable(def);
}

void JobTable::OpenFresh() {
  if (!m_table->Active()) m_table->Open();
  else m_table->Refresh();
}

void JobTable::Close() { m_table->Close(); }

bool JobTable::Find(const std::string& serverName) { return m_table->FindKey({db::Value::Text(serverName)}); }

bool JobTable::AcceptJobs() const { return m_table->FieldByName("AcceptJobs").AsBool(); }
bool JobTable::ExecJob() const { return m_table->FieldByName("ExecJob").AsBool(); }
std::string JobTable::Params() const { return m_table->FieldByName("Params").AsText(); }
void JobTable::SetAcceptJobs(bool on) { m_table->SetFieldByName("AcceptJobs", db::Value::Bool(on)); }
void JobTable::SetExecJob(bool on) { m_table->SetFieldByName("ExecJob", db::Value::Bool(on)); }
void JobTable::SetParams(const std::string& text) { m_table->SetFieldByName("Params", db::Value::Text(text)); }

void JobTable::Edit() { m_table->Edit(); }
void JobTable::Post() { m_table->Post(); }
void JobTable::Cancel() { m_table->Cancel(); }
void JobTable::Delete() { m_table->Delete(); }

void JobTable::Insert(const std::string& serverName) {
  m_table->Insert();
  m_table->SetFieldByName("ServerName", db::Value::Text(serverName));
}

}  // namespace kv
