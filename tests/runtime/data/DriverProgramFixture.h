// A test program run by the test driver on alias TESTDB of either driver: the engine
// configuration holds nothing but that alias, and a Firebird run hands the server login to
// the program in KV_TEST_USER and KV_TEST_PASSWORD (the configuration holds no password).
#pragma once

#include <fstream>
#include <string>

#include "runtime/data/RecordFixture.h"
#include "support/ProgramRun.h"

namespace datatest {

class DriverProgramFixture : public DriverRecordFixture {
protected:
  void WriteEngineConfig() {
    const db::AliasDef& alias = *config.FindAlias("TESTDB");
    std::string text = "[TESTDB]\nDRIVER=" + alias.driver + "\n";
    for (const auto& [key, value] : alias.params) text += key + "=" + value + "\n";
    configFile = dir + "/kvdb.cfg";
    std::ofstream(configFile, std::ios::binary) << text;
  }

  // options: more of the run's own (arguments, environment); the engine's are added.
  kvtest::ProgramRun RunOnTestDb(const std::string& program, const std::string& script,
                                 kvtest::RunOptions options = {}) {
    options.environment.emplace_back("KV_ENGINE_CONFIG", configFile);
    if (!ServerPassword().empty()) {
      options.environment.emplace_back("KV_TEST_USER", config.FindAlias("TESTDB")->Param("USER NAME"));
      options.environment.emplace_back("KV_TEST_PASSWORD", ServerPassword());
    }
    return kvtest::RunProgram(program, script, options);
  }

  std::string configFile;
};

}  // namespace datatest
