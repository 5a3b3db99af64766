// The drivers by the names of the engine configuration: "sqlite" and "firebird".
#include "db/Driver.h"

#include "db/Collation.h"
#include "db/firebird/engine/FbDriver.h"
#include "db/sqlite/SqliteConnection.h"

namespace db {
namespace {

class SqliteDriver : public Driver {
public:
  std::unique_ptr<Connection> Connect(const ConnectTarget& target) override {
    return std::make_unique<sqlite::SqliteConnection>(target);
  }
};

}  // namespace

Driver* FindDriver(std::string_view name) {
  static SqliteDriver sqliteDriver;
  static const std::unique_ptr<Driver> firebirdDriver = firebird::MakeDriver();
  if (SameText(name, "sqlite")) return &sqliteDriver;
  if (SameText(name, "firebird")) return firebirdDriver.get();
  return nullptr;
}

}  // namespace db
