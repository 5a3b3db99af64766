// The alias "TESTDB" of one test on one driver: SQLite in a fresh temporary directory, or a
// fresh database on the test run's Firebird server, dropped at the end. The engine tests'
// and the data tests' fixtures are built on it.
#pragma once

#include "platform/db/firebird/FbTestServer.h"

#include "db/EngineConfig.h"
#include "db/Session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>

namespace dbtest {

class TestAlias {
protected:
  // Makes the directory "<prefix>XXXXXX" and the alias on the driver. Without the server a
  // Firebird test is skipped (failed under CI=true): the caller's SetUp then ends at once.
  // A test's server database is dropped at its end and never outlives a crash of the server,
  // so it goes without forced writes: every commit would wait for the disk, and on a machine
  // whose disk is busy that wait was most of a server test's time. Durability is the client
  // tests' business (FbDatabaseTest). With serverTemplate (a database file of the server's
  // directory) the test's database is a copy of that one.
  void SetUpAlias(const std::string& driver, const std::string& prefix, bool forcedWrites = false,
                  const std::string& serverTemplate = "") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    db::AliasDef alias;
    alias.name = "TESTDB";
    alias.driver = driver;
    alias.params["PATH"] = dir;
    if (driver == "firebird") {
      FB_REQUIRE_SERVER();
      m_serverFile = fbtest::DatabaseFile();
      std::replace(m_serverFile.begin(), m_serverFile.end(), '/', '_');  // "Drivers/Suite"
      const db::fb::ConnectParams params = fbtest::Params(m_serverFile);
      db::fb::CreateOptions options;
      options.forcedWrites = forcedWrites;
      if (serverTemplate.empty()) db::fb::Connection::Create(params, options).Detach();
      else fbtest::CopyDatabase(serverTemplate, params.path);
      alias.params["SERVER NAME"] = params.server + ":" + params.path;
      alias.params["USER NAME"] = params.user;
      m_password = params.password;
    }
    config.AddAlias(alias);
    config.privateDir = dir;
  }

  // Drops the server's database and removes the directory; the sessions are closed first.
  void TearDownAlias() {
    if (!m_serverFile.empty()) {
      try {
        db::fb::Connection::Attach(fbtest::Params(m_serverFile)).Drop();
      } catch (const db::fb::Error& e) {
        ADD_FAILURE() << "test database not dropped: " << e.what();
      }
      m_serverFile.clear();
    }
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }

  // A session with the login of TESTDB set (the server's password is read at run time):
  // another program on the same data.
  std::unique_ptr<db::Session> NewSession() const {
    auto s = std::make_unique<db::Session>(config);
    Login(*s);
    return s;
  }
  // Sets the login of TESTDB in that session, as the login dialog would.
  void Login(db::Session& s) const {
    if (!m_password.empty()) s.GetDatabase("TESTDB").SetParam("PASSWORD", m_password);
  }
  // The server login's password for a program run by a test; empty on SQLite.
  const std::string& ServerPassword() const { return m_password; }

  std::string dir;
  db::EngineConfig config;

private:
  std::string m_serverFile;
  std::string m_password;
};

}  // namespace dbtest
