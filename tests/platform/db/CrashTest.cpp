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

class CrashTest : public EngineTest {
protected:
  // batch 1: every row commits on its own; more: transactions of that many rows, each
  // row reported once its transaction committed.
  [[noreturn]] void WriteUntilKilled(int out, int first, int batch);
  // Rounds firstRound and firstRound + 1 of six, one committing row by row and one in
  // transactions of five, the second over what the first killed writer left. Round r kills
  // the writer after 10 + 7 r reports. The pairs are tests of their own, so they run side
  // by side.
  void KillWriterTwice(int firstRound);
};

void CrashTest::WriteUntilKilled(int out, int first, int batch) {
  auto s = NewSession();
  db::Database& d = s->OpenDatabase("TESTDB");
  db::TableCursor t(*s, "TESTDB", "KUNDEN");
  t.Open();
  for (int nr = first;; nr += batch) {
    if (batch > 1) d.StartTransaction(db::Isolation::ReadCommitted);
    for (int k = nr; k < nr + batch; ++k) {
      t.Append();
      t.SetFieldByName("NR", Value::Int(k));
      t.SetFieldByName("NAME", Value::Text("Kunde " + std::to_string(k)));
      t.SetFieldByName("NOTIZ", Value::Text(std::string(2000, 'x')));  // spans pages
      t.Post();
    }
    if (batch > 1) d.Commit();
    for (int k = nr; k < nr + batch; ++k)
      if (write(out, &k, sizeof k) != sizeof k) _exit(2);
  }
}

void CrashTest::KillWriterTwice(int firstRound) {
  CreateCustomers();
  session->CloseDatabase("TESTDB");  // the child opens its own connection
  Login(*session);
  int next = 1;
  for (int round = firstRound; round < firstRound + 2; ++round) {
    const int batch = round % 2 ? 5 : 1;
    const int first = next;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      WriteUntilKilled(pipeFds[1], next, batch);
    }
    close(pipeFds[1]);
    int committed = next - 1;
    for (int reports = 0; reports < 10 + 7 * round; ++reports)
      ASSERT_EQ(read(pipeFds[0], &committed, sizeof committed), static_cast<ssize_t>(sizeof committed));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Reports the child wrote before it died still wait in the pipe.
    for (int nr = 0; read(pipeFds[0], &nr, sizeof nr) == static_cast<ssize_t>(sizeof nr);) committed = nr;
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    if (!OnServer()) {
      db::QueryCursor check(*session, "TESTDB");
      check.SetSql("PRAGMA integrity_check");
      check.Open();
      EXPECT_EQ(check.Field(0).AsText(), "ok");
    }
    // Every table reads to its end, in every index, blobs and all.
    for (const auto& table : Db().TableNames()) {
      const db::TableDef def = Db().DescribeTable(table);
      for (const auto& ix : def.indexes) {
        db::TableCursor all(*session, "TESTDB", table);
        all.SetIndexName(ix.name);
        all.Open();
        std::int64_t rows = 0;
        for (all.First(); !all.Eof(); all.Next()) {
          for (int f = 0; f < static_cast<int>(def.fields.size()); ++f) (void)all.Field(f);
          ++rows;
        }
        EXPECT_EQ(rows, all.RecordCount()) << table << " " << ix.name;
      }
    }
    db::TableCursor t(*session, "TESTDB", "KUNDEN");
    t.Open();
    for (int nr = 1; nr <= committed; ++nr) EXPECT_TRUE(t.FindKey({Value::Int(nr)})) << nr;
    t.Last();
    next = static_cast<int>(t.FieldByName("NR").AsInt()) + 1;  // a row past the last report may be there too
    EXPECT_GE(next, committed + 1);
    // Past the last report: at most one more commit, and only whole transactions.
    EXPECT_LE(next - 1 - committed, batch) << next << " after " << committed;
    EXPECT_EQ((next - first) % batch, 0) << next << " from " << first;
    t.Close();
    session->CloseDatabase("TESTDB");
    Login(*session);
  }
}

TEST_P(CrashTest, KilledWriterLosesNoCommittedRow) { KillWriterTwice(0); }
TEST_P(CrashTest, KilledWriterLosesNoCommittedRowLater) { KillWriterTwice(2); }
TEST_P(CrashTest, KilledWriterLosesNoCommittedRowLatest) { KillWriterTwice(4); }

// On the server the killed process is a client: what it committed is the server's, and
// what it had under way the server rolls back.
INSTANTIATE_TEST_SUITE_P(Drivers, CrashTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
