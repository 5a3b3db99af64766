#include "host/JobServer.h"

#include "base/AnsiCase.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "data/DataFile.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/WakeSocket.h"

namespace kv {

using namespace vcl;

namespace {

// An owner of this Tag takes no part in jobs: no row, no polling.
constexpr std::int32_t kNoJobsTag = 255;

}  // namespace

const TMetaClass& TJobServer::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TJobServer, TComponent>("TJobServer").Props({
      Prop("JobName", &TJobServer::JobName, &TJobServer::SetJobName),
      Prop("AcceptJobs", &TJobServer::AcceptJobs, &TJobServer::SetAcceptJobs, Default{false}),
      Prop("Params", &TJobServer::Params, &TJobServer::SetParams),
      Prop("Order", &TJobServer::Order, &TJobServer::SetOrder, Stored<TJobServer>{false}),
      Prop("ParamName", &TJobServer::ParamName, &TJobServer::SetParamName),
      Prop("Param", &TJobServer::Param, &TJobServer::SetParam, Stored<TJobServer>{false}),
      Prop("Interval", &TJobServer::Interval, &TJobServer::SetInterval, Default{1000}),
      Prop("Web", &TJobServer::Web, &TJobServer::SetWeb, Default{false}),
      Event("OnJob", &TJobServer::m_onJob),
  });
  return meta;
}

TJobServer::TJobServer(TComponent* owner)
    : TComponent(owner), m_params(std::make_unique<TStringList>()), m_timer(std::make_unique<TTimer>(nullptr)) {
  m_timer->SetEnabled(false);
  m_timer->SetInterval(1000);
  m_timer->SetOnTimer(TNotifyEvent([this](TObject*) { Tick(); }));
}

TJobServer::~TJobServer() {
  m_timer->SetEnabled(false);
  if (!m_ownsRow) return;
  try {
    JobTable& table = Table();
    table.OpenFresh();
    if (table.Find(m_jobName)) table.Delete();
    table.Close();
  } catch (const std::exception&) {
    // A row left behind is taken over by the next server of the name.
  }
}

JobTable& TJobServer::Table() {
  if (!m_table) {
    JobTable::CreateIfMissing(EngineSession());
    m_table = std::make_unique<JobTable>(EngineSession());
  }
  return *m_table;
}

void TJobServer::SetParams(TStrings* lines) {
  if (lines && lines != m_params.get()) m_params->Assign(*lines);
}

void TJobServer::SetInterval(int ms) {
  m_interval = ms;
  m_timer->SetInterval(static_cast<std::uint32_t>(ms > 0 ? ms : 1));
}

void TJobServer::SetJobName(const std::string& name) {
  const std::string upper = base::AnsiUpperCase(name);
  if (!IsLoading() && !m_jobName.empty() && upper != m_jobName) {
    JobTable& table = Table();
    table.OpenFresh();
    if (table.Find(m_jobName)) {
      table.Edit();
      try {
        table.Cursor().SetFieldByName("ServerName", db::Value::Text(upper));
        table.Post();
      } catch (...) {
        table.Cancel();
        throw;
      }
    }
  }
  m_jobName = upper;
}

void TJobServer::SetAcceptJobs(bool on) {
  m_acceptJobs = on;
  if (IsLoading()) return;
  WriteAcceptJobs();
}

// A program's form is read in design state and leaves it afterwards, and a form model is
// read at the program's start only to be put aside until "Lade": a server read in design
// state registers when the message loop next turns, as at run time when its form runs by
// then, else as at design time (the form designer's).
void TJobServer::Loaded() {
  TComponent::Loaded();
  if (m_jobName.empty()) m_jobName = Name();
  m_refused = Owner() && Owner()->Tag() == kNoJobsTag;
  if (m_refused) return;
  if (!IsDesigning()) return Register();
  m_registerPending = true;
  m_timer->SetInterval(1);
  m_timer->SetEnabled(true);
}

// What the engine raises is told in the error box there.
void TJobServer::Tick() {
  if (!m_registerPending) return PollJobs();
  m_registerPending = false;
  m_timer->SetEnabled(false);
  try {
    if (IsDesigning()) WriteAcceptJobs();
    else Register();
  } catch (const std::exception& e) {
    Application().ShowException(e);
  }
}

void TJobServer::Register() {
  Table();
  m_token = JobTable::Token();
  if (m_token.empty() && JobTable::WritableByOthers(EngineSession())) {
    m_refused = true;
    Application().ShowException(RuntimeError(kUnsafeTableText));
    return;
  }
  WriteAcceptJobs();
  m_polls = true;
  SetInterval(m_interval);
  RestartTimer();
}

// The row of JobName takes the component's AcceptJobs. A job handed over or running keeps
// its row as it is (closing it then would strand the job, opening it would hand it out a
// second time): endjob writes the value afterwards.
void TJobServer::WriteAcceptJobs() {
  if (m_refused) return;
  JobTable& table = Table();
  table.OpenFresh();
  if (!table.Find(m_jobName)) {
    if (IsDesigning()) {
      try {
        table.Insert(m_jobName);
        table.SetAcceptJobs(false);
        table.SetExecJob(false);
        table.Post();
        m_ownsRow = true;
      } catch (const std::exception&) {
        table.Cancel();
        ShowMessage("Kann Job " + m_jobName + " nicht einrichten.");
      }
      return;
    }
    table.Insert(m_jobName);
    table.SetAcceptJobs(m_acceptJobs);
    table.SetExecJob(false);
    table.Post();
    if (!table.Find(m_jobName)) return;
  }
  m_ownsRow = true;
  const bool web = m_web && !IsDesigning();
  if (web) PublishWake();
  table.ChangeIf([&] { return !table.ExecJob(); },
                 [&] {
                   table.SetAcceptJobs(m_acceptJobs);
                   if (web && m_wake && m_wake->Listening())
                     table.SetParams("WebHnd=" + std::to_string(m_wake->Number()) + "\r\n");
                 });
}

void TJobServer::PublishWake() {
  if (m_wake && m_wake->Listening()) return;
  m_wake = std::make_unique<WakeSocket>();
  m_wake->onWake = [this] { PollJobs(); };
  m_wake->Listen();
}

long long TJobServer::WakeNumber() const { return m_wake && m_wake->Listening() ? m_wake->Number() : 0; }
std::string TJobServer::WakePath() const { return m_wake && m_wake->Listening() ? m_wake->Path() : std::string(); }

void TJobServer::RestartTimer() {
  if (m_polls && !m_web) m_timer->SetEnabled(true);
}

void TJobServer::PollJobs() {
  if (!m_onJob || !m_polls) return;
  m_timer->SetEnabled(false);
  JobTable& table = Table();
  table.OpenFresh();
  if (!table.Find(m_jobName)) return;  // the row is gone: polling stops
  if (!table.ExecJob()) {
    RestartTimer();
    return;
  }
  std::string text;
  const bool taken = table.ChangeIf([&] { return table.AcceptJobs() && table.ExecJob(); },
                                    [&] {
                                      text = table.Params();
                                      table.SetAcceptJobs(false);
                                    });
  if (!taken) {  // running already, here or at another server of the name
    RestartTimer();
    return;
  }
  if (!m_token.empty()) {
    const auto verified = JobTable::Verified(m_token, m_jobName, text);
    if (!verified) {
      table.ChangeIf([&] { return table.ExecJob(); },
                     [&] {
                       table.SetParams(std::string(kRefusedJobText) + "\r\n");
                       table.SetExecJob(false);
                       table.SetAcceptJobs(m_acceptJobs);
                     });
      RestartTimer();
      return;
    }
    text = *verified;
  }
  m_params->SetText(text);
  m_onJob(this);
}

void TJobServer::SetOrder(const std::string& order) {
  m_order = order;
  if (IsLoading()) return;
  std::string word;
  try {
    word = TranslateToEnglish(order);
  } catch (const std::exception&) {
    word = order;
  }
  if (base::AnsiLowerCase(word) != "endjob") throw RuntimeError("unbekannter Befehl: \"" + order + "\"");
  EndJob();
}

void TJobServer::EndJob() {
  JobTable& table = Table();
  table.OpenFresh();
  if (table.Find(m_jobName)) {
    table.Edit();
    try {
      table.SetParams(m_params->Text());
      table.SetExecJob(false);
      table.SetAcceptJobs(m_acceptJobs);
      table.Post();
    } catch (...) {
      table.Cancel();
      throw;
    }
  }
  table.Close();
  RestartTimer();
}

}  // namespace kv
