/*
 * Starts a job when Order is assigned: the parameter lines and the ExecJob flag go into the
 * server's row, and a timer then reads that row until the flag is cleared. JobName and Params have
 * to be set before Order, because the text is taken at that moment. The same lines object receives
 * the result, so the parameters are replaced when the job ends.
 */
#include "data/JobClient.h"

#include "base/AnsiCase.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "data/DataFile.h"

namespace kv {

using namespace vcl;

const TMetaClass& TJobClient::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TJobClient, TComponent>("TJobClient").Props({
      Prop("JobName", &TJobClient::JobName, &TJobClient::SetJobName),
      Prop("Params", &TJobClient::Params, &TJobClient::SetParams),
      Prop("Order", &TJobClient::Order, &TJobClient::SetOrder, Stored<TJobClient>{false}),
      Prop("ParamName", &TJobClient::ParamName, &TJobClient::SetParamName),
      Prop("Param", &TJobClient::Param, &TJobClient::SetParam, Stored<TJobClient>{false}),
      Prop("Interval", &TJobClient::Interval, &TJobClient::SetInterval, Default{1000}),
      Event("OnJobEnd", &TJobClient::m_onJobEnd),
      Event("OnJobAccept", &TJobClient::m_onJobAccept),
      Event("OnJobDenied", &TJobClient::m_onJobDenied),
  });
  return meta;
}

TJobClient::TJobClient(TComponent* owner)
    : TComponent(owner), m_params(std::make_unique<TStringList>()), m_timer(std::make_unique<TTimer>(nullptr)) {
  m_timer->SetEnabled(false);
  m_timer->SetInterval(1000);
  // The callback holds a bare this, which is why the destructor switches the timer off.
  m_timer->SetOnTimer(TNotifyEvent([this](TObject*) { Poll(); }));
}

TJobClient::~TJobClient() { m_timer->SetEnabled(false); }

void TJobClient::SetParams(TStrings* lines) {
  if (lines && lines != m_params.get()) m_params->Assign(*lines);
}

void TJobClient::SetOrder(const std::string& order) {
  m_order = order;
  // While the component is being loaded the value is kept without starting a job.
  if (IsLoading()) return;
  if (base::AnsiLowerCase(TranslateToEnglish(order)) != "execjob")
    throw RuntimeError("unbekannter Befehl: \"" + order + "\"");
  ExecJob();
}

// Opened at the first job, in the engine's network directory.
JobTable& TJobClient::Table() {
  if (!m_table) m_table = std::make_unique<JobTable>(EngineSession());
  return *m_table;
}

void TJobClient::ExecJob() {
  JobTable& table = Table();
  table.OpenFresh();
  bool handed = false;
  if (table.Find(m_jobName) && table.AcceptJobs()) {
    // Only a free row takes the job: another client may have handed over one meanwhile.
    const std::string token = JobTable::Token();
    const std::string text = token.empty() ? m_params->Text() : JobTable::Signed(token, m_jobName, m_params->Text());
    handed = table.ChangeIf([&] { return table.AcceptJobs() && !table.ExecJob(); },
                            [&] {
                              table.SetParams(text);
                              table.SetExecJob(true);
                            });
  }
  // A missing row, a server that does not accept and a row already taken all end here.
  if (!handed) {
    if (!m_onJobDenied) throw RuntimeError("Job konnte nicht übergeben werden");
    m_onJobDenied(this);
    return;
  }
  m_accepted = false;
  // An interval of 0 or less becomes 1 ms.
  m_timer->SetInterval(static_cast<std::uint32_t>(m_interval > 0 ? m_interval : 1));
  m_timer->SetEnabled(true);
}

void TJobClient::Poll() {
  if (!m_onJobEnd) return;
  // The timer rests while the row is read and the handlers run; it goes on again only if ExecJob
  // is still set.
  m_timer->SetEnabled(false);
  JobTable& table = Table();
  table.OpenFresh();
  if (!table.Find(m_jobName)) return;
  if (table.ExecJob()) {
    m_timer->SetEnabled(true);
    if (!m_accepted) {
      m_accepted = true;
      if (m_onJobAccept) m_onJobAccept(this);
    }
    return;
  }
  // A job that ended before the first tick was never seen running, so the accept event is made up
  // for here and still comes before the end event.
  if (!m_accepted) {
    m_accepted = true;
    if (m_onJobAccept) m_onJobAccept(this);
  }
  m_params->SetText(table.Params());
  m_onJobEnd(this);
}

}  // namespace kv
