// The alias of one benchmark on one driver: SQLite in a fresh temporary directory, or a fresh
// database on the server of scripts/firebird (KV_FIREBIRD_HOST, KV_FIREBIRD_DBDIR, and root
// to read the SYSDBA password), dropped with the directory at the end. Without the server's
// settings the constructor raises the reason, which the benchmark reports as its skip. The
// benchmarks' sessions and forms must be gone before the alias is.
#pragma once

#include "db/EngineConfig.h"
#include "db/Session.h"
#include "db/firebird/Connection.h"
#include "db/firebird/Credentials.h"
#include "db/firebird/Statement.h"
#include "db/firebird/Transaction.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <exception>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace kvbench {

// A benchmark's set-up on one driver, or none with the benchmark skipped for the reason the
// set-up failed (no server, say).
template <class Setup>
std::unique_ptr<Setup> SetUpOrSkip(benchmark::State& state, const std::string& driver) {
  try {
    return std::make_unique<Setup>(driver);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
}

class BenchAlias {
public:
  // stem names the temporary directory and the server's database file.
  BenchAlias(const std::string& driver, const std::string& stem, const std::string& name = "BENCH") {
    std::string pattern = (std::filesystem::temp_directory_path() / ("kv" + stem + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory for " + stem);
    dir = pattern;
    alias.name = name;
    alias.driver = driver;
    alias.params["PATH"] = dir;
    if (driver == "firebird") {
      const std::string host = Env("KV_FIREBIRD_HOST"), dbDir = Env("KV_FIREBIRD_DBDIR");
      if (host.empty() || dbDir.empty()) {
        RemoveDir();
        throw std::runtime_error("KV_FIREBIRD_HOST and KV_FIREBIRD_DBDIR must be set (scripts/firebird)");
      }
      try {
        const db::fb::Credentials login = db::fb::ReadCredentialsFile(db::fb::kSysdbaPasswordFile);
        // Named after the scratch directory, which is unique: two aliases of one stem in one
        // process would otherwise share a file while the first still stands.
        server = {host, dbDir + "/" + std::filesystem::path(dir).filename().string() + ".fdb", login.user,
                  login.password};
        db::fb::Connection::Create(server).Detach();
      } catch (...) {
        server.path.clear();
        RemoveDir();
        throw;
      }
      alias.params["SERVER NAME"] = server.server + ":" + server.path;
      alias.params["USER NAME"] = server.user;
    }
    config.AddAlias(alias);
    config.privateDir = dir;
  }
  ~BenchAlias() {
    if (!server.path.empty()) {
      try {
        db::fb::Connection::Attach(server).Drop();
      } catch (const std::exception&) {
        // The file stays in the benchmark directory; nothing else is lost.
      }
    }
    RemoveDir();
  }
  BenchAlias(const BenchAlias&) = delete;
  BenchAlias& operator=(const BenchAlias&) = delete;

  bool OnServer() const { return !server.path.empty(); }

  // A session on the alias with its login set, as the login dialog would.
  std::unique_ptr<db::Session> NewSession() const {
    auto session = std::make_unique<db::Session>(config);
    if (OnServer()) session->GetDatabase(alias.name).SetParam("PASSWORD", server.password);
    return session;
  }

  // One statement run on the server in its own transaction: a fill by EXECUTE BLOCK, where
  // a row a round trip would take minutes.
  void ExecuteOnServer(const std::string& sql) const {
    db::fb::Connection connection = db::fb::Connection::Attach(server);
    db::fb::Transaction tx(connection);
    db::fb::Statement statement(connection, tx, sql);
    statement.Execute(tx);
    tx.Commit();
  }

  std::string dir;
  db::AliasDef alias;
  db::EngineConfig config;
  db::fb::ConnectParams server;

private:
  static std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
  }
  void RemoveDir() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

}  // namespace kvbench
