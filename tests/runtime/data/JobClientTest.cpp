// The job client against a job table on which the test plays the server: a second session
// on the same network directory, as the server's program has it.
#include "core/KeywordList.h"
#include "data/JobClient.h"
#include "runtime/data/RecordFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using datatest::ErrorText;
using kv::JobTable;
using kv::TJobClient;

namespace {

// Two sessions share one network directory: the client works on the fixture's session, the
// server's side on its own. The handlers add "<name> accept", "<name> end" or "<name> denied" to
// one list, so a test checks both which events came and in what order. The tests call Poll()
// themselves and so decide what the row holds at each tick.
class JobClient : public datatest::RecordFixture {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  void SetUp() override {
    RecordFixture::SetUp();
    std::filesystem::create_directory(dir + "/net");
    session->SetNetFileDir(dir + "/net");
    kv::SetEngineSession(session.get());
    // Both sessions must name the same network directory, or client and server would not meet in
    // the same job table.
    server = NewSession();
    server->SetNetFileDir(dir + "/net");
    JobTable::CreateIfMissing(*server);
    serverTable = std::make_unique<JobTable>(*server);
    serverTable->OpenFresh();
    client = Client("Client1");
  }
  void TearDown() override {
    // The table was built on a reference to the server session, so it goes first.
    serverTable.reset();
    server.reset();
    // The engine session is a plain pointer to the fixture's session and is cleared before the
    // base class tears down.
    kv::SetEngineSession(nullptr);
    RecordFixture::TearDown();
  }
  TJobClient* Client(const std::string& name) {
    auto* c = new TJobClient(defs);
    c->SetName(name);
    c->SetJobName("DRUCK");
    // The name is captured by value, since the handler runs long after this call has returned.
    c->m_onJobAccept = vcl::TNotifyEvent([this, name](vcl::TObject*) { events.push_back(name + " accept"); });
    c->m_onJobEnd = vcl::TNotifyEvent([this, name](vcl::TObject*) { events.push_back(name + " end"); });
    c->m_onJobDenied = vcl::TNotifyEvent([this, name](vcl::TObject*) { events.push_back(name + " denied"); });
    return c;
  }
  // The server's row in one step: AcceptJobs, ExecJob and, when given, Params.
  void ServerRow(bool accept, bool exec, const char* params = nullptr) {
    // Opened anew so that the lookup sees what the client has posted meanwhile; the row is then
    // changed if it exists and inserted if not.
    serverTable->OpenFresh();
    if (serverTable->Find("DRUCK")) {
      serverTable->Edit();
    } else {
      serverTable->Insert("DRUCK");
    }
    serverTable->SetAcceptJobs(accept);
    serverTable->SetExecJob(exec);
    // With null the params of an existing row stay, so a test can change the two marks alone.
    if (params) serverTable->SetParams(params);
    serverTable->Post();
  }
  struct Row {
    bool accept, exec;
    std::string params;
  };
  Row ServerSees() {
    serverTable->OpenFresh();
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(serverTable->Find("DRUCK"));
    return {serverTable->AcceptJobs(), serverTable->ExecJob(), serverTable->Params()};
  }

  std::unique_ptr<db::Session> server;
  std::unique_ptr<JobTable> serverTable;
  TJobClient* client = nullptr;
  std::vector<std::string> events;
};

// The denial comes from SetOrder itself, without a tick, and KUNDE=4711 must not replace the
// server's ALT=1.
TEST_F(JobClient, AServerThatTakesNoJobsDeniesAndItsRowStaysAsItWas) {
  ServerRow(false, false, "ALT=1");
  client->SetParamName("KUNDE");
  client->SetParam("4711");
  client->SetOrder("execjob");
  EXPECT_EQ(events, (std::vector<std::string>{"Client1 denied"}));
  const Row row = ServerSees();
  EXPECT_FALSE(row.accept);
  EXPECT_FALSE(row.exec);
  EXPECT_EQ(row.params, "ALT=1");
  EXPECT_FALSE(client->Polling());
  // Without a handler the denial is an error; a missing row is denied too.
  client->m_onJobDenied = {};
  // The literal is split after \xFC because the following b and e are hex digits and would be read
  // as part of the escape.
  EXPECT_EQ(ErrorText([&] { client->SetOrder("StarteJob"); }), "Job konnte nicht \xFC" "bergeben werden");
  client->SetJobName("FEHLT");
  EXPECT_EQ(ErrorText([&] { client->SetOrder("execjob"); }), "Job konnte nicht \xFC" "bergeben werden");
}

// SetOrder only hands the job over; the first Poll reports the acceptance, the second finds
// nothing new, and the third sees ExecJob cleared and reports the end.
TEST_F(JobClient, AJobEndedBetweenTwoTicksIsAcceptedThenEnded) {
  ServerRow(true, false);
  client->SetParamName("KUNDE");
  client->SetParam("4711");
  client->SetOrder("StarteJob");
  EXPECT_TRUE(client->Polling());
  Row row = ServerSees();
  EXPECT_TRUE(row.exec);
  EXPECT_EQ(row.params, "KUNDE=4711\r\n");
  client->Poll();  // handed over, not yet taken
  EXPECT_EQ(events, (std::vector<std::string>{"Client1 accept"}));
  EXPECT_TRUE(client->Polling());
  client->Poll();
  EXPECT_EQ(events.size(), 1u);
  // The row goes straight from handed over to finished, with no tick in between that could see it
  // taken.
  ServerRow(true, false, "ERGEBNIS=gedruckt\r\nSEITEN=3\r\n");
  client->Poll();
  EXPECT_EQ(events, (std::vector<std::string>{"Client1 accept", "Client1 end"}));
  EXPECT_FALSE(client->Polling());
  // At the end the server's params have replaced the client's, so SEITEN now reads 3.
  client->SetParamName("SEITEN");
  EXPECT_EQ(client->Param(), "3");
  EXPECT_EQ(client->Params()->Text(), "ERGEBNIS=gedruckt\r\nSEITEN=3\r\n");
}

// The job is taken and finished before any tick, so a single Poll has to deliver both events,
// acceptance first.
TEST_F(JobClient, AServerFinishingBeforeTheFirstTickGivesAcceptThenEnd) {
  ServerRow(true, false);
  client->SetOrder("execjob");
  ServerRow(false, true);  // taken
  ServerRow(true, false, "OK=1");
  client->Poll();
  EXPECT_EQ(events, (std::vector<std::string>{"Client1 accept", "Client1 end"}));
}

// AcceptJobs is still true here; it is the ExecJob mark left by the first client that gets the
// second one denied, and the params stay VON=eins.
TEST_F(JobClient, ASecondClientIsDeniedWhileAJobIsHandedOver) {
  ServerRow(true, false);
  client->SetParamName("VON");
  client->SetParam("eins");
  client->SetOrder("execjob");
  TJobClient* second = Client("Client2");
  second->SetParamName("VON");
  second->SetParam("zwei");
  second->SetOrder("execjob");
  EXPECT_EQ(events, (std::vector<std::string>{"Client2 denied"}));
  EXPECT_EQ(ServerSees().params, "VON=eins\r\n");
}

TEST_F(JobClient, TheOrderIsTheWholeTextAndTicksNeedAnEndHandler) {
  EXPECT_EQ(ErrorText([&] { client->SetOrder("execjob now"); }), "unbekannter Befehl: \"execjob now\"");
  EXPECT_EQ(ErrorText([&] { client->SetOrder("Unsinn"); }), "unbekannter Befehl: \"Unsinn\"");
  ServerRow(true, false);
  client->m_onJobEnd = {};
  client->SetOrder("execjob");
  // The job is finished, yet without an end handler Poll does not even report the acceptance.
  ServerRow(true, false, "X=1");
  client->Poll();
  EXPECT_TRUE(client->Polling());  // nothing done, the timer keeps running
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(client->Interval(), 1000);
  // A row gone ends the polling.
  client->m_onJobEnd = vcl::TNotifyEvent([this](vcl::TObject*) { events.push_back("end"); });
  // Delete works on the current row, so the server has to find it first.
  serverTable->OpenFresh();
  ASSERT_TRUE(serverTable->Find("DRUCK"));
  serverTable->Delete();
  client->Poll();
  EXPECT_FALSE(client->Polling());
  EXPECT_TRUE(events.empty());
}

// Only the client's session loses its directory; the server keeps its own and can still write the
// row, so the error comes from the order.
TEST_F(JobClient, AnEmptyNetworkDirectoryIsRefused) {
  session->SetNetFileDir("");
  ServerRow(true, false);
  EXPECT_EQ(ErrorText([&] { client->SetOrder("execjob"); }), "Das Netzverzeichnis f\xFCr die Jobtabelle ist nicht gesetzt");
}

}  // namespace
