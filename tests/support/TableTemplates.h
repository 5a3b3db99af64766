// Tables that every test of a program starts with, made once and copied into each test's own
// alias (support/SharedTemplate.h): on SQLite from the build tree, on the Firebird test server
// from a database made once per run in the server's directory. A set of tables is made by a
// function on a session whose TESTDB and LOCALDB are the template's; a test gets a copy of
// TESTDB as its own TESTDB, and of LOCALDB where it wants one (tablesTemplate + "/local").
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "db/EngineConfig.h"
#include "db/Session.h"
#include "platform/db/TestAlias.h"
#include "platform/db/firebird/FbTestServer.h"
#include "support/ScratchDir.h"
#include "support/SharedTemplate.h"

namespace kvtest {

// Creates a set of tables on LOCALDB and TESTDB of the session.
using MakeTables = std::function<void(db::Session&)>;

inline db::AliasDef SqliteAlias(const std::string& name, const std::string& path) {
  db::AliasDef alias;
  alias.name = name;
  alias.driver = "sqlite";
  alias.params["PATH"] = path;
  return alias;
}

// The set `set` on SQLite, made once per build of the program and keyInput's bytes: the
// directory's local/ and shared/ hold the database files of LOCALDB and TESTDB.
inline std::string SqliteTablesTemplate(const std::string& set, const std::string& keyInput, const MakeTables& make) {
  namespace fs = std::filesystem;
  const std::string stem = ProgramName() + "-" + set + "-";
  const std::string path = TemplateDirectory() + "/" + stem + BuildKey(keyInput);
  MakeOnce(
      TemplateDirectory() + "/" + ProgramName() + ".lock", [&] { return fs::exists(path); },
      [&] {
        // Those of the builds before go.
        for (const auto& entry : fs::directory_iterator(TemplateDirectory()))
          if (entry.is_directory() && entry.path().filename().string().starts_with(stem)) fs::remove_all(entry.path());
        const std::string work = path + ".neu";
        fs::create_directories(work + "/local");
        fs::create_directories(work + "/shared");
        db::EngineConfig config;
        config.AddAlias(SqliteAlias("LOCALDB", work + "/local"));
        config.AddAlias(SqliteAlias("TESTDB", work + "/shared"));
        config.privateDir = work;
        {
          db::Session session(config);
          make(session);
        }
        fs::rename(work, path);
      });
  return path;
}

// The set `set` on the server, made once per build and run as a database file of the
// server's directory, which it returns; LOCALDB is a scratch one. Only after FB_REQUIRE_SERVER.
inline std::string ServerTablesTemplate(const std::string& set, const std::string& keyInput, bool forcedWrites,
                                        const MakeTables& make) {
  const std::string stem = "kv_template_" + ProgramName() + "_" + set + (forcedWrites ? "_sync_" : "_async_");
  const db::fb::ConnectParams made = fbtest::Params(stem + BuildKey(keyInput) + ".fdb");
  MakeOnce(
      fbtest::Params("kv_template_" + ProgramName() + ".lock").path,
      [&] { return std::filesystem::exists(made.path); },
      [&] {
        const db::fb::ConnectParams work = fbtest::Params(stem + std::to_string(getpid()) + ".fdb");
        db::fb::CreateOptions options;
        options.forcedWrites = forcedWrites;
        db::fb::Connection::Create(work, options).Detach();
        const ScratchDir scratch;
        db::EngineConfig config;
        db::AliasDef shared;
        shared.name = "TESTDB";
        shared.driver = "firebird";
        shared.params["SERVER NAME"] = work.server + ":" + work.path;
        shared.params["USER NAME"] = work.user;
        config.AddAlias(shared);
        config.AddAlias(SqliteAlias("LOCALDB", scratch.Path()));
        config.privateDir = scratch.Path();
        {
          db::Session session(config);
          session.GetDatabase("TESTDB").SetParam("PASSWORD", work.password);
          make(session);
        }
        fbtest::WithClosedDatabase(work.path, [&] { std::filesystem::rename(work.path, made.path); });
      });
  return made.path;
}

// TestAlias whose TESTDB starts with a set of tables made once (see above).
class TemplateAlias : protected dbtest::TestAlias {
protected:
  // SetUpAlias with TESTDB holding a copy of the set `set`, which make() creates; keyInput
  // names what the tables are made from (the table list), whose bytes are part of the key.
  void SetUpAliasWithTables(const std::string& driver, const std::string& prefix, const std::string& set,
                            const std::string& keyInput, const MakeTables& make, bool forcedWrites = false) {
    tablesTemplate = SqliteTablesTemplate(set, keyInput, make);
    std::string server;
    if (driver == "firebird") {
      FB_REQUIRE_SERVER();
      server = ServerTablesTemplate(set, keyInput, forcedWrites, make);
    }
    SetUpAlias(driver, prefix, forcedWrites, server);
    if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
    if (driver != "firebird") CopyFiles(tablesTemplate + "/shared", dir);
  }

  std::string tablesTemplate;  // the SQLite template's directory
};

}  // namespace kvtest
