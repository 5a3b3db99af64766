// Where the documents lie, from one read of v_database: on the tables ("NOSQL…"), on a server
// ("SQL…") or elsewhere. The sums of every document kind choose their walk and writes by it.
#pragma once

#include <string_view>

#include "startup/Services.h"

namespace kvmod::totals {

enum class DocumentStore { Tables, Server, Other };

inline DocumentStore DocumentStoreNow() {
  const char* ring = GetCharField("v_database");
  const std::string_view database = ring != nullptr ? ring : "";
  if (database.starts_with("NOSQL")) return DocumentStore::Tables;
  return database.starts_with("SQL") ? DocumentStore::Server : DocumentStore::Other;
}

}  // namespace kvmod::totals
