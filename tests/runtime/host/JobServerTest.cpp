// The job server against the job table on SQLite, with the job client of the data layer as
// the other program's side and a second session on the same network directory to look at
// (and meddle with) the row, as another workstation would.
#include "host/JobServer.h"

#include "base/WinPath.h"
#include "core/KeywordList.h"
#include "data/JobClient.h"
#include "db/DbError.h"
#include "runtime/data/RecordFixture.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/WakeSocket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using kv::JobTable;
using kv::TJobClient;
using kv::TJobServer;

namespace {

std::string ErrorText(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(kein Fehler)";
}

// A server as a form stream makes it: loading until Loaded.
class Loading : public TJobServer {
public:
  explicit Loading(vcl::TComponent* owner) : TJobServer(owner) {}
  void BeginLoading() { SetState(vcl::csLoading, true); }
};

class JobServer : public datatest::RecordFixture {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  void SetUp() override {
    RecordFixture::SetUp();
    net = dir + "/net";
    std::filesystem::create_directory(net);
    ::chmod(net.c_str(), 0755);
    session->SetNetFileDir(net);
    kv::SetEngineSession(session.get());
    oldPaths = base::CurrentWinPathSettings();
    base::WinPathSettings paths;
    paths.installRoot = dir;
    base::SetWinPathSettings(paths);
    other = NewSession();
    other->SetNetFileDir(net);
    vcl::Application().SetExceptionBox([this](const std::string&, const std::string& text) { boxes.push_back(text); });
    vcl::SetMessageDlgHook([this](const vcl::MessageDlgRequest& r) {
      boxes.push_back(r.message);
      return vcl::mrOk;
    });
  }
  void TearDown() override {
    vcl::SetMessageDlgHook({});
    vcl::Application().SetExceptionBox({});
    look.reset();
    other.reset();
    form.reset();
    if (oldPaths) base::SetWinPathSettings(*oldPaths);
    kv::SetEngineSession(nullptr);
    RecordFixture::TearDown();
  }

  // A server as a form stream leaves it: properties set, then Loaded.
  TJobServer* Server(const std::string& componentName, const std::string& jobName, bool accept,
                     bool withHandler = true) {
    auto* s = new Loading(form.get());
    s->BeginLoading();
    s->SetName(componentName);
    if (!jobName.empty()) s->SetJobName(jobName);
    s->SetAcceptJobs(accept);
    if (withHandler)
      s->m_onJob = vcl::TNotifyEvent([this, s](vcl::TObject*) { jobs.push_back(s->Name() + ": " + s->Params()->Text()); });
    s->Loaded();
    return s;
  }
  TJobClient* Client(const std::string& jobName) {
    auto* c = new TJobClient(form.get());
    c->SetJobName(jobName);
    c->m_onJobEnd = vcl::TNotifyEvent([this, c](vcl::TObject*) { ends.push_back(c->Params()->Text()); });
    c->m_onJobDenied = vcl::TNotifyEvent([this](vcl::TObject*) { ends.push_back("abgelehnt"); });
    return c;
  }
  struct Row {
    bool accept, exec;
    std::string params;
    bool operator==(const Row&) const = default;
  };
  friend std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << "(" << r.accept << ", " << r.exec << ", \"" << r.params << "\")";
  }
  JobTable& Look() {
    if (!look) {
      JobTable::CreateIfMissing(*other);
      look = std::make_unique<JobTable>(*other);
    }
    look->OpenFresh();
    return *look;
  }
  std::optional<Row> RowOf(const std::string& name) {
    JobTable& t = Look();
    if (!t.Find(name)) return std::nullopt;
    return Row{t.AcceptJobs(), t.ExecJob(), t.Params()};
  }
  void SetRow(const std::string& name, bool accept, bool exec, const std::string& params) {
    JobTable& t = Look();
    if (t.Find(name)) t.Edit();
    else t.Insert(name);
    t.SetAcceptJobs(accept);
    t.SetExecJob(exec);
    t.SetParams(params);
    t.Post();
  }
  void WriteLogin(const std::string& text) {
    const std::string file = dir + "/tovlogin.cfg";
    std::ofstream(file, std::ios::binary) << text;
    ::chmod(file.c_str(), 0600);
  }

  std::string net;
  std::shared_ptr<const base::WinPathSettings> oldPaths;
  std::unique_ptr<vcl::TComponent> form = std::make_unique<vcl::TComponent>(nullptr);
  std::unique_ptr<db::Session> other;
  std::unique_ptr<JobTable> look;
  std::vector<std::string> jobs, ends, boxes;
};

TEST_F(JobServer, RegistrationNamesTheRowAndAnOwnerTaggedNoJobsStaysOut) {
  struct Case {
    const char* component;
    const char* jobName;
    bool accept;
    const char* row;
  } cases[] = {
      {"Server1", "jobs1", true, "JOBS1"},           // upper-cased when set
      {"Druckserver", "", false, "Druckserver"},     // the component name, unchanged
      {"Server3", "M\xFCller", true, "M\xDCLLER"},  // Windows-1252 upper case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    TJobServer* s = Server(c.component, c.jobName, c.accept);
    EXPECT_EQ(s->JobName(), c.row);
    EXPECT_EQ(RowOf(c.row), (Row{c.accept, false, ""}));
    EXPECT_TRUE(s->Polling());
  }
  form->SetTag(255);
  TJobServer* quiet = Server("Stumm", "STUMM", true);
  EXPECT_FALSE(RowOf("STUMM"));
  EXPECT_FALSE(quiet->Polling());
  SetRow("STUMM", true, true, "A=1\r\n");
  quiet->PollJobs();
  EXPECT_TRUE(jobs.empty());
  delete quiet;  // it never owned the row of that name
  EXPECT_TRUE(RowOf("STUMM"));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(JobServer, AJobTravelsFromTheClientToOnJobAndItsResultsBack) {
  TJobServer* s = Server("Server1", "jobs1", true);
  s->m_onJob = vcl::TNotifyEvent([&](vcl::TObject*) {
    jobs.push_back(s->Params()->Text());
    EXPECT_EQ(RowOf("JOBS1"), (Row{false, true, "KUNDE=4711\r\n"}));  // running
    EXPECT_FALSE(s->Polling());
    s->SetParamName("KUNDE");
    const std::string kunde = s->Param();
    s->Params()->Clear();
    s->SetParamName("ERGEBNIS");
    s->SetParam("Kunde " + kunde + " gedruckt");
    s->SetOrder("BeendeJob");
  });
  TJobClient* c = Client("JOBS1");
  c->SetParamName("KUNDE");
  c->SetParam("4711");
  c->SetOrder("execjob");
  EXPECT_EQ(RowOf("JOBS1"), (Row{true, true, "KUNDE=4711\r\n"}));  // handed over
  s->PollJobs();
  EXPECT_EQ(jobs, (std::vector<std::string>{"KUNDE=4711\r\n"}));
  EXPECT_EQ(RowOf("JOBS1"), (Row{true, false, "ERGEBNIS=Kunde 4711 gedruckt\r\n"}));
  EXPECT_TRUE(s->Polling());
  c->Poll();
  EXPECT_EQ(ends, (std::vector<std::string>{"ERGEBNIS=Kunde 4711 gedruckt\r\n"}));
  s->PollJobs();  // nothing more to take
  EXPECT_EQ(jobs.size(), 1u);
}

TEST_F(JobServer, WithoutOnJobAJobStaysHandedOverAndAMissingRowStopsThePolling) {
  TJobServer* s = Server("Server1", "JOBS1", true, false);
  SetRow("JOBS1", true, true, "A=1\r\n");
  s->PollJobs();
  EXPECT_EQ(RowOf("JOBS1"), (Row{true, true, "A=1\r\n"}));
  EXPECT_TRUE(s->Polling());  // nothing at all was done

  s->m_onJob = vcl::TNotifyEvent([&](vcl::TObject*) { jobs.push_back("job"); });
  Look();
  ASSERT_TRUE(look->Find("JOBS1"));
  look->Delete();  // by another server of the name
  s->PollJobs();
  EXPECT_FALSE(s->Polling());
  // endjob without a row only restarts the timer.
  s->SetOrder("endjob");
  EXPECT_FALSE(RowOf("JOBS1"));
  EXPECT_TRUE(s->Polling());
  EXPECT_TRUE(jobs.empty());
}

TEST_F(JobServer, TwoServersOfOneNameTakeAJobOnceAndEitherDeletesTheRow) {
  TJobServer* a = Server("ServerA", "DRUCK", true);
  TJobServer* b = Server("ServerB", "DRUCK", true);
  SetRow("DRUCK", true, true, "SEITE=1\r\n");
  a->PollJobs();
  b->PollJobs();
  EXPECT_EQ(jobs, (std::vector<std::string>{"ServerA: SEITE=1\r\n"}));
  EXPECT_TRUE(b->Polling());  // keeps polling for the next job
  EXPECT_FALSE(a->Polling());
  // Destroying either server deletes the row; the other's polling then stops.
  a->SetOrder("endjob");
  SetRow("DRUCK", true, true, "SEITE=2\r\n");
  delete a;
  EXPECT_FALSE(RowOf("DRUCK"));
  b->PollJobs();
  EXPECT_EQ(jobs.size(), 1u);
  EXPECT_FALSE(b->Polling());
}

// The claim and the hand-over judge the row as it is when written, not as it was read.
TEST_F(JobServer, AChangeCountsOnlyOnTheRowAsItIsNow) {
  JobTable::CreateIfMissing(*session);
  SetRow("DRUCK", true, true, "A=1\r\n");
  JobTable mine(*session);
  mine.OpenFresh();
  ASSERT_TRUE(mine.Find("DRUCK"));
  ASSERT_TRUE(mine.AcceptJobs() && mine.ExecJob());
  SetRow("DRUCK", false, true, "A=1\r\n");  // taken meanwhile by another server
  bool changed = false;
  EXPECT_FALSE(mine.ChangeIf([&] { return mine.AcceptJobs() && mine.ExecJob(); }, [&] { changed = true; }));
  EXPECT_FALSE(changed);
  EXPECT_EQ(RowOf("DRUCK"), (Row{false, true, "A=1\r\n"}));
  EXPECT_TRUE(mine.ChangeIf([&] { return !mine.AcceptJobs(); }, [&] { mine.SetParams("B=2\r\n"); }));
  EXPECT_EQ(RowOf("DRUCK"), (Row{false, true, "B=2\r\n"}));
}

TEST_F(JobServer, EndJobWritesTheComponentsAcceptJobsAndAJobHandedOverStaysTaken) {
  TJobServer* s = Server("Server1", "JOBS1", true);
  SetRow("JOBS1", true, true, "A=1\r\n");
  s->SetAcceptJobs(false);  // closes the row, but not under a job already handed over
  EXPECT_EQ(RowOf("JOBS1"), (Row{true, true, "A=1\r\n"}));
  s->PollJobs();
  EXPECT_EQ(jobs.size(), 1u);
  s->SetAcceptJobs(true);  // while running: the job must not be handed out again
  EXPECT_EQ(RowOf("JOBS1"), (Row{false, true, "A=1\r\n"}));
  s->SetAcceptJobs(false);
  s->SetOrder("endjob");
  EXPECT_EQ(RowOf("JOBS1"), (Row{false, false, "A=1\r\n"}));  // closed, not reopened
  TJobClient* c = Client("JOBS1");
  c->SetOrder("execjob");
  EXPECT_EQ(ends, (std::vector<std::string>{"abgelehnt"}));
  s->SetAcceptJobs(true);
  EXPECT_EQ(RowOf("JOBS1"), (Row{true, false, "A=1\r\n"}));
}

TEST_F(JobServer, TheOrderIsTheWholeTextTranslated) {
  TJobServer* s = Server("Server1", "JOBS1", true);
  struct Case {
    const char* order;
    const char* error;
  } cases[] = {
      {"endjob", nullptr},
      {"ENDJOB", nullptr},
      {"BeendeJob", nullptr},
      {"endjob jetzt", "unbekannter Befehl: \"endjob jetzt\""},
      {"StarteJob", "unbekannter Befehl: \"StarteJob\""},
      {"", "unbekannter Befehl: \"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    EXPECT_EQ(ErrorText([&] { s->SetOrder(c.order); }), c.error ? c.error : "(kein Fehler)");
  }
}

TEST_F(JobServer, RenamingMovesTheRowAndIntervalAndParamsWork) {
  TJobServer* s = Server("Server1", "alt", true);
  s->SetJobName("neu");
  EXPECT_FALSE(RowOf("ALT"));
  EXPECT_EQ(RowOf("NEU"), (Row{true, false, ""}));
  s->SetInterval(10);
  EXPECT_EQ(s->Interval(), 10);
  // Parameter texts of any bytes and lines, a megabyte long, arrive as they were sent.
  std::string text = "ohne Gleichheitszeichen\r\nLEER=\r\n=ohne Namen\r\n";
  for (int i = 1; i < 256; ++i)
    if (i != '\r' && i != '\n') text += static_cast<char>(i);
  text += "\r\n";
  const std::string line(1000, 'x');
  while (text.size() < (1u << 20)) text += "Z=" + line + "\r\n";
  SetRow("NEU", true, true, text);
  s->PollJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0], "Server1: " + text);
  s->SetParamName("LEER");
  EXPECT_EQ(s->Param(), "");
}

TEST_F(JobServer, ALockedRowRaisesTheEnginesError) {
  TJobServer* s = Server("Server1", "JOBS1", true);
  SetRow("JOBS1", true, true, "A=1\r\n");
  JobTable& t = Look();
  ASSERT_TRUE(t.Find("JOBS1"));
  t.Edit();
  try {
    s->PollJobs();
    ADD_FAILURE() << "no error";
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.Code(), db::DbErrorCode::RecordLocked) << e.what();
  }
  t.Cancel();
  EXPECT_TRUE(jobs.empty());
  s->PollJobs();
  EXPECT_EQ(jobs.size(), 1u);
}

// The other side holds the row's lock for one write: the claim waits for it.
TEST_F(JobServer, ALockHeldForOneWriteIsWaitedFor) {
  TJobServer* s = Server("Server1", "JOBS1", true);
  SetRow("JOBS1", true, true, "A=1\r\n");
  JobTable& t = Look();
  ASSERT_TRUE(t.Find("JOBS1"));
  t.Edit();
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    t.Cancel();
  });
  s->PollJobs();
  writer.join();
  EXPECT_EQ(jobs, (std::vector<std::string>{"Server1: A=1\r\n"}));
}

TEST_F(JobServer, DesignTimeWritesAClosedRowAndTellsWhenItCannot) {
  form->SetDesigning(true);
  auto* s = new Loading(form.get());
  s->BeginLoading();
  s->SetDesigning(true);
  s->SetName("Entwurf");
  s->SetAcceptJobs(true);
  s->Loaded();
  // It waits for the loop: a form read in design state may be a program's, about to run.
  EXPECT_FALSE(RowOf("Entwurf"));
  for (int i = 0; i < 1000 && !RowOf("Entwurf"); ++i) vcl::Application().HandleMessage();
  EXPECT_EQ(RowOf("Entwurf"), (Row{false, false, ""}));
  EXPECT_FALSE(s->Polling());
  auto* tooLong = new Loading(form.get());
  tooLong->BeginLoading();
  tooLong->SetDesigning(true);
  tooLong->SetName("S2");
  tooLong->SetJobName(std::string(31, 'J'));
  tooLong->Loaded();
  for (int i = 0; i < 1000 && boxes.empty(); ++i) vcl::Application().HandleMessage();
  EXPECT_EQ(boxes, (std::vector<std::string>{"Kann Job " + std::string(31, 'J') + " nicht einrichten."}));
}

// A program's form is read in design state and leaves it afterwards: the server registers
// as at run time when the loop turns; a form model put aside before that registers nothing.
TEST_F(JobServer, AServerReadInDesignStateRegistersWhenItRuns) {
  SetRow("GELESEN", false, true, "A=1\r\n");  // another program's server runs a job
  {
    auto* aside = new Loading(form.get());
    aside->BeginLoading();
    aside->SetDesigning(true);
    aside->SetName("Gelesen");
    aside->SetJobName("Gelesen");
    aside->Loaded();
    aside->SetDesigning(false);
    delete aside;
  }
  EXPECT_EQ(RowOf("GELESEN"), (Row{false, true, "A=1\r\n"}));  // neither taken over nor deleted
  SetRow("GELESEN", true, true, "A=2\r\n");
  auto* s = new Loading(form.get());
  s->BeginLoading();
  s->SetDesigning(true);
  s->SetName("Gelesen");
  s->SetJobName("Gelesen");
  s->SetAcceptJobs(true);
  s->m_onJob = vcl::TNotifyEvent([&](vcl::TObject*) { jobs.push_back(s->Params()->Text()); });
  s->Loaded();
  s->SetDesigning(false);
  EXPECT_FALSE(s->Polling());
  // Registered when the loop turns, it takes the job handed over at its next tick.
  for (int i = 0; i < 1000 && jobs.empty(); ++i) vcl::Application().HandleMessage();
  EXPECT_EQ(jobs, (std::vector<std::string>{"A=2\r\n"}));
}

TEST_F(JobServer, ATableOthersMayWriteNeedsTheTokenAndTheTokenNeedsTheMac) {
  JobTable::CreateIfMissing(*session);
  ::chmod(net.c_str(), 0777);
  TJobServer* refused = Server("Server1", "JOBS1", true);
  EXPECT_EQ(boxes, (std::vector<std::string>{TJobServer::kUnsafeTableText}));
  EXPECT_FALSE(RowOf("JOBS1"));
  EXPECT_FALSE(refused->Polling());
  refused->SetAcceptJobs(true);
  EXPECT_FALSE(RowOf("JOBS1"));
  delete refused;

  WriteLogin("JOB_TOKEN=geheim und lang\n");
  TJobServer* s = Server("Server2", "JOBS2", true);
  EXPECT_EQ(boxes.size(), 1u);
  ASSERT_TRUE(RowOf("JOBS2"));
  TJobClient* c = Client("JOBS2");
  c->SetParamName("NR");
  c->SetParam("7");
  c->SetOrder("execjob");
  const std::string sent = RowOf("JOBS2")->params;
  EXPECT_TRUE(sent.starts_with("NR=7\r\nKVJOB-MAC=")) << sent;
  s->PollJobs();
  EXPECT_EQ(jobs, (std::vector<std::string>{"Server2: NR=7\r\n"}));  // the MAC line stripped
  s->SetOrder("endjob");

  const std::string mac = sent.substr(sent.find("KVJOB-MAC="));
  std::string flipped = mac;
  flipped[12] = flipped[12] == '0' ? '1' : '0';
  const std::string refusedJobs[] = {
      "NR=7\r\n",                   // no MAC
      "NR=8\r\n" + mac,             // another text under the MAC
      "NR=7\r\n" + flipped,         // a wrong MAC
      "NR=7\r\nKVJOB-MAC=zz\r\n",  // no hex at all
      mac + "NR=7\r\n",             // the MAC not the last line
  };
  for (const std::string& job : refusedJobs) {
    SCOPED_TRACE(job);
    SetRow("JOBS2", true, true, job);
    s->PollJobs();
    EXPECT_EQ(jobs.size(), 1u);
    EXPECT_EQ(RowOf("JOBS2"), (Row{true, false, std::string(TJobServer::kRefusedJobText) + "\r\n"}));
    EXPECT_TRUE(s->Polling());
  }
  // A server of another installation with another token refuses the same job.
  SetRow("JOBS2", true, true, sent);
  WriteLogin("JOB_TOKEN=anders\n");
  TJobServer* foreign = Server("Server3", "JOBS2", true);
  foreign->PollJobs();
  EXPECT_EQ(RowOf("JOBS2")->params, std::string(TJobServer::kRefusedJobText) + "\r\n");
}

TEST_F(JobServer, WebModeWakesByItsSocketAndPollsNotByItself) {
  auto* s = new Loading(form.get());
  s->BeginLoading();
  s->SetName("Web1");
  s->SetWeb(true);
  s->SetAcceptJobs(true);
  s->m_onJob = vcl::TNotifyEvent([&](vcl::TObject*) { jobs.push_back(s->Params()->Text()); });
  s->Loaded();
  EXPECT_FALSE(s->Polling());
  ASSERT_NE(s->WakeNumber(), 0);
  EXPECT_EQ(RowOf("Web1"), (Row{true, false, "WebHnd=" + std::to_string(s->WakeNumber()) + "\r\n"}));
  struct stat st {};
  ASSERT_EQ(::stat(std::filesystem::path(s->WakePath()).parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  SetRow("Web1", true, true, "AUFTRAG=1\r\n");
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = *vcl::WakeSocket::PathOf(s->WakeNumber());
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  for (int i = 0; i < 1000 && jobs.empty(); ++i) vcl::Application().HandleMessage();
  ::close(fd);
  EXPECT_EQ(jobs, (std::vector<std::string>{"AUFTRAG=1\r\n"}));
  s->SetOrder("endjob");
  EXPECT_FALSE(s->Polling());
  EXPECT_EQ(RowOf("Web1"), (Row{true, false, "AUFTRAG=1\r\n"}));
}

}  // namespace
