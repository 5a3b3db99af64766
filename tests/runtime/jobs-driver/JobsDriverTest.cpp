// Jobs between two programs: runs of the jobs test program (kvjobs) on one network
// directory, one serving and one handing over, as the test driver runs them; the test looks
// at the job table through a session of its own, as a third workstation would.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <functional>
#include <sstream>
#include <string>

#include "data/JobTable.h"
#include "runtime/data/DriverProgramFixture.h"
#include "support/AwaitFile.h"
#include "support/ProgramRun.h"

namespace {

using kv::JobTable;
using kvtest::ProgramRun;

class JobsThroughTheDriver : public datatest::DriverProgramFixture {
protected:
  void SetUp() override {
    DriverProgramFixture::SetUp();
    if (IsSkipped()) return;
    net = dir + "/net";
    std::filesystem::create_directory(net);
    ::chmod(net.c_str(), 0755);
    runtimeDir = dir + "/laufzeit";
    std::filesystem::create_directory(runtimeDir);
    ::chmod(runtimeDir.c_str(), 0700);
    WriteEngineConfig();
    std::stringstream alias;
    alias << std::ifstream(configFile).rdbuf();
    std::ofstream(configFile, std::ios::binary) << "NETDIR=" << net << "\n" << alias.str();
    look = NewSession();
    look->SetNetFileDir(net);
    JobTable::CreateIfMissing(*look);
    table = std::make_unique<JobTable>(*look);
  }
  void TearDown() override {
    table.reset();
    look.reset();
    DriverProgramFixture::TearDown();
  }

  ProgramRun Run(const std::string& script) {
    kvtest::RunOptions options;
    options.environment.emplace_back("XDG_RUNTIME_DIR", runtimeDir);
    options.timeoutSeconds = 120;
    return RunOnTestDb(KV_JOBS, script, options);
  }
  std::future<ProgramRun> RunLater(const std::string& script) {
    return std::async(std::launch::async, [this, script] { return Run(script); });
  }
  struct Row {
    bool accept, exec;
    std::string params;
  };
  std::optional<Row> RowOf(const std::string& name) {
    table->OpenFresh();
    if (!table->Find(name)) return std::nullopt;
    return Row{table->AcceptJobs(), table->ExecJob(), table->Params()};
  }
  // Waits for what a program does to the job table: every write changes its directory. A
  // commit shows to readers a moment after its last write to a file there, so the row is
  // looked at again each second too.
  bool AwaitRow(const std::string& name, const std::function<bool(const Row&)>& done) {
    const auto check = [&] {
      const auto row = RowOf(name);
      return row && done(*row);
    };
    for (int second = 0; second < 60; ++second)
      if (kvtest::AwaitInFolder(net, check, std::chrono::seconds(1))) return true;
    return false;
  }
  void HandOver(const std::string& name, const std::string& params) {
    table->OpenFresh();
    ASSERT_TRUE(table->Find(name));
    table->Edit();
    table->SetParams(params);
    table->SetExecJob(true);
    table->Post();
  }

  std::string net, runtimeDir;
  std::unique_ptr<db::Session> look;
  std::unique_ptr<JobTable> table;
};

// The server program registers JOBS1 and takes the client program's job; the client reads
// the result back. A last job from outside lets the server program end, deleting its row.
TEST_P(JobsThroughTheDriver, AClientProgramHandsAJobToAServerProgram) {
  auto server = RunLater("click jobs_main___b_server\nwait var jb_jobs 1\ndump var jb_auftrag\n"
                         "wait var jb_jobs 2\ndump var jb_auftrag\nclick jobs_main___b_ende\n");
  ASSERT_TRUE(AwaitRow("JOBS1", [](const Row& r) { return r.accept && !r.exec; }));
  const ProgramRun client = Run("set var jb_kunde 4711\nclick jobs_main___b_auftrag\nwait var jb_fertig 1\n"
                                "dump var jb_ergebnis\ndump var jb_abgelehnt\nclick jobs_main___b_ende\n");
  EXPECT_EQ(client.status, 0) << client.errors;
  EXPECT_EQ(client.output, "var jb_ergebnis = gedruckt 4711\nvar jb_abgelehnt = 0\n") << client.errors;
  HandOver("JOBS1", "KUNDE=Schluss\r\n");
  const ProgramRun served = server.get();
  EXPECT_EQ(served.status, 0) << served.errors;
  EXPECT_EQ(served.output, "var jb_auftrag = 4711\nvar jb_auftrag = Schluss\n") << served.errors;
  EXPECT_FALSE(RowOf("JOBS1"));
}

// A table others may write: the server program does not register and says why.
TEST_P(JobsThroughTheDriver, AServerOnATableOthersMayWriteRefuses) {
  ::chmod(net.c_str(), 0777);
  // The server registers when the loop next turns, before the third tick of 5 ms.
  const ProgramRun run =
      Run("click jobs_main___b_server\nwait var jb_takte 3\ndump var jb_jobs\nclick jobs_main___b_ende\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "error: Die Jobtabelle ist f\xFCr andere Benutzer beschreibbar; ohne JOB_TOKEN in tovlogin.cfg nimmt der "
            "Jobserver keine Jobs an.\nvar jb_jobs = 0\n")
      << run.errors;
  EXPECT_FALSE(RowOf("JOBS1"));
}

// Web mode: no polling; the row names the wake socket, and a connection to it is the nudge.
TEST_P(JobsThroughTheDriver, AWebServerWakesByItsSocket) {
  auto server = RunLater("click jobs_main___b_web\nwait var jb_jobs 1\ndump var jb_auftrag\nclick jobs_main___b_ende\n");
  ASSERT_TRUE(AwaitRow("WEB1", [](const Row& r) { return r.params.rfind("WebHnd=", 0) == 0; }));
  const std::string params = RowOf("WEB1")->params;
  const std::string number = params.substr(7, params.find('\r') - 7);
  HandOver("WEB1", "KUNDE=Netz\r\n");
  // Not polled: the job stays handed over until the nudge.
  EXPECT_EQ(server.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  EXPECT_TRUE(RowOf("WEB1")->exec);
  const std::string path = runtimeDir + "/kv4-jobs/" + number;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
  ::close(fd);
  const ProgramRun served = server.get();
  EXPECT_EQ(served.status, 0) << served.errors;
  EXPECT_EQ(served.output, "var jb_auftrag = Netz\n") << served.errors;
}

INSTANTIATE_TEST_SUITE_P(Drivers, JobsThroughTheDriver, ::testing::ValuesIn(datatest::DriverNames()),
                         datatest::DriverName);

}  // namespace
