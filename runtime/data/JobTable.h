// The job table "kvjobs.db" in the engine's network directory, where job servers and job
// clients of different programs meet: one row per server (ServerName, the primary key),
// AcceptJobs, ExecJob and the parameter lines in Params. Both sides go through this class.
#pragma once

#include "db/Session.h"
#include "db/TableCursor.h"

#include <functional>
#include <memory>
#include <optional>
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

  // Edit locks and re-reads the row; a row the other side is writing is waited for a moment.
  void Edit();
  void Post();
  void Cancel();
  // A new row, in Insert until Post.
  void Insert(const std::string& serverName);
  void Delete();

  // Changes the current row only while holds() is true of it, as one guarded write of the
  // engine (where the driver keeps no row versions: under its record lock, the row read
  // anew): a job is taken or handed over once, never by two at the same time. False, and
  // nothing written, when the row was in another state or changed since it was read.
  bool ChangeIf(const std::function<bool()>& holds, const std::function<void()>& change);

  // Whether a Linux user other than this one may write the table's directory or a file in
  // it: anyone able to write the table could hand jobs to every server.
  static bool WritableByOthers(db::Session& session);
  // JOB_TOKEN of tovlogin.cfg: empty when not set.
  static std::string Token();
  // The parameter text with its last line "KVJOB-MAC=" + the hex HMAC (token as key) of
  // server name, LF and text.
  static std::string Signed(const std::string& token, const std::string& serverName, const std::string& text);
  // The text without that line when the line is there and its MAC right; none otherwise.
  static std::optional<std::string> Verified(const std::string& token, const std::string& serverName,
                                             const std::string& text);

  db::TableCursor& Cursor() { return *m_table; }

private:
  void WhileLocked(const std::function<void()>& edit);

  std::unique_ptr<db::TableCursor> m_table;
};

}  // namespace kv
