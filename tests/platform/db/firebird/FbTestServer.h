// The Firebird server of the test run (scripts/firebird, started by scripts/test):
// KV_FIREBIRD_HOST names it ("127.0.0.1/3050"), KV_FIREBIRD_DBDIR a directory the server
// may create databases in; the SYSDBA password is read from the server package's file.
// Without a server a test fails under CI=true and is skipped elsewhere, never passed.
#pragma once

#include "db/firebird/Connection.h"
#include "db/firebird/Credentials.h"
#include "db/firebird/Error.h"
#include "db/firebird/Statement.h"
#include "db/firebird/Transaction.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace fbtest {

inline std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

inline bool PortAnswers(const std::string& server) {
  // "host/port"
  const auto slash = server.find('/');
  const std::string host = server.substr(0, slash);
  const int port = slash == std::string::npos ? 3050 : std::atoi(server.c_str() + slash + 1);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return false;
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

// Empty when the server can be used, else why not.
inline std::string Unavailable() {
  const std::string server = Env("KV_FIREBIRD_HOST");
  if (server.empty()) return "KV_FIREBIRD_HOST is not set (run the tests through scripts/test)";
  if (Env("KV_FIREBIRD_DBDIR").empty()) return "KV_FIREBIRD_DBDIR is not set (scripts/firebird tempdir)";
  if (!PortAnswers(server)) return "no Firebird server answers on " + server + " (scripts/firebird start)";
  if (access(db::fb::kSysdbaPasswordFile, R_OK) != 0)
    return std::string("cannot read ") + db::fb::kSysdbaPasswordFile + " (tests need root)";
  return "";
}

inline db::fb::ConnectParams Params(const std::string& file) {
  const db::fb::Credentials login = db::fb::ReadCredentialsFile(db::fb::kSysdbaPasswordFile);
  return {Env("KV_FIREBIRD_HOST"), Env("KV_FIREBIRD_DBDIR") + "/" + file, login.user, login.password};
}

// A unique file name per test: ctest runs each test in its own process, in parallel.
inline std::string DatabaseFile(const char* tag = "") {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string("kv_fb_") + info->test_suite_name() + "_" + info->name() + tag + "_" +
         std::to_string(getpid()) + ".fdb";
}

// Waits until the server has closed the database file `path` (it holds an attached
// database's file under an exclusive flock) and calls use() while keeping it closed.
inline void WithClosedDatabase(const std::string& path, const std::function<void()>& use) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  while (::flock(fd, LOCK_SH) != 0) {
    if (errno != EINTR) {
      ::close(fd);
      throw std::runtime_error("cannot lock " + path);
    }
  }
  try {
    use();
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
}

// The database file `from` of the server's directory copied to `to` there, owner and mode
// as the server gave them: a database made once for many tests, each working on its own.
inline void CopyDatabase(const std::string& from, const std::string& to) {
  WithClosedDatabase(from, [&] {
    struct stat st {};
    if (::stat(from.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + from);
    std::filesystem::copy_file(from, to);
    if (::chown(to.c_str(), st.st_uid, st.st_gid) != 0 || ::chmod(to.c_str(), st.st_mode & 07777) != 0)
      throw std::runtime_error("cannot hand " + to + " to the server");
  });
}

// Fails under CI, skips elsewhere.
#define FB_REQUIRE_SERVER()                                                  \
  do {                                                                       \
    const std::string why = ::fbtest::Unavailable();                         \
    if (!why.empty()) {                                                      \
      if (::fbtest::Env("CI") == "true") GTEST_FAIL() << "Firebird: " << why; \
      GTEST_SKIP() << "Firebird: " << why;                                   \
    }                                                                        \
  } while (false)

// A fresh database for each test, dropped at its end.
class FbDatabaseTest : public ::testing::Test {
protected:
  void SetUp() override {
    FB_REQUIRE_SERVER();
    params = Params(DatabaseFile());
    db.emplace(db::fb::Connection::Create(params));
  }

  void TearDown() override {
    if (db && db->Attached()) db->Drop();
  }

  // Runs one statement in its own transaction and commits.
  void Exec(const std::string& sql, const std::vector<db::fb::Value>& values = {}) {
    db::fb::Transaction tx(*db);
    db::fb::Statement st(*db, tx, sql);
    st.Execute(tx, values);
    tx.Commit();
  }

  // The first column of every row.
  std::vector<db::fb::Value> FirstColumn(const std::string& sql, const std::vector<db::fb::Value>& values = {}) {
    db::fb::Transaction tx(*db);
    db::fb::Statement st(*db, tx, sql);
    st.Execute(tx, values);
    std::vector<db::fb::Value> result;
    while (st.Fetch()) result.push_back(st.CurrentRow().at(0));
    return result;
  }

  db::fb::Value One(const std::string& sql, const std::vector<db::fb::Value>& values = {}) {
    auto column = FirstColumn(sql, values);
    if (column.size() != 1) throw std::runtime_error("expected one row: " + sql);
    return column[0];
  }

  db::fb::ConnectParams params;
  std::optional<db::fb::Connection> db;
};

}  // namespace fbtest
