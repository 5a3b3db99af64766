// A job's round trip between two processes: the job client here hands a job to the job
// server of bench_job_peer on the same network directory (both polling every 10 ms), the
// server ends it at once, the client reads the result back. Against its baseline: two
// intervals (the client's and the server's poll) plus four raw keyed updates of the row on
// the engine (hand-over, claim, end, read back). Target: within 3x of the baseline.
#include "core/KeywordList.h"
#include "data/DataFile.h"
#include "data/JobClient.h"
#include "data/JobTable.h"
#include "db/Database.h"
#include "db/Session.h"
#include "vcl/Forms.h"

#include "BenchAlias.h"
#include "RawRatio.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

// Measures a job's way through the shared kvjobs table, once as bare SQL and once through the real
// client and a second process. Each benchmark builds its own JobSetup, whose private directory
// holds the network directory and the table in it. The two processes meet in the row named BENCH:
// the peer registers it, while the raw benchmark inserts it itself. The client reports back
// through events, so its benchmark must keep the message loop turning.
extern char** environ;

namespace {

// Used for the client, the peer and the raw side's sleeps alike; the comparison holds only while
// they agree.
constexpr int kIntervalMs = 10;

struct JobSetup {
  explicit JobSetup(const std::string& driver) : alias(driver, "jobs") {
    net = alias.dir + "/net";
    std::filesystem::create_directory(net);
    session = alias.NewSession();
    session->SetNetFileDir(net);
    kv::SetEngineSession(session.get());
    kv::JobTable::CreateIfMissing(*session);
  }
  // The peer goes first, while its directory still exists. The global session pointer is cleared
  // before the session is destroyed, so it never points to a dead one.
  ~JobSetup() {
    StopPeer();
    kv::SetEngineSession(nullptr);
    session.reset();
  }
  void StartPeer() {
    const std::string interval = std::to_string(kIntervalMs);
    const std::string out = alias.dir + "/peer.out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the peer's standard output to a file, to keep it out of the benchmark's report.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const char* argv[] = {KV_JOB_PEER, alias.dir.c_str(), net.c_str(), interval.c_str(), nullptr};
    if (posix_spawn(&peer, KV_JOB_PEER, &actions, nullptr, const_cast<char**>(argv), environ) != 0)
      throw std::runtime_error("bench_job_peer cannot be started");
    posix_spawn_file_actions_destroy(&actions);
    // Ready once its row is there.
    kv::JobTable table(*session);
    // Up to 1,000 tries 5 ms apart, so at least 5 seconds before giving up. The table is opened
    // afresh each time to see what the other process wrote, and Find must come before AcceptJobs,
    // which reads the row found.
    for (int i = 0; i < 1000; ++i) {
      table.OpenFresh();
      if (table.Find("BENCH") && table.AcceptJobs()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    throw std::runtime_error("bench_job_peer registered no row");
  }
  // Does nothing without a peer, as after the raw benchmark; a pid of 0 would make kill signal
  // this process's own group. waitpid returns once the peer has gone and leaves no zombie.
  void StopPeer() {
    if (peer <= 0) return;
    kill(peer, SIGTERM);
    int status = 0;
    waitpid(peer, &status, 0);
    peer = 0;
  }
  // First member, hence destroyed last, after the session that works in its directory.
  kvbench::BenchAlias alias;
  std::string net;
  std::unique_ptr<db::Session> session;
  pid_t peer = 0;
};

void BM_RawTwoIntervalsAndFourKeyedUpdates(benchmark::State& state) {
  auto setup = kvbench::SetUpOrSkip<JobSetup>(state, "sqlite");
  if (!setup) return;
  db::Database& database = setup->session->OpenDatabase(setup->net);
  database.ExecSql("INSERT INTO kvjobs (ServerName, AcceptJobs, ExecJob) VALUES ('BENCH', ?, ?)",
                   {db::Value::Bool(true), db::Value::Bool(false)});
  const char* update = "UPDATE kvjobs SET AcceptJobs = ?, ExecJob = ? WHERE ServerName = 'BENCH'";
  kvbench::Timed timed(state, "job_round_trip", true);
  for (auto _ : state) {
    // The row goes from accepting with a job handed over, to claimed, to accepting again without a
    // job. With the two sleeps a round takes at least 20 ms.
    database.ExecSql(update, {db::Value::Bool(true), db::Value::Bool(true)});
    std::this_thread::sleep_for(std::chrono::milliseconds(kIntervalMs));
    database.ExecSql(update, {db::Value::Bool(false), db::Value::Bool(true)});
    database.ExecSql(update, {db::Value::Bool(true), db::Value::Bool(false)});
    std::this_thread::sleep_for(std::chrono::milliseconds(kIntervalMs));
    database.ExecSql(update, {db::Value::Bool(true), db::Value::Bool(false)});
  }
}

void BM_JobRoundTripBetweenTwoProcesses(benchmark::State& state) {
  auto setup = kvbench::SetUpOrSkip<JobSetup>(state, "sqlite");
  if (!setup) return;
  try {
    setup->StartPeer();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  auto client = std::make_unique<kv::TJobClient>(nullptr);
  client->SetJobName("BENCH");
  client->SetInterval(kIntervalMs);
  bool ended = false, denied = false;
  client->m_onJobEnd = vcl::TNotifyEvent([&](vcl::TObject*) { ended = true; });
  client->m_onJobDenied = vcl::TNotifyEvent([&](vcl::TObject*) { denied = true; });
  kvbench::Timed timed(state, "job_round_trip", false);
  for (auto _ : state) {
    // Cleared before the order, because the wait below ends on this flag and would otherwise stop
    // at the previous round's end.
    ended = false;
    client->SetParamName("NR");
    client->SetParam("1");
    client->SetOrder("execjob");
    while (!ended && !denied) vcl::Application().HandleMessage();
    if (denied) {
      state.SkipWithError("the job was denied");
      break;
    }
  }
  // Destroyed here by hand: its handlers refer to the two flags, which were declared later and
  // would go before it.
  client.reset();
}

}  // namespace

int main(int argc, char** argv) {
  kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
  vcl::Application().Initialize();
  // Real time, because a round is mostly sleeping or work in the other process, which this one's
  // CPU time would not show.
  benchmark::RegisterBenchmark("BM_RawTwoIntervalsAndFourKeyedUpdates", BM_RawTwoIntervalsAndFourKeyedUpdates)
      ->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("BM_JobRoundTripBetweenTwoProcesses", BM_JobRoundTripBetweenTwoProcesses)
      ->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
