#include "FbTestServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace {

using namespace db::fb;
using ::testing::HasSubstr;
using ::testing::Not;

class FbConnection : public fbtest::FbDatabaseTest {};

TEST_F(FbConnection, NewDatabaseIsWin1252WithTheAskedPageSizeAndForcedWrites) {
  EXPECT_EQ(One("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"), Value(std::string("WIN1252")));
  EXPECT_EQ(One("SELECT MON$PAGE_SIZE FROM MON$DATABASE"), Value(std::int64_t{8192}));
  EXPECT_EQ(One("SELECT MON$FORCED_WRITES FROM MON$DATABASE"), Value(std::int64_t{1}));
  EXPECT_EQ(One("SELECT MON$SQL_DIALECT FROM MON$DATABASE"), Value(std::int64_t{3}));
  EXPECT_EQ(One("SELECT TRIM(C.RDB$CHARACTER_SET_NAME) FROM MON$ATTACHMENTS A JOIN RDB$CHARACTER_SETS C "
                "ON C.RDB$CHARACTER_SET_ID = A.MON$CHARACTER_SET_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"),
            Value(std::string("WIN1252")));
}

TEST_F(FbConnection, CreateSetsForcedWritesAsAsked) {
  for (const bool forced : {false, true}) {
    const ConnectParams other = fbtest::Params(fbtest::DatabaseFile(forced ? "_on" : "_off"));
    Connection c = Connection::Create(other, {4096, forced});
    Transaction tx(c);
    Statement st(c, tx, "SELECT MON$FORCED_WRITES, MON$PAGE_SIZE FROM MON$DATABASE");
    st.Execute(tx);
    ASSERT_TRUE(st.Fetch());
    EXPECT_EQ(st.CurrentRow()[0], Value(std::int64_t{forced ? 1 : 0}));
    EXPECT_EQ(st.CurrentRow()[1], Value(std::int64_t{4096}));
    st.Close();
    tx.Commit();
    c.Drop();
  }
}

TEST_F(FbConnection, AttachSeesWhatAnotherConnectionCommitted) {
  Exec("CREATE TABLE T (N INTEGER)");
  Exec("INSERT INTO T VALUES (42)");
  Connection second = Connection::Attach(params);
  Transaction tx(second);
  Statement st(second, tx, "SELECT N FROM T");
  st.Execute(tx);
  ASSERT_TRUE(st.Fetch());
  EXPECT_EQ(st.CurrentRow()[0], Value(std::int64_t{42}));
}

TEST_F(FbConnection, DropRemovesTheFile) {
  const std::string path = params.path;
  ASSERT_TRUE(std::filesystem::exists(path));
  db->Drop();
  EXPECT_FALSE(db->Attached());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(FbConnection, WrongPasswordNamesTheDatabaseButNotThePassword) {
  ConnectParams wrong = params;
  wrong.password = "falsch-" + params.password;
  try {
    Connection::Attach(wrong);
    FAIL() << "attach with a wrong password succeeded";
  } catch (const Error& e) {
    const std::string text = e.what();
    EXPECT_THAT(text, HasSubstr("Anmeldung an der Datenbank \"" + params.server + ":" + params.path +
                                "\" fehlgeschlagen:\n"));
    EXPECT_THAT(text, Not(HasSubstr(params.password)));
    EXPECT_TRUE(e.Has(codes::kLogin)) << text;
  }
}

TEST_F(FbConnection, MissingDatabaseIsAGermanError) {
  ConnectParams missing = params;
  missing.path += ".fehlt.fdb";
  try {
    Connection::Attach(missing);
    FAIL() << "attach to a missing database succeeded";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("Anmeldung an der Datenbank \"" + missing.server + ":" + missing.path));
    EXPECT_TRUE(e.Has(codes::kIoError)) << e.what();
  }
}

// How a child of this process ends on `signal`: the signal's number when it ended the child,
// -1 when the child ran on past it.
int EndOfChildOn(int signal) {
  const pid_t child = fork();
  if (child == 0) {
    raise(signal);
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

// The database of SetUp was made and another attached, a transaction ran: a stop request
// still ends the process instead of leaving it running on shut-down attachments.
TEST_F(FbConnection, StopSignalsStillEndTheProcessAfterAttaching) {
  Connection other = Connection::Attach(params);
  {
    Transaction tx(other);
    Statement st(other, tx, "SELECT 1 FROM RDB$DATABASE");
    st.Execute(tx);
    EXPECT_TRUE(st.Fetch());
  }
  for (const int signal : {SIGTERM, SIGINT}) EXPECT_EQ(EndOfChildOn(signal), signal) << "signal " << signal;
}

TEST(FbCredentials, ReadsThePackagesFileForm) {
  const std::string path = testing::TempDir() + "/kv_fb_credentials_" + std::to_string(getpid());
  {
    std::ofstream out(path);
    out << "# comment\nISC_USER=sysdba\nISC_PASSWORD=\"geh eim\"\n";
  }
  const Credentials c = ReadCredentialsFile(path);
  EXPECT_EQ(c.user, "sysdba");
  EXPECT_EQ(c.password, "geh eim");
  std::filesystem::remove(path);
}

TEST(FbCredentials, MissingFileOrPasswordIsAnError) {
  EXPECT_THROW(ReadCredentialsFile("/nonexistent/SYSDBA.password"), Error);
  const std::string path = testing::TempDir() + "/kv_fb_credentials_empty_" + std::to_string(getpid());
  { std::ofstream(path) << "ISC_USER=sysdba\nISC_PASSWORD=\n"; }
  EXPECT_THROW(ReadCredentialsFile(path), Error);
  std::filesystem::remove(path);
}

}  // namespace
