// The drivers by the names of the engine configuration.
#include "db/Driver.h"

#include "db/Collation.h"
#include "db/sqlite/SqliteConnection.h"

namespace db {
namespace {

class SqliteDriver : public Driver {
public:
  std::unique_ptr<Connection> Connect(const ConnectSpec& spec) override {
    return std::make_unique<sqlite::SqliteConnection>(spec);
  }
};

}  // namespace

Driver* FindDriver(std::string_view name) {
  static SqliteDriver sqliteDriver;
  if (SameText(name, "sqlite")) return &sqliteDriver;
  return nullptr;
}

}  // namespace db
