// TJobServer: offers a service of this program to the job clients of other programs
// through the job table (data/JobTable.h). The server owns the row of its JobName; a client
// hands over a job there, the server takes it (OnJob), and "endjob" writes the results back
// and frees the row. The server notices a job by polling the row on a timer or, in web mode,
// when something connects to its wake socket (vcl/WakeSocket.h), whose number the row
// publishes as "WebHnd=".
//
// A job table that another Linux user may write is refused unless tovlogin.cfg sets
// JOB_TOKEN; with a token every job must carry the clients' MAC line, which the server
// checks and strips before OnJob.
#pragma once

#include "data/JobTable.h"
#include "vcl/Classes.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Strings.h"

#include <memory>
#include <string>

namespace vcl {
class WakeSocket;
}

namespace kv {

class TJobServer : public vcl::TComponent {
public:
  KV_CLASS(TJobServer)
  explicit TJobServer(vcl::TComponent* owner);
  ~TJobServer() override;

  std::string JobName() const { return m_jobName; }
  void SetJobName(const std::string& name);
  bool AcceptJobs() const { return m_acceptJobs; }
  void SetAcceptJobs(bool on);
  vcl::TStrings* Params() const { return m_params.get(); }
  void SetParams(vcl::TStrings* lines);
  // "endjob" only.
  std::string Order() const { return m_order; }
  void SetOrder(const std::string& order);
  std::string ParamName() const { return m_paramName; }
  void SetParamName(const std::string& name) { m_paramName = name; }
  std::string Param() const { return m_params->Values(m_paramName); }
  void SetParam(const std::string& value) { m_params->SetValues(m_paramName, value); }
  int Interval() const { return m_interval; }
  void SetInterval(int ms);
  bool Web() const { return m_web; }
  void SetWeb(bool on) { m_web = on; }

  vcl::TNotifyEvent m_onJob;

  void Loaded() override;
  // One tick of the timer, or a wake in web mode.
  void PollJobs();

  bool Polling() const { return m_timer->Enabled() && !m_registerPending; }
  // The number of the wake socket in web mode; 0 before it listens.
  long long WakeNumber() const;
  std::string WakePath() const;

  static constexpr const char* kUnsafeTableText =
      "Die Jobtabelle ist f\xFCr andere Benutzer beschreibbar; ohne JOB_TOKEN in tovlogin.cfg nimmt der Jobserver "
      "keine Jobs an.";
  static constexpr const char* kRefusedJobText = "KVJOB-FEHLER=Job abgelehnt: Kennung fehlt oder ist falsch";

private:
  JobTable& Table();
  void Register();
  void Tick();
  void WriteAcceptJobs();
  void EndJob();
  void RestartTimer();
  void PublishWake();

  std::string m_jobName, m_order, m_paramName;
  bool m_acceptJobs = false;
  bool m_web = false;
  int m_interval = 1000;
  // The row was written by this server (destruction deletes it), and polling is allowed
  // (run time, registered, the table safe).
  bool m_ownsRow = false;
  bool m_polls = false;
  // Its owner's Tag says no jobs, or the table is unsafe: the row is never written.
  bool m_refused = false;
  // Read in design state: registers when the loop turns.
  bool m_registerPending = false;
  std::string m_token;
  std::unique_ptr<vcl::TStringList> m_params;
  std::unique_ptr<vcl::TTimer> m_timer;
  std::unique_ptr<JobTable> m_table;
  std::unique_ptr<vcl::WakeSocket> m_wake;
};

}  // namespace kv
