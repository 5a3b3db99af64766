// TJobClient: hands a job to the job server of another program through the job table
// (JobTable.h) and polls the server's row until the job has ended, then takes the result
// lines back into Params.
#pragma once

#include "data/JobTable.h"
#include "vcl/Classes.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Strings.h"

#include <memory>
#include <string>

namespace kv {

class TJobClient : public vcl::TComponent {
public:
  KV_CLASS(TJobClient)
  explicit TJobClient(vcl::TComponent* owner);
  ~TJobClient() override;

  std::string JobName() const { return m_jobName; }
  void SetJobName(const std::string& name) { m_jobName = name; }
  vcl::TStrings* Params() const { return m_params.get(); }
  void SetParams(vcl::TStrings* lines);
  // The whole text: "execjob" only.
  std::string Order() const { return m_order; }
  void SetOrder(const std::string& order);
  std::string ParamName() const { return m_paramName; }
  void SetParamName(const std::string& name) { m_paramName = name; }
  std::string Param() const { return m_params->Values(m_paramName); }
  void SetParam(const std::string& value) { m_params->SetValues(m_paramName, value); }
  int Interval() const { return m_interval; }
  void SetInterval(int ms) { m_interval = ms; }

  vcl::TNotifyEvent m_onJobEnd;
  vcl::TNotifyEvent m_onJobAccept;
  vcl::TNotifyEvent m_onJobDenied;

  // One tick of the polling timer.
  void Poll();
  bool Polling() const { return m_timer->Enabled(); }

private:
  void ExecJob();
  JobTable& Table();

  std::string m_jobName, m_order, m_paramName;
  std::unique_ptr<vcl::TStringList> m_params;
  int m_interval = 1000;
  bool m_accepted = false;
  std::unique_ptr<vcl::TTimer> m_timer;
  std::unique_ptr<JobTable> m_table;
};

}  // namespace kv
