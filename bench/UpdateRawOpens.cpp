// The cold baseline of the tovupddb walk (bench_update's BM_RawOpensAndDescribeCold): a fresh
// process that opens a session on the engine configuration of KV_ENGINE_CONFIG, as tovupddb
// does, then for each table named on its command line opens a TableCursor and describes the
// table. With no table it only opens the session and the database, which is the start to
// take off.
//   bench_update_raw_opens <alias> [table...]
// The Firebird login comes from ISC_USER and ISC_PASSWORD, as in a run of tovupddb.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "db/EngineConfig.h"
#include "db/Session.h"
#include "db/TableCursor.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <alias> [table...]\n", argv[0]);
    return 2;
  }
  try {
    const char* file = std::getenv("KV_ENGINE_CONFIG");
    if (file == nullptr || *file == '\0') throw std::runtime_error("KV_ENGINE_CONFIG is not set");
    db::EngineConfig config = db::EngineConfig::Load(file);
    if (config.privateDir.empty()) config.privateDir = std::filesystem::path(file).parent_path().string();
    const auto session = std::make_unique<db::Session>(std::move(config));
    const std::string alias = argv[1];
    std::size_t fields = 0;
    // Both runs attach: the client library's set-up and the attach come once a process, and
    // a run without them would leave them in the difference as if they were opens.
    session->OpenDatabase(alias);
    for (int i = 2; i < argc; ++i) {
      db::TableCursor cursor(*session, alias, argv[i]);
      cursor.Open();
      fields += session->OpenDatabase(alias).DescribeTable(argv[i]).fields.size();
    }
    // A described table without fields would mean the walk's tables are not there.
    if (argc > 2 && fields == 0) throw std::runtime_error("the tables have no fields");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
