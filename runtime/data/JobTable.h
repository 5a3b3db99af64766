// The job table "kvjobs.db" in the engine's network directory, where job servers and job
// clients of different programs meet: one row per server (ServerName, the primary key),
// AcceptJobs, ExecJob and the parameter lines in Params. Both sides go through this class.
#pragma once

#include "db/Session.h"
#include "db/TableCursor.h"

#include <memory>
#include <string>

namespace kv {

class JobTable {
public:
  // The network directory must be set: a job table beside nothing is refused.
  explicit JobTable(db::Session& session);

  // The table as the first server creates it when it is missing.
  static void CreateIfMissing(db::Session& session);

  // Opens the table when closed and reads it anew.
  void OpenFresh();
  void Close();
  // The row of that server name (exact key); false when there is none.
  bool Find(const std::string& serverName);

  bool AcceptJobs() const;
  bool ExecJob() const;
  std::string Params() const;
  void SetAcceptJobs(bool on);
  void SetExecJob(bool on);
  void SetParams(const std::string& text);

  // Edit locks and re-reads the row.
  void Edit();
  void Post();
  void Cancel();
  // A new row, in Insert until Post.
  void Insert(const std::string& serverName);
  void Delete();

  db::TableCursor& Cursor() { return *m_table; }

private:
  std::unique_ptr<db::TableCursor> m_table;
};

}  // namespace kv
