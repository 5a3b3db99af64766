// A writing program killed at any moment loses no committed row and leaves every table
// readable. The writer is a child process that reports each committed row through a pipe;
// it is killed after a number of reports, not after a time.
#include "platform/db/EngineFixture.h"

#include "db/QueryCursor.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace dbtest {
namespace {

using db::Value;

class CrashTest : public EngineTest {};

[[noreturn]] void WriteUntilKilled(const db::EngineConfig& config, int out, int first) {
  db::Session s(config);
  db::TableCursor t(s, "TESTDB", "KUNDEN");
  t.Open();
  for (int nr = first;; ++nr) {
    t.Append();
    t.SetFieldByName("NR", Value::Int(nr));
    t.SetFieldByName("NAME", Value::Text("Kunde " + std::to_string(nr)));
    t.SetFieldByName("NOTIZ", Value::Text(std::string(2000, 'x')));  // spans pages
    t.Post();
    if (write(out, &nr, sizeof nr) != sizeof nr) _exit(2);
  }
}

TEST_P(CrashTest, KilledWriterLosesNoCommittedRow) {
  CreateCustomers();
  session->CloseDatabase("TESTDB");  // the child opens its own connection
  int next = 1;
  for (int round = 0; round < 5; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      WriteUntilKilled(config, pipeFds[1], next);
    }
    close(pipeFds[1]);
    int committed = next - 1;
    for (int reports = 0; reports < 10 + 7 * round; ++reports)
      ASSERT_EQ(read(pipeFds[0], &committed, sizeof committed), static_cast<ssize_t>(sizeof committed));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    db::QueryCursor check(*session, "TESTDB");
    check.SetSql("PRAGMA integrity_check");
    check.Open();
    EXPECT_EQ(check.Field(0).AsText(), "ok");
    check.Close();
    db::TableCursor t(*session, "TESTDB", "KUNDEN");
    t.Open();
    for (int nr = 1; nr <= committed; ++nr) EXPECT_TRUE(t.FindKey({Value::Int(nr)})) << nr;
    t.Last();
    next = static_cast<int>(t.FieldByName("NR").AsInt()) + 1;  // a row past the last report may be there too
    EXPECT_GE(next, committed + 1);
    t.Close();
    session->CloseDatabase("TESTDB");
  }
}

// The integrity check is SQLite's own statement.
INSTANTIATE_TEST_SUITE_P(Drivers, CrashTest, ::testing::Values(std::string("sqlite")), DriverName);

}  // namespace
}  // namespace dbtest
